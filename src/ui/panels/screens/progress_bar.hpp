#pragma once
// The level's progress bar. SetProgress takes the progress as a fraction
// (the level gives checkpoint position / (count - 1)): the bar fills to it
// over 0.5 s, the label shows the whole percent, and every milestone the bar
// passes from below to at or above is sent as a custom analytics event
// (progressEventPrefix + milestone + progressEventSuffix, the milestone in
// its shortest form: 25, 12.5), in array order; reaching 100 % sends the end
// event, on every call that reaches it. The start event goes before the
// first frame. Empty event names are not sent.
//
// Scene fields: filler (a Filled image), progressText, progressStartEventString,
// progressEndEventString, progressEventPrefix, progressEventSuffix,
// progressEvents (milestone percentages).

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace parkour {

class ProgressBar : public engine::Component {
public:
    static constexpr double kFillSeconds = 0.5;

    engine::Handle<engine::Image> filler;
    engine::Handle<engine::Text> progressText;
    std::string progressStartEventString;
    std::string progressEndEventString;
    std::string progressEventPrefix;
    std::string progressEventSuffix;
    std::vector<float> progressEvents;

    void start() override;
    void SetProgress(float progress);

    // A milestone as the event name writes it: the shortest text that reads
    // back as the same float ("25", "12.5").
    static std::string milestoneText(float m);

private:
    void send(const std::string& eventName);
};

}  // namespace parkour
