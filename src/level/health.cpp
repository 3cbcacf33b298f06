#include "level/health.hpp"

#include "ads/layer/ad_log_text.hpp"

namespace parkour {

void Health::start() {
    currentHealth = maxHealth;
    UpdateHealthUI();
}

void Health::TakeDamage(float damage) {
    currentHealth -= damage;
    if (currentHealth <= 0) {
        currentHealth = 0;
        OnDie.invoke();
    }
    UpdateHealthUI();
}

void Health::UpdateHealthUI() {
    // A zero maximum would divide by zero: such a target reads as empty.
    if (filler) filler->setFillAmount(maxHealth > 0 ? currentHealth / maxHealth : 0.0f);
    if (heathText) heathText->setText(LabelText(currentHealth, maxHealth));
}

std::string Health::LabelText(float current, float max) { return numberText(current) + "/" + numberText(max); }

}  // namespace parkour
