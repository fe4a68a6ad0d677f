// The minigame window with a stand-in board: the board held between openings and replaced by
// another kind, the profile's level list, the win and the skip on the board scene (obstacle,
// quest count, completion) and elsewhere, content that fails to load, the confirm-to-close,
// and the skip window's gems and ad paths.

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "minigames/MinigameSkipWindowUIController.h"
#include "minigames/MinigameWindow.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::minigames::EMinigameType;
using rw::minigames::MinigameBase;
using rw::minigames::MinigameSkipWindowUIController;
using rw::minigames::MinigameWindow;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
namespace Keys = rw::core::EventKeys;

// A board that records what the window asks of it; it wins when told to or, when built
// solved, during its load.
class StandInBoard : public MinigameBase {
public:
    // The shared completed flag is cleared before the optional win, so a board that is solved as
    // built ends its load completed. The other order would wipe out the win.
    void ReloadFromData(int level) override {
        levels.push_back(level);
        _completed = false;
        if (solvedAsBuilt) {
            OnWinMinigame();
        }
    }
    void RestartMinigame() override { ++restarts; }
    // The base marks the skip first, then the win is reported, so a skip runs through the same win
    // path as a solved board and the window can still tell the two apart by _skipped.
    void SkipMinigame() override {
        MinigameBase::SkipMinigame();
        _completed = true;
        OnWinMinigame();
    }
    void OnClose() override { ++closes; }
    void OnPause() override { ++pauses; }

    std::vector<int> levels;
    int restarts = 0, closes = 0, pauses = 0;
    bool solvedAsBuilt = false;
};

eng::GameObject* Child(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = eng::Engine::Current().CreateGameObject(name, parent);
    o->AddComponent<eng::RectTransform>();
    return o;
}

eng::GameObject* ButtonAt(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = Child(parent, name);
    o->AddComponent<eng::Button>();
    return o;
}

class MinigameWindowTest : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        MinigameBase::ResetCompleted();
        // The tuning object stays inactive and just holds values. Tests write to it through the
        // tuning pointer, and the skip window's price follows its multiplier.
        eng::GameObject* holder = engine().CreateGameObject("tuning");
        holder->SetActive(false);
        tuning = holder->AddComponent<rw::core::QRemoteTuningVariables>();
        root->RemoteTuningVariables = tuning;
        // Events listened to here end up as lines in the timeline, which Having and Saw search. An
        // event that is not listened to would make a check for its absence pass for nothing.
        Listen(EventManager::OnMinigameCreated);
        Listen(EventManager::OnCompletePuzzleEvent);
        Listen(EventManager::OnMinigameCanceled);
        Listen(EventManager::OnConfirmSkipPuzzleEvent);
        Listen(EventManager::OnOpenFormNeededEvent);
    }

    void TearDown() override {
        MinigameBase::ResetCompleted();
        EconomyFixture::TearDown();
    }

    // Builds the window on the first call and returns the same one afterwards, so a test can open
    // it several times and see what it keeps between openings. The button names and nesting stand
    // in for the layout, and they are in place before the component is added.
    MinigameWindow& Window() {
        if (!_window) {
            eng::GameObject* object = Child(canvas, "minigame_window");
            eng::GameObject* group = Child(object, "MinigameButtons");
            ButtonAt(Child(group, "CloseBack"), "ButtonClose");
            ButtonAt(Child(group, "InfoBack"), "ButtonInfo");
            ButtonAt(Child(group, "RestartBack"), "ButtonRestart");
            ButtonAt(group, "ButtonSkipMinigame");
            _window = object->AddComponent<MinigameWindow>();
            _window->templateRegistry = &registry;
            _window->currentScene = [this] { return scene; };
            _window->loadBoard = [this](const std::string& name, eng::GameObject* parent) {
                // Noted before the content check, so failed loads are listed too, while a reused
                // board adds no entry.
                loads.push_back(name);
                rw::core::AssetTask<eng::GameObject*> task;
                if (missingContent.count(name)) {
                    task.SetResult(nullptr);
                    return task;
                }
                eng::GameObject* board = engine().CreateGameObject(name, parent);
                board->AddComponent<eng::RectTransform>();
                auto* component = board->AddComponent<StandInBoard>();
                // Distinct positions with opposite signs, so the first test can tell whether the
                // button group and the skip button were each moved to their own place.
                component->ButtonsPos = {300, 200};
                component->SkipButtonPos = {-300, -200};
                // Of the boards built here, just the merge game's asks before it closes.
                component->_needClosingConfirm = name == "Ruvureduvminigame";
                component->solvedAsBuilt = solvedAsBuilt;
                task.SetResult(board);
                return task;
            };
            // Unloads and skip window requests go into the same timeline as the events, so tests
            // can count them in the same way.
            _window->unloadBundle = [this](const std::string& name) { Note("unload " + name); };
            _window->openSkipWindow = [this] { Note("skip window"); };
            object->SetActive(false);
        }
        return *_window;
    }

    // A key is left out of the request when its argument is empty. Without an obstacle the window
    // has none to block or report; without a level it takes the one stored in the profile for that
    // kind.
    void Open(EMinigameType type, std::optional<int> obstacle, std::optional<int> level = std::nullopt) {
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::type, static_cast<int>(type));
        if (obstacle) {
            data->Set(Keys::obstacleId, *obstacle);
        }
        if (level) {
            data->Set(Keys::level, *level);
        }
        ASSERT_TRUE(Window().OpenForm(data));
        Window().gameObject().SetActive(true);
        Window().Show();
        Step(40);
    }

    // Null when the content failed to load. The pointer is looked up at each call, because opening
    // another kind replaces the board.
    StandInBoard* Board() {
        eng::GameObject* o = Window()._minigameObj.Get();
        return o ? o->GetComponent<StandInBoard>() : nullptr;
    }
    // Not a plain query: it runs the engine until the window goes inactive, with 400 as the limit,
    // so time has passed when it returns.
    bool Hidden() {
        return RunUntil([this] { return !Window().gameObject().activeSelf(); }, 400, "the window to hide");
    }
    // Adds an empty record when the id has none, so a test calls it before Open to give the window
    // an obstacle to block. The reference lets a test change the record in place.
    rw::profile::ObstacleUnlockingData& Obstacle(int id) {
        if (!Level().ObstaclesData.ContainsKey(id)) {
            Level().ObstaclesData.Add(id, rw::profile::ObstacleUnlockingData{});
        }
        return Level().ObstaclesData[id];
    }
    int Puzzles() {
        // Stays 0 when the level has not counted a puzzle yet and the requirement has no entry.
        int n = 0;
        Level().TempQuestRequirements.TryGetValue(rw::profile::QuestsSO::QuestRequirement::CompletePuzzle, n);
        return n;
    }
    // Lines of the timeline that hold the fragment; a raised event's line is
    // "Event: <name>(<key>:<value> ...)".
    int Having(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : timeline) {
            // Counts lines, not occurrences within a line. A fragment such as
            // "OnMinigameCanceled(" includes the bracket so that it matches the line of the raised
            // event.
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    bool Saw(const std::string& fragment) const { return Having(fragment) > 0; }
    // Closes as the player would, saying yes when the board asks for confirmation.
    void CloseConfirmed() {
        Window().ButtonCloseOnClick();
        // A window that is still active and not hiding has stopped to ask, so the answer is sent.
        // Other boards are already hiding at this point and get no stray confirmation.
        if (Window().gameObject().activeSelf() && !Window().isHiding()) {
            auto yes = std::make_shared<EventData>("OnRuvureduvClosingConfirmed");
            yes->Set(Keys::closeWindow, true);
            EventManager::Current().CallOnRuvureduvWindowClosingConfirmed(yes);
        }
        ASSERT_TRUE(Hidden());
    }

    rw::core::QRemoteTuningVariables* tuning = nullptr;
    SCENE_ID scene = SCENE_ID::MATCH3;
    std::vector<std::string> loads;
    std::set<std::string> missingContent;
    bool solvedAsBuilt = false;

private:
    MinigameWindow* _window = nullptr;
};

TEST_F(MinigameWindowTest, ABoardOfTheSameKindIsReusedAndAnotherKindReplacesIt) {
    // The level in the request wins over the profile's list, so the board is loaded with 2 here
    // and reloaded with 5 at the second opening.
    Open(EMinigameType::Gears, 3, 2);
    StandInBoard* first = Board();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loads, std::vector<std::string>{"Gearsminigame"});
    EXPECT_EQ(first->levels, std::vector<int>{2});
    EXPECT_EQ(Count("OnMinigameCreated"), 1);
    eng::GameObject* group = Window().buttonsTransf.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->transform().localPosition.x, 300);
    EXPECT_EQ(Window().SkipMinigameButton.Get()->transform().parent(), &Window().transform())
        << "the skip button leaves the button group";
    EXPECT_FLOAT_EQ(Window().SkipMinigameButton.Get()->transform().localPosition.x, -300);

    Window().ButtonCloseOnClick();
    ASSERT_TRUE(Hidden());
    EXPECT_EQ(first->closes, 1);
    // The bundle is unloaded at the close although the board object is kept, so the next opening
    // of this kind needs no load.
    EXPECT_EQ(Count("unload Gearsminigame"), 1);

    Open(EMinigameType::Gears, 3, 5);
    EXPECT_EQ(Board(), first) << "held across openings, not loaded again";
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(first->levels, (std::vector<int>{2, 5}));

    Window().ButtonCloseOnClick();
    ASSERT_TRUE(Hidden());
    // The handle turns null once the object is destroyed, while the raw pointer would dangle.
    // After the Pipes opening, first must not be used.
    eng::Handle<StandInBoard> old(first);
    Open(EMinigameType::Pipes, 4);
    Step(2);
    EXPECT_EQ(old.Get(), nullptr) << "a board of another kind is destroyed";
    EXPECT_EQ(loads.back(), "Pipesminigame");
    EXPECT_EQ(Window().MinigameType, EMinigameType::Pipes);
}

TEST_F(MinigameWindowTest, TheLevelListHoldsAnEntryForEveryKindAndGivesTheDefaultLevel) {
    struct Case {
        std::vector<int> stored;
        EMinigameType type;
        int level;
    };
    // The kind's number is the index into the list. InvisiblePainting is 3, so {1, 2, 3, 4, 5, 6}
    // gives level 4. Ruvureduv is 5, past the end of a list of five, so the list grows to six with
    // a 0 there and the level is 0.
    const Case cases[] = {
        {{}, EMinigameType::Pipes, 0},
        {{4}, EMinigameType::Pipes, 4},
        // The merge game's entry lies past the five puzzles of an older profile.
        {{1, 2, 3, 4, 5}, EMinigameType::Ruvureduv, 0},
        {{1, 2, 3, 4, 5, 6}, EMinigameType::InvisiblePainting, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Player().MinigamesLevels = c.stored;
        Open(c.type, std::nullopt);
        ASSERT_NE(Board(), nullptr);
        // The last entry is the one to check, since the second Pipes row reuses the board of the
        // first and adds to its levels.
        EXPECT_EQ(Board()->levels.back(), c.level);
        EXPECT_EQ(Player().MinigamesLevels.size(), 6u);
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_EQ(Player().MinigamesLevels[i], c.stored[i]) << "entries kept";
        }
        // The merge game's row asks for confirmation before it closes, which a bare press of the
        // close button would not get past.
        CloseConfirmed();
    }
}

TEST_F(MinigameWindowTest, AWinOnTheBoardSceneUnblocksItsObstacleCountsThePuzzleAndCompletes) {
    // The record has to exist before the opening, which sets its BlockedByMinigame flag. The win
    // must then clear it at once, before the window hides.
    Obstacle(12);
    Open(EMinigameType::Gears, 12);
    EXPECT_TRUE(Obstacle(12).BlockedByMinigame);
    Board()->OnWinMinigame();
    EXPECT_TRUE(MinigameBase::_completed);
    EXPECT_FALSE(Obstacle(12).BlockedByMinigame);
    EXPECT_EQ(Puzzles(), 1);
    EXPECT_EQ(Count("sound minigame_completed"), 1);
    EXPECT_FALSE(Window().ButtonClose.Get()->GetComponent<eng::Selectable>()->IsInteractable());
    Window().ButtonCloseOnClick();
    EXPECT_EQ(Having("OnMinigameCanceled("), 0) << "closing after a win does nothing";
    // After 120 steps the win animation is still running. The obstacle and the quest count changed
    // at the win itself; the completion event comes later, with the hiding.
    Step(60 * 2);
    EXPECT_FALSE(Saw("OnCompletePuzzleEvent")) << "the completion waits for the animation";
    ASSERT_TRUE(Hidden());
    EXPECT_EQ(Count("Event: OnCompletePuzzleEvent(id:12)"), 1) << "with the obstacle's id";
    EXPECT_EQ(Puzzles(), 1) << "counted once";
}

TEST_F(MinigameWindowTest, ASkipOrABoardSolvedAsBuiltWinsWithItsSound) {
    Open(EMinigameType::Pipes, 5);
    // The confirm event needs no data. It is raised directly here, without the skip window, and
    // the window answers it by skipping the held board.
    EventManager::Current().CallOnConfirmSkipPuzzleEvent(nullptr);
    EXPECT_TRUE(Board()->_skipped);
    EXPECT_EQ(Count("sound minigame_skipped"), 1);
    ASSERT_TRUE(Hidden());
    EXPECT_EQ(Having("OnMinigameCanceled("), 0);
    EXPECT_EQ(Puzzles(), 1);

    // Another kind is a new board, never skipped; solved as built, it wins during its load.
    solvedAsBuilt = true;
    Obstacle(6);
    Open(EMinigameType::Difference, 6);
    // The count is 1 because the skip before it played the other sound. The win came during Open,
    // so the obstacle is already unblocked when Open returns.
    EXPECT_EQ(Count("sound minigame_completed"), 1);
    EXPECT_FALSE(Obstacle(6).BlockedByMinigame);
    ASSERT_TRUE(Hidden());
    EXPECT_EQ(Puzzles(), 2);
}

TEST_F(MinigameWindowTest, AnOpeningWithoutAnObstacleNeverTouchesOrReportsTheLastOne) {
    Obstacle(12);
    Open(EMinigameType::Gears, 12);
    Window().ButtonCloseOnClick();
    ASSERT_TRUE(Hidden());
    EXPECT_TRUE(Obstacle(12).BlockedByMinigame) << "a cancel leaves it to the board to re-arm";
    // Drops the events of the first opening, so the checks at the end see just those of the
    // second.
    timeline.clear();

    // The developer scene opens it with a level and no obstacle.
    scene = SCENE_ID::TEST_MINIGAMES_SCENE;
    // Reset by hand after the cancel left it blocked. If the second opening still remembered
    // obstacle 12, it would set the flag again or send the id with the completion.
    Obstacle(12).BlockedByMinigame = false;
    Open(EMinigameType::Gears, std::nullopt, 1);
    EXPECT_FALSE(Window().HasObstacle());
    Board()->OnWinMinigame();
    ASSERT_TRUE(Hidden());
    EXPECT_FALSE(Obstacle(12).BlockedByMinigame);
    EXPECT_EQ(Puzzles(), 0) << "no level's quest off the board scene";
    EXPECT_EQ(Count("Event: OnCompletePuzzleEvent()"), 1) << "raised, without an id";
}

TEST_F(MinigameWindowTest, TheBackKeyClosesAsCancelledAndRestartReachesTheBoard) {
    Open(EMinigameType::Pipes, 9);
    Window().ButtonRestartOnClick();
    EXPECT_EQ(Board()->restarts, 1);
    // The key is held down for one step so that the window sees the press in its update, then
    // released so that it does not stay down for the following steps.
    engine().input().KeyDown(eng::Key::Escape);
    Step();
    engine().input().KeyUp(eng::Key::Escape);
    ASSERT_TRUE(Hidden());
    EXPECT_EQ(Count("Event: OnMinigameCanceled(id:9)"), 1);
    EXPECT_EQ(Board()->closes, 1);
}

TEST_F(MinigameWindowTest, ContentThatFailsToLoadCompletesAsSolved) {
    missingContent.insert("InvisiblePaintingminigame");
    Obstacle(8);
    // With no board there is nothing to play, so the window unblocks the obstacle during the
    // opening and then hides by itself, with no button pressed. The player is not stuck behind
    // content that cannot load.
    Open(EMinigameType::InvisiblePainting, 8);
    EXPECT_EQ(Board(), nullptr);
    EXPECT_FALSE(Obstacle(8).BlockedByMinigame);
    EXPECT_EQ(Count("OnMinigameCreated"), 0);
    ASSERT_TRUE(Hidden());
    EXPECT_EQ(Count("Event: OnCompletePuzzleEvent(id:8)"), 1);
    EXPECT_EQ(Having("OnMinigameCanceled("), 0);
}

TEST_F(MinigameWindowTest, ABoardThatNeedsConfirmationAsksAtEveryOpening) {
    scene = SCENE_ID::MAINMENU;
    // The second round reuses the window and the board, which shows that a yes in the first does
    // not carry over. The board's counters run on across rounds, hence opening + 1, while the
    // timeline is cleared for each.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        timeline.clear();
        Open(EMinigameType::Ruvureduv, std::nullopt, 0);
        EXPECT_FALSE(Window().SkipMinigameButton.Get()->activeSelf()) << "the merge game has no skip";
        Window().ButtonCloseOnClick();
        EXPECT_EQ(Board()->pauses, opening + 1);
        EXPECT_TRUE(Saw("closeRuvureduvMinigame")) << "the confirm window is asked for";
        EXPECT_EQ(Having("OnMinigameCanceled("), 0);

        // A no keeps the window open and does not count as a cancel. The later yes closes it
        // without a second press of the close button.
        auto no = std::make_shared<EventData>("OnRuvureduvClosingConfirmed");
        no->Set(Keys::closeWindow, false);
        EventManager::Current().CallOnRuvureduvWindowClosingConfirmed(no);
        Step(30);
        EXPECT_TRUE(Window().gameObject().activeSelf()) << "refused: still open";

        auto yes = std::make_shared<EventData>("OnRuvureduvClosingConfirmed");
        yes->Set(Keys::closeWindow, true);
        EventManager::Current().CallOnRuvureduvWindowClosingConfirmed(yes);
        ASSERT_TRUE(Hidden());
        EXPECT_EQ(Having("OnMinigameCanceled("), 1);
        EXPECT_EQ(Board()->closes, opening + 1);
    }
    // The merge game hid the skip button on this same window, so the next puzzle has to bring it
    // back.
    Open(EMinigameType::Gears, std::nullopt, 0);
    EXPECT_TRUE(Window().SkipMinigameButton.Get()->activeSelf());
    EXPECT_TRUE(Window().ButtonRestart.Get()->activeInHierarchy()) << "a puzzle after the merge game restarts";
}

TEST_F(MinigameWindowTest, ObstacleNamesPickTheirPuzzleAndAnUnknownKindIsRefused) {
    const std::pair<const char*, EMinigameType> names[] = {
        {"holewithwater", EMinigameType::Pipes},
        {"magicmirror", EMinigameType::Difference},
        {"pulldowngate", EMinigameType::Gears},
        {"painbrush", EMinigameType::InvisiblePainting},
        {"woodplanks", EMinigameType::None},
    };
    for (const auto& [name, type] : names) {
        EXPECT_EQ(MinigameWindow::GetMinigameTypeByObstacle(name), type) << name;
    }
    // The expected error is announced before the call that logs it. The request is refused before
    // a board is asked for, so the list of loads stays empty.
    log.ExpectError("Minigame window asked for no minigame kind: type=-1");
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::type, -1);
    EXPECT_FALSE(Window().OpenForm(data));
    EXPECT_TRUE(loads.empty());
}

// --- the skip window

class MinigameSkipWindowTest : public MinigameWindowTest {
protected:
    // Makes a new skip window at each call, unlike Window(), because the price is fixed at
    // creation and a test with several prices needs a fresh one for each.
    MinigameSkipWindowUIController& Make() {
        eng::GameObject* object = Child(canvas, "MinigameSkipWindow");
        eng::GameObject* buy = ButtonAt(object, "ButtonBuySkip");
        Child(buy, "Label")->AddComponent<eng::Text>();
        ButtonAt(object, "ButtonWatchAd");
        ButtonAt(object, "ButtonExit");
        auto* window = object->AddComponent<MinigameSkipWindowUIController>();
        // Keeps the answer callback instead of calling it, so a test decides when the ad ends and
        // whether it was granted. The entries of answers and requests share their index.
        window->rewardedAdRequest = [this](std::function<void(bool)> answer, int origin, int tryIndex) {
            answers.push_back(std::move(answer));
            requests.push_back({origin, tryIndex});
        };
        window->Show();
        Step(40);
        return *window;
    }

    std::vector<std::function<void(bool)>> answers;
    std::vector<std::pair<int, int>> requests; // origin, try index
};

TEST_F(MinigameSkipWindowTest, ThePriceFollowsTheRemoteMultiplierAtCreationAndIsPaidOnce) {
    struct Case {
        int multiplier;
        int price;
    };
    // The price is five gems times the multiplier: 1 gives 5 and 3 gives 15. A multiplier of -2
    // logs a warning and gives 0, not a negative price that would add gems.
    for (const Case c : {Case{1, 5}, Case{3, 15}, Case{-2, 0}}) {
        SCOPED_TRACE(c.multiplier);
        timeline.clear();
        if (c.multiplier < 0) {
            log.ExpectWarning("gems_use_skip_puzzle_minigame=-2 is below 0");
        }
        tuning->gems_use_skip_puzzle_minigame = c.multiplier;
        MinigameSkipWindowUIController& window = Make();
        EXPECT_EQ(window.SKIP_MINIGAME_PRICE, c.price);
        tuning->gems_use_skip_puzzle_minigame = 7;
        EXPECT_EQ(window.SKIP_MINIGAME_PRICE, c.price) << "fixed when created";
        // Exactly enough for one purchase. In the row with price 0 the gems cannot show a second
        // payment, so the count of confirm events proves that the later taps did nothing.
        Player().Gem = c.price;
        window.BuySkipButtonOnClick();
        window.BuySkipButtonOnClick();
        window.WatchAdButtonOnClick();
        EXPECT_EQ(Player().Gem, 0) << "exactly the price skips";
        EXPECT_EQ(Having("OnConfirmSkipPuzzleEvent"), 1) << "a skip is inert from its first tap";
        EXPECT_TRUE(requests.empty());
    }
}

TEST_F(MinigameSkipWindowTest, TooFewGemsOpenTheShopAndSpendNothing) {
    // The multiplier keeps its default here, and 4 gems do not cover the resulting price.
    Player().Gem = 4;
    MinigameSkipWindowUIController& window = Make();
    window.BuySkipButtonOnClick();
    EXPECT_EQ(Player().Gem, 4);
    EXPECT_EQ(Having("OnConfirmSkipPuzzleEvent"), 0);
    EXPECT_TRUE(Saw("OnOpenFormNeededEvent")) << "the shop";
    EXPECT_TRUE(Saw("gold"));
    ASSERT_TRUE(RunUntil([&] { return !window.gameObject().activeSelf(); }, 200, "the window to hide"));
}

TEST_F(MinigameSkipWindowTest, OneAdRequestWaitsAtATimeAndAGrantedAdSkipsOnce) {
    // Plenty of gems, so a purchase that does not happen is held back by the waiting request and
    // not by a lack of gems.
    Player().Gem = 100;
    MinigameSkipWindowUIController& window = Make();
    window.WatchAdButtonOnClick();
    window.WatchAdButtonOnClick();
    window.BuySkipButtonOnClick();
    ASSERT_EQ(requests.size(), 1u) << "one request waits";
    EXPECT_EQ(Player().Gem, 100) << "no purchase while an ad is on its way";
    // A refused ad skips nothing but frees the window for another request. The second number of
    // the pair goes from 0 to 1 with that next try.
    answers[0](false);
    EXPECT_EQ(Having("OnConfirmSkipPuzzleEvent"), 0);
    window.WatchAdButtonOnClick();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (std::pair<int, int>{7, 0}));
    EXPECT_EQ(requests[1], (std::pair<int, int>{7, 1}));
    answers[1](true);
    // The same answer arrives twice, and the second must not skip again. After the granted ad both
    // buttons are inert, so no gems are spent and no third request is made.
    answers[1](true);
    window.WatchAdButtonOnClick();
    window.BuySkipButtonOnClick();
    EXPECT_EQ(Having("OnConfirmSkipPuzzleEvent"), 1);
    EXPECT_EQ(Player().Gem, 100);
    EXPECT_EQ(requests.size(), 2u);
}

} // namespace
