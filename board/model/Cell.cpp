/*
 * Resets a board cell, keeps its art in step with its state, swaps chips and restores a saved
 * cell. Callers change the public fields first and then call the matching refresh, which works
 * from the new values; a refresh called too early would draw the former state. Covers, ice and
 * chains share the one BlockerObject handle, so refreshing one replaces whatever stood there. Load
 * runs over a cell already built from the map and reuses the same refreshes. Delayed work holds
 * weak handles, because a piece of art can be destroyed before its timer or fade ends.
 */
#include "board/model/Cell.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "board/model/CellArt.h"
#include "board/model/MatchConsts.h"
#include "board/model/TileAreaClip.h"
#include "core/MusicManager.h"
#include "core/QAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/BoardRecords.h"
#include "profile/Consts.h"
#include "profile/QuestsSO.h"
#include "profile/SavedLevelData.h"

namespace rw::board {

namespace {

using rw::profile::Consts;
using CT = rw::profile::CellType;
using TT = rw::profile::TileType;
using CH = rw::profile::ChipType;

// One set of hooks serves all cells. It is built on first use, so it exists however early a cell
// or the wiring code asks for it.
CellHooks& HookStore() {
    static CellHooks hooks;
    return hooks;
}

constexpr float kTileFadeSeconds = 0.2f;
constexpr float kVisibleFadeSeconds = 0.7f;
constexpr float kEffectLifeSeconds = 5.0f;
constexpr float kExplodeLifeSeconds = 0.6f;
// The one level in which UpdateChipObject puts an outline on orange gem blocker chips.
constexpr int kOutlineLevel = 12;
constexpr float kItemPictureScale = 0.55f;

constexpr std::string_view kUnlockParticle1 = "Prefabs/Match3/Board/Effects/Unlock_1_particle";
constexpr std::string_view kUnlockParticle2 = "Prefabs/Match3/Board/Effects/Unlock_2_particle";

// Destroys the object after a delay unless it is gone by then; the delay is bound to the
// object, so nothing runs once someone else destroyed it.
void DestroyLater(eng::GameObject* object, float seconds) {
    // Callers hand over the result of an instantiation directly, so a null object is accepted and
    // ignored.
    if (!object)
        return;
    eng::Handle<eng::GameObject> handle(object);
    eng::Tweens::DelayedCall(seconds, [handle] {
        if (auto* o = handle.Get())
            eng::Engine::Current().Destroy(o);
    }).SetTarget(object);
}

// Passes a null object on as a null renderer, so callers need a single test for both cases.
eng::SpriteRenderer* RendererOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}

} // namespace

// Fills the palette that SetRendererColor indexes with 0 to 3. It is built for each cell and stays
// as it is through Initialize.
Cell::Cell() {
    for (std::string_view hex : {"#FFFFFF", "#F1FFDF", "#DFFFFD", "#E1DFFF"}) {
        _baseTileColors.push_back(hexToColor(hex));
    }
}

Cell::~Cell() = default;

// Replaces the whole set: a hook left empty in the new set is switched off, even if it was set
// before.
void Cell::SetHooks(CellHooks hooks) {
    HookStore() = std::move(hooks);
}
const CellHooks& Cell::Hooks() {
    return HookStore();
}

// ---------------------------------------------------------------- set-up

void Cell::Initialize(rw::profile::BoardPos boardPos) {
    // The id is x * 10000 + y, so (3, 7) gives 30007. It tells cells apart only while y stays
    // within 0 to 9999: (0, 10000) and (1, 0) would both give 10000.
    BoardPos = boardPos;
    // Wraps like the record's key does for positions far beyond any map side.
    _uniqueID =
        static_cast<int>(static_cast<uint32_t>(boardPos.x) * 10000u + static_cast<uint32_t>(boardPos.y));
    CellType = CT::CT_Empty;
    ChipType = CH::None;
    Chain = 0;
    Ice = 0;
    TileType = TT::TT_None;
    UnderBlockerTileType = TT::TT_None;
    HiddenItem = rw::profile::ItemType::None;
    // -1 stands for no obstacle and no area; 0 is not usable for that, since it can be an index.
    Obstacleid = -1;
    AreaIndex = -1;
    ChipsSet = 0;
    GemBlockerType = 0;
    Visible = false;
    VisibleOnMiniMap = false;
    RemoveIceWithBomb = false;
    ContainsUnderBlockerTile = false;
    Locked = false;
    Enabled = false;
    DisabledByObstacle = false;
    Highlighted = false;
    FallingIntoThisCell = false;
    DestroyedWithBombOrPowerup = false;
    ContainedChip = false;
    ContainsObstacleArt = false;
    MouseOverAction.reset();
    FallingAction.reset();
    ChipAttributes = CellAttributes();
    TileAttributes = CellAttributes();
    // This only forgets the art, it destroys nothing. Initialize therefore has to run before art
    // is attached; art attached earlier would stay under the cell with no handle to refresh it.
    for (ObjectRef* ref : {&ChipObject, &TileObject, &BaseTileObject, &CellObject, &ChestObject,
                           &FixedCellObject, &BlockerObject, &ItemInRockObject}) {
        ref->Reset();
    }
    BorderObjects.clear();
    BorderEmbelishmentObjects.clear();
    RuneBordersObjects.reset();
    ChipTremble.reset();
    _shine.Reset();
    // UpdateChipObject copies this scale onto each new chip, so a chip made before the scale is
    // set starts with no size.
    FlippedScale = {0, 0, 0};
}

// ---------------------------------------------------------------- predicates

eng::Vec2 Cell::GetScreenPosition() const {
    return ToVector2ScreenPos(BoardPos);
}

// ---------------------------------------------------------------- art helpers

void Cell::MarkSuperMapDirty() const {
    // The test is for an empty std::function; calling one would throw.
    if (const auto& hook = Hooks().markSuperMapDirty)
        hook();
}

// The handle is cleared even if the object was already gone. The object may linger among the
// children while it is being destroyed, but tests of the handle read it as absent at once.
void Cell::DestroyArt(ObjectRef& ref) {
    if (auto* object = ref.Get())
        eng::Engine::Current().Destroy(object);
    ref.Reset();
}

// Changes this one object only. Children keep their own layer, which is why UpdateItemInRock also
// walks the holder's children.
void Cell::MoveToSuperMapLayer(const ObjectRef& ref) const {
    if (auto* object = ref.Get())
        object->layer = Consts::SUPER_MAP_LAYER;
}

void Cell::SetArtActive(const ObjectRef& ref, bool active) const {
    if (auto* object = ref.Get())
        object->SetActive(active);
}

// ---------------------------------------------------------------- art refresh

void Cell::UpdateChipObject() {
    // The old art goes first and unconditionally, so a cell whose chip was removed ends up with
    // none.
    DestroyArt(ChipObject);
    const int chip = static_cast<int>(ChipType);
    // Values outside 1 to 998 get no art. IsChip tests only for a value above 0, so a type above
    // 998 counts as a chip but is not drawn here.
    if (chip >= 1 && chip <= 998) {
        if (const MatchPrefabsCache* cache = CellArt::Cache()) {
            if (eng::GameObject* art = cache->InstantiateChipObject(ChipType, &gameObject())) {
                art->transform().localScale = FlippedScale;
                art->SetActive(Visible);
                ChipObject = art;
            }
        }
        // Set even when there is no cache to make art from, and not cleared here when the chip
        // goes: it records that the cell has held a chip since Initialize.
        ContainedChip = true;
    }
    ChipAttributes.Reset();
    // The outline is made under the chip, not the cell, so it travels with the chip in SwapChip
    // and goes when the chip is destroyed.
    if (ChipType == CH::OrangeGemBlocker && ChipObject && CellArt::CurrentLevelNumber() == kOutlineLevel) {
        if (const MatchPrefabsCache* cache = CellArt::Cache()) {
            cache->InstantiateBoardEffect("BaseTile_2_outline", ChipObject.Get());
        }
    }
}

// Fades out and removes the tile art once the tile has become plain floor; no new art is made. For
// other tile types the art stays untouched, so TileType must be set before the call.
void Cell::UpdateTileObject() {
    eng::GameObject* tile = TileObject.Get();
    if (!tile || (TileType != TT::TT_Normal_1 && TileType != TT::TT_Normal_2))
        return;
    // Letting go of the handle before the fade makes the tile read as absent straight away, and a
    // second call during the fade finds nothing to do.
    TileObject.Reset();
    eng::Handle<eng::GameObject> handle(tile);
    auto destroy = [handle] {
        if (auto* o = handle.Get())
            eng::Engine::Current().Destroy(o);
    };
    if (eng::SpriteRenderer* renderer = RendererOf(tile)) {
        eng::Handle<eng::SpriteRenderer> r(renderer);
        // The fade starts from the present alpha, so a half transparent tile does not flash to
        // full first.
        eng::Tweens::Value(renderer->color.a, 0.0f, kTileFadeSeconds,
                           [r](float a) {
                               if (auto* live = r.Get())
                                   live->color.a = a;
                           })
            .SetTarget(tile)
            .OnComplete(destroy);
    } else {
        // Without a renderer there is nothing to fade, but the tile still leaves after the same
        // 0.2 seconds.
        eng::Tweens::DelayedCall(kTileFadeSeconds, destroy).SetTarget(tile);
    }
    MarkSuperMapDirty();
}

// Ice holds the count after the hit. With effects on, going from 2 to 1 plays the crack sound and
// draws the art for 1; going from 1 to 0 plays the break sound and draws nothing.
void Cell::UpdateIceObject(bool playEffect) {
    const MatchPrefabsCache* cache = CellArt::Cache();
    if (playEffect && cache) {
        DestroyLater(cache->InstantiateBoardEffect("ice_destroy_anim", &gameObject()), kEffectLifeSeconds);
    }
    // Must stand before DestroyArt: the break sound needs blocker art to be still present, and the
    // handle is empty afterwards.
    if (playEffect && Ice == 0 && BlockerObject)
        rw::core::MusicManager::playSound("ice_break");
    DestroyArt(BlockerObject);
    if (Ice > 0) {
        if (playEffect)
            rw::core::MusicManager::playSound("ice_crack");
        if (cache) {
            BlockerObject = cache->InstantiateIceObject(Ice, &gameObject());
            SetArtActive(BlockerObject, Visible);
        }
    }
    MarkSuperMapDirty();
}

// Chain holds the count after the break. With playEffect each call counts as one cleared chain, so
// call it once per broken layer; a plain redraw must pass false or the statistics grow.
void Cell::UpdateChainObject(rw::profile::MatchLevelData* board, bool playEffect) {
    if (playEffect) {
        // Going from 2 to 1 picks the first particle. Any other remaining count, such as 0 after
        // the last layer, picks the second.
        const std::string_view path = Chain == 1 ? kUnlockParticle1 : kUnlockParticle2;
        if (eng::GameObject* particle = eng::Templates::Instantiate(path, &gameObject())) {
            particle->transform().localPosition = {0, 0, 0};
            DestroyLater(particle, kEffectLifeSeconds);
        }
        rw::core::MusicManager::playSound("chain_break");
        if (board) {
            ++board->BadgeStatistic.ClearedChains;
            // A cell outside every area has no area counter to raise.
            if (board->AreaData.ContainsKey(AreaIndex))
                ++board->AreaData[AreaIndex].BadgeStatistic.ClearedChains;
            // A requirement not yet recorded counts from 0, so the first broken chain stores 1.
            const auto quest = rw::profile::QuestsSO::QuestRequirement::DestroyLocks;
            auto& temp = board->TempQuestRequirements;
            temp.Set(quest, (temp.ContainsKey(quest) ? temp[quest] : 0) + 1);
        }
    }
    DestroyArt(BlockerObject);
    if (Chain > 0) {
        if (const MatchPrefabsCache* cache = CellArt::Cache()) {
            BlockerObject = cache->InstantiateChainObject(Chain, &gameObject());
            SetArtActive(BlockerObject, Visible);
        }
    }
    MarkSuperMapDirty();
}

void Cell::UpdateItemInRock() {
    // With no hidden item the work ends after this removal, which is how the picture of a revealed
    // item disappears.
    DestroyArt(ItemInRockObject);
    if (HiddenItem != rw::profile::ItemType::None) {
        // The item's picture and the rock's rim over it are one piece of art: the holder is
        // ItemInRockObject, so a refresh or a reveal removes both. Only the middle of the item
        // shows through the rock: its window and the rim are the picture's TileAreaClip.
        eng::GameObject* holder = eng::Engine::Current().CreateGameObject("topBorder", &gameObject());
        holder->transform().localPosition = {0, 0, 0};
        if (eng::GameObject* picture = CellArt::InstantiateInventoryItem(HiddenItem, holder)) {
            if (auto* renderer = RendererOf(picture))
                renderer->sortingLayerName = std::string(Consts::SORTING_BLOCKERS);
            picture->transform().localScale = {kItemPictureScale, kItemPictureScale, kItemPictureScale};
            picture->AddComponent<TileAreaClip>();
        }
        ItemInRockObject = holder;
        // While the item is still buried, the rock's tile, the item and the rune borders are all
        // moved to the super-map layer. The layer is set object by object, the holder's children
        // included.
        if (CellType == CT::CT_ItemInRock && TileObject) {
            MoveToSuperMapLayer(TileObject);
            holder->layer = Consts::SUPER_MAP_LAYER;
            for (eng::GameObject* child : holder->children())
                child->layer = Consts::SUPER_MAP_LAYER;
            if (RuneBordersObjects) {
                for (const auto& border : *RuneBordersObjects)
                    MoveToSuperMapLayer(border);
            }
        }
        // Done last, so the finished holder is shown or hidden as one piece.
        holder->SetActive(Visible);
    }
    MarkSuperMapDirty();
}

// Brings the cell's art in line with Visible, optionally fading it in. FixedCellObject is not
// touched, and neither is the cell object of a secret cave entrance.
void Cell::UpdateVisible(bool animated) {
    auto apply = [this](const ObjectRef& ref, bool animate) {
        eng::GameObject* object = ref.Get();
        if (!object)
            return;
        if (animate) {
            eng::SpriteRenderer* renderer = RendererOf(object);
            // A piece whose alpha is 0 gets no fade and keeps that alpha. Others end at full alpha
            // whatever they had before: a piece at 0.5 starts again at 0 and finishes at 1.
            if (renderer && renderer->color.a > 0.0f) {
                // An earlier tween on the same object would go on writing the alpha and fight with
                // the new fade.
                eng::Tweens::Kill(object);
                renderer->color.a = 0.0f;
                eng::Handle<eng::SpriteRenderer> r(renderer);
                eng::Tweens::Value(0.0f, 1.0f, kVisibleFadeSeconds, [r](float a) {
                    if (auto* live = r.Get())
                        live->color.a = a;
                }).SetTarget(object);
            }
        }
        // Follows Visible without waiting for the fade, so a cell being hidden vanishes at once
        // even when animated is set.
        object->SetActive(Visible);
    };
    apply(ChipObject, animated);
    apply(BaseTileObject, animated);
    apply(TileObject, animated);
    // A cell object that carries obstacle art is switched on without a fade.
    if (CellType != CT::CT_SecretCaveEntrance)
        apply(CellObject, animated && !ContainsObstacleArt);
    apply(BlockerObject, animated);
    apply(ItemInRockObject, animated);
    apply(ChestObject, animated);
    for (const auto& ref : BorderObjects)
        apply(ref, animated);
    for (const auto& ref : BorderEmbelishmentObjects)
        apply(ref, animated);
    if (RuneBordersObjects) {
        for (const auto& ref : *RuneBordersObjects)
            apply(ref, animated);
    }
}

void Cell::UpdateAnimationShowing(bool state) {
    // The chip's animator lives above the board model; it answers this call by name.
    if (auto* chip = ChipObject.Get()) {
        // The call is optional: a chip with nothing that answers this name is no error.
        chip->SendMessage("UpdateAnimationShowing", state, eng::SendMessageOptions::DontRequireReceiver);
    }
}

// The effect hangs under the cell, not the chip, so it plays on when the chip is destroyed or
// moved during its 0.6 seconds.
void Cell::PlayExplodeEffect() {
    if (const MatchPrefabsCache* cache = CellArt::Cache()) {
        DestroyLater(cache->InstantiateBoardEffect("ChipExplosion_3", &gameObject()), kExplodeLifeSeconds);
    }
}

void Cell::Shine() {
    if (auto* shine = _shine.Get())
        shine->Shine();
}

void Cell::InitShineDelay(const rw::profile::FieldAreaData& area) {
    if (auto* shine = _shine.Get()) {
        // Counts the steps right and down from the area's corner, in 64 bits so that extreme
        // positions do not overflow. With the corner at (4, 2), the cell (7, 5) is 6 steps away
        // and gets a delay of 0.4. Cells on the same diagonal get equal delays, so the glint
        // sweeps across the area.
        const int64_t steps = int64_t{BoardPos.x} + BoardPos.y - area.BoundRectTL.y - area.BoundRectTL.x;
        shine->Delay = static_cast<float>(steps) / 15.0f;
    }
}

// ---------------------------------------------------------------- chips

void Cell::SwapChip(Cell& other) {
    if (&other == this)
        return;
    // Only the chip's type, art and attributes change places. Ice, chain, tile, locks and a
    // running tremble stay with their cells.
    std::swap(ChipType, other.ChipType);
    // Both chips are reparented before the handles are swapped, while each handle still names its
    // own cell's old chip.
    if (auto* mine = ChipObject.Get())
        mine->transform().SetParent(&other.transform(), false);
    if (auto* theirs = other.ChipObject.Get())
        theirs->transform().SetParent(&transform(), false);
    std::swap(ChipObject, other.ChipObject);
    const CellAttributes copy = ChipAttributes;
    ChipAttributes = other.ChipAttributes;
    other.ChipAttributes = copy;
    // From here the handles name the newly arrived chips. Zeroing the local position puts each one
    // on its new cell's origin and drops an offset left by a fall or tremble.
    if (auto* mine = ChipObject.Get())
        mine->transform().localPosition = {0, 0, 0};
    if (auto* theirs = other.ChipObject.Get())
        theirs->transform().localPosition = {0, 0, 0};
}

// Needs a live ChipTremble; UpdateAnimations checks that before calling.
void Cell::AdvanceTremble(float dt) {
    ChipTremble->Update(dt);
    // The chip is looked up on each step, since it may have been swapped or destroyed meanwhile.
    // The tremble runs to its end even without one.
    eng::GameObject* chip = ChipObject.Get();
    if (chip)
        chip->transform().localPosition = {ChipTremble->Offset.x, ChipTremble->Offset.y, 0};
    // The last offset need not be zero, so the chip is put back on the cell's origin before the
    // tremble is released.
    if (ChipTremble->IsDone()) {
        if (chip)
            chip->transform().localPosition = {0, 0, 0};
        ChipTremble.reset();
    }
}

eng::GameObject* Cell::GetObjectFromLayer(std::string_view layerName) const {
    for (eng::GameObject* child : gameObject().children()) {
        // A destroyed object can still be listed among the children for a while; returning it
        // would hand out art that is about to go.
        if (child->IsDestroying())
            continue;
        // This is a prefix test and the first match wins, so a short layer name also matches a
        // longer one that begins with it.
        if (child->name().starts_with(layerName))
            return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------- persistence

void Cell::Save(rw::profile::CellSaveData& data) const {
    // GemBlockerType, ChipsSet and RemoveIceWithBomb are not written, and Load leaves them as they
    // are on the cell. A new field that has to survive a save needs a line both here and in Load.
    data.Visible = Visible;
    data.CellType = CellType;
    data.Obstacleid = Obstacleid;
    data.AreaIndex = AreaIndex;
    data.ChipType = ChipType;
    data.Chain = Chain;
    data.Ice = Ice;
    data.TileType = TileType;
    data.HiddenItem = HiddenItem;
    data.ContainsUnderBlockerTile = ContainsUnderBlockerTile;
    data.UnderBlockerTileType = UnderBlockerTileType;
    data.Locked = Locked;
    data.Enabled = Enabled;
    data.ContainsObstacleArt = ContainsObstacleArt;
    data.BoardPos = BoardPos;
    data.UnlockByPowerupAnimActive = UnlockByPowerupAnimActive;
}

// Expects a cell already built from the map. The map's values are copied first, because the fields
// are about to be overwritten and the steps below decide by comparing what the map drew with what
// the save says.
bool Cell::Load(const rw::profile::CellSaveData& data) {
    const CT mapType = CellType;
    const int mapIce = Ice;
    const TT mapTile = TileType;
    const int mapChain = Chain;
    bool rockBecamePlain = false;

    // Fog, iron bars and webs are drawn through BlockerObject. If the saved type differs, the
    // cover was removed during play and its art must go.
    const bool coverType = mapType == CT::CT_Fog || mapType == CT::CT_IronBars || mapType == CT::CT_SpiderWeb;
    if (coverType && data.CellType != mapType)
        DestroyArt(BlockerObject);

    Visible = data.Visible;
    CellType = data.CellType;
    Obstacleid = data.Obstacleid;
    AreaIndex = data.AreaIndex;
    ChipType = data.ChipType;
    Chain = data.Chain;
    Ice = data.Ice;
    TileType = data.TileType;
    HiddenItem = data.HiddenItem;
    ContainsUnderBlockerTile = data.ContainsUnderBlockerTile;
    UnderBlockerTileType = data.UnderBlockerTileType;
    Locked = data.Locked;
    Enabled = data.Enabled;
    ContainsObstacleArt = data.ContainsObstacleArt;
    // The record is filed under this cell's key; a position that disagrees with it comes from
    // a damaged save and would move the cell's logic elsewhere on the board.
    if (data.BoardPos != BoardPos) {
        // Only a warning: the cell keeps the position given by Initialize and the rest of the
        // record still applies.
        eng::Log::Warning(
            eng::Cat("Cell ", ToString(BoardPos), " ignores the saved position ", ToString(data.BoardPos)));
    }
    UnlockByPowerupAnimActive = data.UnlockByPowerupAnimActive;

    UpdateChipObject();
    UpdateTileObject();
    // A normal cell no longer buries anything, so the item picture made from the map is removed.
    if (CellType == CT::CT_Normal && ItemInRockObject)
        DestroyArt(ItemInRockObject);
    // The map's count decides whether to redraw, the saved count what is drawn. With 2 on the map
    // and 0 saved, the map's ice art is removed, without effect or sound.
    if (mapIce > 0)
        UpdateIceObject(false);
    // No board is needed, since without playEffect the counters are not reached.
    if (mapChain > 0)
        UpdateChainObject(nullptr, false);
    // The rock was cleared before the save. Its rune borders go too, and the result tells the
    // caller about the change.
    if (mapTile == TT::TT_ItemRock && TileType == TT::TT_Normal_2) {
        if (RuneBordersObjects) {
            for (auto& border : *RuneBordersObjects)
                DestroyArt(border);
        }
        RuneBordersObjects.reset();
        rockBecamePlain = true;
    }

    // A gem blocker that is still one keeps its art; one that opened loses it.
    if (mapType == CT::CT_GemBlocker && CellType != CT::CT_GemBlocker)
        DestroyArt(BlockerObject);
    // A rock that still holds its item gets the picture rebuilt, which also sets the super-map
    // layer. A rock tile without one has only its tile and borders moved there.
    if (CellType == CT::CT_ItemInRock) {
        UpdateItemInRock();
    } else if (TileType == TT::TT_ItemRock && TileObject) {
        MoveToSuperMapLayer(TileObject);
        if (RuneBordersObjects) {
            for (const auto& border : *RuneBordersObjects)
                MoveToSuperMapLayer(border);
        }
    }
    if (mapType == CT::CT_Crate && CellType != CT::CT_Crate)
        DestroyArt(BlockerObject);

    // The save was made while a power-up was still unlocking this cell, so the unlock is completed
    // here: ice is cleared with its effect, or a web is removed and the cell becomes normal,
    // unlocked and enabled.
    if (UnlockByPowerupAnimActive) {
        if (mapIce > 0) {
            Ice = 0;
            UpdateIceObject(true);
        } else if (CellType == CT::CT_SpiderWeb && BlockerObject) {
            DestroyArt(BlockerObject);
            Locked = false;
            Enabled = true;
            CellType = CT::CT_Normal;
        }
        // Cleared so that the next save does not complete the same unlock again.
        UnlockByPowerupAnimActive = false;
    }
    // Chip and blocker art took its active state from Visible when it was made. This call also
    // reaches the pieces that came from the map, and shows them without a fade.
    if (Visible)
        UpdateVisible(false);
    return rockBecamePlain;
}

// ---------------------------------------------------------------- clean-up

void Cell::UnInit() {
    // Stops tweens only and destroys no art. Effects waiting in DestroyLater have their timers
    // bound to themselves, not to the cell, so they are unaffected.
    eng::Tweens::Kill(&gameObject());
    for (const ObjectRef* ref : {&ChipObject, &TileObject, &BaseTileObject, &CellObject, &ChestObject,
                                 &FixedCellObject, &BlockerObject, &ItemInRockObject}) {
        TryToCancelTweenOnObject(ref->Get());
    }
}

void Cell::TryToCancelTweenOnObject(eng::GameObject* object) {
    if (object)
        eng::Tweens::Kill(object);
}

// ---------------------------------------------------------------- helpers

void Cell::SetRendererColor(eng::GameObject* object, int areaIndex) {
    // Areas 0 to 6 take palette entries 0, 1, 2, 3, 2, 1, 0, so areas with consecutive numbers
    // differ in colour. The whole colour is replaced, alpha included.
    eng::SpriteRenderer* renderer = RendererOf(object);
    if (!renderer || _baseTileColors.empty())
        return;
    const int last = static_cast<int>(_baseTileColors.size()) - 1;
    // The wave leaves its range for inputs far below min; the index must not.
    const int index = std::clamp(Oscillate(areaIndex, 0, last), 0, last);
    renderer->color = _baseTileColors[static_cast<size_t>(index)];
}

// The input is a count of steps, not a value between min and max: 0 gives min. The nearest
// multiple of the full period is taken off and the sign dropped. For 0 to 3 the period is 6, so
// input 5 becomes -1 and gives 1.
int Cell::Oscillate(int input, int min, int max) {
    const int64_t range = 2 * (int64_t{max} - min);
    // Equal bounds would make the period 0 and the division below impossible.
    if (range == 0)
        return min;
    const int64_t v = int64_t{input} - ((int64_t{max} + input - min) / range) * range;
    return static_cast<int>(min + (v < 0 ? -v : v));
}

eng::Color Cell::hexToColor(std::string_view hex) {
    const eng::Color white{1, 1, 1, 1};
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Only text with a leading # is read as digits. "FF0000" without it is looked up as a colour
    // name, not found, and gives white, as does empty text.
    if (!hex.empty() && hex.front() == '#') {
        const std::string_view digits = hex.substr(1);
        const size_t n = digits.size();
        if (n != 3 && n != 4 && n != 6 && n != 8)
            return white;
        const bool shortForm = n <= 4;
        const size_t channels = (n == 4 || n == 8) ? 4 : 3;
        // Alpha starts at 1 and is overwritten only by the forms with 4 or 8 digits.
        float values[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < channels; ++i) {
            int v = 0;
            if (shortForm) {
                const int d = nibble(digits[i]);
                if (d < 0)
                    return white;
                // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88", and f
                // becomes 255.
                v = d * 17;
            } else {
                const int hi = nibble(digits[2 * i]);
                const int lo = nibble(digits[2 * i + 1]);
                if (hi < 0 || lo < 0)
                    return white;
                // "F1" gives 15 * 16 + 1 = 241, about 0.945 after the division by 255.
                v = hi * 16 + lo;
            }
            values[i] = static_cast<float>(v) / 255.0f;
        }
        return {values[0], values[1], values[2], values[3]};
    }
    struct Named {
        std::string_view name;
        eng::Color color;
    };
    static constexpr Named kNamed[] = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"aqua", {0, 1, 1, 1}},
    };
    // Names match in either case because the table is in lower case. The cast to unsigned char
    // matters: tolower is undefined for negative char values.
    std::string lower(hex);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& named : kNamed) {
        if (named.name == lower)
            return named.color;
    }
    return white;
}

} // namespace rw::board
