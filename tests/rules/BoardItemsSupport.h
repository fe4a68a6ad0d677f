#pragma once
// A text-drawn board with the two item strategies plugged in as the board orders them (the rune
// rocks first, the board items later), a recorder of the board events in between, and a step
// that runs engine and board together. Tiles of the second grid as in AsciiBoard.h ('k' a rune
// centre, 'r' grass ground, 'c' crate).

#include <memory>
#include <string>
#include <vector>

#include "board/IBoardStrategy.h"
#include "profile/GameData.h"
#include "rules/strategies/BoardItemsStrategy.h"
#include "rules/strategies/ItemInRockStrategy.h"
#include "tests/rules/AsciiBoard.h"

namespace rwtest {

struct ItemsBoardEvent {
    rw::board::BoardValueType type;
    int id;
    float value;
    rw::profile::BoardPos pos;
};

class ItemsEventRecorder : public rw::board::IBoardStrategy {
public:
    void OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::profile::BoardPos,
                 const std::vector<rw::board::Cell*>&) override {}
    void Update(rw::board::MatchBoard&, float) override {}
    void OnInit(rw::board::MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType type, int id, float value,
                    rw::profile::BoardPos pos) override {
        events.push_back({type, id, value, pos});
    }
    void OnLevelComplete(rw::board::MatchBoard&) override {}

    std::vector<ItemsBoardEvent> Of(rw::board::BoardValueType type) const {
        std::vector<ItemsBoardEvent> found;
        for (const auto& e : events) {
            if (e.type == type) {
                found.push_back(e);
            }
        }
        return found;
    }

    std::vector<ItemsBoardEvent> events;
};

class ItemsBoardTest : public AsciiBoardTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        AsciiBoardTest::SetUp();
        root->GameData = std::make_shared<rw::profile::GameData>();
        random.Seed(7);
    }

    // Builds the board and plugs the strategies in; Init runs their OnInit as the board start does.
    MatchBoard& ItemsBoard(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles) {
        MatchBoard& b = BuildBoard(pieces, tiles);
        auto rocks = std::make_unique<rw::rules::ItemInRockStrategy>();
        auto owned = std::make_unique<ItemsEventRecorder>();
        auto items = std::make_unique<rw::rules::BoardItemsStrategy>();
        rockStrategy = rocks.get();
        recorder = owned.get();
        itemsStrategy = items.get();
        itemsStrategy->SetRandom(random);
        b.AddBoardStrategy(std::move(rocks));
        b.AddBoardStrategy(std::move(owned));
        b.AddBoardStrategy(std::move(items));
        return b;
    }
    void Init() {
        for (const auto& strategy : board->Strategies()) {
            strategy->OnInit(*board);
        }
    }

    // Engine (tweens, delayed calls) and board (strategies, actions) for n frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step(1, kDt);
            board->Update(kDt);
        }
    }

    eng::Random random;
    rw::rules::ItemInRockStrategy* rockStrategy = nullptr;
    rw::rules::BoardItemsStrategy* itemsStrategy = nullptr;
    ItemsEventRecorder* recorder = nullptr;
};

} // namespace rwtest
