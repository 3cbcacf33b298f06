#pragma once
// A plain class reserved for app-open ads; it has no members.

namespace parkour {

class AppOpenAdManager {};

}  // namespace parkour
