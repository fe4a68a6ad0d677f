// The options window and the back key in the real game, headless, over the shipped assets:
// the HUD's menu button opens the options on the board, the volume bars reach the music and
// sound players and are saved, a language picked there relabels every text on screen at once,
// and Escape closes the top window, asks to leave the level when none is open, and the answer
// keeps the player on the board or takes them to the main menu. Clicks go through eng::Input
// and the UI hit testing, as a finger's would.

#include <gtest/gtest.h>

#include <string>

#include "app/GameWiring.h"
#include "board/MatchManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "core/MusicPlayer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hud/Match3MainMenuWindowUIController.h"
#include "profile/PlayerSettings.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/Harness.h"
#include "ui/OptionsWindowUIController.h"
#include "ui/UICreator.h"

namespace {

using rw::core::GameManager;
using rw::core::UIConsts;
using FORM_ID = UIConsts::FORM_ID;

// The value is rounded to whole tenths first and only then stepped, so the move is not always 0.1:
// 0.25 becomes 3 tenths and goes down to 0.2 or up to 0.4. At the low end 0.04 rounds to 0, and
// the step down to -1 is held at 0.
TEST(OptionsScrollbar, StepsInTenthsFromTheValueRoundedHalfUpAndStaysWithinZeroAndOne) {
    const struct {
        float value, down, up;
    } cases[] = {
        {0.34f, 0.2f, 0.4f}, // 3.4 rounds to 3
        {0.95f, 0.9f, 1.0f}, // 9.5 rounds to 10; 11 is capped at 10
        {0.25f, 0.2f, 0.4f}, // half rounds up
        {0.0f, 0.0f, 0.1f},
        {1.0f, 0.9f, 1.0f},
        {0.04f, 0.0f, 0.1f},
    };
    for (const auto& c : cases) {
        // The rows share one loop, so the streamed input value is what tells a reader which of
        // them failed.
        EXPECT_FLOAT_EQ(rw::ui::OptionsScrollbar::StepDown(c.value), c.down) << c.value;
        EXPECT_FLOAT_EQ(rw::ui::OptionsScrollbar::StepUp(c.value), c.up) << c.value;
    }
}

// Fixture that runs the whole game and keeps pointers into the scene it reached. StartOnTheBoard
// has to come first in each test, since it fills the pointers that the other helpers use. The
// helpers assert with ASSERT, which leaves only the helper, so a test must check HasFatalFailure
// after calling them.
class OptionsInTheGame : public rwtest::ShippedGameTest {
protected:
    // Hits the centre of the target's rectangle as it is at this moment: x 100 and width 40 give
    // 120. A window that is still sliding has not reached its final place, so tests let the slide
    // end before clicking inside it.
    void Click(eng::GameObject& target) {
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        ClickAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Press and release fall into two separate frames, so one click costs two steps. Checks made
    // straight after it see the state at the end of the release frame.
    void ClickAt(eng::Vec2 point) {
        engine().input().PointerMove(point);
        engine().input().PointerDown(0, point);
        Step();
        engine().input().PointerUp(0, point);
        Step();
    }
    // One frame with the back key down, then its release.
    void PressBack() {
        engine().input().KeyDown(eng::Key::Escape);
        Step();
        // The release ends the press, so that the next PressBack is a new one and not the same key
        // still held.
        engine().input().KeyUp(eng::Key::Escape);
        Step();
    }
    // Counts 60 frames to the second. Adding 0.5 before the cut to int rounds to the nearest
    // frame, so a product just below a whole number does not lose one: 0.6 s gives 36 frames, 0.5
    // s gives 30.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    // The board of the player's level with its HUD, once windows may open over it. A player
    // past the first level starts in the main menu and is taken to the board from there (the
    // first level always returns to the board, so leaving it could not be seen).
    void StartOnTheBoard(int level) {
        {
            // The profile has to be stored before StartGame, so that the game starts with this
            // level. Loading it first keeps the other stored fields as they were.
            rw::profile::PlayerSettings saved;
            saved.LoadLocal();
            saved.User.CurrentLevelNumber = level;
            saved.User.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
            // No story dialogue over the menu: these tests open their own windows there.
            MarkStoryShown(saved.User);
            saved.Save();
        }
        RememberConsent();
        rw::app::StartGame(engine());
        // Level 1 skips this branch: the game goes to the board by itself, and the wait below
        // covers both ways.
        if (level > 1) {
            ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "MainMenu"; }, 300, "the main menu"));
            StepSeconds(1);
            GameManager::Instance()->GameFlow->TransitToScene(UIConsts::SCENE_ID::MATCH3);
        }
        ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 300, "the board"));
        gm = GameManager::Instance();
        ASSERT_TRUE(RunUntil(
            [&] {
                // Read again on each call and tested for null, because the scene's name can
                // already match while no match manager is set.
                rw::board::MatchManager* mm = gm->projectHelper->matchManager.Get();
                return mm && mm->LevelIntroIsDone;
            },
            900, "the level's intro over"));
        // These objects are looked up only after the board is up, as they come with the scene.
        // After a change of scene they must be looked up again, as the main menu test does with
        // the creator.
        hud = engine().FindObjectOfType<rw::hud::Match3MainMenuWindowUIController>();
        ASSERT_NE(hud, nullptr);
        creator = engine().FindObjectOfType<rw::ui::UICreator>();
        ASSERT_NE(creator, nullptr);
        // The form is already there while its window is closed, so this pointer serves for checks
        // before, during and after an opening.
        options = creator->GetFormByID(FORM_ID::OPTIONS_WINDOW);
        ASSERT_NE(options, nullptr) << "built from its layout with the board's windows";
        ASSERT_NE(options->GetComponent<rw::ui::OptionsWindowUIController>(), nullptr);
    }

    // A wrong path is recorded as a failure that names it, and null is returned; a null root gives
    // null too. The check does not stop the test, so code that dereferences the result relies on
    // the path being there.
    eng::GameObject* Child(eng::GameObject* root, std::string_view path) {
        eng::GameObject* child = root ? root->FindChild(path) : nullptr;
        EXPECT_NE(child, nullptr) << path;
        return child;
    }
    // The marker text stands in for a missing child or text component, so the caller's comparison
    // fails with a readable message and no null is dereferenced.
    std::string TextAt(eng::GameObject* root, std::string_view path) {
        eng::GameObject* child = Child(root, path);
        auto* text = child ? child->GetComponent<eng::Text>() : nullptr;
        return text ? text->text : std::string("<no text>");
    }
    // The position is compared exactly with the resting place (0, 0). An active window in the
    // middle of its slide therefore does not count as on screen.
    bool OnScreen(eng::GameObject* window) {
        return window->activeInHierarchy() && eng::RectTransform::Of(*window)->anchoredPosition() == eng::Vec2{0, 0};
    }

    // Needs hud and options from StartOnTheBoard. The wait has to outlast the slide-in, since
    // OnScreen accepts only a window at rest.
    void OpenOptionsFromTheMenuButton() {
        Click(*Child(&hud->gameObject(), "ButtonMenu"));
        StepSeconds(0.6f);
        ASSERT_TRUE(OnScreen(options)) << "slid in";
    }

    // Plain pointers to objects the engine holds; the fixture neither creates nor frees them. They
    // stay null if StartOnTheBoard stops early.
    GameManager* gm = nullptr;
    rw::hud::Match3MainMenuWindowUIController* hud = nullptr;
    rw::ui::UICreator* creator = nullptr;
    eng::GameObject* options = nullptr;
};

TEST_F(OptionsInTheGame, MenuButtonOpensTheBoardsOptionsAndButtonsWithoutAWindowAreHidden) {
    StartOnTheBoard(1);
    // A failed ASSERT inside StartOnTheBoard returns from that helper only. Without this exit the
    // test would go on and dereference a null hud or options.
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_FALSE(options->activeSelf()) << "built hidden";
    // The board has its shop: both "+" are there to be tapped. The bag opens the inventory.
    EXPECT_TRUE(Child(&hud->gameObject(), "RightUIPanel/Top/GoldDock/PlusButton")->activeInHierarchy());
    EXPECT_TRUE(Child(&hud->gameObject(), "GemDock/PlusButton")->activeInHierarchy());
    eng::GameObject* bag = Child(&hud->gameObject(), "RightUIPanel/Top/ButtonInventory");
    ASSERT_TRUE(bag->activeInHierarchy());
    Click(*bag);
    StepSeconds(0.6f);
    eng::GameObject* inventory = creator->GetFormByID(FORM_ID::INVENTORY);
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(OnScreen(inventory));
    Click(*Child(inventory, "InventoryButtonClose"));
    StepSeconds(0.6f);
    EXPECT_FALSE(inventory->activeSelf());
    // The inventory must be gone from the flow too, not just hidden, so that the options open over
    // a bare board.
    EXPECT_FALSE(gm->GameFlow->IsSomeWindow());

    OpenOptionsFromTheMenuButton();
    if (HasFatalFailure()) {
        return;
    }
    eng::GameObject* panel = Child(options, "OptionsPanel");
    for (const char* shown : {"ButtonRestart", "ButtonQuit", "ButtonLanguage", "ScrollbarMusic", "ScrollbarSound",
                              "ScrollbarVoice", "CheckboxAnimations"}) {
        EXPECT_TRUE(Child(panel, shown)->activeInHierarchy()) << shown;
    }
    for (const char* hidden : {"ButtonCredits", "ButtonHelp", "ButtonSupport", "ButtonAuth", "ButtonChange",
                               "PlayerName"}) {
        // The window is open at this point and its other controls are active, so false means that
        // this control itself is switched off.
        EXPECT_FALSE(Child(panel, hidden)->activeInHierarchy()) << hidden;
    }
    // The expected name comes from the localiser by key, so the test needs no copy of the wording.
    // It does fix that the run starts in English.
    EXPECT_EQ(TextAt(panel, "ButtonLanguage/Label"), rw::core::Localer::GetText("lang.English"));
    // Restart takes Help's place on the board.
    EXPECT_EQ(eng::RectTransform::Of(*Child(panel, "ButtonRestart"))->anchoredPosition(),
              eng::RectTransform::Of(*Child(panel, "ButtonHelp"))->anchoredPosition());

    Click(*Child(options, "ButtonClose"));
    StepSeconds(0.5f);
    EXPECT_FALSE(options->activeSelf());
    EXPECT_FALSE(gm->GameFlow->IsSomeWindow());
}

TEST_F(OptionsInTheGame, VolumeBarsReachTheMusicAndSoundPlayersAndAreSavedWhenTheWindowCloses) {
    StartOnTheBoard(1);
    if (HasFatalFailure()) {
        return;
    }
    // Set in the live profile before the window opens, so that both bars start from a known 0.5.
    gm->Player().MusicVolume = 0.5f;
    gm->Player().SoundVolume = 0.5f;
    OpenOptionsFromTheMenuButton();
    if (HasFatalFailure()) {
        return;
    }
    eng::GameObject* panel = Child(options, "OptionsPanel");
    Click(*Child(panel, "ScrollbarMusic/ButtonLess"));
    StepSeconds(0.5f); // the button's cool-down
    Click(*Child(panel, "ScrollbarMusic/ButtonLess"));
    // No wait is needed before this click: the cool-down belongs to the button just pressed, and
    // this is another one.
    Click(*Child(panel, "ScrollbarSound/ButtonMore"));
    // Two steps down from 0.5 give 0.3, and one step up gives 0.6. The window is still open here,
    // so the profile and the players must follow each click without waiting for the close.
    EXPECT_FLOAT_EQ(gm->Player().MusicVolume, 0.3f);
    EXPECT_FLOAT_EQ(gm->Player().SoundVolume, 0.6f);
    EXPECT_FLOAT_EQ(rw::core::MusicManager::CurrentPlayer()->volume, 0.3f);
    EXPECT_FLOAT_EQ(rw::core::MusicManager::SoundSource()->volume(), 0.6f);
    // And what is heard: the board's track once its fade-in is over, and the next effect.
    auto device = std::dynamic_pointer_cast<eng::NullAudioDevice>(eng::Audio::DevicePtr());
    // The cast gives null if the engine runs on another audio device, and the recorded volumes
    // below could not be read then.
    ASSERT_NE(device, nullptr);
    // During the fade-in the voice is quieter than the player's volume. The extra half second
    // leaves room after the fade for the voice to settle at 0.3.
    StepSeconds(rw::core::MusicManager::CROSSFADE_TIME + 0.5f);
    const eng::AudioSource* music = rw::core::MusicManager::CurrentPlayer()->audioSource;
    ASSERT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(device->Volume(music->voice()), 0.3f);
    // Drops what was recorded so far, such as sounds of the earlier clicks, so that the single
    // shot expected below can only be the one played next.
    device->ClearRecords();
    rw::core::MusicManager::playSound("button_click");
    const auto shots = device->RecordsOf(eng::AudioRecord::Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.6f);
    auto* filler = Child(panel, "ScrollbarMusic/Bar/Filler")->GetComponent<eng::UiImage>();
    ASSERT_NE(filler, nullptr);
    EXPECT_FLOAT_EQ(filler->fillAmount(), 0.3f) << "the bar shows its value";

    PressBack();
    StepSeconds(0.5f);
    EXPECT_FALSE(options->activeSelf());
    // A second settings object read from storage shows that the values were really written. The
    // game's own profile would hold 0.3 and 0.6 even if nothing had been saved.
    rw::profile::PlayerSettings reloaded;
    reloaded.LoadLocal();
    EXPECT_FLOAT_EQ(reloaded.User.MusicVolume, 0.3f);
    EXPECT_FLOAT_EQ(reloaded.User.SoundVolume, 0.6f);

    // The next opening shows the stored values.
    OpenOptionsFromTheMenuButton();
    if (HasFatalFailure()) {
        return;
    }
    // The filler is the pointer taken at the first opening. Closing hides the window and keeps its
    // objects, so the second opening shows the same bar.
    EXPECT_FLOAT_EQ(filler->fillAmount(), 0.3f);
}

TEST_F(OptionsInTheGame, ALanguagePickedInTheOptionsRelabelsTheHudAndTheWindowAtOnceAndIsKept) {
    StartOnTheBoard(1);
    if (HasFatalFailure()) {
        return;
    }
    OpenOptionsFromTheMenuButton();
    if (HasFatalFailure()) {
        return;
    }
    eng::GameObject* panel = Child(options, "OptionsPanel");
    eng::GameObject* hudObject = &hud->gameObject();
    // The English labels are asserted first. Without this start the German checks below would not
    // prove that the pick changed anything.
    ASSERT_EQ(TextAt(hudObject, "ButtonMenu/Label"), "Menu");
    ASSERT_EQ(TextAt(hudObject, "RightUIPanel/Top/MovesCounter/TextLabel"), "Moves");
    ASSERT_EQ(TextAt(hudObject, "ScoreDock/ScoreText"), "Score");

    Click(*Child(panel, "ButtonLanguage"));
    // Asked for after the click that opens the window. The pointer is used again for the second
    // opening, because closing only deactivates the window.
    eng::GameObject* language = creator->GetFormByID(FORM_ID::LANGUAGE_SELECT_WINDOW);
    ASSERT_NE(language, nullptr) << "the board's template cache holds the language window";
    // Only the active flag is tested, since the slide-in has just begun and OnScreen would still
    // be false.
    EXPECT_TRUE(language->activeSelf());
    EXPECT_TRUE(options->activeSelf()) << "the options stay under it";
    StepSeconds(0.6f);

    // Escape closes the language window only: the options under it stay.
    PressBack();
    StepSeconds(0.5f);
    EXPECT_FALSE(language->activeSelf());
    EXPECT_TRUE(OnScreen(options));

    Click(*Child(panel, "ButtonLanguage"));
    StepSeconds(0.6f);
    eng::GameObject* german = Child(language, "ButtonsPanel/Button_German");
    ASSERT_NE(german, nullptr);
    // The same steps as in Click, written out to show which frame handles the release. No further
    // step may come between that frame and the label checks, or a label that changes one frame
    // late would pass unnoticed.
    const eng::Rect r = eng::RectTransform::Of(*german)->GetScreenRect();
    const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine().input().PointerMove(centre);
    engine().input().PointerDown(0, centre);
    Step();
    engine().input().PointerUp(0, centre);
    Step(); // the click lands in this frame: every label below reads German after it
    EXPECT_EQ(rw::core::Localer::GetSystemLanguage(), "German");
    EXPECT_EQ(TextAt(hudObject, "ButtonMenu/Label"), "Menü");
    EXPECT_EQ(TextAt(hudObject, "RightUIPanel/Top/MovesCounter/TextLabel"), "Züge");
    EXPECT_EQ(TextAt(hudObject, "ScoreDock/ScoreText"), "Punkte");
    EXPECT_EQ(TextAt(panel, "Title"), "Optionen");
    EXPECT_EQ(TextAt(panel, "ScrollbarMusic/Label"), "Musik");
    EXPECT_EQ(TextAt(panel, "ButtonQuit/Label"), "Level verlassen");
    EXPECT_EQ(TextAt(panel, "ButtonLanguage/Label"), "Deutsch");
    // Read from the stored preferences, not from the localiser, whose current language alone would
    // not show that the choice is kept.
    EXPECT_EQ(eng::Prefs::GetString(rw::core::Localer::SystemLanguageKey), "German") << "kept for the next run";

    StepSeconds(0.5f);
    // No key was pressed since the pick: choosing a language closes this window by itself. The
    // next back press therefore goes to the options.
    EXPECT_FALSE(language->activeSelf());
    PressBack();
    StepSeconds(0.5f);
    EXPECT_FALSE(options->activeSelf());
    EXPECT_FALSE(gm->GameFlow->IsSomeWindow());
    EXPECT_FALSE(gm->GameFlow->IsConfirmWindow()) << "one press closes one window, nothing more";
}

TEST_F(OptionsInTheGame, BackKeyOnTheBoardAsksToLeaveNoStaysAndYesGoesToTheMainMenu) {
    StartOnTheBoard(3);
    if (HasFatalFailure()) {
        return;
    }
    eng::GameObject* confirm = creator->GetFormByID(FORM_ID::CONFIRM_WINDOW);
    ASSERT_NE(confirm, nullptr);
    // Compared as a before and after value at the end, so requests made during the start do not
    // matter.
    const int backgroundBefore = engine().backgroundRequests();

    PressBack();
    // PressBack has run two frames by now, the press and the release. If the window took either of
    // them as an answer, it would be closed again here.
    EXPECT_TRUE(gm->GameFlow->IsConfirmWindow()) << "the press that opened it is not also its answer";
    StepSeconds(0.6f);
    ASSERT_TRUE(OnScreen(confirm));
    EXPECT_EQ(TextAt(confirm, "ConfirmWindowFon/CaptionText"), rw::core::Localer::GetText("ConfirmQuitLevel"));

    // No (here the back key, which answers No) closes it and nothing else opens.
    PressBack();
    StepSeconds(0.6f);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_FALSE(gm->GameFlow->IsSomeWindow()) << "the options do not come back: they were never open";
    EXPECT_FALSE(options->activeSelf());
    EXPECT_EQ(engine().ActiveSceneName(), "GameBoardScene");

    // A window open: the key closes it and does not ask.
    OpenOptionsFromTheMenuButton();
    if (HasFatalFailure()) {
        return;
    }
    PressBack();
    // Checked right after the press, before the options have finished sliding out, so a question
    // raised in the same press would be seen.
    EXPECT_FALSE(gm->GameFlow->IsConfirmWindow());
    StepSeconds(0.6f);
    EXPECT_FALSE(options->activeSelf());

    // With the options closed no window is left, so this press asks to leave again, and the same
    // confirm object comes back.
    PressBack();
    StepSeconds(0.6f);
    ASSERT_TRUE(OnScreen(confirm));
    Click(*Child(confirm, "ButtonYes"));
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "MainMenu"; }, 300, "the main menu"));
    // The game manager is still used after the change of scene, so it has to outlive the board.
    // The level must read 3 as stored at the start: a win would have moved it on.
    EXPECT_EQ(gm->Player().CurrentLevelNumber, 3) << "leaving is no loss and no win";
    EXPECT_EQ(gm->Player().SavedLevel, 3) << "the level in progress is kept";
    EXPECT_EQ(engine().backgroundRequests(), backgroundBefore) << "the game never went to the background";
}

TEST_F(OptionsInTheGame, BackKeyClosesTheMainMenusOptionsAndExitWindowWithoutGoingToTheBackground) {
    StartOnTheBoard(3);
    if (HasFatalFailure()) {
        return;
    }
    // Goes to the menu directly, without the back key and its question, which have a test of their
    // own.
    gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "MainMenu"; }, 300, "the main menu"));
    StepSeconds(2);
    // The creator found on the board belongs to the scene just left, so the main menu's one
    // replaces it before any form is asked for.
    creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    const int backgroundBefore = engine().backgroundRequests();
    // Both windows run through the same steps in one scene. The second pass relies on the first
    // window being fully closed, which the last checks of the loop body make sure of.
    for (FORM_ID id : {FORM_ID::OPTIONS_WINDOW, FORM_ID::EXIT_GAME_WINDOW}) {
        SCOPED_TRACE(rw::core::EnumName(id));
        // The window is requested by event, without a button. The request carries the form and the
        // scene it is meant for.
        auto request = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
        request->Set(rw::core::EventKeys::form, id).Set(rw::core::EventKeys::scene, std::string("mainmenu"));
        rw::core::EventManager::Current().CallOnOpenFormNeededEvent(request);
        eng::GameObject* window = creator->GetFormByID(id);
        ASSERT_NE(window, nullptr);
        StepSeconds(0.6f);
        ASSERT_TRUE(OnScreen(window));
        // Only the options have this panel. The expectations are the reverse of the board's:
        // restart and quit make no sense without a level, while the player's name is shown.
        if (id == FORM_ID::OPTIONS_WINDOW) {
            eng::GameObject* panel = Child(window, "OptionsPanel");
            EXPECT_FALSE(Child(panel, "ButtonRestart")->activeInHierarchy());
            EXPECT_FALSE(Child(panel, "ButtonQuit")->activeInHierarchy());
            EXPECT_TRUE(Child(panel, "PlayerName")->activeInHierarchy());
        }
        PressBack();
        StepSeconds(0.6f);
        EXPECT_FALSE(window->activeSelf());
        EXPECT_FALSE(gm->GameFlow->IsSomeWindow()) << "one press closes the window and opens nothing";
    }
    EXPECT_EQ(engine().backgroundRequests(), backgroundBefore);
    // The back key dismisses the exit window and must not count as agreeing to quit.
    EXPECT_FALSE(engine().QuitRequested());
}

} // namespace
