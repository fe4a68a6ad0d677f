/*
 * Takes gold from the veins beside a match and carries each vein through its gold report, shake
 * and depletion. OnInit builds the vein list from the map and then applies saved capacities;
 * OnMatch lowers a vein's capacity at once and queues the visible steps, which Update runs later.
 * The gold and depletion steps look their vein up by Id through the stored board, so _board must
 * be set before the list is touched. Mined gold leaves as the board value BVT_ReceiveResource; the
 * level's total is not written here.
 */
#include "rules/strategies/BoardArtLooks.h"
#include "rules/strategies/ResourceVeinStrategy.h"

#include <algorithm>
#include <memory>
#include <set>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/Mapweave.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

namespace Keys = rw::core::EventKeys;
using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::board::MatchConsts;
using rw::profile::ResourceVein;

constexpr BoardPos kVeinSize = MatchConsts::ResourceVeinSize;

eng::SpriteRenderer* RendererOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}

// Whether the tile's art on the cell is drawn mirrored, the level's own mirroring included.
bool Mirrored(const Cell& cell) {
    const eng::GameObject* art = cell.CellObject.Get();
    if (!art) {
        return false;
    }
    const float own = art->transform().localScale.x;
    const float level = cell.gameObject().transform().localScale.x;
    // Two mirrorings cancel out: art scaled -1 in a cell scaled -1 gives +1, which counts as not
    // mirrored. Only the sign of the product matters, not its size.
    return own * level < 0;
}

} // namespace

// ---------------------------------------------------------------- the contract

void ResourceVeinStrategy::OnMatch(MatchBoard& board, rw::board::RefreshType, BoardPos,
                                   const std::vector<Cell*>& aCell) {
    _board = &board;
    // A cell the match lists twice is still one piece removed.
    std::vector<Cell*> removed;
    std::set<const Cell*> seen;
    for (Cell* cell : aCell) {
        // The set only detects repeats and the vector keeps the match's order. Null entries are
        // dropped here, so the loops below can dereference freely.
        if (cell && seen.insert(cell).second) {
            removed.push_back(cell);
        }
    }
    // Veins are worked out independently: a piece lying between two veins takes 3 gold from each
    // and scores for each.
    for (ResourceVein& vein : Veins()) {
        if (vein.IsEmpty()) {
            continue;
        }
        int take = 0;
        for (Cell* cell : removed) {
            if (!IsCellConnectedToVein(vein, *cell)) {
                continue;
            }
            take += GOLD_PER_CELL;
            FlySpark(vein, *cell);
            // Points are not capped by the gold left: three pieces beside a vein holding 2 gold
            // still score 6.
            board.AddScorePoints(cell, POINTS_PER_CELL, true);
        }
        if (take == 0) {
            continue;
        }
        // Four pieces ask for 12, so a vein of 50 drops to 38. With only 2 left the same match
        // takes 2, and the capacity ends at exactly 0 instead of going negative.
        take = std::min(take, vein.Capacity);
        // The queued steps keep the Id, not the reference, because the vein list may have changed
        // by the time they run.
        const int id = vein.Id;
        Later(POPUP_DELAY, [this, take, id] { ShowPopup(take, id); });
        // Deducted now, not when the popup runs, so a second match within the delay sees what is
        // really left. An emptied vein is skipped above, which keeps its depletion from being
        // queued twice.
        vein.Capacity -= take;
        if (vein.IsEmpty()) {
            Later(DESTROY_DELAY, [this, id] {
                PlayDestroyParticle(id);
                DestroyVein(id);
            });
        }
    }
}

void ResourceVeinStrategy::Update(MatchBoard& board, float dt) {
    _board = &board;
    for (ResourceVein& vein : Veins()) {
        if (vein.ShakeTime <= 0) {
            continue;
        }
        eng::Random& random = eng::Random::Cosmetic();
        // The strength is in hundredths of a unit: a report of 12 gold sets strength 4, so the art
        // moves by up to 0.04 on each axis.
        const float x = random.Range(-vein.ShakeStrength, vein.ShakeStrength);
        const float y = random.Range(-vein.ShakeStrength, vein.ShakeStrength);
        vein.ShakeTime -= dt;
        eng::Vec3 offset{x / 100.0f, y / 100.0f, 0};
        // A shake that runs out exactly on a frame also puts the rock back in place.
        if (vein.ShakeTime <= 0) {
            vein.ShakeStrength = 0;
            vein.ShakeTime = 0;
            offset = {0, 0, 0};
        }
        for (const auto& handle : vein.Cells) {
            const Cell* cell = handle.Get();
            if (eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr) {
                // Overwrites the local position instead of adding to it, so offsets do not pile up
                // and a zero offset is the rest position.
                art->transform().localPosition = offset;
            }
        }
    }
    // Runs after the shake loop because a step can send events whose handlers change the vein
    // list, which must not happen while it is being walked. A shake started by a step therefore
    // first shows on the next Update.
    _actionWorker.UpdateActions(dt);
}

void ResourceVeinStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    _actionWorker.ResetActions();
    _spentTexture = {};
    // Fetched before the veins are restored, since RestoreCapacities may already swap an empty
    // vein to this texture. If the atlas is not found, the texture stays invalid and the swap
    // takes its fallback path.
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
        if (auto atlas = cache->GetAtlas(SpentAtlas)) {
            _spentTexture = atlas->AtlasTexture;
        }
    }
    Veins().clear();
    rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    const rw::profile::UserData* player = board.Session().Player();
    const bool flipped = player && player->FlippedLevel;
    for (const auto& layer : map->Layers) {
        if (layer->NameWithoutIndex != MatchConsts::CELL_RESOURCE_VEINS) {
            continue;
        }
        const auto* tiles = dynamic_cast<const rw::board::Mapweave::TileLayer*>(layer.get());
        if (!tiles) {
            continue;
        }
        // Columns outside, rows inside: this order decides the Ids, and saved capacities are
        // matched by Id. Changing it would give saved gold to the wrong veins.
        for (int x = 0; x < tiles->Width; ++x) {
            for (int y = 0; y < tiles->Height; ++y) {
                const rw::board::Mapweave::Tile* tile = tiles->Tiles(x, y);
                if (tile && tile->HasProperty(VeinTypeProperty)) {
                    // In a flipped level the column is counted from the other side: on a map 20
                    // wide, tile column 3 becomes board column 16.
                    BuildVein({flipped ? map->Width - 1 - x : x, y});
                }
            }
        }
    }
    RestoreCapacities();
}

void ResourceVeinStrategy::OnUnInit() {
    // Queued steps hold this object and the board, so they must not outlive the strategy's time on
    // the board. Gold whose popup has not run yet is dropped with them.
    _actionWorker.ResetActions();
}

void ResourceVeinStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, BoardPos boardPos) {
    if (type != BoardValueType::BVT_DepleteVeinByCheat) {
        return;
    }
    _board = &board;
    // A position without a cell gives null here and ends below. An already empty vein is refused
    // too, so its depletion points are not given again.
    ResourceVein* vein = GetResourceVeinByCell(board.GetCell(boardPos));
    if (!vein || vein->IsEmpty()) {
        return;
    }
    // Empties the vein without reporting gold, and the depletion plays at once instead of after
    // the delay.
    vein->Capacity = 0;
    const int id = vein->Id;
    PlayDestroyParticle(id);
    DestroyVein(id);
}

// Cancels nothing: steps already queued still run as long as Update is called.
void ResourceVeinStrategy::OnLevelComplete(MatchBoard&) {}

// ---------------------------------------------------------------- building

void ResourceVeinStrategy::BuildVein(BoardPos pos) {
    MatchBoard& board = *_board;
    ResourceVein vein;
    vein.Pos = pos;
    if (const Cell* corner = board.GetCell(pos); corner && Mirrored(*corner)) {
        // The mirrored corner is the block's right end: the vein reaches left of it.
        vein.Pos.x = pos.x + 1 - kVeinSize.x;
        vein.Flipped = true;
    }
    // Column by column; a cell the map does not have is left out.
    for (int i = 0; i < kVeinSize.x; ++i) {
        for (int j = 0; j < kVeinSize.y; ++j) {
            if (Cell* cell = board.GetCell(vein.Pos + BoardPos{i, j})) {
                vein.Cells.emplace_back(cell);
            }
        }
    }
    vein.Capacity = MatchConsts::ResourceVeinCapacity;

    // The vein belongs to its centre's area, or to the first of its cells that has one.
    const Cell* centre = board.GetCell(vein.CenterPos());
    int area = centre ? centre->AreaIndex : -1;
    if (area == -1) {
        for (const auto& handle : vein.Cells) {
            if (const Cell* cell = handle.Get(); cell && cell->AreaIndex != -1) {
                area = cell->AreaIndex;
                break;
            }
        }
    }
    // With neither a centre cell nor an area, the cells keep the visibility they had. A centre
    // without an area anywhere leaves area at -1, which hides the vein.
    if (centre || area != -1) {
        // Veins of areas not opened yet wait hidden with their area.
        const bool visible = area == 0;
        for (const auto& handle : vein.Cells) {
            Cell* cell = handle.Get();
            if (!cell) {
                continue;
            }
            cell->Visible = visible;
            if (eng::GameObject* art = cell->CellObject.Get()) {
                art->SetActive(visible);
                cell->AreaIndex = area;
            }
        }
    }
    vein.AreaIndex = area;
    // The Id is the index the vein is about to get, so it must be taken before the push.
    vein.Id = static_cast<int>(Veins().size());
    Veins().push_back(std::move(vein));
}

// Needs the full list, so it runs last in OnInit. Veins the save does not mention keep their full
// capacity.
void ResourceVeinStrategy::RestoreCapacities() {
    const rw::profile::UserData* player = _board->Session().Player();
    if (!player || !player->IsCurrentLevelSaved()) {
        return;
    }
    for (const rw::profile::ResourceVeinSaveData& saved : player->SavedLevelData.BoardData.OpenedResourceVeins) {
        ResourceVein* vein = Find(saved.Id);
        if (!vein) {
            continue;
        }
        vein->Capacity = saved.Capacity;
        if (saved.Capacity > MatchConsts::ResourceVeinCapacity) {
            eng::Log::Warning(eng::Cat(SavedCapacityText, saved.Capacity, " for vein ", saved.Id, "; it keeps ",
                                       MatchConsts::ResourceVeinCapacity));
            vein->Capacity = MatchConsts::ResourceVeinCapacity;
        }
        if (vein->IsEmpty()) {
            SwapVeinFixedTexture(*vein, false);
        }
    }
}

// ---------------------------------------------------------------- queries

std::vector<ResourceVein>& ResourceVeinStrategy::Veins() {
    return _board->MatchBoardData().ResourceVeinsData;
}

// The pointer leads into the vector and is good only until the list changes, so look it up again
// after anything that could change it.
ResourceVein* ResourceVeinStrategy::Find(int veinId) {
    if (!_board) {
        return nullptr;
    }
    for (ResourceVein& vein : Veins()) {
        if (vein.Id == veinId) {
            return &vein;
        }
    }
    return nullptr;
}

ResourceVein* ResourceVeinStrategy::GetResourceVeinByCell(const Cell* cell) {
    if (!cell || !_board) {
        return nullptr;
    }
    for (ResourceVein& vein : Veins()) {
        for (const auto& handle : vein.Cells) {
            // Compares positions, not cell objects, and counts accessible cells as part of the
            // vein, unlike the mining test.
            if (const Cell* own = handle.Get(); own && own->BoardPos == cell->BoardPos) {
                return &vein;
            }
        }
    }
    return nullptr;
}

bool ResourceVeinStrategy::IsCellConnectedToVein(const ResourceVein& vein, const Cell& cell) const {
    for (const auto& handle : vein.Cells) {
        const Cell* rock = handle.Get();
        if (!rock || rock->TileAttributes.ContainsAttr(rw::board::CellAttribute::CA_RV_Accessible)) {
            continue;
        }
        const int dx = std::abs(rock->BoardPos.x - cell.BoardPos.x);
        const int dy = std::abs(rock->BoardPos.y - cell.BoardPos.y);
        // Exactly one step sideways or up and down: a diagonal neighbour has 1 + 1 = 2 and does
        // not count. The first hit returns, so touching several rocks still counts once.
        if (dx + dy == 1) {
            return true;
        }
    }
    return false;
}

Cell* ResourceVeinStrategy::Anchor(const ResourceVein& vein) const {
    if (Cell* centre = _board->GetCell(vein.CenterPos())) {
        return centre;
    }
    for (const auto& handle : vein.Cells) {
        if (Cell* cell = handle.Get()) {
            return cell;
        }
    }
    return nullptr;
}

eng::Vec3 ResourceVeinStrategy::CanvasPos(const Cell& cell) const {
    return _board->ConvertPositionFromLocalToScreenSpace(cell.transform().position());
}

void ResourceVeinStrategy::Later(float seconds, std::function<void()> step) {
    // Added in parallel, so each delay runs on its own: the popup and the depletion of one match
    // both count from that match.
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

// ---------------------------------------------------------------- mining and depletion

void ResourceVeinStrategy::FlySpark(const ResourceVein& vein, const Cell& from) {
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    const Cell* target = _board->GetCell(vein.CenterPos() + BoardPos{1, 0});
    eng::GameObject* parent = _board->EffectsContainer.Get();
    if (!cache || !target || !parent) {
        return;
    }
    eng::GameObject* spark = cache->InstantiateBoardEffect(FlyingParticle, parent);
    if (!spark) {
        return;
    }
    spark->transform().SetPosition(from.transform().position());
    // The spark may be gone before the flight ends, so the callback holds a handle and checks it
    // instead of keeping a raw pointer.
    eng::Handle<eng::GameObject> held(spark);
    eng::Tweens::Move(spark->transform(), target->transform().position(), FLY_TIME)
        .SetTarget(spark)
        .OnComplete([held] {
            if (eng::GameObject* live = held.Get()) {
                eng::Engine::Current().Destroy(live);
            }
        });
}

void ResourceVeinStrategy::ShowPopup(int amount, int veinId) {
    ResourceVein* vein = Find(veinId);
    if (!vein) {
        return;
    }
    rw::core::MusicManager::playSound(MatchSound);
    auto data = std::make_shared<rw::core::EventData>("OnResourceVeinGiveResource");
    data->Set(Keys::amount, static_cast<int32_t>(amount));
    if (const Cell* anchor = Anchor(*vein)) {
        const eng::Vec3 at = CanvasPos(*anchor);
        data->Set(Keys::x, at.x).Set(Keys::y, at.y);
    }
    rw::core::EventManager::Current().CallOnResourceVeinGiveResource(data);
    vein->ShakeStrength = static_cast<float>(amount) / 3.0f;
    vein->ShakeTime = SHAKE_TIME;
    // ResourcesStrategy turns this value into level gold, so the level's total rises only now, not
    // at the match.
    _board->SetBoardValue(BoardValueType::BVT_ReceiveResource, 0, static_cast<float>(amount),
                          rw::board::BoardPosZero);
}

// Does not check the capacity, and each call gives the points again, so callers must make sure the
// vein is empty and call once. The vein stays in the list, which keeps the other Ids valid.
void ResourceVeinStrategy::DestroyVein(int veinId) {
    ResourceVein* vein = Find(veinId);
    if (!vein) {
        return;
    }
    SwapVeinFixedTexture(*vein, true);
    Cell* anchor = Anchor(*vein);
    auto data = std::make_shared<rw::core::EventData>("OnResourceVeinDepleted");
    if (anchor) {
        const eng::Vec3 at = CanvasPos(*anchor);
        data->Set(Keys::x, at.x + DEPLETED_NOTE_OFFSET_X).Set(Keys::y, at.y);
    }
    data->Set(Keys::id, static_cast<int32_t>(vein->Id));
    rw::core::EventManager::Current().CallOnResourceVeinDepleted(data);
    // Handlers of the note may have touched the vein list; look the vein up again.
    vein = Find(veinId);
    _board->AddScorePoints(anchor, POINTS_FOR_DEPLETION, false);
    _board->UpdateBoardStatistic(false);
    const int area = vein ? vein->AreaIndex : -1;
    MatchBoard* board = _board;
    // Captures the area number and the board, so this step needs no vein when it runs.
    Later(REFRESH_DELAY, [board, area] { board->SetMustRefresh(area, rw::board::RefreshType::RT_Normal); });
}

void ResourceVeinStrategy::PlayDestroyParticle(int veinId) {
    ResourceVein* vein = Find(veinId);
    if (!vein) {
        return;
    }
    rw::core::MusicManager::playSound(DepleteSound);
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    // Uses the centre itself, not Anchor: a vein whose centre the map cut off plays the sound
    // without the effect.
    Cell* centre = _board->GetCell(vein->CenterPos());
    if (!cache || !centre) {
        return;
    }
    rw::board::PowerUpRules::DestroyAfter(cache->InstantiateBoardEffect(DepletedParticle, &centre->gameObject()),
                                          DEPLETED_EFFECT_LIFE);
}

void ResourceVeinStrategy::SwapVeinFixedTexture(ResourceVein& vein, bool animated) {
    for (const auto& handle : vein.Cells) {
        Cell* cell = handle.Get();
        eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
        eng::SpriteRenderer* renderer = RendererOf(art);
        if (!renderer || !renderer->sprite.IsValid()) {
            continue;
        }
        if (!_spentTexture.IsValid()) {
            // No spent atlas: the cell's own spent picture takes the rock's place.
            eng::GameObject* spent = cell->FixedCellObject.Get();
            eng::SpriteRenderer* spentRenderer = RendererOf(spent);
            // An already active spent picture means the swap was done, so a repeat changes
            // nothing. The scale is copied to keep the mirroring, and cells of a hidden area stay
            // hidden.
            if (spentRenderer && spentRenderer->sprite.IsValid() && !spent->activeSelf()) {
                spent->transform().localScale = art->transform().localScale;
                spent->SetActive(cell->Visible);
                art->SetActive(false);
            }
            continue;
        }
        if (renderer->sprite.texture == _spentTexture) {
            continue; // already spent
        }
        if (animated) {
            // The full look fades out over the spent one.
            FadeOutOldLook(*art, *renderer, SPENT_FADE_TIME, 1);
        }
        // Only the texture changes; the sprite keeps its rectangle, so both atlases must share one
        // layout.
        renderer->sprite.texture = _spentTexture;
    }
}

} // namespace rw::rules
