// A level from start to result: the goals counted at set-up, the statistics update and the
// all-cleared test, the finish with the special pieces left on the board, running out of moves,
// the reshuffle of a board without moves, the level summary, the HUD's signals and gold, and
// the pieces' start sequence.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/LastLevelTilesParticleSpawner.h"
#include "board/LevelSession.h"
#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/actions/FallCellAction.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "core/UiInterfaces.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/BoardRecords.h"
#include "profile/Quest.h"
#include "profile/QuestRecords.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/ResourcesStrategy.h"
#include "rules/strategies/SignalsStrategy.h"
#include "rules/strategies/StartEndSequenceStrategy.h"
#include "rules/strategies/StatisticStrategy.h"
#include "tests/rules/RefillSupport.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

using rw::board::BoardPauseType;
using rw::board::BoardValueType;
using rw::board::GameBoardState;
using rw::board::MatchBoard;
using rw::board::RefreshType;
using rw::core::EventDataPtr;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::ChipType;
using rw::rules::StatisticStrategy;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using NotifyType = MatchBoard::ClearedTilesNotifyType;
namespace Keys = rw::core::EventKeys;

// Event times land on frame boundaries, so timing checks compare within this margin instead of
// exactly.
constexpr float kTolerance = 0.05f; // three frames

// One OnSetValue call as the recorder saw it. The time is the fixture's own clock, which moves in
// Run and RunFor; events sent during Step or Settle carry the last time those two left behind.
struct BoardEvent {
    BoardValueType type;
    int id;
    float value;
    BoardPos pos;
    float at;
};

// One call on a listened channel. The payload pointer is kept so that tests can read its keys
// after the run; the readers below dereference it without a null check.
struct BusEvent {
    std::string channel;
    EventDataPtr data;
    float at;
};

// Put in front of the strategies: records every board event in the order it is sent.
class EventRecorder : public rw::board::IBoardStrategy {
public:
    // Both arguments are kept as references: the events go straight into the fixture's list, and
    // the clock is read when each event arrives. The fixture's list and clock must outlive the
    // recorder, which the board owns.
    EventRecorder(std::vector<BoardEvent>& events, const float& now) : _events(events), _now(now) {}
    void OnMatch(MatchBoard&, RefreshType, BoardPos, const std::vector<rw::board::Cell*>&) override {}
    void Update(MatchBoard&, float) override {}
    void OnInit(MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(MatchBoard&, BoardValueType type, int id, float value, BoardPos pos) override {
        _events.push_back({type, id, value, pos, _now});
    }
    void OnLevelComplete(MatchBoard&) override {}

private:
    std::vector<BoardEvent>& _events;
    const float& _now;
};

// The level summary as the statistics strategy finds it under the HUD canvas.
class SummaryWindow : public eng::Component, public rw::core::IWindow {
public:
    // Counts openings instead of holding a flag, so a test can tell one opening from a repeated
    // one.
    int opened = 0;
    bool OpenForm(const EventDataPtr& data) override {
        EXPECT_EQ(data, nullptr) << "the summary opens with no request data";
        ++opened;
        return true;
    }
    void Show() override {}
    void Hide() override {}
    void ReInit() override {}
    eng::GameObject& WindowObject() override { return gameObject(); }
};

// Fixture for one text-drawn board at a time. Board events, bus events and statistics calls each
// go into their own list, and the tests compare those lists with the clock and the board's state.
// Time passes when a test asks for frames, so the state can be checked between any two of them.
class LevelFlow : public rwtest::RefillBoardTest {
protected:
    void SetUp() override {
        RefillBoardTest::SetUp();
        StatisticStrategy::LevelStatistics statistics;
        // Both callbacks write into one list, so a test checks their order as well as their
        // arguments: a win gives "bind" then "iswin=1", a loss gives "iswin=-1" then "bind".
        statistics.bindStatisticToServerStats = [this] { statisticsCalls.push_back("bind"); };
        statistics.setSessionData = [this](std::string_view key, std::string_view value) {
            statisticsCalls.push_back(std::string(key) + "=" + std::string(value));
        };
        // The callbacks are held statically by the strategy class and capture this fixture, which
        // is why TearDown replaces them with an empty set.
        StatisticStrategy::SetLevelStatistics(statistics);
        using rw::core::EventManager;
        // Only these channels reach the bus list. A test on another channel must add it here
        // first, or BusOf returns an empty list for it and an expectation of silence proves
        // nothing.
        for (rw::core::EventChannel* channel :
             {&EventManager::OnOpenFormNeededEvent, &EventManager::OnMatchSwapEvent,
              &EventManager::OnMinimapTileChangedEvent, &EventManager::OnShowAddResourceEffect,
              &EventManager::OnResourceCollectedInMatch3Event, &EventManager::OnShowLevelTilesClearedNotify,
              &EventManager::OnFreePowerUpClickedEvent, &EventManager::OnShowGoalAchievedPopup,
              &EventManager::ActivatedFinishLevelActions, &EventManager::OnNeedSaveLevelEvent,
              &EventManager::OnRemoveMatch3Cursor}) {
            Listen(*channel);
        }
    }

    void TearDown() override {
        // A test may end without a board. One that has already called UnInit itself, as the
        // extra-moves test does, gets a second call here, so UnInit has to bear repetition.
        if (board) {
            board->UnInit();
        }
        StatisticStrategy::SetLevelStatistics({});
        RefillBoardTest::TearDown();
    }

    // A board as the set-up leaves it, with the recorder and the level-flow strategies, each
    // initialised as the board initialises them.
    MatchBoard& Level(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles = {},
                      rwtest::AsciiBoardOptions options = {}) {
        // Tests with a table of cases call this once per case. The old board is shut down first,
        // so that its strategies stop listening before the new board's are added; otherwise one
        // bus event could be answered twice.
        if (board) {
            board->UnInit();
        }
        Board(pieces, tiles, std::move(options));
        // Cleared after the board is built, so that each case starts with empty lists whatever the
        // set-up or the former case sent. The clock is not reset: a later case must measure times
        // from a start it notes itself.
        events.clear();
        bus.clear();
        statisticsCalls.clear();
        // The whole-level test fails unless the cave state is Completed, whatever the areas say.
        // Setting it here lets a case finish a level by its areas alone.
        Level().BadgeStatistic.CaveState = rw::profile::ECaveState::Completed;
        board->AddBoardStrategy(std::make_unique<EventRecorder>(events, now));
        statistic = Add<rw::rules::StatisticStrategy>();
        signals = Add<rw::rules::SignalsStrategy>();
        Add<rw::rules::ResourcesStrategy>();
        return *board;
    }

    // Hands ownership to the board and returns a plain pointer, valid only as long as the board
    // keeps the strategy. The arguments go to the strategy's constructor, and OnInit runs at once,
    // so whatever it reads from the board or the player must be set before this call.
    template <typename T, typename... Args> T* Add(Args&&... args) {
        auto strategy = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = strategy.get();
        board->AddBoardStrategy(std::move(strategy));
        raw->OnInit(*board);
        return raw;
    }

    // Shares its name with the builder above. With no arguments it returns the current board's
    // level data, with piece rows it builds a new board; a reference taken from it belongs to the
    // board of that moment.
    rw::profile::MatchLevelData& Level() { return board->MatchBoardData(); }
    rw::profile::FieldAreaData& Area(int index = 0) { return Level().AreaData[index]; }

    // Frames of game time; the probe runs after each.
    void Run(float seconds, const std::function<void()>& probe = nullptr) {
        // Rounded, not cut: 0.15 s is nine frames of a sixtieth, and a quotient a hair under 9
        // would otherwise lose a frame and shift the narrow time windows used below.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame is played, so events sent within the frame carry
            // the time at its end. What a test sends between runs is stamped with the end of the
            // last frame.
            now += kFrame;
            Frame();
            if (probe) {
                probe();
            }
        }
    }
    // Runs until the condition holds: true, or false after the limit.
    bool RunFor(const std::function<bool()>& condition, float limit) {
        // The condition is tested after each frame, not before the first, so even a condition that
        // already holds costs one frame. On success the clock stands at the very frame in which it
        // came true. The limit is game time, not real time.
        const float start = now;
        while (now - start < limit) {
            now += kFrame;
            Frame();
            if (condition()) {
                return true;
            }
        }
        return false;
    }

    // Copies the matching events in the order they were sent, so the first element is the
    // earliest. The copies stay usable when the list is cleared or grows afterwards.
    std::vector<BoardEvent> EventsOf(BoardValueType type) const {
        std::vector<BoardEvent> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [type](const BoardEvent& e) { return e.type == type; });
        return found;
    }
    // The name must equal the channel's own Name(); a misspelt one matches nothing and gives an
    // empty list, not an error.
    std::vector<BusEvent> BusOf(std::string_view channel) const {
        std::vector<BusEvent> found;
        std::copy_if(bus.begin(), bus.end(), std::back_inserter(found),
                     [channel](const BusEvent& e) { return e.channel == channel; });
        return found;
    }
    // Lists the form asked for by each request, in order. Every request must carry the form key,
    // since it is read without a check.
    std::vector<FORM_ID> FormsRequested() const {
        std::vector<FORM_ID> forms;
        for (const BusEvent& e : BusOf("OnOpenFormNeededEvent")) {
            forms.push_back(e.data->Get<FORM_ID>(Keys::form));
        }
        return forms;
    }

    // The level summary, hidden under the HUD canvas as the HUD keeps it.
    SummaryWindow& AddSummaryWindow() {
        // May be called before or after the board is built, and the tests do both, so the strategy
        // has to look the window up when it needs it and not in OnInit. The canvas is remembered
        // so that a test with several cases can destroy it between them.
        summaryCanvas = engine().CreateGameObject("UICanvas");
        eng::GameObject* holder = engine().CreateGameObject("StatisticWindow", summaryCanvas);
        holder->SetActive(false);
        auto* window = holder->AddComponent<SummaryWindow>();
        window->FormID = FORM_ID::STATISTIC_WINDOW;
        return *window;
    }

    // Reads the opacity from the art child, not from the piece object itself. Without art it
    // records a failure and returns -1, which equals neither the 0 nor the 1 the callers expect,
    // so the comparison fails too instead of crashing.
    float PieceAlpha(int x, int y) {
        eng::GameObject* piece = At(x, y).ChipObject.Get();
        eng::GameObject* art =
            piece ? piece->FindChild(rw::rules::StartEndSequenceStrategy::PieceArtName) : nullptr;
        EXPECT_NE(art, nullptr) << "no piece art at " << x << "," << y;
        return art ? art->GetComponent<eng::SpriteRenderer>()->color.a : -1.0f;
    }

    // Game time in seconds since the test began, advanced by Run and RunFor and carried on across
    // boards.
    float now = 0.0f;
    eng::GameObject* summaryCanvas = nullptr;
    std::vector<BoardEvent> events;
    std::vector<BusEvent> bus;
    std::vector<std::string> statisticsCalls;
    // Not owned: both pointers belong to the current board's strategies and are set anew by each
    // call that builds a board.
    rw::rules::StatisticStrategy* statistic = nullptr;
    rw::rules::SignalsStrategy* signals = nullptr;

private:
    void Listen(rw::core::EventChannel& channel) {
        // The closure takes its own copy of the name, so the recorded events do not depend on the
        // storage behind Name().
        const std::string name(channel.Name());
        channel += rw::core::MethodContainer(&channel, [this, name](const EventDataPtr& data) {
            bus.push_back({name, data, now});
        });
    }
};

// Rows of four kinds in a period of four: no run anywhere and no swap that makes one.
const std::vector<std::string> kNoMoveRows = {"123412", "341234", "123412", "341234", "123412", "341234"};

// ---------------------------------------------------------------- goals

TEST_F(LevelFlow, TheGoalsAreCountedForTheLevelAndTheAreaWhenTheBoardIsSetUp) {
    // Each case lists the expected totals as plain vectors, so a mismatch shows all counts side by
    // side. The order of the numbers must follow the legends here and the braces in the checks
    // below.
    struct Case {
        const char* name;
        BoardType boardType;
        std::vector<std::string> tiles;
        // level: gold, ground, sand, grass, crates and dirt, fog, iron bars, chains
        std::vector<int> level;
        // area: gold, ground, crates and dirt, iron bars, chains
        std::vector<int> area;
    };
    // In the ground case the four ground tiles are the two d tiles, the r and the s; the d tiles
    // are counted again as the level's two dirt tiles, while the area's crates-and-dirt total
    // stays 0. In the blockers case the h and H together make three chains. In the cave case that
    // level total is 1 although the board holds both a d and a c.
    const std::vector<Case> cases = {
        {"gold tiles", BoardType::Normal, {"gg..", "g..."}, {3, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}},
        {"ground tiles by kind",
         BoardType::Normal,
         {"drs.", "d..."},
         {0, 4, 1, 1, 2, 0, 0, 0},
         {0, 4, 0, 0, 0}},
        {"blockers", BoardType::Normal, {"cfxh", "H..."}, {0, 0, 0, 0, 1, 1, 1, 3}, {0, 0, 1, 1, 3}},
        {"a cave counts gold and ground only",
         BoardType::Cave,
         {"gdfh", "cx.."},
         {1, 1, 0, 0, 1, 0, 0, 0},
         {1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level({"1234", "3412"}, c.tiles, {.boardType = c.boardType});
        const rw::profile::BadgeStatistic& l = Level().BadgeStatistic;
        const rw::profile::BadgeStatistic& a = Area().BadgeStatistic;
        EXPECT_EQ((std::vector<int>{l.TotalLevelTiles, l.GroundTilesTotal, l.TotalSand, l.TotalGrass,
                                    l.TotalCratesAndDirt, l.totalFogTiles, l.TotalIronBars, l.TotalChains}),
                  c.level);
        EXPECT_EQ((std::vector<int>{a.TotalLevelTiles, a.GroundTilesTotal, a.TotalCratesAndDirt,
                                    a.TotalIronBars, a.TotalChains}),
                  c.area);
    }
}

// ---------------------------------------------------------------- the all-cleared test

TEST_F(LevelFlow, TheActiveAreaIsClearedOnlyWithNothingLeftToClear) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> tiles;
        int cavesTotal;
        int cavesCleared;
        bool cleared;
    };
    // Apart from the first and last cases, each board differs from a cleared one by a single
    // thing, so a failure names the kind of obstacle that was overlooked. Caves count as done when
    // cleared equals total: 1 of 2 is not enough, 2 of 2 is.
    const std::vector<Case> cases = {
        {"pieces only", {"1234", "3412"}, {}, 0, 0, true},
        {"ice", {"1234", "3412"}, {"....", ".i.."}, 0, 0, false},
        {"a chain", {"1234", "3412"}, {"..h.", "...."}, 0, 0, false},
        {"fog", {"1234", "3412"}, {"....", "...f"}, 0, 0, false},
        {"a crate", {"1234", "3412"}, {"c...", "...."}, 0, 0, false},
        {"a goal tile", {"1234", "3412"}, {"....", "..g."}, 0, 0, false},
        {"a ground tile", {"1234", "3412"}, {"...d", "...."}, 0, 0, false},
        {"a portal gem", {"12G4", "3412"}, {}, 0, 0, false},
        {"a gem-blocker key", {"1234", "K412"}, {}, 0, 0, false},
        {"caves left", {"1234", "3412"}, {}, 2, 1, false},
        {"every cave cleared", {"1234", "3412"}, {}, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level(c.pieces, c.tiles);
        // Set after the build because each build makes fresh level data; values written earlier
        // would belong to the former board.
        Area().BadgeStatistic.CavesTotal = c.cavesTotal;
        Area().BadgeStatistic.CavesClered = c.cavesCleared;
        // The argument false asks about the active area; true, as in the next test, asks about the
        // whole level.
        EXPECT_EQ(board->IsClearedAll(false), c.cleared);
    }
}

// Each kind of area has its own mark of being done: AllCleared for the normal one, Completed for
// the cave and Finished for the battle. The first check has the normal area done and the others
// open, so it shows that one finished area does not stand for the rest.
TEST_F(LevelFlow, TheWholeLevelIsClearedWhenEveryAreaIsDoneByItsKind) {
    Level({"1234", "3412"});
    rw::profile::FieldAreaData cave;
    cave.Index = 1;
    cave.BoardType = BoardType::Cave;
    rw::profile::FieldAreaData battle;
    battle.Index = 2;
    battle.BoardType = BoardType::Battle;
    Level().AreaData.Set(1, cave);
    Level().AreaData.Set(2, battle);
    Area(0).BadgeStatistic.AllCleared = true;
    EXPECT_FALSE(board->IsClearedAll(true)) << "the cave and the battle are not done";

    // The flags are set through Area(), in the board's own data, because the board reads them
    // there and not from the local structs above.
    Area(1).CaveData.Completed = true;
    Area(2).BattleData.Finished = true;
    EXPECT_TRUE(board->IsClearedAll(true));

    // All three areas are still done here, so the changed cave state alone turns the answer back
    // to false.
    Level().BadgeStatistic.CaveState = rw::profile::ECaveState::Visited;
    EXPECT_FALSE(board->IsClearedAll(true)) << "never before the caves are done";
}

// ---------------------------------------------------------------- the statistics update

TEST_F(LevelFlow, TheStatisticsUpdateNoticesAClearedAreaTheGoalTilesOrTheEndOfTheLevel) {
    struct Case {
        const char* name;
        int level;
        bool otherAreaDone;  // a second area, cleared or not
        bool activeCleared;  // the active area's board
        bool activeIsBattle; // the active area is a won battle instead
        int goalTilesLeft;   // of the active area's two
        bool checkLevelTileOnly;
        std::optional<NotifyType> notice;
        BoardType noticeBoardType;
        bool finishes;
    };
    // The first two cases also have both goal tiles cleared and ask for the goal-tile check, yet
    // expect a single BoardCleared notice: a finished area takes precedence over its goal tiles.
    // When the last area is cleared there is no notice at all, as the level finishes instead.
    const std::vector<Case> cases = {
        {"an area cleared, another left", 5, false, true, false, 0, true, NotifyType::BoardCleared,
         BoardType::Normal, false},
        {"a battle won, another area left", 5, false, false, true, 0, true, NotifyType::BoardCleared,
         BoardType::Battle, false},
        {"the last area cleared", 5, true, true, false, 0, true, std::nullopt, BoardType::Normal, true},
        {"the goal tiles cleared", 5, false, false, false, 0, true, NotifyType::LevelTilesCleared,
         BoardType::Normal, false},
        {"the goal tiles cleared, not asked for", 5, false, false, false, 0, false, std::nullopt,
         BoardType::Normal, false},
        {"the goal tiles cleared on level 14", 14, false, false, false, 0, true, std::nullopt,
         BoardType::Normal, false},
        {"goal tiles left", 5, false, false, false, 1, true, std::nullopt, BoardType::Normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The active area keeps a ground tile unless the case clears it.
        Level({"1234", "3412"}, {c.activeCleared ? "...." : "d...", "...."}, {.level = c.level});
        rw::profile::FieldAreaData other;
        other.Index = 1;
        // The second area decides between a notice and the end of the level: with it open,
        // clearing the active area leaves work elsewhere; with it done, the same clearing ends the
        // level.
        other.BadgeStatistic.AllCleared = c.otherAreaDone;
        other.BadgeStatistic.Badge = c.otherAreaDone;
        Level().AreaData.Set(1, other);
        rw::profile::BadgeStatistic& goals = Area().BadgeStatistic;
        goals.TotalLevelTiles = 2;
        // The counters are written directly and no goal tile is drawn on the board. With one left
        // they read 1 of 2, with none left 2 of 2.
        goals.ClearedLevelTiles = 2 - c.goalTilesLeft;
        // The ground tile stays in this case, so the area counts as done through the won battle
        // and not through an empty board. The notice must then report the Battle type, although
        // the board was built without asking for one.
        if (c.activeIsBattle) {
            Area().BattleData.IsBattle = true;
            Area().BattleData.Finished = true;
        }

        board->UpdateBoardStatistic(c.checkLevelTileOnly);

        const std::vector<BusEvent> notices = BusOf("OnShowLevelTilesClearedNotify");
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].data->Get<NotifyType>(Keys::Type), *c.notice);
            EXPECT_EQ(notices[0].data->Get<BoardType>(Keys::BoardType), c.noticeBoardType);
            // The mini-map mark goes with a cleared area and must be absent when just the goal
            // tiles are gone.
            EXPECT_EQ(notices[0].data->Has(Keys::mark_minimap), *c.notice == NotifyType::BoardCleared);
        } else {
            EXPECT_TRUE(notices.empty());
        }
        // The board holds no special pieces, so a finish reaches the win within the update call
        // itself and can be checked without running a frame.
        EXPECT_EQ(board->BoardState == GameBoardState::GBS_Win, c.finishes);
        EXPECT_EQ(Level().BadgeStatistic.Finished, c.finishes);
    }
}

// The three 1s in the first row are a run that nothing has looked at yet, so their removal shows
// when the refresh happens. The second area stays open, which makes the update announce a cleared
// area instead of finishing the level.
TEST_F(LevelFlow, AClearedAreaIsRefreshedTwoSecondsLaterAndAWonLevelIsNotEvaluatedAgain) {
    // A run waits on the board: the refresh finds it.
    Level({"1112", "3434"});
    rw::profile::FieldAreaData other;
    other.Index = 1;
    Level().AreaData.Set(1, other);
    board->UpdateBoardStatistic(false);
    ASSERT_EQ(BusOf("OnShowLevelTilesClearedNotify").size(), 1u);

    // The two runs bracket the delay: nothing is removed by 1.9 s and the run is gone by 2.1 s.
    Run(1.9f);
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_ChipGet).empty()) << "not yet refreshed";
    Run(0.2f);
    EXPECT_FALSE(EventsOf(BoardValueType::BVT_ChipGet).empty()) << "the run went in the refresh";

    bus.clear();
    // The area is still clear, which gave a notice above, so an empty bus shows that the finished
    // flag stops the evaluation.
    Level().BadgeStatistic.Finished = true;
    board->UpdateBoardStatistic(true);
    EXPECT_TRUE(bus.empty());
}

// Four goal tiles are drawn, and the ground tile keeps the area from counting as cleared. The
// counter then drives the effect: 4 - 0 leaves four and no sparkle, 4 - 1 leaves three and
// sparkles begin.
TEST_F(LevelFlow, TheLastThreeGoalTilesSparkle) {
    AddShippedArt();
    Level({"12341", "34123"}, {"gg.g.", "g...d"});
    auto sparkles = [this] {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                eng::GameObject* tile = At(x, y).TileObject.Get();
                // An empty cell or a tile without the spawner adds nothing, so the sum is the
                // number of tiles that carry it.
                count += tile && tile->GetComponent<rw::board::LastLevelTilesParticleSpawner>() ? 1 : 0;
            }
        }
        return count;
    };
    rw::profile::BadgeStatistic& goals = Area().BadgeStatistic;
    ASSERT_EQ(goals.TotalLevelTiles, 4);
    board->UpdateBoardStatistic(false);
    EXPECT_EQ(sparkles(), 0) << "four goal tiles left";

    // Only the counter changes; all four tiles remain on the board. That is why four of them
    // sparkle although the count says three are left.
    goals.ClearedLevelTiles = 1;
    board->UpdateBoardStatistic(false);
    board->UpdateBoardStatistic(false);
    EXPECT_EQ(sparkles(), 4) << "one on each goal tile still on the board, once";
    // The effect is looked for after one step because the component gets its first frame there.
    Step(1);
    EXPECT_NE(At(0, 0).TileObject.Get()->FindChild(rw::board::LastLevelTilesParticleSpawner::EffectName),
              nullptr);
}

TEST_F(LevelFlow, HintsAreWantedOnlyWhileTheAreaHasSomethingToClear) {
    struct Case {
        const char* name;
        std::vector<std::string> tiles;
        BoardType boardType;
        bool hints;
    };
    const std::vector<Case> cases = {
        {"a ground tile left", {"d...", "...."}, BoardType::Normal, true},
        {"nothing left", {}, BoardType::Normal, false},
        {"a cave", {"d...", "...."}, BoardType::Cave, false},
        {"a battle", {"d...", "...."}, BoardType::Battle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level({"1234", "3412"}, c.tiles, {.boardType = c.boardType});
        // Without a second open area the case with nothing left would end the level, and the test
        // would check the finish instead of the hints.
        rw::profile::FieldAreaData other; // the level goes on elsewhere
        other.Index = 1;
        Level().AreaData.Set(1, other);
        // Preset to the opposite of the expected value, so the check passes only if the update
        // really writes the flag.
        board->hintNeeded = !c.hints;
        board->UpdateBoardStatistic(false);
        EXPECT_EQ(board->hintNeeded, c.hints);
    }
}

// ---------------------------------------------------------------- the finish

// Three bombs far enough apart that no blast reaches another; ground tiles keep the board
// from counting as cleared while the bombs go off.
const std::vector<std::string> kThreeBombs = {"12341234123", "34123412341", "12341234123", "34123412341",
                                              "1B341B341B3"};
// The bombs stand in row 4 at columns 1, 5 and 9, and the ground covers rows 0 to 2, 33 tiles in
// all.
const std::vector<std::string> kGroundOnTop = {"ddddddddddd", "ddddddddddd", "ddddddddddd", "...........",
                                               "..........."};

TEST_F(LevelFlow, AFinishSetsOffTheBombsAQuarterSecondApartThenWinsWhenTheBoardHasSettled) {
    AddShippedArt();
    // Added so that the end of the chain can be checked too: finish, blasts, win, delayed event,
    // summary.
    SummaryWindow& summary = AddSummaryWindow();
    Level(kThreeBombs, kGroundOnTop);
    board->FinishLevel(BoardValueType::BVT_AllLevelStuffCleared);
    // The call itself changes the state, blocks input and sets the win trigger, all before a frame
    // has run. The win state comes later, once the bombs are gone.
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_BlowingAllBeforeFinish);
    EXPECT_EQ(board->PauseType, BoardPauseType::BPT_Input);
    EXPECT_TRUE(player().LastLevelWinTrigger);

    std::optional<float> wonAt;
    bool settledAtWin = false;
    // The probe takes the number of falling pieces in the very frame the win appears. Read after
    // the run it would be 0 in any case and would not show whether the win had waited for the
    // falls.
    Run(4.0f, [&] {
        if (!wonAt && board->BoardState == GameBoardState::GBS_Win) {
            wonAt = now;
            settledAtWin = rw::board::FallCellAction::FallCount() == 0;
        }
    });

    std::vector<float> blasts;
    for (const BoardEvent& e : EventsOf(BoardValueType::BVT_GlowChipExplosion)) {
        EXPECT_EQ(e.id, rw::rules::MatchStrategy::BombExplosionId);
        blasts.push_back(e.at);
    }
    ASSERT_EQ(blasts.size(), 3u);
    // Compared with absolute times, which works because this test builds one board and the clock
    // still stood at 0 when the finish began.
    EXPECT_NEAR(blasts[0], 0.0f, kTolerance);
    EXPECT_NEAR(blasts[1], 0.25f, kTolerance);
    EXPECT_NEAR(blasts[2], 0.5f, kTolerance);
    EXPECT_EQ(PieceRows()[4].find('B'), std::string::npos) << "every bomb went off";

    ASSERT_TRUE(wonAt);
    EXPECT_TRUE(settledAtWin);
    EXPECT_GT(*wonAt, blasts[2]);
    const std::vector<BoardEvent> won = EventsOf(BoardValueType::BVT_AllLevelStuffCleared);
    // Exactly one event, sent FinishEventDelay after the state turned to the win and not together
    // with it.
    ASSERT_EQ(won.size(), 1u);
    EXPECT_NEAR(won[0].at - *wonAt, MatchBoard::FinishEventDelay, kTolerance);
    EXPECT_TRUE(Level().BadgeStatistic.Finished);
    EXPECT_EQ(statisticsCalls, (std::vector<std::string>{"bind", "iswin=1"}));
    EXPECT_EQ(summary.opened, 1);
}

TEST_F(LevelFlow, AFinishWithoutSpecialPiecesWinsAtOnceAndCountsTheDailyQuestOnce) {
    Level({"1234", "3412"}, {"d...", "...."});
    player().CurrentDailyQuest.QuestType = rw::profile::DailyQuestType::Win_X_levels;
    // With five wins required, one win leaves the quest open at 1 of 5, so a win counted twice
    // would show as 2.
    player().CurrentDailyQuest.RequiredAmount = 5;

    board->FinishLevel(BoardValueType::BVT_AllLevelStuffCleared);

    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Win);
    // With nothing to blow up, the finish runs through a second pass inside the same call and
    // sends its three signals each time. The quest amounts checked below must still rise by one.
    EXPECT_EQ(BusOf("OnFreePowerUpClickedEvent").size(), 2u) << "the finish and its re-entry";
    EXPECT_EQ(BusOf("OnShowGoalAchievedPopup").size(), 2u);
    EXPECT_EQ(BusOf("ActivatedFinishLevelActions").size(), 2u);
    EXPECT_TRUE(BusOf("OnFreePowerUpClickedEvent")[0].data->Get<bool>(Keys::FinishLevel));
    EXPECT_EQ(player().CurrentDailyQuest.CurrentAmount, 1);
    EXPECT_EQ(Level().TempQuestRequirements[rw::profile::QuestsSO::QuestRequirement::CompleteLevels], 1);

    // Brackets the delayed event: it has not come after 0.65 s and has come once after 0.75 s.
    Run(0.65f);
    EXPECT_TRUE(EventsOf(BoardValueType::BVT_AllLevelStuffCleared).empty());
    Run(0.1f);
    EXPECT_EQ(EventsOf(BoardValueType::BVT_AllLevelStuffCleared).size(), 1u);
}

// ---------------------------------------------------------------- the level summary

TEST_F(LevelFlow, TheSummaryWaitsForTheGoalTilesBannerOnlyWhileItIsDue) {
    struct Case {
        const char* name;
        BoardType boardType;
        BoardValueType win;
        int goalTiles;
        int cleared;
        bool bannerShown;
        bool waits;
    };
    // The wait needs goal tiles to exist, all of them cleared, and the banner not yet shown. The
    // challenge has 1 of 3 cleared, so no banner is due. In the last case 0 of 0 would pass as all
    // cleared, but a level without goal tiles has no banner to wait for.
    const std::vector<Case> cases = {
        {"goal tiles cleared, banner still to come", BoardType::Normal,
         BoardValueType::BVT_AllLevelStuffCleared, 3, 3, false, true},
        {"goal tiles cleared, banner shown", BoardType::Normal, BoardValueType::BVT_AllLevelStuffCleared, 3,
         3, true, false},
        {"a challenge board emptied of pieces", BoardType::Challenge, BoardValueType::BVT_AllChipsCleared, 3,
         1, false, false},
        {"a level whose goals are of other kinds", BoardType::Normal,
         BoardValueType::BVT_AllLevelStuffCleared, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level({"1234", "3412"}, {}, {.boardType = c.boardType});
        SummaryWindow& summary = AddSummaryWindow();
        // The player's data lives on from case to case, unlike the level's, so the counter is put
        // back before each win.
        player().AdShowLevelCounter = 0;
        Level().BadgeStatistic.TotalLevelTiles = c.goalTiles;
        Level().BadgeStatistic.ClearedLevelTiles = c.cleared;
        Level().GoldTilesClearedAnimShowed = c.bannerShown;

        // The win is sent straight to the strategies without FinishLevel, so the timing below is
        // that of the summary alone.
        board->SetBoardValue(c.win);
        Run(1.0f);

        EXPECT_EQ(summary.opened, c.waits ? 0 : 1);
        // The board stops updating when the summary opens, not at the win: while the wait lasts it
        // must keep running, or the retry would not come round.
        EXPECT_EQ(board->DoNotUpdate, !c.waits);
        EXPECT_EQ(BusOf("OnNeedSaveLevelEvent").size(), c.waits ? 0u : 1u);
        // The win is recorded on the player at once, even where the summary still waits.
        EXPECT_TRUE(player().IsLevelWin);
        EXPECT_EQ(board->BoardState, GameBoardState::GBS_Win);
        if (c.waits) {
            Level().GoldTilesClearedAnimShowed = true;
            // Just one retry interval has to fit in here: 0.15 s after the banner flag is set the
            // window must be open.
            Run(0.15f);
            EXPECT_EQ(summary.opened, 1) << "opens once the banner has been shown";
        }
        // The same win sent again must neither open the window a second time nor raise the
        // counter, which stays at 1.
        board->SetBoardValue(c.win);
        Run(0.2f);
        EXPECT_EQ(summary.opened, 1) << "a later win is ignored";
        EXPECT_EQ(player().AdShowLevelCounter, 1);
        // Each case adds its own window. The old canvas has to go first, so that the strategy
        // finds the window whose count this case reads.
        engine().Destroy(summaryCanvas);
        Step(1);
    }
}

TEST_F(LevelFlow, TheSummaryWaitOutlastsLongFramesWithoutSpinning) {
    // A slow machine's frames are longer than the retry delay: each frame must try once and
    // return, not retry again and again within the frame.
    Level({"1234", "3412"});
    SummaryWindow& summary = AddSummaryWindow();
    Level().BadgeStatistic.TotalLevelTiles = 3;
    Level().BadgeStatistic.ClearedLevelTiles = 3;
    Level().GoldTilesClearedAnimShowed = false;
    board->SetBoardValue(BoardValueType::BVT_AllLevelStuffCleared);
    // Steps the engine and the board by hand with frames of 0.25 s, because Run always uses the
    // short standard frame. The fixture's clock does not move here, so recorded times are of no
    // use in this test.
    const auto longFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1, 0.25f);
            board->Update(0.25f);
        }
    };
    // Six frames make 1.5 s of waiting. A retry that looped within a frame would keep the test
    // from returning at all, so reaching the next line is part of the proof.
    longFrames(6);
    EXPECT_EQ(summary.opened, 0);
    Level().GoldTilesClearedAnimShowed = true;
    longFrames(2);
    EXPECT_EQ(summary.opened, 1);
}

TEST_F(LevelFlow, TheSummaryWaitsForAnItemFlyingToTheBag) {
    Level({"1234", "3412"});
    SummaryWindow& summary = AddSummaryWindow();
    // This level has no goal tiles, so no banner is due and the flying item is the only thing that
    // can hold the summary back.
    Level().FlyingItemToInventory = true;
    board->SetBoardValue(BoardValueType::BVT_AllLevelStuffCleared);
    Run(0.5f);
    EXPECT_EQ(summary.opened, 0);
    Level().FlyingItemToInventory = false;
    Run(0.15f);
    EXPECT_EQ(summary.opened, 1);
}

// ---------------------------------------------------------------- out of moves

TEST_F(LevelFlow, OutOfMovesAfterTheLastCascadeFailsTheBoardAndRecordsTheLoss) {
    AddShippedArt();
    // A run to remove, and a goal tile the player never reached.
    Level({"11123", "34342", "23434"}, {".....", ".....", "....g"});
    // The moves are already used up before the run is removed. The loss must still wait for the
    // cascades to finish, since they may yet clear what is left.
    Level().MoveCount = 0;
    board->SetMustRefresh(0, RefreshType::RT_Normal);

    // Stops in the frame that sends the event, so the state and the statistics below must already
    // be in place in that same frame.
    ASSERT_TRUE(RunFor([&] { return !EventsOf(BoardValueType::BVT_OutOfMoves).empty(); }, 5.0f));
    const std::vector<BoardEvent> cascades = EventsOf(BoardValueType::BVT_CascadesFinished);
    ASSERT_FALSE(cascades.empty());
    EXPECT_NEAR(EventsOf(BoardValueType::BVT_OutOfMoves)[0].at - cascades.front().at,
                MatchBoard::OutOfMovesEventDelay, kTolerance);
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Failed);
    EXPECT_EQ(BusOf("OnFreePowerUpClickedEvent").size(), 1u);
    // The result is stored before the bind here, the reverse of the order at a win.
    EXPECT_EQ(statisticsCalls, (std::vector<std::string>{"iswin=-1", "bind"}));
    EXPECT_FALSE(player().LastLevelWinTrigger);
}

TEST_F(LevelFlow, OnlyAPlayingNormalBoardRunsOutOfMoves) {
    struct Case {
        const char* name;
        BoardType boardType;
        GameBoardState state;
        BoardPauseType pause;
        int moves;
        bool fails;
    };
    // Zero and below both count as out of moves. A board whose goal tiles are cleared can still
    // lose, while one that is finishing, won or paused cannot, nor can the other board types
    // whatever their move count.
    const std::vector<Case> cases = {
        {"no moves left", BoardType::Normal, GameBoardState::GBS_Normal, BoardPauseType::BPT_None, 0, true},
        {"below zero", BoardType::Normal, GameBoardState::GBS_Normal, BoardPauseType::BPT_None, -1, true},
        {"goal tiles cleared", BoardType::Normal, GameBoardState::GBS_LevelTilesCleared,
         BoardPauseType::BPT_None, 0, true},
        {"a move left", BoardType::Normal, GameBoardState::GBS_Normal, BoardPauseType::BPT_None, 1, false},
        {"finishing", BoardType::Normal, GameBoardState::GBS_BlowingAllBeforeFinish, BoardPauseType::BPT_None,
         0, false},
        {"won", BoardType::Normal, GameBoardState::GBS_Win, BoardPauseType::BPT_None, 0, false},
        {"paused", BoardType::Normal, GameBoardState::GBS_Normal, BoardPauseType::BPT_Input, 0, false},
        {"a challenge", BoardType::Challenge, GameBoardState::GBS_Normal, BoardPauseType::BPT_None, 0, false},
        {"a battle", BoardType::Battle, GameBoardState::GBS_Normal, BoardPauseType::BPT_None, 0, false},
        {"a cave", BoardType::Cave, GameBoardState::GBS_Normal, BoardPauseType::BPT_None, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level({"1234", "3412"}, {}, {.boardType = c.boardType});
        Level().MoveCount = c.moves;
        board->BoardState = c.state;
        board->PauseType = c.pause;

        // Called directly, so no cascade has to end first. The run after it outlasts the delay of
        // the event, so zero events means none was coming and not that it was still on its way.
        board->CheckOutOfMoves();
        Run(0.8f);

        EXPECT_EQ(board->BoardState == GameBoardState::GBS_Failed, c.fails);
        EXPECT_EQ(EventsOf(BoardValueType::BVT_OutOfMoves).size(), c.fails ? 1u : 0u);
    }
}

// The request reaches the board over the bus and the move count is looked at when it arrives, not
// when it was sent. With 2 moves it is dropped; with 0 the window is asked for.
TEST_F(LevelFlow, TheExtraMovesWindowIsAskedForOnlyWhileNoMoveIsLeft) {
    Level({"1234", "3412"});
    Level().MoveCount = 2;
    rw::core::EventManager::Current().CallOnNeedOpenRESURRECTEvent(nullptr);
    EXPECT_TRUE(FormsRequested().empty()) << "moves were added meanwhile";

    Level().MoveCount = 0;
    rw::core::EventManager::Current().CallOnNeedOpenRESURRECTEvent(nullptr);
    EXPECT_EQ(FormsRequested(), (std::vector<FORM_ID>{FORM_ID::RESURRECT_WINDOW}));

    board->UnInit();
    rw::core::EventManager::Current().CallOnNeedOpenRESURRECTEvent(nullptr);
    // The list still holds the one request from before, so a size of 1 means the last call added
    // nothing.
    EXPECT_EQ(FormsRequested().size(), 1u) << "a torn-down board no longer listens";
}

// ---------------------------------------------------------------- no more moves

TEST_F(LevelFlow, NoMoveLeftShowsTheReshuffleNoticeAndReshufflesASecondLater) {
    struct Case {
        const char* name;
        BoardType boardType;
        bool fader;
        bool reshuffles;
    };
    const std::vector<Case> cases = {
        {"a normal board", BoardType::Normal, false, true},
        {"the tutorial's fader is on", BoardType::Normal, true, false},
        {"a challenge board", BoardType::Challenge, false, false},
    };
    AddShippedArt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate is static, so every case installs its own, also those with the fader off;
        // otherwise a case would go by the answer of the one before it.
        rw::rules::TutorialGate gate;
        gate.faderIsActivated = [&c] { return c.fader; };
        rw::rules::MatchStrategy::SetTutorialGate(gate);
        Level(kNoMoveRows, {}, {.boardType = c.boardType});
        // A power-up in hand is set up in every case, because it must be dropped and its cursor
        // removed even where no reshuffle follows.
        board->ActivePowerUp = rw::profile::PowerUpType::Bomb;
        board->IsPowerupDragging = true;
        const std::vector<std::string> before = PieceRows();

        ASSERT_TRUE(RunFor([&] { return !EventsOf(BoardValueType::BVT_NoMoreMove).empty(); }, 4.0f));
        EXPECT_FALSE(board->IsPowerupDragging) << "the power-up in hand is dropped";
        ASSERT_EQ(BusOf("OnRemoveMatch3Cursor").size(), 1u);
        EXPECT_EQ(BusOf("OnRemoveMatch3Cursor")[0].data->Get<std::string>(Keys::cursor), "Bomb");

        // For the fader and the challenge the event is still sent, but nothing comes of it: no
        // form, no pause and the same pieces after 1.2 s, longer than a reshuffle would need.
        if (!c.reshuffles) {
            Run(1.2f);
            EXPECT_TRUE(FormsRequested().empty());
            EXPECT_EQ(PieceRows(), before);
            EXPECT_EQ(board->PauseType, BoardPauseType::BPT_None);
            continue;
        }
        EXPECT_EQ(FormsRequested(), (std::vector<FORM_ID>{FORM_ID::RESHUFFLE_ANIMATION}));
        EXPECT_EQ(board->PauseType, BoardPauseType::BPT_Input);
        // Brackets the one-second delay: the rows are unchanged 0.9 s after the event and differ
        // at 1.05 s. Input is blocked in between, so that the player cannot move pieces that are
        // about to be shuffled, and is released with the reshuffle.
        Run(0.9f);
        EXPECT_EQ(PieceRows(), before) << "the notice shows first";
        Run(0.15f);
        EXPECT_NE(PieceRows(), before);
        EXPECT_EQ(board->PauseType, BoardPauseType::BPT_None);
    }
}

// ---------------------------------------------------------------- signals and gold

TEST_F(LevelFlow, TheSequenceDockHearsTheKindsOfThePlayersMatches) {
    // One call of OnMatch, with the value the board's MatchHandled flag has when it is made.
    struct Report {
        RefreshType type;
        BoardPos lastCell;
        std::vector<BoardPos> cells;
        bool matchHandled = false;
    };
    struct Case {
        const char* name;
        BoardType boardType;
        rw::profile::BattlePlayer side;
        std::vector<Report> reports;
        // Pairs of typeA and typeB in the order they were signalled; -1 stands for no second kind.
        std::vector<std::pair<int, int>> expected;
    };
    // Lies outside all three groups below, so a report with it has no centre cell within its
    // group.
    const BoardPos zero{0, 0};
    // Row 0 holds a run of kind 1, row 1 two cells of kind 2 and one of kind 3, row 2 four of kind 4.
    const std::vector<BoardPos> three1 = {{1, 0}, {2, 0}, {3, 0}};
    const std::vector<BoardPos> mixed = {{2, 1}, {3, 1}, {4, 1}};
    const std::vector<BoardPos> four4 = {{0, 2}, {1, 2}, {2, 2}, {3, 2}};
    using P = rw::profile::BattlePlayer;
    // In the waiting case the four pieces of kind 4 come without a centre and signal nothing; the
    // next group, kind 1, then sends 1 with the waiting 4 as second, so one signal covers both
    // reports. In the mixed case the reported cell (4,1) is of kind 3, which puts 3 before 2. In a
    // battle with a side on turn a cascade is signalled even when the match is marked as handled.
    const std::vector<Case> cases = {
        {"a match of three",
         BoardType::Normal,
         P::None,
         {{RefreshType::RT_Humman, {2, 0}, three1}},
         {{1, -1}}},
        {"two kinds: the reported cell's first",
         BoardType::Normal,
         P::None,
         {{RefreshType::RT_Humman, {4, 1}, mixed}},
         {{3, 2}}},
        {"a cascade", BoardType::Normal, P::None, {{RefreshType::RT_Normal, zero, three1}}, {}},
        {"after the swap's match was reported",
         BoardType::Normal,
         P::None,
         {{RefreshType::RT_Humman, zero, three1, true}},
         {}},
        {"a special-making group waits for its partner",
         BoardType::Normal,
         P::None,
         {{RefreshType::RT_Humman, zero, four4}, {RefreshType::RT_Humman, {2, 0}, three1}},
         {{1, 4}}},
        {"a special-making group with its centre",
         BoardType::Normal,
         P::None,
         {{RefreshType::RT_Humman, {1, 2}, four4}},
         {{4, -1}}},
        {"a waiting group, then a group with its centre",
         BoardType::Normal,
         P::None,
         {{RefreshType::RT_Humman, zero, four4}, {RefreshType::RT_Humman, {1, 2}, four4}},
         {{4, 4}}},
        {"a battle cascade while a side is on turn",
         BoardType::Battle,
         P::Enemy,
         {{RefreshType::RT_Normal, zero, three1, true}},
         {{1, -1}}},
        {"a battle cascade with no side on turn",
         BoardType::Battle,
         P::None,
         {{RefreshType::RT_Normal, zero, three1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board per case also means a new signals strategy, so a group left waiting in one
        // case cannot pair with the next.
        Level({"51115", "52223", "44446"}, {}, {.boardType = c.boardType});
        Area().BattleData.ActiveBattlePlayer = c.side;
        for (const Report& r : c.reports) {
            std::vector<rw::board::Cell*> cells;
            for (BoardPos p : r.cells) {
                cells.push_back(&At(p.x, p.y));
            }
            board->MatchHandled = r.matchHandled;
            // Called on this strategy alone: the pieces stay where they are and both reports of a
            // case see the same board.
            signals->OnMatch(*board, r.type, r.lastCell, cells);
        }
        std::vector<std::pair<int, int>> got;
        for (const BusEvent& e : BusOf("OnMatchSwapEvent")) {
            got.emplace_back(static_cast<int>(e.data->Get<ChipType>(Keys::typeA)),
                             static_cast<int>(e.data->Get<ChipType>(Keys::typeB)));
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(LevelFlow, GoldComesFromGoalTilesVeinsAndWonBattles) {
    AddShippedArt();
    // Two goal tiles under a run; a ground tile keeps the level from ending.
    Level({"11123", "34342", "23434"}, {"gg...", ".....", "....d"});
    board->SetMustRefresh(0, RefreshType::RT_Normal);
    ASSERT_TRUE(Settle());

    std::vector<int> totals;
    for (const BusEvent& e : BusOf("OnResourceCollectedInMatch3Event")) {
        EXPECT_EQ(e.data->Get<std::string>(Keys::type), "Gold");
        totals.push_back(e.data->Get<int>(Keys::amount));
    }
    // The amounts are running totals, not gains: 10 after the first goal tile and 20 after the
    // second.
    EXPECT_EQ(totals, (std::vector<int>{10, 20}));
    ASSERT_EQ(BusOf("OnShowAddResourceEffect").size(), 2u);
    EXPECT_EQ(BusOf("OnShowAddResourceEffect")[0].data->Get<int>(Keys::type), 1);
    // The mini-map hears of every removed tile layer, at its cell.
    std::vector<std::pair<int, int>> removed;
    for (const BoardEvent& e : EventsOf(BoardValueType::BVT_TileGet)) {
        removed.emplace_back(e.pos.x, e.pos.y);
    }
    std::vector<std::pair<int, int>> minimap;
    for (const BusEvent& e : BusOf("OnMinimapTileChangedEvent")) {
        minimap.emplace_back(e.data->Get<int>(Keys::x), e.data->Get<int>(Keys::y));
    }
    // Both lists are compared in order, so the mini-map must get one message per removed layer and
    // in the same sequence.
    EXPECT_EQ(minimap, removed);
    // Guards against two empty lists being equal: (1,0) holds one of the goal tiles under the run.
    EXPECT_NE(std::find(minimap.begin(), minimap.end(), std::make_pair(1, 0)), minimap.end());

    bus.clear();
    // A vein's amount comes in the value and loses its fraction, 7.9 adding 7; a battle's gold
    // comes in the id. The total goes 20, 27, 227, and the last signal carries 227.
    board->SetBoardValue(BoardValueType::BVT_ReceiveResource, 0, 7.9f, BoardPos{0, 0});
    EXPECT_TRUE(BusOf("OnShowAddResourceEffect").empty()) << "a vein's gold shows no effect here";
    board->SetBoardValue(BoardValueType::BVT_WonGold, 200, 0.0f, BoardPos{2, 1});
    EXPECT_EQ(BusOf("OnShowAddResourceEffect").size(), 1u);
    ASSERT_EQ(BusOf("OnResourceCollectedInMatch3Event").size(), 2u);
    EXPECT_EQ(BusOf("OnResourceCollectedInMatch3Event")[1].data->Get<int>(Keys::amount), 227);
    EXPECT_EQ(Level().Match3Gold, 227);
}

// ---------------------------------------------------------------- the start sequence

TEST_F(LevelFlow, ThePiecesDropInAtTheStartAndTheBoardPlaysASecondLater) {
    struct Case {
        const char* name;
        bool reloaded;
        bool restored;
        std::optional<float> dropAt;
        float playsAt;
    };
    // The board plays one second after the drop: 1.5 and 2.5 for a new level, 0 and 1 after a
    // quick restart. A restored level has no drop and plays at once.
    const std::vector<Case> cases = {
        {"a new level", false, false, 1.5f, 2.5f},
        {"after a quick restart", true, false, 0.0f, 1.0f},
        {"a level restored from its save", false, true, std::nullopt, 0.0f},
    };
    AddShippedArt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level({"1234", "3412"});
        // The level counts as restored when the saved number equals the current one; -1 matches no
        // level here. This and the two board values below must be set before the strategy is
        // added, as its OnInit acts on them.
        player().SavedLevel = c.restored ? player().CurrentLevelNumber : -1;
        board->BoardState = GameBoardState::GBS_PlayStartAnim;
        // Any number but 0 will do: the check at the end shows that the start sequence resets the
        // count.
        board->RemovedChipsCount = 4;
        Add<rw::rules::StartEndSequenceStrategy>(c.reloaded);
        // Checked before a frame has run: OnInit itself hides the pieces, so they do not flash up
        // in place before they drop.
        EXPECT_EQ(PieceAlpha(1, 1), c.restored ? 1.0f : 0.0f);

        std::optional<float> dropAt;
        std::optional<float> playsAt;
        // The probe first looks after a frame, so a board that is in play straight from OnInit has
        // to be noticed here.
        if (board->BoardState == GameBoardState::GBS_Normal) {
            playsAt = 0.0f;
        }
        // The clock has run on through the former cases, so both times are taken relative to this
        // point.
        const float start = now;
        Run(3.0f, [&] {
            // The first frame with a falling piece marks the drop. The guard keeps that first
            // time, although pieces go on falling afterwards.
            if (!dropAt && rw::board::FallCellAction::FallCount() > 0) {
                dropAt = now - start;
            }
            if (!playsAt && board->BoardState == GameBoardState::GBS_Normal) {
                playsAt = now - start;
            }
        });
        if (c.dropAt) {
            ASSERT_TRUE(dropAt);
            EXPECT_NEAR(*dropAt, *c.dropAt, kTolerance);
        } else {
            EXPECT_FALSE(dropAt);
        }
        ASSERT_TRUE(playsAt);
        EXPECT_NEAR(*playsAt, c.playsAt, kTolerance);
        EXPECT_EQ(board->RemovedChipsCount, 0);
        EXPECT_EQ(PieceAlpha(1, 1), 1.0f) << "every piece shows once it is in";
    }
}

TEST_F(LevelFlow, AQuickRestartFadesThePiecesOut) {
    AddShippedArt();
    Level({"1234", "3412"});
    player().SavedLevel = player().CurrentLevelNumber; // no start show to wait for
    Add<rw::rules::StartEndSequenceStrategy>(false);
    board->SetBoardValue(BoardValueType::BVT_QuickReloadLevel);
    // Every piece must be fully faded after 0.3 s; one still half visible would fail the exact
    // comparison with 0.
    Run(0.3f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(PieceAlpha(x, y), 0.0f) << x << "," << y;
        }
    }
}

// Shipped levels played headless as the board scene plays them: once the start show is over,
// no piece is left hidden, whatever the size and shape of the first area.
class LevelStartOnShippedLevels : public rwtest::OwnEngineTest {};

TEST_F(LevelStartOnShippedLevels, EveryPieceShowsOnceTheStartIsOver) {
    for (int level : {1, 5, 6, 13}) {
        SCOPED_TRACE(level);
        rw::tools::BoardSimOptions options;
        options.level = level;
        rw::tools::BoardSim sim(options);
        ASSERT_TRUE(sim.Start()) << sim.Error();
        // The wait has to outlast the start show, which takes 2.5 s for a new level; with a
        // shorter one, pieces that are still hidden would fail the test wrongly.
        ASSERT_TRUE(sim.Play("wait 3")) << sim.Error();
        const MatchBoard* board = sim.Board();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->BoardState, GameBoardState::GBS_Normal);
        const rw::board::Mapweave::Map* map = sim.Manager()->LoadedMap();
        ASSERT_NE(map, nullptr);
        int shown = 0;
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                const rw::board::Cell* cell = map->GetCell(x, y);
                // Holes, cells without a piece and locked cells are passed over; the demand to be
                // visible applies to the pieces that remain.
                if (!cell || !cell->IsChip() || cell->Locked) {
                    continue;
                }
                const eng::GameObject* piece = cell->ChipObject.Get();
                const eng::GameObject* art = piece ? piece->FindChild("art") : nullptr;
                ASSERT_NE(art, nullptr) << x << "," << y;
                EXPECT_EQ(art->GetComponent<eng::SpriteRenderer>()->color.a, 1.0f)
                    << "hidden at " << x << "," << y;
                ++shown;
            }
        }
        // Keeps the test from passing on a map where the loop skipped nearly everything.
        EXPECT_GT(shown, 9);
    }
}

// A quest that counts cleared pieces, held when the level starts, advances by the pieces of its
// kind the level clears once the summary merges the level's counts; a level started without
// such a quest counts none.
class QuestsFromALevel : public rwtest::OwnEngineTest {};

TEST_F(QuestsFromALevel, ClearedPiecesAdvanceAQuestThatCountsThem) {
    using rw::profile::Quest;
    using Name = rw::profile::QuestsSO::QuestName;
    using Req = rw::profile::QuestsSO::QuestRequirement;
    struct Case {
        Name quest; // the player's one current quest, accepted
        Req kind;   // what its requirement counts
        bool counted;
    };
    // The two quests differ in what they count, while the board, the seed and the move are the
    // same, so a difference in the result comes from the quest alone.
    for (const Case& c : {Case{Name::QuestTitle_21, Req::Clear_X_RedPotion, true},
                          Case{Name::QuestTitle_1, Req::CompleteLevels, false}}) {
        SCOPED_TRACE(static_cast<int>(c.quest));
        rw::tools::BoardSimOptions options;
        options.mapFile = (std::filesystem::path(RUNEWICK_TEST_DATA) / "maps" / "boards" / "plain_5x5.tmx").string();
        options.seed = 7;
        // Runs on the player before the level begins, since the quest has to be held and accepted
        // at the start for the level to count pieces for it.
        options.preparePlayer = [&c](rw::profile::UserData& player) {
            // An assertion inside a lambda leaves the lambda, not the test. If the quest cannot be
            // added, the size check after Start is what ends the test.
            ASSERT_TRUE(player.AddQuest(c.quest, false));
            player.CurrentQuests.back().Accepted = true;
        };
        rw::tools::BoardSim sim(options);
        ASSERT_TRUE(sim.Start()) << sim.Error();
        rw::profile::UserData& player = *sim.Board()->Session().Player();
        ASSERT_EQ(player.CurrentQuests.size(), 1u);
        const auto& task = player.CurrentQuests[0].QuestData.Requirements.at(0);
        ASSERT_EQ(task.RequirementType, c.kind) << "the shipped quest changed";
        // Copied by value, as the amount behind the reference may change when the counts are
        // merged.
        const int before = task.CurrentAmount;

        // A row of three blue potions, the pieces the red-potion requirement counts.
        ASSERT_TRUE(sim.Play("3 3 3 4")) << sim.Error();
        // Counted from the simulation's trace instead of being fixed at 3, because cascades after
        // the move may clear more potions of this kind.
        int cleared = 0;
        std::istringstream trace(sim.Trace());
        for (std::string line; std::getline(trace, line);) {
            cleared += line.starts_with("removed ") && line.ends_with(" BluePotion");
        }
        ASSERT_GE(cleared, 3);

        rw::profile::MatchLevelData& level = sim.Board()->MatchBoardData();
        // The level keeps its own count until the summary. For the quest on completed levels it
        // must stay 0, although the same potions were cleared.
        EXPECT_EQ(level.TempQuestRequirements[Req::Clear_X_RedPotion], c.counted ? cleared : 0);
        // As the level's summary settles a won level.
        player.QuestsProgressUpdate(level);
        Quest::MergeLevelCounts(level.TempQuestRequirements, player);
        // Looked up anew through the player, so the check does not rely on the earlier reference
        // still being valid after the update.
        EXPECT_EQ(player.CurrentQuests[0].QuestData.Requirements[0].CurrentAmount, before + (c.counted ? cleared : 0));
    }
}

} // namespace
