#pragma once
// The drawing of one castle element inside the castle object: one child sprite per piece of its
// catalogue item, ruined ("start"), restored ("finish") or both, the build particles played on a
// purchase and, while the castle is finished, the decay effects its zone's health calls for.
//
// Lifetime: made and built by the castle (RestoreScript), destroyed with it or by its next
// rebuild. The build particles are children of the built pieces; the calls that stop them (3 s
// after the build) and destroy them (4 s after the stop) are delayed calls bound to this
// element's object, so they never run once the element or its scene is gone. Decay effects are
// made once, when the element is built, from the zone health of that moment.
//
// Piece objects are named "single_upgrade_<i>" (single-look build), "start_upgrade_<i>" and
// "finish_upgrade_<i>" (two-look build, and built pieces made later).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "castles/CastleUpgradesSO.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/CastleData.h"
#include "profile/ZoneTypes.h"

namespace eng {
class GameObject;
class SpriteRenderer;
} // namespace eng

namespace rw::castles {

class RestoreScript;

class UpgradeElement : public eng::Component {
public:
    using ZoneTypes = rw::profile::ZoneTypes;
    using Pieces = std::vector<CastleUpgradeItemData>;

    static constexpr float DisableParticlesDelay = 3.0f;
    static constexpr float DestroyParticlesDelay = 4.0f;
    // Zone health thresholds of the decay looks.
    static constexpr int ZONE_75_PERCENT = 75;
    static constexpr int ZONE_50_PERCENT = 50;
    static constexpr int ZONE_25_PERCENT = 25;

    // Names of the decay-effect templates in the scene's template cache.
    static constexpr std::string_view CrackTemplate = "Crack_1";
    static constexpr std::string_view SmokeTemplate = "SmokeEffect";
    static constexpr std::string_view FireTemplate = "Fire";
    // "DerelictEffect" for castles 0 and 3, "_1" for 1, "_2" for 2; empty for every other castle.
    static std::string_view DerelictTemplateFor(int castleId);

    std::vector<eng::Handle<eng::GameObject>> startUpgradeSprites;
    std::vector<eng::Handle<eng::GameObject>> finishUpgradeSprites;
    std::vector<eng::Handle<eng::GameObject>> upgradePlayingParticles;
    std::vector<eng::Handle<eng::SpriteRenderer>> allSprites;
    ZoneTypes zoneType = ZoneTypes::None;
    eng::Handle<RestoreScript> restoreScript;
    eng::Handle<eng::GameObject> crackEffect, derelictEffect, smokeEffect, fireEffect, singlefireEffect;
    // The zone health of the profile's current castle when the element was built (a copy: the
    // effects are made from that moment's health).
    rw::profile::CastleData::DerelictZones _zonesState;
    int CurrentCustle = 0;
    bool NeedSmoke = false, NeedFire = false, NeedDerelict = false, NeedSingleFire = false;
    eng::Vec3 SmokePosition, FirePosition, DerelictPosition, SingleFirePosition;

    // Makes a decay effect from the scene's template cache under `parent`; null when the cache
    // has no such template (effects are cosmetic: a missing one is skipped without a word).
    // Unset, the scene's template cache is asked (CastleScene.h).
    std::function<eng::GameObject*(std::string_view name, eng::GameObject* parent)> effectFactory;

    // Single look: the pieces go to finishUpgradeSprites when `finish`, else startUpgradeSprites.
    void CreateElements(const Pieces& singleState, ZoneTypes zone, bool visible, int spriteOrder,
                        const DerelictData& derelictData, bool finish);
    // Two looks: start pieces shown, finish pieces hidden; no decay effects.
    void CreateElements(const Pieces& startState, const Pieces& finishState, ZoneTypes zone, int spriteOrder);
    void ShowFinishState(const CastleUpgradeItemSOData& soData);
    void HideElement();
    void CreateFinishSprites(const CastleUpgradeItemSOData& soData);
    // Plays a copy of every effect on every built piece, then drops the unbuilt pieces for good.
    void StartUpgradeElement(const std::vector<eng::GameObject*>& effects);
    void DisableUpgradeParticles();

    void InitDerelictData(const DerelictData& derelictData);
    void StartDerelictEffect(ZoneTypes zone, int localOrder);
    void CheckZonesHP(int zoneHp);
    void SetTransformsForEffect(int OrderInLayer);

    // The sprite renderers of the built pieces (what the preview outlines).
    std::vector<eng::SpriteRenderer*> FinishRenderers() const;
    // Shows or hides every unbuilt piece.
    void ShowStartState(bool visible);

private:
    eng::GameObject* MakePiece(const std::string& name, const CastleUpgradeItemData& piece, int order);
    eng::GameObject* MakeEffect(std::string_view templateName);
};

} // namespace rw::castles
