#pragma once
// A board on a small built map for the areas, level set-up and snapshot tests: a root object
// with a profile and a balance table, a board camera, a map of plain cells whose fields a test
// sets by hand, match rules that only record what the board asks of them, and a strategy and
// a bus listener that record what the board tells the rest of the game.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {

using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::ChipType;
using rw::profile::TileType;
namespace Mapweave = rw::board::Mapweave;

// Match rules that hand out kinds 1..kinds in order and remember every question.
class RecordingCore : public rw::board::IMatchCore {
public:
    int kinds = 5;
    std::vector<Cell*> offered;
    std::vector<std::vector<ChipType>> exceptCalls;
    std::vector<std::vector<BoardPos>> forcedSameType;
    std::vector<ChipType> forcedType;

    void CheckBoard(MatchBoard&, std::vector<Cell*>&) override {}
    void Update(MatchBoard&, float) override {}
    bool CanSelect(MatchBoard&, Cell*) override { return false; }
    bool CanSwap(MatchBoard&, Cell*, Cell*) override { return false; }
    void GetMachedCells(MatchBoard&, std::vector<Cell*>&, bool) override {}
    void GetCanMatch(MatchBoard&, std::vector<Cell*>&, const rw::board::BoardRect&, bool, bool) override {}
    bool CheckPowerUpChips(MatchBoard&, std::vector<Cell*>&) override { return false; }
    void BlowSpecialChips(MatchBoard&, std::vector<Cell*>&) override {}
    ChipType GetNextChip(MatchBoard&, int) override { return ChipType::Food; }
    ChipType GetNextChipId(MatchBoard&, int, int, int) override { return ChipType::Food; }
    ChipType GetNextChipIdNoForced(MatchBoard&, int, int, int) override { return ChipType::Food; }
    // The first kind not excluded; with every kind excluded the set's first (never a failure).
    ChipType GetRandomChipIdExcept(MatchBoard&, int, const std::vector<ChipType>& excluded) override {
        exceptCalls.push_back(excluded);
        for (int k = 1; k <= kinds; ++k) {
            if (std::find(excluded.begin(), excluded.end(), static_cast<ChipType>(k)) == excluded.end()) {
                return static_cast<ChipType>(k);
            }
        }
        return static_cast<ChipType>(1);
    }
    void InitChipAsFalling(MatchBoard&, Cell* cell) override { offered.push_back(cell); }
    std::vector<std::vector<BoardPos>>& ForcedSameTypeList() override { return forcedSameType; }
    std::vector<ChipType>& ForcedTypeList() override { return forcedType; }
    bool IsFieldContainsBombsOrAmphoras(MatchBoard&) override { return false; }
    void BlowAllBombsBeforeFinish(MatchBoard&) override {}
    void DestroyHints() override {}
    void SetCheckNoMoreMove(bool) override {}
    void ResetHintValue() override {}
};

struct BoardEventRecord {
    BoardValueType type;
    int id;
    float value;
    BoardPos pos;
    float at; // seconds since the fixture started counting
};

struct BusRecord {
    std::string channel;
    rw::core::EventDataPtr data;
    float at;
};

class RecordingStrategy : public rw::board::IBoardStrategy {
public:
    RecordingStrategy(std::string name, std::vector<std::string>& calls,
                      std::vector<BoardEventRecord>& events, const float& clock)
        : _name(std::move(name)), _calls(calls), _events(events), _clock(clock) {}

    void OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) override {}
    void Update(MatchBoard&, float) override {}
    void OnInit(MatchBoard&) override { _calls.push_back(_name + ".OnInit"); }
    void OnUnInit() override {}
    void OnSetValue(MatchBoard&, BoardValueType type, int id, float value, BoardPos pos) override {
        _events.push_back({type, id, value, pos, _clock});
    }
    void OnLevelComplete(MatchBoard&) override {}

private:
    std::string _name;
    std::vector<std::string>& _calls;
    std::vector<BoardEventRecord>& _events;
    const float& _clock;
};

class BoardLevelFixture : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        EngineTest::SetUp();
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        root->GameData = std::make_shared<rw::profile::GameData>();
        // Every level a test plays has a balance row; tests set the rows they look at.
        SetBalance(120, 30, 1000);
        Player().CurrentLevelNumber = 1;
        cameraObject = engine().CreateGameObject("BoardCamera");
        camera = cameraObject->AddComponent<eng::Camera>();
        Listen(rw::core::EventManager::OnChangeBoardUIEvent);
        Listen(rw::core::EventManager::OnMoveToBoardEvent);
        Listen(rw::core::EventManager::OnNeedCameraDraw);
        Listen(rw::core::EventManager::OnHideObstacleMoveButtonEvent);
    }

    void TearDown() override {
        if (board) {
            board->UnInit();
            board.reset();
        }
        map.reset();
        EngineTest::TearDown();
    }

    rw::profile::UserData& Player() { return root->Player(); }

    // A balance row for the level (rows up to it are filled with copies).
    void SetBalance(int level, int moves, int score) {
        auto& rows = root->GameData->LevelsData.dataArray;
        while (static_cast<int>(rows.size()) < level) {
            rows.emplace_back(static_cast<int>(rows.size()) + 1, "level", 30, 1000, false, "", "");
        }
        rows[static_cast<size_t>(level - 1)] = {level, "level", moves, score, false, "", ""};
    }

    // A map of plain cells (no tiles); `layers` are extra layer elements, each given by its
    // name and the properties written on it.
    void BuildMap(int width, int height,
                  const std::vector<std::pair<std::string, std::string>>& layers = {}) {
        std::ostringstream text;
        text << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
             << R"(renderorder="right-down" width=")" << width << "\" height=\"" << height
             << R"(" tilewidth="62" tileheight="62">)";
        for (const auto& [name, properties] : layers) {
            text << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height << "\">";
            if (!properties.empty()) {
                text << "<properties>" << properties << "</properties>";
            }
            text << R"(<data encoding="csv">)";
            for (int i = 0; i < width * height; ++i) {
                text << (i ? "," : "") << 0;
            }
            text << "</data></layer>";
        }
        text << "</map>";
        int reports = 0;
        eng::GameObject* parent = engine().CreateGameObject("Board");
        map = std::make_unique<Mapweave::Map>("level", text.str(), "Levels", parent, nullptr, nullptr, 0,
                                              true, [&reports](Mapweave::Map&) { ++reports; });
        ASSERT_TRUE(RunUntil([&] { return reports > 0; }, 600, "map build"));
        ASSERT_FALSE(map->Failed()) << map->Error();
    }

    // Marks the rectangle's cells (bounds included) as playing cells of the area with a piece.
    void Fill(int area, int x0, int y0, int x1, int y1, ChipType chip = ChipType::Food) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Cell* cell = map->GetCell(x, y);
                ASSERT_NE(cell, nullptr);
                cell->AreaIndex = area;
                cell->Enabled = true;
                cell->TileType = TileType::TT_Normal_1;
                cell->ChipType = chip;
            }
        }
    }

    // Pieces of one row, given as kinds by number (0: no piece, the cell stays out of play).
    void Row(int y, const std::vector<int>& kinds, int x0 = 0) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            Cell* cell = map->GetCell(x0 + static_cast<int>(i), y);
            ASSERT_NE(cell, nullptr);
            cell->ChipType = static_cast<ChipType>(kinds[i]);
        }
    }

    // A board with recording rules and two recording strategies; not yet set up.
    void MakeBoard() {
        board = std::make_unique<MatchBoard>();
        auto rules = std::make_unique<RecordingCore>();
        core = rules.get();
        board->MatchCore = std::move(rules);
        board->AddBoardStrategy(std::make_unique<RecordingStrategy>("first", calls, events, now));
        // Only the first strategy's copy of each event is kept: the list reads as the order sent.
        board->AddBoardStrategy(std::make_unique<RecordingStrategy>("second", calls, secondEvents, now));
    }

    void InitBoard() {
        MakeBoard();
        board->Init(map.get(), camera, nullptr);
    }

    // Frames of game time: the board's own step, then the engine's (tweens run there).
    void Advance(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            now += kDt;
            if (board) {
                board->Update(kDt);
            }
            Step(1, kDt);
        }
    }

    std::vector<BoardEventRecord> EventsOf(BoardValueType type) const {
        std::vector<BoardEventRecord> found;
        for (const auto& e : events) {
            if (e.type == type) {
                found.push_back(e);
            }
        }
        return found;
    }
    std::vector<BusRecord> BusOf(const std::string& channel) const {
        std::vector<BusRecord> found;
        for (const auto& r : bus) {
            if (r.channel == channel) {
                found.push_back(r);
            }
        }
        return found;
    }

    // The world position of a cell's object.
    eng::Vec3 CellWorld(int x, int y) const {
        return map->GetCell(x, y)->gameObject().transform().position();
    }
    eng::Vec3 CameraAt() const { return cameraObject->transform().position(); }

    rw::core::GameManager* root = nullptr;
    eng::GameObject* cameraObject = nullptr;
    eng::Camera* camera = nullptr;
    std::unique_ptr<Mapweave::Map> map;
    std::unique_ptr<MatchBoard> board;
    RecordingCore* core = nullptr;
    std::vector<std::string> calls;
    std::vector<BoardEventRecord> events;
    std::vector<BoardEventRecord> secondEvents;
    std::vector<BusRecord> bus;
    float now = 0.0f;

private:
    void Listen(rw::core::EventChannel& channel) {
        const std::string name(channel.Name());
        channel += rw::core::MethodContainer(&channel, [this, name](const rw::core::EventDataPtr& data) {
            bus.push_back({name, data, now});
        });
    }
};

} // namespace rwtest
