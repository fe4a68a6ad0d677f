// The board scene's match manager: the build once the map and the canvas are there, the
// strategies from the factory in broadcast order, the loader hidden a tenth of a second after
// the build, touches to the input state, the quick restart, and a tear-down that leaves no
// timer of the board running.

#include "board/MatchManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "board/BoardShaker.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/GetCellAction.h"
#include "board/input/BoardMouseStateBase.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "hud/RunningLevel.h"
#include "rules/BoardFactory.h"
#include "rules/strategies/BackgroundStrategy.h"
#include "rules/strategies/BattleLevelStrategy.h"
#include "rules/strategies/BoardItemsStrategy.h"
#include "rules/strategies/CaveLevelStrategy.h"
#include "rules/strategies/CrateStrategy.h"
#include "rules/strategies/EffectsStrategy.h"
#include "rules/strategies/FogStrategy.h"
#include "rules/strategies/GemBlockerStrategy.h"
#include "rules/strategies/ItemInRockStrategy.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "rules/strategies/PortalStrategy.h"
#include "rules/strategies/PowerUpStrategy.h"
#include "rules/strategies/ResourceVeinStrategy.h"
#include "rules/strategies/ResourcesStrategy.h"
#include "rules/strategies/SaveLoadStrategy.h"
#include "rules/strategies/SecretCaveEntranceStrategy.h"
#include "rules/strategies/SignalsStrategy.h"
#include "rules/strategies/StartEndSequenceStrategy.h"
#include "rules/strategies/StatisticStrategy.h"
#include "rules/strategies/TreasureChestStrategy.h"
#include "tests/board/BoardLevelFixture.h"
#include "tests/rules/AsciiBoard.h"
#include "tests/support/TestFiles.h"

namespace rwtest {
namespace {

using rw::board::BoardPauseType;
using rw::board::GameBoardState;
using rw::board::MatchManager;
using Trace = std::vector<std::string>;

// Values are logged by enum number, so expected lines must be built through Name too, as in "A:" +
// Name(type).
std::string Name(BoardValueType type) {
    return std::to_string(static_cast<int>(type));
}

// Writes set-up, tear-down and broadcast values into one trace shared by all strategies, which
// makes the order between them visible. Lifecycle lines use a dot ("A.OnInit") and values a colon
// ("A:" plus a number), so the prefix "A:" picks out values alone. OnMatch, Update and
// OnLevelComplete stay silent; if Update logged, the checks for an empty trace would fail as soon
// as frames ran.
class ManagedStrategy : public rw::board::IBoardStrategy {
public:
    ManagedStrategy(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    void OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) override {}
    void Update(MatchBoard&, float) override {}
    void OnInit(MatchBoard&) override { _trace.push_back(_name + ".OnInit"); }
    void OnUnInit() override { _trace.push_back(_name + ".OnUnInit"); }
    void OnSetValue(MatchBoard&, BoardValueType type, int, float, BoardPos) override {
        _trace.push_back(_name + ":" + Name(type));
    }
    void OnLevelComplete(MatchBoard&) override {}

private:
    std::string _name;
    // Held by reference: the vector must outlive the strategy, because OnUnInit still writes to it
    // during tear-down.
    Trace& _trace;
};

// The input state as the manager feeds it; positions as "x,y".
class InputProbe : public rw::board::BoardMouseStateBase {
public:
    InputProbe(MatchBoard* board, Trace& trace) : BoardMouseStateBase(board), _trace(trace) {}
    void MouseDown(eng::Vec2 pos, int button) override { Note("down", pos, button); }
    void MouseMove(eng::Vec2 pos) override { Note("move", pos, -1); }
    void MouseUp(eng::Vec2 pos, int button) override { Note("up", pos, button); }
    void MouseDoubleClick(eng::Vec2 pos) override { Note("double", pos, -1); }
    void OnDestroy() override {}

private:
    // Coordinates are cut to whole numbers, and a button of -1 marks events that have none. A
    // press at (100, 200) with button 0 gives "down 100,200 b0", a move there gives "move
    // 100,200".
    void Note(const char* what, eng::Vec2 pos, int button) {
        std::string line = std::string(what) + " " + std::to_string(static_cast<int>(pos.x)) + "," +
                           std::to_string(static_cast<int>(pos.y));
        if (button >= 0) {
            line += " b" + std::to_string(button);
        }
        _trace.push_back(line);
    }
    Trace& _trace;
};

class MatchManagerTest : public EngineTest {
protected:
    // The base set-up runs first because engine() and temp are used right after it. The asset root
    // is saved before it is replaced, so that TearDown can put it back. Level file, profile data
    // and board factory are all in place before a test builds its scene.
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(temp->path());
        // One row of edge over three rows of pieces, five wide. No two equal pieces are neighbours
        // along a row or a column.
        WriteLevel("tiny", {"#####", "12312", "31231", "12312"});
        // The root object lives across scenes, as in the game.
        eng::GameObject* rootObject = engine().CreateGameObject("GameManager");
        engine().DontDestroyOnLoad(rootObject);
        root = rootObject->AddComponent<rw::core::GameManager>();
        // The helper is added only when the root has none yet, so there is one and the root points
        // at it.
        if (!root->projectHelper) {
            root->projectHelper = rootObject->AddComponent<rw::core::ProjectCoreHelper>();
        }
        root->GameData = std::make_shared<rw::profile::GameData>();
        // The name "tiny" leads to Levels/tiny.tmx written above, and 20 is the number of moves
        // that the session test expects. Changing the row means changing that test.
        root->GameData->LevelsData.dataArray = {{1, "tiny", 20, 1000, false, "", ""}};
        root->Player().CurrentLevelNumber = 1;
        // The factory is static and its lambda captures this fixture, so it has to be reset in
        // TearDown; otherwise a later build would write into a destroyed test.
        MatchManager::SetBoardFactory({
            .matchCore = [](MatchBoard&) { return std::make_unique<RecordingCore>(); },
            .strategies =
                [this](const MatchManager::StrategySetup& setup) {
                    // One entry is added per call, so the size of setups counts the builds. The
                    // copy also keeps the session handed to the strategies for later comparison.
                    setups.push_back(setup);
                    std::vector<std::unique_ptr<rw::board::IBoardStrategy>> list;
                    for (const char* name : {"A", "B", "C"}) {
                        list.push_back(std::make_unique<ManagedStrategy>(name, trace));
                    }
                    return list;
                },
        });
        ListenBus();
    }
    // The factory goes first, while the fixture it captured still exists. The asset root is put
    // back last, once the base class has finished with the engine.
    void TearDown() override {
        MatchManager::ResetBoardFactory();
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // A level map of the shipped tile sets under Levels/ of the test's asset folder.
    void WriteLevel(const std::string& name, const std::vector<std::string>& rows) {
        // The width comes from the first row alone, so there must be at least one row and all rows
        // must be equally long; otherwise the layers would not hold w times h tiles.
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows[0].size());
        std::vector<int> base, chips, edges;
        for (const auto& row : rows) {
            for (char c : row) {
                const bool edge = c == '#';
                // Each character adds one entry to all three lists, which keeps them aligned. A
                // '#' is an edge tile with 0, the empty tile, in the other two layers; any other
                // character is an empty cell with a chip of that type. For "tiny" that makes 5
                // edges and 15 chips.
                base.push_back(edge ? 0 : ascii::CellsGid({{"cell_type", "empty"}}));
                // The temporary string lives until the end of the whole statement, so its c_str()
                // is still valid while CellsGid runs.
                chips.push_back(edge ? 0 : ascii::CellsGid({{"chip_type", std::string(1, c).c_str()}}));
                edges.push_back(edge ? ascii::EdgeGid() : 0);
            }
        }
        std::ostringstream text;
        text << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
             << R"(renderorder="right-down" width=")" << w << "\" height=\"" << h
             << R"(" tilewidth="62" tileheight="62" infinite="0">)" << ascii::ShippedTileSets()
             << ascii::Layer("Main", w, h, base) << ascii::Layer("Game Pieces", w, h, chips)
             << ascii::Layer("Edges", w, h, edges) << "</map>";
        WriteFile(temp->path() / "Levels" / (name + ".tmx"), text.str());
    }

    // The board scene as the game builds it, without its UI.
    void BuildScene(bool withCanvas = true) {
        eng::GameObject* cam = engine().CreateGameObject("Main Camera");
        cam->tag = eng::Camera::MainCameraTag;
        cam->AddComponent<eng::Camera>();
        if (withCanvas) {
            AddCanvas();
        }
        auto* loader = engine().CreateGameObject("MapLoader")->AddComponent<rw::board::MapLoader>();
        boardObject = engine().CreateGameObject("Board");
        backgroundObject = engine().CreateGameObject("Background");
        managerObject = engine().CreateGameObject("MatchManager");
        manager = managerObject->AddComponent<MatchManager>();
        manager->Map = loader;
        manager->boardObject = boardObject;
        manager->backgroundObject = backgroundObject;
    }
    void AddCanvas() {
        engine().CreateGameObject(MatchManager::CanvasObjectName)->AddComponent<eng::Canvas>();
    }

    // Returns the outcome instead of asserting, so callers wrap it in ASSERT_TRUE and stop before
    // they use a board that is not there.
    bool Ready() {
        return RunUntil([&] { return manager->MapInitialized(); }, 120, "the board initialised");
    }

    // Engine time, not wall-clock time, so measured delays do not depend on the speed of the
    // machine.
    double Now() { return engine().time().time; }

    // rfind with position 0 tests only the start of the line. Order and duplicates are kept, so
    // the size of the result is a count of events. As it compares beginnings, "A:1" would match
    // "A:12" as well.
    Trace Only(const std::string& prefix) const {
        Trace found;
        for (const auto& line : trace) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Board pixels (origin bottom left) of a window point.
    eng::Vec2 Flip(eng::Vec2 window) const { return {window.x, eng::UiSystem::ScreenSize().y - window.y}; }

    // Plain pointers to engine objects. The manager and the objects below it are null until
    // BuildScene has run, and dangle once the engine has destroyed them.
    rw::core::GameManager* root = nullptr;
    MatchManager* manager = nullptr;
    eng::GameObject* managerObject = nullptr;
    eng::GameObject* boardObject = nullptr;
    eng::GameObject* backgroundObject = nullptr;
    Trace trace;
    std::vector<MatchManager::StrategySetup> setups;
    // Bus events in order, with the game time they came at.
    std::vector<std::pair<std::string, double>> bus;

private:
    // Listens to two channels only, so the size of bus is an exact count of these events. Called
    // in SetUp, before a scene exists, so that the first event is not missed.
    void ListenBus() {
        for (rw::core::EventChannel* channel :
             {&rw::core::EventManager::OnBoardTypeSet, &rw::core::EventManager::OnHideLoaderEvent}) {
            // The name is copied into a string that the handler keeps for itself.
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(
                channel, [this, name](const rw::core::EventDataPtr&) { bus.emplace_back(name, Now()); });
        }
    }
    std::filesystem::path _savedRoot;
};

TEST_F(MatchManagerTest, BuildsOnceTheCanvasExistsAndHidesTheLoaderATenthLater) {
    BuildScene(false);
    ASSERT_TRUE(RunUntil([&] { return manager->LoadedMap() != nullptr; }, 60, "the map"));
    // The map is loaded by now, so during these steps the canvas is the only thing the build still
    // lacks.
    Step(30);
    EXPECT_TRUE(trace.empty()) << "no build without the UI canvas";
    EXPECT_TRUE(manager->IsLoading());

    AddCanvas();
    // The first line in the trace comes from a strategy's OnInit, which makes a filled trace the
    // sign that the build has run.
    ASSERT_TRUE(RunUntil([&] { return !trace.empty(); }, 30, "the build"));
    const double built = Now();
    EXPECT_EQ(Only("A.OnInit").size() + Only("B.OnInit").size() + Only("C.OnInit").size(), 3u);
    EXPECT_EQ(trace.front(), "A.OnInit") << "strategies set up in list order";
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].boardObject, boardObject);
    EXPECT_EQ(setups[0].backgroundObject, backgroundObject);
    EXPECT_FALSE(setups[0].reloaded);

    MatchBoard* board = manager->GetBoard();
    ASSERT_NE(board, nullptr);
    // BuildScene creates a bare Board object, so the shaker found here was added by the build.
    EXPECT_NE(boardObject->GetComponent<rw::board::MatchBoardShaker>(), nullptr);
    EXPECT_EQ(board->BoardShaker.Get(), boardObject->GetComponent<rw::board::MatchBoardShaker>());
    ASSERT_TRUE(board->EffectsContainer);
    EXPECT_EQ(board->EffectsContainer->transform().parent(), &managerObject->transform());
    EXPECT_NE(board->GetCanvas(), nullptr);
    EXPECT_EQ(board->MapData, manager->LoadedMap());

    ASSERT_TRUE(Ready());
    ASSERT_EQ(bus.size(), 2u);
    EXPECT_EQ(bus[0].first, "OnBoardTypeSet") << "the board type is told before the loader goes";
    EXPECT_EQ(bus[1].first, "OnHideLoaderEvent");
    // The start is read after the step in which the build was seen, so the measured gap can be off
    // by about a frame. With a delay of 0.1 and a build seen at 1.00, an event between 1.08 and
    // 1.12 passes.
    EXPECT_NEAR(bus[1].second - built, MatchManager::InitializedDelay, 0.02);
    EXPECT_FALSE(manager->IsLoading());
    rw::core::ProjectCoreHelper* helper = root->projectHelper.Get();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->matchManager.Get(), manager);
}

// Checks the list in isolation first, then through a whole board scene. Adding, removing or moving
// a strategy in the factory means changing the table below as well.
TEST_F(MatchManagerTest, TheGameFactoryBuildsTheTwentyStrategiesInBroadcastOrder) {
    eng::GameObject* board = engine().CreateGameObject("Board");
    auto list = rw::rules::CreateBoardStrategies({board, nullptr, true, nullptr});
    const std::vector<const std::type_info*> order = {
        &typeid(rw::rules::ItemInRockStrategy),  &typeid(rw::rules::SaveLoadStrategy),
        &typeid(rw::rules::CrateStrategy),       &typeid(rw::rules::FogStrategy),
        &typeid(rw::rules::StatisticStrategy),   &typeid(rw::rules::BackgroundStrategy),
        &typeid(rw::rules::ObstaclesStrategy),   &typeid(rw::rules::PortalStrategy),
        &typeid(rw::rules::SignalsStrategy),     &typeid(rw::rules::TreasureChestStrategy),
        &typeid(rw::rules::ResourcesStrategy),   &typeid(rw::rules::ResourceVeinStrategy),
        &typeid(rw::rules::PowerUpStrategy),     &typeid(rw::rules::StartEndSequenceStrategy),
        &typeid(rw::rules::EffectsStrategy),     &typeid(rw::rules::BoardItemsStrategy),
        &typeid(rw::rules::CaveLevelStrategy),   &typeid(rw::rules::SecretCaveEntranceStrategy),
        &typeid(rw::rules::BattleLevelStrategy), &typeid(rw::rules::GemBlockerStrategy),
    };
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same counter.
    ASSERT_EQ(list.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // typeid on the dereferenced pointer gives the type of the actual object, so a subclass in
        // that position would fail too.
        EXPECT_EQ(typeid(*list[i]), *order[i]) << "position " << i;
    }

    // The game's wiring builds real rules for the board; a fresh board scene gets them.
    MatchManager::SetBoardFactory(rw::rules::MakeBoardFactory());
    BuildScene();
    ASSERT_TRUE(Ready());
    // The fixture's own factory would have put a RecordingCore here, so the cast shows that the
    // real rules are in use.
    EXPECT_NE(dynamic_cast<rw::rules::MatchStrategy*>(manager->GetBoard()->MatchCore.get()), nullptr);
    EXPECT_EQ(manager->GetBoard()->Strategies().size(), 20u);
}

TEST_F(MatchManagerTest, MissingOrBrokenMapsBuildNothing) {
    // Expected messages are announced before the steps that log them.
    log.ExpectError(std::string(MatchManager::MapNotSetText));
    BuildScene();
    // Taken away before the first Step, so the manager has no map loader when it comes to look for
    // one.
    manager->Map = nullptr;
    Step(20);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(bus.empty()) << "the loader stays without a map loader";

    // A broken level: no root flow to go back to, so the loader goes and nothing is built.
    engine().Destroy(managerObject);
    Step();
    root->GameData->LevelsData.dataArray[0].filename = "no_such_level";
    log.ExpectWarning("Asset not found: Levels/no_such_level");
    log.ExpectError(std::string(rw::board::MapLoader::NotFoundText));
    log.ExpectError(std::string(MatchManager::MapFailedText));
    BuildScene();
    Step(30);
    EXPECT_TRUE(Only("A.OnInit").empty());
    EXPECT_FALSE(manager->MapInitialized());
    // A single event: the board type is not announced for a board that was not built, but the
    // loader is still hidden.
    EXPECT_EQ(bus.size(), 1u);
    EXPECT_EQ(bus.back().first, "OnHideLoaderEvent");
}

// A mouse moved over the board without a press points at a cell (the obstacle pop-up's hover);
// no press reaches the input state, and a pointer that does not move changes nothing.
TEST_F(MatchManagerTest, AMouseMovedWithoutAPressIsTheBoardsHover) {
    BuildScene();
    ASSERT_TRUE(Ready());
    MatchBoard* board = manager->GetBoard();
    // Put in after the board is ready, in place of the state it had, so the probe sees what the
    // manager passes on from here.
    board->MouseState = std::make_shared<InputProbe>(board, trace);
    trace.clear();
    eng::Input& input = engine().input();
    // Two steps let the pointer position settle before it is taken as the reference for the
    // comparison below.
    Step(2);
    const eng::Vec3 still = board->MousePos;
    Step(3);
    EXPECT_EQ(board->MousePos.x, still.x);
    EXPECT_EQ(board->MousePos.y, still.y);

    const eng::Vec2 p{120, 240};
    input.PointerMove(p);
    Step();
    EXPECT_EQ(board->MousePos.x, Flip(p).x);
    EXPECT_EQ(board->MousePos.y, Flip(p).y);
    EXPECT_TRUE(Only("down").empty());
    EXPECT_TRUE(Only("move").empty());
}

TEST_F(MatchManagerTest, TouchesReachTheInputStateWithDoubleTapsBeforeTheirRelease) {
    BuildScene();
    ASSERT_TRUE(Ready());
    MatchBoard* board = manager->GetBoard();
    board->MouseState = std::make_shared<InputProbe>(board, trace);
    trace.clear();
    eng::Input& input = engine().input();
    const eng::Vec2 p{100, 200};
    // Window y counts from the top and board y from the bottom: in a window 800 high, y 200
    // becomes 600. The expected text cuts to whole numbers just as the probe does.
    const eng::Vec2 f = Flip(p);
    const std::string at =
        std::to_string(static_cast<int>(f.x)) + "," + std::to_string(static_cast<int>(f.y));

    // The finger stays down for a second step before the release. One tap is expected to give one
    // down, one move and one up, although the position does not change.
    auto tap = [&] {
        input.PointerDown(0, p);
        Step();
        Step();
        input.PointerUp(0, p);
        Step();
    };
    tap();
    EXPECT_EQ(Only("down"), (Trace{"down " + at + " b0"}));
    EXPECT_EQ(Only("move"), (Trace{"move " + at}));
    EXPECT_EQ(Only("up"), (Trace{"up " + at + " b0"}));
    // A press reaches the strategies too, as one broadcast per strategy, besides going to the
    // input state.
    EXPECT_EQ(Only("A:" + Name(BoardValueType::BVT_OnMouseDown)).size(), 1u);
    EXPECT_EQ(board->MousePos.y, f.y);

    trace.clear();
    // These are the second and third taps, as the one above counts as the first. The second
    // completes a pair and gives "double" before its "up"; the third opens a new pair and gives
    // only "up".
    tap();
    tap();
    Trace taps;
    for (const auto& line : trace) {
        if (line.rfind("double", 0) == 0 || line.rfind("up", 0) == 0) {
            // Keeps the first word, so "up 100,600 b0" becomes "up"; presses and moves were
            // filtered out by the condition above.
            taps.push_back(line.substr(0, line.find(' ')));
        }
    }
    EXPECT_EQ(taps, (Trace{"double", "up", "up"})) << "the third tap starts a new pair";

    // Paused for input: presses and releases stay away, the double tap does not.
    trace.clear();
    // The pair opened by the third tap carries over into this part. By the same pairing the next
    // tap completes it and the one after starts another, which gives one double for two taps.
    // Adding or removing taps above changes this count.
    board->PauseType = BoardPauseType::BPT_Input;
    tap();
    Step(10);
    tap();
    EXPECT_EQ(Only("down").size() + Only("move").size() + Only("up").size(), 0u);
    EXPECT_EQ(Only("double").size(), 1u);

    // The enemy's battle turn: nothing reaches the board.
    board->PauseType = BoardPauseType::BPT_None;
    rw::profile::FieldAreaData* area = board->MatchBoardData().ActiveAreaData();
    ASSERT_NE(area, nullptr);
    area->BoardType = BoardType::Battle;
    area->BattleData.IsBattle = true;
    area->BattleData.ActiveBattlePlayer = rw::profile::BattlePlayer::Enemy;
    trace.clear();
    tap();
    // Checks the whole trace, so it covers the double tap that got through the pause and the
    // broadcast to the strategies as well as the probe's lines.
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(manager->IsPlayerTurn());
}

TEST_F(MatchManagerTest, QuickRestartRebuildsWithANewBoardAndTheReloadFlag) {
    BuildScene();
    ASSERT_TRUE(Ready());
    MatchBoard* first = manager->GetBoard();
    trace.clear();
    // The handler runs inside this call: the strategies hear of the reload at once, while the
    // tear-down and the new build follow in later steps.
    rw::core::EventManager::Current().CallOnQuickRestartLevelPressed(nullptr);
    EXPECT_EQ(Only("A:"), (Trace{"A:" + Name(BoardValueType::BVT_QuickReloadLevel)}));
    EXPECT_EQ(manager->GetBoard(), first) << "the reload waits";

    // Waiting for the tear-down first keeps Ready below from answering for the old board.
    ASSERT_TRUE(RunUntil([&] { return !Only("A.OnUnInit").empty(); }, 30, "the old board torn down"));
    EXPECT_EQ(Only("A.OnUnInit").size(), 1u);
    ASSERT_TRUE(Ready());
    // Compared with null and not with the old pointer, because a new board may be allocated at the
    // address of a freed one.
    EXPECT_NE(manager->GetBoard(), nullptr);
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_TRUE(setups[1].reloaded);
    // The trace was cleared after the first build, so this counts the second build alone.
    EXPECT_EQ(Only("A.OnInit").size(), 1u) << "the new board is set up once";
}

// One running level per board: the board, its strategies, the profile and the HUD all see the
// same session; a quick restart retires the old one (it no longer reaches the profile) and a
// scene change leaves the HUD nothing to read.
TEST_F(MatchManagerTest, EachBoardPlaysOneLevelThatTheHudFinds) {
    BuildScene();
    ASSERT_TRUE(Ready());
    rw::board::LevelSession* level = manager->Session();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(&manager->GetBoard()->Session(), level);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].session.get(), level);
    EXPECT_EQ(rw::hud::RunningLevel(), level);
    EXPECT_EQ(root->Player().MatchBoardData, level->LevelRecord());
    EXPECT_EQ(level->Player(), &root->Player());
    EXPECT_EQ(level->MovesLeft(), 20) << "the balance row's moves, set up on the session's record";

    // Holding the old session keeps it alive after its board is gone. IsRetired and Player can
    // then still be asked, and the new session cannot get the same address, which makes the
    // comparison of pointers below meaningful.
    const std::shared_ptr<rw::board::LevelSession> first = manager->GetBoard()->SessionPtr();
    rw::core::EventManager::Current().CallOnQuickRestartLevelPressed(nullptr);
    ASSERT_TRUE(RunUntil([&] { return first->IsRetired(); }, 60, "the old level retired"));
    EXPECT_EQ(first->Player(), nullptr) << "a board on its way out never reaches the profile";
    ASSERT_TRUE(Ready());
    rw::board::LevelSession* second = manager->Session();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_FALSE(second->IsRetired());
    EXPECT_EQ(rw::hud::RunningLevel(), second);
    EXPECT_EQ(root->Player().MatchBoardData, second->LevelRecord());

    // An empty scene: nothing in it can provide a running level, so whatever the HUD found would
    // be left over from the board.
    engine().RegisterScene("Elsewhere", [](eng::Engine&) {});
    engine().LoadScene("Elsewhere");
    Step(2);
    EXPECT_EQ(rw::hud::RunningLevel(), nullptr);
}

// Starts work of several kinds on the board, presses quick restart on top, then changes the scene
// before any of it can finish. Afterwards no callback may have run, the fall count must be back at
// zero and no new board may have been built.
TEST_F(MatchManagerTest, ASceneChangeMidActionEndsEveryBoardTimer) {
    BuildScene();
    ASSERT_TRUE(Ready());
    MatchBoard* board = manager->GetBoard();
    int fired = 0;
    // Timers that would reach into the board and its strategies if they outlived them.
    board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [board, &fired] {
            ++fired;
            board->SetBoardValue(BoardValueType::BVT_CheckGems);
        },
        0.5f));
    // The power-up worker keeps its own list of actions, so the tear-down has to end the actions
    // there as well as those of the board.
    board->PowerUpWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [board, &fired] {
            ++fired;
            board->SetBoardValue(BoardValueType::BVT_EndBonus);
        },
        0.5f));
    // A piece in mid-fall: the running-movement count must come back to 0 with the board.
    Cell* from = board->GetCell(1, 1);
    Cell* to = board->GetCell(1, 2);
    ASSERT_TRUE(from && to);
    // Empties the target cell so that the piece from the first cell has somewhere to fall.
    to->ChipType = ChipType::None;
    board->AddParalelAction(std::make_shared<rw::board::FallCellAction>(*board, from, to));
    // The count is static and shared by all boards. Exactly 1 also shows that nothing was falling
    // before this action was made.
    ASSERT_EQ(rw::board::FallCellAction::FallCount(), 1);
    // A piece being removed: its end looks at the level's goals, which must not be read once
    // the scene's map is gone.
    Cell* removed = board->GetCell(2, 2);
    ASSERT_TRUE(removed);
    board->AddParalelAction(std::make_shared<rw::board::GetCellAction>(*board, removed, false));
    rw::core::EventManager::Current().CallOnQuickRestartLevelPressed(nullptr);
    Step(3);
    // Cleared while the reload is still waiting, so the single OnUnInit expected below belongs to
    // the scene change and not to the restart.
    trace.clear();

    engine().RegisterScene("Elsewhere", [](eng::Engine&) {});
    engine().LoadScene("Elsewhere");
    Step();
    EXPECT_EQ(Only("A.OnUnInit").size(), 1u);
    // Runs on long after the scene change, to give a timer that was left behind the chance to
    // fire.
    Step(120);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(rw::board::FallCellAction::FallCount(), 0);
    EXPECT_TRUE(Only("A.OnInit").empty()) << "the quick restart's reload died with the manager";
    rw::core::ProjectCoreHelper* helper = root->projectHelper.Get();
    ASSERT_NE(helper, nullptr);
    // The helper sits on the root object, which survives scene changes, so its reference to the
    // manager must turn empty by itself once the manager is destroyed.
    EXPECT_FALSE(helper->matchManager);
}

TEST_F(MatchManagerTest, SceneEventsReachTheBoard) {
    BuildScene();
    // One step is enough for the manager to start but not for the board to be ready, so the save
    // request below arrives during loading.
    Step();
    const std::string save = "A:" + Name(BoardValueType::BVT_SaveLevel);
    rw::core::EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
    EXPECT_TRUE(Only(save).empty()) << "no save while loading";
    ASSERT_TRUE(Ready());
    rw::core::EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
    EXPECT_EQ(Only(save).size(), 1u);

    MatchBoard* board = manager->GetBoard();
    // Sets the failed and paused state by hand instead of playing a level to its end; the
    // "resurrect" command must undo both.
    board->BoardState = GameBoardState::GBS_Failed;
    board->PauseType = BoardPauseType::BPT_Input;
    auto resurrect = std::make_shared<rw::core::EventData>("OnEventFromResurrectWindowEvent");
    resurrect->Set(rw::core::EventKeys::command, std::string("resurrect"));
    rw::core::EventManager::Current().CallOnEventFromResurrectWindowEvent(resurrect);
    EXPECT_EQ(board->BoardState, GameBoardState::GBS_Normal);
    EXPECT_EQ(board->PauseType, BoardPauseType::BPT_None);

    rw::profile::MatchLevelData& level = board->MatchBoardData();
    // Values other than zero, so that the reset by the next command can be seen.
    level.BadgeStatistic.ClearedChains = 4;
    level.Scores.StarPoints = 900;
    // Uses the same event data again; the new command takes the place of "resurrect".
    resurrect->Set(rw::core::EventKeys::command, std::string("exitorretry_resurrect"));
    rw::core::EventManager::Current().CallOnEventFromResurrectWindowEvent(resurrect);
    EXPECT_EQ(level.BadgeStatistic.ClearedChains, 0);
    EXPECT_EQ(level.Scores.StarPoints, 0);

    rw::core::EventManager::Current().CallOnStartLevelAnimationFinishedEvent(nullptr);
    EXPECT_TRUE(manager->LevelIntroIsDone);
    // Called directly, with the manager still alive. The board is gone afterwards, so the local
    // board and level must not be used below this line.
    manager->ClearDependencies();
    EXPECT_FALSE(manager->LevelIntroIsDone);
    EXPECT_EQ(manager->GetBoard(), nullptr);
    rw::core::EventManager::Current().CallOnStartLevelAnimationFinishedEvent(nullptr);
    EXPECT_FALSE(manager->LevelIntroIsDone) << "the handlers went with the clear-up";
}

} // namespace
} // namespace rwtest
