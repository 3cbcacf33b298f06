#pragma once
// Every remotely controlled value, as a static field with its built-in
// default. The analytics manager's fetch copies the service's activated
// values in (FetchRemoteVariables); screens and the ad layer read the fields
// directly. The service key of each value is the field's name.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/static_state.hpp"

namespace parkour {

class OrvoRemoteConfig : public engine::Component {
public:
    static inline std::vector<std::string> deviceIds;
    static inline bool Use_AppOpen_Ad = true;
    static inline int Rate_us_popup = 60;
    static inline int adDelayTime_sdk = 10;
    static inline int Inter_timer_ad = 60;
    static inline bool ApOpn_first_time = true;
    static inline bool use_admob_appOpen = false;
    static inline bool use_admob_banner = true;
    static inline bool Intr_chk_poin_cmplt = true;
    static inline bool Intr_lvl_fail = true;
    static inline bool Intr_lvl_cmplt = true;
    static inline bool Inter_home = true;
    static inline bool Inter_Avatar = true;
    static inline bool Inter_User_profile = true;
    static inline bool Inter_ply_btn = true;
    static inline bool Inter_char_slct = true;
    static inline bool Inter_mod_slct = true;
    static inline bool Inter_polce_slct = true;
    static inline bool intr_dly_rwd_cls = true;
    static inline bool Im_all = true;

    // Copies every key from the activated values, in the service's order, and
    // runs the log switch after deviceIds.
    static void FetchRemoteVariables();
    // Opens the log filter on listed test devices and closes it elsewhere.
    static void SetLogStatus();
    PARKOUR_STATICS(OrvoRemoteConfig, deviceIds, Use_AppOpen_Ad, Rate_us_popup, adDelayTime_sdk, Inter_timer_ad,
                    ApOpn_first_time, use_admob_appOpen, use_admob_banner, Intr_chk_poin_cmplt, Intr_lvl_fail,
                    Intr_lvl_cmplt, Inter_home, Inter_Avatar, Inter_User_profile, Inter_ply_btn, Inter_char_slct,
                    Inter_mod_slct, Inter_polce_slct, intr_dly_rwd_cls, Im_all);
};

}  // namespace parkour
