/*
 * Reads the flag once, at start, so a later change does not reach objects already switched.
 */
#include "level/immersive_manager.hpp"

#include "analytics/orvo_remote_config.hpp"

namespace parkour {

void ImmersiveManager::start() {
    const bool on = OrvoRemoteConfig::Im_all;
    for (auto* batch : {&Batch1, &Batch2, &Batch3, &Batch4, &Batch5})
        for (auto& o : *batch)
            if (o) o->setActive(on);
}

}  // namespace parkour
