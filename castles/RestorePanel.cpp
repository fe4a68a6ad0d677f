/*
 * Runs the strip of castle upgrades: it fills a pool of tiles, scrolls a window over the
 * catalogue, answers a click with a buy button, a no-gold message or a locked pop-up, and hands
 * purchases to RestorePurchase, which changes the profile. Tiles and buttons reach it through
 * calls registered by name, the rest of the game through EventManager. _orderedItems holds the
 * shown tiles from left to right and _currentItem the number of the leftmost. A purchase sets the
 * global click block and closes the chain link; delayed calls or the unchaining coroutine lift the
 * block later.
 */
#include "castles/RestorePanel.h"

#include <algorithm>
#include <any>

#include "castles/CastlesUpgradesController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "profile/AnalyticsEvent.h"
#include "profile/PlayerSettings.h"
#include "profile/Quest.h"
#include "profile/UserData.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::castles {

namespace {

// The root object, or null once it has gone (at quit its components outlive it briefly).
rw::core::GameManager* LiveRoot() {
    return rw::core::GameManager::IsQuitting() ? nullptr : rw::core::GameManager::Instance();
}

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using MethodContainer = rw::core::MethodContainer;
using ElementState = rw::profile::CastleData::UpgradeState::ElementState;
using CastleState = rw::profile::CastleData::CastleUpgradeState;

// The level whose first buy click is counted for analytics.
constexpr int kFirstBuildAnalyticsLevel = 2;

// Null during quitting as well as when the controller is not there, so callers look it up on each
// use and test the result.
CastlesUpgradesController* Controller() {
    GameManager* gm = LiveRoot();
    return gm ? gm->castlesUpgradesController.Get() : nullptr;
}

CastleProgress* Progress() {
    CastlesUpgradesController* controller = Controller();
    return controller ? controller->Progress() : nullptr;
}

rw::profile::UserData* Player() {
    GameManager* gm = LiveRoot();
    return gm ? &gm->Player() : nullptr;
}

// Hands out a reference to the manager's static flag, so an assignment through this call changes
// the block for everyone who reads it.
bool& ButtonsClickBlock() { return GameManager::ButtonsClickBlock(); }

// A running tutorial step guides the purchase of an element.
bool PurchaseGuidedByTutorial() {
    GameManager* gm = LiveRoot();
    const rw::tutorials::MainTutorialsManager* tutorials =
        gm && gm->projectHelper ? gm->projectHelper->tutorialsManager.Get() : nullptr;
    return tutorials && tutorials->CheckUpgradePurchasingNeededByAction();
}

// Either sign is enough, the flow's own answer or a non-empty list of opened windows. Without a
// root object or a flow the answer is false.
bool SomeWindowOpen() {
    GameManager* gm = LiveRoot();
    return gm && gm->GameFlow && (gm->GameFlow->IsSomeWindow() || !gm->GameFlow->openedWindowsList.empty());
}

// Looks at the list alone and not at IsSomeWindow, so it is not the exact opposite of
// SomeWindowOpen. A missing flow counts as an empty list.
bool NoWindowInList() {
    GameManager* gm = LiveRoot();
    return !gm || !gm->GameFlow || gm->GameFlow->openedWindowsList.empty();
}

void SetButtonEnabled(eng::Button* button, bool enabled) {
    if (button) {
        button->SetInteractable(enabled);
    }
}

// Places an object at the world x of another, keeping its own y and z.
void MoveToWorldX(eng::GameObject& object, const eng::GameObject& to) {
    eng::Vec3 at = object.transform().position();
    at.x = to.transform().position().x;
    object.transform().SetPosition(at);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle and build

void RestorePanel::Awake() {
    // Three of these names, CheckRestartQueueNeeded, SetUnchainingStateToFalse and
    // UpdateItemsEffect, are also passed as strings to Invoke further down, so a rename has to be
    // made in both places.
    RegisterCall("ButtonLeftOnClick", [this] { ButtonLeftOnClick(); });
    RegisterCall("ButtonRightOnClick", [this] { ButtonRightOnClick(); });
    RegisterCall("ButtonBuyOnClick", [this] { ButtonBuyOnClick(); });
    RegisterCall("PopUpButtonOnClick", [this] { PopUpButtonOnClick(); });
    RegisterCall("PopUpCloseButtonOnClick", [this] { PopUpCloseButtonOnClick(); });
    RegisterCall("OnNormalItemClicked", [this](const std::any& arg) {
        // The pointer form of any_cast gives null instead of throwing when the argument holds
        // another type, so such a call is ignored.
        if (const auto* item = std::any_cast<UpgradeScrollViewItem*>(&arg)) {
            OnNormalItemClicked(*item);
        }
    });
    // Items report these too; the panel has nothing to do with them.
    RegisterCall("OnNormalItemEnter", [](const std::any&) {});
    RegisterCall("OnNormalItemExit", [] {});
    RegisterCall("CheckRestartQueueNeeded", [this] { CheckRestartQueueNeeded(); });
    RegisterCall("SetUnchainingStateToFalse", [this] { SetUnchainingStateToFalse(); });
    RegisterCall("UpdateItemsEffect", [this] { UpdateItemsEffect(); });

    // Each subscription here has its removal in OnDestroy. One added here alone would leave the
    // event with a handler bound to a destroyed panel.
    EventManager::OnConfirmUpgradeEvent += MethodContainer(this, &RestorePanel::OnConfirmUpgrade);
    EventManager::OnResourceCollectedGlobalEvent += MethodContainer(this, &RestorePanel::OnResourceCollectedGlobal);
    EventManager::OnHideWindowEvent += MethodContainer(this, &RestorePanel::OnHideWindow);
    EventManager::OnParticlesDisableNeeded += MethodContainer(this, &RestorePanel::OnParticlesDisableNeeded);
    EventManager::OnParticlesEnableNeeded += MethodContainer(this, &RestorePanel::OnParticlesEnableNeeded);
    EventManager::OnArrowShowNeeded += MethodContainer(this, &RestorePanel::OnArrowShowNeeded);
    EventManager::OnUnchainUpgradesNeeded += MethodContainer(this, &RestorePanel::OnUnchainUpgradesNeeded);

    // The tiles are built before the controller learns of the panel. The slide that the build asks
    // for is only stored, because Start has not run yet.
    StartInit();
    if (CastlesUpgradesController* controller = Controller()) {
        controller->RestorePanel = this;
    }
}

// Carries out the slide requested during Awake. The request is cleared first and _started is
// already true, so SlidePanel passes it to the slider instead of storing it again. A pending
// Slide::Out takes no time, so a finished castle's panel is put away without a visible slide.
void RestorePanel::Start() {
    _started = true;
    const Slide pending = _pendingSlide;
    _pendingSlide = Slide::None;
    SlidePanel(pending, pending == Slide::In ? TIME_TO_SHOWPANEL : 0);
}

// Before Start only the latest request is kept, and its time is dropped, since Start chooses the
// time itself. Without a slider the request does nothing.
void RestorePanel::SlidePanel(Slide slide, float time) {
    if (slide == Slide::None) {
        return;
    }
    if (!_started) {
        _pendingSlide = slide;
        return;
    }
    if (IPanelSlide* changer = Slider()) {
        if (slide == Slide::In) {
            changer->ShowPanel(time);
        } else {
            changer->HidePanel(time);
        }
    }
}

void RestorePanel::OnDestroy() {
    EventManager::OnConfirmUpgradeEvent -= MethodContainer(this, &RestorePanel::OnConfirmUpgrade);
    EventManager::OnResourceCollectedGlobalEvent -= MethodContainer(this, &RestorePanel::OnResourceCollectedGlobal);
    EventManager::OnHideWindowEvent -= MethodContainer(this, &RestorePanel::OnHideWindow);
    EventManager::OnParticlesDisableNeeded -= MethodContainer(this, &RestorePanel::OnParticlesDisableNeeded);
    EventManager::OnParticlesEnableNeeded -= MethodContainer(this, &RestorePanel::OnParticlesEnableNeeded);
    EventManager::OnArrowShowNeeded -= MethodContainer(this, &RestorePanel::OnArrowShowNeeded);
    EventManager::OnUnchainUpgradesNeeded -= MethodContainer(this, &RestorePanel::OnUnchainUpgradesNeeded);
    // The arrow goes with the panel; at quit the root object (and the profile) may be gone.
    if (eng::Engine::Current().FindObjectOfType<GameManager>(true)) {
        // The id lives in the profile and so outlasts the panel. The value -1 means that no tile
        // holds the arrow.
        if (rw::profile::UserData* player = Player()) {
            player->RestorePanelArrowId = -1;
        }
    }
}

// Creates the purchase rule on first use and keeps it while the progress object stays at the same
// address. Other methods read _purchase directly and see a count of 0 or an empty queue until this
// has run. Ask for the pointer again rather than storing it, because a new profile replaces the
// object behind it.
RestorePurchase* RestorePanel::Purchase() {
    CastleProgress* progress = Progress();
    if (!progress) {
        _purchase.reset();
        _purchaseProgress = nullptr;
        return nullptr;
    }
    // The rules are rebuilt over a new profile; the purchase rule follows them.
    if (!_purchase || _purchaseProgress != progress) {
        _purchase = std::make_unique<RestorePurchase>(*progress);
        _purchaseProgress = progress;
    }
    return _purchase.get();
}

// Searched for on each call, and callers skip their chain step when there is none.
IPurchaseChain* RestorePanel::Chain() const {
    return eng::Engine::Current().FindObjectOfType<IPurchaseChain>(true);
}

// Only an object that implements IPanelSlide is accepted. For another kind, or an empty reference,
// the result is null.
IPanelSlide* RestorePanel::Slider() const {
    return dynamic_cast<IPanelSlide*>(uISetsChangerReplayOutro.Get());
}

// The static empty vector gives the reference something to point to while there is no purchase
// rule. Otherwise it points into _purchase and ends with it.
const std::vector<int>& RestorePanel::currentUpgradesQueue() const {
    static const std::vector<int> none;
    return _purchase ? _purchase->currentUpgradesQueue() : none;
}

int RestorePanel::startIndexOfUpgradeElementQueue() const {
    return _purchase ? _purchase->startIndexOfUpgradeElementQueue() : 0;
}

int RestorePanel::CatalogueCount() const {
    return static_cast<int>(currentData.castleUpgradeItems.size());
}

// Builds a copy in which empty places stay as null entries, so index k still means the place k
// from the left. Callers have to test each pointer.
const std::vector<UpgradeScrollViewItem*> RestorePanel::orderedItems() const {
    std::vector<UpgradeScrollViewItem*> items;
    for (const auto& item : _orderedItems) {
        items.push_back(item.Get());
    }
    return items;
}

void RestorePanel::StartInit() {
    if (eng::GameObject* container = ItemsContainer.Get()) {
        // Loops over a copy of the child list, so destroying children cannot disturb the
        // iteration.
        for (eng::GameObject* child : std::vector<eng::GameObject*>(container->children())) {
            eng::Engine::Current().Destroy(child);
        }
    }
    _itemsPool.clear();
    if (eng::GameObject* buy = BuyButton.Get()) {
        buy->SetActive(false);
        buyButtonText = buy->GetComponentInChildren<eng::Text>(true);
    }
    if (eng::GameObject* message = NoMoneyMessage.Get()) {
        message->SetActive(false);
    }
    rw::profile::UserData* player = Player();
    _currentCastle = player ? player->CurrentCastle : -1;
    InitRestorePanel();
}

void RestorePanel::InitRestorePanel() {
    CastlesUpgradesController* controller = Controller();
    CastleProgress* progress = Progress();
    // The castle object hands its catalogue to the controller; until it has, the shown
    // castle's catalogue of the rules stands in (they are the same asset).
    currentData = controller ? controller->currentSOData : CastleUpgradesSO{};
    if (currentData.castleUpgradeItems.empty() && progress && progress->CurrentCatalogue()) {
        currentData = *progress->CurrentCatalogue();
    }
    // _upgradesOrder[i] and castleUpgradeItems[i] describe the same element, and a tile's number
    // indexes both. The scroll methods depend on the two staying in step.
    _upgradesOrder.clear();
    for (const auto& item : currentData.castleUpgradeItems) {
        _upgradesOrder.push_back(item.upgradeName);
    }

    eng::GameObject* container = ItemsContainer.Get();
    // Pose 0 lies off the left edge, poses 1 to 4 are the visible places and pose 5 lies off the
    // right edge. The tile at index k of _orderedItems therefore belongs at pose k + 1.
    const eng::Vec3 offLeft = SlotsPoses.empty() ? eng::Vec3{} : SlotsPoses[0];
    if (container && !UpgradeItemTemplate.empty()) {
        // Makes one tile for each catalogue element although four are shown at a time. A failed
        // instantiation ends the loop and leaves a shorter pool, which the placing loop below
        // allows for.
        for (size_t i = 0; i < _upgradesOrder.size(); ++i) {
            eng::GameObject* object = eng::Templates::Instantiate(UpgradeItemTemplate, container);
            if (!object) {
                break; // the template store has logged it
            }
            object->SetName("item_" + std::to_string(i));
            object->transform().localPosition = offLeft;
            auto* item = object->GetComponent<UpgradeScrollViewItem>();
            if (!item) {
                eng::Log::Error(eng::Cat("Restore panel: ", UpgradeItemTemplate, " has no UpgradeScrollViewItem"));
                eng::Engine::Current().Destroy(object);
                break;
            }
            _itemsPool.emplace_back(item);
        }
    }
    // Keeps ITEMS_ON_PANEL entries even when no tile is placed, because the scroll methods index
    // the first and last entry without a size check.
    _orderedItems.assign(ITEMS_ON_PANEL, {});

    RestorePurchase* purchase = Purchase();
    if (!purchase) {
        UpdateButtons();
        UpdateUpgradesCounter();
        return;
    }
    // The queue has to be built before its front is read. The front becomes the leftmost tile, and
    // an empty queue leaves _currentItem as it was.
    purchase->BuildQueue();
    if (!purchase->currentUpgradesQueue().empty()) {
        _currentItem = purchase->currentUpgradesQueue().front();
    }
    // With ten paired elements and a queue that starts at 8, min(8, 10 - 4) gives 6 and the tiles
    // show 6 to 9. With three paired elements the limit is -1, which the max raises to 0.
    const int paired = purchase->PairedCount();
    // A full window where there are four elements: a short last group, or a profile whose
    // states stop early, still shows four tiles the scroll can move.
    _currentItem = std::max(0, std::min(_currentItem, paired - ITEMS_ON_PANEL));

    // No null test is needed for progress, since Purchase() gives no rule without one.
    const rw::profile::CastleData* castle = progress->CurrentCastleData();
    if (castle && castle->castleState == CastleState::finished) {
        SlidePanel(Slide::Out, 0);
    } else if (SlotsPoses.size() >= 6) {
        // The end is exclusive: with three paired elements it is 3, so poses 1 to 3 are filled and
        // the fourth entry stays empty. The loop also stops at the end of the pool.
        const int end = std::min(paired, _currentItem + ITEMS_ON_PANEL);
        for (int k = 0; _currentItem + k < end && k < static_cast<int>(_itemsPool.size()); ++k) {
            UpgradeScrollViewItem* item = _itemsPool[static_cast<size_t>(k)].Get();
            const int number = _currentItem + k;
            item->gameObject().transform().localPosition = SlotsPoses[static_cast<size_t>(k + 1)];
            item->InitItem(_upgradesOrder[static_cast<size_t>(number)],
                           currentData.castleUpgradeItems[static_cast<size_t>(number)].upgradeIcon, number,
                           _currentCastle, false);
            _orderedItems[static_cast<size_t>(k)] = item;
        }
        SlidePanel(Slide::In, TIME_TO_SHOWPANEL);
    }
    UpdateButtons();
    UpdateUpgradesCounter();
}

// With seven paired elements the right button works while _currentItem is 0, 1 or 2, because 3 + 4
// reaches the count. Without a purchase rule the count is 0 and the right button is off.
void RestorePanel::UpdateButtons() {
    const int count = _purchase ? _purchase->PairedCount() : 0;
    SetButtonEnabled(ButtonLeft.Get(), _currentItem > 0);
    SetButtonEnabled(ButtonRight.Get(), _currentItem + ITEMS_ON_PANEL < count);
}

void RestorePanel::UpdateUpgradesCounter() {
    eng::Text* text = _updagesCountText.Get();
    CastleProgress* progress = Progress();
    const rw::profile::CastleData* castle = progress ? progress->CurrentCastleData() : nullptr;
    if (!text || !castle) {
        return;
    }
    // An element that still waits for the queue counts as bought, like a finished one. The total
    // is the number of state records in the profile, not the size of the catalogue.
    int bought = 0;
    for (const auto& state : castle->upgradesStates) {
        if (state.elementState == ElementState::waitingForQueue || state.elementState == ElementState::finished) {
            ++bought;
        }
    }
    text->text = eng::Cat(bought, "/", castle->upgradesStates.size());
}

// A tile is free while its object is inactive. Null means that none is free, and the scroll
// methods then refuse to move.
UpgradeScrollViewItem* RestorePanel::GetFreeItem() const {
    for (const auto& handle : _itemsPool) {
        UpgradeScrollViewItem* item = handle.Get();
        if (item && !item->gameObject().activeSelf()) {
            return item;
        }
    }
    return nullptr;
}

// Inactive tiles are passed over, since a pooled tile that left the strip may still carry the
// number it last showed.
UpgradeScrollViewItem* RestorePanel::PoolItem(int number) const {
    for (const auto& handle : _itemsPool) {
        UpgradeScrollViewItem* item = handle.Get();
        if (item && item->upgradeElementID == number && item->gameObject().activeSelf()) {
            return item;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Chain link

void RestorePanel::Handle() {
    // Cleared before the wait starts, so that the chain is held. CheckRestartQueueNeeded and
    // StopUnchaining set the flag again.
    link.runNextChain = false;
    eng::Log::Info(HandlingText);
    // One wait at a time: after a castle's final purchase the link is left waiting, and the
    // next purchase's chain must not hand over twice.
    _handOver.Stop();
    _handOver = StartCoroutine(rw::core::WaitAndRunNextChain(link));
}

// Delayed end of a purchase that leaves its group incomplete: clicks are allowed again and the
// waiting link may hand over.
void RestorePanel::CheckRestartQueueNeeded() {
    ButtonsClickBlock() = false;
    link.runNextChain = true;
    RunQuestTest();
}

// Delayed end of a castle's final purchase: clicks are allowed again, but the link stays closed,
// unlike in CheckRestartQueueNeeded.
void RestorePanel::SetUnchainingStateToFalse() {
    link.runNextChain = false;
    ButtonsClickBlock() = false;
}

// Last step of ScrollToItem. UpdateButtons undoes the forced disabling done by
// TryUnchainNextUpgrades, and the link is opened before the chain is asked to start its queue
// again.
void RestorePanel::StopUnchaining() {
    ButtonsClickBlock() = false;
    startedUnchaining = false;
    UpdateButtons();
    link.runNextChain = true;
    if (IPurchaseChain* chain = Chain()) {
        chain->InitStartQueue(true);
    }
}

void RestorePanel::RunQuestTest() {
    // A quest whose tasks are all done restarts the chain, so the quest link can reward it.
    if (!rw::profile::Quest::CheckCurrentCompletedQuests()) {
        return;
    }
    if (IPurchaseChain* chain = Chain()) {
        chain->InitStartQueue(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void RestorePanel::ButtonLeftOnClick() {
    if (ButtonsClickBlock()) {
        return;
    }
    rw::ui::PlayUiSound("button_click");
    // The sound has already played by now, but the buttons are refreshed only if the strip really
    // moved.
    if (_currentItem > 0 && ScrollLeft()) {
        UpdateButtons();
    }
}

void RestorePanel::ButtonRightOnClick() {
    if (ButtonsClickBlock()) {
        return;
    }
    rw::ui::PlayUiSound("button_click");
    const int count = _purchase ? _purchase->PairedCount() : 0;
    if (_currentItem + ITEMS_ON_PANEL < count && ScrollRight()) {
        UpdateButtons();
    }
}

// Moves the window one element to the right, for the button and for ScrollToItem. The checks come
// before _currentItem changes, so a false result leaves the strip in place, though HideItem has
// already cleared the selection by then.
bool RestorePanel::ScrollRight() {
    HideItem();
    const int count = _purchase ? _purchase->PairedCount() : 0;
    UpgradeScrollViewItem* fresh = GetFreeItem();
    if (!fresh || SlotsPoses.size() < 6 || _currentItem + ITEMS_ON_PANEL >= count) {
        return false;
    }
    _currentItem += 1;
    if (UpgradeScrollViewItem* leaving = _orderedItems[0].Get()) {
        if (eng::ParticleSystem* embers = leaving->availableUpgradeEmbers.Get()) {
            embers->Stop(true);
        }
        leaving->HideItem(SlotsPoses[0].x);
        // The arrow cannot stay on a tile that leaves the strip. DestroyArrow also resets the id
        // in the profile.
        if (rw::profile::UserData* player = Player(); player && leaving->upgradeElementID == player->RestorePanelArrowId) {
            DestroyArrow();
        }
    }
    // Turns a, b, c, d into b, c, d, a. The last entry still names the leaving tile until the
    // fresh one replaces it below.
    std::rotate(_orderedItems.begin(), _orderedItems.begin() + 1, _orderedItems.end());
    // _currentItem has already moved: going from 2 to 3, the entering element is 3 + 4 - 1 = 6.
    // The test against the count above keeps this number inside both lists.
    const int number = _currentItem + ITEMS_ON_PANEL - 1;
    fresh->InitItem(_upgradesOrder[static_cast<size_t>(number)],
                    currentData.castleUpgradeItems[static_cast<size_t>(number)].upgradeIcon, number, _currentCastle,
                    startedUnchaining);
    fresh->ShowItem(SlotsPoses[5], SlotsPoses[4].x);
    _orderedItems[ITEMS_ON_PANEL - 1] = fresh;
    // Stops before the last entry, because ShowItem has already sent the fresh tile to pose 4.
    for (int i = 0; i < ITEMS_ON_PANEL - 1; ++i) {
        if (UpgradeScrollViewItem* item = _orderedItems[static_cast<size_t>(i)].Get()) {
            item->MoveToPos(SlotsPoses[static_cast<size_t>(i + 1)].x);
        }
    }
    RaiseDisableOutline();
    return true;
}

// Mirror of ScrollRight: when _currentItem goes from 3 to 2, element 2 enters from pose 0 to pose
// 1 and the tile at the right end leaves for pose 5.
bool RestorePanel::ScrollLeft() {
    HideItem();
    UpgradeScrollViewItem* fresh = GetFreeItem();
    if (!fresh || SlotsPoses.size() < 6 || _currentItem <= 0) {
        return false;
    }
    _currentItem -= 1;
    if (UpgradeScrollViewItem* leaving = _orderedItems[ITEMS_ON_PANEL - 1].Get()) {
        if (eng::ParticleSystem* embers = leaving->availableUpgradeEmbers.Get()) {
            embers->Stop(true);
        }
        leaving->HideItem(SlotsPoses[5].x);
        if (rw::profile::UserData* player = Player(); player && leaving->upgradeElementID == player->RestorePanelArrowId) {
            DestroyArrow();
        }
    }
    // Rotating through reverse iterators shifts to the right: a, b, c, d becomes d, a, b, c, and
    // the first entry is then overwritten.
    std::rotate(_orderedItems.rbegin(), _orderedItems.rbegin() + 1, _orderedItems.rend());
    const int number = _currentItem;
    fresh->InitItem(_upgradesOrder[static_cast<size_t>(number)],
                    currentData.castleUpgradeItems[static_cast<size_t>(number)].upgradeIcon, number, _currentCastle,
                    false);
    fresh->ShowItem(SlotsPoses[0], SlotsPoses[1].x);
    _orderedItems[0] = fresh;
    // These are the numbers that OnArrowShowNeeded accepts for the hint arrow. The event goes out
    // without data when one of them comes back into view and is not yet upgraded.
    if (number >= 1 && number <= 3 && !fresh->Upgraded) {
        EventManager::Current().CallOnArrowShowingFinished(nullptr);
    }
    for (int i = 1; i < ITEMS_ON_PANEL; ++i) {
        if (UpgradeScrollViewItem* item = _orderedItems[static_cast<size_t>(i)].Get()) {
            item->MoveToPos(SlotsPoses[static_cast<size_t>(i + 1)].x);
        }
    }
    RaiseDisableOutline();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Selection

void RestorePanel::SendPreview(const UpgradeScrollViewItem* item, const char* state) const {
    if (!item) {
        return;
    }
    // The states used here are "f" for a chosen tile that is not yet bought, "b" for one bought or
    // being bought, and "s" when the choice is dropped.
    auto data = std::make_shared<rw::core::EventData>("OnChangeUpgradeVariantNeededEvent");
    data->Set(Keys::upgrade, item->UpgradeName).Set(Keys::state, std::string(state));
    EventManager::Current().CallOnChangeUpgradeVariantNeededEvent(data);
}

void RestorePanel::RaiseDisableOutline() const {
    EventManager::Current().CallOnRestorePanelDisableOutlineNeeded(nullptr);
}

// Clears everything tied to the current choice: pop-up, preview, buy button and message. It also
// resets _upgradeClicked, so callers have to run it before they store a new choice.
void RestorePanel::HideItem() {
    PopUpButtonOnClick();
    _upgradeClicked.Reset();
    // An upgraded element gets no "s" preview, so dropping the choice does not ask for its look to
    // be changed.
    if (UpgradeScrollViewItem* over = _upgradeOver.Get(); over && !over->Upgraded) {
        SendPreview(over, "s");
    }
    _upgradeOver.Reset();
    if (eng::GameObject* buy = BuyButton.Get()) {
        buy->SetActive(false);
        if (auto* button = buy->GetComponent<eng::Button>()) {
            rw::ui::Helpers::CancelPulsatingEffect(button);
        }
        // The pulse works on the button's size, so the scale is put back to one after the effect
        // is cancelled.
        buy->transform().localScale = eng::Vec3::One();
    }
    if (eng::GameObject* message = NoMoneyMessage.Get()) {
        message->SetActive(false);
    }
}

void RestorePanel::OnNormalItemClicked(UpgradeScrollViewItem* item) {
    if (!item || ButtonsClickBlock()) {
        return;
    }
    // While the start-up chain works only a tutorial step that guides the purchase lets the
    // click through.
    if (IPurchaseChain* chain = Chain(); chain && chain->IsChainWorking() && !PurchaseGuidedByTutorial()) {
        return;
    }
    // A bought tile only gets its preview. _upgradeClicked stays empty after HideItem, so a later
    // buy call has nothing to purchase.
    if (item->Upgraded) {
        HideItem();
        ShowItem(item);
        return;
    }
    HideItem();
    _upgradeClicked = item;
    if (item->chained()) {
        ShowChainedPopUp(item);
    } else {
        ShowItem(item);
    }
}

// Looks among the tiles on the strip only, so a name scrolled out of view does nothing. The call
// takes the same path as a real click, with the same blocks.
void RestorePanel::TriggerUpgradePanelItemByName(const std::string& upgradeName) {
    for (const auto& handle : _orderedItems) {
        if (UpgradeScrollViewItem* item = handle.Get(); item && item->UpgradeName == upgradeName) {
            OnNormalItemClicked(item);
            return;
        }
    }
}

void RestorePanel::ShowItem(UpgradeScrollViewItem* item) {
    if (!item) {
        return;
    }
    _upgradeOver = item;
    SendPreview(item, item->Upgraded ? "b" : "f");
    if (item->Upgraded) {
        return;
    }
    // The first castle tutorial tops the gold up to the price so its purchase always works;
    // the tutorial director cannot name its running tutorial yet, so this never happens.
    rw::profile::UserData* player = Player();
    CastleProgress* progress = Progress();
    // Without progress the price is 0 and the buy button appears, but TryBuyItem then stops for
    // want of a purchase rule. Gold equal to the price is enough.
    const int price = progress ? progress->GetUpgradePrice(item->UpgradeName) : 0;
    if (player && player->Gold < price) {
        ShowNoMoneyMessage(item);
    } else {
        ShowBuyButton(item);
    }
}

void RestorePanel::ShowNoMoneyMessage(UpgradeScrollViewItem* item) {
    eng::GameObject* message = NoMoneyMessage.Get();
    // Played before the null test, so the tile still reacts when the layout has no message object.
    item->PlayNoMoneyAnimation();
    if (!message) {
        return;
    }
    message->SetActive(true);
    MoveToWorldX(*message, item->gameObject());
    message->transform().SetAsLastSibling();
    // Removes the delay and fade left from an earlier showing. Otherwise a second click soon after
    // the first would have its message faded by the old timer.
    eng::Tweens::Kill(message);
    const eng::Handle<RestorePanel> self(this);
    eng::CanvasGroup* group = message->GetComponent<eng::CanvasGroup>();
    if (group) {
        group->alpha = 1;
    }
    const eng::Handle<eng::CanvasGroup> groupHandle(group);
    const eng::Handle<eng::GameObject> messageHandle(message);
    // Waits, then fades from the current alpha to 0. Both tweens carry the message as their
    // target, so the Kill above reaches whichever is running. The handles give null if the panel
    // or the message has gone by then. The faded message stays active until HideItem or StartInit
    // turns it off.
    eng::Tweens::DelayedCall(NO_MONEY_SHOW_TIME, [self, groupHandle, messageHandle] {
        if (eng::CanvasGroup* g = groupHandle.Get()) {
            eng::Tweens::Value(g->alpha, 0.0f, NO_MONEY_FADE_TIME,
                               [groupHandle](float a) {
                                   if (eng::CanvasGroup* gg = groupHandle.Get()) {
                                       gg->alpha = a;
                                   }
                               })
                .SetTarget(messageHandle.Get());
        }
        if (RestorePanel* panel = self.Get()) {
            panel->RaiseDisableOutline();
        }
    }).SetTarget(message);
}

void RestorePanel::ShowBuyButton(UpgradeScrollViewItem* item) {
    eng::GameObject* buy = BuyButton.Get();
    if (!buy) {
        return;
    }
    if (eng::Text* label = buyButtonText.Get()) {
        label->text = rw::core::Localer::GetText("UPGRADE");
        label->color = {0, 0, 0, 1};
    }
    buy->SetActive(true);
    MoveToWorldX(*buy, item->gameObject());
    buy->transform().SetAsLastSibling();
    buy->transform().localScale = eng::Vec3::One();
    if (auto* button = buy->GetComponent<eng::Button>()) {
        rw::ui::Helpers::PulsatingEffect(button);
    }
}

// ---------------------------------------------------------------------------------------------
// The "Locked" pop-up

void RestorePanel::ShowChainedPopUp(UpgradeScrollViewItem* item) {
    if (eng::GameObject* buy = BuyButton.Get()) {
        buy->SetActive(false);
    }
    // The card and its text are tested separately, so a layout may supply the card and leave the
    // text to be made here.
    if (!ChainedPopUp) {
        // Not in the layout: a plain card with the text, built once and reused.
        eng::GameObject* popUp = eng::Engine::Current().CreateGameObject("ChainedPopUp");
        popUp->transform().SetParent(&gameObject().transform(), false);
        eng::RectTransform::Of(*popUp)->SetSizeDelta({320, 150});
        popUp->AddComponent<eng::UiImage>()->color = {0.96f, 0.91f, 0.78f, 1};
        popUp->AddComponent<eng::CanvasGroup>()->alpha = 0;
        ChainedPopUp = popUp;
    }
    eng::GameObject* popUp = ChainedPopUp.Get();
    // A card from the layout may lack the group, and FadePopUp does nothing without one.
    if (!popUp->GetComponent<eng::CanvasGroup>()) {
        popUp->AddComponent<eng::CanvasGroup>()->alpha = 0;
    }
    if (!ChainedPopUpText) {
        eng::GameObject* textObject = eng::Engine::Current().CreateGameObject("PopUpText");
        textObject->transform().SetParent(&popUp->transform(), false);
        eng::RectTransform::Of(*textObject)->SetSizeDelta({310, 135});
        auto* text = textObject->AddComponent<eng::Text>();
        text->fontSize = 36;
        text->alignment = eng::TextAnchor::MiddleCenter;
        text->color = rw::core::UIConsts::MATCH_POPUP_TEXT_COLOR;
        text->raycastTarget = false;
        text->text = rw::core::Localer::GetText("PurchaseUpgrades");
        ChainedPopUpText = textObject;
    }
    popUp->SetActive(true);
    eng::Vec3 at = item->gameObject().transform().position();
    popUp->transform().SetPosition(at);
    // Raised over the tile by its own height plus a margin.
    if (eng::RectTransform* rect = eng::RectTransform::Of(*popUp)) {
        eng::Vec3 anchored = rect->anchoredPosition3D();
        // For the card built above this is 1.1 * 150 = 165 units. The position has just been set
        // to the tile's, so repeated showings do not climb higher.
        anchored.y += 1.1f * rect->sizeDelta().y;
        rect->SetAnchoredPosition3D(anchored);
    }
    popUp->transform().SetAsLastSibling();
    PlayLockAnimation(item);
    FadePopUp(1);
    const eng::Handle<RestorePanel> self(this);
    // Bound to the pop-up as its target, so closing it early through FadePopUp(0) also cancels
    // this call.
    eng::Tweens::DelayedCall(POPUP_SHOW_TIME, [self] {
        if (RestorePanel* panel = self.Get()) {
            panel->FadePopUp(0);
        }
    }).SetTarget(popUp);
}

void RestorePanel::PlayLockAnimation(UpgradeScrollViewItem* item) {
    rw::ui::PlayUiSound("chains_upgrades");
    eng::UiImage* lock = item->Lock.Get();
    if (!lock) {
        return;
    }
    eng::Transform& t = lock->gameObject().transform();
    // Stops a swing still running from an earlier click, and the rotation goes back to 0 so that
    // the new swing does not begin at a tilt.
    eng::Tweens::Kill(&lock->gameObject());
    t.localRotation = 0;
    // Six yoyo passes of 0.15 seconds make three swings out and back in 0.9 seconds. The even
    // number brings the lock back upright.
    eng::Tweens::Rotate(t, 10, 0.15f).SetLoops(6, eng::LoopType::Yoyo).SetEase(eng::Ease::InOutSine);
}

void RestorePanel::FadePopUp(float to) {
    eng::GameObject* popUp = ChainedPopUp.Get();
    eng::CanvasGroup* group = popUp ? popUp->GetComponent<eng::CanvasGroup>() : nullptr;
    if (!group) {
        return;
    }
    if (to == 0) {
        eng::Tweens::Kill(popUp); // the pending fade-out too
    }
    // A faded pop-up stays in place; it must not catch the clicks meant for what is under it.
    group->interactable = to > 0;
    group->blocksRaycasts = to > 0;
    const eng::Handle<eng::CanvasGroup> target(group);
    // Starts from the current alpha rather than from 0 or 1, so a fade that begins halfway through
    // another does not jump.
    eng::Tweens::Value(group->alpha, to, POPUP_FADE_TIME,
                       [target](float a) {
                           if (eng::CanvasGroup* g = target.Get()) {
                               g->alpha = a;
                           }
                       })
        .SetTarget(popUp);
}

void RestorePanel::PopUpButtonOnClick() {
    FadePopUp(0);
}

void RestorePanel::PopUpCloseButtonOnClick() {
    FadePopUp(0);
}

// ---------------------------------------------------------------------------------------------
// Buying

void RestorePanel::ButtonBuyOnClick() {
    TryBuyItem(_upgradeClicked.Get());
    // Depends on the level and the click alone; the event is added whatever TryBuyItem decided.
    if (rw::profile::UserData* player = Player(); player && player->CurrentLevelNumber == kFirstBuildAnalyticsLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0001_a030_upgrade_1st_build, false, false);
    }
}

// Filters out a missing, bought or blocked item before asking the rule. Only a lack of gold gets a
// visible answer; the other refusals are silent.
void RestorePanel::TryBuyItem(UpgradeScrollViewItem* item) {
    if (!item || ButtonsClickBlock() || item->Upgraded) {
        return;
    }
    RestorePurchase* purchase = Purchase();
    if (!purchase) {
        return;
    }
    const BuyCheck check = purchase->CheckBuy(item->upgradeElementID, ButtonsClickBlock());
    if (check == BuyCheck::NotEnoughGold) {
        item->PlayNoMoneyAnimation();
        return;
    }
    if (check != BuyCheck::Ok) {
        return;
    }
    SendPreview(item, "b");
    // Cleared so that a later HideItem does not send the "s" preview over the "b" just sent.
    _upgradeOver.Reset();
    _upgradeClicked = item;
    BuyUpgrade(item);
}

// TryBuyItem has just obtained a purchase rule, which is why the pointer is used here without a
// null test. Call it only after the same check.
void RestorePanel::BuyUpgrade(UpgradeScrollViewItem* item) {
    RestorePurchase* purchase = Purchase();
    // The rule checks again and makes every change to the profile's records.
    const PurchaseResult result = purchase->TryBuyItem(item->upgradeElementID, ButtonsClickBlock());
    if (!result.bought()) {
        if (result.check == BuyCheck::NotEnoughGold) {
            item->PlayNoMoneyAnimation();
        }
        return;
    }
    if (IPurchaseChain* chain = Chain()) {
        chain->BuyUpgradeQueue();
    }
    // Set after the chain call, so that on leaving here the link is closed and clicks are blocked
    // whatever that call did to the two flags.
    link.runNextChain = false;
    ButtonsClickBlock() = true;

    item->BuyAnimation();
    _upgradeClicked.Reset();
    if (eng::GameObject* buy = BuyButton.Get()) {
        buy->SetActive(false);
    }
    auto data = std::make_shared<rw::core::EventData>("OnBuyUpgradeVariantEvent");
    data->Set(Keys::upgrade, result.upgradeName);
    // An incomplete group releases the panel after RESTART_QUEUE_DELAY, a final purchase after
    // FINAL_RELEASE_DELAY. A complete group that is not the last starts no timer here; its release
    // comes from StopUnchaining once the next group has been unchained.
    if (!result.groupComplete) {
        Invoke("CheckRestartQueueNeeded", RESTART_QUEUE_DELAY);
    } else if (result.final) {
        data->Set(Keys::final, result.castleId);
        Invoke("SetUnchainingStateToFalse", FINAL_RELEASE_DELAY);
    }
    if (rw::profile::UserData* player = Player(); player && player->RestorePanelArrowId != -1) {
        DestroyArrow();
    }
    UpdateUpgradesCounter();
    // A final purchase that opened the next castle takes the panel off screen.
    if (result.unlockedCastleId >= 0) {
        SlidePanel(Slide::Out, TIME_TO_SHOWPANEL);
    }
    // Raised after the counter, the buy button and the click block are up to date, so handlers
    // that look at the panel find the purchase already shown.
    EventManager::Current().CallOnBuyUpgradeVariantEvent(data);

    GameManager* gm = LiveRoot();
    if (gm && gm->Settings) {
        // Comes last, once the rule has changed the records. A failed save is only logged and the
        // purchase is not taken back.
        gm->Settings->Save(
            [](bool success) {
                if (!success) {
                    eng::Log::Error("Success=false");
                }
            },
            true, false);
    }
}

// An event without the buy key, or no event data at all, means the choice was declined, and the
// tile's preview goes back to "s". SendPreview ignores an empty choice.
void RestorePanel::OnConfirmUpgrade(const rw::core::EventDataPtr& e) {
    if (e && e->Has(Keys::buy)) {
        // Same checks as the buy button: nothing, bought, blocked or unaffordable buys nothing.
        TryBuyItem(_upgradeClicked.Get());
    } else {
        SendPreview(_upgradeClicked.Get(), "s");
    }
}

// ---------------------------------------------------------------------------------------------
// Unchaining the next group

void RestorePanel::OnUnchainUpgradesNeeded(const rw::core::EventDataPtr&) {
    TryUnchainNextUpgrades();
}

void RestorePanel::TryUnchainNextUpgrades() {
    RestorePurchase* purchase = Purchase();
    if (!purchase) {
        return;
    }
    const int n = purchase->PairedCount();
    const int start = purchase->startIndexOfUpgradeElementQueue();
    CastleProgress* progress = Progress();
    // True while at least one element of the current queue can still be bought.
    const bool queueOpen = progress && progress->CurrentCastleData() &&
                           std::any_of(currentUpgradesQueue().begin(), currentUpgradesQueue().end(), [&](int number) {
                               return progress->CurrentCastleData()->upgradesStates[static_cast<size_t>(number)]
                                          .elementState == ElementState::available;
                           });
    // There is nothing to unchain while the queue starts at 0, or when its start lies at or past
    // the end and an element of the queue is still available. The quest test then decides whether
    // the chain restarts.
    if (start == 0 || (start >= n && queueOpen)) {
        RunQuestTest();
        return;
    }
    // The target is the new leftmost tile, held back so that four tiles still fit: with n = 10, a
    // start of 5 stays 5 and a start of 8 becomes 6. With n = 3 the result -1 is raised to 0.
    _scrollToItem = std::max(0, start >= n - ITEMS_ON_PANEL ? n - ITEMS_ON_PANEL : start);
    SetButtonEnabled(ButtonLeft.Get(), false);
    SetButtonEnabled(ButtonRight.Get(), false);
    // Set before the coroutine starts, because ScrollRight passes this flag to each tile it brings
    // in.
    startedUnchaining = true;
    StartCoroutine(ScrollToItem());
}

// Scrolls to the target one tile per step, unchains the shown tiles, then gives control back
// through StopUnchaining.
eng::Routine RestorePanel::ScrollToItem() {
    const UpgradeScrollViewItem* first = _orderedItems.empty() ? nullptr : _orderedItems[0].Get();
    // With a target of 6 and a leftmost tile 2 there are four steps. Zero or less skips the
    // scrolling, but the unchaining still runs. The raw pointer is read before the first wait and
    // not used after it.
    const int steps = _scrollToItem - (first ? first->upgradeElementID : _currentItem);
    for (int i = 0; i < steps; ++i) {
        ScrollRight();
        co_await eng::WaitSeconds{UNCHAIN_SCROLL_STEP};
    }
    co_await eng::WaitSeconds{UNCHAIN_WAIT_BEFORE};
    float delay = 0;
    for (const auto& handle : _orderedItems) {
        if (UpgradeScrollViewItem* item = handle.Get()) {
            // Each tile takes the delay reached so far and returns the one for its right-hand
            // neighbour, so the order of _orderedItems sets the order of unchaining.
            delay = item->TryUnchain(delay);
        }
    }
    co_await eng::WaitSeconds{UNCHAIN_WAIT_AFTER};
    StopUnchaining();
}

// ---------------------------------------------------------------------------------------------
// Embers and the hint arrow

bool RestorePanel::BlockParticles() const {
    // Despite the name, true lets the embers and the arrow appear: both handlers that ask return
    // early on false. With castle 0 finished and castle 1 current and unfinished, the result is
    // true. With castle 0 finished but still current, it is false.
    const rw::profile::UserData* player = Player();
    if (!player) {
        return false;
    }
    auto finished = [player](int id) {
        const rw::profile::CastleData* castle = player->FindCastleById(id);
        return castle && castle->castleState == CastleState::finished;
    };
    const int current = player->CurrentCastle;
    if (finished(0) && current == 0) {
        return false;
    }
    if (finished(1) && (current == 0 || current == 1)) {
        return false;
    }
    if (finished(0) && finished(1) && finished(2)) {
        return false;
    }
    return true;
}

// Touches the tiles on the strip only, while UpdateItemsEffect goes through the whole pool.
void RestorePanel::ForVisibleItems(bool state, float delay) {
    for (const auto& handle : _orderedItems) {
        if (UpgradeScrollViewItem* item = handle.Get()) {
            item->ChangeAvailableParticleState(state, delay);
        }
    }
}

void RestorePanel::UpdateItemsEffect() {
    // This also runs as a delayed call, so the windows are tested now and not when the gold
    // arrived.
    if (_itemsPool.empty() || SomeWindowOpen()) {
        return;
    }
    for (const auto& handle : _itemsPool) {
        if (UpgradeScrollViewItem* item = handle.Get()) {
            item->ChangeAvailableParticleState(true, UpgradeScrollViewItem::SHOW_HIDE_TIME);
        }
    }
}

void RestorePanel::OnResourceCollectedGlobal(const rw::core::EventDataPtr& e) {
    // The key is tested before its value is read. Resources other than gold do not refresh the
    // embers here.
    if (e && e->Has(Keys::type) && e->Get<std::string>(Keys::type) == "Gold") {
        Invoke("UpdateItemsEffect", ITEMS_EFFECT_DELAY);
    }
}

void RestorePanel::OnHideWindow(const rw::core::EventDataPtr&) {
    GameManager* gm = LiveRoot();
    // Another window may still be up when one hides, and the embers stay as they are until that
    // one goes too.
    if (gm && gm->GameFlow && gm->GameFlow->IsSomeWindow()) {
        return;
    }
    ForVisibleItems(true, 0);
}

void RestorePanel::OnParticlesEnableNeeded(const rw::core::EventDataPtr&) {
    if (!BlockParticles()) {
        return;
    }
    // The embers are asked for first, with a delay, and the event with destroyPlayNextArrow
    // follows at once.
    ForVisibleItems(true, ITEMS_EFFECT_DELAY);
    auto data = std::make_shared<rw::core::EventData>("OnArrowShowingFinished");
    data->Set(Keys::destroyPlayNextArrow, true);
    EventManager::Current().CallOnArrowShowingFinished(data);
}

void RestorePanel::OnParticlesDisableNeeded(const rw::core::EventDataPtr&) {
    ForVisibleItems(false, UpgradeScrollViewItem::SHOW_HIDE_TIME);
    // DestroyArrow raises OnArrowShowingFinished even if no tile matches, so it is called only
    // when an arrow is recorded.
    if (rw::profile::UserData* player = Player(); player && player->RestorePanelArrowId != -1) {
        DestroyArrow();
    }
}

void RestorePanel::OnArrowShowNeeded(const rw::core::EventDataPtr& e) {
    // Answers requests of priority 2 only. Has comes before Get, so an event without the key is
    // turned away.
    if (!e || !e->Has(Keys::priority) || e->Get<int>(Keys::priority) != 2 || !BlockParticles()) {
        return;
    }
    rw::profile::UserData* player = Player();
    if (!player || player->CurrentCastle != 0 || !NoWindowInList()) {
        return;
    }
    // Takes the leftmost shown tile numbered 1 to 3 that is not upgraded, and stops there. If none
    // is in view, no arrow is made and the recorded one is left alone.
    for (const auto& handle : _orderedItems) {
        UpgradeScrollViewItem* item = handle.Get();
        if (!item || item->upgradeElementID < 1 || item->upgradeElementID > 3 || item->Upgraded) {
            continue;
        }
        if (player->RestorePanelArrowId != -1) {
            // Removes the old arrow through its tile rather than through the panel's DestroyArrow,
            // which would also announce that the arrow has finished.
            if (UpgradeScrollViewItem* holder = PoolItem(player->RestorePanelArrowId)) {
                holder->DestroyArrow();
            }
        }
        // Cleared even when no active tile held the old arrow, so InitArrow starts with no arrow
        // recorded.
        player->RestorePanelArrowId = -1;
        item->InitArrow();
        return;
    }
}

// Searches the whole pool, inactive tiles included, so an arrow on a tile that has left the strip
// is removed too.
void RestorePanel::DestroyArrow() {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    for (const auto& handle : _itemsPool) {
        if (UpgradeScrollViewItem* item = handle.Get(); item && item->upgradeElementID == player->RestorePanelArrowId) {
            item->DestroyArrow();
        }
    }
    // Reset after the loop, which compares against the id. The event follows the reset, so
    // handlers find no arrow recorded.
    player->RestorePanelArrowId = -1;
    EventManager::Current().CallOnArrowShowingFinished(nullptr);
}

} // namespace rw::castles
