#include "core/KorvaneAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace rw::core {

void KorvaneAdsManager::Init() {
    CheckGDPR();
}

void KorvaneAdsManager::CheckGDPR() {
    if (eng::Prefs::HasKey(GDPRAcceptedKey) && eng::Prefs::GetInt(GDPRAcceptedKey) == 1) {
        eng::Log::Info(AlreadyAcceptedText);
        InitAdService();
        GDPRAccepted = true;
        return;
    }
    eng::Log::Info(RequiredText);
    GDPRShows = true;
    if (onConsentRequired) {
        onConsentRequired(*this);
    }
}

void KorvaneAdsManager::OnAccepted(bool accepted) {
    if (!accepted) {
        eng::Log::Info(NotAcceptedText);
        return;
    }
    eng::Log::Info(AcceptedText);
    GDPRAccepted = true;
    eng::Prefs::SetInt(GDPRAcceptedKey, 1);
    InitAdService();
}

void KorvaneAdsManager::InitAdService() {
    // No mediation service yet: it counts as started the moment it is asked to start.
    finishedInit = true;
}

} // namespace rw::core
