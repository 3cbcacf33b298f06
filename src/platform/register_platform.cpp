/*
 * Binds the platform components to the text names that scenes and by-name calls use, so each
 * string must stay as it is even if its C++ class or member is renamed. Registration needs only
 * the type registry, while the dialog bridge is set up separately because it needs a world.
 */
#include "platform/register_platform.hpp"

#include "engine/scene/type_registry.hpp"
#include "platform/country_checker.hpp"
#include "platform/dialogs/native_popups.hpp"
#include "platform/dont_destroy_on_load.hpp"
#include "platform/garbage_memory_manager.hpp"
#include "platform/in_app_loading_menu.hpp"
#include "platform/internet_check.hpp"
#include "platform/orvo_notification_permission.hpp"

namespace parkour {

void registerPlatformTypes(engine::TypeRegistry& types) {
    types.component<NativePopups>("NativePopups")
        .method("OnAlertOk", &NativePopups::OnAlertOk)
        .method("OnConfirmResult", &NativePopups::OnConfirmResult)
        .method("OnPromptResult", &NativePopups::OnPromptResult);
    // The repeating check is scheduled as a callable, so it does not depend on these names.
    types.component<InternetCheck>("InternetCheck")
        .method("CheckConnection", &InternetCheck::CheckConnection)
        .method("Retry_Btn_Clicked", &InternetCheck::Retry_Btn_Clicked)
        .method("Internet", &InternetCheck::Internet);
    // Registered without its CountryCheck namespace.
    types.component<CountryCheck::CountryChecker>("CountryChecker")
        .field("host", &CountryCheck::CountryChecker::host)
        .field("deadlineSeconds", &CountryCheck::CountryChecker::deadlineSeconds);
    types.component<Orvo_NotificationPermission>("Orvo_NotificationPermission");
    // Its thresholds are compile-time constants, so no fields are registered.
    types.component<GarbageMemoryManager>("GarbageMemoryManager");
    types.component<DontDestroyOnLoad>("DontDestroyOnLoad");
    // A scene event is bound to destroyMe, so it needs a registered name.
    types.component<InAppLoadingMenu>("InAppLoadingMenu").method("destroyMe", &InAppLoadingMenu::destroyMe);
}

void bootstrapPlatform(engine::World& world) { NativePopups::Bootstrap(world); }

}  // namespace parkour
