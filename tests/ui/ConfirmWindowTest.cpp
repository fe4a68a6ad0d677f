// The confirm window built from its own layout: every question type's caption, buttons and
// answers, the button layouts that persist between openings, hiding, the back key and the
// farewell button.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/ConfirmWindowUIController.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

namespace fs = std::filesystem;
using rw::core::EventChannel;
using rw::core::EventData;
using rw::core::EventManager;
using rw::core::Localer;
using rw::core::MethodContainer;
using rw::core::UIConsts;
using rw::ui::ConfirmWindowUIController;
using FORM_ID = UIConsts::FORM_ID;
using SCENE_ID = UIConsts::SCENE_ID;

// The path climbs two levels from the test data directory, so these tests run against the real
// assets rather than a copy made for them.
const fs::path kAssets = fs::path(RUNEWICK_TEST_DATA) / ".." / ".." / "assets";

// Builds the real window through UICreator, then replaces its actions with recorders. Actions,
// events, sounds and flow calls share one timeline, so a test can compare the exact order of
// everything an answer causes.
class ConfirmWindow : public rwtest::EngineTest {
protected:
    // The order matters: component types and the form's factory are registered before the layout
    // is built from them, and the actions can be replaced only once the window exists.
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root is shared by the whole process, so the old one is kept for TearDown to
        // put back.
        _savedRoot = eng::Assets::Root();
        UseAssets(kAssets);
        eng::UiSystem::SetScreenSize({1920, 1080});
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::core::RegisterLocalizationComponents(registry);
        // Registering returns the factory that was there before. TearDown hands it back, so later
        // tests do not build this window by accident.
        _previous = rw::ui::FormComponents::Register<ConfirmWindowUIController>(FORM_ID::CONFIRM_WINDOW);
        // The language is written before Localer::Init runs, so the texts do not depend on the
        // machine's own setting.
        eng::Prefs::SetString(Localer::SystemLanguageKey, "English");
        Localer::Init();
        flow = std::make_unique<uiframework::FakeFlow>(timeline);
        rw::ui::SetWindowFlow(flow.get());
        rw::ui::SetUiSoundPlayer(
            [this](std::string_view name) { timeline.push_back("sound " + std::string(name)); });
        // Listening on every channel means that an event nobody expected also lands in the
        // timeline and breaks an exact comparison.
        for (EventChannel* channel : EventManager::AllEvents()) {
            const std::string name(channel->Name());
            *channel += MethodContainer(&timeline, [this, name](const rw::core::EventDataPtr& ob) {
                // Some events are raised with a null payload. They are recorded by channel name,
                // for example "OnSudokuHintUsed(no payload)".
                timeline.push_back(ob ? ob->LogLine() : name + "(no payload)");
            });
        }

        auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
        creator->templateRegistry = &registry;
        Step();
        rw::core::FormData form;
        form.Id = FORM_ID::CONFIRM_WINDOW;
        form.Name = std::string(UIConsts::FormName(FORM_ID::CONFIRM_WINDOW));
        creator->CreateWindowFromXML(form);
        Step();
        eng::GameObject* root = creator->GetFormByID(FORM_ID::CONFIRM_WINDOW);
        ASSERT_NE(root, nullptr);
        window = root->GetComponent<ConfirmWindowUIController>();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(root->activeSelf()) << "the built window waits hidden for the flow";
        // The recorders that return values read the fixture's fields when called, so a test can
        // change level, reminder, musicVolume or activeWindow at any time after SetUp.
        auto& a = window->actions;
        a.currentLevelNumber = [this] { return level; };
        a.recordBattleWin = [this] { timeline.push_back("analytics battle win"); };
        a.saveProfile = [this] { timeline.push_back("save profile"); };
        a.setSkipMinigames = [this](bool on) {
            timeline.push_back(on ? "skip minigames on" : "skip minigames off");
        };
        a.toggleRelaxedMode = [this] { timeline.push_back("toggle relaxed"); };
        a.clearSavedLevel = [this] { timeline.push_back("clear saved level"); };
        a.changeDerelict = [this](bool win) { timeline.push_back(win ? "derelict win" : "derelict no win"); };
        a.addGlobalGold = [this](int n) { timeline.push_back("gold " + std::to_string(n)); };
        a.transitToScene = [this](SCENE_ID s) { timeline.push_back("scene " + rw::core::EnumName(s)); };
        a.exitGame = [this] { timeline.push_back("exit game"); };
        a.currentActiveWindowId = [this] { return activeWindow; };
        a.reminderNumber = [this] { return reminder; };
        a.musicVolume = [this] { return musicVolume; };
        a.playTrack = [this](const std::string& track, float fade) {
            timeline.push_back(eng::Cat("track ", track, " ", fade));
        };
        a.setMusicVolume = [this](float v, float time) {
            timeline.push_back(eng::Cat("music volume ", v, " over ", time));
        };
        window->templateRegistry = &registry;
        // Drops whatever building the window recorded, so each test starts from an empty timeline.
        timeline.clear();
    }
    // The flow is detached before the engine is torn down, while the FakeFlow object itself lives
    // on until the fixture's members are destroyed. The asset root changes back last, once the
    // engine no longer needs the layout.
    void TearDown() override {
        rw::ui::FormComponents::Register(FORM_ID::CONFIRM_WINDOW, _previous);
        rw::ui::SetWindowFlow(nullptr);
        EngineTest::TearDown();
        UseAssets(_savedRoot);
    }
    // Changing the root alone is not enough: assets and templates cached under the old root could
    // still be served, so both caches are emptied with it.
    static void UseAssets(const fs::path& root) {
        eng::Assets::SetRoot(root);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    // Opens as the flow does: OpenForm, then the object shows and slides in.
    void Open(const std::string& type, const std::string& parameter = "") {
        // The ASSERT below leaves only this helper, not the calling test, so after a refused
        // OpenForm the test would carry on with a window that was not opened.
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        data->Set(rw::core::EventKeys::form, FORM_ID::CONFIRM_WINDOW)
            .Set(rw::core::EventKeys::type, type)
            .Set(rw::core::EventKeys::parameter, parameter);
        ASSERT_TRUE(window->OpenForm(data));
        window->gameObject().SetActive(true);
        window->Show();
        // Runs 60 frames of 0.01 s, 0.6 s in all, for the slide-in. Clearing the timeline
        // afterwards leaves just what the test itself triggers next.
        Step(60, 0.01f);
        timeline.clear();
    }
    // The answer's steps, without the hide bookkeeping every answer shares.
    std::vector<std::string> Answer(void (ConfirmWindowUIController::*button)()) {
        (window->*button)();
        // The steps are copied before time moves on, so they hold what the click raised at once.
        // Anything recorded during the following 0.6 s of slide-out is thrown away.
        std::vector<std::string> steps;
        for (const auto& e : timeline) {
            // Only exact matches are left out. A hide event with a different payload stays in the
            // list and fails the comparison.
            if (e != kHideEvent && e != "remove pop-up confirm_window" && e != "sound menu_slide_in") {
                steps.push_back(e);
            }
        }
        Step(60, 0.01f);
        timeline.clear();
        return steps;
    }
    eng::GameObject* Child(std::string_view path) { return window->gameObject().FindChild(path); }
    // A path that does not exist counts as hidden. The check reads the object's own flag, so a
    // hidden ancestor does not change the result.
    bool Shown(std::string_view path) {
        eng::GameObject* o = Child(path);
        return o && o->activeSelf();
    }
    // Unlike Shown, this and Pos dereference the child directly, so the path must exist in the
    // layout.
    std::string TextOf(std::string_view path) { return Child(path)->GetComponent<eng::Text>()->text; }
    eng::Vec3 Pos(std::string_view path) {
        return eng::RectTransform::Of(*Child(path))->anchoredPosition3D();
    }

    static constexpr const char* kHideEvent = "Event: OnHideWindowEvent(confirm_window:True)";
    // The creator and the window are given the address of this registry, so it has to be a member
    // rather than a local of SetUp.
    eng::ComponentTypeRegistry registry;
    std::vector<std::string> timeline;
    std::unique_ptr<uiframework::FakeFlow> flow;
    ConfirmWindowUIController* window = nullptr;
    // Any level but 13 will do here, since opening the window on 13 adds an analytics entry to the
    // timeline.
    int level = 5;
    int reminder = 3;
    float musicVolume = 0.5f;
    FORM_ID activeWindow = FORM_ID::NONE;

private:
    fs::path _savedRoot;
    rw::ui::FormComponents::Factory _previous;
};

// Runs the question types one after another on a single window, so each row also checks that
// nothing shown by the row before it is left over.
TEST_F(ConfirmWindow, EveryTypeShowsItsCaptionAndButtonsAndRaisesItsAnswers) {
    using V = std::vector<std::string>;
    struct Case {
        std::string type;
        std::string parameter;
        std::string caption;  // "" = caption hidden; "=" prefix: literal text, else a text id
        std::string yesLabel; // "" = buttons as the previous row left them
        bool no;
        std::string panel; // the panel shown, if any
        V yes;
        V noAnswer;
    };
    const std::string options = "Event: OnOpenFormNeededEvent(form:OPTIONS_WINDOW scene:match3)";
    // Row order is part of the test. The confirm_exitreminder row has no label of its own because
    // it keeps the buttons of final_not_200 before it, and its caption ends in 3 because reminder
    // is 3.
    const std::vector<Case> cases = {
        {"delete_user",
         "",
         "ConfirmDeleteUser",
         "Yes",
         true,
         "",
         {},
         {"Event: OnOpenFormNeededEvent(form:USER_SELECTION_WINDOW name:confirm_window)"}},
        {"confirm_quit",
         "",
         "ConfirmQuitLevel",
         "Yes",
         true,
         "",
         {"Event: OnNeedSaveLevelEvent()", "save profile", "scene MAINMENU"},
         {options}},
        {"confirm_restart",
         "",
         "ConfirmRestartLevel",
         "Yes",
         true,
         "",
         {"clear saved level", "save profile", "derelict no win", "scene MATCH3"},
         {options}},
        {"final_not_200", "", "final_not_200", "ok", false, "", {}, {}},
        {"confirm_exitreminder", "", "DR_ExitReminder3", "", false, "", {}, {}},
        {"confirm_facebook_logout", "", "FBLogoutConfirmationText", "Yes", true, "", {}, {}},
        {"information_dialog", "No connection", "=No connection", "ok", false, "", {}, {}},
        {"confirm_upgrade",
         "",
         "ConfirmUpgrade",
         "Yes",
         true,
         "",
         {"Event: OnConfirmUpgradeEvent(buy:True)"},
         {"Event: OnConfirmUpgradeEvent()"}},
        {"confirm_replay_battle",
         "",
         "ConfirmReplayBattle",
         "Yes",
         true,
         "",
         {"Event: OnRestartBattleLevelConfirmClickedEvent(result:yes)"},
         {"Event: OnRestartBattleLevelConfirmClickedEvent(result:no)"}},
        {"skipped_puzzle",
         "",
         "MinigameSkipped",
         "ok",
         false,
         "",
         {"Event: OnSkipedPuzzleMessageShowedEvent()"},
         {}},
        {"battle_won",
         "",
         "",
         "ok",
         false,
         "BattleWinObject",
         {"Event: OnBattleWonMessageShowedEvent()"},
         {}},
        {"relaxed_mode",
         "",
         "confirm_change_mode",
         "Yes",
         true,
         "",
         {"toggle relaxed", "save profile", "scene MATCH3"},
         {options}},
        {"final_message",
         "",
         "=" + Localer::GetText("confirm_change_mode"),
         "Yes",
         true,
         "FinalMessageOverlay",
         {},
         {}},
        {"tutor_mode",
         "",
         "confirm_change_tutor_mode",
         "Yes",
         true,
         "",
         {"clear saved level", "scene MATCH3"},
         {options}},
        {"to_normal_levels", "", "to_normal_levels", "ok", false, "", {"scene MAINMENU"}, {}},
        {"code_message", "Code accepted", "=Code accepted", "ok", false, "", {}, {}},
        {"battle_help", "", "", "ok", false, "FinalMessageOverlay", {}, {}},
        {"confirmation_dialog", "Sure?", "", "ok", false, "FinalMessageOverlay", {}, {}},
        {"cave_finished",
         "",
         "",
         "ok",
         false,
         "CaveFinishedObject",
         {"Event: OnCaveFinishedMessageShowedEvent()"},
         {}},
        {"boots_clicked_on_level", "", "BootsMessage", "ok", false, "", {}, {}},
        {"minerOff", "Mine closed", "=Mine closed", "ok", false, "", {"gold 3000"}, {}},
        {"usePhoenixFeather",
         "",
         "",
         "Yes",
         true,
         "UsePhoenixFeatherObject",
         {"OnPhoenixFeathersUsingConfirmed(no payload)"},
         {}},
        {"closeBingoWindow",
         "",
         "BingoExit",
         "Yes",
         true,
         "",
         {"Event: OnBingoWindowClosingConfirmed(closeWindow:True)"},
         {"Event: OnBingoWindowClosingConfirmed(closeWindow:False)"}},
        {"UseSudokuHint", "Hint for 5", "=Hint for 5", "Yes", true, "", {"OnSudokuHintUsed(no payload)"}, {}},
        {"closeSudokuWindow",
         "",
         "SudokuExit",
         "Yes",
         true,
         "",
         {"Event: OnSudokuClosingConfirmed(closeWindow:True)"},
         {}},
        {"closeRuvureduvMinigame",
         "",
         "RuvureduvExit",
         "Yes",
         true,
         "",
         {"Event: OnRuvureduvClosingConfirmed(closeWindow:True)"},
         {"Event: OnRuvureduvClosingConfirmed(closeWindow:False)"}},
        {"confirm_skip_puzzle",
         "",
         "ConfirmSkipPuzzle",
         "Yes",
         true,
         "Checkbox",
         {"skip minigames off", "Event: OnConfirmSkipPuzzleEvent()"},
         {}},
        // Last: the window's scale stays 2.4 from here on.
        {"donkeyOutOfEnergy",
         "",
         "",
         "Yes",
         true,
         "DonkeyOutOfEnergyObject",
         {"Event: OnStartWithoutDonkeyConfirmed(result:True)"},
         {"Event: OnStartWithoutDonkeyConfirmed(result:False)"}},
    };
    // A type added to or dropped from the table must be matched here, and a mismatch stops the
    // test before any window opens.
    ASSERT_EQ(cases.size(), 28u) << "one row per question type";
    // The full list lets each row check the panels it must not show: after battle_won, for
    // example, relaxed_mode has to find BattleWinObject hidden again.
    const std::vector<std::string> panels = {"BattleWinObject",         "CaveFinishedObject",
                                             "FinalMessageOverlay",     "UsePhoenixFeatherObject",
                                             "DonkeyOutOfEnergyObject", "Checkbox"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // An answer closes the window, so each type is opened twice, once for Yes and once for No.
        // The second opening also shows that a type can follow itself.
        for (auto button :
             {&ConfirmWindowUIController::ButtonYesOnClick, &ConfirmWindowUIController::ButtonNoOnClick}) {
            Open(c.type, c.parameter);
            const bool captionShown = !c.caption.empty();
            EXPECT_EQ(Shown("ConfirmWindowFon/CaptionText"), captionShown);
            if (captionShown) {
                // The first character is safe to read because an empty caption was ruled out
                // above. "=No connection" is compared as "No connection", while "ConfirmQuitLevel"
                // is looked up as a text id.
                EXPECT_EQ(TextOf("ConfirmWindowFon/CaptionText"),
                          c.caption[0] == '=' ? c.caption.substr(1) : Localer::GetText(c.caption));
            }
            // Rows without a label skip the button checks altogether, so the value of no has no
            // effect for them.
            if (!c.yesLabel.empty()) {
                EXPECT_TRUE(Shown("ButtonYes"));
                EXPECT_EQ(TextOf("ButtonYes/TextContainer/Text"), Localer::GetText(c.yesLabel));
                EXPECT_EQ(Shown("ButtonNo"), c.no);
            }
            for (const auto& p : panels) {
                // An empty panel name equals none of the six, so such a row expects all of them
                // hidden.
                EXPECT_EQ(Shown(p), p == c.panel) << p;
            }
            const bool yes = button == &ConfirmWindowUIController::ButtonYesOnClick;
            // The order counts as much as the content: confirm_restart must clear the saved level
            // before it saves the profile, and change scene last.
            EXPECT_EQ(Answer(button), yes ? c.yes : c.noAnswer) << (yes ? "Yes" : "No");
        }
    }
    // The donkey row ran last, so its scale is what the window has now. Placed earlier, it would
    // have carried over into the rows after it.
    EXPECT_EQ(window->BaseScale, 2.4f);
    Open("delete_user");
    EXPECT_EQ(window->BaseScale, 2.4f) << "nothing sets the donkey's scale back";
}

TEST_F(ConfirmWindow, PanelTextsComeFromTheRulesAndTheParameter) {
    Open("battle_won");
    EXPECT_EQ(TextOf("BattleWinObject/Layout/CaptionTextBottomRight"), "200");
    Open("cave_finished");
    EXPECT_EQ(TextOf("CaveFinishedObject/Layout/CaptionTextBottomRight"),
              "1 x " + Localer::GetText("gold_nugget"));
    Open("battle_help");
    EXPECT_EQ(TextOf("FinalMessageOverlay/MessageText"), Localer::GetText("T_32"));
    // The same text field has just shown T_32 for battle_help, so the parameter has to replace it
    // rather than fill an empty field.
    Open("confirmation_dialog", "Really?");
    EXPECT_EQ(TextOf("FinalMessageOverlay/MessageText"), "Really?");
}

TEST_F(ConfirmWindow, ButtonLayoutsComeBackToTheirRecordedPlaces) {
    // Read before the first opening, these are the places the layout itself gives the buttons, and
    // later positions are measured against them.
    const eng::Vec3 yes = Pos("ButtonYes"), no = Pos("ButtonNo");
    Open("final_not_200");
    // The midpoint is taken on each axis: with Yes at x -100 and No at x 100, the single button
    // would stand at 0.
    EXPECT_EQ(Pos("ButtonYes"), (yes + no) * 0.5f) << "a single button sits halfway";
    // Two openings in a row show that the lift starts from the recorded place: Yes ends 35 above
    // it, where adding to the current position would give 70. Yes also has to leave the midpoint
    // used by final_not_200.
    Open("confirm_skip_puzzle");
    Open("confirm_skip_puzzle");
    EXPECT_EQ(Pos("ButtonYes"), (yes + eng::Vec3{0, 35, 0})) << "lifted once, not twice";
    EXPECT_EQ(Pos("ButtonNo"), (no + eng::Vec3{0, 35, 0}));
    auto* caption = eng::RectTransform::Of(*Child("ConfirmWindowFon/CaptionText"));
    EXPECT_EQ(caption->sizeDelta().y, 90);
    EXPECT_EQ(caption->anchoredPosition().y, 55);
    // The table test answers this question with the checkbox off. Ticking it must change the
    // recorded action while the event stays the same.
    Child("Checkbox")->GetComponent<eng::Toggle>()->SetIsOn(true);
    EXPECT_EQ(Answer(&ConfirmWindowUIController::ButtonYesOnClick),
              (std::vector<std::string>{"skip minigames on", "Event: OnConfirmSkipPuzzleEvent()"}));
    Open("confirm_upgrade");
    // An ordinary question must undo both earlier layouts, the midpoint and the lift, exactly.
    EXPECT_EQ(Pos("ButtonYes"), yes);
    EXPECT_EQ(Pos("ButtonNo"), no);
    // An unknown type, such as the outro's closing request, keeps caption and buttons.
    Open("final_200");
    // The text is still that of confirm_upgrade, the type opened just before.
    EXPECT_EQ(TextOf("ConfirmWindowFon/CaptionText"), Localer::GetText("ConfirmUpgrade"));
    EXPECT_TRUE(Shown("ButtonNo"));
    EXPECT_TRUE(Answer(&ConfirmWindowUIController::ButtonYesOnClick).empty());
}

TEST_F(ConfirmWindow, TheClosedMinesGoldGoesThroughTheGoldRuleSoTheDockHears) {
    // One action gets its real implementation back and the others stay recorders, so the gold and
    // the event it raises can be observed without saving or changing scene.
    window->actions.addGlobalGold = ConfirmWindowUIController::DefaultActions().addGlobalGold;
    rw::profile::UserData& player = rw::core::GameManager::Instance()->Player();
    player.Gold = 120;
    Open("minerOff", "Mine closed");
    // The list no longer has the "gold 3000" entry, since that came from the recorder. The event
    // is raised by the real action.
    EXPECT_EQ(Answer(&ConfirmWindowUIController::ButtonYesOnClick),
              (std::vector<std::string>{"Event: OnResourceCollectedGlobalEvent(type:Gold)"}));
    // 120 at the start plus the 3000 of this answer.
    EXPECT_EQ(player.Gold, 3120);
}

TEST_F(ConfirmWindow, RestartingDropsTheWholeLevelInProgressAndAgesTheFinishedCastles) {
    const auto defaults = ConfirmWindowUIController::DefaultActions();
    // Clearing the level and ageing the castles now act on the player's data. Saving and the scene
    // change remain recorders, which keeps the test in memory.
    window->actions.clearSavedLevel = defaults.clearSavedLevel;
    window->actions.changeDerelict = defaults.changeDerelict;
    rw::profile::UserData& player = rw::core::GameManager::Instance()->Player();
    // Each value set here differs from what clearing should leave, so a field that was overlooked
    // would show up in the checks below.
    player.CurrentLevelNumber = 9;
    player.SavedLevel = 9;
    player.FlippedLevel = true;
    player.SavedLevelData.BoardData.MoveCount = 4;
    player.SavedLevelData.Cells.Set(3, rw::profile::CellSaveData{});
    // A finished castle: one zone still spared for a level, one that decays.
    rw::profile::CastleData castle;
    castle.castleState = rw::profile::CastleData::CastleUpgradeState::finished;
    // Both zones start alike at 60 and differ only in the grace counter, so a different result can
    // come only from that.
    for (auto [zone, grace] :
         {std::pair{rw::profile::ZoneTypes::Towers, 1}, {rw::profile::ZoneTypes::Residence, 0}}) {
        castle._zonesState.Add(zone, 60);
        castle._zonesDerelict.Add(zone, 5);
        castle._notDerelictCounter.Add(zone, grace);
    }
    // The list takes a copy of the castle, so the result has to be read from the player and not
    // from the local variable.
    player.CastlesData = {castle};

    Open("confirm_restart");
    // The two restored actions leave no entries of their own, and the equality shows that they
    // raise no event either.
    EXPECT_EQ(Answer(&ConfirmWindowUIController::ButtonYesOnClick),
              (std::vector<std::string>{"save profile", "scene MATCH3"}));
    EXPECT_EQ(player.SavedLevel, -1);
    EXPECT_FALSE(player.FlippedLevel) << "the mirror flag goes with the stored board";
    EXPECT_EQ(player.SavedLevelData.BoardData.MoveCount, 0);
    EXPECT_EQ(player.SavedLevelData.Cells.Count(), 0);
    const auto& aged = player.CastlesData[0];
    // Towers uses up its one level of grace and stays at 60, while Residence has none and drops to
    // 59. The 5 stored in _zonesDerelict is not what a lost level takes.
    EXPECT_EQ(aged._zonesState.Values(), (std::vector<int>{60, 59})) << "a level given up costs one point";
    EXPECT_EQ(aged._notDerelictCounter.Values(), (std::vector<int>{0, 0}));
}

TEST_F(ConfirmWindow, HidingRaisesOnlyTheConfirmFlagAndSlidesOut) {
    Open("confirm_facebook_logout");
    // The button is called directly because Answer would filter out the very entries this test is
    // about.
    window->ButtonNoOnClick();
    const std::vector<std::string> expected = {kHideEvent, "remove pop-up confirm_window",
                                               "sound menu_slide_in"};
    EXPECT_EQ(timeline, expected) << "no form key, the open-window list untouched";
    // Allows up to 100 frames of 0.01 s, one second, for the window to switch itself off at the
    // end of the slide.
    RunUntil([&] { return !window->gameObject().activeSelf(); }, 100, "slide-out", 0.01f);
    EXPECT_FALSE(window->hiding());
    // The window has to end at the start position, or the next opening would begin its slide from
    // somewhere else.
    EXPECT_EQ(window->CurrentRectTransform()->anchoredPosition3D(), UIConsts::START_POSITION);
}

TEST_F(ConfirmWindow, OnlyTheExitReminderQuitsByTheFarewellButton) {
    // The number is read while the window opens, so it has to be set before Open to select the
    // DR_ExitReminder5 text.
    reminder = 5;
    Open("confirm_exitreminder");
    EXPECT_EQ(TextOf("ConfirmWindowFon/CaptionText"), Localer::GetText("DR_ExitReminder5"));
    window->ButtonByeOnClick();
    // The exact match also shows that quitting this way hides nothing: no hide event and no slide
    // sound come with it.
    EXPECT_EQ(timeline, std::vector<std::string>{"exit game"});
    Open("confirm_quit");
    window->ButtonByeOnClick();
    EXPECT_TRUE(timeline.empty()) << "Bye does nothing for other types";
    EXPECT_TRUE(window->gameObject().activeSelf());
}

TEST_F(ConfirmWindow, TheBackKeyAnswersNoAndTheFinalOkShowsTheMenuAgain) {
    // This type suits the check because its Yes raises an event and its No does not, so the
    // timeline tells which of the two the key ran.
    Open("battle_won");
    engine().input().KeyDown(eng::Key::Escape);
    Step();
    EXPECT_EQ(timeline.front(), kHideEvent);
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "Event: OnBattleWonMessageShowedEvent()"), 0)
        << "the back key runs No, which only closes";
    // Lets the slide-out finish before the same window is opened again.
    Step(60, 0.01f);
    Open("final_message");
    window->ButtonFinalMessageOkOnClick();
    // Looking at the last entry shows that the menu is asked back only after the window's own hide
    // steps were recorded.
    EXPECT_EQ(timeline.back(), "Event: OnUISwitchNeededEvent(showElements:True animated:True)");
}

TEST_F(ConfirmWindow, LevelThirteenRecordsTheBattleWinOnEveryOpening) {
    level = 13;
    for (const char* type : {"confirm_quit", "unknown"}) {
        // OpenForm is called directly because the Open helper clears the timeline at its end and
        // would drop the entry counted below.
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        data->Set(rw::core::EventKeys::type, std::string(type))
            .Set(rw::core::EventKeys::parameter, std::string());
        window->OpenForm(data);
    }
    // One entry for each opening, the unknown type included, so the recording does not depend on
    // the question being recognised.
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "analytics battle win"), 2);
}

TEST_F(ConfirmWindow, KeyboardFocusIsClearedOnlyWhileTheConfirmWindowIsCurrent) {
    Open("confirm_quit");
    auto* events = eng::EventSystem::current();
    ASSERT_NE(events, nullptr);
    events->SetSelectedGameObject(Child("ButtonYes"));
    // With NONE as the active window the selection survives a frame. This comes first, so the
    // later null can be put down to the change of active window.
    Step();
    EXPECT_EQ(events->currentSelectedGameObject(), Child("ButtonYes"));
    activeWindow = FORM_ID::CONFIRM_WINDOW;
    Step();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(ConfirmWindow, TheShadowDarkensTheScreenOnceAndGoesWhenTheWindowHides) {
    Open("confirm_quit");
    eng::GameObject* parent = window->gameObject().parent();
    window->ShowShadow();
    // The overlay is looked up as the last child, which holds only until another child is added to
    // the same parent.
    eng::GameObject* shadow = parent->children().back();
    ASSERT_EQ(shadow->name(), "outro_shadow") << "the last child of the window's parent";
    EXPECT_EQ(window->outroShadow(), shadow);
    // The volume goes from 0.5 down to 0.25. Further on the player's volume is 0.2, already below
    // that, so only the track starts.
    EXPECT_EQ(timeline, (std::vector<std::string>{"track Track_9 2", "music volume 0.25 over 1"}));
    EXPECT_EQ(shadow->GetComponent<eng::CanvasGroup>()->alpha, 0.0f);
    // 51 frames of 0.01 s make 0.51 s, one frame more than the fade needs, so rounding in the
    // summed time cannot leave it just short.
    Step(51, 0.01f);
    EXPECT_EQ(shadow->GetComponent<eng::CanvasGroup>()->alpha, 1.0f) << "faded in over 0.5 s";

    musicVolume = 0.2f;
    timeline.clear();
    window->ShowShadow();
    EXPECT_EQ(timeline, std::vector<std::string>{"track Track_9 2"}) << "a quiet player's music stays";
    Step();
    EXPECT_EQ(std::count_if(parent->children().begin(), parent->children().end(),
                            [](eng::GameObject* c) { return c->name() == "outro_shadow"; }),
              1)
        << "the window's overlay is reused, not stacked";

    // A handle can be asked whether its object is alive, while the raw pointer must not be touched
    // once the overlay is destroyed.
    const eng::Handle<eng::GameObject> made(shadow);
    window->ButtonNoOnClick();
    Step(60, 0.01f);
    EXPECT_FALSE(made.IsAlive()) << "no overlay outlives its message";
    EXPECT_EQ(window->outroShadow(), nullptr);

    // The outro hands its own overlay over with the request.
    eng::GameObject* given = engine().CreateGameObject("outro_shadow", parent);
    given->AddComponent<eng::CanvasGroup>();
    const eng::Handle<eng::GameObject> handed(given);
    // The request is built by hand because the Open helper has no way to pass the shadow key.
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(rw::core::EventKeys::form, FORM_ID::CONFIRM_WINDOW)
        .Set(rw::core::EventKeys::type, std::string("final_200"))
        .Set(rw::core::EventKeys::parameter, std::string())
        .Set(rw::core::EventKeys::shadow, given);
    ASSERT_TRUE(window->OpenForm(data));
    window->gameObject().SetActive(true);
    window->Show();
    Step(60, 0.01f);
    // The window adopts the very object it was given instead of making its own, and keeps it alive
    // for as long as it is open.
    EXPECT_EQ(window->outroShadow(), given);
    EXPECT_TRUE(handed.IsAlive());
    window->ButtonYesOnClick();
    Step(60, 0.01f);
    // Handing the overlay over gives up ownership: the window destroys it on closing just like one
    // it made, so the sender must not use it afterwards.
    EXPECT_FALSE(handed.IsAlive());
}

} // namespace
