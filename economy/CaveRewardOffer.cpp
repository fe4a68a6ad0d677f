/*
 * Creates the double-reward window from the scene's template cache and shows it, handing over the
 * callback for its closing. The result tells the caller whether a window took that callback.
 */
#include "economy/CaveRewardOffer.h"

#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "economy/DoubleGoldOfferWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace rw::economy {

bool CaveRewardOffer::Offer(eng::GameObject* uiCanvas, std::function<void()> onClosed) {
    core::GameManager* gm = core::GameManager::Instance();
    // Each step yields null when the one before it did, so a missing root, cache, template or
    // window component all end in the one warning below.
    core::UIPrefabCache* cache =
        gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> offerTemplate = cache ? cache->Load(TemplateName) : nullptr;
    eng::GameObject* offer = offerTemplate ? eng::Templates::Instantiate(*offerTemplate, uiCanvas,
                                                                         eng::ComponentTypeRegistry::Global())
                                           : nullptr;
    auto* window = offer ? offer->GetComponent<DoubleRewardWindow>() : nullptr;
    if (!window) {
        // onClosed is not called on this path; on false the caller has to carry on by itself.
        eng::Log::Warning(MissingText);
        return false;
    }
    window->ShowPopup(std::move(onClosed));
    return true;
}

} // namespace rw::economy
