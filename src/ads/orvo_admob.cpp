// PLACEHOLDER bodies (see orvo_admob.hpp); the controller proper replaces this file.
#include "ads/orvo_admob.hpp"

namespace parkour {

void OrvoAdmob::Init() {}
void OrvoAdmob::ShowBanner() {}
void OrvoAdmob::HideBanner() {}
void OrvoAdmob::LoadAppOpenAd() {}
void OrvoAdmob::ShowAppOpenAd() {}
bool OrvoAdmob::IsAppOpenAvailable() const { return false; }

}  // namespace parkour
