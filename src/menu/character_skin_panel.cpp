/*
 * Links a skin pickup, a rewarded ad and the player's switcher. SetUp records the pickup and its
 * index, GetCharacterSkin applies that index when the reward arrives, and ClosePanel takes the
 * pickup away for a while. SetUp has to come before the others for them to act on the right
 * pickup.
 */
#include "menu/character_skin_panel.hpp"

#include "ads/layer/ads_manager.hpp"
#include "engine/character/character_actor.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/world/world.hpp"
#include "menu/rewarded_skin.hpp"
#include "menu/sound_controller.hpp"
#include "ui/panels/panel_manager.hpp"

namespace parkour {

void CharacterSkinPanel::start() {
    if (!skinSwitcher)
        for (CharacterSkinSwitcher* s : world().findObjectsOfType<CharacterSkinSwitcher>())
            if (s->gameObject().getComponent<engine::CharacterActor>()) {
                skinSwitcher = s;
                break;
            }
    if (PanelManager* manager = PanelManager::instance.get(); manager && !manager->characterSkinPanel)
        manager->characterSkinPanel = this;
}

void CharacterSkinPanel::SetUp(RewardedSkin* rewardedSkin) {
    skin = rewardedSkin;
    // A null pickup is still recorded, so ClosePanel then has nothing to hide; the index and icon
    // keep their earlier values.
    if (!rewardedSkin) return;
    skinIndex = rewardedSkin->skinIndex;
    if (SkinData* d = rewardedSkin->OfferedSkin())
        if (engine::Image* image = characterImage.get()) image->sprite = d->icon;
}

void CharacterSkinPanel::OpenPanel() {
    UiPanel::OpenPanel();
    AdsManager::ShowMrec("Mrec_chrctr_getpnl");
}

void CharacterSkinPanel::GetCharacterSkin() {
    SoundController::PlayButtonSound();
    // The reward may arrive after the panel is destroyed, so the callback holds a handle and
    // checks it.
    engine::Handle<CharacterSkinPanel> self(this);
    AdsManager::ShowRewardedAd("Chrctrs_get", [self] {
        CharacterSkinPanel* p = self.get();
        if (!p) return;
        // Closing a panel already closed would hide the pickup again and schedule a second return.
        // The skin is put on either way.
        if (p->IsOpen()) p->ClosePanel();
        if (CharacterSkinSwitcher* s = p->skinSwitcher.get()) s->SetSkin(p->skinIndex);
    });
}

void CharacterSkinPanel::ClosePanel() {
    UiPanel::ClosePanel();
    AdsManager::HideMrec();
    RewardedSkin* pickup = skin.get();
    if (!pickup) return;
    pickup->gameObject().setActive(false);
    engine::Handle<RewardedSkin> back(pickup);
    world().tweens().delayedCall(kPickupAwaySeconds, [back] {
        RewardedSkin* p = back.get();
        if (!p) return;
        p->gameObject().setActive(true);
        if (engine::Collider* c = p->collider.get()) c->setEnabled(true);
    });
}

}  // namespace parkour
