#pragma once
// The direct ad-network controller: its banner (the game's standard banner
// when the remote flag says so, with the mediation banner as fallback) and
// its app-open ad. Every SDK request goes through a queue drained on the main
// thread, one action per 0.05 s of real time.
//
// PLACEHOLDER: only the operations the mediation controller and the ads
// start-up call are declared here, with empty bodies. The controller proper
// replaces this file and its .cpp and keeps these signatures.

#include "engine/core/component.hpp"

namespace parkour {

class OrvoAdmob : public engine::Component {
public:
    static inline engine::Handle<OrvoAdmob> Instance;

    void Init();
    void ShowBanner();
    void HideBanner();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    // An app-open ad exists and the SDK says it can be shown.
    bool IsAppOpenAvailable() const;
};

}  // namespace parkour
