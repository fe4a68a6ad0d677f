// The castle switcher on its shipped layout, headless, with the injected clock and remote
// values: marks and bars from zone health, locked castles, a switch through the controller,
// the repair hint, the lower row, and the event castles (records, button, countdown, month
// change, expiry, unknown event ids and the month comparison of the stored event).

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/CastlesToggle.h"
#include "castles/CastlesUpgradesController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MissingArt.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/Harness.h"
#include "meta/ChainController.h"
#include "profile/PlayerSettings.h"

namespace {

namespace Keys = rw::core::EventKeys;
using rw::castles::CastleCatalogues;
using rw::castles::CastlesToggle;
using rw::castles::CastleTemplate;
using rw::castles::CastleUpgradeItemSOData;
using rw::castles::CastleUpgradesSO;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::profile::CastleData;
using rw::profile::ZoneTypes;
using CastleState = CastleData::CastleUpgradeState;
using MethodContainer = rw::core::MethodContainer;

// Event dates and the argument of RemainingTimeText are counted in these ticks.
constexpr int64_t kDay = eng::DateTime::TicksPerDay;
constexpr int64_t kSecond = eng::DateTime::TicksPerSecond;

// Reads the object's own active flag, not that of its parents, so an object under a hidden parent
// can still count as shown. An empty handle counts as hidden.
bool Shown(const eng::Handle<eng::GameObject>& object) { return object && object->activeSelf(); }

// Counts how often the end of an arrow or hint is announced. The static event holds a pointer to
// this object, so the destructor has to unsubscribe, or a later announcement would call into a
// dead counter.
class ArrowFinishedCounter {
public:
    ArrowFinishedCounter() { EventManager::OnArrowShowingFinished += MethodContainer(this, &ArrowFinishedCounter::On); }
    ~ArrowFinishedCounter() { EventManager::OnArrowShowingFinished -= MethodContainer(this, &ArrowFinishedCounter::On); }
    void On(const rw::core::EventDataPtr&) { ++count; }
    int count = 0;
};

// Builds a game manager, a castles controller and a canvas without loading a scene. A test first
// puts the player's data, the clock and the remote values in place, then calls Open, and after
// later changes calls an update method or raises an event so that the switcher notices them.
class CastlesToggleTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root is global state, so the old one is kept and put back in TearDown.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        rw::app::RegisterComponentTypes();
        // Mid-December 2026, local time = universal time.
        clock->Set(eng::DateTime::FromDate(2026, 12, 15, 12, 0, 0));
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        gm->RemoteTuningVariables =
            engine().CreateGameObject("tuning")->AddComponent<rw::core::QRemoteTuningVariables>();
        controller = engine().CreateGameObject("Castles")->AddComponent<rw::castles::CastlesUpgradesController>();
        canvas = engine().CreateGameObject("Canvas");
        canvas->AddComponent<eng::Canvas>();

        // Regular castles 0-6 and the monthly castles 30 and 31 with four elements each;
        // the retired 7-29 as empty event templates.
        CastleCatalogues catalogues;
        for (int id = 0; id <= 31; ++id) {
            CastleUpgradesSO catalogue;
            const bool retired = id >= 7 && id < 30;
            // Ids 7 to 29 get no items at all, yet still have an entry in the catalogues.
            for (int i = 0; i < (retired ? 0 : 4); ++i) {
                CastleUpgradeItemSOData item;
                item.upgradeName = "c" + std::to_string(id) + "_" + std::to_string(i);
                item.price = 100;
                catalogue.castleUpgradeItems.push_back(item);
            }
            // The second value marks the event castles: false for 0 to 6, true from 7 up.
            catalogues.Add(CastleTemplate{id, id >= 7, catalogue});
        }
        controller->SetCatalogues(std::move(catalogues));
        Player().CastlesData.clear();
        Player().CurrentCastle = 0;
        // Level 20 lies below the event start level of 40 that Serve sends, so a test that wants
        // an event castle raises it to 41.
        Player().CurrentLevelNumber = 20;
        // Makes the castle records that Castle(id) relies on. It has to come after the catalogues
        // are set and the old records cleared.
        controller->Progress()->CheckCastlesData();
        // No scene template cache here: the switcher's button pictures are all missing.
        log.ExpectWarning(std::string(rw::core::MissingArt::Prefix) + "scene-sprite castle_button_");
    }
    void TearDown() override {
        // The engine goes down first, while the asset root is still the one its objects were
        // loaded from.
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    rw::profile::UserData& Player() { return gm->Player(); }
    // Dereferences the lookup without a check. FindCastleById gives null for an id without a
    // record, so call this only for castles known to exist; event castles have none until the
    // controller adds them.
    CastleData& Castle(int id) { return *Player().FindCastleById(id); }

    // Marks a castle as restored and sets its zone health in the order entrance, outer wall,
    // residence, towers: {100, 60, 40, 100} means outer wall 60 and residence 40. Four values are
    // read, so a shorter vector would be read past its end. Nothing is announced; an open switcher
    // must be updated separately.
    void Finish(int id, std::vector<int> zones = {100, 100, 100, 100}) {
        CastleData& castle = Castle(id);
        castle.castleState = CastleState::finished;
        const ZoneTypes order[] = {ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence, ZoneTypes::Towers};
        for (size_t i = 0; i < 4; ++i) {
            castle._zonesState[order[i]] = zones[i];
        }
    }

    // Returns null if the template can't be built or lacks the component. The two steps let the
    // new object come up before a test reads it, so state that matters at opening has to be set
    // before this call.
    CastlesToggle* Open() {
        eng::GameObject* object = eng::Templates::Instantiate("Prefabs/UI/main_menu/CastlesToggle", canvas);
        CastlesToggle* toggle = object ? object->GetComponent<CastlesToggle>() : nullptr;
        Step(2);
        return toggle;
    }

    // The remote schedule as the tuning service serves it, read by the holder.
    void Serve(std::vector<std::pair<std::string, std::string>> values) {
        // Level 40 goes out with every schedule; the tests at level 40 and 41 stand on either side
        // of it.
        values.emplace_back("EventCastlesStartLevel", "40");
        eng::services::RemoteConfigService::Tuning().SetDefaults(std::map<std::string, std::string>(values.begin(), values.end()));
        // This only brings the values into the tuning holder. The controller takes them over when
        // a test calls ReInitEventCastleVariables.
        gm->RemoteTuningVariables->ReadEventCastlesData();
    }
    // December's event 30 runs from the 1st to the 1st of January; January's is 31.
    void ServeDecemberAndJanuary() {
        // Dates travel as tick counts in strings. The end of December's event is the very tick at
        // which January's starts, so there is no gap between them.
        const auto dec = eng::DateTime::FromDate(2026, 12, 1).ticks;
        const auto jan = eng::DateTime::FromDate(2027, 1, 1).ticks;
        const auto feb = eng::DateTime::FromDate(2027, 2, 1).ticks;
        Serve({{"CastleEvent2612StartDate", std::to_string(dec)},
               {"CastleEvent2612EndDate", std::to_string(jan)},
               {"CastleEvent2612Id", "30"},
               {"CastleEvent2701StartDate", std::to_string(jan)},
               {"CastleEvent2701EndDate", std::to_string(feb)},
               {"CastleEvent2701Id", "31"}});
    }


    // Plain pointers to objects created through the engine; the fixture doesn't delete them, and
    // they must not be used once the base teardown has run.
    GameManager* gm = nullptr;
    rw::castles::CastlesUpgradesController* controller = nullptr;
    eng::GameObject* canvas = nullptr;

private:
    std::filesystem::path _savedRoot;
};

// One mark at most is shown, chosen by the weakest zone. A lowest value of 75 shows none, 74 or 60
// shows yellow and 40 shows red. In {100, 60, 40, 100} the 60 alone would be yellow, but the 40
// wins and yellow stays off.
TEST_F(CastlesToggleTest, MarksFollowTheLowestZone) {
    struct Case {
        std::vector<int> zones;
        bool yellow;
        bool red;
    };
    const std::vector<Case> cases = {
        {{100, 60, 100, 100}, true, false},
        {{100, 60, 40, 100}, false, true},
        {{100, 100, 100, 100}, false, false},
        {{75, 75, 75, 75}, false, false},
        {{74, 100, 100, 100}, true, false},
    };
    Finish(0);
    CastlesToggle* toggle = Open();
    ASSERT_NE(toggle, nullptr);
    for (const Case& c : cases) {
        Finish(0, c.zones);
        // Finish changes the record silently, so the marks are refreshed by hand here; the event
        // further down takes that role for a real repair.
        toggle->UpdateMarks();
        EXPECT_EQ(Shown(toggle->YellowMarks[0]), c.yellow) << c.zones[1] << "," << c.zones[2];
        EXPECT_EQ(Shown(toggle->RedMarks[0]), c.red) << c.zones[1] << "," << c.zones[2];
    }
    // A repair announces itself; the marks follow at once.
    Finish(0, {100, 60, 40, 100});
    EventManager::Current().CallOnToggleMarkShowNeededEvent(nullptr);
    EXPECT_TRUE(Shown(toggle->RedMarks[0]));
    Finish(0);
    EventManager::Current().CallOnToggleMarkShowNeededEvent(nullptr);
    EXPECT_FALSE(Shown(toggle->RedMarks[0]));
    EXPECT_FALSE(Shown(toggle->YellowMarks[0]));
}

// The four zones are equal in each case, so the expected mean is the same number: four times 24
// gives a fill of 0.24 and the text "24%". The last column is an index into fillingBarColors and
// doesn't follow the order of health: 80 uses 0, 60 uses 1, 40 uses 3 and 24 uses 2.
TEST_F(CastlesToggleTest, HealthBarShowsTheMeanZoneHealth) {
    struct Case {
        std::vector<int> zones;
        float fill;
        const char* text;
        size_t colour;
    };
    const std::vector<Case> cases = {
        {{80, 80, 80, 80}, 0.8f, "80%", 0},
        {{24, 24, 24, 24}, 0.24f, "24%", 2},
        {{60, 60, 60, 60}, 0.6f, "60%", 1},
        {{40, 40, 40, 40}, 0.4f, "40%", 3},
    };
    CastlesToggle* toggle = Open();
    for (const Case& c : cases) {
        // Castle 1 is the one under test; castle 2 is left unrestored for the check after the
        // loop.
        Finish(1, c.zones);
        toggle->UpdateToggles();
        eng::UiImage* fill = toggle->derelictStateFillers[1].Get();
        ASSERT_NE(fill, nullptr);
        // The filler sits two levels below the indicator object that is switched on and off, hence
        // the two parent steps.
        EXPECT_TRUE(fill->gameObject().parent()->parent()->activeSelf()) << "indicator shown";
        EXPECT_NEAR(fill->fillAmount(), c.fill, 1e-4);
        EXPECT_EQ(toggle->derelictPercentsTexts[1]->text, c.text);
        EXPECT_EQ(fill->color, toggle->fillingBarColors[c.colour]) << c.text;
    }
    // A castle not yet restored shows no bar.
    EXPECT_FALSE(toggle->derelictStateFillers[2]->gameObject().parent()->parent()->activeSelf());
}

TEST_F(CastlesToggleTest, LockedCastleShowsItsPopUpAndOpenCastleSwitchesThroughTheController) {
    Finish(0);
    // Gives one castle of each kind: 0 restored and on show, 1 open, 2 still locked.
    Castle(1).castleState = CastleState::available;
    CastlesToggle* toggle = Open();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(Shown(toggle->Locks[2]));
    EXPECT_FALSE(Shown(toggle->Locks[1]));

    // A tap on the castle shown does nothing.
    toggle->CastleButtonOnClick(0);
    // IsLocked tells whether a castle switch is in progress. It has nothing to do with a locked
    // castle, which is what the Locks pictures stand for.
    EXPECT_FALSE(CastlesToggle::IsLocked());

    // A locked castle: its pop-up with "CompleteCastle", gone after 3 s (and its fade).
    toggle->CastleButtonOnClick(2);
    EXPECT_EQ(Player().CurrentCastle, 0);
    EXPECT_TRUE(Shown(toggle->ChainedPopUp));
    EXPECT_EQ(toggle->ChainedPopUpText->text, rw::core::Localer::GetText("CompleteCastle"));
    // About two seconds at 60 steps a second, so the pop-up must still be up; the wait that
    // follows covers the third second and the fade.
    Step(60 * 2);
    EXPECT_TRUE(Shown(toggle->ChainedPopUp));
    RunUntil([&] { return !Shown(toggle->ChainedPopUp); }, 120, "the pop-up closes");
    EXPECT_EQ(toggle->Locks[2]->transform().localRotation, 0) << "the lock's shake ends where it began";

    // An open castle: the switch starts at once, the controller carries it out.
    toggle->CastleButtonOnClick(1);
    // The player's castle changes inside the click itself, while the lock and the click block last
    // until the switch has played out.
    EXPECT_EQ(Player().CurrentCastle, 1);
    EXPECT_TRUE(CastlesToggle::IsLocked());
    EXPECT_TRUE(GameManager::ButtonsClickBlock());
    EXPECT_TRUE(log.Contains("changed to 1"));
    // Another tap during the switch does nothing.
    toggle->CastleButtonOnClick(0);
    EXPECT_EQ(Player().CurrentCastle, 1);
    RunUntil([] { return !CastlesToggle::IsLocked(); }, 60 * 3, "the switch ends");
    EXPECT_FALSE(CastlesToggle::SwitchingCastles());
    EXPECT_FALSE(GameManager::ButtonsClickBlock());
    // A tap that works again proves the lock was released, not just that the flags read false.
    toggle->CastleButtonOnClick(0);
    EXPECT_EQ(Player().CurrentCastle, 0);
}

// Checks both filters of the hint request: priority 2 for a valid castle and priority 4 for an id
// without a button are ignored, and priority 4 for castle 1 is shown. The tap then hides it
// logically at once, with the announcement following later.
TEST_F(CastlesToggleTest, RepairHintShowsOnPriorityFourAndGoesOnATap) {
    Finish(1, {100, 40, 100, 100});
    CastlesToggle* toggle = Open();
    ArrowFinishedCounter finished;
    // Raises the request through the event manager, as a sender elsewhere in the game would,
    // instead of calling the switcher directly.
    auto ask = [](int priority, int castleId) {
        auto data = std::make_shared<rw::core::EventData>("OnArrowShowNeeded");
        data->Set(Keys::priority, priority).Set(Keys::castleId, castleId).Set(Keys::redMessage, true);
        EventManager::Current().CallOnArrowShowNeeded(data);
    };
    ask(2, 1);
    ask(4, 9); // not a castle button
    EXPECT_FALSE(toggle->HintShown());
    ask(4, 1);
    EXPECT_TRUE(toggle->HintShown());
    EXPECT_EQ(toggle->hintText->text, rw::core::Localer::GetText("T_44"));
    // Enough steps for the fade-in to end, so that the alpha can be compared with 1.
    Step(60 * 2 + 10);
    EXPECT_NEAR(toggle->hint->GetComponent<eng::CanvasGroup>()->alpha, 1.0f, 1e-3);

    toggle->HintClicksCatcherOnClick();
    EXPECT_FALSE(toggle->HintShown());
    // HintShown is false right after the tap, but the end is announced within the next 60 steps,
    // and by then the object itself is inactive.
    RunUntil([&] { return finished.count == 1; }, 60, "the hint's end is announced");
    EXPECT_FALSE(Shown(toggle->hint));
}

// Castle four in the name is id 3, since ids count from 0.
TEST_F(CastlesToggleTest, LowerRowOpensOnceCastleFourIsDoneAndRemembersItsState) {
    CastlesToggle* toggle = Open();
    EXPECT_FALSE(Shown(toggle->additionalPanelButton)) << "castle 3 not finished";
    Finish(3);
    // Finishing the castle in the data isn't noticed by itself; this event makes the switcher look
    // again and show the button.
    EventManager::Current().CallOnCastlesToggleButtonNeeded(nullptr);
    ASSERT_TRUE(Shown(toggle->additionalPanelButton));
    toggle->AdditionalPanelButtonOnClick();
    toggle->AdditionalPanelButtonOnClick(); // ignored while the row moves
    // Lets the row finish its move. Had the second tap counted, the row would not end open at its
    // shown position.
    Step(40);
    EXPECT_TRUE(Player().CastlesPanelOpened);
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(*toggle->additionalPanel)->anchoredPosition().y,
                    CastlesToggle::ADDITIONAL_PANEL_SHOW_POS);

    // A new visit of the menu opens it as it was left.
    engine().Destroy(&toggle->gameObject());
    Step();
    CastlesToggle* again = Open();
    EXPECT_TRUE(again->additionalPanelShowed);
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(*again->additionalPanel)->anchoredPosition().y,
                    CastlesToggle::ADDITIONAL_PANEL_SHOW_POS);
}

// The start level itself is still without an event: at 40 no record and no button appear, at 41
// both do.
TEST_F(CastlesToggleTest, NoEventButtonAtLevelFortyEventCastleFromLevelFortyOne) {
    ServeDecemberAndJanuary();
    Player().CurrentLevelNumber = 40;
    // The order matters. ReInit first works out the current event from the served keys and the
    // clock, then AddEventCastleIfNeeded creates records for that event.
    controller->ReInitEventCastleVariables();
    controller->AddEventCastleIfNeeded();
    CastlesToggle* toggle = Open();
    // Three seconds of steps show that the button doesn't turn up late either.
    Step(60 * 3);
    EXPECT_FALSE(toggle->EventButtonShown());
    EXPECT_EQ(Player().FindCastleById(30), nullptr);
    engine().Destroy(&toggle->gameObject());
    Step();

    Player().CurrentLevelNumber = 41;
    controller->ReInitEventCastleVariables();
    controller->AddEventCastleIfNeeded();
    // The records are filled in without a gap, so the retired ids 7 to 29 get one as well as
    // castle 30; 29 is checked below to be locked and undated.
    for (int id = 7; id <= 30; ++id) {
        ASSERT_NE(Player().FindCastleById(id), nullptr) << id;
    }
    // The next event's castle waits, locked, with its month.
    ASSERT_NE(Player().FindCastleById(31), nullptr);
    EXPECT_EQ(Castle(31).castleState, CastleState::locked);
    EXPECT_EQ(Castle(31).AppearingDate, "2701");
    EXPECT_EQ(Castle(30).castleState, CastleState::available);
    EXPECT_EQ(Castle(30).AppearingDate, "2612");
    EXPECT_EQ(Castle(29).castleState, CastleState::locked);
    EXPECT_TRUE(Castle(29).AppearingDate.empty());

    toggle = Open();
    EXPECT_TRUE(toggle->EventButtonShown());
    EXPECT_EQ(toggle->eventCastleButtonId, 30);
    // More than a second of steps, so the countdown text has been written. From 15 December 12:00
    // to 1 January 00:00 is 16 days and 12 hours, the value compared below.
    Step(70);
    // Sixteen and a half days left of December's event (the clock stands still).
    EXPECT_EQ(toggle->eventCastleButtonText->text, CastlesToggle::RemainingTimeText(16 * kDay + kDay / 2));
    EXPECT_EQ(toggle->eventCastleButtonImage->color, (eng::Color{1, 1, 1, 1})) << "a running event is white";

    // Its tap switches to the event castle.
    toggle->EventCastleButtonOnClick();
    EXPECT_EQ(Player().CurrentCastle, 30);
}

// Above two days the text counts days, rounded up: two days and one second read as 3. Exactly two
// days already switch to hours, 48:00:00. Hours aren't padded, and part of a second is dropped, so
// half a second is 0:00:00.
TEST_F(CastlesToggleTest, CountdownTexts) {
    struct Case {
        int64_t ticks;
        std::string text;
    };
    const std::vector<Case> cases = {
        {2 * kDay + kSecond, rw::core::FormatText(rw::core::Localer::GetText("CastleDays"), 3)},
        {2 * kDay, "48:00:00"},
        {5 * 60 * kSecond, "0:05:00"},
        {kSecond / 2, "0:00:00"},
        // A clock set back or a time already past is no time left, never a negative one.
        {-3 * kSecond, "0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CastlesToggle::RemainingTimeText(c.ticks), c.text) << c.ticks;
    }
}

TEST_F(CastlesToggleTest, MonthChangeReadsTheNewMonthsKeysWithinASecond) {
    ServeDecemberAndJanuary();
    Player().CurrentLevelNumber = 41;
    // One second before midnight, the last moment at which December's keys still apply.
    clock->Set(eng::DateTime::FromDate(2026, 12, 31, 23, 59, 59));
    controller->ReInitEventCastleVariables();
    controller->AddEventCastleIfNeeded();
    CastlesToggle* toggle = Open();
    EXPECT_EQ(controller->CurrentEventCastleDateStr(), "2612");
    EXPECT_EQ(Player().CastleEventCurrentId, 30);

    // Moves the clock to half a second into January. ReInit isn't called again, so the controller
    // has to notice the new month by itself during the 62 steps.
    clock->Advance(1.5);
    Step(62);
    EXPECT_EQ(controller->CurrentEventCastleDateStr(), "2701");
    // The next month's code comes from the calendar; no February keys are served.
    EXPECT_EQ(controller->NextEventCastleDateStr(), "2702");
    EXPECT_EQ(Player().CastleEventCurrentId, 31);
    // The button is allowed more time than the controller, as it follows the new event id
    // separately.
    RunUntil([&] { return toggle->eventCastleButtonId == 31; }, 60 * 3, "the button moves on to January's castle");
}

TEST_F(CastlesToggleTest, AnUnfinishedEventCastleExpiresOnce) {
    ServeDecemberAndJanuary();
    Player().CurrentLevelNumber = 41;
    controller->ReInitEventCastleVariables();
    controller->AddEventCastleIfNeeded();
    CastlesToggle* toggle = Open();
    ASSERT_EQ(Castle(30).castleState, CastleState::available);

    toggle->CheckExpiration(30, false);
    EXPECT_TRUE(Player().ExpirationDialogueNeeded);
    EXPECT_EQ(Player().LastExpiredCastleId, 30);
    // Cleared by hand, so that a second expiry would be visible as the flag going back to true.
    // LastExpiredCastleId stays 30, which rules out both 30 and 29.
    Player().ExpirationDialogueNeeded = false;
    toggle->CheckExpiration(30, false);
    toggle->CheckExpiration(29, false);
    EXPECT_FALSE(Player().ExpirationDialogueNeeded) << "a second check for the same or a lower id does nothing";
}

TEST_F(CastlesToggleTest, EventIdsWithoutACastleAreNoEvent) {
    Player().CurrentLevelNumber = 41;
    const size_t records = Player().CastlesData.size();
    const int64_t now = clock->Now().ticks;
    // Too large by far, just past the catalogues (which end at 31 here), and negative. The dates
    // put now in the middle of the event, so the id alone can be the reason to refuse it.
    for (int id : {2'000'000'000, 45, -7}) {
        Player().CastleEventCurrentId = id;
        Player().CastleEventCurrentStartDate = now - kDay;
        Player().CastleEventCurrentEndDate = now + kDay;
        // Announced before the call, because the fixture fails on a log line that wasn't expected.
        log.ExpectWarning("Event castle " + std::to_string(id));
        controller->AddEventCastleIfNeeded();
        // No filler records may be left behind, which for an id of two billion would be an endless
        // list. The event fields go back to -1, the value for no event.
        EXPECT_EQ(Player().CastlesData.size(), records) << id;
        EXPECT_EQ(Player().CastleEventCurrentId, -1) << id;
        EXPECT_EQ(Player().CastleEventCurrentStartDate, -1) << id;
    }

    // A remote id below the first event castle stands for it, with its own month's dates.
    const auto start = eng::DateTime::FromDate(2026, 12, 1).ticks;
    const auto end = eng::DateTime::FromDate(2027, 1, 1).ticks;
    // Id 12 is served under 2612 with the throwaway dates 1 and 2, while the real dates stand
    // under 2311. The result has to be castle 30 with the start date from 2311, which proves that
    // the dates were looked up by the month belonging to id 12.
    Serve({{"CastleEvent2612Id", "12"},
           {"CastleEvent2612StartDate", "1"},
           {"CastleEvent2612EndDate", "2"},
           {"CastleEvent2311StartDate", std::to_string(start)},
           {"CastleEvent2311EndDate", std::to_string(end)}});
    controller->ReInitEventCastleVariables();
    controller->AddEventCastleIfNeeded();
    EXPECT_EQ(Player().CastleEventCurrentId, 30);
    EXPECT_EQ(Player().CastleEventCurrentStartDate, start);
    ASSERT_NE(Player().FindCastleById(30), nullptr);
    EXPECT_EQ(Castle(30).castleState, CastleState::available);
}

// The rule compares year and month together, not the month number alone. A stored January 2028 is
// kept in December 2027 although 1 is less than 12, and a stored December 2025 is replaced in
// March 2026 although 12 is more than 3. The same month counts as replaceable.
TEST(EventCastleMonths, StoredEventIsReplacedUnlessItStartsInALaterMonth) {
    using rw::castles::CastleProgress;
    struct Case {
        eng::DateTime stored;
        eng::DateTime now;
        bool force;
    };
    const std::vector<Case> cases = {
        // January of next year is later than this December, though its month number is smaller.
        {eng::DateTime::FromDate(2028, 1, 1), eng::DateTime::FromDate(2027, 12, 20), false},
        {eng::DateTime::FromDate(2027, 2, 1), eng::DateTime::FromDate(2027, 1, 20), false},
        {eng::DateTime::FromDate(2026, 12, 1), eng::DateTime::FromDate(2027, 1, 5), true},
        {eng::DateTime::FromDate(2027, 1, 1), eng::DateTime::FromDate(2027, 1, 5), true},
        // A later month of an earlier year is no later event.
        {eng::DateTime::FromDate(2025, 12, 1), eng::DateTime::FromDate(2026, 3, 5), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CastleProgress::ForceEventUpdate(c.stored.ticks, c.now), c.force) << c.stored.ToString();
    }
    // -1 means that no event is stored, so there is nothing to keep.
    EXPECT_TRUE(CastleProgress::ForceEventUpdate(-1, eng::DateTime::FromDate(2027, 1, 5)));
    // Month codes are two digits of the year and two of the month; the next code after December
    // rolls the year over, from 2612 to 2701.
    EXPECT_EQ(CastleProgress::MonthCode(eng::DateTime::FromDate(2023, 11, 30)), "2311");
    EXPECT_EQ(CastleProgress::NextMonthCode(eng::DateTime::FromDate(2026, 12, 31)), "2701");
}

// The shipped main menu: the switcher is on screen and its buttons switch the castle.
class CastlesSwitcherInTheMenu : public rwtest::ShippedGameTest {};

// Plays the whole path on the real menu: a prepared save, the game's own start, the menu's opening
// chain, then a press on a button. The other tests call the switcher's handlers directly; this one
// proves that the shipped scene connects them.
TEST_F(CastlesSwitcherInTheMenu, ButtonSwitchesTheCastleBehindTheMenu) {
    {
        // Loaded first and then changed, so the fields not set here keep their values. The block
        // ends before the game starts, so the game has to read the save itself.
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        saved.User.CurrentLevelNumber = 30;
        saved.User.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
        MarkStoryShown(saved.User);
        // Castle 0 restored; the menu adds the others, castle 1 open after it.
        CastleData first;
        first.Id = 0;
        first.castleState = CastleState::finished;
        // One finished element per catalogue item, matched by upgradeName, so the record agrees
        // with its finished state.
        for (const CastleUpgradeItemSOData& item : CastleUpgradesSO::Load("Data/Castles/Castle_0").castleUpgradeItems) {
            first.upgradesStates.push_back({item.upgradeName, CastleData::UpgradeState::ElementState::finished});
        }
        saved.User.CastlesData = {first};
        saved.User.CurrentCastle = 1;
        saved.Save();
        RememberConsent();
    }
    rw::app::StartGame(engine());
    auto chainWorking = [&] {
        GameManager* gm = GameManager::Instance();
        // During start-up the scene, the manager and its chain controller may not exist yet, so
        // each is checked before the next is used.
        return engine().ActiveSceneName() == "MainMenu" && gm && gm->ChainController && gm->ChainController->isWorking;
    };
    // Two waits are needed: the condition is also false before the chain begins, so waiting for
    // the end alone would succeed at once.
    ASSERT_TRUE(RunUntil(chainWorking, 600, "the main menu's chain starts"));
    ASSERT_TRUE(RunUntil([&] { return !chainWorking(); }, 600, "the main menu's chain ends"));
    CastlesToggle* toggle = engine().FindObjectOfType<CastlesToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->gameObject().parent()->name(), "main_menu");
    GameManager& gm = *GameManager::Instance();
    ASSERT_TRUE(gm.castlesUpgradesController);
    EXPECT_EQ(gm.castlesUpgradesController->CastlesToggle.Get(), toggle);
    // Read back instead of assumed, so the test presses the button of whichever of castles 0 and 1
    // isn't on show.
    const int shown = gm.Player().CurrentCastle;
    const int other = shown == 0 ? 1 : 0;
    EXPECT_FALSE(Shown(toggle->Locks[other]));
    EXPECT_TRUE(Shown(toggle->Locks[2]));

    // Goes through the button itself, so a click handler that isn't connected makes the next wait
    // fail.
    toggle->Buttons[other]->Press();
    ASSERT_TRUE(RunUntil([] { return CastlesToggle::IsLocked(); }, 60, "the switch starts"));
    ASSERT_TRUE(RunUntil([] { return !CastlesToggle::IsLocked(); }, 300, "the switch ends"));
    EXPECT_EQ(gm.Player().CurrentCastle, other);
    ASSERT_TRUE(gm.castlesUpgradesController->currentCastle);
    // Besides the number in the player's data, the castle object held by the controller must have
    // been replaced.
    EXPECT_EQ(gm.castlesUpgradesController->currentCastle->CastleId, other);
    EXPECT_FALSE(GameManager::ButtonsClickBlock());
}

} // namespace
