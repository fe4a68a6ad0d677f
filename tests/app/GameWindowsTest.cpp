// The real game, headless, over the shipped assets: a player past the first level lands in the
// main menu, its exit button opens the exit window over a dimmed click catcher, and the
// window's close button hides it again; Yes quits 0.1 s later. The menu's template-cache
// language window switches the language, and the story window opens from the flow in the
// intro scene. Clicks go through eng::Input and the UI hit testing.

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "app/GameWiring.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/UserFolders.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "meta/DialoguesController.h"
#include "meta/MainMenuUIController.h"
#include "meta/SimpleDialogueWindow.h"
#include "meta/quests/QuestController.h"
#include "profile/PlayerSettings.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/Harness.h"
#include "ui/ExitGameWindowUIController.h"
#include "ui/IntroOutroUIController.h"
#include "ui/LanguageSelectWindowUIController.h"
#include "ui/LoaderSplash.h"
#include "ui/UICreator.h"

namespace {

using rw::core::GameManager;
using rw::core::UIConsts;

// The data folder's disk, filled on demand: a small tmpfs of its own with a filler file when the
// test may mount one (as root), else the preference store's full-disk seam.
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& folder) : _folder(folder) {
        std::filesystem::create_directories(folder);
        _mounted = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~FullDisk() {
        Free();
        if (_mounted) {
            eng::Prefs::Close();
            umount2(_folder.c_str(), MNT_DETACH);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Real() const { return _mounted; }
    void Fill() {
        if (!_mounted) {
            eng::Prefs::SimulateFullDisk(true);
            return;
        }
        const int fd = open((_folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        static const char block[4096] = {};
        for (size_t size : {sizeof block, size_t{1}}) {
            while (write(fd, block, size) > 0) {
            }
        }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }
    void Free() {
        if (_mounted) {
            std::error_code ec;
            std::filesystem::remove(_folder / "filler", ec);
        } else {
            eng::Prefs::SimulateFullDisk(false);
        }
    }

private:
    std::filesystem::path _folder;
    bool _mounted = false;
};

class GameWindows : public rwtest::ShippedGameTest {
protected:
    // A real press and release at the centre of the object's screen rectangle.
    void Click(eng::GameObject& target) {
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine().input().PointerMove(centre);
        engine().input().PointerDown(0, centre);
        Step();
        engine().input().PointerUp(0, centre);
        Step();
    }

    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    static eng::Vec2 Position(eng::GameObject& window) {
        return eng::RectTransform::Of(window)->anchoredPosition();
    }

    // A returning player (the level-1 rule would send a new one to the board), with no quest
    // due, in the main menu, with the menu on screen and the loading overlay gone.
    // readOnly: the data folder can be read but not written, as a folder the game may not
    // write to: the store plays on in memory with what it read.
    // storyTold false: the level's story dialogue is still due, and the menu's chain plays it.
    void StartInTheMainMenu(rw::profile::EIntroOutroState story = rw::profile::EIntroOutroState::IntroShowed,
                            bool readOnly = false, bool storyTold = true) {
        {
            rw::profile::PlayerSettings saved;
            saved.LoadLocal();
            saved.User.CurrentLevelNumber = storyTold ? 5 : 2;
            saved.User.IntroOutroState = story;
            // No quest due: the quest window would cover the menu until accepted.
            saved.User.CompletedQuests = {rw::profile::QuestsSO::QuestName::QuestTitle_1};
            if (storyTold) {
                MarkStoryShown(saved.User);
            } else {
                MarkGiftTaken(saved.User);
                MarkTutorialsShown(saved.User, saved.User.CurrentLevelNumber);
            }
            saved.Save();
        }
        RememberConsent();
        if (readOnly) {
            log.ExpectError(std::string(eng::Prefs::OpenFailedText));
            log.ExpectWarning(std::string(eng::Prefs::ReadOnlyText));
            eng::Prefs::Close();
            eng::Prefs::SetFaultHook([](std::string_view stage) { return stage == eng::Prefs::StageOpen; });
        }
        rw::app::StartGame(engine());
        ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "MainMenu"; }, 300, "the main menu"));
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        auto* loader = engine().FindObjectOfType<rw::ui::LoaderSplash>();
        ASSERT_NE(loader, nullptr);
        ASSERT_TRUE(RunUntil(
            [&] {
                rw::meta::MainMenuUIController* menu = gm->mainMenuUIController.Get();
                return menu && !loader->InTransition() && !loader->m_CanvasGroup->gameObject().activeSelf() &&
                       Position(menu->gameObject()) == eng::Vec2{0, 0};
            },
            300, "the main menu on screen"));
    }
};

TEST_F(GameWindows, MainMenuExitButtonOpensTheExitWindowCloseHidesItYesQuits) {
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->Player().CurrentLevelNumber, 5);
    auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    rw::meta::MainMenuUIController* menu = gm->mainMenuUIController.Get();
    EXPECT_EQ(creator->GetFormByID(UIConsts::FORM_ID::MAIN_MENU), &menu->gameObject());

    eng::GameObject* exitWindow = creator->GetFormByID(UIConsts::FORM_ID::EXIT_GAME_WINDOW);
    ASSERT_NE(exitWindow, nullptr);
    ASSERT_NE(exitWindow->GetComponent<rw::ui::ExitGameWindowUIController>(), nullptr);
    EXPECT_FALSE(exitWindow->activeSelf());

    eng::GameObject* exitButton = menu->gameObject().FindChild("ButtonExit");
    ASSERT_NE(exitButton, nullptr);
    Click(*exitButton);

    // Open: parked a screen above, still there during the 0.1 s delay, then a 0.35 s slide.
    ASSERT_TRUE(exitWindow->activeInHierarchy());
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 1080}));
    eng::GameObject* catcher = creator->GetClicksCatcher();
    ASSERT_NE(catcher, nullptr);
    EXPECT_TRUE(catcher->activeInHierarchy());
    StepSeconds(0.05f);
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 1080})) << "still waiting for the slide";
    StepSeconds(0.2f);
    const float sliding = Position(*exitWindow).y;
    EXPECT_TRUE(sliding != 1080 && sliding != 0) << sliding;
    StepSeconds(0.25f);
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 0}));
    EXPECT_GT(creator->GetClicksCatcherColor().a, 0.3f) << "the catcher dims the menu";

    eng::GameObject* close = exitWindow->FindChild("ButtonClose");
    ASSERT_NE(close, nullptr);
    Click(*close);
    StepSeconds(0.5f);
    EXPECT_FALSE(exitWindow->activeSelf());
    EXPECT_EQ(Position(*exitWindow), (eng::Vec2{0, 1080}));
    EXPECT_TRUE(!catcher->activeInHierarchy() || creator->GetClicksCatcherColor().a == 0)
        << "the catcher fades out with the window";
    EXPECT_FALSE(engine().QuitRequested());

    // Yes keeps the window on screen until the quit request 0.1 s later.
    Click(*exitButton);
    StepSeconds(0.5f);
    ASSERT_EQ(Position(*exitWindow), (eng::Vec2{0, 0}));
    Click(*exitWindow->FindChild("ButtonYes"));
    EXPECT_FALSE(engine().QuitRequested());
    EXPECT_TRUE(exitWindow->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(engine().QuitRequested());
    EXPECT_TRUE(exitWindow->activeSelf());
    EXPECT_TRUE(log.Contains("Saving data before exit"));
}

// The data folder cannot be written: the first menu of the run shows the one-button message on
// screen, in the player's language; OK closes it and a later menu does not show it again.
TEST_F(GameWindows, UnwritableDataFolderShowsTheProgressNotSavedMessageOnceOnScreen) {
    StartInTheMainMenu(rw::profile::EIntroOutroState::IntroShowed, true);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(eng::Prefs::IsPersistent());
    GameManager* gm = GameManager::Instance();
    auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    eng::GameObject* confirm = creator->GetFormByID(UIConsts::FORM_ID::CONFIRM_WINDOW);
    ASSERT_NE(confirm, nullptr) << "the message's window was never asked for";
    StepSeconds(0.5f);
    ASSERT_TRUE(confirm->activeInHierarchy());
    eng::GameObject* caption = confirm->FindChild("ConfirmWindowFon/CaptionText");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->activeInHierarchy());
    const std::string message = rw::core::Localer::GetText(rw::meta::MainMenuUIController::ProgressNotSavedTextId);
    EXPECT_NE(message, std::string(rw::meta::MainMenuUIController::ProgressNotSavedTextId)) << "localised";
    EXPECT_EQ(caption->GetComponent<eng::Text>()->text, message);
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    for (eng::GameObject* shown : {caption, confirm->FindChild("ConfirmWindowFon"), confirm->FindChild("ButtonYes")}) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy()) << shown->name();
        const eng::Rect r = eng::RectTransform::Of(*shown)->GetScreenRect();
        EXPECT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x &&
                    r.y + r.height <= screen.y)
            << shown->name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // Drawn: the caption's text is in this frame's draw list.
    eng::DrawList frame;
    eng::UiSystem::Draw(frame, screen);
    bool drawn = false;
    for (const auto& command : frame.commands()) {
        if (const auto* text = std::get_if<eng::TextCommand>(&command)) {
            drawn = drawn || text->text == message;
        }
    }
    EXPECT_TRUE(drawn) << "the message is not drawn";

    Click(*confirm->FindChild("ButtonYes"));
    StepSeconds(0.5f);
    EXPECT_FALSE(confirm->activeInHierarchy());
    // Closed, it no longer holds the flow: the menu's windows open again.
    Click(*gm->mainMenuUIController.Get()->gameObject().FindChild("ButtonExit"));
    eng::GameObject* exitWindow = creator->GetFormByID(UIConsts::FORM_ID::EXIT_GAME_WINDOW);
    ASSERT_NE(exitWindow, nullptr);
    EXPECT_TRUE(exitWindow->activeInHierarchy());

    // Back to the menu: once a run is enough.
    const auto firstMenu = gm->mainMenuUIController;
    gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);
    ASSERT_TRUE(RunUntil([&] { return !firstMenu.Get() && gm->mainMenuUIController.Get(); }, 300,
                         "the menu built again"));
    StepSeconds(1.5f);
    creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    eng::GameObject* again = creator->GetFormByID(UIConsts::FORM_ID::CONFIRM_WINDOW);
    EXPECT_TRUE(!again || !again->activeInHierarchy()) << "shown a second time";
    eng::Prefs::SetFaultHook(nullptr);
}

// The same folder with a story dialogue due at the first menu: the message waits for the
// dialogue's end, so the dialogue never covers it.
TEST_F(GameWindows, UnwritableDataFolderMessageComesAfterTheStoryDialogue) {
    StartInTheMainMenu(rw::profile::EIntroOutroState::IntroShowed, true, false);
    if (HasFatalFailure()) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    auto confirmShown = [&] {
        eng::GameObject* confirm = creator->GetFormByID(UIConsts::FORM_ID::CONFIRM_WINDOW);
        return confirm && confirm->activeInHierarchy();
    };
    auto dialogue = [&] {
        rw::meta::DialoguesController* director = gm->dialoguesController.Get();
        return director ? director->simpleDialogueWindow.Get() : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return dialogue() != nullptr; }, 600, "the story dialogue"));
    // Skipped line by line; the message never shows while the dialogue is up.
    bool overlapped = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            rw::meta::SimpleDialogueWindow* window = dialogue();
            overlapped = overlapped || (window && confirmShown());
            if (window && window->_canClick) {
                window->ButtonSkipOnClick();
            }
            return !window;
        },
        1200, "the dialogue's end"));
    EXPECT_FALSE(overlapped) << "the message opened under the dialogue";
    ASSERT_TRUE(RunUntil(confirmShown, 300, "the message after the dialogue"));
    eng::GameObject* caption =
        creator->GetFormByID(UIConsts::FORM_ID::CONFIRM_WINDOW)->FindChild("ConfirmWindowFon/CaptionText");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<eng::Text>()->text,
              rw::core::Localer::GetText(rw::meta::MainMenuUIController::ProgressNotSavedTextId));
    eng::Prefs::SetFaultHook(nullptr);
}

// The data folder's disk fills up while the game runs: the save that fails is told on screen at
// the next menu, once, and the saves go on trying, so what is played once space returns is kept.
TEST_F(GameWindows, AFullDiskIsToldOnceAndProgressAfterSpaceReturnsIsKept) {
    eng::Prefs::Close();
    FullDisk disk(temp->path() / eng::UserFolders::AppFolderName);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    auto confirmShown = [&] {
        auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
        eng::GameObject* confirm =
            creator ? creator->GetFormByID(UIConsts::FORM_ID::CONFIRM_WINDOW) : nullptr;
        return confirm && confirm->activeInHierarchy() ? confirm : nullptr;
    };
    auto backToTheMenu = [&] {
        const std::string ended(rw::meta::MainMenuUIController::QueueEndedText);
        const int before = log.Count(ended);
        gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);
        return RunUntil([&] { return log.Count(ended) > before; }, 600, "the menu's chain run to its end");
    };
    auto save = [&] {
        bool saved = false;
        gm->Settings->Save([&saved](bool ok) { saved = ok; });
        return saved;
    };
    StepSeconds(1);
    EXPECT_FALSE(confirmShown()) << "nothing to tell while saves go through";
    const int gold = gm->Player().Gold;

    disk.Fill();
    log.ExpectError(std::string(eng::Prefs::WriteFailedText));
    log.ExpectError(std::string(rw::profile::PlayerSettings::SaveFailedText));
    log.ExpectError(std::string(rw::meta::QuestController::SaveFailedText)); // the menu's chain saves too
    log.ExpectWarning("NotificationService: could not write");
    gm->Player().AddGold(500, rw::profile::UserData::CurrencyBelongingType::Global, false, true);
    EXPECT_FALSE(save());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "database or disk is full")) << "as SQLite says it";
    ASSERT_TRUE(backToTheMenu());
    ASSERT_TRUE(RunUntil([&] { return confirmShown() != nullptr; }, 120, "the message"));
    StepSeconds(0.5f); // its slide in
    ASSERT_TRUE(confirmShown());
    eng::GameObject* caption = confirmShown()->FindChild("ConfirmWindowFon/CaptionText");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<eng::Text>()->text,
              rw::core::Localer::GetText(rw::meta::MainMenuUIController::ProgressNotSavedTextId));
    Click(*confirmShown()->FindChild("ButtonYes"));
    StepSeconds(0.5f);
    EXPECT_FALSE(confirmShown());

    disk.Free();
    gm->Player().AddGold(700, rw::profile::UserData::CurrencyBelongingType::Global, false, true);
    EXPECT_TRUE(save()) << "the next save tries again";
    ASSERT_TRUE(backToTheMenu());
    StepSeconds(1);
    EXPECT_FALSE(confirmShown()) << "told once a run";

    // The next run reads both gains from the file.
    eng::Prefs::Close();
    rw::profile::PlayerSettings relaunched;
    relaunched.LoadLocal();
    EXPECT_EQ(relaunched.User.Gold, gold + 1200) << (disk.Real() ? "on a full tmpfs" : "through the seam");
}

TEST_F(GameWindows, LanguageWindowOfTheMenusTemplateCacheOpensByItsFormIdAndSwitchesTheLanguage) {
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    eng::GameObject* window = creator->GetFormByID(UIConsts::FORM_ID::LANGUAGE_SELECT_WINDOW);
    ASSERT_NE(window, nullptr) << "built with the scene's interface from its template cache";
    EXPECT_NE(window->GetComponent<rw::ui::LanguageSelectWindowUIController>(), nullptr);
    EXPECT_EQ(window->parent(), creator->GetUICanvas());
    EXPECT_FALSE(window->activeSelf()) << "it waits for the flow";

    gm->GameFlow->OpenPrefabCacheForm(UIConsts::FORM_ID::LANGUAGE_SELECT_WINDOW, false);
    ASSERT_TRUE(window->activeSelf());
    StepSeconds(0.6f);
    ASSERT_EQ(Position(*window), (eng::Vec2{0, 0})) << "slid in";
    eng::GameObject* japanese = window->FindChild("ButtonsPanel/Button_Japanese");
    ASSERT_NE(japanese, nullptr) << "the grid is laid out when the window first opens";
    auto* title = window->FindChild("Fon/Title")->GetComponent<eng::Text>();
    const std::string english = title->text;
    Click(*japanese);

    EXPECT_EQ(rw::core::Localer::GetSystemLanguage(), "Japanese");
    EXPECT_EQ(eng::Prefs::GetString(rw::core::Localer::SystemLanguageKey), "Japanese");
    EXPECT_EQ(title->text, rw::core::Localer::GetText("UI.ChooseLanguage")) << "labels follow at once";
    EXPECT_NE(title->text, english);
    StepSeconds(0.5f);
    EXPECT_FALSE(window->activeSelf()) << "a language click closes the window";

    // A window that writes its own texts and waits hidden follows too.
    eng::GameObject* exitWindow = creator->GetFormByID(UIConsts::FORM_ID::EXIT_GAME_WINDOW);
    ASSERT_NE(exitWindow, nullptr);
    auto* question = exitWindow->FindChild("ExitWindowFon/Text")->GetComponent<eng::Text>();
    EXPECT_EQ(question->text, rw::core::Localer::GetText(rw::ui::ExitGameWindowUIController::ExitTextId));
    EXPECT_EQ(question->font, rw::core::Localer::GetLanguageFont("Japanese"));
}

TEST_F(GameWindows, IntroOutroWindowOpensFromTheFlowAndItsEndMarksThePartShown) {
    using rw::profile::EIntroOutroState;
    StartInTheMainMenu(EIntroOutroState::OutroShowed); // the scene's own player plays nothing
    if (HasFatalFailure()) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::INTRO_SCENE);
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "IntroScene"; }, 300, "the intro scene"));
    Step(3); // the factory builds the windows, which then settle
    auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
    ASSERT_NE(creator, nullptr);
    eng::GameObject* form = creator->GetFormByID(UIConsts::FORM_ID::INTRO_OUTRO_WINDOW);
    ASSERT_NE(form, nullptr) << "built from its layout with the scene's interface";
    auto* window = form->GetComponent<rw::ui::IntroOutroUIController>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(form->activeSelf());

    gm->Player().IntroOutroState = EIntroOutroState::OutroNeeded;
    auto request = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    request->Set(rw::core::EventKeys::form, UIConsts::FORM_ID::INTRO_OUTRO_WINDOW)
        .Set(rw::core::EventKeys::parameter, std::string("outro"));
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(request);
    ASSERT_TRUE(form->activeSelf());
    EXPECT_EQ(Position(*form), (eng::Vec2{0, 0})) << "no slide";
    rw::ui::IntroOutroKeeper* keeper = window->_keeper.Get();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(&keeper->gameObject(), form->FindChild("IntroOutroScreen"));
    EXPECT_EQ(keeper->prefix(), "outro");

    // The shipped outro's subtitles end, the window closes and the main menu follows.
    ASSERT_TRUE(RunUntil([&] { return window->closing(); }, 60 * 30, "the outro's last subtitle"));
    EXPECT_EQ(gm->Player().IntroOutroState, EIntroOutroState::OutroShowed);
    ASSERT_TRUE(
        RunUntil([&] { return engine().ActiveSceneName() == "MainMenu"; }, 300, "back in the main menu"));
}

} // namespace
