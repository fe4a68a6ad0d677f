/*
 * Runs the sale button's countdown and decides when the sale window opens by itself. ReInit picks
 * the sale, its end and its discount, and FixedUpdate then counts down from that state until the
 * end or the next ReInit. As a chain link, Handle opens the window, waits for other windows to
 * close, or gives up its turn; each way ends in link.runNextChain, which the WaitAndHandOver
 * coroutine watches before it calls the next link. The window-hide event drives both the waiting
 * and the release, so its two subscriptions must be gone before the object is.
 */
#include "economy/FlashSaleButtonScript.h"

#include <algorithm>
#include <cstdio>

#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "economy/FlashSaleWindowUIController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "meta/ChainController.h"
#include "profile/GameData.h"
#include "profile/SavingRecords.h"
#include "profile/UserData.h"
#include "ui/UICreator.h"

namespace rw::economy {

using rw::core::GameManager;
using rw::core::MethodContainer;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
using rw::profile::ShopItemType;

namespace {

constexpr int64_t kDay = eng::DateTime::TicksPerDay;
// A timed sale this close ahead keeps the chain from showing the flash-sale window by itself.
constexpr int kTimedSaleLookAheadHours = 24;

// Null without a game manager or before it has a flow, so callers test the result.
rw::core::GameFlow* Flow() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameFlow.get() : nullptr;
}

int64_t NowUtc() {
    return eng::Clock::UtcNow().ticks;
}

} // namespace

FlashSaleButtonScript::FlashSaleButtonScript() {
    RegisterCall("SaleButtonOnClick", [this] { SaleButtonOnClick(); });
}

// ---------------------------------------------------------------- which sale

bool FlashSaleButtonScript::TimedSalesUnlocked(const rw::profile::UserData& player) {
    using State = rw::profile::UserTutorialsSavingData::TutorialShowingState;
    // A tutorial entry in another state than Shown does not count, and a profile with no entries
    // leaves timed sales locked.
    return std::any_of(player.tutorialsSavingData.begin(), player.tutorialsSavingData.end(),
                       [](const auto& t) {
                           return t.tutorialName == rw::profile::Consts::TutorialNames::TUTORIAL_35 &&
                                  t.tutorialState == State::Shown;
                       });
}

int FlashSaleButtonScript::Discount(float newPrice, float listPrice) {
    // Written as a negated comparison so that a NaN price also ends here, before the division.
    // With prices 3 and 4 the result below is (1 - 0.75) * 100 = 25; with 2 and 3 it is 33.33, cut
    // to 33.
    if (!(listPrice > 0)) {
        return 0;
    }
    return static_cast<int>((1.0 - static_cast<double>(newPrice) / listPrice) * 100.0);
}

std::string FlashSaleButtonScript::CountdownText(int64_t ticks) {
    // Part seconds are dropped, so the last second of a sale already reads "0:00:00". A span of
    // 90061 seconds gives 90061 / 3600 = 25 hours, 1501 % 60 = 1 minute and 1 second: "25:01:01".
    // Hours of any int64 length fit the buffer.
    const int64_t seconds = std::max<int64_t>(ticks, 0) / eng::DateTime::TicksPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// ---------------------------------------------------------------- creation

void FlashSaleButtonScript::Awake() {
    // The parts come first, because the click listener and ReInit both work on them. ReInit comes
    // last, after the flags are cleared, so that it chooses a sale and takes the time left afresh.
    BindParts();
    if (GameManager* gm = GameManager::Instance(); gm && gm->ChainController) {
        gm->ChainController->FlashSaleHandler = rw::core::ChainLinkRef(this);
    }
    if (eng::Button* button = _flashSaleButton.Get(); button && _clickListener < 0) {
        // The listener holds a handle, not the bare pointer, so a click that arrives after this
        // script has gone does nothing. The index test above keeps a second listener from being
        // added.
        const eng::Handle<FlashSaleButtonScript> self(this);
        _clickListener = button->onClick.AddListener([self] {
            if (FlashSaleButtonScript* script = self.Get()) {
                script->SaleButtonOnClick();
            }
        });
    }
    _isWorking = false;
    BuildWindow();
    link.runNextChain = false;
    tsInited = false;
    ReInit();
}

// The profile or the time may have moved on while the object was off; ReInit brings the button up
// to date without waiting for a fixed step.
void FlashSaleButtonScript::OnEnable() {
    ReInit();
}

void FlashSaleButtonScript::OnDestroy() {
    // The hide event is static and outlives this object, and one of its entries calls straight
    // into it, so both entries have to go here.
    UnsubscribeAll();
    if (eng::Button* button = _flashSaleButton.Get(); button && _clickListener >= 0) {
        button->onClick.RemoveListener(_clickListener);
    }
}

// Fills only the handles that are still empty, so parts set by the template win. A child that is
// not found leaves its handle empty, and the code that uses the part tests for that.
void FlashSaleButtonScript::BindParts() {
    eng::GameObject& root = gameObject();
    auto text = [&root](eng::Handle<eng::Text>& field, const char* path) {
        if (!field) {
            if (eng::GameObject* child = root.FindChild(path)) {
                field = child->GetComponent<eng::Text>();
            }
        }
    };
    if (!_content) {
        _content = root.FindChild("Content");
    }
    if (!_flashSaleButton) {
        eng::GameObject* button = root.FindChild("Content/Button");
        _flashSaleButton = button ? button->GetComponent<eng::Button>() : nullptr;
    }
    text(_counterText, "Content/CounterText");
    text(_dropDownText, "Content/DropDownText");
    text(_saleText, "Content/SaleText");
}

void FlashSaleButtonScript::BuildWindow() {
    GameManager* gm = GameManager::Instance();
    rw::core::GameFlow* flow = Flow();
    rw::core::UIPrefabCache* cache =
        gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(WindowTemplateName) : nullptr;
    eng::GameObject* canvas = flow ? flow->GetUICanvas() : nullptr;
    // Without a template or a canvas no window is built, while the button itself still works out
    // its sale. Past this test flow cannot be null, since the canvas came from it.
    if (!tmpl || !canvas) {
        return;
    }
    eng::GameObject* window = eng::Templates::Instantiate(*tmpl, canvas);
    if (!window) {
        return;
    }
    window->SetName(WindowTemplateName);
    if (auto* creator = dynamic_cast<rw::ui::UICreator*>(flow->UiCreator())) {
        creator->AddFormToUIPrefabCacheList(FORM_ID::FLASH_SALE_WINDOW, window);
    }
    // Switched off only after it has been registered; OpenWindow later asks the flow for it by
    // form id.
    window->SetActive(false);
}

// ---------------------------------------------------------------- shown sale and countdown

void FlashSaleButtonScript::ReInit() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Settings || !gm->GameData) {
        return;
    }
    const rw::profile::UserData& player = gm->Player();
    const int64_t now = NowUtc();
    // While a sale is running the kind of sale is kept, and only its end clears isFlashSale; the
    // profile's end time is compared again only when nothing runs. A running timed sale is thus
    // not replaced midway by a flash sale.
    if (_isWorking) {
        if (endTimeTicks - now != ts && ts < kDay) {
            ts = endTimeTicks - now;
            if (ts <= 0) {
                isFlashSale = false;
                _isWorking = false;
            }
        }
    } else {
        isFlashSale = now < player.FlashSaleEndTime;
    }
    const rw::profile::GameData& data = *gm->GameData;
    const auto timed = TimedSalesUnlocked(player) ? data.GetActiveTimedSales(0)
                                                  : std::vector<rw::profile::GameData::TimedSaleItem>{};
    // Both kinds are tested here, so a flash sale that has just ended gives way to an active timed
    // sale in the same call instead of hiding the button.
    if (!isFlashSale && timed.empty()) {
        if (eng::GameObject* content = _content.Get()) {
            content->SetActive(false);
        }
        _isWorking = false;
        return;
    }
    if (eng::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    const auto listPrice = [&data](ShopItemType type) {
        return data.XMLshopItemsData.ContainsKey(type) ? data.XMLshopItemsData[type].Cost : 0.0f;
    };
    int discount = 0;
    if (isFlashSale) {
        endTimeTicks = player.FlashSaleEndTime;
        discount = Discount(data.FlashSaleData.ContainsKey(ShopItemType::flash_sale)
                                ? data.FlashSaleData[ShopItemType::flash_sale].Cost
                                : 0.0f,
                            listPrice(ShopItemType::box_of_gems));
    } else {
        endTimeTicks = timed.front().EndTimestamp;
        discount = Discount(timed.front().CostNew, listPrice(timed.front().ShopItemType));
    }
    // The time left is taken from the sale once; later changes come from the countdown. This first
    // value also settles whether a countdown is shown at all, as the test below reads ts and not
    // the end time.
    if (!tsInited) {
        tsInited = true;
        ts = endTimeTicks - now;
    }
    if (ts >= kDay) {
        if (eng::Text* counter = _counterText.Get()) {
            counter->gameObject().SetActive(false);
        }
        // With the counter gone, the word moves to its anchor to fill the space.
        if (eng::Text* word = _saleText.Get()) {
            if (auto* rect = eng::RectTransform::Of(word->gameObject())) {
                rect->SetAnchoredPosition3D({0, 0, 0});
            }
        }
    } else {
        UpdateCounter(ts);
    }
    char text[24];
    std::snprintf(text, sizeof text, "-%d%%", discount);
    UpdateDropDownText(text);
    // Both tweens loop without end, so they are started once per object; starting them at each
    // ReInit would pile up tweens on the same colour and scale.
    if (!_setLooped) {
        _setLooped = true;
        if (eng::Text* word = _saleText.Get()) {
            word->color = _startColor;
            const eng::Handle<eng::Text> target(word);
            eng::Tweens::Value<eng::Color>(_startColor, _endColor, 2.0f,
                                           [target](eng::Color c) {
                                               if (eng::Text* t = target.Get()) {
                                                   t->color = c;
                                               }
                                           })
                .SetTarget(&word->gameObject())
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
        if (eng::GameObject* content = _content.Get()) {
            eng::Tweens::Scale(content->transform(), _scaled, 1.5f)
                .SetEase(eng::Ease::InOutElastic)
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
    }
    _isWorking = true;
}

void FlashSaleButtonScript::FixedUpdate() {
    if (!_isWorking) {
        return;
    }
    const int64_t left = endTimeTicks - NowUtc();
    // The test uses the previous ts and comes before the assignment: a value of a day or more is
    // never overwritten here, which is what keeps the countdown off for such a sale.
    if (left == ts || ts >= kDay) {
        return;
    }
    ts = left;
    if (ts > 0) {
        UpdateCounter(ts);
        return;
    }
    // The end is shown as zero even when the step came late. Clearing _isWorking afterwards stops
    // the next steps, so the hide is scheduled once.
    UpdateCounter(0);
    HideSaleButton();
    _isWorking = false;
}

void FlashSaleButtonScript::UpdateCounter(int64_t timeLeftTicks) {
    if (eng::Text* counter = _counterText.Get()) {
        counter->text = CountdownText(timeLeftTicks);
    }
}

void FlashSaleButtonScript::UpdateDropDownText(const std::string& text) {
    if (eng::Text* label = _dropDownText.Get()) {
        label->text = text;
    }
}

void FlashSaleButtonScript::HideSaleButton() {
    const eng::Handle<eng::GameObject> content(_content.Get());
    if (!content) {
        return;
    }
    // The delay leaves the final "0:00:00" visible for a moment. The callback holds a handle, as
    // the content may be destroyed before it runs.
    eng::Tweens::DelayedCall(rw::core::UIConsts::HIDE_TWEEN_TIME, [content] {
        if (eng::GameObject* object = content.Get()) {
            object->SetActive(false);
        }
    }).SetTarget(&gameObject());
}

// ---------------------------------------------------------------- the button and the chain

void FlashSaleButtonScript::SaleButtonOnClick() {
    rw::core::GameFlow* flow = Flow();
    // The order matters: IsClickAllowed is asked only when no pop-up is active.
    if (!flow || flow->IsActivePopUp() || !flow->IsClickAllowed(gameObject().name())) {
        return;
    }
    // The window has nothing to offer once the sale is over.
    if (!_isWorking || !FlashSaleWindowUIController::OfferRuns()) {
        return;
    }
    OpenWindow();
}

void FlashSaleButtonScript::OpenWindow() {
    if (rw::core::GameFlow* flow = Flow()) {
        flow->OpenPrefabCacheForm(FORM_ID::FLASH_SALE_WINDOW, false);
    }
}

bool FlashSaleButtonScript::CheckSaleWindowShowingNeeded() const {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Settings || !gm->GameData) {
        return false;
    }
    const rw::profile::UserData& player = gm->Player();
    const rw::profile::GameData& data = *gm->GameData;
    // A running flash sale not yet shown decides alone: if the look-ahead finds a timed sale, the
    // answer is false, and the timed sales below are not considered.
    if (!player.FlashSaleShown && NowUtc() < player.FlashSaleEndTime) {
        return data.GetActiveTimedSales(kTimedSaleLookAheadHours).empty();
    }
    if (TimedSalesUnlocked(player)) {
        const auto timed = data.GetActiveTimedSales(0);
        if (!timed.empty()) {
            // The key joins the item's name and the start time, so the same item on sale again
            // from another start counts as a new sale.
            return !player.IsTimedSaleShown(rw::profile::EnumName(timed.front().ShopItemType) +
                                            std::to_string(timed.front().StartTimestamp));
        }
    }
    return false;
}

void FlashSaleButtonScript::Handle() {
    // Removing before adding keeps a single entry when Handle runs again, as it does after waiting
    // for other windows.
    rw::core::EventManager::OnHideWindowEvent -=
        MethodContainer(this, &FlashSaleButtonScript::OnHideWindowEvent);
    rw::core::EventManager::OnHideWindowEvent +=
        MethodContainer(this, &FlashSaleButtonScript::OnHideWindowEvent);
    ReInit();
    rw::core::GameFlow* flow = Flow();
    if (!CheckSaleWindowShowingNeeded() || !flow || !FlashSaleWindowUIController::OfferRuns()) {
        link.runNextChain = true;
    } else if (flow->IsSomeWindow()) {
        SubscribeWaitForWindows();
    } else {
        eng::Log::Info(OpenedLogText);
        OpenWindow();
    }
    // One coroutine at a time: a repeated Handle joins the wait already under way, so the next
    // link is not called twice for it.
    if (!_handOverWaiting) {
        _handOverWaiting = true;
        StartCoroutine(WaitAndHandOver());
    }
}

eng::Routine FlashSaleButtonScript::WaitAndHandOver() {
    co_await eng::WaitUntil{[this] { return link.runNextChain; }};
    // Cleared before the next link runs, so that a Handle call arriving from there can start a new
    // wait.
    _handOverWaiting = false;
    if (rw::core::IChainHandler* next = link.nextHandler.Get()) {
        next->Handle();
    }
}

void FlashSaleButtonScript::SubscribeWaitForWindows() {
    const eng::Handle<FlashSaleButtonScript> self(this);
    const char* tag = &_waitHandlerTag;
    // The tag's address is the identity under which the entry is added and removed; the empty
    // function only fills the parameter. A separate tag keeps this entry apart from the one
    // registered under the object itself.
    rw::core::EventManager::OnHideWindowEvent -= MethodContainer(tag, [](const rw::core::EventDataPtr&) {});
    rw::core::EventManager::OnHideWindowEvent +=
        MethodContainer(tag, [self, tag](const rw::core::EventDataPtr&) {
            rw::core::GameFlow* flow = Flow();
            if (flow && flow->IsSomeWindow()) {
                return;
            }
            // Removed before Handle is called, because Handle may find another window open and
            // subscribe again under the same tag; removing afterwards would drop that new entry.
            rw::core::EventManager::OnHideWindowEvent -=
                MethodContainer(tag, [](const rw::core::EventDataPtr&) {});
            if (FlashSaleButtonScript* script = self.Get()) {
                script->Handle();
            }
        });
}

void FlashSaleButtonScript::UnsubscribeAll() {
    rw::core::EventManager::OnHideWindowEvent -=
        MethodContainer(this, &FlashSaleButtonScript::OnHideWindowEvent);
    const char* tag = &_waitHandlerTag;
    rw::core::EventManager::OnHideWindowEvent -= MethodContainer(tag, [](const rw::core::EventDataPtr&) {});
}

void FlashSaleButtonScript::OnHideWindowEvent(const rw::core::EventDataPtr&) {
    rw::core::GameFlow* flow = Flow();
    if (!flow || !flow->IsActivePopUp()) {
        return;
    }
    // Away from the main menu the link stops listening and does not release the chain.
    if (flow->CurrentScene() != SCENE_ID::MAINMENU) {
        UnsubscribeAll();
        return;
    }
    // The button is refreshed first; setting the flag then lets the waiting coroutine hand over.
    ReInit();
    link.runNextChain = true;
}

// ---------------------------------------------------------------- developer key

void FlashSaleButtonScript::Update() {
#if RUNEWICK_DEV_TOOLS
    // Ctrl+F starts a flash sale of one hour from now, as the shop tutorial does, and offers
    // its window again: for checking the button and the window without playing to the tutorial.
    // Ctrl+Shift+F makes it a sale of 15 seconds, to watch the countdown reach its end.
    const eng::Input& input = eng::Engine::Current().input();
    if ((input.GetKey(eng::Key::LeftCtrl) || input.GetKey(eng::Key::RightCtrl)) &&
        input.GetKeyDown(eng::Key::F)) {
        GameManager* gm = GameManager::Instance();
        if (gm && gm->Settings) {
            const bool shortSale = input.GetKey(eng::Key::LeftShift) || input.GetKey(eng::Key::RightShift);
            rw::profile::UserData& player = gm->Player();
            player.FlashSaleEndTime =
                NowUtc() + (shortSale ? 15 * eng::DateTime::TicksPerSecond : eng::DateTime::TicksPerHour);
            player.FlashSaleShown = false;
            // Both flags are reset so that ReInit reads the new end time and takes the time left
            // from it, even if a sale without a countdown was showing.
            _isWorking = false;
            tsInited = false;
            ReInit();
            eng::Log::Info(shortSale ? "Developer key: flash sale started for 15 seconds"
                                     : "Developer key: flash sale started for one hour");
        }
    }
#endif
}

} // namespace rw::economy
