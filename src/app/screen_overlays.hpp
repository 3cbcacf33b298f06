#pragma once
// What the simulated SDKs and Android runtime put over the game, for the
// window and the screenshots to draw, and the player's taps on it. Taps take
// the same ways in as the QA runner's steps: closing or tapping the ad is the
// "ad" step's action, a dialog's button the "dialog" step's press.

#include "render/overlay_model.hpp"

namespace parkour::app {

class AndroidServices;
class RunContext;

class ScreenOverlays final : public render::OverlaySource {
public:
    // `android` may be null (no Android runtime: no dialogs or toasts).
    ScreenOverlays(RunContext& ctx, AndroidServices* android) : ctx_(ctx), android_(android) {}

    render::OverlayState overlays() override;
    engine::Status closeAd() override;
    engine::Status clickAd() override;
    engine::Status typeDialog(const std::string& text) override;
    engine::Status pressDialog(const std::string& button) override;
    engine::Status backDialog() override;

private:
    RunContext& ctx_;
    AndroidServices* android_;
};

}  // namespace parkour::app
