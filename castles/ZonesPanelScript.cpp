/*
 * Binds the panel to the castle the controller currently shows and turns clicks on its zone
 * buttons into selections on that castle. Awake subscribes and calls ReInit, which either hides
 * the panel or links panel and castle both ways and sets the button pictures. A click goes no
 * further than the castle; the pulse is driven separately by the highlight event. StopPulse clears
 * the shared animation state and runs before each new binding or highlight.
 */
#include "castles/ZonesPanelScript.h"

#include <algorithm>

#include "castles/CastlesUpgradesController.h"
#include "castles/RestoreScript.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"

namespace rw::castles {

namespace {

using rw::core::EventManager;
using rw::core::MethodContainer;
namespace EventKeys = rw::core::EventKeys;

// Asks the project helper's loader first, then a scene object named "UIPrefabCache". With neither,
// the answer is null and ReInit reports each button's picture as missing.
rw::core::UIPrefabCache* SceneCache() {
    auto* gm = rw::core::GameManager::Instance();
    rw::core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    if (rw::core::UIPrefabCache* cache = helper ? helper->prefabCacheLoader.Get() : nullptr) {
        return cache;
    }
    eng::GameObject* o = eng::Engine::HasCurrent() ? eng::Engine::Current().Find("UIPrefabCache") : nullptr;
    return o ? o->GetComponent<rw::core::UIPrefabCache>() : nullptr;
}

} // namespace

ZonesPanelScript::ZonesPanelScript() {
    // The buttons' UIButtons deliver their clicks here by the buttons' names.
    RegisterCall("TowersZoneOnClick", [this] { TowersZoneOnClick(); });
    RegisterCall("ResidenceZoneOnClick", [this] { ResidenceZoneOnClick(); });
    RegisterCall("OuterWallZoneOnClick", [this] { OuterWallZoneOnClick(); });
    RegisterCall("EntranceZoneOnClick", [this] { EntranceZoneOnClick(); });
}

void ZonesPanelScript::Awake() {
    auto* gm = rw::core::GameManager::Instance();
    if (CastlesUpgradesController* controller = gm ? gm->castlesUpgradesController.Get() : nullptr) {
        controller->ZonesPanel = this;
    }
    // Lets OnDestroy skip the removal when Awake never ran.
    _subscribed = true;
    EventManager::OnZoneHighlightNeeded += MethodContainer(this, &ZonesPanelScript::OnZoneHighlightNeeded);
    ReInit();
}

void ZonesPanelScript::OnDestroy() {
    if (_subscribed) {
        EventManager::OnZoneHighlightNeeded -= MethodContainer(this, &ZonesPanelScript::OnZoneHighlightNeeded);
    }
}

void ZonesPanelScript::ReInit() {
    auto* gm = rw::core::GameManager::Instance();
    CastlesUpgradesController* controller = gm ? gm->castlesUpgradesController.Get() : nullptr;
    RestoreScript* castle = controller ? controller->currentCastle.Get() : nullptr;
    restoreScript = castle;
    // A castle object starts with no zone selected.
    StopPulse();
    if (!castle || castle->isEventCastle) {
        // By now restoreScript already holds null or the event castle; the castle's own link and
        // the button pictures stay as they were.
        gameObject().SetActive(false);
        return;
    }
    // The link back is set before InitZonesPanel so that the castle can reach the panel from
    // there.
    castle->zonesPanel = this;
    castle->InitZonesPanel();

    // CastleId 0 gives "castle1", so its towers button asks for "castle1_TowersZone".
    const std::string prefix = ButtonSpritePrefix + std::to_string(castle->CastleId + 1);
    const rw::core::UIPrefabCache* cache = SceneCache();
    for (const auto& [zone, suffix] : ZoneSprites) {
        eng::UiImage* image = ButtonImage(zone);
        if (!image) {
            continue;
        }
        const std::string name = prefix + std::string(suffix);
        if (const rw::core::CachedAsset* asset = cache ? cache->GetSprite(name) : nullptr) {
            image->sprite = eng::Sprite::FromTexture(asset->path);
        } else {
            // The button keeps the picture it had before.
            rw::core::MissingArt::Report(rw::core::MissingArt::SceneSprite, name);
        }
    }
}

// None and unknown values give null, as does a button without a UiImage. OnZoneHighlightNeeded
// relies on this, because it casts a plain integer from the event to a zone.
eng::UiImage* ZonesPanelScript::ButtonImage(ZoneTypes zone) const {
    eng::GameObject* button = nullptr;
    switch (zone) {
    case ZoneTypes::Entrance: button = EntranceZoneButton.Get(); break;
    case ZoneTypes::Outer_wall: button = OuterWallZoneButton.Get(); break;
    case ZoneTypes::Residence: button = ResidenceZoneButton.Get(); break;
    case ZoneTypes::Towers: button = TowersZoneButton.Get(); break;
    default: break;
    }
    return button ? button->GetComponent<eng::UiImage>() : nullptr;
}

void ZonesPanelScript::ZoneButtonClick(ZoneTypes zone) {
    // The click sound is the button's own (UIButton plays "button_click").
    if (RestoreScript* castle = restoreScript.Get()) {
        castle->OnZonesPanelClick(zone);
    }
}

void ZonesPanelScript::TowersZoneOnClick() { ZoneButtonClick(ZoneTypes::Towers); }
void ZonesPanelScript::ResidenceZoneOnClick() { ZoneButtonClick(ZoneTypes::Residence); }
void ZonesPanelScript::OuterWallZoneOnClick() { ZoneButtonClick(ZoneTypes::Outer_wall); }
void ZonesPanelScript::EntranceZoneOnClick() { ZoneButtonClick(ZoneTypes::Entrance); }

// The colour is put back to white before the handle is dropped: a pulse stopped in mid-glide would
// otherwise leave its tint, and the panel would no longer know on which button. Calling it with no
// pulse running does no harm.
void ZonesPanelScript::StopPulse() {
    animate = false;
    if (eng::UiImage* image = animatedImage.Get()) {
        image->color = {1, 1, 1, 1};
    }
    animatedImage = nullptr;
    if (highlightAnimation) {
        StopCoroutine(highlightAnimation);
    }
    highlightAnimation = {};
}

// Both keys must be present with the right types, otherwise the event is ignored and a running
// pulse goes on. A well-formed event ends the old pulse even if the new zone has no button.
void ZonesPanelScript::OnZoneHighlightNeeded(const rw::core::EventDataPtr& ob) {
    if (!ob || !ob->Has(EventKeys::zone) || !ob->Has(EventKeys::turnOffAnim)) {
        return;
    }
    const std::optional<int32_t> zone = ob->Find(EventKeys::zone)->TryAs<int32_t>();
    const std::optional<bool> off = ob->Find(EventKeys::turnOffAnim)->TryAs<bool>();
    if (!zone || !off) {
        return;
    }
    StopPulse();
    if (*off) {
        return;
    }
    eng::UiImage* image = ButtonImage(static_cast<ZoneTypes>(*zone));
    animatedImage = image;
    // No routine is started on a hidden panel. The image is remembered all the same, with animate
    // left false.
    if (image && gameObject().activeInHierarchy()) {
        // Must be set before the routine starts, because its loop tests the flag on entry.
        animate = true;
        highlightAnimation = StartCoroutine(PlayOutlineAnimation());
    }
}

// One round is a glide to color1, a hold of 0.3 s and a glide to color2 with no hold after it,
// about 0.9 + 0.3 + 0.9 = 2.1 s. The flag is tested only between rounds, so StopPulse also stops
// the routine itself.
eng::Routine ZonesPanelScript::PlayOutlineAnimation() {
    while (animate) {
        co_await Lerping(color1);
        co_await eng::WaitSeconds{FADE_TIME};
        co_await Lerping(color2);
    }
}

// Each step starts from the colour the image has now, not from the one at the start, so the change
// runs ahead of the clock. A channel going from 1 to 0 is at 0.5 when t is 0.5, and a next step
// with t 0.75 brings it to 0.125. The last step has t clamped to 1 and lands on the target.
eng::Routine ZonesPanelScript::Lerping(eng::Color target) {
    // The glide's clock runs at a third of the frame time, so one glide takes about 0.9 s.
    float glide = 0;
    while (glide < FADE_TIME) {
        glide += eng::Time::deltaTime() / 3.0f;
        const float t = std::clamp(glide / FADE_TIME, 0.0f, 1.0f);
        // Fetched anew each frame, since the image may be gone after the wait.
        eng::UiImage* image = animatedImage.Get();
        if (image && animate) {
            const eng::Color c = image->color;
            image->color = {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t,
                            c.a + (target.a - c.a) * t};
        }
        co_await eng::NextFrame{};
    }
}

} // namespace rw::castles
