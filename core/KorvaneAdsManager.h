#pragma once
// The ads facade, for now only its consent state: the start routine waits for finishedInit and
// GDPRAccepted before it leaves the start scene.
//
// Consent is asked once per installation and stored in the integer preference "GDPRAccepted".
// Init (called by the root object during start-up) finishes at once when that preference
// holds 1 from an earlier run. Otherwise it asks for consent through onConsentRequired and
// waits; the consent window answers with OnAccepted.
//
// Interim, until the ad-mediation service and the consent window exist: starting the service
// counts as done the moment consent is known (finishedInit is set at once), and app/ wires
// onConsentRequired to accept at once on desktop builds, where no consent window is shown yet.

#include <functional>
#include <string_view>

#include "core/Singleton.h"

namespace rw::core {

class KorvaneAdsManager : public Singleton<KorvaneAdsManager> {
public:
    static constexpr std::string_view GDPRAcceptedKey = "GDPRAccepted";
    static constexpr std::string_view AlreadyAcceptedText = "GDPR already accepted";
    static constexpr std::string_view RequiredText = "GDPR required!";
    static constexpr std::string_view AcceptedText = "GDPR accepted";
    static constexpr std::string_view NotAcceptedText = "GDPR is not accepted!";

    // The ad service has started (and consent was known before it did).
    bool finishedInit = false;
    // Consent is known: stored from an earlier run, or just given.
    bool GDPRAccepted = false;
    // Consent was asked for in this run.
    bool GDPRShows = false;

    // Asked when no stored consent exists; the answer comes through OnAccepted.
    std::function<void(KorvaneAdsManager&)> onConsentRequired;

    void Init();
    // The consent handler: true stores the consent and starts the service; false starts nothing.
    void OnAccepted(bool accepted);

private:
    void CheckGDPR();
    void InitAdService();
};

} // namespace rw::core
