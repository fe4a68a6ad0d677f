// The road from a board obstacle to its puzzle and back, on shipped levels played by the board
// harness: the item opens the minigame window on the obstacle's kind and id (the harness has
// no window factory, so the test hands the request to a window of its own, as the flow would),
// the obstacle stays blocked while the window is open, a win opens it and counts the puzzle, a
// close leaves it blocked (the mini-map cannot reach behind it, its move button reopens the
// puzzle), content that does not load opens it as solved, and the level lists decide whether a
// kind has a level left to play.

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigameWindow.h"
#include "minigames/MinigamesModule.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

namespace Keys = rw::core::EventKeys;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::minigames::EMinigameType;
using rw::minigames::MinigameBase;
using rw::minigames::MinigameWindow;
using rw::rules::ObstaclesStrategy;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;

// A board that wins when the test says so.
class TinyBoard : public MinigameBase {
public:
    void ReloadFromData(int level) override {
        levels.push_back(level);
        _completed = false;
    }
    std::vector<int> levels;
};

class MinigameRoadTest : public rwtest::OwnEngineTest {
protected:
    // Shipped levels with one puzzle obstacle each: a gate (gears) and a hole with water (pipes).
    static constexpr int GateLevel = 13;
    static constexpr int HoleLevel = 24;

    void Start(int level) {
        BoardSimOptions options;
        options.level = level;
        options.fast = false;
        sim = std::make_unique<BoardSim>(options);
        ASSERT_TRUE(sim->Start()) << sim->Error();
        // The harness has no window of its own: the game's module tells the obstacles the levels.
        rw::minigames::RegisterMinigamesModule();
        for (const auto& strategy : Board().Strategies()) {
            if (auto* own = dynamic_cast<ObstaclesStrategy*>(strategy.get())) {
                obstacles = own;
            }
        }
        ASSERT_NE(obstacles, nullptr);
        const auto& records = Board().MatchBoardData().ObstaclesData;
        for (int i = 0; i < records.Count(); ++i) {
            if (MinigameWindow::GetMinigameTypeByObstacle(records.GetValueAt(i).Type) != EMinigameType::None) {
                obstacleId = records.GetKeyAt(i);
            }
        }
        ASSERT_GE(obstacleId, 0) << "level " << level << " has no puzzle obstacle";
        MinigameBase::ResetCompleted();
        // The window the flow would build for form 16, under the board's canvas.
        eng::Engine& engine = eng::Engine::Current();
        eng::GameObject* canvas = engine.Find(rw::board::MatchManager::CanvasObjectName);
        ASSERT_NE(canvas, nullptr);
        eng::GameObject* object = engine.CreateGameObject("minigame_window", canvas);
        object->AddComponent<eng::RectTransform>();
        window = object->AddComponent<MinigameWindow>();
        window->currentScene = [] { return SCENE_ID::MATCH3; };
        window->loadBoard = [this](const std::string& name, eng::GameObject* parent) {
            loads.push_back(name);
            rw::core::AssetTask<eng::GameObject*> task;
            if (missingContent) {
                task.SetResult(nullptr);
                return task;
            }
            eng::GameObject* board = eng::Engine::Current().CreateGameObject(name, parent);
            board->AddComponent<eng::RectTransform>();
            board->AddComponent<TinyBoard>();
            task.SetResult(board);
            return task;
        };
        window->unloadBundle = [](const std::string&) {};
        object->SetActive(false);
        EventManager::OnOpenFormNeededEvent += rw::core::MethodContainer(this, [this](const EventDataPtr& data) {
            // Read as every window request's reader reads it: a form id.
            if (data && data->Has(Keys::form) &&
                data->Get<rw::core::UIConsts::FORM_ID>(Keys::form) == rw::core::UIConsts::FORM_ID::MINIGAME_WINDOW) {
                openings.push_back(data);
                ASSERT_TRUE(window->OpenForm(data));
                window->gameObject().SetActive(true);
                window->Show();
            }
        });
        for (auto* channel : {&EventManager::OnCompletePuzzleEvent, &EventManager::OnMinigameCanceled}) {
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const EventDataPtr&) { raised.push_back(name); });
        }
    }

    void TearDown() override {
        window = nullptr;
        obstacles = nullptr;
        sim.reset();
        MinigameBase::ResetCompleted();
        OwnEngineTest::TearDown();
    }

    rw::board::MatchBoard& Board() { return *sim->Board(); }
    rw::profile::UserData& Player() { return *Board().Session().Player(); }
    rw::profile::ObstacleUnlockingData& Record() { return Board().MatchBoardData().ObstaclesData[obstacleId]; }
    int CompletedPuzzles() {
        auto& counts = Board().MatchBoardData().TempQuestRequirements;
        constexpr auto kind = rw::profile::QuestsSO::QuestRequirement::CompletePuzzle;
        return counts.ContainsKey(kind) ? counts[kind] : 0;
    }
    void Wait(float seconds) { ASSERT_TRUE(sim->Play("wait " + std::to_string(seconds))) << sim->Error(); }

    // The player's road: the obstacle's item from the pop-up's button, its flight to the obstacle.
    void UseTheItem() {
        const std::string item = Record().Item;
        Player().AddObstacleItem(rw::profile::GameData::GetInventoryItemByString(item), 1);
        auto use = std::make_shared<EventData>("OnObstacleItemUsedEvent");
        use->Set(Keys::itemName, item).Set(Keys::obstacleId, obstacleId).Set(Keys::handled_by_obstacle, true);
        EventManager::Current().CallOnObstacleItemUsedEvent(use);
        auto arrived = std::make_shared<EventData>("OnPlayObstacleUnlockAnimEvent");
        arrived->Set(Keys::obstacleId, obstacleId);
        EventManager::Current().CallOnPlayObstacleUnlockAnimEvent(arrived);
        Wait(2.0f);
    }
    TinyBoard* HeldBoard() { return dynamic_cast<TinyBoard*>(window->_minigame.Get()); }
    int ActiveArea() { return Board().MatchBoardData().ActiveArea; }

    std::unique_ptr<BoardSim> sim;
    ObstaclesStrategy* obstacles = nullptr;
    MinigameWindow* window = nullptr;
    int obstacleId = -1;
    bool missingContent = false;
    std::vector<std::string> loads;
    std::vector<EventDataPtr> openings;
    std::vector<std::string> raised;
};

TEST_F(MinigameRoadTest, TheGatesItemOpensItsPuzzleAndAWinOpensTheGate) {
    Start(GateLevel);
    Player().MinigamesLevels = {0, 0, 3, 0, 0};
    const int startArea = ActiveArea();
    UseTheItem();
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0]->Get<int>(Keys::type), static_cast<int>(EMinigameType::Gears));
    EXPECT_EQ(openings[0]->Get<int>(Keys::obstacleId), obstacleId);
    EXPECT_EQ(loads, std::vector<std::string>{"Gearsminigame"});
    ASSERT_NE(HeldBoard(), nullptr);
    EXPECT_EQ(HeldBoard()->levels, std::vector<int>{3});
    EXPECT_TRUE(Record().BlockedByMinigame);
    // The board plays on under the window: nothing opens while the puzzle is unsolved.
    Wait(3.0f);
    EXPECT_EQ(ActiveArea(), startArea);
    EXPECT_TRUE(raised.empty());

    HeldBoard()->OnWinMinigame();
    EXPECT_FALSE(Record().BlockedByMinigame);
    EXPECT_EQ(CompletedPuzzles(), 1);
    Wait(5.0f);
    EXPECT_EQ(raised, std::vector<std::string>{"OnCompletePuzzleEvent"});
    EXPECT_TRUE(Record().Unlocked);
    EXPECT_FALSE(Record().Unlocking);
    EXPECT_EQ(ActiveArea(), obstacleId);
}

TEST_F(MinigameRoadTest, AClosedPuzzleKeepsTheGateBlockedAndItsMoveButtonReopensIt) {
    Start(GateLevel);
    Player().MinigamesLevels = {0, 0, 0, 0, 0};
    const int startArea = ActiveArea();
    UseTheItem();
    ASSERT_EQ(openings.size(), 1u);
    window->ButtonCloseOnClick();
    Wait(2.0f);
    EXPECT_EQ(raised, std::vector<std::string>{"OnMinigameCanceled"});
    EXPECT_TRUE(Record().BlockedByMinigame);
    EXPECT_EQ(ActiveArea(), startArea);
    // The mini-map cannot take the player behind the blocked gate.
    auto click = std::make_shared<EventData>("OnAreaClickedEvent");
    click->Set(Keys::area, obstacleId);
    EventManager::Current().CallOnAreaClickedEvent(click);
    Wait(2.0f);
    EXPECT_EQ(ActiveArea(), startArea);
    // The gate's move button opens the same puzzle again.
    auto press = std::make_shared<EventData>("OnObstacleMoveButtonClickedEvent");
    press->Set(Keys::obstacleId, obstacleId);
    EventManager::Current().CallOnObstacleMoveButtonClickedEvent(press);
    Wait(1.0f);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[1]->Get<int>(Keys::type), static_cast<int>(EMinigameType::Gears));
    EXPECT_EQ(openings[1]->Get<int>(Keys::obstacleId), obstacleId);
    EXPECT_EQ(loads.size(), 1u) << "the held board is reused";
    EXPECT_TRUE(Record().BlockedByMinigame);
}

TEST_F(MinigameRoadTest, MissingContentOpensTheObstacleAsSolvedWithoutCountingAPuzzle) {
    Start(HoleLevel);
    missingContent = true;
    Player().MinigamesLevels = {0, 0, 0, 0, 0};
    UseTheItem();
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0]->Get<int>(Keys::type), static_cast<int>(EMinigameType::Pipes));
    EXPECT_EQ(loads, std::vector<std::string>{"Pipesminigame"});
    EXPECT_FALSE(Record().BlockedByMinigame);
    Wait(5.0f);
    EXPECT_EQ(raised, std::vector<std::string>{"OnCompletePuzzleEvent"});
    EXPECT_TRUE(Record().Unlocked);
    EXPECT_EQ(ActiveArea(), obstacleId);
    EXPECT_EQ(CompletedPuzzles(), 0);
}

// Past a kind's last level the next one is the tenth when the list has one; a list of ten
// levels or fewer has none, so its obstacles open without a puzzle from then on.
TEST_F(MinigameRoadTest, PastTheLastLevelAKindStartsAgainAtItsTenthOrOpensAtOnce) {
    const auto& lists = rw::minigames::MiniGamesLevelsContainer::Shipped();
    const struct {
        int level;
        EMinigameType kind;
    } cases[] = {{GateLevel, EMinigameType::Gears}, {HoleLevel, EMinigameType::Pipes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        if (sim) {
            TearDown();
            openings.clear();
            raised.clear();
            loads.clear();
            obstacleId = -1;
            OwnEngineTest::SetUp();
        }
        Start(c.level);
        const int count = lists.LevelsCount(c.kind);
        std::vector<int> levels(5, 0);
        levels[static_cast<size_t>(c.kind)] = count;
        Player().MinigamesLevels = levels;
        UseTheItem();
        if (count > 10) {
            ASSERT_EQ(openings.size(), 1u);
            EXPECT_EQ(Player().MinigamesLevels[static_cast<size_t>(c.kind)], 10);
            ASSERT_NE(HeldBoard(), nullptr);
            EXPECT_EQ(HeldBoard()->levels, std::vector<int>{10});
        } else {
            EXPECT_TRUE(openings.empty());
            Wait(3.0f);
            EXPECT_TRUE(Record().Unlocked);
            EXPECT_FALSE(Record().BlockedByMinigame);
        }
    }
}

class MinigameLevelsCountTest : public rwtest::OwnEngineTest {};

TEST_F(MinigameLevelsCountTest, TheObstaclesAskTheShippedListsForTheLastLevel) {
    rw::minigames::RegisterMinigamesModule();
    const auto& lists = rw::minigames::MiniGamesLevelsContainer::Shipped();
    for (EMinigameType kind : {EMinigameType::Pipes, EMinigameType::Difference, EMinigameType::Gears,
                               EMinigameType::InvisiblePainting}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_GE(lists.LevelsCount(kind), 1);
        EXPECT_EQ(ObstaclesStrategy::GetMinigameLevelsCount(static_cast<int>(kind)), lists.LevelsCount(kind) - 1);
    }
    // Spell tracing has no levels yet; the merge game and no kind have no list at all.
    EXPECT_EQ(ObstaclesStrategy::GetMinigameLevelsCount(4), -1);
    for (int kind : {-1, 5, 6, 99}) {
        EXPECT_EQ(ObstaclesStrategy::GetMinigameLevelsCount(kind), -2) << kind;
    }
}

} // namespace
