// The story's dialogues: the asset reader, the level check as a table of profiles, and the
// director with its window in the real game (the chain's dialogue link, taps and their delay,
// the mirrored bubble, the endings), with the faults the window must not have.

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/EventCastleRewardPopupScript.h"
#include "castles/RestoreScript.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/CameraBlur.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "meta/ChainController.h"
#include "meta/DialogBubble.h"
#include "meta/DialoguesController.h"
#include "meta/DialoguesViewer.h"
#include "meta/HelperWindowUIController.h"
#include "meta/MainMenuUIController.h"
#include "meta/MapBlur.h"
#include "meta/SimpleDialogueWindow.h"
#include "meta/ZizavoWindowUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/SavingRecords.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "ui/RewardWithCallback.h"
#include "ui/UIButton.h"

namespace {

using rw::core::GameManager;
using rw::meta::DialoguesController;
using rw::meta::DialoguesData;
using rw::meta::DialoguesNames;
using rw::meta::SimpleDialogueWindow;
using rw::meta::Speech;
using Kind = DialoguesController::LevelChoice::Kind;
using StartType = DialoguesData::DialoguesPlayingStartType;
using Castle = rw::profile::CastleData;

// Checks the story dialogues from their data up to the screen. The first tests parse dialogue
// records and run ChooseByLevel, which picks what a profile is due and also updates that profile.
// The Dialogues fixture then starts the whole game with a small dialogue set of its own. There the
// start chain asks the director for a dialogue, the director opens a window for it, and the
// window's end marks the dialogue as shown and lets the chain go on. The last tests run the story
// character window and the developers' viewer in a bare scene. Time passes only through stepped
// frames, 60 to a second, so the waits are counted in frames.
TEST(DialoguesAsset, ReadsMemberNamesAndDefaultsAndLeavesOutWhatItCannotName) {
    rwtest::LogCapture log;
    log.ExpectWarning("unknown dialogue name \"Nobody_1\"");
    log.ExpectWarning("second dialogue of the name \"Rivive_1\"");
    log.ExpectWarning("unknown speaker \"Dragon\"");
    const auto json = nlohmann::json::parse(R"({"dialogues": [
        {"name": "Rivive_1", "startType": "AfterLevel", "levelNumber": 2, "CanSkip": true,
         "Speeches": [{"text": "1", "speaker": "Rivive", "mainSpeaker": "Rivive", "speakerSize": "big"},
                      {"text": "2", "speaker": "Dragon", "additionalSpeaker": "Burro_princess"}]},
        {"name": "Nobody_1"},
        {"name": "Rivive_1", "startType": "none"},
        {"name": "QuestDialogue_69", "startType": 1}]})");
    const rw::meta::DialoguesSOData data = rw::meta::DialoguesSOData::FromJson(json);
    ASSERT_EQ(data.dialogues.size(), 2u);
    const DialoguesData& first = data.dialogues[0];
    EXPECT_EQ(first.name, DialoguesNames::Rivive_1);
    EXPECT_EQ(first.startType, StartType::AfterLevel);
    EXPECT_EQ(first.levelNumber, 2);
    EXPECT_TRUE(first.CanSkip);
    ASSERT_EQ(first.Speeches.size(), 2u);
    EXPECT_EQ(first.Speeches[0].speakerSize, Speech::SpeakerSizeType::big);
    EXPECT_EQ(first.Speeches[1].speaker, Speech::SpeakerType::none) << "an unknown speaker keeps the default";
    EXPECT_EQ(first.Speeches[1].additionalSpeaker, Speech::SpeakerType::Burro_princess);
    EXPECT_EQ(data.dialogues[1].name, DialoguesNames::QuestDialogue_69);
    EXPECT_EQ(data.dialogues[1].levelNumber, -1) << "a missing level takes the default";
    log.CheckUnexpected();
}

TEST(DialoguesAsset, TheShippedSampleNamesOnlyKnownDialoguesWithTextOnEveryLine) {
    rwtest::LogCapture log;
    std::ifstream in(std::string(RUNEWICK_SOURCE_ASSETS) + "/Data/Dialogs/DialoguesData.json");
    // Has to stop the test here, because parsing a stream that failed to open would throw instead
    // of reporting the missing file.
    ASSERT_TRUE(in) << "the asset is shipped";
    const rw::meta::DialoguesSOData data = rw::meta::DialoguesSOData::FromJson(nlohmann::json::parse(in));
    EXPECT_FALSE(data.dialogues.empty());
    for (const DialoguesData& d : data.dialogues) {
        for (const Speech& s : d.Speeches) {
            EXPECT_FALSE(s.text.empty()) << rw::profile::EnumName(d.name);
            // The reader falls back to none for a speaker it cannot name, so this catches a
            // misspelt speaker as well as an absent one.
            EXPECT_NE(s.speaker, Speech::SpeakerType::none) << rw::profile::EnumName(d.name);
        }
    }
    log.CheckUnexpected();
}

// --- the level check

struct LevelCase {
    const char* what;
    // Changes the profile from NewPlayer into the situation of the row.
    std::function<void(rw::profile::UserData&)> setUp;
    Kind kind;
    // Stays none for the kinds that do not lead to a dialogue of their own, and for a
    // before-castle level with nothing to build.
    DialoguesNames name;
};

constexpr int64_t kNow = 638'000'000'000'000'000; // some day in 2022
constexpr int64_t kDay = eng::DateTime::TicksPerDay;

// A profile for which nothing is due. Level 20 is neither 10, the level after the sample dialogues
// at 9, nor above the event start level of 40, and -1 means that no before-castle level is set.
// Each table row adds its own reason on top of this.
rw::profile::UserData NewPlayer() {
    rw::profile::UserData player;
    player.CurrentLevelNumber = 20;
    player.RiviveDialogLevelNumber = -1;
    // Ids run from 0 in list order, so the tests can use a castle's id as its index.
    for (int id = 0; id < 7; ++id) {
        Castle c;
        c.Id = id;
        c.castleState = id == 0 ? Castle::CastleUpgradeState::available : Castle::CastleUpgradeState::locked;
        player.CastlesData.push_back(c);
    }
    return player;
}

void Shown(rw::profile::UserData& p, DialoguesNames name) {
    p.dialoguesSavingData.push_back({name, true});
}

// The order matters. Rivive_4 comes first with the same level but the type none, so it would win
// at level 10 if the type were ignored. Rivive_2 and Rivive_3 tie on level 9, which leaves list
// order to decide. QuestDialogue_69 carries level 30, yet the table expects it to follow the event
// start level instead.
std::vector<DialoguesData> LevelDialogues() {
    auto make = [](DialoguesNames name, StartType type, int level) {
        DialoguesData d;
        d.name = name;
        d.startType = type;
        d.levelNumber = level;
        return d;
    };
    return {make(DialoguesNames::Rivive_4, StartType::none, 9),
            make(DialoguesNames::Rivive_2, StartType::AfterLevel, 9),
            make(DialoguesNames::Rivive_3, StartType::AfterLevel, 9),
            make(DialoguesNames::QuestDialogue_69, StartType::AfterLevel, 30)};
}

class DialoguesByLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(DialoguesByLevel, PicksTheFirstRuleThatApplies) {
    rw::profile::UserData player = NewPlayer();
    GetParam().setUp(player);
    // 40 is the event start level and kNow the current time, against which the rows set the dates
    // of a running event. The profile is passed by reference and is changed by the call.
    const auto choice = DialoguesController::ChooseByLevel(player, LevelDialogues(), 40, kNow);
    EXPECT_EQ(choice.kind, GetParam().kind);
    EXPECT_EQ(choice.name, GetParam().name);
}

void SecondCastleOpen(rw::profile::UserData& p) {
    p.CastlesData[0].castleState = Castle::CastleUpgradeState::finished;
    p.CastlesData[1].castleState = Castle::CastleUpgradeState::available;
}

// Rows differ from NewPlayer by as few fields as possible, so the expected kind can be traced to
// them. Where two rules hold at once the row also fixes their order. In the first one the
// before-castle level equals the current level too, yet the five levels without building win.
INSTANTIATE_TEST_SUITE_P(
    Table, DialoguesByLevel,
    ::testing::Values(
        LevelCase{"five levels without building at the second castle",
                  [](auto& p) {
                      SecondCastleOpen(p);
                      p.CurrentCastle = 1;
                      p.WithoutBuiltUpgradesCounter = 5;
                      p.RiviveDialogLevelNumber = 20;
                  },
                  Kind::After5Levels, DialoguesNames::none},
        LevelCase{"the before-castle level: the newest castle to build",
                  [](auto& p) {
                      SecondCastleOpen(p);
                      // Castles 1 and 3 are both available now, and the name has to come from
                      // castle 3.
                      p.CastlesData[3].castleState = Castle::CastleUpgradeState::available;
                      p.RiviveDialogLevelNumber = 20;
                  },
                  Kind::BeforeCastle, DialoguesNames::QuestDialogue_54},
        LevelCase{"the before-castle level with no castle left to build",
                  [](auto& p) {
                      // With the first castle finished and the others locked there is nothing to
                      // name, yet the rule still applies. The kind is BeforeCastle with an empty
                      // name, and the check does not move on to later rules.
                      p.CastlesData[0].castleState = Castle::CastleUpgradeState::finished;
                      p.RiviveDialogLevelNumber = 20;
                  },
                  Kind::BeforeCastle, DialoguesNames::none},
        LevelCase{"an expired event castle", [](auto& p) { p.ExpirationDialogueNeeded = true; },
                  Kind::Expiration, DialoguesNames::QuestDialogue_70},
        LevelCase{"no event castles to come", [](auto& p) { p.EventCastlesDialogueNotShowed = true; },
                  Kind::NoEventCastles, DialoguesNames::QuestDialogue_71},
        LevelCase{"an event castle running with its intro unseen",
                  [](auto& p) {
                      Shown(p, DialoguesNames::QuestDialogue_69);
                      Castle event;
                      // Follows the ids 0 to 6 from NewPlayer, so id and list position still
                      // agree.
                      event.Id = 7;
                      // The digits of this date form the end of the expected name,
                      // CastleIntro2301.
                      event.AppearingDate = "2301";
                      p.CastlesData.push_back(event);
                      p.CastleEventCurrentId = 7;
                      // The event began a day before kNow and ends a day after it, so it counts as
                      // running.
                      p.CastleEventCurrentStartDate = kNow - kDay;
                      p.CastleEventCurrentEndDate = kNow + kDay;
                  },
                  Kind::EventCastleIntro, DialoguesNames::CastleIntro2301},
        LevelCase{"a month of the later castles: its name is found past the earlier ones",
                  [](auto& p) {
                      Shown(p, DialoguesNames::QuestDialogue_69);
                      // A profile holds the records up to the event's id.
                      for (int id = 7; id <= 42; ++id) {
                          Castle event;
                          event.Id = id;
                          // Only record 42 carries a date. The records before it fill the list so
                          // that the event's id is also its position.
                          event.AppearingDate = id == 42 ? "2712" : "";
                          p.CastlesData.push_back(event);
                      }
                      p.CastleEventCurrentId = 42;
                      p.CastleEventCurrentStartDate = kNow - kDay;
                      p.CastleEventCurrentEndDate = kNow + kDay;
                  },
                  Kind::EventCastleIntro, DialoguesNames::CastleIntro2712},
        LevelCase{"an AfterLevel dialogue at its level + 1, the first in asset order",
                  [](auto& p) { p.CurrentLevelNumber = 10; }, Kind::AfterLevel, DialoguesNames::Rivive_2},
        LevelCase{"shown ones are passed over",
                  [](auto& p) {
                      // Level 10 is 9 + 1, so both sample dialogues at level 9 are due, and with
                      // Rivive_2 already shown the choice falls on Rivive_3.
                      p.CurrentLevelNumber = 10;
                      Shown(p, DialoguesNames::Rivive_2);
                  },
                  Kind::AfterLevel, DialoguesNames::Rivive_3},
        LevelCase{"a level past it: missed for good", [](auto& p) { p.CurrentLevelNumber = 11; },
                  Kind::Nothing, DialoguesNames::none},
        LevelCase{"the event-castle story plays at any level above the event start level",
                  [](auto& p) { p.CurrentLevelNumber = 41; }, Kind::AfterLevel,
                  DialoguesNames::QuestDialogue_69},
        LevelCase{"but not at it", [](auto& p) { p.CurrentLevelNumber = 40; }, Kind::Nothing,
                  DialoguesNames::none},
        LevelCase{"the donkey intro after the donkey's dialogue",
                  [](auto& p) { Shown(p, DialoguesNames::Rivive_3); }, Kind::DonkeyIntro,
                  DialoguesNames::none},
        LevelCase{"no donkey intro once its tutorial was shown",
                  [](auto& p) {
                      // This alone would lead to the donkey intro, as the row before shows. The
                      // finished tutorial is what cancels it.
                      Shown(p, DialoguesNames::Rivive_3);
                      rw::profile::UserTutorialsSavingData t;
                      t.tutorialName = rw::profile::Consts::TutorialNames::UI_TUTORIAL_2;
                      t.tutorialState = rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
                      p.tutorialsSavingData.push_back(t);
                  },
                  Kind::Nothing, DialoguesNames::none}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DialoguesByLevelEffects, TheCheckConsumesItsOneShotFlagsAndRecordsWhatItLookedAt) {
    rw::profile::UserData player = NewPlayer();
    player.RiviveDialogLevelNumber = 20;
    // The result is ignored on purpose, because the test is about what the call changes in the
    // profile. Level 20 equals the stored before-castle level, so the rule applies once and the
    // field goes back to -1.
    DialoguesController::ChooseByLevel(player, LevelDialogues(), 40, kNow);
    EXPECT_EQ(player.RiviveDialogLevelNumber, -1);

    player.ExpirationDialogueNeeded = true;
    DialoguesController::ChooseByLevel(player, LevelDialogues(), 40, kNow);
    EXPECT_FALSE(player.ExpirationDialogueNeeded);

    // The earlier calls may have left entries of their own, so the list is emptied to make the
    // count below exact.
    player.dialoguesSavingData.clear();
    // At level 5 none of the samples is due, so the check goes through the whole list without
    // stopping at a hit. Of the four dialogues three are of the AfterLevel type, hence three
    // entries.
    player.CurrentLevelNumber = 5;
    DialoguesController::ChooseByLevel(player, LevelDialogues(), 40, kNow);
    // Every AfterLevel dialogue looked at has an unshown entry now; the one of another type not.
    ASSERT_EQ(player.dialoguesSavingData.size(), 3u);
    for (const auto& entry : player.dialoguesSavingData) {
        EXPECT_FALSE(entry.shown);
        EXPECT_NE(entry.dialogueName, DialoguesNames::Rivive_4);
    }
}

TEST(DialogueLines, ThePlayersNameIsMadeSafeBeforeItEntersTheLine) {
    Speech speech;
    speech.text = "3";
    // The text id is the dialogue's name, an underscore and the line's text field.
    EXPECT_EQ(rw::meta::SpeechTextId(DialoguesNames::Rivive_1, speech), "Rivive_1_3");
    speech.text = "additionalSpeech";
    // This one word is a special case: it leads to a fixed id that belongs to another dialogue.
    EXPECT_EQ(rw::meta::SpeechTextId(DialoguesNames::Rivive_2, speech), "QuestDialogue_44_7");
    // Both placeholders are filled, and the markup in the name is escaped before it goes in, so a
    // player's name cannot style the line.
    EXPECT_EQ(SimpleDialogueWindow::WithUserName("Hi [User], [User]!", "<b>Al"),
              "Hi " + rw::core::EscapeRichText("<b>Al") + ", " + rw::core::EscapeRichText("<b>Al") + "!");
    // The search has to go on behind the inserted name. Starting again from the front would find
    // the placeholder inside the name and never finish.
    EXPECT_EQ(SimpleDialogueWindow::WithUserName("[User]", "[User]"), "[User]") << "no endless replacement";
}

// --- the director and the window in the game

// The game on its shipped assets, but with dialogues of the test's own, so the checks hold
// whatever the story asset tells.
class Dialogues : public rwtest::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // Set before a test starts the game, so the director loads these records. AfterLevel
        // dialogues are due one level later: a profile at level 2 gets Rivive_1 and one at level 4
        // gets Rivive_3. At level 30 nothing here is due, which gives the tests that start a
        // dialogue by name an idle director. Rivive_Castle_1 is started by name.
        rw::meta::DialoguesSOData::SetSource([] {
            return rw::meta::DialoguesSOData::FromJson(nlohmann::json::parse(R"({"dialogues": [
                {"name": "Rivive_1", "startType": "AfterLevel", "levelNumber": 1, "Speeches": [
                    {"text": "1", "speaker": "Rivive", "mainSpeaker": "Rivive"},
                    {"text": "2", "speaker": "Rivive", "mainSpeaker": "Rivive"},
                    {"text": "3", "speaker": "Roslyn", "additionalSpeaker": "Rivive", "mainSpeaker": "Rivive"},
                    {"text": "4", "speaker": "Rivive", "mainSpeaker": "Rivive"}]},
                {"name": "Rivive_3", "startType": "AfterLevel", "levelNumber": 3, "Speeches": [
                    {"text": "1", "speaker": "Rivive", "additionalSpeaker": "Burro_princess", "mainSpeaker": "Rivive"}]},
                {"name": "Rivive_Castle_1", "startType": "AfterCastlePartCompleted", "Speeches": [
                    {"text": "1", "speaker": "Rivive", "mainSpeaker": "Rivive"},
                    {"text": "2", "speaker": "Roslyn", "mainSpeaker": "Rivive"}]}]})"));
        });
    }
    void TearDown() override {
        // The source is shared by the whole process, so the test's records are withdrawn before
        // the game is taken down.
        rw::meta::DialoguesSOData::SetSource(nullptr);
        ShippedGameTest::TearDown();
    }

    // These tests bring their own dialogues: none of them counts as seen.
    static void SaveProfile(int level) { SavePlayer(level, false); }
    static DialoguesController& Director() { return *Root().dialoguesController.Get(); }
    // Null while no dialogue is open. Since a dialogue gets a new window, this is asked again
    // after one ends instead of keeping the old pointer.
    static SimpleDialogueWindow* Window() { return Director().simpleDialogueWindow.Get(); }
    static bool ChainEnded() { return !Root().ChainController->isWorking; }
    // An entry alone is not enough, because the level check also records dialogues it merely
    // looked at, with shown still false.
    bool IsShown(DialoguesNames name) {
        for (const auto& e : Root().Player().dialoguesSavingData) {
            if (e.dialogueName == name && e.shown) {
                return true;
            }
        }
        return false;
    }
    // Press and release fall into separate frames, so the window gets to see both. A tap therefore
    // costs two frames, which the timing in the tests has to allow for.
    void Tap() {
        engine().input().PointerDown(0, {200, 300});
        Step();
        engine().input().PointerUp(0, {200, 300});
        Step();
    }
    // 1 is the normal direction and -1 the mirrored one. Needs an open window.
    float BubbleTurn() {
        rw::meta::DialogBubble* bubble = Window()->m_Bubble.Get();
        return bubble->m_Back.Get()->transform().localScale.x;
    }
    // Skips line by line until the window has gone.
    bool SkipToTheEnd() {
        // The condition also does the work: it presses skip whenever the window accepts clicks and
        // then looks whether the end is reached. The window is fetched anew each time because it
        // may vanish between two frames. A window that has begun to hide counts as the end, so
        // callers get control back while it is still sliding out.
        return RunUntil(
            [&] {
                if (SimpleDialogueWindow* w = Window(); w && w->_canClick) {
                    w->ButtonSkipOnClick();
                }
                return !Window() || (!Window()->_isDialog && Window()->isHiding());
            },
            600, "the dialogue's end");
    }
    // Counts OnDialogueFinished while alive.
    struct FinishedCounter {
        int count = 0;
        void On(const rw::core::EventDataPtr&) { ++count; }
    };
};

TEST_F(Dialogues, ANewPlayerMeetsTheDialogueOfTheLevelAndTapsThroughIt) {
    SaveProfile(2);
    StartInTheMainMenu();
    // A failed assert inside the helper leaves only the helper, so the test has to look for the
    // failure itself before it touches the game.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return Window() && Window()->_currentSpeech == 0; }, 300, "the first line"));
    // Valid only as long as this dialogue runs. The checks after the chain's end go through
    // Window() again.
    SimpleDialogueWindow& window = *Window();
    EXPECT_EQ(window._dialogueName, DialoguesNames::Rivive_1);
    EXPECT_FALSE(ChainEnded()) << "the chain waits for the dialogue";

    Step(30); // half a second: taps are not taken yet
    Tap();
    EXPECT_EQ(window._currentSpeech, 0) << "a tap in the first second of a line does nothing";
    // The first line has now been up for about 72 frames, counting the 30 before the tap and the 2
    // the tap took, so the one-second lock is over.
    Step(40);
    EXPECT_TRUE(window._canClick);
    EXPECT_EQ(BubbleTurn(), 1.0f) << "the main speaker speaks: the bubble points the normal way";
    Tap();
    EXPECT_EQ(window._currentSpeech, 1);

    Step(70);
    Tap(); // to the third line: someone else speaks, the bubble turns once the old text has faded
    ASSERT_EQ(window._currentSpeech, 2);
    // Some 11 frames after the press the old text is still fading. The bubble must not turn under
    // it, and 30 frames later it has.
    Step(10);
    EXPECT_EQ(BubbleTurn(), 1.0f) << "not before the old text has faded out";
    Step(30);
    // The line is spoken by Roslyn while Rivive is the main speaker, and that difference is what
    // mirrors the bubble.
    EXPECT_EQ(BubbleTurn(), -1.0f);

    // The skip button moves on one frame later.
    Step(40);
    window.ButtonSkipOnClick();
    Step(2);
    EXPECT_EQ(window._currentSpeech, 3);

    FinishedCounter finished;
    // Removed again below with the same object and method, which has to happen before the local
    // counter goes out of scope.
    rw::core::EventManager::OnDialogueFinished += rw::core::MethodContainer(&finished, &FinishedCounter::On);
    Step(70);
    Tap();
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end after the dialogue"));
    rw::core::EventManager::OnDialogueFinished -= rw::core::MethodContainer(&finished, &FinishedCounter::On);
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(IsShown(DialoguesNames::Rivive_1));
    EXPECT_FALSE(Window()) << "every dialogue gets a fresh window; this one is gone";

    // A second run of the chain in the same visit hands on at once.
    Root().ChainController->InitStartQueue(true);
    // The level is still 2, but Rivive_1 is marked as shown, so the director has nothing to offer
    // and the chain is not held up.
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 120, "the second chain"));
    EXPECT_FALSE(Window());
}

TEST_F(Dialogues, TheCastleBlursBehindALevelsDialogueAndSharpensAsItsWindowLeaves) {
    SaveProfile(2);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return Window() && Window()->_currentSpeech == 0; }, 300, "the first line"));
    eng::CameraBlur* blur = rw::meta::MapBlur::Current();
    ASSERT_TRUE(blur) << "the main camera gets its blur";
    EXPECT_TRUE(blur->enabled());
    // Above zero but not yet checked for its full size, since the blur rises over 60 frames.
    EXPECT_GT(blur->blurSize, 0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(blur->blurSize, rw::meta::MapBlur::OnSize) << "risen over a second, then held";

    // Returns as soon as the window starts to hide, which is the moment the next checks need: size
    // 0 already, component still on.
    ASSERT_TRUE(SkipToTheEnd());
    EXPECT_EQ(blur->blurSize, 0.0f) << "sharp at once while the window slides out";
    EXPECT_TRUE(blur->enabled());
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end"));
    // Leaves the director a second for its own fade-out, after which the blur component is
    // switched off.
    Step(60);
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->blurSize, 0.0f) << "the director's fade-out finds nothing left to fade";

    // A dialogue others start by name leaves the castle sharp.
    rw::castles::RestoreScript::Host().StartDialogue("Rivive_Castle_1", [] {});
    ASSERT_TRUE(RunUntil([&] { return Window() && Window()->_currentSpeech == 0; }, 120, "the beat"));
    Step(60);
    EXPECT_FALSE(blur->enabled());
}

TEST_F(Dialogues, TheDonkeysPopUpFollowsHerDialogueHoldsTheChainUntilPressedAndComesOnce) {
    // Level 4 is one past the level of Rivive_3, the dialogue that leads to the donkey's pop-up.
    SaveProfile(4);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return Window() && Window()->_currentSpeech == 0; }, 300, "Rivive_3"));
    EXPECT_EQ(Window()->_dialogueName, DialoguesNames::Rivive_3);
    ASSERT_TRUE(SkipToTheEnd());
    ASSERT_TRUE(RunUntil([&] { return Director().helperWindow.Get() != nullptr; }, 120, "the donkey's pop-up"))
        << "level " << Root().Player().CurrentLevelNumber << " told "
        << DialoguesController::IsShown(Root().Player(), DialoguesNames::Rivive_3, false) << " offered "
        << Director().donkeyDialogShown << " by level " << Director().startedByLevelCondition << " template "
        << (rw::ui::RewardWithCallback::FindTemplate("HelperWindowPrefab") != nullptr);
    // The raw pointer is used until the end of the test. That works because the closed pop-up is
    // deactivated, not destroyed.
    rw::meta::HelperWindowUIController* popUp = Director().helperWindow.Get();
    ASSERT_TRUE(popUp->form.Get());
    // The form slides in and has arrived when its y is exactly 0.
    ASSERT_TRUE(RunUntil([&] { return popUp->form.Get()->anchoredPosition().y == 0; }, 300,
                         "the donkey's pop-up in place"))
        << popUp->form.Get()->anchoredPosition().y;
    EXPECT_EQ(popUp->text.Get()->text, rw::core::Localer::GetText("PrincessIntro"));
    // Two seconds without a press show that time alone does not release the chain.
    Step(120);
    EXPECT_FALSE(ChainEnded()) << "the chain waits for the pop-up";

    struct Hides {
        std::vector<std::string> parameters;
        // An event without the parameter is stored as an empty string, so a hide from elsewhere
        // would show up in the comparison instead of being lost.
        void On(const rw::core::EventDataPtr& e) {
            parameters.push_back(e && e->Has(rw::core::EventKeys::parameter)
                                     ? e->Get<std::string>(rw::core::EventKeys::parameter)
                                     : std::string());
        }
    } hides;
    rw::core::EventManager::OnHidePopUpEvent += rw::core::MethodContainer(&hides, &Hides::On);
    popUp->ButtonOnClick();
    // The second press comes in the same frame, before the pop-up could be gone, so the pop-up
    // itself has to ignore it.
    popUp->ButtonOnClick();
    rw::core::EventManager::OnHidePopUpEvent -= rw::core::MethodContainer(&hides, &Hides::On);
    EXPECT_EQ(hides.parameters, (std::vector<std::string>{"donkeyIntro"})) << "one click is answered";
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end after the pop-up"));
    EXPECT_FALSE(popUp->gameObject().activeSelf());
    EXPECT_TRUE(DialoguesController::IsShown(Root().Player(), DialoguesNames::Rivive_3, false));
    const auto& tutorials = Root().Player().tutorialsSavingData;
    EXPECT_TRUE(std::any_of(tutorials.begin(), tutorials.end(), [](const rw::profile::UserTutorialsSavingData& t) {
        return t.tutorialName == rw::profile::Consts::TutorialNames::UI_TUTORIAL_2 &&
               t.tutorialState == rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
    })) << "the pop-up's tutorial is over";

    // Once pressed it is offered no more.
    EXPECT_FALSE(Director().TryToStartDonkeyIntroWindow());
    // Asks the level check as well as the director. At level 4 Rivive_3 is seen and its tutorial
    // is over, so neither the dialogue nor the donkey intro is due.
    EXPECT_EQ(DialoguesController::ChooseByLevel(Root().Player(), Director().dialoguesSOData.dialogues, 40, 0).kind,
              Kind::Nothing);
}

TEST_F(Dialogues, AnUnknownNameIsRefusedAndReleasesTheChain) {
    SaveProfile(30);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end"));
    log.ExpectWarning(std::string(DialoguesController::UnknownDialogueText));
    // Set to false by hand, so that a true afterwards can only come from the refused start. If the
    // refusal left it false, the start chain would wait for a dialogue that never opens.
    Director().link.runNextChain = false;
    EXPECT_FALSE(Director().StartDialogue("Rivive_Castle_5"));
    EXPECT_TRUE(Director().link.runNextChain) << "released as if nothing were due";
    EXPECT_FALSE(Window());
}

TEST_F(Dialogues, EmptyLinesArePassedOverAndTheEndReachesTheDirectorOnce) {
    SaveProfile(30);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end"));
    log.ExpectWarning(std::string(SimpleDialogueWindow::EmptyLineText));
    // Works on a copy of the director's records, which is extended and handed back through
    // SetDialogues. The same copy is extended once more for the blank dialogue.
    rw::meta::DialoguesSOData data = Director().dialoguesSOData;
    DialoguesData odd;
    odd.name = DialoguesNames::Rivive_4;
    auto line = [](std::string text, Speech::SpeakerType extra) {
        Speech s;
        s.text = std::move(text);
        // Speaker and main speaker are the same, so the bubble is not mirrored in this test.
        s.speaker = s.mainSpeaker = Speech::SpeakerType::Rivive;
        s.additionalSpeaker = extra;
        return s;
    };
    odd.Speeches = {line("1", Speech::SpeakerType::Burro_princess), line("", Speech::SpeakerType::none),
                    line("3", Speech::SpeakerType::Burro_princess), line("", Speech::SpeakerType::none)};
    data.dialogues.push_back(odd);
    Director().SetDialogues(data);
    ASSERT_TRUE(Director().StartDialogue("Rivive_4"));
    ASSERT_TRUE(RunUntil([&] { return Window() && Window()->_currentSpeech == 0; }, 120, "the first line"));
    SimpleDialogueWindow& window = *Window();
    eng::RectTransform* princess = eng::RectTransform::Of(window.secondCharacter.Get()->gameObject());
    // Kept by value, so it still holds the place from the first line when the third one is up.
    const eng::Vec2 first = princess->anchoredPosition();

    Step(70);
    Tap();
    EXPECT_EQ(window._currentSpeech, 2) << "the empty line is logged and passed over";
    EXPECT_EQ(princess->anchoredPosition().x, first.x) << "the princess stays beside the speaker";
    EXPECT_EQ(princess->anchoredPosition().y, SimpleDialogueWindow::PrincessY);

    FinishedCounter finished;
    rw::core::EventManager::OnDialogueFinished += rw::core::MethodContainer(&finished, &FinishedCounter::On);
    // Two hides of one window (as a hide repeated by the flow and the window's own end would
    // give): the director hears of the end once.
    window.OnHided();
    window.OnHided();
    Step(60);
    rw::core::EventManager::OnDialogueFinished -= rw::core::MethodContainer(&finished, &FinishedCounter::On);
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(IsShown(DialoguesNames::Rivive_4));

    // Nothing but empty lines: the dialogue ends while its window still slides in, and the
    // window still goes once it is in, handing the end on.
    DialoguesData blank;
    blank.name = DialoguesNames::Rivive_3_2;
    // A single empty line leaves nothing to show, so the dialogue is over before the window has
    // finished coming in.
    blank.Speeches = {line("", Speech::SpeakerType::none)};
    data.dialogues.push_back(blank);
    Director().SetDialogues(data);
    // The same counter goes on from 1, which is why 2 is expected after the blank dialogue.
    rw::core::EventManager::OnDialogueFinished += rw::core::MethodContainer(&finished, &FinishedCounter::On);
    ASSERT_TRUE(Director().StartDialogue("Rivive_3_2"));
    const bool gone = RunUntil([&] { return !Window(); }, 180, "the blank dialogue's window to go");
    rw::core::EventManager::OnDialogueFinished -= rw::core::MethodContainer(&finished, &FinishedCounter::On);
    EXPECT_TRUE(gone);
    EXPECT_EQ(finished.count, 2);
    EXPECT_TRUE(IsShown(DialoguesNames::Rivive_3_2));
}

TEST_F(Dialogues, ACastleGroupsBeatPlaysThenItsGemsUnchainTheNextGroupOnce) {
    SaveProfile(30);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end"));
    struct Unchains {
        int count = 0;
        void On(const rw::core::EventDataPtr&) { ++count; }
    } unchains;
    rw::core::EventManager::OnUnchainUpgradesNeeded += rw::core::MethodContainer(&unchains, &Unchains::On);
    int endedByCastle = 0;
    // Waits for the gem pop-up, claims it and waits until it has gone. The last wait matters
    // because the helper is called twice, and the second call must not find the first pop-up.
    auto claimPopUp = [&] {
        rw::ui::RewardWithCallback* popup = nullptr;
        EXPECT_TRUE(RunUntil(
            [&] {
                // Looks the pop-up up again on each check and keeps the result for the claim. It
                // has to be shown as well as present, since an object that exists may still be on
                // its way in.
                return (popup = engine().FindObjectOfType<rw::ui::RewardWithCallback>()) && popup->shown();
            },
            120, "the gem pop-up"));
        if (popup) {
            Step(40);
            popup->ClaimReward();
            RunUntil([&] { return !engine().FindObjectOfType<rw::ui::RewardWithCallback>(); }, 120,
                     "the claim");
        }
    };

    // A beat the asset holds plays in the window; its end shows the gems.
    rw::castles::RestoreScript::Host().StartDialogue("Rivive_Castle_1", [&] { ++endedByCastle; });
    ASSERT_TRUE(
        RunUntil([&] { return Window() && Window()->_currentSpeech == 0; }, 120, "the beat's window"));
    // The beat has two lines. Each needs its one-second lock to pass before the tap counts, and
    // the second tap ends the dialogue.
    for (int line = 0; line < 2; ++line) {
        Step(70);
        Tap();
    }
    claimPopUp();
    EXPECT_EQ(unchains.count, 1);
    EXPECT_TRUE(IsShown(DialoguesNames::Rivive_Castle_1));

    // A beat it does not hold is never started: the castle's own ending shows the gems.
    rw::castles::RestoreScript::Host().StartDialogue("Rivive_Castle_5", [&] { ++endedByCastle; });
    // Checked at once, without stepping: the test's records do not hold this name, so no window is
    // opened for it.
    EXPECT_FALSE(Window());
    claimPopUp();
    EXPECT_EQ(endedByCastle, 1) << "only the beat the director did not play ends through the castle";
    rw::core::EventManager::OnUnchainUpgradesNeeded -= rw::core::MethodContainer(&unchains, &Unchains::On);
}

TEST_F(Dialogues, AnEventCastlesOutroTheAssetLacksStillShowsItsRewardOnceAndGoesBackToTheFirstCastle) {
    // Shown on the second castle, the first one finished.
    SavePlayer(60, false, [](rw::profile::UserData& p) {
        // Borrows the seven castle records from NewPlayer, because the profile needs a finished
        // first castle and an open second one to be standing on castle 1.
        const rw::profile::UserData castles = NewPlayer();
        p.CastlesData = castles.CastlesData;
        p.CastlesData[0].castleState = Castle::CastleUpgradeState::finished;
        p.CastlesData[1].castleState = Castle::CastleUpgradeState::available;
        p.CurrentCastle = 1;
    });
    // Its record is a bare one: nothing built yet.
    log.ExpectWarning("Castle 1: 0 saved element states");
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return ChainEnded(); }, 300, "the chain's end"));
    // Confirms the starting point. Without it the later return to castle 0 would prove nothing.
    ASSERT_EQ(Root().Player().CurrentCastle, 1);
    int ended = 0;
    // What the castle does when the last element of an event castle is bought and the asset
    // (this test's) has no outro for its month.
    rw::castles::RestoreScript::Host().StartDialogue("CastleOutro2612", [&] { ++ended; });
    EXPECT_TRUE(log.Contains("Castle dialogue CastleOutro2612 is not played yet"));
    EXPECT_FALSE(Window()) << "nothing to play";
    rw::castles::EventCastleRewardPopupScript* popup = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] { return (popup = engine().FindObjectOfType<rw::castles::EventCastleRewardPopupScript>()) != nullptr; },
        60, "the event castle's reward pop-up"));
    EXPECT_EQ(engine().FindObjectsOfType<rw::castles::EventCastleRewardPopupScript>().size(), 1u);
    ASSERT_TRUE(popup->rewardImages[0]);
    EXPECT_TRUE(popup->rewardImages[0]->gameObject().activeSelf()) << "the reward drawn at the purchase fills it";
    // A second without a claim: neither the callback nor the change of castle may come from the
    // pop-up merely being open.
    Step(60);
    EXPECT_EQ(Root().Player().CurrentCastle, 1) << "the scene waits for the claim";
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(popup->claimButton);
    // Fires the button's click handlers directly, with no pointer input involved.
    popup->claimButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return ended > 0; }, 300, "the pop-up's close"));
    ASSERT_TRUE(RunUntil([&] { return Root().Player().CurrentCastle == 0; }, 300, "the first castle"));
    // Two more seconds give a repeated callback or a second pop-up time to appear before the final
    // checks.
    Step(120);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(engine().FindObjectOfType<rw::castles::EventCastleRewardPopupScript>(), nullptr) << "once";
}

// --- the story character window, in a bare scene: no voice files, so lines run for their
// reading time.

class StoryCharacterWindow : public rwtest::EngineTest {
protected:
    // The child objects and the bubble are complete before the controller is added, so it finds
    // them whenever it looks them up. The names are those of the real window's hierarchy.
    rw::meta::ZizavoWindowUIController* Make() {
        eng::GameObject* root = engine().CreateGameObject("ZizavoWindow");
        eng::GameObject* fon = engine().CreateGameObject("ZizavoWindow_Fon", root);
        eng::GameObject* bubble = engine().CreateGameObject("ZizavoBigBubble", fon);
        bubble->AddComponent<rw::meta::DialogBubble>();
        auto* window = root->AddComponent<rw::meta::ZizavoWindowUIController>();
        window->Dynamic = true;
        return window;
    }
    struct Counter {
        int count = 0;
        void On(const rw::core::EventDataPtr&) { ++count; }
    };
};

TEST_F(StoryCharacterWindow, LinesMoveOnAfterTheirReadingTimeAndAReplayRaisesNothing) {
    rw::meta::ZizavoWindowUIController* window = Make();
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    bool called = false;
    // This value marks the run as a replay, and it is the reason the ended event is expected zero
    // times below.
    data->Set("param", std::string("replay"));
    // The receiver has to read the callback back as this exact type, a shared pointer to a
    // function taking a bool. The flag stores the argument, so the last check also requires that
    // true was passed.
    data->Set("callback",
              std::make_shared<std::function<void(bool)>>([&called](bool done) { called = done; }));
    ASSERT_TRUE(window->OpenForm(data));
    Counter ended;
    rw::core::EventManager::OnFinlayDialogEndedEvent += rw::core::MethodContainer(&ended, &Counter::On);

    Speech line;
    line.speaker = Speech::SpeakerType::Rivive;
    line.text = "1";
    // The dialogue is put into the window's fields directly, without the director, so the test
    // depends on no dialogue records.
    window->_dialogueName = DialoguesNames::Rivive_1;
    window->_speeches = {line, line};
    window->_isDialog = true;
    window->ShowNextSpeech();
    // Uses the window's own reading time for the line, so the frame counts below follow the text
    // if its length changes.
    const float reading =
        rw::meta::ZizavoWindowUIController::ReadingTime(rw::core::Localer::GetText("rivive_1_1"));

    Step(24); // 0.4 s: the voice has not started, a tap does nothing
    engine().input().PointerDown(0, {10, 10});
    Step();
    engine().input().PointerUp(0, {10, 10});
    EXPECT_EQ(window->_currentSpeech, 0);
    // The first line: 0.5 s, its reading time, then 0.5 s for the bubble to fade.
    Step(static_cast<int>((0.5f + reading) * 60) - 30);
    // With a reading time of r seconds about 60r + 25 frames have passed, while the line stays up
    // until at least 60r + 30.
    EXPECT_EQ(window->_currentSpeech, 0);
    // Now about 60r + 95 frames in, past the 60r + 60 at which the bubble has faded, but too early
    // for the second line to have run out.
    Step(30 + 40);
    EXPECT_EQ(window->_currentSpeech, 1) << "moved on by itself";
    Step(60 * 4);
    EXPECT_TRUE(called) << "the callback runs at the end";
    EXPECT_EQ(ended.count, 0) << "a replay raises nothing";
    rw::core::EventManager::OnFinlayDialogEndedEvent -= rw::core::MethodContainer(&ended, &Counter::On);
}

TEST_F(StoryCharacterWindow, TheDevelopersViewerIsPreparedHiddenAndShowsNothing) {
    eng::GameObject* root = engine().CreateGameObject("DialoguesViewer");
    auto* viewer = root->AddComponent<rw::meta::DialoguesViewer>();
    eng::GameObject* back = engine().CreateGameObject("Back", root);
    viewer->Back = back->AddComponent<eng::UiImage>();
    eng::GameObject* skip = engine().CreateGameObject("Skip", root);
    viewer->SkipButton = skip->AddComponent<eng::Button>();
    viewer->SkipButtonGroup = skip->AddComponent<eng::CanvasGroup>();
    // A value that does not belong to an idle viewer, so the -1 below shows that preparing it
    // really resets the field.
    viewer->currentSpeech = 3;
    auto* driver = engine().CreateGameObject("TestDialogs")->AddComponent<rw::meta::TestDialogsScript>();
    driver->m_Viewer = viewer;
    Step(40);
    EXPECT_EQ(viewer->currentSpeech, -1);
    EXPECT_EQ(viewer->Back.Get()->color.a, 0.0f);
    EXPECT_FALSE(viewer->SkipButton.Get()->interactable());
    EXPECT_EQ(viewer->SkipButtonGroup.Get()->alpha, 0.0f);
    // The test puts no canvas group on the root itself, so this also checks that preparing the
    // viewer provides one.
    EXPECT_FALSE(root->GetComponent<eng::CanvasGroup>()->blocksRaycasts) << "clicks pass through";
    EXPECT_FALSE(viewer->_isShowing);
}

} // namespace
