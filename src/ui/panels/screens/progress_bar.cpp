/*
 * Drives the level's progress bar without storing a previous value: the fill the image reports is
 * the starting point from which SetProgress finds the milestones passed. Fixed and milestone
 * events alike go out through send.
 */
#include "ui/panels/screens/progress_bar.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analytics/orvo_analysis_manager.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "engine/world/world.hpp"

namespace parkour {

void ProgressBar::start() { send(progressStartEventString); }

std::string ProgressBar::milestoneText(float m) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, m);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

void ProgressBar::send(const std::string& eventName) {
    if (eventName.empty()) return;
    if (OrvoAnalysisManager* analytics = OrvoAnalysisManager::Instance.get()) analytics->CustomEvent(eventName);
}

void ProgressBar::SetProgress(float progress) {
    engine::Image* image = filler.get();
    // Read before fillTo starts moving the image. With no image the start counts as 0.
    const float old = image ? image->fillAmount() : 0.0f;
    if (image) engine::fillTo(world().tweens(), filler, progress, kFillSeconds);
    // Truncated toward zero, in float as the bar's own arithmetic: a third is 33.
    const float scaled = progress * 100.0f;
    // The clamp keeps the cast within int's range, where it is defined; a NaN or infinite progress
    // becomes 0.
    const int percent = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, -1e9f, 1e9f)) : 0;
    if (engine::Text* text = progressText.get()) text->setText(std::to_string(percent) + "%");
    const int before = static_cast<int>(old * 100.0f);
    // From 0.2 to 0.5, before is 20 and percent 50: milestones 25 and 50 are sent, 20 is not.
    for (float m : progressEvents)
        if (static_cast<float>(percent) >= m && static_cast<float>(before) < m)
            send(progressEventPrefix + milestoneText(m) + progressEventSuffix);
    if (percent >= 100) send(progressEndEventString);
}

}  // namespace parkour
