// The board controller: its broadcasts to the strategies, its frame order under each pause,
// the refresh schedule, the settled board and the tear-down of everything it runs.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/actions/FallCellAction.h"
#include "board/input/BoardMouseStateBase.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/ui/UiSystem.h"
#include "tests/board/BoardLevelFixture.h"

namespace rwtest {
namespace {

using rw::board::BoardPauseType;
using rw::board::GameBoardState;
using rw::board::RefreshType;
using Trace = std::vector<std::string>;

// Events enter the trace as their enum number, and expectations are built with the same helper, so
// renumbering the enum does not break the tests.
std::string Name(BoardValueType type) {
    return std::to_string(static_cast<int>(type));
}

// Rules that write what the board asks into the shared trace and hand back a prepared match.
class CoreProbe : public RecordingCore {
public:
    explicit CoreProbe(Trace& trace) : _trace(trace) {}

    void CheckBoard(MatchBoard& board, std::vector<Cell*>& aDelCell) override {
        // The active area is read during the call, which is how a test sees the board switch areas
        // for one refresh and switch back afterwards.
        _trace.push_back("rules.CheckBoard area " + std::to_string(board.MatchBoardData().ActiveArea) +
                         " type " + std::to_string(static_cast<int>(board.RefreshType)));
        // The prepared match is handed out once. The next check, even one in the same frame, finds
        // nothing, so a cascade ends after one step unless the test prepares another match.
        aDelCell.insert(aDelCell.end(), nextMatch.begin(), nextMatch.end());
        nextMatch.clear();
    }
    void Update(MatchBoard&, float) override { _trace.push_back("rules.Update"); }
    // Counted and kept out of the trace, so removing hints does not disturb tests that compare the
    // whole trace.
    void DestroyHints() override { ++hintsDestroyed; }

    std::vector<Cell*> nextMatch;
    int hintsDestroyed = 0;

private:
    // Rules, strategies and actions all append to this one list through a reference, which makes
    // the order between them comparable.
    Trace& _trace;
};

// A strategy that writes every call into the shared trace; `onSetValue` lets a test act from
// inside a broadcast.
class StrategyProbe : public rw::board::IBoardStrategy {
public:
    StrategyProbe(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}

    void OnMatch(MatchBoard&, RefreshType type, BoardPos lastCell, const std::vector<Cell*>& aCell) override {
        _trace.push_back(_name + ".OnMatch " + std::to_string(static_cast<int>(type)) + " " +
                         std::to_string(lastCell.x) + "," + std::to_string(lastCell.y) + " " +
                         std::to_string(aCell.size()));
    }
    void Update(MatchBoard&, float) override { _trace.push_back(_name + ".Update"); }
    void OnInit(MatchBoard&) override {}
    void OnUnInit() override { _trace.push_back(_name + ".OnUnInit"); }
    void OnSetValue(MatchBoard& board, BoardValueType type, int id, float value, BoardPos pos) override {
        // A colon marks an event and a dot a direct call, so the prefix "A:" selects strategy A's
        // events without its updates, matches or unload call.
        _trace.push_back(_name + ":" + Name(type));
        // Stored before the hook runs: if the hook raises another event, `last` holds that inner
        // event when the outer call returns, while the trace keeps both in order of arrival.
        last = {type, id, value, pos, 0.0f};
        if (onSetValue) {
            onSetValue(board, type);
        }
    }
    void OnLevelComplete(MatchBoard&) override {}

    std::function<void(MatchBoard&, BoardValueType)> onSetValue;
    BoardEventRecord last{};

private:
    std::string _name;
    Trace& _trace;
};

// Never completes; writes its runner's name every step and notes its End.
class TraceAction : public rw::core::QAction {
public:
    TraceAction(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    void Update(float) override { _trace.push_back(_name); }
    void End() override { _trace.push_back(_name + ".End"); }

private:
    std::string _name;
    Trace& _trace;
};

// Set-up prepares the profile, the balance and a filled 6 by 6 map, but no board. Each test calls
// Start once the global state it needs, such as the audio device, is in place.
class MatchBoardTest : public BoardLevelFixture {
protected:
    void SetUp() override {
        BoardLevelFixture::SetUp();
        Player().CurrentLevelNumber = 20;
        SetBalance(20, 25, 1000);
        BuildMap(6, 6);
        Fill(0, 0, 0, 5, 5);
    }
    void TearDown() override {
        // The count of falling pieces is shared by all boards, and tests set it by hand. Resetting
        // it here keeps a test that stops early from leaving the next board believing a piece
        // still falls.
        rw::board::FallCellAction::FallCount() = 0;
        BoardLevelFixture::TearDown();
    }

    // A set-up board whose rules and strategies write into `trace`.
    void Start(int strategies = 3) {
        // This replaces any earlier board, so a test that starts several calls UnInit on the old
        // one first.
        board = std::make_unique<MatchBoard>();
        auto rules = std::make_unique<CoreProbe>(trace);
        // The raw pointer is taken before ownership moves to the board. It and the entries in
        // `probes` are usable only until UnInit, which drops the rules and the strategies.
        probe = rules.get();
        board->MatchCore = std::move(rules);
        for (int i = 0; i < strategies; ++i) {
            // Strategies are named by position: 0 is A, 1 is B, 2 is C.
            auto s = std::make_unique<StrategyProbe>(std::string(1, static_cast<char>('A' + i)), trace);
            probes.push_back(s.get());
            board->AddBoardStrategy(std::move(s));
        }
        board->Init(map.get(), camera, nullptr);
        // Goal tiles are left over, so a board that settles stays in its normal state and does not
        // count as won.
        board->MatchBoardData().BadgeStatistic.TotalLevelTiles = 5;
        // Whatever Init wrote is dropped, so every trace begins with the test's own steps.
        trace.clear();
    }

    Trace Only(const std::string& prefix) const {
        Trace found;
        for (const auto& line : trace) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a plain prefix test.
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    Trace trace;
    CoreProbe* probe = nullptr;
    std::vector<StrategyProbe*> probes;
};

TEST_F(MatchBoardTest, BroadcastGoesInListOrderAndANestedEventReachesEveryStrategyFirst) {
    Start();
    // B answers the first event by raising a second one. The type check is needed because B
    // receives its own nested event too, and without it would raise another without end.
    probes[1]->onSetValue = [](MatchBoard& b, BoardValueType type) {
        if (type == BoardValueType::BVT_CheckGems) {
            b.SetBoardValue(BoardValueType::BVT_ChipFall);
        }
    };
    board->SetBoardValue(BoardValueType::BVT_CheckGems);
    const std::string gems = Name(BoardValueType::BVT_CheckGems);
    const std::string fall = Name(BoardValueType::BVT_ChipFall);
    // The inner event runs through A, B and C before the outer one moves on, so C hears of the
    // fall before the gem check that caused it. A strategy cannot rely on seeing events in the
    // order they were raised.
    EXPECT_EQ(trace, (Trace{"A:" + gems, "B:" + gems, "A:" + fall, "B:" + fall, "C:" + fall, "C:" + gems}));

    board->SetBoardValue(BoardValueType::BVT_TileGet, 7, 2.5f, {3, 4});
    EXPECT_EQ(probes[2]->last.id, 7);
    EXPECT_FLOAT_EQ(probes[2]->last.value, 2.5f);
    EXPECT_EQ(probes[2]->last.pos, (BoardPos{3, 4}));
    // The current value stays at the last event after its broadcast has ended.
    EXPECT_EQ(board->CurrentBoardValue(), BoardValueType::BVT_TileGet);
}

TEST_F(MatchBoardTest, FrameStepOrderFollowsThePause) {
    struct Case {
        BoardPauseType pause;
        Trace expected;
    };
    // The rules step first, then the strategies in list order, then the board's runner and last
    // the power-up runner. An input pause leaves this whole; a strategy pause drops the rules
    // along with the strategies, and an action pause drops both runners.
    const Trace all = {"rules.Update", "A.Update", "B.Update", "board runner", "power-up runner"};
    const Case cases[] = {
        {BoardPauseType::BPT_None, all},
        {BoardPauseType::BPT_Input, all},
        {BoardPauseType::BPT_Strategys, {"board runner", "power-up runner"}},
        {BoardPauseType::BPT_Actions, {"rules.Update", "A.Update", "B.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pause));
        // The old pointers belong to strategies that the previous pass's UnInit has dropped, so
        // they go before Start adds new ones.
        probes.clear();
        Start(2);
        board->AddParalelAction(std::make_shared<TraceAction>("board runner", trace));
        board->PowerUpWorker.AddParalelAction(std::make_shared<TraceAction>("power-up runner", trace));
        board->PauseType = c.pause;
        trace.clear();
        board->Update(kDt);
        EXPECT_EQ(trace, c.expected);
        // The lines this writes, such as the runners' ends, are cleared by the next Start.
        board->UnInit();
    }
}

TEST_F(MatchBoardTest, MatchBroadcastRemovesHintsAndTheSoundStopsRisingAtEight) {
    // Sounds of this engine only: hooks another test left behind point at its root object.
    rw::core::MusicManager::SetHooks({});
    // This device plays nothing but records each one-shot by clip name, so the sounds can be read
    // back in order.
    auto device = std::make_shared<eng::NullAudioDevice>();
    eng::Audio::SetDevice(device);
    const auto savedRoot = eng::Assets::Root();
    eng::Assets::SetRoot(temp->path());
    // The empty root makes every name a stand-in, which says so.
    log.ExpectWarning("Missing art: sound match_create_");
    rw::core::MusicManager::LoadSounds();
    Start(1);

    const std::vector<Cell*> cells = {map->GetCell(0, 0), map->GetCell(1, 0), map->GetCell(2, 0)};
    // No refresh settles the board between these calls, so the cascade counter climbs with each
    // one. Matches 1 to 8 play sounds 1 to 8, while 9 and 10 repeat sound 8; after the reset the
    // eleventh starts again at 1.
    for (int i = 0; i < 10; ++i) {
        board->OnMatch(RefreshType::RT_None, {0, 0}, cells);
    }
    board->ResetCascadeCounter();
    board->OnMatch(RefreshType::RT_None, {0, 0}, cells);

    std::vector<std::string> sounds;
    for (const auto& shot : device->RecordsOf(eng::AudioRecord::Kind::OneShot)) {
        sounds.push_back(shot.clip);
    }
    const std::vector<std::string> expected = {"match_create_1", "match_create_2", "match_create_3",
                                               "match_create_4", "match_create_5", "match_create_6",
                                               "match_create_7", "match_create_8", "match_create_8",
                                               "match_create_8", "match_create_1"};
    EXPECT_EQ(sounds, expected);
    EXPECT_EQ(probe->hintsDestroyed, 11) << "every match removes the hints, whoever reacts to it";
    EXPECT_EQ(Only("A.OnMatch").front(), "A.OnMatch 0 0,0 3");

    // The board goes first, while its audio device and asset root are still in place; both are
    // global and must be put back for later tests.
    board->UnInit();
    board.reset();
    eng::Audio::SetDevice(nullptr);
    eng::Assets::SetRoot(savedRoot);
}

TEST_F(MatchBoardTest, ScheduledAreasAreRefreshedOnceEachAsTheActiveArea) {
    Start(1);
    rw::profile::FieldAreaData second;
    second.Index = 1;
    second.BoundRectTL = {0, 0};
    second.BoundRectRB = {2, 2};
    second.CalcCenter();
    // Area 1 is added beside the active area 0, so a refresh of it has to switch the active area
    // for a while.
    board->MatchBoardData().AreaData.Set(1, second);

    probe->nextMatch = {map->GetCell(0, 0), map->GetCell(1, 0), map->GetCell(2, 0)};
    // Minus one stands for the active area, here 0, so this call and the next schedule the same
    // area twice. It is still checked once, and the later RT_Normal does not replace the type of
    // the player's swap.
    board->SetMustRefresh(-1, RefreshType::RT_Humman);
    board->SetMustRefresh(0, RefreshType::RT_Normal);
    board->SetMustRefresh(1, RefreshType::RT_Normal);
    board->Update(kDt);

    // Area 0 is checked with the swap's type, 2. Its refresh then resets the type to RT_None, so
    // area 1 shows 0 although RT_Normal was asked for it.
    EXPECT_EQ(Only("rules.CheckBoard"),
              (Trace{"rules.CheckBoard area 0 type 2", "rules.CheckBoard area 1 type 0"}))
        << "a player's swap keeps its type until the active area's refresh, which resets it";
    // One call only: area 0 used up the prepared match, and an area with no match tells the
    // strategies nothing.
    EXPECT_EQ(Only("A.OnMatch"), (Trace{"A.OnMatch 2 0,0 3"}));
    EXPECT_TRUE(board->MatchHandled);
    EXPECT_EQ(board->MatchBoardData().ActiveArea, 0) << "the real active area comes back";
    EXPECT_EQ(board->RefreshType, RefreshType::RT_None);

    trace.clear();
    board->Update(kDt);
    EXPECT_TRUE(Only("rules.CheckBoard").empty()) << "the schedule is empty once run";
}

TEST_F(MatchBoardTest, FallingPiecesRefreshTheActiveAreaAndOnlyAStillBoardSettles) {
    Start(1);
    // A single prepared cell is enough for the board to count a match, which lifts the cascade
    // counter to 1 for the reset checked at the end.
    probe->nextMatch = {map->GetCell(0, 0)};
    board->SetMustRefresh(-1, RefreshType::RT_Normal);
    board->Update(kDt);
    ASSERT_EQ(board->CascadeCounter(), 1);

    // No piece really falls; the shared count alone tells the board that one does.
    rw::board::FallCellAction::FallCount() = 1;
    trace.clear();
    for (int i = 0; i < 3; ++i) {
        board->Update(kDt);
    }
    EXPECT_EQ(Only("rules.CheckBoard").size(), 3u) << "unscheduled, every frame while a piece falls";
    EXPECT_TRUE(Only("A:" + Name(BoardValueType::BVT_CascadesFinished)).empty());

    rw::board::FallCellAction::FallCount() = 0;
    trace.clear();
    // This board has no area 1, hence the unknown-area warning expected below. Even with nothing
    // falling, such a refresh must not report the cascades as finished.
    board->SetMustRefresh(1, RefreshType::RT_Normal);
    board->Update(kDt);
    EXPECT_TRUE(Only("A:" + Name(BoardValueType::BVT_CascadesFinished)).empty())
        << "another area's refresh only looks for matches";
    log.ExpectWarning(std::string(MatchBoard::UnknownAreaText));

    // Now everything needed to settle is there: the active area is refreshed, no match is found
    // and nothing falls. The event comes once and the cascade counter drops from 1 to 0.
    board->SetMustRefresh(-1, RefreshType::RT_Normal);
    board->Update(kDt);
    EXPECT_EQ(Only("A:" + Name(BoardValueType::BVT_CascadesFinished)).size(), 1u);
    EXPECT_EQ(board->CascadeCounter(), 0);
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Normal) << "goal tiles remain";
}

TEST_F(MatchBoardTest, ClearedChallengeBoardWinsAndReportsASecondLater) {
    Start(1);
    board->MatchBoardData().ActiveAreaData()->BoardType = BoardType::Challenge;
    map->GetCell(2, 2)->ChipType = ChipType::Wood;
    board->SetMustRefresh(-1, RefreshType::RT_Normal);
    board->Update(kDt);
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Normal) << "a piece is left";

    // Emptying every cell, the wood one included, is what wins here. The goal tiles set in Start
    // are still outstanding, so a challenge board does not wait for them.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            map->GetCell(x, y)->ChipType = ChipType::None;
        }
    }
    board->SetMustRefresh(-1, RefreshType::RT_Normal);
    board->Update(kDt);
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Win);
    // Input is paused at the win, but the frame steps keep running under this pause, so the
    // delayed report can still arrive.
    EXPECT_EQ(board->PauseType, BoardPauseType::BPT_Input);
    const std::string cleared = "A:" + Name(BoardValueType::BVT_AllChipsCleared);
    // At 0.9 seconds the report is not due; 0.2 more makes 1.1 and passes the one-second mark. The
    // margin on both sides keeps frame rounding from deciding the result.
    Advance(0.9f);
    EXPECT_TRUE(Only(cleared).empty());
    Advance(0.2f);
    EXPECT_EQ(Only(cleared).size(), 1u);
}

// On a battle board the first settled refresh after a fall ends the move: an extra move the
// player was given (PlayerMovesAgain) lets the player leave again; a refresh with no fall
// before it changes nothing, nor does it open a closed exit.
TEST_F(MatchBoardTest, ABattleBoardSettlingAfterAFallOpensTheExitAfterAnExtraMove) {
    using Exit = rw::profile::AllowExitType;
    struct Case {
        Exit before;
        bool fell;
        Exit after;
    };
    for (const Case c : {Case{Exit::PlayerMovesAgain, true, Exit::Allow},
                         Case{Exit::PlayerMovesAgain, false, Exit::PlayerMovesAgain},
                         Case{Exit::NotAllow, true, Exit::NotAllow}}) {
        // Both inputs go into one number for the failure message: the last digit is 1 if a piece
        // fell, and the digits before it are the exit state.
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + c.fell);
        // There is no board on the first pass; later passes tear the old one down before Start
        // replaces it.
        if (board) {
            board->UnInit();
        }
        Start(1);
        rw::profile::FieldAreaData* area = board->MatchBoardData().ActiveAreaData();
        ASSERT_NE(area, nullptr);
        area->BoardType = BoardType::Battle;
        area->BattleData._allowExit = c.before;
        if (c.fell) {
            // One frame with a falling piece lets the board note the fall. The count then returns
            // to 0, so the scheduled refresh below is the first settled one after it.
            rw::board::FallCellAction::FallCount() = 1;
            board->Update(kDt); // refreshed while the piece falls
            rw::board::FallCellAction::FallCount() = 0;
        }
        board->SetMustRefresh(-1, RefreshType::RT_Normal);
        board->Update(kDt);
        EXPECT_EQ(static_cast<int>(area->BattleData._allowExit), static_cast<int>(c.after));
    }
}

TEST_F(MatchBoardTest, HoverFollowsThePointerAndOffTheBoardIsMinusOne) {
    Start(1);
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // Turns a cell into the pointer position that hovers over it. The camera's point counts y from
    // the top, so it is flipped: on a screen 600 high, 150 from the top becomes 450 from the
    // bottom.
    auto pointAt = [&](int x, int y) {
        // The board's screen positions grow upward from the bottom left.
        const eng::Vec2 p = camera->WorldToScreenPoint(CellWorld(x, y), screen);
        return eng::Vec3{p.x, screen.y - p.y, 0};
    };
    const std::string enter = "A:" + Name(BoardValueType::BVT_OnCellMouseEnter);
    const std::string leave = "A:" + Name(BoardValueType::BVT_OnCellMouseLeave);

    board->MousePos = pointAt(2, 3);
    // A step of zero seconds still handles the pointer, so hovering is tested without moving any
    // timer.
    board->Update(0.0f);
    ASSERT_EQ(board->CellOnMouse.Get(), map->GetCell(2, 3));
    EXPECT_EQ(probes[0]->last.pos, (BoardPos{2, 3}));
    EXPECT_TRUE(map->GetCell(2, 3)->MouseOverAction) << "a hoverable piece lifts";

    trace.clear();
    board->MousePos = pointAt(4, 1);
    board->Update(0.0f);
    // The old cell is left before the new one is entered, so a strategy never has two hovered
    // cells at once.
    EXPECT_EQ(Only("A:"), (Trace{leave, enter}));
    EXPECT_EQ(board->CellOnMouse.Get(), map->GetCell(4, 1));

    trace.clear();
    board->MousePos = MatchBoard::NoMousePos;
    board->Update(0.0f);
    // Moving off the board also sends an enter event, with the position (-1, -1). A strategy must
    // check for that before using the position to look up a cell.
    EXPECT_EQ(Only("A:"), (Trace{leave, enter}));
    EXPECT_EQ(probes[0]->last.pos, (BoardPos{-1, -1}));
    EXPECT_FALSE(board->CellOnMouse);

    trace.clear();
    board->Update(0.0f);
    EXPECT_TRUE(Only("A:").empty()) << "no change, no event";
}

TEST_F(MatchBoardTest, TearDownEndsEveryTimerAndTheStrategiesHearTheUnloadFirst) {
    Start(2);
    bool fired = false;
    auto timer = [&fired] { fired = true; };
    // One half-second timer goes on each runner. Both write to a local variable of this test, so
    // neither may outlive the board.
    board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(timer, 0.5f));
    board->PowerUpWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(timer, 0.5f));
    board->AddParalelAction(std::make_shared<TraceAction>("board runner", trace));
    board->PowerUpWorker.AddParalelAction(std::make_shared<TraceAction>("power-up runner", trace));
    eng::GameObject* effects = board->EffectsContainer.Get();
    ASSERT_NE(effects, nullptr);
    // One frame runs first, so the actions are already in progress when the tear-down comes.
    board->Update(kDt);
    trace.clear();

    board->UnInit();
    const std::string unload = Name(BoardValueType::BVT_UnloadLevel);
    // Both runners end before any strategy is told. Then all strategies hear the unload event, and
    // only after that are they closed one by one, so during the event the whole list is still
    // present.
    EXPECT_EQ(trace, (Trace{"board runner.End", "power-up runner.End", "A:" + unload, "B:" + unload,
                            "A.OnUnInit", "B.OnUnInit"}));
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Unloading);
    EXPECT_FALSE(board->MatchCore);
    EXPECT_FALSE(board->MouseState);
    EXPECT_TRUE(board->Strategies().empty());

    trace.clear();
    // A full second is well past the half-second delay, so a timer that had survived would fire
    // here.
    Advance(1.0f);
    EXPECT_FALSE(fired) << "no timer of the board outlives it";
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(board->EffectsContainer);
    board.reset();
}

TEST_F(MatchBoardTest, AStrategyMayTearTheBoardDownFromItsOwnHandler) {
    Start(3);
    // UnInit runs while the gem broadcast is still walking the list. It sends the unload event to
    // every strategy and then empties the list, so the outer loop must cope with the list
    // vanishing under it.
    probes[0]->onSetValue = [](MatchBoard& b, BoardValueType type) {
        if (type == BoardValueType::BVT_CheckGems) {
            b.UnInit();
        }
    };
    board->AddParalelAction(std::make_shared<TraceAction>("board runner", trace));
    board->SetBoardValue(BoardValueType::BVT_CheckGems);
    const std::string unload = Name(BoardValueType::BVT_UnloadLevel);
    // B hears the nested unload event but never the gem check, as the list is gone before its turn
    // comes.
    EXPECT_EQ(Only("B:"), (Trace{"B:" + unload})) << "the interrupted broadcast stops with the list";
    EXPECT_EQ(Only("A.OnUnInit").size(), 1u);
    // A frame and the destructor still follow on a board that is already torn down; the test asks
    // only that both get through.
    board->Update(kDt);
    board.reset();
}

} // namespace
} // namespace rwtest
