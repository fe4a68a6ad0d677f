/*
 * Prepares the main menu, puts itself and its helpers into the start-up chain, and turns clicks
 * and events into form requests or a change of scene. Awake finds the play button, locks it and
 * shows the feature buttons the player has earned; Start fills the chain runner's slots and only
 * then starts the queue. The menu is a link of that chain itself, and its Handle leads to
 * EndOfChain, which unlocks Play. Click handlers share two gates, the global ButtonsClickBlock and
 * the runner's isWorking, and each applies the ones it needs.
 */
#include "meta/MainMenuUIController.h"

#include "castles/effects/ArrowsManager.h"
#include "castles/TrophyCastleInfoScript.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/ChainController.h"
#include "meta/DialoguesController.h"
#include "online/AnalyticsHolder.h"
#include "profile/AnalyticsEvent.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/UIButton.h"

namespace rw::meta {

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;

namespace {

// Next-level taps are recorded for the first levels only.
constexpr int kLastLevelWithNextLevelEvent = 16;

// Searched anew at each call instead of being kept, so there is no pointer to go stale; callers
// must expect null.
GameManager* Root() {
    return eng::Engine::Current().FindObjectOfType<GameManager>(true);
}

rw::profile::UserData* Player() {
    GameManager* gm = Root();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

ChainController* Runner() {
    GameManager* gm = Root();
    return gm ? gm->ChainController.Get() : nullptr;
}

// Callers that need parameters pass their own event data, and the form key is written into that
// same object. Without data a bare request is made, as for the exit window.
void RequestForm(FORM_ID form, std::shared_ptr<rw::core::EventData> data = nullptr) {
    if (!data) {
        data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    }
    data->Set(Keys::form, form);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// The first link carried by the object or its descendants.
rw::core::ChainLinkRef FindLink(eng::GameObject& object) {
    // The object's own components come before its children, and each child's whole subtree before
    // the next child. When several links exist, the first in that order wins; with none the result
    // is an empty reference.
    for (const auto& component : object.components()) {
        if (auto found = rw::core::ChainLinkRef::Of(component.get())) {
            return found;
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        if (auto found = FindLink(object.transform().GetChild(i)->gameObject())) {
            return found;
        }
    }
    return {};
}

// Accepts null and objects without a Text, so a FindChild result can be passed in directly and a
// template without that label is simply left alone.
void SetText(eng::GameObject* object, const std::string& text) {
    if (auto* label = object ? object->GetComponent<eng::Text>() : nullptr) {
        label->text = text;
    }
}

} // namespace

// These names are what the template's buttons call, so renaming one here needs the same change in
// the template. Both plus buttons, for gold and for gems, lead to the same handler.
MainMenuUIController::MainMenuUIController() {
    RegisterCall("ButtonPlayOnClick", [this] { ButtonPlayOnClick(); });
    RegisterCall("ButtonPlayNextOnClick", [this] { ButtonPlayNextOnClick(); });
    RegisterCall("ButtonExitOnClick", [this] { ButtonExitOnClick(); });
    RegisterCall("ButtonOptionsOnClick", [this] { ButtonOptionsOnClick(); });
    RegisterCall("PlusButtonOnClick", [this] { ButtonPlusOnClick(); });
    RegisterCall("GemPlusButtonOnClick", [this] { ButtonPlusOnClick(); });
    RegisterCall("ButtonUpgradesOnClick", [this] { ButtonUpgradesOnClick(); });
    RegisterCall("ButtonHomeOnClick", [this] { ButtonHomeOnClick(); });
}

// ---------------------------------------------------------------- creation and scene start

void MainMenuUIController::Awake() {
    BaseUIController::Awake();
    EventManager::Current().CallOnShowFrames(nullptr);
    // Has to come before PlayNextButton is used below: it fills _buttonPlayNext, and without it
    // Play would not be locked while the chain runs.
    ReInit();
    EventManager::OnChangedUserName += MethodContainer(this, &MainMenuUIController::ChangedUserNameCatcher);
    EventManager::OnStartWithoutDonkeyConfirmed +=
        MethodContainer(this, &MainMenuUIController::OnStartWithoutDonkeyConfirmed);
    EventManager::OnMineCartButtonNeeded += MethodContainer(this, &MainMenuUIController::OnMineCartButtonNeeded);
    EventManager::OnBingoButtonNeeded += MethodContainer(this, &MainMenuUIController::OnBingoButtonNeeded);
    EventManager::OnSudokuButtonNeeded += MethodContainer(this, &MainMenuUIController::OnSudokuButtonNeeded);
    EventManager::OnRuvureduvButtonNeeded += MethodContainer(this, &MainMenuUIController::OnRuvureduvButtonNeeded);
    if (GameManager* gm = Root()) {
        gm->mainMenuUIController = this;
    }
    if (rw::ui::UIButton* play = PlayNextButton()) {
        // Play stays locked from here until EndOfChain, so a level cannot be started by that
        // button while the chain's windows are still to come.
        play->Disable();
    }
    RefreshWelcomeText();
    InitButtons();
}

// Mirrors the six subscriptions of Awake. A subscription added there needs its removal here,
// because the events are static and would go on calling the destroyed menu.
void MainMenuUIController::OnDestroy() {
    EventManager::OnChangedUserName -= MethodContainer(this, &MainMenuUIController::ChangedUserNameCatcher);
    EventManager::OnStartWithoutDonkeyConfirmed -=
        MethodContainer(this, &MainMenuUIController::OnStartWithoutDonkeyConfirmed);
    EventManager::OnMineCartButtonNeeded -= MethodContainer(this, &MainMenuUIController::OnMineCartButtonNeeded);
    EventManager::OnBingoButtonNeeded -= MethodContainer(this, &MainMenuUIController::OnBingoButtonNeeded);
    EventManager::OnSudokuButtonNeeded -= MethodContainer(this, &MainMenuUIController::OnSudokuButtonNeeded);
    EventManager::OnRuvureduvButtonNeeded -= MethodContainer(this, &MainMenuUIController::OnRuvureduvButtonNeeded);
    BaseUIController::OnDestroy();
}

// May be run again: it finds the play button anew and rewrites its label from the current level.
// At level 12 the label is the localized "LevelName" text, a space and 12.
void MainMenuUIController::ReInit() {
    BaseUIController::ReInit();
    eng::GameObject* button = gameObject().FindChild(PlayNextPath);
    _buttonPlayNext = button ? button->GetComponent<rw::ui::UIButton>() : nullptr;
    if (const rw::profile::UserData* player = Player(); player && button) {
        SetText(button->FindChild("LevelText"),
                rw::core::Localer::GetText("LevelName") + " " + std::to_string(player->CurrentLevelNumber));
    }
}

// Restores the feature buttons from the player's saved state when the menu is built. The same Show
// methods serve the events that arrive later, so both ways apply the same conditions.
void MainMenuUIController::InitButtons() {
    const rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    if (player->slotMachineIntroduced) {
        ShowSlotMachineButton();
    }
    CheckAuthButtonNeeded();
    // The sale button is the chain's sale link whether or not a sale runs; it hides itself.
    ShowFeatureButton("FlashSaleButton", false);
    CallMineButton();
    GameManager* gm = Root();
    // Without remote tuning the limit is 40. The comparison below is strict, so level 40 does not
    // bring the trophy button by itself while level 41 does.
    const int eventCastlesStartLevel =
        gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->EventCastlesStartLevel : 40;
    // The dialogue is the second way to the button: once it has been shown, the button appears
    // below the level limit too. One shown entry is enough, whatever the other entries say.
    bool trophyDialogueShown = false;
    for (const auto& dialogue : player->dialoguesSavingData) {
        trophyDialogueShown |= dialogue.dialogueName == rw::profile::Consts::DialoguesNames::QuestDialogue_69 &&
                               dialogue.shown;
    }
    if (player->CurrentLevelNumber > eventCastlesStartLevel || trophyDialogueShown) {
        if (eng::GameObject* trophy = ShowFeatureButton("TrophyButton", false)) {
            eng::GameObject* cup = trophy->FindChild("Cup");
            if (auto* image = cup ? cup->GetComponent<eng::UiImage>() : nullptr) {
                // When the sprite is not cached the cup keeps the picture and colour of its
                // template. Opaque white shows the new sprite without a tint.
                if (eng::Sprite sprite = rw::castles::TrophyCastleInfoScript::CachedSprite("trophy_filled");
                    sprite.IsValid()) {
                    image->sprite = sprite;
                    image->color = eng::Color(1, 1, 1, 1);
                }
            }
            // Wired here rather than by name: the button's template comes from the cache and
            // carries no window of its own to call.
            if (auto* button = trophy->GetComponent<eng::Button>(); button && _trophyListener < 0) {
                // The condition on _trophyListener keeps this to one listener; ShowFeatureButton
                // returns an existing button on a repeated call, and a second listener would open
                // the window twice per tap. The handle makes the listener do nothing once the menu
                // is gone.
                const eng::Handle<MainMenuUIController> self(this);
                _trophyListener = button->onClick.AddListener([self] {
                    if (MainMenuUIController* menu = self.Get()) {
                        menu->TrophyButtonOnClick();
                    }
                });
            }
        }
    }
    ShowBingoButton();
    ShowSudokuButton();
    ShowRuvureduvButton();
}

void MainMenuUIController::Start() {
    // The buttons that open another window of the scene appear once that window is built.
    ShowWhenItsWindowExists("ButtonOptions", FORM_ID::OPTIONS_WINDOW);
    ShowWhenItsWindowExists("CurrencyBar/PlusButton", FORM_ID::SHOP);
    ShowWhenItsWindowExists("CurrencyBar/GemPlusButton", FORM_ID::SHOP);

    ChainController* runner = Runner();
    InitDailyRewardWindow();
    // The quests panel joins the chain with its template; none ships yet.
    if (runner) {
        if (eng::GameObject* panel = ShowFeatureButton("QuestsPanel", false)) {
            runner->QuestsHandler = FindLink(*panel);
        }
    }
    InitDialoguesController();
    if (!runner) {
        // A menu without its scene's runner (a bare test scene) has no chain to wait for.
        EventManager::Current().CallOnHideLoaderEvent(nullptr);
        // Called directly in place of the runner, so EndOfChain still follows and Play does not
        // stay locked.
        Handle();
        return;
    }
    // The menu's own link must be in its slot before the queue starts, since its handling is what
    // ends the chain. The daily reward, quests and dialogue slots are filled above for the same
    // reason.
    runner->MainMenuHandler = rw::core::ChainLinkRef(this);
    runner->InitStartQueue(false);
}

void MainMenuUIController::InitDailyRewardWindow() {
    ChainController* runner = Runner();
    GameManager* gm = Root();
    if (!runner || !gm || !gm->GameFlow) {
        return;
    }
    // The gift window (the economy's) is a link of its own: when handled it asks the daily-gift
    // rules (DailyRewardMechanics::CheckToShow) whether to show itself. Without it the slot
    // stays empty and the chain starts at the next link.
    eng::GameObject* window = gm->GameFlow->GetFormFromID(FORM_ID::DAILY_REWARDS);
    if (window) {
        runner->DailyRewardsWindow = FindLink(*window);
    }
}

void MainMenuUIController::InitDialoguesController() {
    // The director is created as a child of the menu, so it is destroyed together with it. It is
    // made even without a runner; only its registration as a link is skipped then.
    eng::GameObject* object = eng::Engine::Current().CreateGameObject("DialoguesController", &gameObject());
    auto* director = object->AddComponent<DialoguesController>();
    if (ChainController* runner = Runner()) {
        runner->DialoguesHandler = rw::core::ChainLinkRef::Of(director);
    }
}

// ---------------------------------------------------------------- the chain's end

void MainMenuUIController::Handle() {
    eng::Log::Info(HandlingText);
    // The menu has nothing of its own to wait for, so the flag is raised before the coroutine
    // starts. The closing work is handed over as the coroutine's callback.
    link.runNextChain = true;
    StartCoroutine(rw::core::WaitAndRunNextChain(link, [this] { EndOfChain(); }));
}

void MainMenuUIController::EndOfChain() {
    // The store's review prompt is asked here once the game has a review service.
    if (ChainController* runner = Runner()) {
        // Cleared before Play is unlocked: ButtonPlayNextOnClick drops a click while ChainRuns is
        // true.
        runner->isWorking = false;
    }
    if (rw::ui::UIButton* play = PlayNextButton()) {
        // The counterpart of the Disable in Awake.
        play->EnableForce();
    }
    EventManager::Current().CallOnDerelictEffectNeeded(nullptr);
    // After the chain's dialogues and windows: the confirm window refuses none of them and
    // none covers it.
    TellIfProgressCannotBeSaved();
    // The castle scene's hint arrows start once the chain has ended.
    if (rw::castles::ArrowsManager* arrows = rw::castles::ArrowsManager::Find()) {
        arrows->StartManager();
    }
    eng::Log::Info(QueueEndedText);
}

// A menu without a runner counts as having no chain, so its buttons are not held back.
bool MainMenuUIController::ChainRuns() const {
    ChainController* runner = Runner();
    return runner && runner->isWorking;
}

// ---------------------------------------------------------------- buttons

rw::ui::UIButton* MainMenuUIController::PlayNextButton() const {
    return _buttonPlayNext.Get();
}

// The tap is recorded before the checks below, so a tap that is then refused because of the block
// or the chain is recorded as well.
void MainMenuUIController::ButtonPlayNextOnClick() {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    const int level = player->CurrentLevelNumber;
    if (level >= 2 && level <= kLastLevelWithNextLevelEvent) {
        // The event is named after the level just finished and the one about to start. At level 5
        // it is the formatted name of level 4, "_a", the code for level 4 and "_tap_next_level5".
        // Level 1 has no level before it, hence the lower limit of 2. Without the analytics holder
        // or its data the code part is empty.
        const std::string name = rw::core::AnalyticsHolder::GetformattedLvlName(level - 1) + "_a" +
                                 (rw::core::AnalyticsHolder::Instance() && rw::core::AnalyticsHolder::Instance()->data
                                      ? rw::core::AnalyticsHolder::Instance()->data->GetNextLevelCode(level - 1)
                                      : std::string()) +
                                 "_tap_next_level" + std::to_string(level);
        // A composed name that matches no known event gives no value, and nothing is recorded.
        if (auto event = rw::profile::ParseAnalyticsEvent(name)) {
            player->AddAnalyticsEvent(*event);
        }
    }
    if (level == 2) {
        // At level 2 the tap lifts the block instead of obeying it; at other levels a set block
        // ends the method here.
        GameManager::ButtonsClickBlock() = false;
    } else if (GameManager::ButtonsClickBlock()) {
        return;
    }
    if (!ChainRuns()) {
        ButtonPlayOnClick();
    }
}

void MainMenuUIController::ButtonPlayOnClick() {
    if (rw::ui::UIButton* play = PlayNextButton()) {
        // Locked before anything is decided, so a second tap cannot send another request while the
        // confirm window is open. A refusal unlocks it again in OnStartWithoutDonkeyConfirmed.
        play->Disable();
    }
    const rw::profile::UserData* player = Player();
    // The question is asked only when the donkey panel is in use and its energy is below 1. With
    // energy 1, without the panel or without a player the level starts directly.
    if (!player || !player->ShowDonkeyPanel || player->DonkeyEnergy >= 1) {
        StartLevel();
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::type, std::string(DonkeyConfirmType)).Set(Keys::parameter, std::string());
    RequestForm(FORM_ID::CONFIRM_WINDOW, data);
}

void MainMenuUIController::OnStartWithoutDonkeyConfirmed(const rw::core::EventDataPtr& e) {
    // Only a result that is present, boolean and true counts as consent. No event, no result key
    // or a value of another type is taken as a refusal, which gives the play button back.
    const rw::core::EventValue* result = e ? e->Find(Keys::result) : nullptr;
    if (result && result->TryAs<bool>().value_or(false)) {
        if (rw::profile::UserData* player = Player()) {
            // Set before StartLevel, which asks for the scene change at once.
            player->LevelWithoutDonkey = true;
        }
        StartLevel();
        return;
    }
    if (rw::ui::UIButton* play = PlayNextButton()) {
        play->EnableForce();
    }
}

void MainMenuUIController::StartLevel() {
    // One level per visit: a second request during the scene change would ask for a second ad.
    if (_levelStarting) {
        return;
    }
    // Set before the ad and the scene request, and not cleared afterwards, so one menu object
    // starts at most one level.
    _levelStarting = true;
    GameManager* gm = Root();
    const rw::profile::UserData* player = Player();
    if (player && player->ShowAds) {
        if (auto* ads = rw::core::KorvaneAdsManager::Instance()) {
            // The facade answers at once when no ad is due (below the interstitial level, no
            // consent, none loaded); the board does not wait for it either way.
            ads->ShowInterstitial([] {
                rw::core::MusicManager::PlayMatch3Tracks();
                // The callback captures nothing and looks the player up again, because it can run
                // after the scene change has already taken the menu away. It puts the player's own
                // volumes back for the match-3 music.
                if (const rw::profile::UserData* p = Player()) {
                    rw::core::MusicManager::setMusicVolume(p->MusicVolume, 0);
                    rw::core::MusicManager::setSoundVolume(p->SoundVolume);
                }
            });
        }
        eng::Log::Info(StartingLevelText);
    }
    if (gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(SCENE_ID::MATCH3);
    }
}

// Neither the click block nor the chain is consulted here, so the question about leaving can be
// asked at moments when the options button refuses.
void MainMenuUIController::ButtonExitOnClick() {
    RequestForm(FORM_ID::EXIT_GAME_WINDOW);
}

void MainMenuUIController::ButtonOptionsOnClick() {
    if (GameManager::ButtonsClickBlock() || ChainRuns()) {
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    // Tells the window which scene it was opened from.
    data->Set(Keys::scene, std::string("mainmenu"));
    RequestForm(FORM_ID::OPTIONS_WINDOW, data);
}

void MainMenuUIController::ButtonPlusOnClick() {
    const rw::profile::UserData* player = Player();
    // A running chain closes the shop only to beginners: at level 3 the tap is dropped, at level 4
    // the shop opens. The click block holds at every level.
    if (GameManager::ButtonsClickBlock() || (ChainRuns() && player && player->CurrentLevelNumber < 4)) {
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::tab, std::string("gold"));
    RequestForm(FORM_ID::SHOP, data);
}

void MainMenuUIController::ButtonUpgradesOnClick() {
    auto data = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
    data->Set(Keys::showElements, true).Set(Keys::animated, true);
    EventManager::Current().CallOnUISwitchNeededEvent(data);
}

void MainMenuUIController::ButtonHomeOnClick() {
    GameManager* gm = Root();
    if (GameManager::ButtonsClickBlock() || !gm || !gm->Settings) {
        return;
    }
    // This button only saves; it opens no window and changes no scene.
    gm->Settings->Save(nullptr, false, false);
}

// ---------------------------------------------------------------- feature buttons

eng::GameObject* MainMenuUIController::ShowFeatureButton(std::string_view name, bool firstSibling) {
    // An existing child of that name is reused, so repeated calls do not make a second button. The
    // one name serves as child name and as key of the prefab cache. Null means there is neither a
    // child nor a usable template, and callers treat the feature as absent.
    eng::GameObject* button = gameObject().FindChild(name);
    if (!button) {
        GameManager* gm = Root();
        rw::core::UIPrefabCache* cache =
            gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
        std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(name) : nullptr;
        if (!tmpl) {
            return nullptr;
        }
        button = eng::Templates::Instantiate(*tmpl, &gameObject());
        if (!button) {
            return nullptr;
        }
        // The name is set because the search above goes by it; under another name the copy would
        // not be found next time and would be created again.
        button->SetName(std::string(name));
    }
    button->SetActive(true);
    // False leaves the button where it is among its siblings; it does not move it to the end.
    if (firstSibling) {
        button->transform().SetAsFirstSibling();
    }
    return button;
}

// Works in both directions, unlike the other feature buttons: once the player no longer qualifies,
// a button that is already there is destroyed.
void MainMenuUIController::CheckAuthButtonNeeded() {
    constexpr std::string_view name = "AuthRewardButton";
    const rw::profile::UserData* player = Player();
    if (player && player->CanShowAuthButton()) {
        ShowFeatureButton(name, true);
    } else if (eng::GameObject* button = gameObject().FindChild(name)) {
        eng::Engine::Current().Destroy(button);
    }
}

void MainMenuUIController::TrophyButtonOnClick() {
    GameManager* gm = Root();
    // Not held by the chain of pop-ups: a tutorial of the chain may wait for this window.
    if (GameManager::ButtonsClickBlock() || !gm || !gm->GameFlow) {
        return;
    }
    gm->GameFlow->OpenPrefabCacheForm(FORM_ID::TROPHY_WINDOW, false);
}

void MainMenuUIController::CallMineButton() {
    GameManager* gm = Root();
    const rw::profile::UserData* player = Player();
    // Missing tuning counts as switched on, so only an explicit false turns the feature off. The
    // player's own flag is still needed.
    const bool featureOn = !gm || !gm->RemoteTuningVariables || gm->RemoteTuningVariables->MineCartFeatureActive;
    if (player && featureOn && player->ShowMineCart) {
        ShowFeatureButton("MineCartButton", true);
    }
}

void MainMenuUIController::ShowBingoButton() {
    if (const rw::profile::UserData* player = Player(); player && player->BingoIsActive) {
        ShowFeatureButton("BingoButton", false);
    }
}

void MainMenuUIController::ShowSudokuButton() {
    if (const rw::profile::UserData* player = Player(); player && player->SudokuIsActive) {
        ShowFeatureButton("SudokuButton", false);
    }
}

void MainMenuUIController::ShowRuvureduvButton() {
    if (const rw::profile::UserData* player = Player(); player && player->RuvureduvIsActive) {
        ShowFeatureButton("RuvureduvButton", false);
    }
}

// Checks nothing itself; InitButtons asks slotMachineIntroduced before calling it.
void MainMenuUIController::ShowSlotMachineButton() {
    ShowFeatureButton("SlotMachineButton", false);
}

// The event is a mere signal and its data is ignored. The player's flag decides, so it must be set
// before the event is raised; the same holds for the three handlers below.
void MainMenuUIController::OnMineCartButtonNeeded(const rw::core::EventDataPtr&) {
    CallMineButton();
}

void MainMenuUIController::OnBingoButtonNeeded(const rw::core::EventDataPtr&) {
    ShowBingoButton();
}

void MainMenuUIController::OnSudokuButtonNeeded(const rw::core::EventDataPtr&) {
    ShowSudokuButton();
}

void MainMenuUIController::OnRuvureduvButtonNeeded(const rw::core::EventDataPtr&) {
    ShowRuvureduvButton();
}

void MainMenuUIController::ShowWhenItsWindowExists(std::string_view childName, FORM_ID form) {
    eng::GameObject* child = gameObject().FindChild(childName);
    if (!child) {
        return;
    }
    GameManager* gm = Root();
    // Hides as well as shows: without a manager, a flow or the form, the child is switched off, so
    // no button leads to a window that is not there.
    child->SetActive(gm && gm->GameFlow && gm->GameFlow->GetFormFromID(form));
}

// ---------------------------------------------------------------- texts and counters

std::string MainMenuUIController::WelcomeText(std::string_view name) {
    const std::string shown = name.empty() ? rw::core::Localer::GetText("Player") : std::string(name);
    // Only the name is escaped, not the finished sentence, so markup in the localized text keeps
    // working while a name such as "<b>Ann" is shown as typed.
    return rw::core::FormatText(rw::core::Localer::GetText(WelcomeTextId), rw::core::EscapeRichText(shown));
}

void MainMenuUIController::RefreshWelcomeText() {
    if (const rw::profile::UserData* player = Player()) {
        SetText(gameObject().FindChild("WelcomeText"), WelcomeText(player->Name));
    }
}

// The new name is read from the player's data, not from the event, so it must be stored there
// before the event is raised.
void MainMenuUIController::ChangedUserNameCatcher(const rw::core::EventDataPtr&) {
    RefreshWelcomeText();
}

// ---------------------------------------------------------------- the window and the back key

void MainMenuUIController::Show() {
    if (auto* rect = CurrentRectTransform()) {
        // Placed directly, without a slide.
        rect->SetAnchoredPosition3D(rw::core::UIConsts::STOP_POSITION);
    }
}

// Only moves the panel away. The object stays active, so its coroutines and subscriptions go on.
void MainMenuUIController::Hide() {
    if (auto* rect = CurrentRectTransform()) {
        rect->SetAnchoredPosition3D(rw::core::UIConsts::START_POSITION);
    }
}

// A pending scene change also counts as not being in front, so the back key does not ask about
// leaving while a level is being opened.
bool MainMenuUIController::InFront() const {
    GameManager* gm = Root();
    const rw::core::GameFlow* flow = gm ? gm->GameFlow.get() : nullptr;
    return flow && gameObject().activeInHierarchy() && !flow->IsSomeWindow() && !flow->IsActivePopUp() &&
           !flow->IsTransitPending();
}

// The back key reaches the menu only when no window or pop-up is over it (the shared back-key
// route closes those first), so here it always means "leave the game?".
bool MainMenuUIController::OnBackKey() {
    if (InFront()) {
        ButtonExitOnClick();
    }
    // The answer is the same whether or not the question was asked.
    return true;
}

void MainMenuUIController::TellIfProgressCannotBeSaved() {
    // Once a run: the player learns it at the first menu and is not asked to confirm it again
    // at every return to the menu.
    static uint64_t toldInEngine = 0;
    // The static value outlives the menu and even the engine object, so the serial is compared
    // instead of a plain flag: told under serial 1, the player is told again under serial 2.
    const uint64_t engineSerial = eng::Engine::Current().Serial();
    GameManager* gm = Root();
    const bool saveFailed = gm && gm->Settings && gm->Settings->LastSaveFailed();
    // Either cause is enough for the message: a store that does not persist, or a last save that
    // failed.
    if (toldInEngine == engineSerial || (eng::Prefs::IsPersistent() && !saveFailed)) {
        return;
    }
    // Marked only when the message is really requested. If saving still works at the first menu
    // and fails later, the next return to the menu can still tell the player.
    toldInEngine = engineSerial;
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::type, std::string("information_dialog"))
        .Set(Keys::parameter, rw::core::Localer::GetText(ProgressNotSavedTextId));
    RequestForm(FORM_ID::CONFIRM_WINDOW, data);
}

} // namespace rw::meta
