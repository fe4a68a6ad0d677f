// The trophy window of the event castles, in the real game over the shipped assets: the menu's
// trophy button and when it shows, the list newest first with its three kinds of row (finished,
// running, coming) and the past castles it leaves out, the taps on the rows, the full-screen view
// of a finished castle, the month and countdown texts; and the published event schedule the
// tuning stand-in serves.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/TrophyCastleFullScreen.h"
#include "castles/TrophyCastleInfoScript.h"
#include "castles/TrophyWindowUIController.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MissingArt.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/ChainController.h"
#include "meta/DialoguesController.h"
#include "meta/MainMenuUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/TestFiles.h"

namespace {

using rw::castles::TrophyCastleFullScreen;
using rw::castles::TrophyCastleInfoScript;
using rw::castles::TrophyWindowUIController;
using rw::core::GameManager;
using rw::core::Localer;
using rw::profile::CastleData;
using CastleState = CastleData::CastleUpgradeState;

// Event months from December 2026 on, one event castle per month from id 30.
std::string MonthOfEvent(int id) {
    const int months = (id - 30) + 11; // months after January 2026
    const int yy = 26 + months / 12;
    const int mm = months % 12 + 1;
    return std::to_string(yy) + (mm < 10 ? "0" : "") + std::to_string(mm);
}

class TrophyWindow : public rwtest::ShippedGameTest {
protected:
    // 10 February 2027, noon: the event of February (castle 32) runs, March's (33) is next.
    static constexpr int RunningId = 32;
    static eng::DateTime Today() { return eng::DateTime::FromDate(2027, 2, 10, 12, 0, 0); }

    void SetUp() override {
        ShippedGameTest::SetUp();
        clock->Set(Today());
        // The profile's retired castles ran in 2023, before the shipped schedule and its art.
        log.ExpectWarning(std::string(rw::core::MissingArt::Prefix) + "scene-sprite CastleInfoBack23");
        EventManager().OnChangeCastleNeeded += rw::core::MethodContainer(
            this, [this](const rw::core::EventDataPtr& e) { switches.push_back(e->Get<int>(rw::core::EventKeys::index)); });
        EventManager().OnTrophyWindowShowed +=
            rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr&) { ++shownEvents; });
    }

    static rw::core::EventManager& EventManager() { return rw::core::EventManager::Current(); }

    // A player at the given level whose castle records run up to id 33: the regular castles, the
    // retired event castles 7 to 29 (8 and 10 finished), February's castle 30... as the game keeps
    // them: 30 finished, 31 missed, 32 running (available, or as given), 33 the next one (locked).
    static void SaveProfile(int level, bool storyShown = true) {
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        rw::profile::UserData& user = saved.User;
        user.CurrentLevelNumber = level;
        user.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
        if (storyShown) {
            MarkStoryShown(user);
        }
        user.CastlesData.clear();
        for (int id = 0; id <= 33; ++id) {
            CastleData castle;
            castle.Id = id;

            castle.castleState = id == 0 ? CastleState::available : CastleState::locked;
            if (id >= 7) {
                castle.AppearingDate = id >= 30 ? MonthOfEvent(id) : "23" + std::to_string(10 + id % 3);
            }
            if (id == 8 || id == 10 || id == 30) {
                castle.castleState = CastleState::finished;
            }
            if (id == RunningId) {
                castle.castleState = CastleState::available;
            }
            castle.upgradesStates = ElementStates(id, castle.castleState);
            user.CastlesData.push_back(castle);
        }
        user.CastleEventCurrentId = RunningId;
        user.CastleEventCurrentStartDate = eng::DateTime::FromDate(2027, 2, 1).ticks;
        user.CastleEventCurrentEndDate = eng::DateTime::FromDate(2027, 3, 1).ticks;
        user.CastleEventNextId = RunningId + 1;
        user.CastleEventNextStartDate = eng::DateTime::FromDate(2027, 3, 1).ticks;
        user.CastleEventNextEndDate = eng::DateTime::FromDate(2027, 4, 1).ticks;
        saved.Save();
        RememberConsent();
    }

    // A castle's elements as the game keeps them: all built in a finished castle, the first four
    // offered in an available one, none in a locked one (castles without a catalogue have none).
    static std::vector<CastleData::UpgradeState> ElementStates(int id, CastleState castleState) {
        using ElementState = CastleData::UpgradeState::ElementState;
        std::vector<CastleData::UpgradeState> states;
        const std::string path = "Data/Castles/Castle_" + std::to_string(id) + ".json";
        const auto text = eng::Assets::Exists(path) ? eng::Assets::LoadText(path) : std::nullopt;
        const nlohmann::json catalogue = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
        const nlohmann::json items = catalogue.is_object() ? catalogue.value("castleUpgradeItems", nlohmann::json::array())
                                                           : nlohmann::json::array();
        for (const nlohmann::json& item : items) {
            CastleData::UpgradeState state;
            state.upgradeName = item.value("upgradeName", "");
            state.elementState = castleState == CastleState::finished ? ElementState::finished
                                 : castleState == CastleState::available && states.size() < 4
                                     ? ElementState::available
                                     : ElementState::locked;
            states.push_back(state);
        }
        return states;
    }

    void StartInTheMainMenu() {
        rw::app::StartGame(engine());
        ASSERT_TRUE(RunUntil(
            [&] {
                GameManager* gm = GameManager::Instance();
                return engine().ActiveSceneName() == "MainMenu" && gm && gm->ChainController &&
                       gm->mainMenuUIController && !gm->ChainController->isWorking;
            },
            600, "the main menu's chain to end"));
    }

    static eng::GameObject* TrophyButton() {
        return GameManager::Instance()->mainMenuUIController->gameObject().FindChild("TrophyButton");
    }
    static TrophyWindowUIController* Window() {
        eng::GameObject* form = GameManager::Instance()->GameFlow->GetFormFromID(
            rw::core::UIConsts::FORM_ID::TROPHY_WINDOW);
        return form ? form->GetComponent<TrophyWindowUIController>() : nullptr;
    }

    // Presses the menu's trophy button and waits until the window has slid in.
    void OpenWithTheButton() {
        eng::GameObject* button = TrophyButton();
        ASSERT_NE(button, nullptr);
        const int before = shownEvents;
        button->GetComponent<eng::Button>()->onClick.Invoke();
        ASSERT_TRUE(RunUntil([&] { return shownEvents > before; }, 120, "the trophy window to show"));
    }

    void CloseAndWait() {
        Window()->ButtonCloseOnClick();
        ASSERT_TRUE(RunUntil([&] { return !Window()->gameObject().activeSelf(); }, 120, "the window to hide"));
    }

    static std::vector<int> RowIds() {
        std::vector<int> ids;
        for (TrophyCastleInfoScript* row : Window()->Rows()) {
            ids.push_back(row->id);
        }
        return ids;
    }
    static TrophyCastleInfoScript* Row(int id) {
        for (TrophyCastleInfoScript* row : Window()->Rows()) {
            if (row->id == id) {
                return row;
            }
        }
        return nullptr;
    }
    static bool Shown(eng::Component* part) { return part && part->gameObject().activeInHierarchy(); }

    std::vector<int> switches;
    int shownEvents = 0;
};

TEST_F(TrophyWindow, ListsFinishedRunningAndComingCastlesNewestFirstTheSameEachTime) {
    SaveProfile(41);
    StartInTheMainMenu();
    OpenWithTheButton();
    // 31 (missed) and the unfinished retired castles are left out; 8 and 10 are trophies.
    EXPECT_EQ(RowIds(), (std::vector<int>{33, 32, 30, 10, 8}));

    TrophyCastleInfoScript* finished = Row(30);
    EXPECT_TRUE(finished->checkMark->activeSelf());
    EXPECT_EQ(finished->gameObject().name(), "TrophyCastleInfo_30_completed");
    EXPECT_EQ(finished->title->text, Localer::GetText("CastleName2612"));
    EXPECT_EQ(finished->dateText->text, Localer::GetText("December") + " 2026");
    EXPECT_FALSE(Shown(finished->remainingTimeText.Get()));

    TrophyCastleInfoScript* running = Row(RunningId);
    EXPECT_FALSE(running->checkMark->activeSelf());
    EXPECT_EQ(running->dateText->text, Localer::GetText("Fabruary") + " 2027");
    ASSERT_TRUE(Shown(running->remainingTimeText.Get()));
    // 18 days and 12 hours left: more than two days, so whole days + 1.
    EXPECT_EQ(running->remainingTimeText->text, TrophyCastleInfoScript::RemainingTimeText(
                                                    eng::DateTime::FromDate(2027, 3, 1).ticks - Today().ticks));
    EXPECT_NE(running->remainingTimeText->text.find(rw::core::FormatText(Localer::GetText("CastleDays"), 19)),
              std::string::npos);
    EXPECT_TRUE(Shown(running->trophyImage.Get()));

    TrophyCastleInfoScript* coming = Row(33);
    EXPECT_EQ(coming->dateText->text, Localer::GetText("ComingCastle") + " " + Localer::GetText("March") + " 2027");
    EXPECT_FALSE(Shown(coming->trophyImage.Get()));
    EXPECT_EQ(coming->backImage->color, TrophyCastleInfoScript::ComingTint);
    EXPECT_EQ(coming->title->color, TrophyCastleInfoScript::ComingTextTint);
    EXPECT_EQ(coming->dateText->color, TrophyCastleInfoScript::ComingTextTint);
    // The rows of castles that have begun keep their colours.
    EXPECT_NE(running->title->color, TrophyCastleInfoScript::ComingTextTint);
    EXPECT_EQ(Row(10)->dateText->text, Localer::GetText("November") + " 2023");

    // Every opening rebuilds the same list with the same scrolled height.
    const float height = Window()->scrollRectContent->sizeDelta().y;
    EXPECT_GT(height, 0);
    for (int again = 0; again < 2; ++again) {
        CloseAndWait();
        OpenWithTheButton();
        Step(2); // the rows of the previous opening are swept
        EXPECT_EQ(RowIds(), (std::vector<int>{33, 32, 30, 10, 8}));
        EXPECT_EQ(Window()->scrollRectContent->sizeDelta().y, height);
        EXPECT_EQ(static_cast<int>(Window()->infoContainer->children().size()), 5);
    }
    EXPECT_EQ(shownEvents, 3);
}

TEST_F(TrophyWindow, TheRunningRowCountsDownEverySecondAndStopsAtZero) {
    SaveProfile(41);
    // Two seconds before the end of February's event.
    clock->Set(eng::DateTime::FromDate(2027, 3, 1).AddSeconds(-2));
    StartInTheMainMenu();
    OpenWithTheButton();
    eng::Text* time = Row(RunningId)->remainingTimeText.Get();
    ASSERT_NE(time, nullptr);
    const std::string prefix = Localer::GetText("RemainingTime");
    clock->Advance(1);
    Step(70); // more than a second of frames
    EXPECT_EQ(time->text, prefix + " 00:00:01");
    clock->Advance(5); // past the end, or a clock turned back and forth: never a negative time
    Step(70);
    EXPECT_EQ(time->text, prefix + " 00:00:00");
}

TEST_F(TrophyWindow, TapsSwitchToTheRunningCastleOpenAFinishedOneAndIgnoreTheRest) {
    SaveProfile(41);
    StartInTheMainMenu();
    OpenWithTheButton();

    // The coming castle and nothing else: no switch, no view, the window stays.
    Row(33)->ShowCastleOnClick();
    Step(2);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(engine().Find("TrophyCastleFullScreen"), nullptr);

    // A finished castle: its full-screen view with its description, destroyed once closed.
    Row(30)->ShowCastleOnClick();
    eng::GameObject* view = engine().Find("TrophyCastleFullScreen");
    ASSERT_NE(view, nullptr);
    auto* fullScreen = view->GetComponent<TrophyCastleFullScreen>();
    EXPECT_EQ(fullScreen->descriptionText->text, Localer::GetText("CastleDescr2612"));
    Step(60);
    fullScreen->ButtonCloseOnClick();
    ASSERT_TRUE(RunUntil([&] { return engine().Find("TrophyCastleFullScreen") == nullptr; }, 120,
                         "the full-screen view to go"));
    EXPECT_TRUE(switches.empty());

    // The running castle: the scene switches to it and the window closes.
    Row(RunningId)->ShowCastleOnClick();
    EXPECT_EQ(switches, std::vector<int>{RunningId});
    EXPECT_TRUE(Window()->isHiding());
}

TEST_F(TrophyWindow, ALockedRunningCastleIsNotSwitchedTo) {
    SaveProfile(41);
    StartInTheMainMenu();
    OpenWithTheButton();
    // The running event's record not available (yet): the row is shown, its tap does nothing.
    GameManager::Instance()->Player().CastlesData[RunningId].castleState = CastleState::locked;
    Row(RunningId)->ShowCastleOnClick();
    Step(2);
    EXPECT_TRUE(switches.empty());
    EXPECT_FALSE(Window()->isHiding());
    EXPECT_EQ(engine().Find("TrophyCastleFullScreen"), nullptr);
}

TEST_F(TrophyWindow, TheButtonShowsAboveTheEventLevelOrOnceTheTrophyDialogueWasTold) {
    struct Case {
        int level;
        bool storyShown;
        bool button;
    };
    for (const Case c : {Case{40, false, false}, Case{41, false, true}, Case{40, true, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.storyShown ? ", story told" : ""));
        TearDown();
        SetUp();
        SaveProfile(c.level, c.storyShown);
        rw::app::StartGame(engine());
        ASSERT_TRUE(RunUntil(
            [&] { return GameManager::Instance() && GameManager::Instance()->mainMenuUIController; }, 600,
            "the main menu"));
        EXPECT_EQ(TrophyButton() != nullptr, c.button);
    }
}

TEST_F(TrophyWindow, ClosingTheWindowTellsTheOwedNoEventDialogueOnce) {
    SaveProfile(41);
    StartInTheMainMenu();
    GameManager::Instance()->Player().EventCastlesDialogueNotShowed = true;
    // The story asset may not tell this dialogue yet; the director then says so and goes on.
    log.ExpectWarning(std::string("QuestDialogue_71 ") + std::string(rw::meta::DialoguesController::UnknownDialogueText));
    OpenWithTheButton();
    Window()->ClicksCatcherOnClick();
    // The director was asked for it: the flag it owes is paid.
    EXPECT_FALSE(GameManager::Instance()->Player().EventCastlesDialogueNotShowed);
    EXPECT_TRUE(Window()->isHiding());
}

TEST(TrophyTexts, MonthIdsAndDateAndCountdownTexts) {
    const struct {
        int month;
        const char* id;
    } months[] = {{0, "January"}, {1, "January"}, {2, "Fabruary"}, {7, "July"}, {12, "December"}, {13, "January"}};
    for (const auto& m : months) {
        EXPECT_EQ(TrophyCastleInfoScript::GetMonthByIndex(m.month), m.id) << m.month;
    }
    EXPECT_EQ(TrophyCastleInfoScript::GetDateText(""), "");
    EXPECT_EQ(TrophyCastleInfoScript::GetDateText("2311"), Localer::GetText("November") + " 2023");
    EXPECT_EQ(TrophyCastleInfoScript::GetDateText("2702"), Localer::GetText("Fabruary") + " 2027");

    const int64_t day = eng::DateTime::TicksPerDay;
    const int64_t second = eng::DateTime::TicksPerSecond;
    const std::string left = Localer::GetText("RemainingTime");
    // Above two days: whole days + 1, one space apart from the label whatever the language's texts.
    const std::string days = TrophyCastleInfoScript::RemainingTimeText(2 * day + second);
    const std::string three = rw::core::FormatText(Localer::GetText("CastleDays"), 3);
    EXPECT_EQ(days.rfind(left, 0), 0u) << days;
    ASSERT_GE(days.size(), three.size());
    EXPECT_EQ(days.substr(days.size() - three.size()), three) << days;
    EXPECT_EQ(days.find("  "), std::string::npos) << days;
    EXPECT_NE(days.find(' '), std::string::npos) << days;
    EXPECT_EQ(TrophyCastleInfoScript::RemainingTimeText(2 * day), left + " 48:00:00");
    EXPECT_EQ(TrophyCastleInfoScript::RemainingTimeText(5 * 60 * second), left + " 00:05:00");
    EXPECT_EQ(TrophyCastleInfoScript::RemainingTimeText(-3 * day), left + " 00:00:00");
}

// The schedule the game ships for the tuning stand-in: every month from December 2026 to
// December 2027, one event castle per month from id 30 in order, each running its whole month.
class EventSchedule : public rwtest::ShippedGameTest {};

TEST_F(EventSchedule, EveryMonthRunsWholeWithTheNextIdAndTheGameServesIt) {
    const std::optional<std::string> text = eng::Assets::LoadText(rw::app::EventScheduleAsset);
    ASSERT_TRUE(text.has_value());
    auto& service = eng::services::RemoteConfigService::Tuning();
    rwtest::WriteFile(service.RemoteFile(), *text);
    // Read the shipped file through the service itself, as the game will.
    bool fetched = false;
    service.Fetch([&](const auto&) { fetched = true; });
    ASSERT_TRUE(RunUntil([&] { return fetched; }, 30, "the fetch"));
    int id = 30;
    int keys = 0;
    for (int year = 2026, month = 12; year < 2028; ++id) {
        const std::string code = std::to_string(year % 100) + (month < 10 ? "0" : "") + std::to_string(month);
        const int nextYear = month == 12 ? year + 1 : year;
        const int nextMonth = month == 12 ? 1 : month + 1;
        EXPECT_EQ(service.GetInt("CastleEvent" + code + "Id", -1), id) << code;
        EXPECT_EQ(service.GetLong("CastleEvent" + code + "StartDate", -1), eng::DateTime::FromDate(year, month, 1).ticks)
            << code;
        EXPECT_EQ(service.GetLong("CastleEvent" + code + "EndDate", -1),
                  eng::DateTime::FromDate(nextYear, nextMonth, 1).ticks)
            << code;
        keys += 3;
        year = nextYear;
        month = nextMonth;
    }
    EXPECT_EQ(id, 43);
    EXPECT_EQ(static_cast<int>(service.AllValues().size()), keys) << "nothing but the schedule";

    // A fresh data folder: the game seeds the stand-in with it and reads this and next month.
    std::filesystem::remove(service.RemoteFile());
    std::filesystem::remove(service.CacheFile());
    eng::services::ResetAll();
    clock->Set(eng::DateTime::FromDate(2027, 5, 20));
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil(
        [&] {
            GameManager* gm = GameManager::Instance();
            return gm && gm->RemoteTuningVariables && gm->RemoteTuningVariables->CastleEventCurrentId == 35;
        },
        600, "May's event from the seeded schedule"));
    const rw::core::QRemoteTuningVariables& tuning = *GameManager::Instance()->RemoteTuningVariables;
    EXPECT_EQ(tuning.CastleEventNextId, 36);
    EXPECT_EQ(tuning.CastleEventCurrentEndDate, eng::DateTime::FromDate(2027, 6, 1).ticks);
    EXPECT_EQ(rwtest::ReadFile(service.RemoteFile()), *text);
}

} // namespace
