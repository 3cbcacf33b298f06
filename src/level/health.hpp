#pragma once
// Hit points with a fill bar and a "current/max" label, for targets that take
// rocket damage. Health starts full before the first frame and is never
// restored by code afterwards; OnDie runs on every hit taken at or below 0,
// so a target that keeps being hit keeps reporting its death.
//
// Scene fields: filler (Image, fill = current / max), heathText (Text),
// maxHealth (default 100), OnDie (event list).
// Read by QA: currentHealth.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace parkour {

class Health : public engine::Component {
public:
    engine::Handle<engine::Image> filler;
    engine::Handle<engine::Text> heathText;
    float maxHealth = 100;
    float currentHealth = 100;
    engine::EventList OnDie;

    void start() override;

    void TakeDamage(float damage);
    void UpdateHealthUI();

    // "37.5/100": both values in their shortest decimal text.
    static std::string LabelText(float current, float max);
};

}  // namespace parkour
