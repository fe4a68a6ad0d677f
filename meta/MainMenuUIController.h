#pragma once
// The main menu: the main-menu scene's background window (form MAIN_MENU), and the last link of
// the scene's chain of pop-ups.
//
// When built it writes the level into the Play-next button ("ButtonPlayNext/ButtonPlayNext"),
// disables that button, registers as GameManager::mainMenuUIController and creates the feature
// buttons its profile allows. When its scene starts it fills the chain runner's slots it owns
// (daily gift window, quests panel, dialogue director, itself) and starts the start-up chain;
// the chain's end (Handle) enables Play-next again. Play-next starts the next level: the
// donkey-energy confirmation when the donkey is out of energy, then the interstitial rule of
// the ads facade, then the board scene (without waiting for the ad).
//
// Feature built: a button whose feature is not in the game yet is never shown. The options
// and shop buttons appear when their window exists in the scene's interface; the mine-cart,
// bingo, sudoku, merge-game, slot-machine, sign-in reward and trophy buttons when their template
// is in the scene's template cache (and the profile allows them). Until then nothing is made
// and nothing is logged.
//
// The back key: when the menu is in front (no window, confirmation or pop-up open now or at
// the end of the previous frame, so the key that just closed a window does not reopen one), it
// opens the exit window.
//
// The welcome line carries the player's name into a label: the name is passed as an argument
// of the "WelcomeUser" text, escaped, never used as the format itself.
//
// When the preference store runs in memory (the data folder cannot be written), or the last save
// failed (a full disk), the menu tells the player, in the confirm window's one-button message,
// that progress made now cannot be saved; the game plays on with what it could read, and every
// later save tries again. Once a run, at the end of the start-up chain, so that no dialogue or
// window of the chain opens over the message.

#include <string>
#include <string_view>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "ui/BaseUIController.h"

namespace rw::ui {
class UIButton;
}

namespace rw::meta {

class MainMenuUIController : public rw::ui::BaseUIController, public rw::core::IChainHandler {
public:
    // The text id of the message that progress cannot be saved.
    static constexpr std::string_view ProgressNotSavedTextId = "UI.ProgressNotSaved";
    static constexpr std::string_view WelcomeTextId = "WelcomeUser";
    static constexpr std::string_view PlayNextPath = "ButtonPlayNext/ButtonPlayNext";
    static constexpr std::string_view HandlingText = "MainMenuUIController is handling";
    static constexpr std::string_view QueueEndedText = "queue has ended";
    static constexpr std::string_view StartingLevelText = "Starting loading match 3 scene";
    // Play with the donkey shown and out of energy asks this confirmation first.
    static constexpr std::string_view DonkeyConfirmType = "donkeyOutOfEnergy";

    MainMenuUIController();

    rw::core::ChainLinkState link;

    // --- the chain
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    // --- buttons
    void ButtonPlayOnClick();
    void ButtonPlayNextOnClick();
    void ButtonExitOnClick();
    void ButtonOptionsOnClick();
    void ButtonPlusOnClick();
    void ButtonUpgradesOnClick();
    void ButtonHomeOnClick();
    void StartLevel();

    // --- the window
    void Show() override;
    void Hide() override;
    void ReInit() override;

    // --- feature buttons
    // The sign-in reward button ("AuthRewardButton", first among the menu's children) while
    // UserData::CanShowAuthButton holds; otherwise an existing one goes.
    void CheckAuthButtonNeeded();
    void CallMineButton();
    void ShowBingoButton();
    void ShowSudokuButton();
    void ShowRuvureduvButton();
    void ShowSlotMachineButton();
    // Opens the trophy window (a template-cache form) unless a purchase or a castle switch
    // holds the castle scene's buttons.
    void TrophyButtonOnClick();

    // --- event handlers
    void ChangedUserNameCatcher(const rw::core::EventDataPtr& e);
    void OnStartWithoutDonkeyConfirmed(const rw::core::EventDataPtr& e);
    void OnMineCartButtonNeeded(const rw::core::EventDataPtr& e);
    void OnBingoButtonNeeded(const rw::core::EventDataPtr& e);
    void OnSudokuButtonNeeded(const rw::core::EventDataPtr& e);
    void OnRuvureduvButtonNeeded(const rw::core::EventDataPtr& e);

    // Opens that message unless the store writes to its file and the last save succeeded, or the
    // run has shown it already.
    void TellIfProgressCannotBeSaved();

    // The welcome line for a name: "WelcomeUser" with the escaped name as its argument.
    static std::string WelcomeText(std::string_view name);

    rw::ui::UIButton* PlayNextButton() const;

protected:
    void Awake() override;
    void Start() override;
    bool OnBackKey() override;
    void OnDestroy() override;

private:
    void InitButtons();
    void InitDailyRewardWindow();
    void InitDialoguesController();
    void EndOfChain();
    void RefreshWelcomeText();
    void ShowWhenItsWindowExists(std::string_view childName, rw::core::UIConsts::FORM_ID form);
    // Creates (or activates) a feature button from the scene's template cache; nullptr when
    // the cache has no such template.
    eng::GameObject* ShowFeatureButton(std::string_view name, bool firstSibling);
    bool InFront() const;
    bool ChainRuns() const;

    eng::Handle<rw::ui::UIButton> _buttonPlayNext;
    bool _levelStarting = false;
    int _trophyListener = -1;
};

} // namespace rw::meta
