/*
 * Activates the linked win panel; an unset handle does nothing.
 */
#include "shell/showwinpanel.hpp"

namespace parkour {

void showwinpanel::completesceneLevel() {
    if (winpanel) winpanel->setActive(true);
}

}  // namespace parkour
