// Board steps of the tutorials on a small board, headless: the forced match with its fader, its
// lifted cells and its two selectable cells; the finish checks of the other conditions; the
// idle-move counter and its window; the board gating between forced moves; and a step taken
// down early (pre-empted, or with nothing for its arrow) leaving nothing behind.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/model/Cell.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/AnalyticsEvent.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "tests/rules/RefillSupport.h"
#include "tests/support/TestFiles.h"
#include "tutorials/GameBoardTutorialActionsController.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialFaderBehaviour.h"
#include "tutorials/TutorialWindowController.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::tutorials::GameBoardTutorialAction;
using rw::tutorials::GameBoardTutorialActionsController;
using rw::tutorials::MainTutorialsDataSO;
using rw::tutorials::MainTutorialsManager;
using rw::tutorials::TutorialAction;
using rw::tutorials::TutorialActionRegistry;
using rw::tutorials::TutorialActionType;
using rw::tutorials::TutorialFaderBehaviour;
using rw::tutorials::TutorialNodeData;
using rw::tutorials::TutorialStep;
using rw::tutorials::TutorialWindowController;
using BoardData = TutorialNodeData::TutorialGameBoardData;
using Condition = BoardData::TutorialGameBoardCondition;
using Name = rw::profile::Consts::TutorialNames;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
namespace Keys = rw::core::EventKeys;

// A window step stand-in: it waits until the test completes it.
class WaitingStep : public TutorialAction {
public:
    void Start() override {}
};

std::shared_ptr<EventData> Payload(const char* id) {
    return std::make_shared<EventData>(id);
}

class BoardTutorialSteps : public rwtest::RefillBoardTest {
protected:
    void SetUp() override {
        RefillBoardTest::SetUp();
        AddShippedArt();
        eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
        if (!registry.Find("TutorialFaderBehaviour")) {
            rw::tutorials::RegisterTutorialFaderComponents(registry);
        }
        root->projectHelper = engine().CreateGameObject("Helper")->AddComponent<rw::core::ProjectCoreHelper>();
        auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
        cache->prefabs = {eng::Templates::Load("Prefabs/Match3/TutorialGameBoardFader")};
        ASSERT_NE(cache->prefabs[0], nullptr);
        root->projectHelper->prefabCacheLoader =
            engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(cache);

        // Pieces: column 3 holds 6-4-6-6 from row 4, so (2,5), a 6, swapped with (3,5) lines
        // up the four the fixed Match4 cells describe; nothing is lined up before.
        const std::vector<std::string> rows = {"12115", "34343", "56565", "34343", "56565",
                                               "34643", "56565", "34363", "56515"};
        Board(rows, {".....", ".....", ".....", ".....", ".....", "...g.", ".....", ".....", "....."});
        GameBoardTutorialActionsController::SetBoardSource([this] { return board.get(); });
        // The rules ask the director as the game's wiring has them do.
        rw::rules::MatchStrategy::SetTutorialGate({
            .gameplayIsBlocked = [this] { return director && director->GameplayIsBlocked; },
            .faderIsActivated = [this] { return director && director->FaderIsActivated; },
            .tutorialsActivated = [this] { return director && director->TutorialsActivated; },
            .allowToShowHints = [this] { return !director || director->GetAllowToShowHints(); },
            .obstaclesIsBlocked = [this] { return director && director->ObstaclesIsBlocked; },
        });

        TutorialActionRegistry::Clear();
        TutorialActionRegistry::Register(TutorialActionType::gameBoard, TutorialActionRegistry::AnyKind,
                                         [](const TutorialStep&) { return std::make_unique<GameBoardTutorialAction>(); });
        TutorialActionRegistry::Register(TutorialActionType::ui, TutorialActionRegistry::AnyKind,
                                         [](const TutorialStep&) { return std::make_unique<WaitingStep>(); });
        asset = nlohmann::json::parse(rwtest::ReadFile(std::string(RUNEWICK_TEST_DATA) +
                                                       "/tutorials/board/MainTutorialsData_Board.json"));
        MainTutorialsDataSO::SetSource([this](std::string_view) -> std::optional<nlohmann::json> { return asset; });
    }
    void TearDown() override {
        for (auto* step : engine().FindObjectsOfType<GameBoardTutorialActionsController>(true)) {
            step->TearDown();
        }
        GameBoardTutorialActionsController::SetBoardSource(nullptr);
        GameBoardTutorialActionsController::SetWindowSource(nullptr);
        TutorialActionRegistry::Clear();
        MainTutorialsDataSO::SetSource(nullptr);
        RefillBoardTest::TearDown();
    }

    MainTutorialsManager& Director(int level, bool scan = true) {
        player().CurrentLevelNumber = level;
        director = engine().CreateGameObject("Tutorials")->AddComponent<MainTutorialsManager>();
        director->LoadData(SCENE_ID::MATCH3);
        if (scan) {
            director->CheckStartTutorials();
        }
        return *director;
    }

    // A controller for one step record, outside any tutorial; counts its completions.
    GameBoardTutorialActionsController& Controller(const BoardData& data) {
        if (!director) {
            Director(99, false);
        }
        auto* controller = engine().CreateGameObject("Step")->AddComponent<GameBoardTutorialActionsController>();
        controller->Initialize(data, *director, [this] { ++completions; });
        return *controller;
    }

    static void Move(Cell& first, Cell& second) {
        auto data = Payload("OnUsedMove");
        data->Set(Keys::firstCell, &first).Set(Keys::secondCell, &second);
        EventManager::OnUsedMove.Raise(data);
    }

    // The first renderer of the object or of its children.
    static const eng::SpriteRenderer* Renderer(const eng::GameObject* object) {
        if (!object) {
            return nullptr;
        }
        if (auto* own = object->GetComponent<eng::SpriteRenderer>()) {
            return own;
        }
        for (const eng::GameObject* child : object->children()) {
            if (auto* found = Renderer(child)) {
                return found;
            }
        }
        return nullptr;
    }
    static const eng::SpriteRenderer* Renderer(const eng::Handle<eng::GameObject>& object) {
        return Renderer(object.Get());
    }
    static std::pair<std::string, int> Place(const eng::Handle<eng::GameObject>& object) {
        const eng::SpriteRenderer* r = Renderer(object);
        return r ? std::pair{r->sortingLayerName, r->sortingOrder} : std::pair{std::string("none"), -1};
    }

    TutorialFaderBehaviour* Fader() { return engine().FindObjectOfType<TutorialFaderBehaviour>(); }

    std::vector<Cell*> FrameOfMatch4() { return {&At(2, 5), &At(3, 5), &At(3, 4), &At(3, 6), &At(3, 7)}; }

    MainTutorialsManager* director = nullptr;
    nlohmann::json asset;
    int completions = 0;
};

// The forced match of four: the five fixed cells lifted over the fader (base tile, tile and
// piece in that order), only the swap pair selectable, a move elsewhere ignored (also one with
// pieces of the same kinds), the move itself finishing the step and putting every cell back;
// the board then stays untouchable until the tutorial's next forced move shows its fader.
TEST_F(BoardTutorialSteps, AMatchOfFourLiftsItsCellsAndFinishesOnTheMove) {
    Cell& goal = At(3, 5);
    ASSERT_TRUE(goal.TileObject) << "the fixture's gold tile at (3,5) has its own object";
    const auto chipBefore = Place(At(2, 5).ChipObject);
    const auto tileBefore = Place(goal.TileObject);

    MainTutorialsManager& tutorials = Director(1);
    ASSERT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_1);
    ASSERT_NE(tutorials.GBTutorialController.Get(), nullptr);

    for (Cell* cell : FrameOfMatch4()) {
        EXPECT_EQ(Place(cell->BaseTileObject), std::pair(std::string("UnderUIEffects"), 1)) << cell->BoardPos.x << "," << cell->BoardPos.y;
        EXPECT_EQ(Place(cell->ChipObject), std::pair(std::string("UnderUIEffects"), 3));
    }
    EXPECT_EQ(Place(goal.TileObject), std::pair(std::string("UnderUIEffects"), 2));
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 9; ++y) {
            const bool pair = (x == 2 && y == 5) || (x == 3 && y == 5);
            EXPECT_EQ(At(x, y).selectedByTutorial, pair) << x << "," << y;
        }
    }
    EXPECT_TRUE(tutorials.FaderIsActivated);
    EXPECT_FALSE(tutorials.GameplayIsBlocked);
    ASSERT_TRUE(rules().hintEffect1 && rules().hintEffect2);
    EXPECT_EQ(rules().hintEffect1->transform().parent(), &At(2, 5).transform()) << "hint 1 on the first of the pair";
    EXPECT_EQ(rules().hintEffect2->transform().parent(), &At(3, 5).transform());
    EXPECT_TRUE(rules().CanSelect(*board, &At(2, 5)));
    EXPECT_FALSE(rules().CanSelect(*board, &At(3, 4))) << "lifted, but not one of the swap";
    EXPECT_FALSE(rules().CanSelect(*board, &At(0, 0)));
    TutorialFaderBehaviour* fader = Fader();
    ASSERT_NE(fader, nullptr);
    Step(40);
    EXPECT_NEAR(fader->FaderSpriteRenderer()->color.a, fader->faderAlpha, 1e-4f) << "faded in after 0.5 s";

    // Off the frame, with pieces of the kinds of (3,5) and (3,4).
    Move(At(1, 1), At(1, 2));
    EXPECT_NE(tutorials.GBTutorialController.Get(), nullptr) << "a move off the frame leaves the step running";
    EXPECT_TRUE(tutorials.FaderIsActivated);

    Move(At(2, 5), At(3, 5));
    EXPECT_EQ(tutorials.GBTutorialController.Get(), nullptr) << "the step finished";
    EXPECT_FALSE(tutorials.FaderIsActivated);
    EXPECT_TRUE(tutorials.GameplayIsBlocked) << "another forced move follows in this tutorial";
    EXPECT_FALSE(rules().CanSelect(*board, &At(0, 0)));
    for (Cell* cell : FrameOfMatch4()) {
        EXPECT_FALSE(cell->selectedByTutorial);
        EXPECT_FALSE(cell->selectedToMatch);
    }
    EXPECT_EQ(Place(At(2, 5).ChipObject), chipBefore) << "the cells are put back";
    EXPECT_EQ(Place(goal.TileObject), tileBefore);
    Step(40);
    EXPECT_EQ(Fader(), nullptr) << "the fader faded out and went";

    // The window step between the two moves; then the match of three shows its fader.
    ASSERT_NE(tutorials.CurrentStep(), nullptr);
    tutorials.CurrentStep()->Complete();
    ASSERT_NE(tutorials.GBTutorialController.Get(), nullptr);
    EXPECT_TRUE(tutorials.FaderIsActivated);
    EXPECT_FALSE(tutorials.GameplayIsBlocked) << "the next forced move's fader frees its cells";
    Step(2);
    int lifted = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (At(x, y).selectedByTutorial) {
                ++lifted;
                EXPECT_EQ(Place(At(x, y).ChipObject).first, "UnderUIEffects") << x << "," << y << " stays lifted";
            }
        }
    }
    EXPECT_GE(lifted, 3) << "the match of three and its swap";
}

// What ends each kind of step, and the look-alike happenings that must not.
TEST_F(BoardTutorialSteps, EachConditionFinishesOnItsOwnHappening) {
    struct Case {
        const char* what;
        Condition condition;
        std::function<void(BoardData&)> setUp;
        rw::core::EventChannel* channel;
        std::function<void(EventData&)> ignored;
        std::function<void(EventData&)> finishing;
    };
    const auto set = [](std::string_view key, rw::core::EventValue value) {
        return [key, value](EventData& d) { d.Set(key, value); };
    };
    const std::vector<Case> cases = {
        {"obstacle pop-up: the chest pop-up (1) is not the obstacle's (0)", Condition::ObstaclePopUp,
         [](BoardData& d) { d.obstacleID = 3; }, &EventManager::OnHidePopUpEvent, set(Keys::popUpId, 1),
         set(Keys::popUpId, 0)},
        {"obstacle unlock: another obstacle opening", Condition::ObstacleUnlock, [](BoardData& d) { d.obstacleID = 3; },
         &EventManager::OnObstacleWasUnlockedEvent, set(Keys::obstacleId, 2), set(Keys::obstacleId, 3)},
        {"cave: a move to another area", Condition::CaveUnlocked, nullptr, &EventManager::OnMoveToBoardEvent,
         set(Keys::BoardId, 1), set(Keys::BoardId, 2)},
        {"portal: the move to area 1", Condition::PortalUnlocked, nullptr, &EventManager::OnMoveToBoardEvent,
         set(Keys::BoardId, 2), set(Keys::BoardId, 1)},
        {"battle: the move to area 1 (no cells of its own here)", Condition::BattleMatch4,
         [](BoardData& d) { d.fader = true; }, &EventManager::OnMoveToBoardEvent, set(Keys::BoardId, 0),
         set(Keys::BoardId, 1)},
        {"chest: a pop-up request without a chest", Condition::TreasureChest, nullptr,
         &EventManager::OnShowTreasureChestPopupEvent, set(Keys::x, 1.0f), set(Keys::chestId, 0)},
        {"gem: a window hiding without the click catcher", Condition::GemOnBoard, nullptr,
         &EventManager::OnHideWindowEvent, set(Keys::form, 3), set(Keys::activeClicksCatcher, true)},
        {"item: another item", Condition::CollectItem,
         [](BoardData& d) { d.itemType = rw::profile::ItemType::OB_cogs; }, &EventManager::OnObstacleItemCollectedEvent,
         set(Keys::itemName, "OB_magicwand"), set(Keys::itemName, "OB_cogs")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completions = 0;
        BoardData data;
        data.condition = c.condition;
        if (c.setUp) {
            c.setUp(data);
        }
        GameBoardTutorialActionsController& step = Controller(data);
        auto ignored = Payload("ignored");
        c.ignored(*ignored);
        c.channel->Raise(ignored);
        EXPECT_EQ(completions, 0);
        auto finishing = Payload("finishing");
        c.finishing(*finishing);
        c.channel->Raise(finishing);
        c.channel->Raise(finishing);
        EXPECT_EQ(completions, 1) << "finished, once";
        step.TearDown();
    }
    EXPECT_TRUE(board->activeMovingThroughAreas) << "the obstacle steps let the camera move again";
}

// An obstacle step lifts the obstacle's art on its cells and its padlock, stops the camera's
// moves between areas, and puts it all back when its own obstacle opens.
TEST_F(BoardTutorialSteps, AnObstacleStepLiftsItsObstacleUntilItOpens) {
    const auto art = [this](eng::GameObject* parent, const char* name) {
        eng::GameObject* object = engine().CreateGameObject(name, parent);
        auto* renderer = object->AddComponent<eng::SpriteRenderer>();
        renderer->sortingLayerName = "Obstacles_1";
        renderer->sortingOrder = 7;
        return object;
    };
    rw::profile::ObstacleUnlockingData gate;
    gate.Id = 3;
    gate.Center = {1, 0};
    for (int x : {0, 1}) {
        art(&At(x, 0).gameObject(), "Obstacle-3");
        gate.Cells.emplace_back(&At(x, 0));
    }
    eng::GameObject* lock = art(nullptr, "Lock");
    gate.LockedButton = lock;
    board->MatchBoardData().ObstaclesData.Set(3, gate);

    BoardData data;
    data.condition = Condition::ObstacleUnlock;
    data.obstacleID = 3;
    data.fader = true;
    Controller(data);
    const std::pair<std::string, int> lifted{"UnderUIEffects", 7};
    const std::pair<std::string, int> own{"Obstacles_1", 7};
    for (int x : {0, 1}) {
        EXPECT_EQ(Place(At(x, 0).gameObject().FindChild("Obstacle-3")), lifted);
        EXPECT_TRUE(At(x, 0).selectedByTutorial);
    }
    EXPECT_EQ(Place(eng::Handle<eng::GameObject>(lock)), lifted) << "the padlock is found and lifted";
    EXPECT_TRUE(director->FaderIsActivated);
    EXPECT_FALSE(board->activeMovingThroughAreas);

    auto unlocked = Payload("OnObstacleWasUnlockedEvent");
    unlocked->Set(Keys::obstacleId, 3);
    EventManager::OnObstacleWasUnlockedEvent.Raise(unlocked);
    EXPECT_EQ(completions, 1);
    for (int x : {0, 1}) {
        EXPECT_EQ(Place(At(x, 0).gameObject().FindChild("Obstacle-3")), own);
        EXPECT_FALSE(At(x, 0).selectedByTutorial);
    }
    EXPECT_EQ(Place(eng::Handle<eng::GameObject>(lock)), own);
    EXPECT_TRUE(board->activeMovingThroughAreas);
    EXPECT_FALSE(director->FaderIsActivated);
}

// A standard step whose board has no move of its kind finishes at once, and a forced step
// without the fader completes at once and puts nothing up.
TEST_F(BoardTutorialSteps, StepsWithNothingToShowEndAtOnce) {
    BoardData bomb;
    bomb.condition = Condition::MatchBomb;
    bomb.fader = true;
    Controller(bomb);
    EXPECT_EQ(completions, 1) << "no bomb on the board";
    EXPECT_TRUE(log.Contains(GameBoardTutorialActionsController::NoFrameCellsText));

    BoardData plain;
    plain.condition = Condition::Match3;
    Controller(plain);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Fader(), nullptr);
    EXPECT_FALSE(director->FaderIsActivated);
}

// Moves that miss the awaited tiles are counted; the window comes on the third in a row and
// its closing completes the step; a taken tile starts the count again; all tiles cleared
// completes on the next move.
TEST_F(BoardTutorialSteps, IdleMovesBringTheTutorialWindow) {
    std::vector<TutorialWindowController*> windows;
    GameBoardTutorialActionsController::SetWindowSource([&] {
        auto* window = engine().CreateGameObject("TutorialWindow")->AddComponent<TutorialWindowController>();
        windows.push_back(window);
        return window;
    });
    BoardData data;
    data.condition = Condition::WithoutMatchedTiles;
    data.amountWithoutMatches = 3;
    data.tilesType = 7;
    rw::profile::BadgeStatistic& badge = board->MatchBoardData().BadgeStatistic;
    badge.TotalLevelTiles = 4;
    badge.ClearedLevelTiles = 1;
    GameBoardTutorialActionsController& step = Controller(data);
    const auto tile = [](int type) {
        auto d = Payload("OnTileTriggered");
        d->Set(Keys::tileType, type);
        EventManager::OnTileTriggered.Raise(d);
    };

    Move(At(0, 0), At(1, 0));
    Move(At(0, 0), At(1, 0));
    tile(5);
    EXPECT_TRUE(windows.empty()) << "two moves, and another kind of tile";
    tile(7);
    Move(At(0, 0), At(1, 0));
    Move(At(0, 0), At(1, 0));
    EXPECT_TRUE(windows.empty()) << "the taken tile started the count again";
    Move(At(0, 0), At(1, 0));
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(step.amountWithoutMoves, 0);
    EXPECT_EQ(completions, 0);
    windows[0]->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Opened);
    EXPECT_EQ(completions, 0);
    windows[0]->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
    EXPECT_EQ(completions, 1);
    step.TearDown();

    Controller(data);
    badge.ClearedLevelTiles = 4;
    Move(At(0, 0), At(1, 0));
    EXPECT_EQ(completions, 2) << "every level tile cleared";
}

// The iron-bars counter counts only on the first area while bars remain, and broken bars
// start it again.
TEST_F(BoardTutorialSteps, TheGridCounterCountsOnTheFirstAreaOnly) {
    int shown = 0;
    GameBoardTutorialActionsController::SetWindowSource([&] {
        ++shown;
        return engine().CreateGameObject("TutorialWindow")->AddComponent<TutorialWindowController>();
    });
    BoardData data;
    data.condition = Condition::WithoutGridDestroyed;
    data.amountWithoutMatches = 2;
    rw::profile::BadgeStatistic& badge = board->MatchBoardData().BadgeStatistic;
    badge.TotalIronBars = 3;
    Controller(data);
    Move(At(0, 0), At(1, 0));
    EventManager::OnIronBarsBrokeEvent.Raise(Payload("OnIronBarsBrokeEvent"));
    Move(At(0, 0), At(1, 0));
    EXPECT_EQ(shown, 0) << "the broken bars reset the count";
    board->MatchBoardData().ActiveArea = 1;
    Move(At(0, 0), At(1, 0));
    EXPECT_EQ(shown, 0) << "not counted off the first area";
    board->MatchBoardData().ActiveArea = 0;
    Move(At(0, 0), At(1, 0));
    EXPECT_EQ(shown, 1);
    badge.ClearedIronBars = 3;
    Move(At(0, 0), At(1, 0));
    Move(At(0, 0), At(1, 0));
    EXPECT_EQ(shown, 1) << "no bars left to break";
}

// The board is blocked while a forced match still waits in the running tutorial or, failing
// that, in a queued one.
TEST_F(BoardTutorialSteps, GameplayBlockFollowsTheForcedMovesStillToCome) {
    MainTutorialsManager& tutorials = Director(99, false);
    TutorialNodeData queued;
    TutorialStep forced;
    forced.tutorialActionType = TutorialActionType::gameBoard;
    forced.gameBoardData.condition = Condition::MatchAmphora;
    TutorialStep window;
    window.tutorialActionType = TutorialActionType::ui;
    TutorialStep obstacle;
    obstacle.tutorialActionType = TutorialActionType::gameBoard;
    obstacle.gameBoardData.condition = Condition::ObstaclePopUp;
    queued.tutorialsActions = {window, forced};

    struct Case {
        const char* what;
        std::vector<const TutorialStep*> running;
        bool queue;
        bool state;
        bool blocked;
    };
    const std::vector<Case> cases = {
        {"a forced move left in the running tutorial", {&window, &forced}, false, true, true},
        {"only other steps left, nothing queued", {&window, &obstacle}, false, true, false},
        {"a queued tutorial holds one", {&window}, true, true, true},
        {"unblocking", {&forced}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tutorials.currentActionsQueue.assign(c.running.begin(), c.running.end());
        tutorials.tutorialsQueueList.clear();
        if (c.queue) {
            tutorials.tutorialsQueueList.push_back(&queued);
        }
        tutorials.GameplayIsBlocked = !c.blocked;
        tutorials.BlockGameBoardGameplayByTutorial(c.state);
        EXPECT_EQ(tutorials.GameplayIsBlocked, c.blocked);
    }
    EXPECT_TRUE(log.Contains("GamePLayIsBlocked: False"));
    tutorials.currentActionsQueue.clear();
    tutorials.tutorialsQueueList.clear();
}

// A forced move whose follow-up belongs to a tutorial that cannot start yet: the finished
// tutorial frees the board instead of leaving it blocked for good.
TEST_F(BoardTutorialSteps, TheBlockGoesWhenNoTutorialStartsAfterTheForcedMove) {
    MainTutorialsManager& tutorials = Director(2);
    ASSERT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_1_2);
    ASSERT_EQ(tutorials.tutorialsQueueList.size(), 1u) << "the dependent tutorial waits in the queue";
    Move(At(2, 5), At(3, 5));
    EXPECT_EQ(tutorials.GetCurrentTutorialName(), Name::none);
    EXPECT_FALSE(tutorials.GameplayIsBlocked);
    EXPECT_FALSE(tutorials.TutorialsActivated);
    EXPECT_TRUE(rules().CanSelect(*board, &At(0, 0)));
}

// A forced move due at the level's start needs the board as the level dealt it: nothing can be
// touched until the level's tutorials have had their turn, and then the forced step holds it. A
// level whose tutorial at the start forces no move (4: an arrow with nothing to point at), or
// that has none, is never held.
TEST_F(BoardTutorialSteps, TheBoardWaitsForTheLevelsTutorialsOnlyWhenAForcedMoveIsDueAtTheStart) {
    struct Case {
        int level;
        bool held;
        Name running;
    };
    for (const Case c : {Case{2, true, Name::TUTORIAL_1_2}, Case{4, false, Name::none}, Case{99, false, Name::none}}) {
        SCOPED_TRACE(c.level);
        if (director) {
            engine().Destroy(&director->gameObject());
            Step();
        }
        player().tutorialsSavingData.clear();
        if (c.level == 4) {
            log.ExpectWarning("Arrow actions is skiped. target object is null");
        }
        MainTutorialsManager& tutorials = Director(c.level, false);
        EXPECT_EQ(rules().CanSelect(*board, &At(0, 0)), !c.held) << "before the level's start";
        EventManager::Current().CallOnStartLevelAnimationFinishedEvent(nullptr);
        if (c.held) {
            ASSERT_EQ(tutorials.GetCurrentTutorialName(), c.running);
            Step(40);
            EXPECT_FALSE(rules().CanSelect(*board, &At(0, 0)));
            EXPECT_TRUE(rules().CanSelect(*board, &At(2, 5))) << "the forced pair";
        } else {
            EXPECT_FALSE(tutorials.GameplayIsBlocked);
            EXPECT_TRUE(rules().CanSelect(*board, &At(0, 0)));
        }
    }
}

// A level resumed from its save no longer holds the forced swap: with only the pair touchable
// and its swap refused, the level could not go on. The step gives way and frees the board.
TEST_F(BoardTutorialSteps, AForcedSwapTheBoardNoLongerHoldsGivesWay) {
    At(3, 6).ChipType = At(3, 5).ChipType;
    MainTutorialsManager& tutorials = Director(2);
    Step(40);
    EXPECT_EQ(tutorials.GetCurrentTutorialName(), Name::none);
    EXPECT_EQ(Fader(), nullptr);
    EXPECT_FALSE(tutorials.FaderIsActivated);
    EXPECT_FALSE(tutorials.GameplayIsBlocked);
    EXPECT_FALSE(At(2, 5).selectedByTutorial);
    EXPECT_TRUE(rules().CanSelect(*board, &At(0, 0)));
    EXPECT_TRUE(log.Contains("the step is skipped"));
}

// A tutorial of higher priority takes the board step down: the cells go back, the fader fades
// out and the director's board flags clear; the step hears no more moves.
TEST_F(BoardTutorialSteps, APreemptedBoardStepLeavesNothingBehind) {
    const auto chip = Place(At(2, 5).ChipObject);
    MainTutorialsManager& tutorials = Director(3);
    ASSERT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_2_3);
    Step(40);
    ASSERT_NE(Fader(), nullptr);
    tutorials.GameplayIsBlocked = true;
    tutorials.ObstaclesIsBlocked = true;

    tutorials.ShowTutorial(Name::TUTORIAL_3);
    ASSERT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_3);
    EXPECT_FALSE(tutorials.FaderIsActivated);
    EXPECT_FALSE(tutorials.GameplayIsBlocked);
    EXPECT_FALSE(tutorials.ObstaclesIsBlocked);
    for (Cell* cell : FrameOfMatch4()) {
        EXPECT_FALSE(cell->selectedByTutorial);
        EXPECT_NE(Place(cell->ChipObject).first, "UnderUIEffects");
    }
    EXPECT_EQ(Place(At(2, 5).ChipObject), chip);
    EXPECT_FALSE(rules().hintEffect1) << "the step's hint outlines went with it";
    Step(40);
    EXPECT_EQ(Fader(), nullptr);

    Move(At(2, 5), At(3, 5));
    EXPECT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_3) << "the old step heard nothing";
    ASSERT_NE(tutorials.CurrentStep(), nullptr);
    tutorials.CurrentStep()->Complete();
    EXPECT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_2_3) << "the interrupted step runs again";
    EXPECT_TRUE(tutorials.FaderIsActivated);
}

// A step whose arrow has nothing to point at ends through its own completion, once: the next
// step runs and is not completed by the old step's leftovers.
TEST_F(BoardTutorialSteps, AStepWithoutAnArrowTargetEndsOnce) {
    log.ExpectWarning("Arrow actions is skiped. target object is null");
    MainTutorialsManager& tutorials = Director(4);
    EXPECT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_4);
    EXPECT_EQ(tutorials.currentActionID, 1) << "on the window step";
    EXPECT_EQ(tutorials.GBTutorialController.Get(), nullptr);
    auto moved = Payload("OnMoveToBoardEvent");
    moved->Set(Keys::BoardId, 2);
    EventManager::OnMoveToBoardEvent.Raise(moved);
    EXPECT_EQ(tutorials.GetCurrentTutorialName(), Name::TUTORIAL_4);
    EXPECT_EQ(tutorials.currentActionID, 1) << "the window step still waits";
}

// Finishing a board step on levels 5 and 6 records their analytics events, once.
TEST_F(BoardTutorialSteps, FinishingOnLevelsFiveAndSixIsRecorded) {
    using A = rw::profile::AnalyticsEvent;
    Director(99, false);
    for (const auto& [level, event] : {std::pair{5, A::yy_0005_020_match_chain_piece},
                                       std::pair{6, A::yy_0006_020_match_rock_piece}}) {
        player().CurrentLevelNumber = level;
        for (int i = 0; i < 2; ++i) {
            BoardData data;
            data.condition = Condition::CaveUnlocked;
            auto moved = Payload("OnMoveToBoardEvent");
            moved->Set(Keys::BoardId, 2);
            GameBoardTutorialActionsController& step = Controller(data);
            EventManager::OnMoveToBoardEvent.Raise(moved);
            step.TearDown();
        }
        const auto& recorded = player().AnalyticEvents;
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), event), 1) << level;
    }
}

} // namespace
