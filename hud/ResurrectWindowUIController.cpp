/*
 * Sells or grants extra moves when a level has run out of them, or leaves the level. Each opening
 * takes one answer, guarded by the claim flag that OpenForm clears. Gems and boots claim at the
 * tap, hide the window and act once it has slid out; an ad claims only when its numbered request
 * is answered with a grant. Granted moves are announced by an event and the board is set back to
 * normal play. A window that closes unanswered at 0 moves asks to be opened again.
 */
#include "hud/ResurrectWindowUIController.h"

#include <memory>

#include "board/LevelSession.h"
#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "hud/PowerUpsDock.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

namespace EventKeys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;

// The defaults of the remote values, for a window running without the tuning holder.
constexpr int DefaultGemsMoves = 60;
constexpr int DefaultGemsCost = 10;
constexpr int DefaultBootsMoves = 30;
// Indexed by the ads already used in the level: none, one, then two or more.
constexpr int DefaultAdMoves[] = {20, 25, 30};

constexpr eng::Color RedLight{0.86f, 0.20f, 0.16f, 1};
constexpr eng::Color GreenLight{0.30f, 0.80f, 0.30f, 1};

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// Null without a game manager or tuning holder; callers then use the defaults above, so the window
// works in a bare scene.
const core::QRemoteTuningVariables* Tuning() {
    core::GameManager* gm = Root();
    return gm ? gm->RemoteTuningVariables.Get() : nullptr;
}

profile::UserData* Player() {
    core::GameManager* gm = Root();
    return gm ? &gm->Player() : nullptr;
}

// The level the window extends: the running one, else the profile's record of it.
profile::MatchLevelData* Level() {
    if (profile::MatchLevelData* running = CurrentMatchLevelData()) {
        return running;
    }
    profile::UserData* player = Player();
    return player && player->MatchBoardData ? player->MatchBoardData.get() : nullptr;
}

int GemsMoves() {
    const core::QRemoteTuningVariables* t = Tuning();
    return t ? t->OutOfMoves02Gems : DefaultGemsMoves;
}

int BootsMoves() {
    const core::QRemoteTuningVariables* t = Tuning();
    return t ? t->OutOfMoves02Boots : DefaultBootsMoves;
}

int ResurrectionsWithAds() {
    const profile::MatchLevelData* level = Level();
    return level ? level->ResurrectionsWithAds : 0;
}

eng::Text* TextAt(eng::GameObject* root, std::string_view path) {
    eng::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<eng::Text>() : nullptr;
}

eng::Button* ButtonAt(eng::GameObject& root, std::string_view name) {
    eng::GameObject* object = root.FindChild(name);
    return object ? object->GetComponent<eng::Button>() : nullptr;
}

void SendProgression(const std::string& id) {
    if (profile::UserData::OnSendProgressionEvent) {
        profile::UserData::OnSendProgressionEvent(id, false);
    }
}

void SaveProfile() {
    core::GameManager* gm = Root();
    if (gm && gm->Settings) {
        gm->Settings->Save(nullptr, false, false);
    }
}

} // namespace

// Callers needn't test for a statistics sink: without one, the pair is written to the log instead.
void RecordLevelStatistic(const std::string& key, const std::string& value) {
    if (ILevelStatistics* record = ResurrectWindowUIController::statistics) {
        record->SetSessionData(key, value);
        return;
    }
    eng::Log::Info(eng::Cat(ResurrectWindowUIController::NoStatisticsText, key, "=", value));
}

// These statics belong to no single window and would otherwise carry the last user's callback and
// sink over into the next run.
void ResurrectWindowUIController::ResetStatics() {
    ActiveResurrect = false;
    requestRewardedAd = nullptr;
    statistics = nullptr;
}

// The strings must match the click names that the layout's buttons send; renaming one here alone
// leaves its button without a handler.
ResurrectWindowUIController::ResurrectWindowUIController() {
    RegisterCall("UseBootsButtonOnClick", [this] { UseBootsButtonOnClick(); });
    RegisterCall("BuyResurrectButtonOnClick", [this] { BuyResurrectButtonOnClick(); });
    RegisterCall("WatchAdButtonOnClick", [this] { WatchAdButtonOnClick(); });
    RegisterCall("RetryButtonOnClick", [this] { RetryButtonOnClick(); });
    RegisterCall("ExitButtonOnClick", [this] { ExitButtonOnClick(); });
    RegisterCall("StatisticWindowSendServerButtonOnClick", [this] { StatisticWindowSendServerButtonOnClick(); });
}

// The argument is the number of ads used before this one. With the defaults, 0 gives 20 moves, 1
// gives 25, and 2 or more give 30; a negative count is treated as 0.
int ResurrectWindowUIController::GetMovesCountByResurrection(int used) {
    const core::QRemoteTuningVariables* t = Tuning();
    if (used <= 0) {
        return t ? t->OutOfMoves01Ads1 : DefaultAdMoves[0];
    }
    if (used == 1) {
        return t ? t->OutOfMoves01Ads2 : DefaultAdMoves[1];
    }
    return t ? t->OutOfMoves01Ads3Plus : DefaultAdMoves[2];
}

// False while the game data is missing, so the ad limit and the variant layout apply only once the
// data has switched them on.
bool ResurrectWindowUIController::AdsLimitVariant() {
    core::GameManager* gm = Root();
    return gm && gm->GameData && gm->GameData->ResurrectAdsTestingEnabled;
}

void ResurrectWindowUIController::Awake() {
    BaseUIController::Awake();
    FindParts();
}

void ResurrectWindowUIController::Start() {
    ReInit();
    ActiveResurrect = false;
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

// A window destroyed while open has not been through Hide, so its handler is removed here; after a
// normal close the call does nothing.
void ResurrectWindowUIController::OnDestroy() {
    Subscribe(false);
    BaseUIController::OnDestroy();
}

void ResurrectWindowUIController::FindParts() {
    eng::GameObject& self = gameObject();
    _useBootsButton = ButtonAt(self, "UseBootsButton");
    _buyResurrectButton = ButtonAt(self, "BuyResurrectButton");
    _watchAdButton = ButtonAt(self, "WatchAdButton");
    _movesAdText = TextAt(self.FindChild("WatchAdButton"), "AdMovesText");
    adsLightsTransform = self.FindChild("AdsLights");
    lights.clear();
    if (eng::GameObject* holder = adsLightsTransform.Get()) {
        // The order of the children matters: FillTexts colours the lights by their index in this
        // list. Children without an image are skipped and take no index.
        for (eng::GameObject* child : holder->children()) {
            if (auto* image = child->GetComponent<eng::UiImage>()) {
                lights.emplace_back(image);
            }
        }
    }
}

void ResurrectWindowUIController::Subscribe(bool on) {
    if (on == _subscribed) {
        return;
    }
    if (on) {
        EventManager::OnResurrectWindowHideNeeded +=
            MethodContainer(this, &ResurrectWindowUIController::OnResurrectWindowHideNeeded);
    } else {
        EventManager::OnResurrectWindowHideNeeded -=
            MethodContainer(this, &ResurrectWindowUIController::OnResurrectWindowHideNeeded);
    }
    _subscribed = on;
}

// Prepares a fresh round: the level is saved, the claim is cleared and the buttons are enabled
// before the base class opens the window. The price has to be worked out before FillTexts, which
// prints it.
bool ResurrectWindowUIController::OpenForm(const core::EventDataPtr& data) {
    ui::IWindowFlow* flow = ui::CurrentWindowFlow();
    if (flow && flow->CurrentScene() == UIConsts::SCENE_ID::MATCH3) {
        EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
    }
    // A new opening takes a new answer; an ad still waiting from before keeps its place, so
    // its late answer cannot meet a second request.
    _claimed = false;
    SetOfferButtons(true);
    // The moves have run out: a "board cleared" notice still up would contradict the window.
    EventManager::Current().CallOnHideLevelTilesClearedNotify(
        std::make_shared<core::EventData>("OnHideLevelTilesClearedNotify"));
    BaseUIController::OpenForm(data);
    if (data && data->Has(EventKeys::board)) {
        // The board is replaced only when the event carries a manager; an opening without one
        // keeps the board from before.
        if (auto manager = data->Find(EventKeys::board)->TryAs<board::MatchManager*>()) {
            _board = *manager;
        }
    }
    int cost = DefaultGemsCost;
    int multiplier = 1;
    if (const core::QRemoteTuningVariables* t = Tuning()) {
        cost = t->OutOfMoves02GemsCost;
        multiplier = t->gems_use_buy_moves;
    }
    // The price is fixed for this opening, so HandleGems charges the same number that the texts
    // show. A cost of 10 with a multiplier of 2 gives 20; without tuning it is 10 times 1.
    movesByGemsPrice = cost * multiplier;
    FillTexts();
    Subscribe(true);
    return true;
}

// Runs at each opening, because the ads used and the price may have changed since the last one.
// Both branches set text, sibling order and overflow, so switching the variant leaves nothing over
// from the other form.
void ResurrectWindowUIController::FillTexts() {
    const bool variant = AdsLimitVariant();
    const profile::UserData* player = Player();
    const bool ab = player && player->ABExperimentActive;
    const int used = ResurrectionsWithAds();
    const std::string moves = core::Localer::GetText("moves");

    if (eng::GameObject* holder = adsLightsTransform.Get()) {
        holder->SetActive(variant);
    }
    eng::GameObject* gemsGroup = _buyResurrectButton ? _buyResurrectButton->gameObject().FindChild("TextsGroup") : nullptr;
    eng::GameObject* bootsGroup = _useBootsButton ? _useBootsButton->gameObject().FindChild("TextsGroup") : nullptr;
    for (eng::GameObject* group : {gemsGroup, bootsGroup}) {
        if (auto* layout = group ? group->GetComponent<eng::HorizontalLayoutGroup>() : nullptr) {
            // The automatic layout is off in just one case: the variant is on and the player's
            // experiment is not active.
            layout->SetEnabled(!variant || ab);
        }
    }
    eng::Text* gemsText = TextAt(gemsGroup, "MovesText");
    eng::Text* priceText = TextAt(gemsGroup, "PriceText");
    eng::Text* bootsText = TextAt(bootsGroup, "Text");
    if (priceText) {
        priceText->gameObject().SetActive(variant);
    }
    if (ab && bootsGroup) {
        eng::RectTransform::Of(*bootsGroup)->SetAnchoredPosition(ABBootsTextsPosition);
    }
    if (variant) {
        if (gemsText) {
            gemsText->text = "= " + std::to_string(GemsMoves()) + " " + moves;
            // Moved behind the price, so that with the defaults the row holds 10 first and then "=
            // 60" with the word for moves. The plain form moves this text to the front instead, as
            // it holds the whole sentence.
            gemsText->transform().SetAsLastSibling();
        }
        if (priceText) {
            priceText->text = std::to_string(movesByGemsPrice);
        }
        if (bootsText) {
            bootsText->text = "= " + std::to_string(BootsMoves()) + " " + moves;
            bootsText->horizontalOverflow = eng::Text::HorizontalWrapMode::Overflow;
        }
        for (size_t i = 0; i < lights.size(); ++i) {
            if (eng::UiImage* light = lights[i].Get()) {
                // Red marks a used ad: with one used, the light at index 0 is red and those after
                // it are green.
                light->color = static_cast<int>(i) < used ? RedLight : GreenLight;
            }
        }
    } else {
        if (gemsText) {
            // The price names its currency: the offer is paid in gems, not in gold.
            gemsText->text = std::to_string(GemsMoves()) + " " + core::Localer::GetText("ResurrectBuy") + " " +
                             std::to_string(movesByGemsPrice) + " " +
                             core::Localer::GetText(movesByGemsPrice == 1 ? "Gem" : "Gem_plural");
            gemsText->transform().SetAsFirstSibling();
        }
        if (bootsText) {
            bootsText->text = core::Localer::GetText("Resurrect_UseBoots");
            bootsText->horizontalOverflow = eng::Text::HorizontalWrapMode::Wrap;
        }
    }
    // Uses the same function and the same count as the grant in OnAdAnswer, so the number offered
    // is the number given.
    if (_movesAdText) {
        _movesAdText->text = "+ " + std::to_string(GetMovesCountByResurrection(used)) + " " + moves;
    }
}

// Covers the three offers only; the retry and exit buttons are left as they are and rely on the
// claim to refuse a second tap.
void ResurrectWindowUIController::SetOfferButtons(bool on) {
    if (_useBootsButton) {
        _useBootsButton->SetInteractable(on);
    }
    if (_buyResurrectButton) {
        _buyResurrectButton->SetInteractable(on);
    }
    if (_watchAdButton) {
        // The ad limit alone decides, not whether an ad is loaded: a tap without an ad only
        // gets a false answer and changes nothing.
        _watchAdButton->SetInteractable(on && (!AdsLimitVariant() || ResurrectionsWithAds() < AVAILABLE_ADS_COUNT));
    }
}

// When the cleared tiles equal the total, the board statistic is asked to refresh, with a mark
// saying that the request came from this window. The ad tap count starts again from 0 each time
// the window has been shown.
void ResurrectWindowUIController::OnShowed() {
    BaseUIController::OnShowed();
    const profile::MatchLevelData* level = Level();
    if (level && level->BadgeStatistic.ClearedLevelTiles == level->BadgeStatistic.TotalLevelTiles) {
        auto data = std::make_shared<core::EventData>("OnUpdateGameBoardStatistic");
        data->Set(EventKeys::fromResurrectWindow, true);
        EventManager::Current().CallOnUpdateGameBoardStatistic(data);
    }
    _tryIndex = 0;
}

void ResurrectWindowUIController::Hide() {
    Subscribe(false);
    BaseUIController::Hide();
}

void ResurrectWindowUIController::OnResurrectWindowHideNeeded(const core::EventDataPtr& /*ob*/) {
    if (gameObject().activeInHierarchy() && !isHiding()) {
        // Set before Hide so that OnHided finds it and takes the closing as intended, not as a
        // window left without an answer.
        _hideRequested = true;
        Hide();
    }
}

// The answer has to be judged before the hide request flag is cleared. An ad still waiting counts
// as an answer, because its grant may yet bring the moves, and reopening now would clear the
// claim.
void ResurrectWindowUIController::OnHided() {
    // Closed without an answer (a generic close, the back key) while the level still has no
    // moves: the board would wait for ever, so the moves counter's request is made again.
    const bool answered = _claimed || _hideRequested || adPending();
    _hideRequested = false;
    BaseUIController::OnHided();
    const profile::MatchLevelData* level = Level();
    if (!answered && level && level->MoveCount == 0) {
        EventManager::Current().CallOnNeedOpenRESURRECTEvent(
            std::make_shared<core::EventData>("OnNeedOpenRESURRECTEvent"));
    }
}

// The first caller gets true and later ones false until the next OpenForm, so two quick taps can't
// both spend or grant something.
bool ResurrectWindowUIController::TakeClaim() {
    if (_claimed) {
        return false;
    }
    _claimed = true;
    return true;
}

// The step runs after the slide, on a window that is already hidden. Callers must hold the claim
// first; otherwise OnHided would see an unanswered window at 0 moves and ask to reopen it before
// the step has run. The handle skips the step if the window is gone.
void ResurrectWindowUIController::AfterHide(std::function<void(ResurrectWindowUIController&)> step) {
    SetOfferButtons(false);
    Hide();
    const eng::Handle<ResurrectWindowUIController> self(this);
    eng::Tweens::DelayedCall(UIConsts::SHOW_TWEEN_TIME, [self, step = std::move(step)] {
        if (ResurrectWindowUIController* window = self.Get()) {
            step(*window);
        }
    }).SetTarget(this);
}

void ResurrectWindowUIController::BuyResurrectButtonOnClick() {
    if (adPending() || !TakeClaim()) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    AfterHide([](ResurrectWindowUIController& w) { w.HandleGems(); });
}

// Payment comes before the moves, and a refused payment grants nothing. At a price of 10, a player
// with 9 gems is sent to the shop, while one with 10 goes on to pay.
void ResurrectWindowUIController::HandleGems() {
    profile::UserData* player = Player();
    profile::MatchLevelData* level = Level();
    if (!player || !level) {
        return;
    }
    if (player->Gem < movesByGemsPrice) {
        OpenShop();
        return;
    }
    if (!player->RemoveGems(movesByGemsPrice)) {
        return;
    }
    AddMoves(GemsMoves(), nullptr);
    level->ResurrectionsWithGems += 1;
    // The counter has already been raised, so 1 means this is the first purchase in the level;
    // later ones report the "again" step.
    SendProgression(level->ResurrectionsWithGems == 1 ? "gems_extend_moves_limit"
                                                      : "gems_extend_moves_limit_again");
    RecordPlayOn();
    ReturnBoardToPlay();
}

void ResurrectWindowUIController::UseBootsButtonOnClick() {
    if (adPending() || !TakeClaim()) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    AfterHide([](ResurrectWindowUIController& w) { w.HandleBoots(); });
}

// The flag goes up before the stock is checked, so it is also raised for a player who ends up in
// the shop. Boots are then spent by exactly one side: the dock if the scene has one, else this
// method.
void ResurrectWindowUIController::HandleBoots() {
    ActiveResurrect = true;
    // Not bound to the window: the flag must drop even if the window is gone by then.
    eng::Tweens::DelayedCall(ActiveResurrectTime, [] { ActiveResurrect = false; });
    profile::UserData* player = Player();
    profile::MatchLevelData* level = Level();
    if (!player || !level) {
        return;
    }
    int boots = 0;
    player->PowerUpCounter.TryGetValue(profile::PowerUpType::Boots, boots);
    if (boots < 1) {
        OpenShop();
        return;
    }
    // The board plays again first: the boots power-up the dock starts refuses a paused board.
    ReturnBoardToPlay();
    if (auto* dock = eng::Engine::Current().FindObjectOfType<PowerUpsDock>()) {
        // The dock's boots at 0 moves: one spent, and the boots power-up on the board adds the
        // moves. Adding them here too would give the player twice what the boots are worth.
        dock->PowerUpOnClick(profile::PowerUpType::Boots);
    } else {
        // A scene without the HUD's dock: the window spends the boots and adds their moves
        // itself, and raises no click, so nothing on the board adds them a second time.
        player->PowerUpCounter.Set(profile::PowerUpType::Boots, boots - 1);
        EventManager::Current().CallOnPowerUpChangedEvent(
            std::make_shared<core::EventData>("OnPowerUpChangedEvent"));
        AddMoves(BootsMoves(), "UsePowerUpEffect");
    }
    RecordPlayOn();
}

// Checks the claim but does not take it, because an ad may be refused and the player must then
// still be able to choose another offer. While the request waits, the other buttons are blocked by
// adPending.
void ResurrectWindowUIController::WatchAdButtonOnClick() {
    if (_claimed || adPending()) {
        return;
    }
    // The same limit as in SetOfferButtons, written the other way round: if the limit were 3, a
    // count of 2 passes and 3 stops. It is checked again here for a tap that arrives with the
    // button still enabled.
    if (AdsLimitVariant() && ResurrectionsWithAds() > AVAILABLE_ADS_COUNT - 1) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    const int request = ++_lastAdRequest;
    // Stored before the ad is requested, since the answer may come within the call itself, as it
    // does in the last branch below.
    _pendingAd = request;
    // The source receives the taps made before this one: 0 for the first tap after the window was
    // shown, 1 for the second.
    const int tapCount = _tryIndex;
    _tryIndex += 1;
    const eng::Handle<ResurrectWindowUIController> self(this);
    auto answer = [self, request](bool granted) {
        if (ResurrectWindowUIController* window = self.Get()) {
            window->OnAdAnswer(request, granted);
        }
    };
    // An installed callback takes precedence over the ads manager. With neither, the request is
    // answered as refused at once, so it doesn't stay pending and block the other buttons.
    if (requestRewardedAd) {
        requestRewardedAd(std::move(answer), AdOrigin, tapCount);
    } else if (core::KorvaneAdsManager* ads = core::KorvaneAdsManager::Instance()) {
        ads->ShowRewardedAd(std::move(answer), AdOrigin, tapCount);
    } else {
        answer(false);
    }
}

void ResurrectWindowUIController::OnAdAnswer(int request, bool granted) {
    // Only the waiting request's first answer counts.
    if (request != _pendingAd) {
        return;
    }
    // Cleared before the result is looked at, so a refusal also frees the window for another try.
    _pendingAd = 0;
    if (!granted || !TakeClaim()) {
        return;
    }
    profile::MatchLevelData* level = Level();
    if (!level) {
        return;
    }
    // The amount is taken from the count before it is raised. With the defaults and one ad used,
    // this grants 25 moves, the count becomes 2, and the next offer shows 30.
    AddMoves(GetMovesCountByResurrection(level->ResurrectionsWithAds), nullptr);
    level->ResurrectionsWithAds += 1;
    RecordPlayOn();
    ReturnBoardToPlay();
    SetOfferButtons(false);
    // The player may have closed the window while the ad was running; the moves are granted all
    // the same, and only a window still up is hidden.
    if (gameObject().activeInHierarchy() && !isHiding()) {
        Hide();
    }
}

// The count is changed before the event is raised, so listeners that read the level see the new
// number. A non-null key is set to true in the event; null sends it without an effect mark.
void ResurrectWindowUIController::AddMoves(int moves, const char* effectKey) {
    profile::MatchLevelData* level = Level();
    if (!level) {
        return;
    }
    level->MoveCount += moves;
    auto data = std::make_shared<core::EventData>("OnChangeMovesEvent");
    if (effectKey) {
        data->Set(effectKey, true);
    }
    EventManager::Current().CallOnChangeMovesEvent(data);
}

// Clears both the state and the pause type. Without a manager or board it does nothing, and the
// moves already granted stay in the level.
void ResurrectWindowUIController::ReturnBoardToPlay() {
    board::MatchManager* manager = _board.Get();
    if (board::MatchBoard* board = manager ? manager->GetBoard() : nullptr) {
        board->BoardState = board::GameBoardState::GBS_Normal;
        board->PauseType = board::BoardPauseType::BPT_None;
    }
}

// Records "iswin" as "0" for a level that goes on, then binds the record to the server statistics
// if a sink is set.
void ResurrectWindowUIController::RecordPlayOn() {
    RecordLevelStatistic("iswin", "0");
    if (statistics) {
        statistics->BindStatisticToServerStats();
    }
}

// Called after the window has slid out, with the claim still held, so OnHided has not asked for a
// reopening. The delayed check covers that case: it acts only if the shop is not in the opened
// list and the level still has 0 moves.
void ResurrectWindowUIController::OpenShop() {
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(EventKeys::form, UIConsts::FORM_ID::SHOP);
    data->Set(EventKeys::tab, std::string(ShopTab));
    data->Set(EventKeys::fromScreen, std::string(ShopFromScreen));
    EventManager::Current().CallOnOpenFormNeededEvent(data);
    // The shop brings this window back when it closes. A scene without a shop (or one that
    // refuses to open) would leave the player out of moves with no window at all: then the
    // moves counter's request is made again, which reopens this window.
    eng::Tweens::DelayedCall(ShopCheckDelay, [] {
        core::GameManager* gm = Root();
        const bool shopOpen =
            gm && gm->GameFlow && gm->GameFlow->ContainsWindowInTheOpenedList(UIConsts::FORM_ID::SHOP);
        const profile::MatchLevelData* level = Level();
        if (!shopOpen && level && level->MoveCount == 0) {
            eng::Log::Info(NoShopText);
            EventManager::Current().CallOnNeedOpenRESURRECTEvent(
                std::make_shared<core::EventData>("OnNeedOpenRESURRECTEvent"));
        }
    }).SetTarget(this);
}

// Leaving takes the same claim as the offers and is refused while an ad waits, so a grant can't
// arrive for a level that has just been given up.
void ResurrectWindowUIController::RetryButtonOnClick() {
    if (adPending() || !TakeClaim()) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    LeaveLevel(false);
}

void ResurrectWindowUIController::ExitButtonOnClick() {
    if (adPending() || !TakeClaim()) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    LeaveLevel(true);
}

// The order matters: the saved level is cleared and, on the way to the main menu only, the
// derelict change is made; then the profile is stored, and the scene changes last. Without a game
// manager or player nothing happens beyond disabling the offers.
void ResurrectWindowUIController::LeaveLevel(bool toMainMenu) {
    SetOfferButtons(false);
    core::GameManager* gm = Root();
    profile::UserData* player = Player();
    if (!gm || !player) {
        return;
    }
    player->ClearSavedLevel();
    if (toMainMenu) {
        player->ChangeDerelict(false);
    }
    // Stored at once: a quit before the next save would otherwise bring the lost level back
    // with no moves, and with the castles' decay undone.
    SaveProfile();
    if (gm->GameFlow) {
        gm->GameFlow->TransitToScene(toMainMenu ? UIConsts::SCENE_ID::MAINMENU : UIConsts::SCENE_ID::MATCH3);
    }
}

// Sends "iswin" as "-1", which sets this report apart from the "0" of a continued level. The score
// is 0 when there is no level, and nothing is posted without a sink.
void ResurrectWindowUIController::StatisticWindowSendServerButtonOnClick() {
    const profile::MatchLevelData* level = Level();
    RecordLevelStatistic("scores", std::to_string(level ? level->Scores.StarPoints : 0));
    RecordLevelStatistic("iswin", "-1");
    if (statistics) {
        statistics->PostSessionToServer();
    }
}

} // namespace rw::hud
