#pragma once
// A board for the input and swap tests: a map of plain cells whose pieces come from rows of
// text, a board camera at the origin, a UI canvas, and stand-in match rules that allow what
// the real rules allow for plain pieces (select an enabled, unlocked piece; swap orthogonal
// neighbours; runs of three or more of one ordinary kind) and record every swap they are
// asked about.
//
// Row characters: '1'..'9' an ordinary piece of that kind, 'A' an amphora, 'B' a bomb, '.' an
// empty cell. Row 0 is the top row.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {

using rw::board::Cell;
using rw::board::MatchBoard;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::ChipType;

class InputTestBoard : public MatchBoard {
public:
    void SetView(eng::Camera* camera, eng::Canvas* canvas) {
        _camera = camera;
        _canvas = canvas;
    }
};

class StandInRules : public rw::board::IMatchCore {
public:
    std::vector<std::pair<Cell*, Cell*>> swapAsks;
    // What GetCanMatch answers (the debug move).
    std::vector<Cell*> possibleMove;

    bool CanSelect(MatchBoard&, Cell* cell) override {
        return cell && cell->Enabled && cell->IsChip() && !cell->Locked;
    }
    bool CanSwap(MatchBoard& board, Cell* a, Cell* b) override {
        swapAsks.emplace_back(a, b);
        if (!CanSelect(board, a) || !CanSelect(board, b)) {
            return false;
        }
        return std::abs(a->BoardPos.x - b->BoardPos.x) + std::abs(a->BoardPos.y - b->BoardPos.y) == 1;
    }
    void GetMachedCells(MatchBoard& board, std::vector<Cell*>& out, bool) override {
        const auto* map = board.MapData;
        auto ordinary = [](const Cell* c) {
            return c && static_cast<int>(c->ChipType) >= 1 && static_cast<int>(c->ChipType) <= 13;
        };
        auto addRun = [&](int x, int y, int dx, int dy) {
            const Cell* first = map->GetCell(x, y);
            if (!ordinary(first)) {
                return;
            }
            int n = 1;
            while (const Cell* c = map->GetCell(x + dx * n, y + dy * n)) {
                if (c->ChipType != first->ChipType) {
                    break;
                }
                ++n;
            }
            const Cell* before = map->GetCell(x - dx, y - dy);
            if (n >= 3 && !(before && before->ChipType == first->ChipType)) {
                for (int i = 0; i < n; ++i) {
                    Cell* c = map->GetCell(x + dx * i, y + dy * i);
                    if (std::find(out.begin(), out.end(), c) == out.end()) {
                        out.push_back(c);
                    }
                }
            }
        };
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                addRun(x, y, 1, 0);
                addRun(x, y, 0, 1);
            }
        }
    }
    void GetCanMatch(MatchBoard&, std::vector<Cell*>& out, const rw::board::BoardRect&, bool, bool) override {
        out = possibleMove;
    }

    void CheckBoard(MatchBoard&, std::vector<Cell*>&) override {}
    void Update(MatchBoard&, float) override {}
    bool CheckPowerUpChips(MatchBoard&, std::vector<Cell*>&) override { return false; }
    void BlowSpecialChips(MatchBoard&, std::vector<Cell*>&) override {}
    ChipType GetNextChip(MatchBoard&, int) override { return ChipType::Food; }
    ChipType GetNextChipId(MatchBoard&, int, int, int) override { return ChipType::Food; }
    ChipType GetNextChipIdNoForced(MatchBoard&, int, int, int) override { return ChipType::Food; }
    ChipType GetRandomChipIdExcept(MatchBoard&, int, const std::vector<ChipType>&) override {
        return ChipType::Food;
    }
    void InitChipAsFalling(MatchBoard&, Cell*) override {}
    std::vector<std::vector<BoardPos>>& ForcedSameTypeList() override { return _forcedSameType; }
    std::vector<ChipType>& ForcedTypeList() override { return _forcedType; }
    bool IsFieldContainsBombsOrAmphoras(MatchBoard&) override { return false; }
    void BlowAllBombsBeforeFinish(MatchBoard&) override {}
    void DestroyHints() override {}
    void SetCheckNoMoreMove(bool) override {}
    void ResetHintValue() override {}

private:
    std::vector<std::vector<BoardPos>> _forcedSameType;
    std::vector<ChipType> _forcedType;
};

class BoardInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
        player = &rw::core::GameManager::Instance()->Player();
        player->CurrentLevelNumber = 20;
        player->RelaxedMode = false;

        eng::GameObject* cameraObject = engine().CreateGameObject("BoardCamera");
        camera = cameraObject->AddComponent<eng::Camera>();
        eng::GameObject* canvasObject = engine().CreateGameObject("UICanvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
        eng::RectTransform* rect = eng::RectTransform::Of(*canvasObject);
        rect->SetSizeDelta({800, 600});
        rect->SetPivot({0.5f, 0.5f});

        board = std::make_unique<InputTestBoard>();
        auto owned = std::make_unique<StandInRules>();
        rules = owned.get();
        board->MatchCore = std::move(owned);
        board->SetView(camera, canvas);
    }
    void TearDown() override {
        board.reset();
        map.reset();
        EngineTest::TearDown();
    }

    // Builds the map from the rows and makes it the board's single normal area.
    void Rows(const std::vector<std::string>& rows, BoardType type = BoardType::Normal, int moves = 10) {
        // A fresh board state for every table case: no running actions, no selection, no pause.
        board->ResetActions();
        board->PauseType = rw::board::BoardPauseType::BPT_None;
        board->SetSelectCell(nullptr);
        board->MousePressed = false;
        board->JustSwapedCells.clear();
        if (map) {
            board->MapData = nullptr;
            engine().Destroy(_mapParent.Get());
            map.reset();
        }
        const int w = static_cast<int>(rows.front().size());
        const int h = static_cast<int>(rows.size());
        const std::string text = eng::Cat(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><map version=\"1.8\" orientation=\"orthogonal\" "
            "renderorder=\"right-down\" width=\"",
            w, "\" height=\"", h, "\" tilewidth=\"62\" tileheight=\"62\" infinite=\"0\"></map>");
        bool built = false;
        eng::GameObject* parent = engine().CreateGameObject("Board");
        _mapParent = parent;
        map = std::make_unique<rw::board::Mapweave::Map>(
            "input_test", text, "Levels", parent, nullptr, nullptr, 0, false,
            [&built](rw::board::Mapweave::Map&) { built = true; }, rw::board::Mapweave::Map::PlayerView{});
        RunUntil([&] { return built; }, 60, "map build");
        ASSERT_FALSE(map->Failed()) << map->Error();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Cell* cell = map->GetCell(x, y);
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                cell->Enabled = true;
                cell->Visible = true;
                cell->AreaIndex = 0;
                cell->FlippedScale = {1, 1, 1};
                cell->ChipType = c == 'A'   ? ChipType::Amphora
                                 : c == 'B' ? ChipType::Bomb
                                 : c == '.' ? ChipType::None
                                            : static_cast<ChipType>(c - '0');
            }
        }
        board->MapData = map.get();
        rw::profile::MatchLevelData& data = board->MatchBoardData();
        rw::profile::FieldAreaData area;
        area.BoardType = type;
        area.Index = 0;
        area.BoundRectRB = {w - 1, h - 1};
        // A goal left to clear, so the level does not end at its first removal.
        area.BadgeStatistic.TotalLevelTiles = 1;
        data.BadgeStatistic.TotalLevelTiles = 1;
        data.AreaData.Set(0, area);
        data.ActiveArea = 0;
        data.MoveCount = moves;
        board->ActiveRect = {0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1)};
    }

    Cell* At(int x, int y) const { return map->GetCell(x, y); }
    std::string Kinds() const {
        std::string out;
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                const Cell* c = map->GetCell(x, y);
                out += c->ChipType == ChipType::Amphora ? 'A'
                       : c->ChipType == ChipType::Bomb  ? 'B'
                       : c->ChipType == ChipType::None
                           ? '.'
                           : static_cast<char>('0' + static_cast<int>(c->ChipType));
            }
            out += y + 1 < map->Height ? "/" : "";
        }
        return out;
    }

    // The screen point (origin bottom left, y up, as the board's input receives it) at the
    // centre of the cell.
    eng::Vec2 ScreenOf(int x, int y) const {
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        const eng::Vec2 p = camera->WorldToScreenPoint(At(x, y)->transform().position(), screen);
        return {p.x, screen.y - p.y};
    }

    // The same on a whole pixel, where a drag's distance is measured from.
    eng::Vec2 PixelOf(int x, int y) const {
        const eng::Vec2 p = ScreenOf(x, y);
        return {std::trunc(p.x), std::trunc(p.y)};
    }

    // Runs the board's own steps (actions, refreshes) for the given time.
    void RunBoard(float seconds) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0; t < seconds; t += dt) {
            board->Update(dt);
        }
    }

    rw::profile::UserData* player = nullptr;
    eng::Camera* camera = nullptr;
    eng::Canvas* canvas = nullptr;
    std::unique_ptr<rw::board::Mapweave::Map> map;
    std::unique_ptr<InputTestBoard> board;
    StandInRules* rules = nullptr;

private:
    eng::Handle<eng::GameObject> _mapParent;
};

// Counts the raises of one event channel while alive and keeps the last payload.
class EventTap {
public:
    explicit EventTap(rw::core::EventChannel& channel) : _channel(channel) { _channel += Handler(); }
    ~EventTap() { _channel -= Handler(); }
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    int count = 0;
    rw::core::EventDataPtr last;

private:
    rw::core::MethodContainer Handler() {
        return rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr& ob) {
            ++count;
            last = ob;
        });
    }
    rw::core::EventChannel& _channel;
};

} // namespace rwtest
