#pragma once
// Scene types of the rating screens: RateUsPopup, NativeAndroidRateDialogListener,
// IOSRateMenuSupportManager.

namespace engine {
class TypeRegistry;
}

namespace parkour {
void registerRatingTypes(engine::TypeRegistry& types);
}
