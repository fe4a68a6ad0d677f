#include "rules/strategies/ItemInRockStrategy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchAnimFabrik.h"
#include "board/model/MatchConsts.h"
#include "core/ExecuteAction.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/Consts.h"
#include "profile/QuestRecords.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::profile::CellType;
using rw::profile::TileType;

constexpr std::string_view TilesSortingLayer = "Tiles";

rw::profile::BadgeStatistic* AreaGoals(MatchBoard& board, int areaIndex) {
    auto& areas = board.MatchBoardData().AreaData;
    return areas.ContainsKey(areaIndex) ? &areas[areaIndex].BadgeStatistic : nullptr;
}

void DestroyBorders(Cell& cell) {
    if (!cell.RuneBordersObjects) {
        return;
    }
    for (const Cell::ObjectRef& border : *cell.RuneBordersObjects) {
        if (eng::GameObject* object = border.Get()) {
            eng::Engine::Current().Destroy(object);
        }
    }
    cell.RuneBordersObjects.reset();
}

// A rune freed before the level was saved is a plain cell in the snapshot.
bool FreedBeforeSave(const MatchBoard& board, const Cell& cell) {
    const rw::profile::UserData* player = board.Session().Player();
    if (!player || !player->IsCurrentLevelSaved()) {
        return false;
    }
    const auto& cells = player->SavedLevelData.Cells;
    return cells.ContainsKey(cell.GetUniqueId()) && cells[cell.GetUniqueId()].CellType == CellType::CT_Normal;
}

} // namespace

void ItemInRockStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void ItemInRockStrategy::Update(MatchBoard&, float dt) {
    _actionWorker.UpdateActions(dt);
}

void ItemInRockStrategy::OnInit(MatchBoard& board) {
    _itemsInRock.clear();
    const int width = board.MapData ? board.MapData->Width : 0;
    const int height = board.MapData ? board.MapData->Height : 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || cell->CellType != CellType::CT_ItemInRock || FreedBeforeSave(board, *cell)) {
                continue;
            }
            _itemsInRock.emplace_back(cell);
            if (rw::profile::BadgeStatistic* goals = AreaGoals(board, cell->AreaIndex)) {
                ++goals->ItemsInStonesTotal;
            }
        }
    }
    for (const auto& ref : _itemsInRock) {
        Cell* rune = ref.Get();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                MakeRock(board.GetCell(rune->BoardPos + BoardPos{dx, dy}), PieceAt(dx, dy));
            }
        }
    }
    board.MatchBoardData().BadgeStatistic.ItemsInStonesTotal = static_cast<int>(_itemsInRock.size());
}

void ItemInRockStrategy::OnUnInit() {
    _actionWorker.ResetActions();
}

void ItemInRockStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float value, BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_TileGet:
        if (board.GetCell(boardPos) && value >= static_cast<float>(TileType::TT_ItemRock)) {
            CheckRunes(board);
        }
        break;
    case BoardValueType::BVT_RestoreLevel:
        CheckRunes(board);
        break;
    case BoardValueType::BVT_CellBecomeVisibleOnMap:
    case BoardValueType::BVT_RevealVeinsOnMap:
    default:
        break;
    }
}

void ItemInRockStrategy::OnLevelComplete(MatchBoard&) {}

std::vector<Cell*> ItemInRockStrategy::EnclosedRunes() const {
    std::vector<Cell*> runes;
    for (const auto& ref : _itemsInRock) {
        if (Cell* cell = ref.Get()) {
            runes.push_back(cell);
        }
    }
    return runes;
}

void ItemInRockStrategy::MakeRock(Cell* cell, int piece) {
    // Holes in the board get no rock.
    if (!cell || (!cell->Enabled && cell->CellType != CellType::CT_ItemInRock)) {
        return;
    }
    cell->TileType = TileType::TT_ItemRock;
    // The rock covers whatever floor art the cell showed; that floor's type is gone with it.
    if (cell->TileObject && cell->TileObject != cell->BaseTileObject) {
        eng::Engine::Current().Destroy(cell->TileObject.Get());
    }
    eng::GameObject* art =
        rw::board::MatchAnimFabrik::InstantiateRockItem(eng::Cat(RunePieceArt, piece), &cell->gameObject());
    if (auto* renderer = art->GetComponent<eng::SpriteRenderer>()) {
        renderer->sortingLayerName = std::string(TilesSortingLayer);
    }
    // Cells of areas not opened yet stay hidden until their area is shown.
    art->SetActive(cell->AreaIndex <= 0);
    cell->TileObject = art;
    if (!cell->RuneBordersObjects) {
        cell->RuneBordersObjects.emplace();
    }
    if (piece != 0 && piece != 4) {
        AddRockBorderToCell(*cell, eng::Cat(RuneBorderArt, piece));
        if (piece == 8) {
            AddRockBorderToCell(*cell, eng::Cat(RuneBorderArt, piece, "_1"));
        }
    }
    // The super map draws the rock too.
    art->layer = rw::profile::Consts::SUPER_MAP_LAYER;
    for (const Cell::ObjectRef& border : *cell->RuneBordersObjects) {
        if (eng::GameObject* object = border.Get()) {
            object->layer = rw::profile::Consts::SUPER_MAP_LAYER;
        }
    }
}

void ItemInRockStrategy::AddRockBorderToCell(Cell& cell, std::string_view name) {
    eng::GameObject* border = rw::board::MatchAnimFabrik::InstantiateRockItem(name, &cell.gameObject());
    if (auto* renderer = border->GetComponent<eng::SpriteRenderer>()) {
        renderer->sortingLayerName = std::string(TilesSortingLayer);
        renderer->sortingOrder = 1;
    }
    border->SetActive(cell.AreaIndex <= 0);
    if (!cell.RuneBordersObjects) {
        cell.RuneBordersObjects.emplace();
    }
    cell.RuneBordersObjects->emplace_back(border);
}

void ItemInRockStrategy::CheckRunes(MatchBoard& board) {
    // Runes whose cell is gone (a map torn down under the strategy) are forgotten.
    std::erase_if(_itemsInRock, [](const eng::Handle<Cell>& ref) { return !ref.Get(); });
    for (size_t i = 0; i < _itemsInRock.size(); ++i) {
        Cell* rune = _itemsInRock[i].Get();
        if (rune->CellType != CellType::CT_ItemInRock) {
            continue;
        }
        bool stillRock = false;
        // Every neighbour is visited, so the borders of all cleared pieces are tidied.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0) {
                    CheckRock(board, board.GetCell(rune->BoardPos + BoardPos{dx, dy}), stillRock);
                }
            }
        }
        if (stillRock) {
            continue;
        }
        ++board.MatchBoardData().BadgeStatistic.ItemsInStonesCollected;
        if (rw::profile::BadgeStatistic* goals = AreaGoals(board, rune->AreaIndex)) {
            ++goals->ItemsInStonesCollected;
        }
        rw::board::ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::Collect_X_Items_From_BuriedRocks,
                                                  1);
        _itemsInRock.erase(_itemsInRock.begin() + static_cast<std::ptrdiff_t>(i));
        const eng::Handle<Cell> handle(rune);
        MatchBoard* boardPtr = &board;
        _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [this, boardPtr, handle] {
                if (Cell* live = handle.Get()) {
                    RemoveRuneTile(*boardPtr, live);
                }
            },
            0.0f));
        rune->ChipType = rw::profile::ChipType::None;
        rune->CellType = CellType::CT_Normal;
        rune->Enabled = true;
        return;
    }
}

void ItemInRockStrategy::CheckRock(MatchBoard& board, Cell* cell, bool& stillRock) {
    if (cell && cell->TileType == TileType::TT_ItemRock) {
        stillRock = true;
    }
    if (!cell || cell->TileType != TileType::TT_Normal_2) {
        return;
    }
    DestroyBorders(*cell);
    ClearRuneStoneBridge(board, cell->BoardPos, {1, 0});
    ClearRuneStoneBridge(board, cell->BoardPos, {0, 1});
}

void ItemInRockStrategy::ClearRuneStoneBridge(MatchBoard& board, BoardPos position, BoardPos offset) {
    Cell* neighbour = board.GetCell(position + offset);
    if (!neighbour) {
        return;
    }
    auto& borders = neighbour->RuneBordersObjects;
    if (!borders || borders->empty() || neighbour->CellType == CellType::CT_ItemInRock) {
        return;
    }
    const Cell* diagonal = board.GetCell(neighbour->BoardPos - BoardPos{1, 1});
    if (diagonal && diagonal->CellType == CellType::CT_ItemInRock) {
        // Piece 8 of another rock: only the border facing the cleared cell goes.
        const Cell::ObjectRef& piece = offset == BoardPos{1, 0} ? borders->front() : borders->back();
        if (eng::GameObject* object = piece.Get()) {
            object->SetActive(false);
        }
        return;
    }
    DestroyBorders(*neighbour);
}

void ItemInRockStrategy::RemoveRuneTile(MatchBoard& board, Cell* rune) {
    for (eng::GameObject* child : rune->gameObject().children()) {
        if (!child->IsDestroying() && child->name() == TopBorderName) {
            eng::Engine::Current().Destroy(child);
            break;
        }
    }
    // The tile removal takes the rune's own rock and announces it (BVT_TileGet of a rock), which
    // finds the hidden item and checks the other runes again.
    board.AddParalelAction(std::make_shared<rw::board::GetTileAction>(board, rune));
    board.AddScorePoints(rune, rw::board::MatchConsts::POINTS_FOR_ITEM_IN_ROCK, false);
}

} // namespace rw::rules
