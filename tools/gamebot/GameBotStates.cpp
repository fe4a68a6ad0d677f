#include "tools/gamebot/GameBotStates.h"

#include <algorithm>
#include <initializer_list>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "castles/CastlesToggle.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/RestorePanel.h"
#include "castles/effects/ButtonPlayNextArrowScript.h"
#include "castles/RestorePopupScript.h"
#include "castles/RestoreScript.h"
#include "castles/ZoneRepair.h"
#include "castles/ZonesPanelScript.h"
#include "meta/quests/DoubleQuestRewardOfferWindow.h"
#include "meta/quests/QuestWindowUIController.h"
#include "ui/RewardWithCallback.h"
#include "meta/ChainController.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdMediationService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "economy/ItemSlotUIController.h"
#include "economy/ShopPurchase.h"
#include "economy/ShopUIController.h"
#include "hud/PowerupBuyWindowUIController.h"
#include "minigames/MinigameSkipWindowUIController.h"
#include "minigames/MinigameWindow.h"
#include "profile/BoardRecords.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "tutorials/ArrowScript.h"
#include "tutorials/BasePowerUpsTutorial.h"
#include "tutorials/GameBoardTutorialActionsController.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/SimpleInfoPopUp.h"

namespace rw::tools {

namespace {

using rw::board::GameBoardState;

// Depth first, in the hierarchy's order: the first active object of that name.
eng::GameObject* FindActive(eng::GameObject& from, std::string_view name) {
    if (!from.activeInHierarchy()) {
        return nullptr;
    }
    if (from.name() == name) {
        return &from;
    }
    for (eng::GameObject* child : from.children()) {
        if (eng::GameObject* found = FindActive(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

rw::core::GameManager* Root(eng::Engine& engine) {
    // Not GameManager::Instance: a look must never create the root object.
    return engine.FindObjectOfType<rw::core::GameManager>();
}

// The battle record of the board in play, when that board is a battle's (won or not).
const rw::profile::BattleData* BattleInPlay(const BotView& view) {
    rw::board::MatchBoard* board = view.Board();
    const rw::profile::FieldAreaData* area = board ? board->MatchBoardData().ActiveAreaData() : nullptr;
    return area && area->BattleData.IsBattle ? &area->BattleData : nullptr;
}

// A battle still to win whose turn is not the player's to take: the opponent's, or the
// player's own once its swap is made (until the board gives the turn on).
bool BattleTurnElsewhere(const BotView& view) {
    const rw::profile::BattleData* battle = BattleInPlay(view);
    return battle && !battle->Finished && !view.WindowOpen() &&
           (battle->ActiveBattlePlayer != rw::profile::BattlePlayer::Player ||
            view.Board()->IsPlayerMadeMoveInBattle());
}

} // namespace

const std::string& BotView::Scene() const {
    return _engine.ActiveSceneName();
}

eng::GameObject* BotView::Shown(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (eng::GameObject* root : _engine.RootObjects()) {
        eng::GameObject* found = FindActive(*root, first);
        if (!found) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return found;
        }
        eng::GameObject* child = found->FindChild(path.substr(slash + 1));
        if (child && child->activeInHierarchy()) {
            return child;
        }
    }
    return nullptr;
}

std::optional<eng::Vec2> BoardCellPoint(const rw::board::MatchBoard& board, rw::profile::BoardPos pos) {
    eng::Camera* camera = board.GetCamera();
    if (!camera) {
        return std::nullopt;
    }
    using rw::board::MatchConsts;
    const eng::Vec3 world{pos.x * MatchConsts::CELL_SIZE.x / 100.0f,
                          -(pos.y * MatchConsts::CELL_SIZE.y + MatchConsts::CELL_SIZE.y) / 100.0f, 0.0f};
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    const eng::Vec2 point = camera->WorldToScreenPoint(world, screen);
    const rw::board::Cell* cell = board.GetCellOnPoint(eng::Vec2{point.x, screen.y - point.y});
    if (!cell || !(cell->BoardPos.x == pos.x && cell->BoardPos.y == pos.y)) {
        return std::nullopt;
    }
    return point;
}

rw::board::MatchBoard* BotView::Board() const {
    rw::core::GameManager* gm = Root(_engine);
    rw::core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    rw::board::MatchManager* mm = helper ? helper->matchManager.Get() : nullptr;
    return mm && mm->MapInitialized() ? mm->GetBoard() : nullptr;
}

namespace {

rw::tutorials::MainTutorialsManager* Director(eng::Engine& engine) {
    rw::core::GameManager* gm = Root(engine);
    return gm && gm->projectHelper ? gm->projectHelper->tutorialsManager.Get() : nullptr;
}

// A tutorial's info pop-up is up and not on its way out.
bool TutorialPopUpUp(eng::Engine& engine) {
    for (auto* shown : engine.FindObjectsOfType<rw::ui::SimpleInfoPopUp>()) {
        if (shown->gameObject().activeInHierarchy() && !shown->startedHiding) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::pair<rw::profile::BoardPos, rw::profile::BoardPos>> BotView::TutorialMove() const {
    rw::tutorials::MainTutorialsManager* director = Director(_engine);
    rw::board::MatchBoard* board = Board();
    if (!director || !director->FaderIsActivated || !board) {
        return std::nullopt;
    }
    std::vector<rw::board::Cell*> marked;
    std::vector<rw::board::Cell*> hinted;
    const rw::board::CellGrid grid = board->Cells();
    // Column by column, as the player reads a pair: the first marked cell first.
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            rw::board::Cell* cell = grid.At(x, y);
            if (!cell || !cell->selectedByTutorial) {
                continue;
            }
            marked.push_back(cell);
            if (cell->selectedToMatch) {
                hinted.push_back(cell);
            }
        }
    }
    const std::vector<rw::board::Cell*>& pair = marked.size() == 2 ? marked : hinted;
    if (pair.size() != 2) {
        return std::nullopt;
    }
    return std::make_pair(pair[0]->BoardPos, pair[1]->BoardPos);
}

std::string BotView::TutorialArrowTarget() const {
    for (auto* arrow : _engine.FindObjectsOfType<rw::tutorials::ArrowScript>()) {
        eng::GameObject* target = arrow ? arrow->Target() : nullptr;
        // A button, or a shop slot (it takes the tap itself).
        const bool pressable =
            target && (target->GetComponent<eng::Selectable>() || target->GetComponent<rw::economy::ItemSlotUIController>());
        if (!arrow->IsUI || !arrow->isShowing || !target || !target->activeInHierarchy() || !pressable) {
            continue;
        }
        // An info pop-up's own arrow points at its bubble: the pop-up row handles those.
        bool inPopUp = false;
        for (const eng::GameObject* at = target; at && !inPopUp; at = at->parent()) {
            inPopUp = at->GetComponent<rw::ui::SimpleInfoPopUp>() != nullptr;
        }
        if (!inPopUp) {
            return target->name();
        }
    }
    return {};
}

std::string BotView::TutorialShopSlot() const {
    using Custom = rw::tutorials::TutorialNodeData::CustomActionType;
    rw::tutorials::MainTutorialsManager* director = Director(_engine);
    const rw::tutorials::TutorialStep* step = director ? director->currentAction : nullptr;
    if (!step || step->tutorialActionType != rw::tutorials::TutorialActionType::custom ||
        step->customTutorialData.customActionType != Custom::ShopItemPurchasing) {
        return {};
    }
    // The step's pop-up beside the slot says it is the slot to take (it goes as the step ends).
    const bool popUp = TutorialPopUpUp(_engine);
    const std::string path = director->GetActualStoreItemPath(0);
    return popUp && !path.empty() && Shown(path) ? path : std::string();
}

std::string BotView::TutorialPopUpButton() const {
    using UIType = rw::tutorials::TutorialNodeData::TutorialUIData::TutorialUIType;
    using CallBack = rw::tutorials::TutorialNodeData::CallBackType;
    rw::tutorials::MainTutorialsManager* director = Director(_engine);
    const rw::tutorials::TutorialStep* step = director ? director->currentAction : nullptr;
    if (!step || step->tutorialActionType != rw::tutorials::TutorialActionType::ui ||
        step->uiData.uiType != UIType::popUp || step->uiData.callBack != CallBack::ClickBtnCallback) {
        return {};
    }
    const bool popUp = TutorialPopUpUp(_engine);
    const auto& record = step->uiData.popUpData;
    const std::string& path = record.targetCallbackName.empty() ? record.targetName : record.targetCallbackName;
    return popUp && !path.empty() && Shown(path) ? path : std::string();
}

bool BotView::TutorialPopUpTakesTap() const {
    for (auto* popUp : _engine.FindObjectsOfType<rw::ui::SimpleInfoPopUp>()) {
        if (popUp && popUp->gameObject().activeInHierarchy() && popUp->clickable &&
            popUp->allowCompleteActionByClick && !popUp->startedHiding) {
            return true;
        }
    }
    return false;
}

namespace {

// The running step of a tutorial's obstacle lesson: it waits for the obstacle's pop-up to close.
const rw::tutorials::GameBoardTutorialActionsController* ObstacleLesson(eng::Engine& engine) {
    using Condition = rw::tutorials::GameBoardTutorialActionsController::Condition;
    rw::tutorials::MainTutorialsManager* director = Director(engine);
    const auto* lesson = director ? director->GBTutorialController.Get() : nullptr;
    return lesson && !lesson->IsCompleted() && lesson->tutorialCondition == Condition::ObstaclePopUp ? lesson
                                                                                                       : nullptr;
}

// A screen point (window pixels, y down) a finger can touch: on the screen, under no interface.
bool Touchable(eng::Vec2 point) {
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    return point.x >= 0 && point.y >= 0 && point.x < screen.x && point.y < screen.y &&
           !eng::UiSystem::RaycastTopmost(point).gameObject;
}

} // namespace

bool BotView::OnTop(std::string_view path) const {
    eng::GameObject* object = Shown(path);
    const eng::RectTransform* rect = object ? eng::RectTransform::Of(*object) : nullptr;
    if (!rect) {
        return false;
    }
    const eng::Rect area = rect->GetScreenRect();
    const eng::RaycastResult top =
        eng::UiSystem::RaycastTopmost({area.x + area.width / 2, area.y + area.height / 2});
    for (const eng::GameObject* hit = top.gameObject; hit; hit = hit->parent()) {
        if (hit == object) {
            return true;
        }
    }
    return false;
}

std::optional<eng::Vec2> BotView::TutorialObstacleToOpen() const {
    const auto* lesson = ObstacleLesson(_engine);
    rw::board::MatchBoard* board = Board();
    eng::Camera* camera = board ? board->GetCamera() : nullptr;
    rw::profile::ObstacleUnlockingData obstacle;
    if (!lesson || !camera || !BoardAtRest() || Shown(ObstaclePopUpName) ||
        !board->MatchBoardData().ObstaclesData.TryGetValue(lesson->obstacleID, obstacle)) {
        return std::nullopt;
    }
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // The pop-up answers a touch on an obstacle cell of this obstacle.
    auto opens = [&](eng::Vec2 point) {
        const rw::board::Cell* cell = board->GetCellOnPoint(eng::Vec2{point.x, screen.y - point.y});
        return cell && cell->CellType == rw::profile::CellType::CT_Obstacle && Touchable(point) &&
               std::any_of(obstacle.Cells.begin(), obstacle.Cells.end(),
                           [cell](const auto& handle) { return handle.Get() == cell; });
    };
    // Where the arrow points, else the obstacle's centre, else any of its cells.
    if (const eng::GameObject* lock = obstacle.LockedButton.Get()) {
        if (const eng::Vec2 point = camera->WorldToScreenPoint(lock->transform().position(), screen); opens(point)) {
            return point;
        }
    }
    std::vector<rw::profile::BoardPos> cells{obstacle.Center};
    for (const auto& handle : obstacle.Cells) {
        if (const rw::board::Cell* cell = handle.Get()) {
            cells.push_back(cell->BoardPos);
        }
    }
    for (rw::profile::BoardPos pos : cells) {
        if (const std::optional<eng::Vec2> point = BoardCellPoint(*board, pos); point && opens(*point)) {
            return point;
        }
    }
    return std::nullopt;
}

std::optional<eng::Vec2> BotView::TutorialObstacleAway() const {
    rw::board::MatchBoard* board = Board();
    if (!ObstacleLesson(_engine) || !board) {
        return std::nullopt;
    }
    const rw::board::CellGrid grid = board->Cells();
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            const rw::board::Cell* cell = grid.At(x, y);
            if (!cell || cell->CellType == rw::profile::CellType::CT_Obstacle || cell->selectedByTutorial ||
                !board->IsCellInActiveRect(*cell)) {
                continue;
            }
            if (const std::optional<eng::Vec2> point = BoardCellPoint(*board, cell->BoardPos);
                point && Touchable(*point)) {
                return point;
            }
        }
    }
    return std::nullopt;
}

bool BotView::TutorialHoldsBoard() const {
    rw::tutorials::MainTutorialsManager* director = Director(_engine);
    return director && director->GameplayIsBlocked;
}

std::string BotView::RunningTutorial() const {
    rw::tutorials::MainTutorialsManager* director = Director(_engine);
    if (!director || director->GetCurrentTutorialName() == rw::profile::Consts::TutorialNames::none) {
        return {};
    }
    return rw::profile::EnumName(director->GetCurrentTutorialName()) + " step " +
           std::to_string(director->currentActionID);
}

bool BotView::WindowOpen() const {
    rw::core::GameManager* gm = Root(_engine);
    return gm && gm->GameFlow && gm->GameFlow->IsSomeWindow();
}

std::string BotView::AffordableCastleTile() const {
    rw::core::GameManager* gm = Root(_engine);
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    rw::castles::RestorePanel* panel = castles ? castles->RestorePanel.Get() : nullptr;
    rw::castles::CastleProgress* progress = castles ? castles->Progress() : nullptr;
    if (!panel || !progress || !panel->gameObject().activeInHierarchy() || CastleBusy()) {
        return {};
    }
    using ItemState = rw::castles::UpgradeScrollViewItem::UpgradeItemState;
    for (rw::castles::UpgradeScrollViewItem* item : panel->orderedItems()) {
        if (!item || !item->gameObject().activeInHierarchy() || item->ItemState != ItemState::Normal ||
            item->Upgraded || item->chained()) {
            continue;
        }
        if (gm->Player().Gold >= progress->GetUpgradePrice(item->UpgradeName)) {
            return item->gameObject().name();
        }
    }
    return {};
}

namespace {

const char* ZoneButtonName(rw::profile::ZoneTypes zone) {
    switch (zone) {
    case rw::profile::ZoneTypes::Towers: return "TowersZone";
    case rw::profile::ZoneTypes::Residence: return "ResidenceZone";
    case rw::profile::ZoneTypes::Outer_wall: return "OuterWallZone";
    case rw::profile::ZoneTypes::Entrance: return "EntranceZone";
    default: return "";
    }
}

} // namespace

std::string BotView::ZoneToRepair() const {
    using rw::profile::ZoneTypes;
    rw::core::GameManager* gm = Root(_engine);
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    rw::castles::RestoreScript* castle = castles ? castles->currentCastle.Get() : nullptr;
    rw::castles::ZonesPanelScript* panel = castles ? castles->ZonesPanel.Get() : nullptr;
    if (!castle || !panel || !panel->gameObject().activeInHierarchy() || CastleBusy() || WindowOpen()) {
        return {};
    }
    const ZoneTypes selected = castle->SelectedZone();
    for (ZoneTypes zone : {ZoneTypes::Towers, ZoneTypes::Residence, ZoneTypes::Outer_wall, ZoneTypes::Entrance}) {
        if (zone != selected && rw::castles::ZoneRepair::QuoteFor(gm->Player(), castle->CastleId, zone).affordable) {
            return ZoneButtonName(zone);
        }
    }
    const rw::castles::RestorePopupScript* popUp = castle->RepairPopUp();
    if (selected != ZoneTypes::None && popUp && popUp->gameObject().activeInHierarchy() &&
        !rw::castles::ZoneRepair::QuoteFor(gm->Player(), castle->CastleId, selected).affordable) {
        return ZoneButtonName(selected);
    }
    return {};
}

bool BotView::RepairOffered() const {
    rw::core::GameManager* gm = Root(_engine);
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    rw::castles::RestoreScript* castle = castles ? castles->currentCastle.Get() : nullptr;
    const rw::castles::RestorePopupScript* popUp = castle ? castle->RepairPopUp() : nullptr;
    return popUp && popUp->gameObject().activeInHierarchy() && !CastleBusy() &&
           rw::castles::ZoneRepair::QuoteFor(gm->Player(), castle->CastleId, castle->SelectedZone()).affordable;
}

std::string BotView::SwitchToEventCastle() const {
    using rw::profile::CastleData;
    rw::core::GameManager* gm = Root(_engine);
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    rw::castles::CastlesToggle* toggle = castles ? castles->CastlesToggle.Get() : nullptr;
    rw::castles::CastleProgress* progress = castles ? castles->Progress() : nullptr;
    if (!toggle || !progress || !toggle->gameObject().activeInHierarchy() || CastleBusy() || WindowOpen() ||
        rw::castles::CastlesToggle::IsLocked() || !ZoneToRepair().empty() || RepairOffered()) {
        return {};
    }
    const rw::profile::UserData& player = gm->Player();
    const CastleData* shown = player.FindCastleById(player.CurrentCastle);
    const CastleData* event = player.FindCastleById(player.CastleEventCurrentId);
    if (!shown || shown->Id >= rw::profile::Consts::AVAILABLE_EVENT_START_ID ||
        shown->castleState != CastleData::CastleUpgradeState::finished || !event ||
        event->Id < rw::profile::Consts::AVAILABLE_EVENT_START_ID ||
        event->castleState == CastleData::CastleUpgradeState::finished ||
        !progress->IsCurrentEventRunning(eng::Clock::Now().ticks) || toggle->eventCastleButtonId != event->Id ||
        !toggle->EventButtonShown()) {
        return {};
    }
    return toggle->additionalPanelShowed ? "Button_EventCastle" : "AdditionalPanelButton";
}

namespace {
rw::tutorials::MainTutorialsManager* Director(eng::Engine& engine);
} // namespace

bool BotView::CastleBusy() const {
    rw::core::GameManager* gm = Root(_engine);
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    rw::castles::RestorePanel* panel = castles ? castles->RestorePanel.Get() : nullptr;
    // Taps on the tiles wait for the menu's chain of pop-ups too.
    const auto* chain = _engine.FindObjectOfType<rw::meta::ChainController>();
    // A tutorial that guides a purchase is a link of that chain and lets the panel take taps.
    rw::tutorials::MainTutorialsManager* tutorials = Director(_engine);
    const bool guided = tutorials && tutorials->CheckUpgradePurchasingNeededByAction();
    return Scene() == "MainMenu" && ((rw::core::GameManager::ButtonsClickBlock() && !PlayNextHintBlocks()) ||
                                     (panel && panel->startedUnchaining) || (chain && chain->isWorking && !guided));
}

bool BotView::PlayNextHintBlocks() const {
    // On level 2 the play-next bubble blocks every castle button but Play-next, which lifts it:
    // nothing to wait for. A tap on the bubble fades it and leaves the block (and the arrow).
    rw::core::GameManager* gm = Root(_engine);
    const auto* hint = _engine.FindObjectOfType<rw::castles::ButtonPlayNextArrowScript>();
    return gm && gm->Player().CurrentLevelNumber == 2 && hint && hint->PlayNextHint &&
           (hint->PlayNextHint->activeInHierarchy() || hint->ArrowShowing());
}

bool BotView::QuestOffered() const {
    const auto* window = _engine.FindObjectOfType<rw::meta::QuestWindowUIController>();
    return Scene() == "MainMenu" && window && window->IsShowing() && !window->_isAnim &&
           !window->ShownQuest().Accepted && Shown("QuestWindow/Panel/AcceptButton");
}

bool BotView::QuestBusy() const {
    if (Scene() != "MainMenu") {
        return false;
    }
    const auto* window = _engine.FindObjectOfType<rw::meta::QuestWindowUIController>();
    const bool popUp = _engine.FindObjectOfType<rw::meta::DoubleQuestRewardOfferWindow>() ||
                       _engine.FindObjectOfType<rw::ui::RewardWithCallback>();
    rw::core::GameManager* gm = Root(_engine);
    return (window && (window->_isAnim || (window->_rewardPopupShowing && !popUp))) ||
           (gm && gm->GameFlow && gm->GameFlow->IsUIBlocked());
}

int BotPowerUpKind(const std::string& name) {
    using rw::profile::PowerUpType;
    if (name == "bomb") {
        return static_cast<int>(PowerUpType::Bomb);
    }
    if (name == "lightning") {
        return static_cast<int>(PowerUpType::Lightning);
    }
    return 0;
}

int BotView::TutorialPowerUp() const {
    const auto* tutorial = _engine.FindObjectOfType<rw::tutorials::BasePowerUpsTutorial>();
    return tutorial && tutorial->gameObject().activeInHierarchy() ? static_cast<int>(tutorial->currentType) : 0;
}

std::string BotView::PowerUpSlotButton() const {
    using rw::profile::PowerUpType;
    rw::core::GameManager* gm = Root(_engine);
    // A power-up tutorial shows the player its slot: that one, whatever the run aims.
    const int taught = TutorialPowerUp();
    const int kind = taught != 0 ? taught : BotPowerUpKind(_powerUp);
    if (!gm || (!_powerUpWanted && taught == 0) || kind == 0) {
        return {};
    }
    const auto type = static_cast<PowerUpType>(kind);
    int state = -1;
    int count = 0;
    gm->Player().PowerUpsState.TryGetValue(type, state);
    gm->Player().PowerUpCounter.TryGetValue(type, count);
    if (state < 1) {
        return {};
    }
    // The dock's objects are named after the power-ups (the lightning's as it is spelt there).
    const std::string slot = type == PowerUpType::Bomb ? "PowerUpBomb" : "PowerUpLighting";
    if (count > 0) {
        return Shown(slot) ? slot : std::string();
    }
    return _powerUpBuyAllowed && taught == 0 && Shown(slot + "Add") ? slot + "Add" : std::string();
}

bool BotView::PowerUpArmed() const {
    const rw::board::MatchBoard* board = Board();
    const int taught = TutorialPowerUp();
    const int kind = taught != 0 ? taught : BotPowerUpKind(_powerUp);
    return board && kind != 0 && static_cast<int>(board->ActivePowerUp) == kind && !WindowOpen();
}

std::string BotView::PowerUpBuyButton() const {
    const auto* window = _engine.FindObjectOfType<rw::hud::PowerupBuyWindowUIController>();
    return window && window->gemsShortShown() ? "ButtonClose" : "PowerupBuyButton";
}

std::string BotView::ShopButton() const {
    rw::core::GameManager* gm = Root(_engine);
    rw::economy::ShopUIController* shop =
        gm && gm->projectHelper ? gm->projectHelper->shopUIController.Get() : nullptr;
    // While the store has not answered, the shop waits with the bot.
    if (!shop || !shop->gameObject().activeInHierarchy() || shop->isHiding() ||
        rw::economy::ShopPurchase::IsBuying()) {
        return {};
    }
    const std::string root = shop->gameObject().name();
    const auto* window = _engine.FindObjectOfType<rw::hud::PowerupBuyWindowUIController>(true);
    // A skip of a puzzle short of gems sends the player here too, while its window waits below.
    const bool forSkip = Minigame() != nullptr;
    const int price = forSkip ? rw::minigames::MinigameSkipWindowUIController::CurrentPrice()
                              : (window ? window->GetPowerupPrice() : 0);
    rw::economy::ItemSlotUIController* pack = shop->GetStoreSlotGameObjectByType("bag_of_gems");
    if (pack && (window || forSkip) && gm->Player().Gem < price) {
        // The slot's path below the shop.
        std::string path = pack->gameObject().name();
        for (eng::Transform* up = pack->transform().parent(); up && &up->gameObject() != &shop->gameObject();
             up = up->parent()) {
            path = up->gameObject().name() + "/" + path;
        }
        return root + "/" + path;
    }
    return root + "/ButtonClose";
}

rw::minigames::MinigameWindow* BotView::Minigame() const {
    // The board scene builds the window parked with the scene: it is on the screen only from
    // an opening until it has hidden.
    eng::GameObject* shown = Shown(core::UIConsts::FormName(core::UIConsts::FORM_ID::MINIGAME_WINDOW));
    auto* window = shown ? shown->GetComponent<rw::minigames::MinigameWindow>() : nullptr;
    return window && window->IsOpen() ? window : nullptr;
}

bool BotView::MinigameTakesInput() const {
    rw::minigames::MinigameWindow* window = Minigame();
    if (!window || !window->_minigame.Get() || rw::minigames::MinigameBase::_completed) {
        return false;
    }
    eng::GameObject* skip = window->SkipMinigameButton.Get();
    auto* button = skip && skip->activeInHierarchy() ? skip->GetComponent<eng::Selectable>() : nullptr;
    return button && button->IsInteractable();
}

std::string BotView::MinigameSkipButton() const {
    const auto* skip = _engine.FindObjectOfType<rw::minigames::MinigameSkipWindowUIController>(false);
    rw::core::GameManager* gm = Root(_engine);
    // Sliding in or not: the press waits until its button stands still.
    if (!skip || !gm || !skip->gameObject().activeInHierarchy() || skip->Granted()) {
        return {};
    }
    if (gm->Player().Gem >= skip->SKIP_MINIGAME_PRICE) {
        return "ButtonBuySkip";
    }
    eng::GameObject* ad = skip->_watchAdButton.Get();
    auto* adButton = ad ? ad->GetComponent<eng::Selectable>() : nullptr;
    return adButton && adButton->IsInteractable() && !skip->AdPending() ? "ButtonWatchAd" : "ButtonBuySkip";
}

namespace {

// The first gift box of the daily-gift window that takes a tap, as a path below the window;
// empty while none does (the opening plays, the reward pop-up or the offer is up).
std::string GiftBoxToOpen(const BotView& view) {
    eng::GameObject* slots = view.Shown("DailyReward7Window/Content/Slots");
    if (!slots) {
        return {};
    }
    for (eng::GameObject* slot : slots->children()) {
        eng::GameObject* button = slot->FindChild("ButtonSlot");
        auto* selectable = button ? button->GetComponent<eng::Selectable>() : nullptr;
        if (button && button->activeInHierarchy() && selectable && selectable->IsInteractable()) {
            return slot->name() + "/ButtonSlot";
        }
    }
    return {};
}

} // namespace

std::vector<BotState> DefaultBotStates() {
    using rw::board::MatchBoard;
    std::vector<BotState> states;

    // --- A stand-in ad, over everything: watched to its end (a rewarded ad pays only then),
    // then closed by its close button.
    states.push_back({.name = "ad_playing",
                      .shown = {"AdPlaceholder"},
                      .when =
                          [](const BotView& view) {
                              const eng::GameObject* ad = view.Shown("AdPlaceholder");
                              const auto* placeholder =
                                  ad ? ad->GetComponent<eng::services::AdPlaceholder>() : nullptr;
                              return placeholder && !placeholder->Finished();
                          },
                      .action = BotAction::Wait,
                      .next = {"ad"},
                      .seconds = 60.0f,
                      .interrupt = true});
    states.push_back({.name = "ad",
                      .shown = {"AdPlaceholder"},
                      .action = BotAction::Press,
                      .buttons = {"Close"},
                      .interrupt = true});

    // --- The story's narrated intro (its own scene, after the second level's story): skipped
    // with its button once that shows, as a player who has seen it does.
    states.push_back({.name = "intro",
                      .scene = "IntroScene",
                      .shown = {"ButtonSkip"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonSkip"},
                      .interrupt = true});

    // --- The castle switcher's hint (a castle just opened, or still locked): it closes on a tap
    // anywhere, and until then its catcher lies over the whole menu.
    states.push_back({.name = "castle_hint",
                      .scene = "MainMenu",
                      .shown = {"HintClicksCatcher"},
                      .when = [](const BotView& view) { return view.OnTop("HintClicksCatcher"); },
                      .action = BotAction::Press,
                      .buttons = {"HintClicksCatcher"},
                      .interrupt = true});

    // --- The tutorials, over any scene: their window (its button when it shows one, else a
    // tap on it), the button their arrow points at, and a pop-up that a tap takes away.
    // A window the start-up chain opened after the tutorial's (the next quest's offer) may lie
    // over it: its own row answers it first, as a player would.
    states.push_back({.name = "tutorial_window",
                      .shown = {"TutorialWindowPrefab/Form"},
                      .when = [](const BotView& view) { return view.OnTop("TutorialWindowPrefab/Form"); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) -> std::string {
                          return view.Shown("TutorialWindowPrefab/Form/Button") ? "Button" : "Tap";
                      },
                      .interrupt = true});
    states.push_back({.name = "tutorial_arrow",
                      .when = [](const BotView& view) { return !view.TutorialArrowTarget().empty(); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.TutorialArrowTarget(); },
                      .interrupt = true});
    states.push_back({.name = "tutorial_shop_slot",
                      .when = [](const BotView& view) { return !view.TutorialShopSlot().empty(); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.TutorialShopSlot(); },
                      // The next tutorial may guide the next slot; a paid one asks the store.
                      .next = {"tutorial_shop_slot", "store_purchase", "shop_reward"},
                      .interrupt = true});
    // The store's purchase window, over any scene: a pack the bot buys, or one a tutorial has
    // it buy, is answered with Buy.
    states.push_back({.name = "store_purchase",
                      .shown = {"StorePurchaseWindow"},
                      .action = BotAction::Press,
                      .buttons = {"Buy"},
                      .next = {"shop_reward", "shop"},
                      .interrupt = true});
    // What a pack held, on its pop-up; then the shop (on the board) or what the menu shows.
    states.push_back({.name = "shop_reward",
                      .shown = {"ShopReward"},
                      .action = BotAction::Press,
                      .buttons = {"GetRewardButton"},
                      .interrupt = true});
    // The menu's shop is opened by its tutorials only: once they are done the bot closes it.
    states.push_back({.name = "menu_shop",
                      .scene = "MainMenu",
                      .when =
                          [](const BotView& view) {
                              return view.RunningTutorial().empty() && !view.ShopButton().empty();
                          },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.ShopButton(); },
                      .interrupt = true});
    states.push_back({.name = "tutorial_popup_button",
                      .when = [](const BotView& view) { return !view.TutorialPopUpButton().empty(); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.TutorialPopUpButton(); },
                      .interrupt = true});
    states.push_back({.name = "tutorial_popup",
                      .shown = {"InfoPopUp"},
                      .when = [](const BotView& view) { return view.TutorialPopUpTakesTap(); },
                      .action = BotAction::Press,
                      .buttons = {"PopUpImg"},
                      .interrupt = true});

    // --- The first launch: the language panel, then the consent panel (start scene).
    states.push_back({.name = "language",
                      .shown = {"LanguageSelectionPanel"},
                      .action = BotAction::Press,
                      .buttons = {"LanguageSelectionPanel/ButtonOk"},
                      .next = {"consent"}});
    states.push_back({.name = "consent",
                      .shown = {"GDPRPanel"},
                      .action = BotAction::Press,
                      .buttons = {"GDPRPanel/Frame/Accept"},
                      // A new player goes to the board, a returning one to the main menu.
                      .next = {"level", "main_menu"},
                      .seconds = 60.0f});

    // --- Windows over the board, topmost first.
    // Offered when the level's gold tiles are cleared: finish the level.
    states.push_back({.name = "finishlevel",
                      .scene = "GameBoardScene",
                      .shown = {"finishlevel_window"},
                      .action = BotAction::Press,
                      .buttons = {"FinishLevelButton"},
                      .next = {"level_finishing", "level_won", "reward", "summary"}});
    // After the summary of a level past the first, the double-gold offer: declined on one
    // visit, a stand-in ad accepted on the next, whose gold is claimed in its own window.
    states.push_back({.name = "offer_claim",
                      .shown = {"DoubleGoldClaimWindow"},
                      .action = BotAction::Press,
                      .buttons = {"ClaimButton"},
                      .next = {"main_menu"}});
    states.push_back({.name = "offer",
                      .shown = {"DoubleGoldOfferWindow"},
                      .action = BotAction::Press,
                      .buttons = {"NoThanksButton", "WatchAdButton"},
                      .next = {"offer_claim", "main_menu"}});
    // The double-reward offer (a chest's or a gift's reward, or a finished cave's on the board),
    // declined, then accepted.
    states.push_back({.name = "double_reward",
                      .shown = {"DoubleRewardWindow"},
                      .action = BotAction::Press,
                      .buttons = {"NoThanksButton", "WatchAdButton"},
                      .next = {"reward", "summary", "main_menu", "level", "finishlevel", "level_finishing",
                               "level_won"}});
    // A chest's reward over the summary: claimed.
    states.push_back({.name = "reward",
                      .shown = {"RewardPopup"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonClaim"},
                      .next = {"double_reward", "summary", "offer", "main_menu", "level", "finishlevel",
                               "level_finishing", "level_won", "daily_gift_busy", "daily_gift_offer"}});
    // The level summary (form STATISTIC_WINDOW): stars, gold, chests counted for about ten
    // seconds; OK leads on once the sequence has played (to the main menu after level 1, to
    // the double-gold offer after later levels). Only a won level has one, and it may open
    // before the board has been seen won (after the finish window, or a battle's last move).
    states.push_back({.name = "summary",
                      .shown = {"StatisticWindow"},
                      .action = BotAction::Press,
                      .buttons = {"StatisticWindowOkButton"},
                      .next = {"reward", "double_reward", "offer", "main_menu"},
                      .seconds = 60.0f,
                      .outcome = BotOutcome::Won});
    // Moves used up (form RESURRECT_WINDOW): extra moves for a stand-in ad on one visit, a
    // retry on the next, the way back to the main menu on the third.
    states.push_back({.name = "extra_moves",
                      .scene = "GameBoardScene",
                      .shown = {"resurrect_window"},
                      .action = BotAction::Press,
                      .buttons = {"WatchAdButton", "RetryButton", "ExitButton"},
                      .next = {"level", "main_menu"},
                      .outcome = BotOutcome::Lost});
    // A battle board: its intro (form CAVE_BATTLE_WINDOW) is answered with Battle, and the
    // confirm window of a won battle (its one button) or of a lost one (replay it: yes) with
    // the window's first button. On the opponent's turn the bot waits for its own.
    states.push_back({.name = "battle_intro",
                      .scene = "GameBoardScene",
                      .shown = {"cave_battle_window", "ButtonBattle"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonBattle"},
                      .next = {"battle_turn", "level"}});
    // What the steal button took (the steal tutorial has it pressed): tapped away, which ends
    // the player's turn.
    states.push_back({.name = "steal_result",
                      .scene = "GameBoardScene",
                      .shown = {"BattleStealResultPopup"},
                      .action = BotAction::Press,
                      .buttons = {"ClickCatcher"},
                      .interrupt = true});
    states.push_back({.name = "battle_confirm",
                      .scene = "GameBoardScene",
                      .shown = {"confirm_window", "ButtonYes"},
                      .when = [](const BotView& view) { return BattleInPlay(view) != nullptr; },
                      .action = BotAction::Press,
                      .buttons = {"ButtonYes"},
                      .next = {"battle_turn", "level", "finishlevel", "level_finishing", "level_won"}});
    // A finished cave's message (the same confirm window): its one button takes the player back.
    states.push_back({.name = "cave_finished",
                      .scene = "GameBoardScene",
                      .shown = {"confirm_window", "CaveFinishedObject"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonYes"},
                      .next = {"double_reward", "reward", "level", "finishlevel", "level_finishing", "level_won"}});
    states.push_back({.name = "battle_turn",
                      .scene = "GameBoardScene",
                      .when = BattleTurnElsewhere,
                      .action = BotAction::Wait,
                      // The player's swap may also clear the level's last gold, win it or use
                      // its last move while the battle goes on.
                      .next = {"level", "battle_confirm", "finishlevel", "level_finishing", "level_won", "summary",
                               "level_lost", "extra_moves"},
                      .seconds = 30.0f});

    // --- The castle behind the main menu: the gold of the levels buys its elements. The bot
    // waits while the menu's chain runs or a purchase plays out (the build, the next group
    // unchaining), then selects a
    // tile its gold pays for and buys it, until the gold buys nothing more.
    // A story dialogue over the menu (the chain's, or a castle group's beat): its lines are
    // skipped one by one; the skip button takes a press once a line has been up for a second.
    // The daily gift, the chain's first link from level 6 (its reward pop-up is the reward
    // row's): the first box that takes a tap is opened; the one-more offer is declined on one
    // visit and taken for a stand-in ad on the next (a second box); the window closes by itself.
    // The window comes up whenever the menu's chain starts, so these rows may follow any step.
    const std::vector<std::string> afterGift = {"daily_gift_busy", "daily_gift_offer", "daily_gift", "reward",
                                                "dialogue", "donkey_intro", "quest_offer", "castle_reward",
                                                "castle_busy", "castle_tile", "castle_buy", "main_menu"};
    states.push_back({.name = "daily_gift_offer",
                      .scene = "MainMenu",
                      .shown = {"MoreRewards"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonNoThanks", "ButtonWatchAd"},
                      .next = afterGift,
                      .interrupt = true});
    states.push_back({.name = "daily_gift",
                      .scene = "MainMenu",
                      .shown = {"DailyReward7Window/Content"},
                      .when = [](const BotView& view) { return !GiftBoxToOpen(view).empty(); },
                      .action = BotAction::Press,
                      .choose = GiftBoxToOpen,
                      .next = afterGift,
                      .interrupt = true});
    states.push_back({.name = "daily_gift_busy",
                      .scene = "MainMenu",
                      .shown = {"DailyReward7Window/Content"},
                      .action = BotAction::Wait,
                      .next = std::vector<std::string>(afterGift.begin() + 1, afterGift.end()),
                      .seconds = 30.0f,
                      .interrupt = true});
    states.push_back({.name = "dialogue",
                      .scene = "MainMenu",
                      .shown = {"SimpleDialogueWindow"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonSkip"},
                      .next = {"dialogue", "castle_reward", "event_reward", "castle_busy", "castle_tile", "castle_buy",
                               "main_menu"}});
    // The donkey's introduction pop-up after her dialogue: its one button, then the chain goes on.
    states.push_back({.name = "donkey_intro",
                      .scene = "MainMenu",
                      .shown = {"HelperWindowPrefab"},
                      .action = BotAction::Press,
                      .buttons = {"Button"},
                      .next = {"castle_busy", "castle_tile", "castle_buy", "main_menu"}});
    // A group's gems or a finished castle's reward, shown over the menu once the purchase's
    // story beat has ended: claimed, which unchains the next group.
    // --- The quests beside the menu: an offered quest is accepted; a claimed one's
    // double-reward offer is declined (its reward pop-up is the castle_reward row's), and the
    // bot waits while the quest window slides, the claim's check mark plays or the reward flies.
    states.push_back({.name = "quest_offer",
                      .scene = "MainMenu",
                      .shown = {"QuestWindow"},
                      .when = [](const BotView& view) { return view.QuestOffered(); },
                      .action = BotAction::Press,
                      .buttons = {"AcceptButton"},
                      .next = {"quest_busy", "quest_offer", "quest_double", "castle_busy", "castle_tile",
                               "castle_buy", "main_menu"}});
    states.push_back({.name = "quest_double",
                      .scene = "MainMenu",
                      .shown = {"DoubleQuestRewardOfferWindow"},
                      .action = BotAction::Press,
                      .buttons = {"NoThanksButton"},
                      .next = {"castle_reward", "quest_busy"}});
    states.push_back({.name = "quest_busy",
                      .scene = "MainMenu",
                      .shown = {"main_menu"},
                      .when = [](const BotView& view) { return view.QuestBusy(); },
                      .action = BotAction::Wait,
                      .next = {"quest_offer", "quest_double", "castle_reward", "castle_busy", "castle_tile",
                               "castle_buy", "main_menu"},
                      .seconds = 30.0f});
    states.push_back({.name = "castle_reward",
                      .scene = "MainMenu",
                      .shown = {"RewardPopupWithCallback"},
                      .action = BotAction::Press,
                      .buttons = {"ClaimButton"},
                      .next = {"dialogue", "castle_busy", "castle_tile", "castle_buy", "main_menu"}});
    // A restored event castle's rewards, listed once its closing dialogue has ended: claimed,
    // after which the scene goes back to the first castle.
    states.push_back({.name = "event_reward",
                      .scene = "MainMenu",
                      .shown = {"EventCastleRewardPopup"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonClaim"},
                      .next = {"dialogue", "castle_busy", "castle_tile", "castle_buy", "main_menu"}});
    states.push_back({.name = "castle_busy",
                      .scene = "MainMenu",
                      .shown = {"main_menu"},
                      .when = [](const BotView& view) { return view.CastleBusy(); },
                      .action = BotAction::Wait,
                      .next = {"dialogue", "castle_reward", "event_reward", "castle_tile", "castle_buy",
                               "main_menu"},
                      .seconds = 60.0f});
    states.push_back({.name = "castle_buy",
                      .scene = "MainMenu",
                      .shown = {"main_menu", "ButtonBuy"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonBuy"},
                      .next = {"castle_busy", "castle_reward", "dialogue"}});
    states.push_back({.name = "castle_tile",
                      .scene = "MainMenu",
                      .shown = {"main_menu"},
                      .when = [](const BotView& view) { return !view.AffordableCastleTile().empty(); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.AffordableCastleTile(); },
                      .next = {"castle_buy"}});

    // --- The main menu: Play starts the next level. The game has saved the settled level.
    states.push_back({.name = "main_menu",
                      .scene = "MainMenu",
                      .shown = {"main_menu"},
                      .action = BotAction::Press,
                      .buttons = {"ButtonPlayNext"},
                      .next = {"level"},
                      .settled = true});

    // --- The board itself, when no window is over it.
    // The level's finish plays out by itself (the special pieces left set off), then the board
    // declares the win and the summary follows.
    states.push_back({.name = "level_finishing",
                      .scene = "GameBoardScene",
                      .when =
                          [](const BotView& view) {
                              const MatchBoard* board = view.Board();
                              return board &&
                                     board->BoardState == GameBoardState::GBS_BlowingAllBeforeFinish &&
                                     !view.WindowOpen();
                          },
                      .action = BotAction::Wait,
                      .next = {"level_won", "finishlevel"},
                      .seconds = 60.0f});
    states.push_back({.name = "level_won",
                      .scene = "GameBoardScene",
                      .when =
                          [](const BotView& view) {
                              const MatchBoard* board = view.Board();
                              return board && board->BoardState == GameBoardState::GBS_Win &&
                                     !view.WindowOpen();
                          },
                      .action = BotAction::Wait,
                      // The finish window may still open after the board has declared the win.
                      .next = {"reward", "summary", "finishlevel"},
                      .seconds = 20.0f,
                      .outcome = BotOutcome::Won});
    states.push_back({.name = "level_lost",
                      .scene = "GameBoardScene",
                      .when =
                          [](const BotView& view) {
                              const MatchBoard* board = view.Board();
                              return board && board->BoardState == GameBoardState::GBS_Failed &&
                                     !view.WindowOpen();
                          },
                      .action = BotAction::Wait,
                      // With the gold cleared but a crate or fog left, the game offers to finish
                      // the level instead of more moves.
                      .next = {"extra_moves", "finishlevel"},
                      .seconds = 30.0f,
                      .outcome = BotOutcome::Lost});
    // A tutorial's obstacle lesson dims the board around an obstacle and points at its padlock:
    // a tap on the obstacle opens its pop-up (what opens it), a tap on the board beside it
    // closes the pop-up, which ends the lesson (the camera goes back to the area).
    states.push_back({.name = "tutorial_obstacle",
                      .scene = "GameBoardScene",
                      .when = [](const BotView& view) { return view.TutorialObstacleToOpen().has_value(); },
                      .action = BotAction::Tap,
                      .point = [](const BotView& view) { return view.TutorialObstacleToOpen(); },
                      .next = {"tutorial_obstacle_popup"},
                      .seconds = 5.0f});
    states.push_back({.name = "tutorial_obstacle_popup",
                      .scene = "GameBoardScene",
                      .shown = {BotView::ObstaclePopUpName},
                      .when = [](const BotView& view) { return view.TutorialObstacleAway().has_value(); },
                      .action = BotAction::Tap,
                      .point = [](const BotView& view) { return view.TutorialObstacleAway(); },
                      .next = {"level"},
                      .seconds = 10.0f});
    // The minigame window over the board (an obstacle's puzzle): the skip window first, over
    // it; then the board while it takes input (the kind's solver, or the skip button); then the
    // window while it loads, plays its win or slides out.
    const std::vector<std::string> afterMinigame = {
        "minigame", "minigame_busy", "minigame_skip", "shop", "level", "level_finishing", "level_won",
        "finishlevel", "level_lost", "extra_moves", "summary", "tutorial_obstacle", "battle_intro", "battle_turn",
        "battle_confirm", "cave_finished"};
    // A wait (or a press) goes on until the game shows something else: a row that lists itself
    // would end its step at once, and the window's own delays would never play out.
    const auto besides = [&afterMinigame](const char* self) {
        std::vector<std::string> next = afterMinigame;
        std::erase(next, self);
        return next;
    };
    states.push_back({.name = "minigame_skip",
                      .scene = "GameBoardScene",
                      .shown = {"MinigameSkipWindow"},
                      .when = [](const BotView& view) { return !view.MinigameSkipButton().empty(); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.MinigameSkipButton(); },
                      .next = besides("minigame_skip"),
                      .seconds = 15.0f});
    states.push_back({.name = "minigame",
                      .scene = "GameBoardScene",
                      .when = [](const BotView& view) { return view.MinigameTakesInput(); },
                      .action = BotAction::PlayMinigame,
                      .buttons = {"ButtonSkipMinigame"},
                      .next = afterMinigame,
                      .seconds = 30.0f});
    states.push_back({.name = "minigame_busy",
                      .scene = "GameBoardScene",
                      .when = [](const BotView& view) { return view.Minigame() != nullptr; },
                      .action = BotAction::Wait,
                      .next = besides("minigame_busy"),
                      .seconds = 15.0f});
    // With --power-up: once per attempt, after the first move, the power-up is bought when none
    // is owned (the dock's "+" opens the buy window), armed from its slot and fired on the cell
    // it takes most from.
    states.push_back({.name = "powerup_buy",
                      .scene = "GameBoardScene",
                      .shown = {"powerup_buy"},
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.PowerUpBuyButton(); },
                      .next = {"powerup_buy", "powerup_slot", "level", "shop"}});
    // Short of gems, the buy window sends the player to the shop: the bot buys the smallest
    // pack of gems (the store's purchase window answered with Buy, above), takes what it held
    // from the pack's pop-up and closes the shop, which brings the buy window back for the
    // power-up.
    states.push_back({.name = "shop",
                      .scene = "GameBoardScene",
                      .when = [](const BotView& view) { return !view.ShopButton().empty(); },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.ShopButton(); },
                      .next = {"store_purchase", "shop_reward", "shop", "powerup_buy", "powerup_slot", "level",
                               "minigame", "minigame_busy"}});
    states.push_back({.name = "powerup_armed",
                      .scene = "GameBoardScene",
                      .when = [](const BotView& view) { return view.BoardAtRest() && view.PowerUpArmed(); },
                      .action = BotAction::FirePowerUp,
                      .next = {"level", "finishlevel", "level_finishing", "level_won", "level_lost", "extra_moves"},
                      .seconds = 30.0f});
    states.push_back({.name = "powerup_slot",
                      .scene = "GameBoardScene",
                      .when =
                          [](const BotView& view) {
                              const MatchBoard* board = view.Board();
                              return board && view.BoardAtRest() && !view.WindowOpen() &&
                                     board->BoardState == GameBoardState::GBS_Normal &&
                                     board->ActivePowerUp == rw::profile::PowerUpType::None &&
                                     !view.PowerUpSlotButton().empty();
                          },
                      .action = BotAction::Press,
                      .choose = [](const BotView& view) { return view.PowerUpSlotButton(); },
                      .next = {"powerup_armed", "powerup_buy"}});
    // At rest and taking moves (also after the gold tiles are cleared, when the player keeps
    // playing for the badge).
    states.push_back(
        {.name = "level",
         .scene = "GameBoardScene",
         .when =
             [](const BotView& view) {
                 const MatchBoard* board = view.Board();
                 return board && view.BoardAtRest() && !view.WindowOpen() &&
                        (board->BoardState == GameBoardState::GBS_Normal ||
                         board->BoardState == GameBoardState::GBS_LevelTilesCleared);
             },
         .action = BotAction::PlayLevel,
         // A battle won by the move may open its summary at once.
         .next = {"level", "finishlevel", "level_finishing", "level_won", "level_lost", "extra_moves",
                  "powerup_slot", "powerup_armed", "battle_intro", "battle_confirm", "battle_turn",
                  "cave_finished", "summary", "tutorial_obstacle", "minigame", "minigame_busy"},
         .seconds = 30.0f});
    // Wherever the main menu may follow, its quest rows and a dialogue over it may too, and its
    // castle rows but in the castle and quest rows themselves: they come before it.
    auto addNext = [](BotState& state, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (state.name != name && std::find(state.next.begin(), state.next.end(), name) == state.next.end()) {
                state.next.push_back(name);
            }
        }
    };
    for (BotState& state : states) {
        if (std::find(state.next.begin(), state.next.end(), "main_menu") == state.next.end()) {
            continue;
        }
        addNext(state, {"quest_offer", "quest_double", "quest_busy", "dialogue", "donkey_intro"});
        if (!state.name.starts_with("castle_") && !state.name.starts_with("quest_")) {
            addNext(state, {"castle_busy", "castle_buy", "castle_tile"});
        }
    }
    AddCastleWorldRows(states);
    return states;
}

void AddCastleWorldRows(std::vector<BotState>& states) {
    // A finished castle's damaged zones are repaired before anything is bought: its zone button
    // on the zones panel opens the repair pop-up, whose button repairs while the gold pays.
    // The scene opens on the most damaged finished castle, so a player whose gold falls short
    // of its repair goes on to the running event castle through the switcher.
    const std::vector<std::string> after = {"castle_zone", "castle_repair", "castle_unfold", "castle_switch", "castle_busy",
                                            "castle_reward", "castle_tile", "castle_buy", "dialogue",
                                            "main_menu"};
    BotState repair{.name = "castle_repair",
                    .scene = "MainMenu",
                    .shown = {"RestorePopUp", "main_menu"},
                    .when = [](const BotView& view) { return view.RepairOffered(); },
                    .action = BotAction::Press,
                    .buttons = {"RestoreButton"},
                    .next = after};
    BotState zone{.name = "castle_zone",
                  .scene = "MainMenu",
                  .shown = {"ZonesPanel", "main_menu"},
                  .when = [](const BotView& view) { return !view.ZoneToRepair().empty(); },
                  .action = BotAction::Press,
                  .choose = [](const BotView& view) { return view.ZoneToRepair(); },
                  .next = after};
    // The event button sits on the switcher's lower row: unfolded first when it is shut. Two
    // rows, so the fold's press is answered only once the row has opened.
    BotState unfold{.name = "castle_unfold",
                    .scene = "MainMenu",
                    .shown = {"CastlesToggle", "main_menu"},
                    .when = [](const BotView& view) { return view.SwitchToEventCastle() == "AdditionalPanelButton"; },
                    .action = BotAction::Press,
                    .buttons = {"AdditionalPanelButton"},
                    .next = {"castle_switch"}};
    BotState toEvent{.name = "castle_switch",
                     .scene = "MainMenu",
                     .shown = {"CastlesToggle", "main_menu"},
                     .when = [](const BotView& view) { return view.SwitchToEventCastle() == "Button_EventCastle"; },
                     .action = BotAction::Press,
                     .buttons = {"Button_EventCastle"},
                     .next = after};
    // Its press is answered by the switch's effect, not by the row itself.
    std::erase(toEvent.next, "castle_switch");
    auto at = std::find_if(states.begin(), states.end(), [](const BotState& s) { return s.name == "castle_tile"; });
    at = states.insert(at, std::move(repair));
    at = states.insert(at + 1, std::move(zone));
    at = states.insert(at + 1, std::move(unfold));
    states.insert(at + 1, std::move(toEvent));
    // Wherever the main menu may follow, a repair or a switch may too.
    for (BotState& state : states) {
        if (std::find(state.next.begin(), state.next.end(), "main_menu") == state.next.end()) {
            continue;
        }
        for (const char* name : {"castle_zone", "castle_repair", "castle_unfold", "castle_switch"}) {
            if (state.name != name && std::find(state.next.begin(), state.next.end(), name) == state.next.end()) {
                state.next.push_back(name);
            }
        }
    }
}

} // namespace rw::tools
