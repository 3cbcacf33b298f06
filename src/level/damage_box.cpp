/*
 * Each call switches one box and leaves the other as it was.
 */
#include "level/damage_box.hpp"

namespace parkour {

void DamageBox::LeftBoxEnable(int on) {
    if (leftBox) leftBox->setEnabled(on == 1);
}

void DamageBox::RightBoxEnable(int on) {
    if (rightBox) rightBox->setEnabled(on == 1);
}

}  // namespace parkour
