#pragma once
// A board for the power-up tests: the input tests' board of text rows (plain cells on a
// TT_Normal_2 floor, a camera and a UI canvas), game data with the shipped power-up rows, a
// strategy that records every board event and match report with the frame it came in, and a
// frame counter. Class-wide power-up state is reset for every test.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/input/BoardMousePowerUpState.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/GameManager.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tests/board/BoardInputSupport.h"

namespace rwtest {

using rw::board::BoardPosZero;
using rw::board::BoardValueType;
using rw::board::PowerUpsBase;
using rw::profile::PowerUpType;

struct PowerUpBoardEvent {
    BoardValueType type;
    int id;
    BoardPos pos;
    int frame;
};

class PowerUpRecorder : public rw::board::IBoardStrategy {
public:
    explicit PowerUpRecorder(const int& frame) : _frame(frame) {}
    void OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>& cells) override {
        std::vector<BoardPos> positions;
        for (const Cell* cell : cells) {
            positions.push_back(cell->BoardPos);
        }
        matches.push_back(positions);
        matchFrames.push_back(_frame);
        sequence.push_back("match");
    }
    void Update(MatchBoard&, float) override {}
    void OnInit(MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(MatchBoard&, BoardValueType type, int id, float, BoardPos pos) override {
        events.push_back({type, id, pos, _frame});
        sequence.push_back("event " + std::to_string(static_cast<int>(type)));
    }
    void OnLevelComplete(MatchBoard&) override {}

    std::vector<PowerUpBoardEvent> Of(BoardValueType type) const {
        std::vector<PowerUpBoardEvent> found;
        for (const auto& e : events) {
            if (e.type == type) {
                found.push_back(e);
            }
        }
        return found;
    }

    std::vector<std::vector<BoardPos>> matches;
    std::vector<int> matchFrames;
    std::vector<PowerUpBoardEvent> events;
    // Match reports ("match") and board events ("event N") in the order they came.
    std::vector<std::string> sequence;

private:
    const int& _frame;
};

class PowerUpBoardTest : public BoardInputTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        BoardInputTest::SetUp();
        PowerUpsBase::ResetClassState();
        root = rw::core::GameManager::Instance();
        root->GameData = std::make_shared<rw::profile::GameData>();
        auto& rows = root->GameData->XMLPowerUpData;
        rows.Set(PowerUpType::Boots, {PowerUpType::Boots, false, 5, true});
        rows.Set(PowerUpType::Bomb, {PowerUpType::Bomb, true, 6, false});
        rows.Set(PowerUpType::Lightning, {PowerUpType::Lightning, true, 8, false});
        rows.Set(PowerUpType::Tornado, {PowerUpType::Tornado, false, 10, true});
        rows.Set(PowerUpType::Morningstar, {PowerUpType::Morningstar, true, 9, true});
        rows.Set(PowerUpType::Fire, {PowerUpType::Fire, false, 7, true});
        auto owned = std::make_unique<PowerUpRecorder>(frame);
        recorder = owned.get();
        board->AddBoardStrategy(std::move(owned));
    }
    void TearDown() override {
        PowerUpsBase::ResetClassState();
        BoardInputTest::TearDown();
    }

    // The rows on a floor that takes pieces, as in a real level.
    void Board(const std::vector<std::string>& rows, int moves = 10) {
        Rows(rows, BoardType::Normal, moves);
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                At(x, y)->TileType = rw::profile::TileType::TT_Normal_2;
            }
        }
        recorder->matches.clear();
        recorder->matchFrames.clear();
        recorder->events.clear();
        recorder->sequence.clear();
        frame = 0;
    }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            board->Update(dt);
        }
    }
    // Frames stepped until the condition holds; -1 after max frames.
    int FramesUntil(const std::function<bool()>& condition, int max = 600) {
        const int start = frame;
        while (!condition()) {
            if (frame - start >= max) {
                return -1;
            }
            Frames(1);
        }
        return frame - start;
    }

    std::shared_ptr<PowerUpsBase> Fire(PowerUpType type, BoardPos pos) {
        auto powerUp = PowerUpsBase::Create(type, pos, board.get());
        if (powerUp) {
            board->PowerUpWorker.AddParalelAction(powerUp);
        }
        return powerUp;
    }

    // The finger position that aims at the cell: the state looks MouseOffset above the finger.
    eng::Vec2 FingerFor(int x, int y) const {
        const eng::Vec2 cell = ScreenOf(x, y);
        return {cell.x, cell.y - 2.0f * 62.0f};
    }

    int Count(PowerUpType type) const {
        int count = 0;
        player->PowerUpCounter.TryGetValue(type, count);
        return count;
    }

    rw::core::GameManager* root = nullptr;
    PowerUpRecorder* recorder = nullptr;
    int frame = 0;
};

} // namespace rwtest
