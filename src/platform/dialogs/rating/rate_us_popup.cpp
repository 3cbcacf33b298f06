/*
 * Counts play time in update(), shows the prompt when an interval has passed, and lets a star
 * press start a routine that either thanks the player or records the rating and leaves. The two
 * flags live in the preferences store, so they outlast the object and the session; the count does
 * not.
 */
#include "platform/dialogs/rating/rate_us_popup.hpp"

#include "ads/layer/ad_controller.hpp"
#include "ads/layer/inapp_review_manager.hpp"
#include "analytics/orvo_analysis_manager.hpp"
#include "analytics/orvo_remote_config.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/world/world.hpp"

namespace parkour {

namespace {

bool storedFlag(const char* key) {
    auto* w = engine::World::current();
    return w && w->prefs().getInt(key, 0) != 0;
}

// Saves at once rather than leaving the value in memory; a failed save is logged and the caller
// carries on.
void storeFlag(const char* key, bool on) {
    auto* w = engine::World::current();
    if (!w) return;
    w->prefs().setInt(key, on ? 1 : 0);
    if (auto st = w->prefs().save(); !st) w->logger().error(st.error().message);
}

void setPopupPart(const engine::Handle<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

bool popupPartShown(const engine::Handle<engine::GameObject>& o) {
    auto* g = o.get();
    return g && g->activeInHierarchy();
}

}  // namespace

bool RateUsPopup::IsRated() { return storedFlag(kIsRatedKey); }
void RateUsPopup::IsRated(bool rated) { storeFlag(kIsRatedKey, rated); }
bool RateUsPopup::IsFirstTimeRateUsDisplayed() { return storedFlag(kFirstTimeKey); }
void RateUsPopup::IsFirstTimeRateUsDisplayed(bool shown) { storeFlag(kFirstTimeKey, shown); }

void RateUsPopup::awake() {
    if (IsRated()) world().destroy(&gameObject());
}

void RateUsPopup::update() {
    // The count stands still while either part is visible, so time spent looking at the prompt
    // does not bring the next one closer.
    if (IsRated() || popupPartShown(rateUsBG) || popupPartShown(thankYouPanel)) return;
    timerCount += static_cast<float>(world().time().deltaTime());
    if (!IsFirstTimeRateUsDisplayed() && timerCount >= kFirstDisplaySeconds) {
        // Stored before the prompt appears, so later sessions skip the 60 s case even if the
        // player never answers.
        IsFirstTimeRateUsDisplayed(true);
        ShowRateUI();
    } else if (timerCount >= static_cast<float>(OrvoRemoteConfig::Rate_us_popup)) {
        ShowRateUI();
    }
}

void RateUsPopup::ShowRateUI() {
    timerCount = 0;
    for (auto& s : stars) setPopupPart(s, false);
    setPopupPart(thankYouPanel, false);
    setPopupPart(rateUsBG, true);
    setPopupPart(rateUsPanel, true);
}

void RateUsPopup::StarClick(int index) {
    // Index 2 turns on stars 0, 1 and 2 and turns the others off, so a lower second choice clears
    // the extra ones.
    for (std::size_t i = 0; i < stars.size(); ++i) setPopupPart(stars[i], static_cast<int>(i) <= index);
    startRoutine(Delay(index));
}

void RateUsPopup::sendEvent(const std::string& name) {
    if (auto* a = OrvoAnalysisManager::Instance.get()) a->CustomEvent(name);
}

engine::Routine RateUsPopup::Delay(int index) {
    // Index is 0-based: 0 to 2 are one to three stars, and index 3 is reported below as
    // "Rate_US_4_Star".
    if (index < 3) {
        co_await engine::WaitForSeconds(0.5);
        setPopupPart(rateUsPanel, false);
        setPopupPart(thankYouPanel, true);
        timerCount = 0;
        sendEvent("Rate_US_Less_Then_4");
        co_return;
    }
    sendEvent("Rate_US_" + std::to_string(index + 1) + "_Star");
    // Recorded before the wait, so leaving the game during the last second still counts as rated,
    // and update() stops at once.
    IsRated(true);
    // The review runs as the review manager's routine because this object is destroyed a second
    // later.
    if (auto* ads = AdController::instance.get())
        if (auto* review = ads->iapInstance.get()) review->startRoutine(review->requireRate());
    co_await engine::WaitForSeconds(1);
    world().destroy(&gameObject());
}

}  // namespace parkour
