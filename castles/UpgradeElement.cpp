/*
 * Creates the sprites of one castle part in its start and finish looks, switches between them, and
 * runs the upgrade particles and decay effects on it. One CreateElements builds a single look and,
 * in a finished castle, goes on to the decay effect; the other builds both looks with the finish
 * hidden. Pieces and effects are children of this object, held by handles that are tested before
 * use. StartUpgradeElement needs the finish pieces to exist already, and it destroys the start
 * pieces, so the start look cannot be shown again afterwards.
 */
#include "castles/UpgradeElement.h"

#include "castles/CastleScene.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"

namespace rw::castles {

namespace {

using CastleState = rw::profile::CastleData::CastleUpgradeState;

// Only a scale with both parts zero counts as not given, and such a piece is drawn at scale one;
// (2, 0) still counts as a scale.
bool HasScale(const CatalogueVector2& s) {
    return !(s.x == 0.0f && s.y == 0.0f);
}

eng::Vec3 ToVec3(const CatalogueVector3& v) {
    return {v.x, v.y, v.z};
}

void DestroyObject(const eng::Handle<eng::GameObject>& handle) {
    // Delayed calls also end up here, so the object may already be gone or no engine may be
    // current; in both cases nothing is done.
    if (eng::GameObject* o = handle.Get(); o && eng::Engine::HasCurrent()) {
        eng::Engine::Current().Destroy(o);
    }
}

// Every particle system of an effect: the root's and its descendants'.
std::vector<eng::ParticleSystem*> ParticlesOf(eng::GameObject& effect) {
    std::vector<eng::ParticleSystem*> all;
    // An explicit stack replaces recursion and visits later children first. The order does not
    // matter to the callers, which treat each system alike.
    std::vector<eng::GameObject*> open{&effect};
    while (!open.empty()) {
        eng::GameObject* o = open.back();
        open.pop_back();
        for (auto* p : o->GetComponents<eng::ParticleSystem>()) {
            all.push_back(p);
        }
        for (auto* child : o->children()) {
            open.push_back(child);
        }
    }
    return all;
}

} // namespace

// Castles 0 and 3 share one template. Any other id outside 0 to 3 gives an empty name, which
// MakeEffect turns into no effect.
std::string_view UpgradeElement::DerelictTemplateFor(int castleId) {
    switch (castleId) {
    case 0:
    case 3:
        return "DerelictEffect";
    case 1:
        return "DerelictEffect_1";
    case 2:
        return "DerelictEffect_2";
    default:
        return {};
    }
}

eng::GameObject* UpgradeElement::MakePiece(const std::string& name, const CastleUpgradeItemData& piece, int order) {
    eng::GameObject* o = eng::Engine::Current().CreateGameObject(name, &gameObject());
    o->transform().localPosition = {piece.position.x, piece.position.y, 0};
    auto* renderer = o->AddComponent<eng::SpriteRenderer>();
    // Without a picture path the piece is still created and counted, so the numbering and order of
    // the others do not shift.
    if (!piece.sprite.empty()) {
        renderer->sprite = eng::Sprite::FromTexture(piece.sprite);
    }
    // A sorting order of 0 means "not set" and takes the caller's running order; any other value
    // wins over it.
    renderer->sortingOrder = piece.sortingOrder != 0 ? piece.sortingOrder : order;
    return o;
}

void UpgradeElement::CreateElements(const Pieces& singleState, ZoneTypes zone, bool visible, int spriteOrder,
                                    const DerelictData& derelictData, bool finish) {
    // The flags are cleared first because InitDerelictData runs only inside the loop. With no
    // pieces they stay false, and StartDerelictEffect then creates nothing.
    NeedSmoke = NeedFire = NeedDerelict = NeedSingleFire = false;
    zoneType = zone;
    const rw::profile::CastleData* castle = nullptr;
    if (auto* gm = rw::core::GameManager::Instance()) {
        rw::profile::UserData& player = gm->Player();
        CurrentCustle = player.CurrentCastle;
        // The castle stays null without a game manager or a matching record, and the decay effect
        // at the end is then skipped.
        castle = player.FindCastleById(CurrentCustle);
        _zonesState = castle ? castle->zonesState() : rw::profile::CastleData::DerelictZones{};
    }
    for (size_t i = 0; i < singleState.size(); ++i) {
        const CastleUpgradeItemData& piece = singleState[i];
        InitDerelictData(derelictData);
        eng::GameObject* o = MakePiece("single_upgrade_" + std::to_string(i), piece, spriteOrder + static_cast<int>(i));
        // The single look is always drawn at scale one. A piece's localScale is used only by the
        // two-state version and by CreateFinishSprites.
        o->transform().localScale = eng::Vec3::One();
        allSprites.emplace_back(o->GetComponent<eng::SpriteRenderer>());
        (finish ? finishUpgradeSprites : startUpgradeSprites).emplace_back(o);
        // Hidden pieces are still created and recorded, so that a later call can switch them on.
        if (!visible) {
            o->SetActive(false);
        }
    }
    if (castle && castle->castleState == CastleState::finished) {
        // The order passed on lies just above the running orders of the pieces: with spriteOrder
        // 10 and three pieces these are 10 to 12, and the effect gets 13.
        StartDerelictEffect(zone, spriteOrder + static_cast<int>(singleState.size()));
    }
}

void UpgradeElement::CreateElements(const Pieces& startState, const Pieces& finishState, ZoneTypes zone,
                                    int spriteOrder) {
    zoneType = zone;
    // One counter runs through both looks: with spriteOrder 10 and two start pieces, the finish
    // pieces go on from 12. It also advances for a piece that brings its own order.
    int order = spriteOrder;
    auto place = [&](const CastleUpgradeItemData& piece, const std::string& name, bool visible) {
        eng::GameObject* o = MakePiece(name, piece, order++);
        o->transform().localScale =
            HasScale(piece.localScale) ? eng::Vec3{piece.localScale.x, piece.localScale.y, 0} : eng::Vec3::One();
        o->SetActive(visible);
        return o;
    };
    for (size_t i = 0; i < startState.size(); ++i) {
        startUpgradeSprites.emplace_back(place(startState[i], "start_upgrade_" + std::to_string(i), true));
    }
    for (size_t j = 0; j < finishState.size(); ++j) {
        finishUpgradeSprites.emplace_back(place(finishState[j], "finish_upgrade_" + std::to_string(j), false));
    }
}

void UpgradeElement::ShowStartState(bool visible) {
    for (const auto& piece : startUpgradeSprites) {
        if (eng::GameObject* o = piece.Get()) {
            o->SetActive(visible);
        }
    }
}

void UpgradeElement::ShowFinishState(const CastleUpgradeItemSOData& soData) {
    ShowStartState(false);
    // The finish pieces are made on first need and switched on again later, so repeated calls do
    // not pile up copies.
    if (finishUpgradeSprites.empty()) {
        CreateFinishSprites(soData);
        return;
    }
    for (const auto& piece : finishUpgradeSprites) {
        if (eng::GameObject* o = piece.Get()) {
            o->SetActive(true);
        }
    }
}

void UpgradeElement::HideElement() {
    // Only the finish pieces are hidden here; the start pieces are left to ShowStartState.
    for (const auto& piece : finishUpgradeSprites) {
        if (eng::GameObject* o = piece.Get()) {
            o->SetActive(false);
        }
    }
}

void UpgradeElement::CreateFinishSprites(const CastleUpgradeItemSOData& soData) {
    // The first piece's order is the base for those without one: with 20 on the first, a third
    // piece left at 0 gets 22. An empty list has no first piece, hence the test before front().
    const int base = soData.finishStateSprite.empty() ? 0 : soData.finishStateSprite.front().sortingOrder;
    for (size_t i = 0; i < soData.finishStateSprite.size(); ++i) {
        const CastleUpgradeItemData& piece = soData.finishStateSprite[i];
        eng::GameObject* o = MakePiece("finish_upgrade_" + std::to_string(i), piece, base + static_cast<int>(i));
        o->transform().localScale =
            HasScale(piece.localScale) ? eng::Vec3{piece.localScale.x, piece.localScale.y, 0} : eng::Vec3::One();
        finishUpgradeSprites.emplace_back(o);
    }
    zoneType = soData.zoneType;
}

// Pieces that are gone or have no renderer are skipped, so an index in the result need not match
// one in finishUpgradeSprites.
std::vector<eng::SpriteRenderer*> UpgradeElement::FinishRenderers() const {
    std::vector<eng::SpriteRenderer*> renderers;
    for (const auto& piece : finishUpgradeSprites) {
        if (eng::GameObject* o = piece.Get()) {
            if (auto* r = o->GetComponent<eng::SpriteRenderer>()) {
                renderers.push_back(r);
            }
        }
    }
    return renderers;
}

void UpgradeElement::StartUpgradeElement(const std::vector<eng::GameObject*>& effects) {
    upgradePlayingParticles.clear();
    for (const auto& pieceHandle : finishUpgradeSprites) {
        eng::GameObject* piece = pieceHandle.Get();
        if (!piece) {
            continue;
        }
        const auto* renderer = piece->GetComponent<eng::SpriteRenderer>();
        // Each piece gets its own copy of each effect: three pieces and two effects make six
        // objects. Null entries in the list are skipped.
        for (eng::GameObject* effectTemplate : effects) {
            if (!effectTemplate) {
                continue;
            }
            eng::GameObject* effect = eng::Templates::Clone(*effectTemplate, piece);
            if (!effect) {
                continue;
            }
            effect->transform().localPosition = {0, 0, 0};
            effect->transform().localScale = eng::Vec3::One();
            // The copy is made active before its systems are played, whatever state the template
            // was in.
            effect->SetActive(true);
            // The embers rise from the piece's own drawing. The effect is a child of the piece,
            // so it takes the piece's scale with it.
            for (eng::ParticleSystem* system : ParticlesOf(*effect)) {
                // A piece without a renderer has no drawing to emit from, so the effect keeps the
                // shape of its template.
                if (renderer) {
                    system->shape = eng::ParticleShape::Sprite;
                    system->shapeSprite = renderer->sprite;
                }
                system->Play();
            }
            upgradePlayingParticles.emplace_back(effect);
        }
    }
    // One delayed call serves all the effects, since DisableUpgradeParticles goes through the
    // whole list.
    eng::Tweens::DelayedCall(DisableParticlesDelay, [this] { DisableUpgradeParticles(); }).SetTarget(&gameObject());
    for (const auto& piece : startUpgradeSprites) {
        DestroyObject(piece);
    }
    // With the list empty, a later ShowStartState finds nothing to switch.
    startUpgradeSprites.clear();
}

void UpgradeElement::DisableUpgradeParticles() {
    for (const auto& handle : upgradePlayingParticles) {
        eng::GameObject* effect = handle.Get();
        if (!effect) {
            continue;
        }
        for (eng::ParticleSystem* system : ParticlesOf(*effect)) {
            system->Stop();
        }
        // The effect outlives its stop by this delay instead of vanishing with it. The call takes
        // a copy of the handle because the list is cleared right after the loop, and the handle
        // gives null if the piece has taken the effect with it.
        eng::Tweens::DelayedCall(DestroyParticlesDelay, [handle] { DestroyObject(handle); })
            .SetTarget(&gameObject());
    }
    upgradePlayingParticles.clear();
}

void UpgradeElement::InitDerelictData(const DerelictData& derelictData) {
    NeedSmoke = derelictData.smokeEffectNeed;
    NeedFire = derelictData.fireEffectNeed;
    NeedDerelict = derelictData.derelictEffectNeed;
    NeedSingleFire = derelictData.singleFireEffectNeed;
    SmokePosition = ToVec3(derelictData.smokePosition);
    FirePosition = ToVec3(derelictData.firePosition);
    DerelictPosition = ToVec3(derelictData.derelictPosition);
    SingleFirePosition = ToVec3(derelictData.singleFirePosition);
}

void UpgradeElement::StartDerelictEffect(ZoneTypes zone, int localOrder) {
    if (zone == ZoneTypes::None || _zonesState.Count() == 0) {
        return;
    }
    // A single fire alone is a detail of a ruin, never a decay look of its own.
    if (!NeedDerelict && !NeedFire && !NeedSmoke) {
        return;
    }
    int health = 0;
    // A zone with no recorded health gets no effect at all; it is not treated as a health of zero.
    if (!_zonesState.TryGetValue(zone, health)) {
        return;
    }
    // The effects have to be created before they are placed, as SetTransformsForEffect only
    // touches handles that are filled.
    CheckZonesHP(health);
    SetTransformsForEffect(localOrder);
}

eng::GameObject* UpgradeElement::MakeEffect(std::string_view templateName) {
    if (templateName.empty()) {
        return nullptr;
    }
    // A factory that is set replaces the scene's templates completely; there is no second try when
    // it returns null.
    if (effectFactory) {
        return effectFactory(templateName, &gameObject());
    }
    return InstantiateSceneTemplate(templateName, &gameObject());
}

// Picks a single band by health, and the effects of the bands do not add up. Each limit belongs to
// the worse band: a health of exactly ZONE_75_PERCENT already cracks, and exactly ZONE_50_PERCENT
// already brings the derelict effect in place of the crack.
void UpgradeElement::CheckZonesHP(int zoneHp) {
    if (zoneHp > ZONE_75_PERCENT) {
        return;
    }
    if (zoneHp > ZONE_50_PERCENT) {
        if (NeedDerelict) {
            crackEffect = MakeEffect(CrackTemplate);
        }
        return;
    }
    if (zoneHp > ZONE_25_PERCENT) {
        if (NeedDerelict) {
            derelictEffect = MakeEffect(DerelictTemplateFor(CurrentCustle));
        }
        if (NeedSmoke) {
            smokeEffect = MakeEffect(SmokeTemplate);
        }
        // The single fire uses the same template as the large one below but has its own flag,
        // handle and position.
        if (NeedSingleFire) {
            singlefireEffect = MakeEffect(FireTemplate);
        }
        return;
    }
    // In the lowest band only the fire is made, so a zone whose data asks just for smoke or the
    // derelict effect shows nothing here.
    if (NeedFire) {
        fireEffect = MakeEffect(FireTemplate);
    }
}

void UpgradeElement::SetTransformsForEffect(int OrderInLayer) {
    if (eng::GameObject* crack = crackEffect.Get()) {
        // The crack takes one of two fixed rotations at random. The derelict data holds no
        // position for it, so it borrows the derelict one, moved by 0.1 along x.
        crack->transform().localRotation = eng::Random::Cosmetic().Range(0, 2) == 0 ? 65.0f : -113.0f;
        crack->transform().localPosition = DerelictPosition + eng::Vec3{0.1f, 0, 0};
    }
    if (eng::GameObject* derelict = derelictEffect.Get()) {
        for (eng::ParticleSystem* system : ParticlesOf(*derelict)) {
            // Only the derelict effect is reordered; the others keep the order of their templates.
            // An incoming order of 13 becomes 18.
            system->sortingOrder = OrderInLayer + 5;
        }
        if (NeedDerelict) {
            derelict->transform().localPosition = DerelictPosition;
        }
    }
    if (eng::GameObject* fire = fireEffect.Get(); fire && NeedFire) {
        fire->transform().localPosition = FirePosition;
    }
    if (eng::GameObject* smoke = smokeEffect.Get(); smoke && NeedSmoke) {
        smoke->transform().localPosition = SmokePosition;
    }
    if (eng::GameObject* single = singlefireEffect.Get(); single && NeedSingleFire) {
        single->transform().localPosition = SingleFirePosition;
    }
}

} // namespace rw::castles
