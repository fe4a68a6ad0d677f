/*
 * Plans a line blast in Start and carries it out cell by cell. Start walks outwards from the
 * starting cell and queues one delayed step per cell it can pass; Update steps that queue, and
 * each step hands its cell to BlowChip. The removals, tile hits and follow-up matches go to the
 * board's runner instead, so they can outlast this action. Whether a cell can be passed is tested
 * only while planning, not again when its step comes due.
 */
#include "board/actions/GetLineAction.h"

#include <algorithm>
#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetCellAction.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::profile::ChipType;

int AsInt(TileType type) {
    return static_cast<int>(type);
}

// The tiles a piece may fall into or be dropped on.
bool TileTakesPiece(TileType tile) {
    // Both tile tests compare positions in the enum, so reordering TileType or inserting a value
    // changes what a blast passes.
    const int t = AsInt(tile);
    return (t >= AsInt(TileType::TT_Normal_1) && t <= AsInt(TileType::TT_Sand)) ||
           tile == TileType::TT_LevelTile;
}

// Floors, crates, dirt and goal tiles, gem blockers and iron bars: the blast takes their layer
// and goes on.
bool TileTakenByBlast(TileType tile) {
    const int t = AsInt(tile);
    return (t >= AsInt(TileType::TT_Ground) && t <= AsInt(TileType::TT_LevelTile)) ||
           tile == TileType::TT_GemBlocker || tile == TileType::TT_IronBars;
}

// The timer is bound to the object, so an object that goes first (with its cell) ends it.
void DestroyAfter(eng::GameObject* object, float seconds) {
    if (!object) {
        return;
    }
    const eng::Handle<eng::GameObject> handle(object);
    eng::Tweens::DelayedCall(seconds, [handle] {
        if (eng::GameObject* live = handle.Get()) {
            eng::Engine::Current().Destroy(live);
        }
    }).SetTarget(object);
}

} // namespace

GetLineAction::GetLineAction(MatchBoard& board, Cell* startingCell, BlowLineType lineType, bool playPanSounds)
    : _board(&board), _startingCell(startingCell), _worker(std::make_unique<rw::core::QActionWorker>()),
      _lineType(lineType), _playPanSounds(playPanSounds) {
    if (startingCell) {
        _startPos = startingCell->BoardPos;
        BoardArea = startingCell->AreaIndex;
    }
}

void GetLineAction::Start() {
    // With the starting cell gone nothing is queued, and the first Update completes the action.
    Cell* start = _startingCell.Get();
    if (!start) {
        return;
    }
    // The starting cell is blown at once, without a queued step. If it cannot be blown, the
    // effects and both arms still start from it.
    if (CouldBlowCell(start)) {
        BlowChip(start);
    }
    CreateBlowEffects(*start);

    const BoardPos step = _lineType == BlowLineType::Vertical ? BoardPos{0, 1} : BoardPos{1, 0};
    for (const int direction : {1, -1}) {
        for (int k = 1; k <= MaxLineLength; ++k) {
            // From (3, 4), a horizontal line with direction -1 and k = 2 gives (1, 4), which is
            // blown after 0.1 s.
            const BoardPos pos{_startPos.x + direction * k * step.x, _startPos.y + direction * k * step.y};
            // Ends this arm only; the other direction is still walked.
            if (!GetNextCell(_board->GetCell(pos), k)) {
                break;
            }
        }
    }
}

void GetLineAction::CreateBlowEffects(Cell& cell) {
    const MatchPrefabsCache* cache = ActionTools::PrefabsCache();
    if (!cache) {
        return;
    }
    const bool vertical = _lineType == BlowLineType::Vertical;
    const char* name = vertical ? VerticalEffect : HorizontalEffect;
    DestroyAfter(cache->InstantiateBoardEffect(name, &cell.gameObject()), EffectLife);
    // The second copy runs the other way: half a turn about the line's cross axis, which for
    // a flat effect is a mirror along the line.
    if (eng::GameObject* back = cache->InstantiateBoardEffect(name, &cell.gameObject())) {
        eng::Vec3& scale = back->transform().localScale;
        (vertical ? scale.y : scale.x) *= -1.0f;
        DestroyAfter(back, EffectLife);
    }
}

bool GetLineAction::GetNextCell(Cell* cell, int index) {
    if (!CouldBlowCell(cell)) {
        return false;
    }
    const eng::Handle<Cell> target(cell);
    // The step may hold a bare this, since its runner is a member of the action and goes with it.
    // The cell is not owned, hence the handle.
    _worker->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [this, target] {
            if (Cell* live = target.Get()) {
                BlowChip(live);
            }
        },
        static_cast<float>(index) / CellsPerSecond));
    return true;
}

bool GetLineAction::CouldBlowCell(const Cell* cell) {
    if (!cell || cell->IsBorder()) {
        return false;
    }
    // An open cell without a piece lets the blast through; one that is disabled, locked, chained
    // or iced does not pass on this ground and needs a piece or a removable tile layer.
    const bool takesPiece = cell->Enabled && !cell->Locked && !cell->IsChain() && !cell->IsIce() &&
                            TileTakesPiece(cell->TileType);
    if (!cell->IsChip() && !takesPiece && !TileTakenByBlast(cell->TileType)) {
        return false;
    }
    // These cell types stop the line even when the tests above let the cell pass.
    switch (cell->CellType) {
    case CellType::CT_ItemInRock:
    case CellType::CT_GemBlocker:
    case CellType::CT_SpiderWeb:
        return false;
    default:
        return true;
    }
}

void GetLineAction::BlowChip(Cell* cell) {
    if (!cell) {
        return;
    }
    // A special piece takes none of the steps below: no removal, score or tile hit comes from
    // here. It is also taken out of the just-swapped list before it is set off.
    if (cell->IsGlowingChip()) {
        auto& swapped = _board->JustSwapedCells;
        if (auto it = std::find(swapped.begin(), swapped.end(), cell); it != swapped.end()) {
            swapped.erase(it);
        }
        _board->BlowSpecialChip(cell);
        return;
    }

    cell->ChipAttributes.AddAttr(CellAttribute::CA_SpecialChecked);
    // Read before the removal starts: it takes a chain level at once.
    const bool hadChain = cell->IsChain();
    const bool hadIce = cell->IsIce();

    auto removal = _board->AddParalelAction(std::make_shared<GetCellAction>(*_board, cell, true));
    // The follow-up runs on the board's runner, perhaps after this action has ended, so it
    // captures the board pointer and not this.
    MatchBoard* board = _board;
    const eng::Handle<Cell> blown(cell);
    // Chained to the removal and not added beside it, so the strategies hear of the match only
    // after the removal.
    removal->AddAction(std::make_shared<rw::core::ExecuteAction>(
        [board, blown] {
            if (Cell* live = blown.Get()) {
                board->OnMatch(RefreshType::RT_None, BoardPosZero, std::vector<Cell*>{live});
            }
        },
        0.0f));
    _board->AddScorePoints(cell, MatchConsts::POINTS_FOR_BOMBAMPHORA_PER_PIECE, false);
    // Chain or ice uses up the hit, so the tile layer below stays. The flags read earlier matter
    // here: a single chain is already gone by now, and asking the cell again would let one blast
    // take both chain and floor.
    if (!hadIce && !hadChain && AsInt(cell->TileType) > AsInt(TileType::TT_Normal_2) &&
        cell->CellType != CellType::CT_Fog) {
        _board->AddParalelAction(std::make_shared<GetTileAction>(*_board, cell));
    }
    if (cell->IsGem()) {
        _board->SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0.0f, cell->BoardPos);
    } else if (cell->IsGemBlockerKey()) {
        _board->SetBoardValue(BoardValueType::BVT_CollectGemBlockerKey, 0, 0.0f, cell->BoardPos);
    }
    if (_playPanSounds) {
        PlayPopSound(*cell);
    }
}

float GetLineAction::PanForCell(const Cell& cell) const {
    // Horizontal line from x = 5: a cell at x = 2 is at distance -3 and gets a pan of -0.3.
    const int distance =
        _lineType == BlowLineType::Horizontal ? cell.BoardPos.x - _startPos.x : cell.BoardPos.y - _startPos.y;
    return PanPerCell * static_cast<float>(distance);
}

void GetLineAction::PlayPopSound(Cell& cell) {
    if (!eng::Engine::HasCurrent()) {
        return;
    }
    // The engine's sources play every sound centred, so PanForCell's value has nowhere to go
    // yet; the pop still sounds once per blown piece.
    eng::GameObject* object = eng::Engine::Current().CreateGameObject(PanSoundObjectName, &cell.gameObject());
    auto* source = object->AddComponent<eng::AudioSource>();
    source->SetLoop(false);
    source->SetClip(rw::core::MusicManager::getSoundClip(PopSound));
    const rw::profile::UserData* player = ActionTools::Player();
    // Without a player record the pop is played at volume 0.
    source->SetVolume(player ? player->SoundVolume : 0.0f);
    source->Play();
    DestroyAfter(object, PopSoundLife);
}

void GetLineAction::Update(float dt) {
    _worker->UpdateActions(dt);
    if (!_worker->HasActions()) {
        SetComplete();
    }
}

} // namespace rw::board
