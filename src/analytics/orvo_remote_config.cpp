/*
 * Refreshes the game's static settings from the fetched remote values, key by key, then journals
 * what the game ended up with. The device list is copied first because the log switch, called
 * right after it, compares this device's identifier with that list. Nothing is returned: the
 * results are the changed static fields, the logger's filter and one journal record.
 */
#include "analytics/orvo_remote_config.hpp"

#include <nlohmann/json.hpp>

#include "analytics/fetch_value.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"

namespace parkour {

namespace {

// T follows from the field, which is passed in with its key and then overwritten with the result.
template <class T>
void copyKey(const char* key, T& field) {
    field = remote_values::fetch(key, field);
}

}  // namespace

void OrvoRemoteConfig::FetchRemoteVariables() {
    copyKey("deviceIds", deviceIds);
    // Has to come after deviceIds is copied, or the switch would compare against the previous
    // list.
    SetLogStatus();
    copyKey("Use_AppOpen_Ad", Use_AppOpen_Ad);
    copyKey("Rate_us_popup", Rate_us_popup);
    copyKey("adDelayTime_sdk", adDelayTime_sdk);
    copyKey("use_admob_appOpen", use_admob_appOpen);
    copyKey("use_admob_banner", use_admob_banner);
    copyKey("Inter_timer_ad", Inter_timer_ad);
    copyKey("ApOpn_first_time", ApOpn_first_time);
    copyKey("Intr_chk_poin_cmplt", Intr_chk_poin_cmplt);
    copyKey("Intr_lvl_fail", Intr_lvl_fail);
    copyKey("Intr_lvl_cmplt", Intr_lvl_cmplt);
    copyKey("Inter_home", Inter_home);
    copyKey("intr_dly_rwd_cls", intr_dly_rwd_cls);
    copyKey("Inter_Avatar", Inter_Avatar);
    copyKey("Inter_User_profile", Inter_User_profile);
    copyKey("Inter_ply_btn", Inter_ply_btn);
    copyKey("Inter_char_slct", Inter_char_slct);
    copyKey("Inter_polce_slct", Inter_polce_slct);
    copyKey("Inter_mod_slct", Inter_mod_slct);
    copyKey("Im_all", Im_all);

    // What the game now runs with, for QA audits (the log lines may be filtered).
    if (engine::World* w = engine::World::current()) {
        // Records just the number of device ids, not the ids. The ad journal check takes its
        // capping interval from lines with this event name, and would ignore another one.
        engine::ojson values = {{"deviceIds", deviceIds.size()},
                                {"Use_AppOpen_Ad", Use_AppOpen_Ad},
                                {"Rate_us_popup", Rate_us_popup},
                                {"adDelayTime_sdk", adDelayTime_sdk},
                                {"Inter_timer_ad", Inter_timer_ad},
                                {"ApOpn_first_time", ApOpn_first_time},
                                {"use_admob_appOpen", use_admob_appOpen},
                                {"use_admob_banner", use_admob_banner},
                                {"Intr_chk_poin_cmplt", Intr_chk_poin_cmplt},
                                {"Intr_lvl_fail", Intr_lvl_fail},
                                {"Intr_lvl_cmplt", Intr_lvl_cmplt},
                                {"Inter_home", Inter_home},
                                {"Inter_Avatar", Inter_Avatar},
                                {"Inter_User_profile", Inter_User_profile},
                                {"Inter_ply_btn", Inter_ply_btn},
                                {"Inter_char_slct", Inter_char_slct},
                                {"Inter_mod_slct", Inter_mod_slct},
                                {"Inter_polce_slct", Inter_polce_slct},
                                {"intr_dly_rwd_cls", intr_dly_rwd_cls},
                                {"Im_all", Im_all}};
        w->journal().record("remote_config", {{"event", "values"}, {"values", values}});
    }
}

void OrvoRemoteConfig::SetLogStatus() {
    engine::World* w = engine::World::current();
    const std::string id = w ? w->device().deviceUniqueIdentifier() : std::string();
    bool listed = false;
    // One match is enough, and an empty list leaves the device unlisted.
    for (const auto& d : deviceIds) listed = listed || d == id;
    if (listed) {
        // Opened first, so that the message passes even if an earlier call left the filter at
        // Warning.
        engine::logger().setFilter(engine::LogLevel::Log);
        engine::logger().log("Id Found Enabling All logs.");
    } else {
        // Written before the filter rises to Warning, which would hold this line back.
        engine::logger().log("Id not Found Disable All logs.");
        engine::logger().setFilter(engine::LogLevel::Warning);
    }
}

}  // namespace parkour
