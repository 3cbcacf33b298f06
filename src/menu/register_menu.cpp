/*
 * Registers the components for sound, skins, settings, camera, frame rate and daily rewards, so
 * that scenes can fill their fields and events can call their methods by name. registerMenuTypes
 * is the single entry point: it registers some types itself and hands the panel queue, skin and
 * settings groups to helpers. Most methods are given as member pointers. SoundController's
 * operations are static, so two adapters turn plain function pointers into callables that check
 * their JSON arguments and return an error Status when they do not fit.
 */
#include "menu/register_menu.hpp"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_codecs.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "menu/auto_frame_rate_manager.hpp"
#include "menu/camera_field_of_view.hpp"
#include "menu/daily_reward_codec.hpp"
#include "menu/daily_rewards.hpp"
#include "menu/character_skin.hpp"
#include "menu/character_skin_panel.hpp"
#include "menu/character_skin_switcher.hpp"
#include "menu/character_switcher.hpp"
#include "menu/menu_character_preview.hpp"
#include "menu/player_skin_initializer.hpp"
#include "menu/rewarded_skin.hpp"
#include "menu/settingmanger.hpp"
#include "menu/settings_panel.hpp"
#include "menu/skin_data.hpp"
#include "ui/panels/register_panel_queue.hpp"
#include "ui/panels/ui_panel.hpp"
#include "menu/sound_controller.hpp"

namespace parkour {

namespace {

using engine::Status;

// The controller's operations are static; an event list or a scenario reaches
// them through any controller.
auto noArgs(void (*op)()) {
    // The lambda takes a controller because a registered method is called on an instance, but
    // leaves it unused. It holds op by value, so it stays valid after noArgs returns.
    return [op](SoundController&, const nlohmann::json& args) -> Status {
        // empty() is true for JSON null as well as for [], so both forms of a call without
        // arguments pass; [true] is refused before op runs.
        if (!args.empty()) return engine::Error{"takes no arguments"};
        op();
        return Status::success();
    };
}

auto oneBool(void (*op)(bool)) {
    // Same shape as noArgs, with the single argument converted before the static operation is
    // called.
    return [op](SoundController&, const nlohmann::json& args) -> Status {
        // The size is tested before args[0] is read. Only a real JSON boolean passes: [true] calls
        // op(true), while [1], [] and [true, false] return the error. Without the type test,
        // get<bool>() would throw on a number.
        if (args.size() != 1 || !args[0].is_boolean()) return engine::Error{"takes one argument: true or false"};
        op(args[0].get<bool>());
        return Status::success();
    };
}

// Skin types for both places a skin is chosen: the stored menu choice and the pickup offered
// inside a level.
void registerSkinTypes(engine::TypeRegistry& types) {
    types.component<CharacterSkin>("CharacterSkin")
        .field("animator", &CharacterSkin::animator)
        .field("rocketLauncher", &CharacterSkin::rocketLauncher)
        .field("sprite", &CharacterSkin::sprite);
    // OnSkinChanged is listed as a field, so it is authored as scene data, whereas SetSkin and
    // NextSkin are calls. PlayerSkinInitializer also calls SetSkin when it awakes.
    types.component<CharacterSkinSwitcher>("CharacterSkinSwitcher")
        .field("characterSkins", &CharacterSkinSwitcher::characterSkins)
        .field("currentSkinIndex", &CharacterSkinSwitcher::currentSkinIndex)
        .field("OnSkinChanged", &CharacterSkinSwitcher::OnSkinChanged)
        .method("SetSkin", &CharacterSkinSwitcher::SetSkin)
        .method("NextSkin", &CharacterSkinSwitcher::NextSkin);
    // No fields: awake() finds the switcher on its own object and overwrites the skinSwitcher
    // handle, so an authored value would be lost.
    types.component<PlayerSkinInitializer>("PlayerSkinInitializer");
    types.component<MenuCharacterPreview>("MenuCharacterPreview")
        .field("playerCharacterPrefab", &MenuCharacterPreview::playerCharacterPrefab);
    types.component<CharacterSwitcher>("CharacterSwitcher")
        .field("graphicsParent", &CharacterSwitcher::graphicsParent)
        .method("ActivateCharacter", &CharacterSwitcher::ActivateCharacter);
    // The data that a RewardedSkin's list points to; list order matters there, because skinIndex
    // selects by position.
    types.component<SkinData>("SkinData").field("skin", &SkinData::skin).field("icon", &SkinData::icon);
    // skinIndex is taken as authored and checked only when OfferedSkin() uses it, which warns if
    // it does not lead to a skin. SetUpPanel is registered so that the pickup's trigger event can
    // call it.
    types.component<RewardedSkin>("RewardedSkin")
        .field("skinIndex", &RewardedSkin::skinIndex)
        .field("skins", &RewardedSkin::skins)
        .field("collider", &RewardedSkin::collider)
        .method("SetUpPanel", &RewardedSkin::SetUpPanel)
        .method("EnableSkin", &RewardedSkin::EnableSkin);
    // RewardedSkin::SetUpPanel casts the manager's panel to this type before queueing it, so the
    // scene must put this component, not another UiPanel, in that slot.
    types.component<CharacterSkinPanel>("CharacterSkinPanel")
        .base<UiPanel>()
        .field("characterImage", &CharacterSkinPanel::characterImage)
        .field("skinSwitcher", &CharacterSkinPanel::skinSwitcher)
        .field("skinIndex", &CharacterSkinPanel::skinIndex)
        .method("GetCharacterSkin", &CharacterSkinPanel::GetCharacterSkin);
}

// Settings types, both of which are registered with UiPanel as their base.
void registerSettingsTypes(engine::TypeRegistry& types) {
    // Sound effects, music, vibration and shadows each have an on and an off button. The frame
    // rate has two buttons, and the camera has three, matching the three CameraFOV values.
    types.component<SettingsPanel>("SettingsPanel")
        .base<UiPanel>()
        .field("privacyPolicyLink", &SettingsPanel::privacyPolicyLink)
        .field("sfxOnButton", &SettingsPanel::sfxOnButton)
        .field("sfxOffButton", &SettingsPanel::sfxOffButton)
        .field("musicOnButton", &SettingsPanel::musicOnButton)
        .field("musicOffButton", &SettingsPanel::musicOffButton)
        .field("vibrationOnButton", &SettingsPanel::vibrationOnButton)
        .field("vibrationOffButton", &SettingsPanel::vibrationOffButton)
        .field("shadowsOnButton", &SettingsPanel::shadowsOnButton)
        .field("shadowsOffButton", &SettingsPanel::shadowsOffButton)
        .field("fps30Button", &SettingsPanel::fps30Button)
        .field("fps60Button", &SettingsPanel::fps60Button)
        .field("cameraHighButton", &SettingsPanel::cameraHighButton)
        .field("cameraMedButton", &SettingsPanel::cameraMedButton)
        .field("cameraLowButton", &SettingsPanel::cameraLowButton)
        .field("directionalLight", &SettingsPanel::directionalLight)
        .method("SfxButton", &SettingsPanel::SfxButton)
        .method("MusicButton", &SettingsPanel::MusicButton)
        .method("VibrationButton", &SettingsPanel::VibrationButton)
        .method("ShadowsButton", &SettingsPanel::ShadowsButton)
        .method("FpsButton", &SettingsPanel::FpsButton)
        .method("CameraHeightButton", &SettingsPanel::CameraHeightButton)
        .method("PrivacyPolicyButton", &SettingsPanel::PrivacyPolicyButton)
        .method("UpdateUI", &SettingsPanel::UpdateUI)
        .method("ApplySettings", &SettingsPanel::ApplySettings);
    // The type name keeps the class's spelling, "Settingmanger"; scene data must use the same one.
    types.component<Settingmanger>("Settingmanger")
        .base<UiPanel>()
        .field("settingsPanel", &Settingmanger::settingsPanel)
        .method("Settings", &Settingmanger::Settings);
}

}  // namespace

// Fills the registry passed in. A new menu component needs its registration added here or in one
// of the two local helpers, or scenes cannot name it.
void registerMenuTypes(engine::TypeRegistry& types) {
    // The two switches take one boolean and go through oneBool; the eight sound calls take nothing
    // and go through noArgs. A static function has no object to bind, so it is wrapped instead of
    // being passed as a member pointer.
    types.component<SoundController>("SoundController")
        .field("audioMixer", &SoundController::audioMixer)
        .field("sfxAudioSource", &SoundController::sfxAudioSource)
        .field("buttonSound", &SoundController::buttonSound)
        .field("dieSound", &SoundController::dieSound)
        .field("failSound", &SoundController::failSound)
        .field("checkPointSound", &SoundController::checkPointSound)
        .field("jumpSound", &SoundController::jumpSound)
        .field("explosionSound", &SoundController::explosionSound)
        .field("bigExplosionSound", &SoundController::bigExplosionSound)
        .field("coinCollect", &SoundController::coinCollect)
        .method("SetSfx", oneBool(&SoundController::SetSfx))
        .method("SetMusic", oneBool(&SoundController::SetMusic))
        .method("PlayButtonSound", noArgs(&SoundController::PlayButtonSound))
        .method("PlayDieSound", noArgs(&SoundController::PlayDieSound))
        .method("PlayFailSound", noArgs(&SoundController::PlayFailSound))
        .method("CheckPointSound", noArgs(&SoundController::CheckPointSound))
        .method("PlayJumpSound", noArgs(&SoundController::PlayJumpSound))
        .method("PlayExplosionSound", noArgs(&SoundController::PlayExplosionSound))
        .method("PlayBigExplosionSound", noArgs(&SoundController::PlayBigExplosionSound))
        .method("playCoinColledSound", noArgs(&SoundController::playCoinColledSound));
    // The panel queue's types come before the two groups whose panels name UiPanel as their base;
    // keep that order when adding groups.
    registerPanelQueueTypes(types);
    registerSkinTypes(types);
    registerSettingsTypes(types);
    // Apply acts on the instance, so noArgs, which accepts only plain function pointers and a
    // SoundController, cannot wrap it. The lambda repeats the same argument check.
    types.component<CameraFieldOfView>("CameraFieldOfView")
        .method("Apply", [](CameraFieldOfView& c, const nlohmann::json& args) -> Status {
            if (!args.empty()) return engine::Error{"takes no arguments"};
            c.Apply();
            return Status::success();
        });
    types.component<AutoFrameRateManager>("AutoFrameRateManager")
        .field("manualTargetFrameRate", &AutoFrameRateManager::manualTargetFrameRate);
    // Each enumerator is paired with the text that stands for it; one added to the enum needs its
    // own pair here to be usable by name.
    types.enumeration<DailyRewardType>("DailyRewardType",
                                       {{"Coins", DailyRewardType::Coins}, {"Character", DailyRewardType::Character}});
    // A card has only fields and offers no call of its own.
    types.component<DailyRewardCard>("DailyRewardCard")
        .field("dayText", &DailyRewardCard::dayText)
        .field("amountText", &DailyRewardCard::amountText)
        .field("image", &DailyRewardCard::image)
        .field("claimedMarker", &DailyRewardCard::claimedMarker)
        .field("currentMarker", &DailyRewardCard::currentMarker);
    // ClaimPrize and Refresh are the only calls exposed by name; the reward list, the cards and
    // the claim button are plain fields.
    types.component<DailyRewards>("DailyRewards")
        .field("rewards", &DailyRewards::rewards)
        .field("keepOpen", &DailyRewards::keepOpen)
        .field("resetPrize", &DailyRewards::resetPrize)
        .field("canvas", &DailyRewards::canvas)
        .field("textStatus", &DailyRewards::textStatus)
        .field("textClaim", &DailyRewards::textClaim)
        .field("btnClaim", &DailyRewards::btnClaim)
        .field("cards", &DailyRewards::cards)
        .method("ClaimPrize", &DailyRewards::ClaimPrize)
        .method("Refresh", &DailyRewards::Refresh);
}

}  // namespace parkour
