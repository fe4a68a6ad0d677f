/*
 * Pulses a colour in a coroutine and pushes it to sprite outlines, a UI image or a single sprite's
 * tint. The enabling methods store handles to their targets, and the routine then moves mainColor
 * each frame and calls the update methods to write it out. Both kinds of pulse share mainColor,
 * animate and mainActionsRoutine, so a start first stops whichever pulse is running. Disabling
 * puts the targets back to zero width or white.
 */
#include "castles/effects/SpriteOutlineManager.h"

#include <algorithm>
#include <functional>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rw::castles {

using core::EventManager;
using core::MethodContainer;

namespace {

// Blends each channel linearly, alpha included: from 1 to 0.5 with k 0.5 gives 0.75. The clamp
// matters because the last step of a phase usually passes k 1, and the colour must not overshoot
// its target.
eng::Color Towards(eng::Color from, eng::Color to, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

// Every particle system in the subtree, the root's own included.
void CollectSystems(const eng::GameObject& object, std::vector<const eng::ParticleSystem*>& out) {
    for (const eng::ParticleSystem* p : object.GetComponents<eng::ParticleSystem>()) {
        out.push_back(p);
    }
    for (const eng::GameObject* child : object.children()) {
        CollectSystems(*child, out);
    }
}

} // namespace

void SpriteOutlineManager::Awake() {
    // The same object and method pair is built again in OnDestroy, which is how the subscription
    // is found and removed.
    EventManager::OnRestoreCastlesAction += MethodContainer(this, &SpriteOutlineManager::DisableParticle);
    _subscribed = true;
}

void SpriteOutlineManager::OnDestroy() {
    if (_subscribed) {
        EventManager::OnRestoreCastlesAction -= MethodContainer(this, &SpriteOutlineManager::DisableParticle);
        _subscribed = false;
    }
}

void SpriteOutlineManager::DisableParticle(const core::EventDataPtr& ob) {
    // An event with no data, no action key or another action is ignored. Has is tested before Get,
    // so a missing key is never read.
    if (ob && ob->Has(core::EventKeys::action) && ob->Get<std::string>(core::EventKeys::action) == "disable") {
        DisableOutline();
    }
}

// Tells whether embers already glow in the shape of one of these pieces. Sprites are matched by
// texture and rect, not by renderer, so two renderers showing the same sprite count as one, and a
// single match is enough.
bool SpriteOutlineManager::IsParticlesActive(const std::vector<eng::SpriteRenderer*>& sprites) const {
    std::vector<const eng::ParticleSystem*> systems;
    CollectSystems(gameObject(), systems);
    for (const eng::ParticleSystem* p : systems) {
        if (!p->isActiveAndEnabled() || !p->isPlaying() || p->shape != eng::ParticleShape::Sprite ||
            !p->shapeSprite.IsValid()) {
            continue;
        }
        for (const eng::SpriteRenderer* s : sprites) {
            if (s && s->sprite.IsValid() && s->sprite.texture == p->shapeSprite.texture &&
                s->sprite.rect == p->shapeSprite.rect) {
                return true;
            }
        }
    }
    return false;
}

// The sprite shape and position are set before the object is activated and played, so emission
// starts from the right piece. The embers share the piece's layer one order higher: a piece at 5
// gets embers at 6.
void SpriteOutlineManager::PlaceEmbers(eng::ParticleSystem& system, const eng::SpriteRenderer& piece) {
    system.shape = eng::ParticleShape::Sprite;
    system.shapeSprite = piece.sprite;
    system.transform().SetPosition(piece.transform().position());
    system.sortingLayerName = piece.sortingLayerName;
    system.sortingOrder = piece.sortingOrder + 1;
    system.gameObject().SetActive(true);
    system.Play();
}

void SpriteOutlineManager::EnableOutline(const std::vector<eng::SpriteRenderer*>& sprites) {
    // A repeated request for pieces that already glow ends here, so the pulse does not restart and
    // the copies are not rebuilt.
    if (sprites.empty() || IsParticlesActive(sprites)) {
        return;
    }
    spritesRenderer.clear();
    for (eng::SpriteRenderer* s : sprites) {
        spritesRenderer.emplace_back(s);
    }
    ClearParticleSystemList();
    for (eng::SpriteRenderer* piece : sprites) {
        if (!piece) {
            continue;
        }
        piece->outlineWidth = _outlineSize;
        piece->outlineColor = mainColor;
        eng::ParticleSystem* source = embers.Get();
        if (!source) {
            continue;
        }
        // A system holds one shape sprite, so several pieces need a copy each. The size counts
        // null entries too: a list of one piece and one null makes one copy.
        if (sprites.size() > 1) {
            eng::GameObject* copy = eng::Engine::Current().CreateGameObject(source->gameObject().name() + "_copy");
            copy->transform().SetParent(&transform(), false);
            auto* system = copy->AddComponent<eng::ParticleSystem>();
            system->CopySettingsFrom(*source);
            // Set after CopySettingsFrom, so that the copied settings cannot override it;
            // PlaceEmbers starts the copy once its shape is in place.
            system->playOnAwake = false;
            PlaceEmbers(*system, *piece);
            particleSystems.emplace_back(system);
        } else {
            PlaceEmbers(*source, *piece);
        }
    }
    animate = true;
    // The old routine is stopped before its handle is overwritten. Otherwise it would run on with
    // nothing left to stop it by, and two pulses would move mainColor.
    StopCoroutine(mainActionsRoutine);
    mainActionsRoutine = StartCoroutine(StartOutlineAnimation());
}

void SpriteOutlineManager::DisableOutline() {
    if (eng::ParticleSystem* source = embers.Get()) {
        source->Stop();
        source->gameObject().SetActive(false);
    }
    ClearParticleSystemList();
    animate = false;
    // With no stored pieces the routine is not stopped here. A single pulse still running then
    // writes white, because animate is off, and leaves its loop after its second phase.
    if (!spritesRenderer.empty()) {
        for (const auto& piece : spritesRenderer) {
            if (eng::SpriteRenderer* r = piece.Get()) {
                r->outlineWidth = 0;
            }
        }
        StopCoroutine(mainActionsRoutine);
    }
    spritesRenderer.clear();
    if (eng::UiImage* image = uiImage.Get()) {
        image->color = {1, 1, 1, 1};
    }
}

// Only stores the image; the colouring is done by the routine that EnableOutline starts. Null
// keeps the earlier image.
void SpriteOutlineManager::EnableUIOutline(eng::UiImage* neededImage) {
    if (neededImage) {
        uiImage = eng::Handle<eng::UiImage>(neededImage);
    }
}

void SpriteOutlineManager::EnableSingleOutline(eng::SpriteRenderer* sprite) {
    // Null keeps the earlier sprite, and the pulse restarts either way.
    if (sprite) {
        SingleSpriteRenderer = eng::Handle<eng::SpriteRenderer>(sprite);
    }
    animate = true;
    StopCoroutine(mainActionsRoutine);
    mainActionsRoutine = StartCoroutine(StartSingleOutlineAnimation());
}

void SpriteOutlineManager::DisableSingleOutline() {
    // Stopped before the tint is reset, so the routine cannot colour the sprite again afterwards.
    StopCoroutine(mainActionsRoutine);
    if (eng::SpriteRenderer* r = SingleSpriteRenderer.Get()) {
        r->color = {1, 1, 1, 1};
    }
}

// EnableOutline puts only copies in this list, so the embers source is not destroyed with them.
// Copies already gone are skipped.
void SpriteOutlineManager::ClearParticleSystemList() {
    for (const auto& copy : particleSystems) {
        if (eng::ParticleSystem* p = copy.Get()) {
            eng::Engine::Current().Destroy(&p->gameObject());
        }
    }
    particleSystems.clear();
}

void SpriteOutlineManager::UpdateOutline() {
    for (const auto& piece : spritesRenderer) {
        if (eng::SpriteRenderer* r = piece.Get()) {
            r->outlineWidth = _outlineSize;
            r->outlineColor = mainColor;
        }
    }
}

void SpriteOutlineManager::UpdateUIOutline() {
    if (eng::UiImage* image = uiImage.Get()) {
        image->color = animate ? mainColor : eng::Color{1, 1, 1, 1};
    }
}

void SpriteOutlineManager::UpdateSingleOutline() {
    if (eng::SpriteRenderer* r = SingleSpriteRenderer.Get()) {
        r->color = animate ? mainColor : eng::Color{1, 1, 1, 1};
    }
}

// One routine per pulse, with the phases inline: stopping it must stop the phase running
// too, which a phase started as a routine of its own would outlive.
// Each phase advances by a third of the frame time, so it lasts about 3 x fadeTime.
eng::Routine SpriteOutlineManager::StartOutlineAnimation() {
    // animate is tested only between pulses, so clearing it lets both phases finish; StopCoroutine
    // is what ends a pulse at once.
    while (animate) {
        for (int phase = 0; phase < 2; ++phase) {
            const eng::Color target = phase == 0 ? color1 : color2;
            float elapsed = 0;
            const float total = fadeTime;
            while (elapsed < total) {
                elapsed += eng::Time::deltaTime() / 3;
                // The blend starts from the current mainColor, not from the phase's first colour,
                // so each step covers a growing share of what is left and arrives when k reaches
                // 1. With fadeTime 0.3 and frames of 0.03 s, elapsed grows by 0.01, which takes
                // about 30 frames.
                mainColor = Towards(mainColor, target, total > 0 ? elapsed / total : 1);
                co_await eng::NextFrame{};
                // Written after the wait, so a routine stopped during it writes nothing over the
                // cleanup in DisableOutline.
                UpdateOutline();
                UpdateUIOutline();
            }
            // Only color1 is held; color2 runs straight into the next pulse. With fadeTime 0.3 a
            // pulse takes about 0.9 + 0.3 + 0.9 = 2.1 s.
            if (phase == 0) {
                co_await eng::WaitSeconds{fadeTime};
            }
        }
    }
}

// Keeps the same timing as the outline pulse but tints the sprite itself, leaving the stored
// pieces and the UI image alone.
eng::Routine SpriteOutlineManager::StartSingleOutlineAnimation() {
    while (animate) {
        for (int phase = 0; phase < 2; ++phase) {
            const eng::Color target = phase == 0 ? color1 : color2;
            float elapsed = 0;
            const float total = fadeTime;
            while (elapsed < total) {
                elapsed += eng::Time::deltaTime() / 3;
                mainColor = Towards(mainColor, target, total > 0 ? elapsed / total : 1);
                co_await eng::NextFrame{};
                UpdateSingleOutline();
            }
            if (phase == 0) {
                co_await eng::WaitSeconds{fadeTime};
            }
        }
    }
}

} // namespace rw::castles
