/*
 * Asks the world to keep this object each time onEnable runs.
 */
#include "ads/layer/app_open_ad_launcher.hpp"

#include "engine/world/world.hpp"

namespace parkour::OrvoAdmobOpenAds {

void AppOpenAdLauncher::onEnable() { world().dontDestroyOnLoad(&gameObject()); }

}  // namespace parkour::OrvoAdmobOpenAds
