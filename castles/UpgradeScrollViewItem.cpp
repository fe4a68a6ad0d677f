/*
 * Turns one castle element's saved state into what its tile shows and how the tile reacts to the
 * pointer. InitItem reads the profile and picks the chained or unchained look. The slide methods
 * then block input by setting ItemState to Disabled, and their completion callbacks set it back to
 * Normal, except after a hide. Animations capture handles rather than raw pointers and look them
 * up again when they fire, since the object may be gone by then. Fades kill the previous tween on
 * the same target first, so the newest request wins.
 */
#include "castles/UpgradeScrollViewItem.h"

#include <algorithm>
#include <any>

#include "castles/CastlesUpgradesController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "profile/UserData.h"
#include "tutorials/ArrowScript.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/WindowFlow.h"

namespace rw::castles {

namespace {

// The root object, or null once it has gone (at quit its components outlive it briefly).
rw::core::GameManager* LiveRoot() {
    // IsQuitting is asked first, so Instance() is not called during shutdown. Callers must handle
    // the null.
    return rw::core::GameManager::IsQuitting() ? nullptr : rw::core::GameManager::Instance();
}

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using MethodContainer = rw::core::MethodContainer;

constexpr float kHighlightAlpha = 0.6f;
// The arrow's distance above the centre of the tile it points at, in the canvas's units: half
// the tile, half the arrow and a margin, so the arrow points down at the tile's top edge.
constexpr float kArrowOffset = 140.0f;

// Null whenever the root is gone, so each caller tests the result before touching the profile.
rw::profile::UserData* Player() {
    GameManager* gm = LiveRoot();
    return gm ? &gm->Player() : nullptr;
}

// A missing root, helper or tutorials manager counts as "not activated".
bool TutorialsActivated() {
    GameManager* gm = LiveRoot();
    if (!gm || !gm->projectHelper) {
        return false;
    }
    const rw::tutorials::MainTutorialsManager* tutorials = gm->projectHelper->tutorialsManager.Get();
    return tutorials && tutorials->TutorialsActivated;
}

} // namespace

void UpgradeScrollViewItem::Awake() {
    // The tile's references default to its own object where the template leaves them out.
    if (!Obj) {
        Obj = &gameObject();
    }
}

void UpgradeScrollViewItem::OnEnable() {
    // On a tile not yet initialised the element id is still -1, so no state entry is found and
    // this request does nothing.
    ChangeAvailableParticleState(true, SHOW_HIDE_TIME);
}

void UpgradeScrollViewItem::OnDisable() {
    ChangeAvailableParticleState(false, SHOW_HIDE_TIME);
}

void UpgradeScrollViewItem::OnDestroy() {
    if (_subscribedToTutorialStart) {
        // The removal has to name the same object and method as the subscription in InitArrow. The
        // flag skips it for tiles that never subscribed.
        EventManager::OnTutorialStarted -= MethodContainer(this, &UpgradeScrollViewItem::RemoveArrow);
        _subscribedToTutorialStart = false;
    }
}

// upgradeElementID is an index into upgradesStates, checked at both ends. The result points into
// that vector, so do not keep it across anything that may resize the vector.
rw::profile::CastleData::UpgradeState* UpgradeScrollViewItem::currentStateOfUpgradeElement() const {
    rw::profile::UserData* player = Player();
    if (!player || upgradeElementID < 0) {
        return nullptr;
    }
    rw::profile::CastleData* castle = player->FindCastleById(_castleId);
    if (!castle || upgradeElementID >= static_cast<int>(castle->upgradesStates.size())) {
        return nullptr;
    }
    return &castle->upgradesStates[static_cast<size_t>(upgradeElementID)];
}

// The price is looked up by UpgradeName at each call. The label is only rewritten in InitItem and
// UnlockEnd, so it does not follow a later price change by itself. Without a controller or
// progress the price is 0.
int UpgradeScrollViewItem::Price() const {
    GameManager* gm = LiveRoot();
    CastlesUpgradesController* controller = gm ? gm->castlesUpgradesController.Get() : nullptr;
    CastleProgress* progress = controller ? controller->Progress() : nullptr;
    return progress ? progress->GetUpgradePrice(UpgradeName) : 0;
}

// The tween target for the tile's alpha fades. SlideTo kills the tweens on Obj, so a fade tagged
// with the icon's object survives the slide started right after it.
eng::GameObject* UpgradeScrollViewItem::IconObject() const {
    return Icon ? &Icon->gameObject() : &gameObject();
}

void UpgradeScrollViewItem::SetPriceShown(bool shown) {
    if (eng::CanvasGroup* group = PriceGroup.Get()) {
        group->gameObject().SetActive(shown);
    }
}

void UpgradeScrollViewItem::InitItem(const std::string& upgradeName, const std::string& sprite, int order,
                                     int castleId, bool unchaining) {
    UpgradeName = upgradeName;
    _castleId = castleId;
    upgradeElementID = order;
    // The ids must be set before this lookup, which reads both of them. A missing entry is treated
    // as locked, so the tile comes up chained.
    const rw::profile::CastleData::UpgradeState* state = currentStateOfUpgradeElement();
    const ElementState elementState = state ? state->elementState : ElementState::locked;
    const bool bought = elementState == ElementState::waitingForQueue || elementState == ElementState::finished;
    if (eng::GameObject* check = CheckMark.Get()) {
        check->SetActive(bought);
    }
    // This must come before the chain choice: ChainForce hides the price again, while UnchainForce
    // leaves it as set here.
    SetPriceShown(!bought);
    Upgraded = bought;
    // With `unchaining`, an element that is available or waitingForQueue also starts chained, so
    // that TryUnchain has a chain to break. Without it only a locked element is chained. A
    // finished one never is.
    const bool chain = elementState == ElementState::locked ||
                       (unchaining && elementState != ElementState::finished);
    if (chain) {
        ChainForce();
    } else {
        UnchainForce();
    }
    _order = order;
    if (eng::UiImage* icon = Icon.Get()) {
        // An empty name clears the sprite, so a reused tile does not keep the icon of its previous
        // element.
        icon->sprite = sprite.empty() ? eng::Sprite{} : eng::Sprite::FromTexture(sprite);
    }
    if (eng::GameObject* obj = Obj.Get()) {
        obj->SetActive(true);
    }
    // Tiles are reused, so the highlight, the alpha that HideItem faded to 0 and the hover flag
    // are all reset here.
    HideHighlightForce();
    if (eng::CanvasGroup* group = Group.Get()) {
        group->alpha = 1;
    }
    if (eng::Text* price = PriceText.Get()) {
        price->text = std::to_string(Price());
    }
    _isOver = false;
}

void UpgradeScrollViewItem::ChainForce() {
    if (eng::ParticleSystem* embers = availableUpgradeEmbers.Get()) {
        // Drops a delayed start still pending from ChangeAvailableParticleState. Otherwise the
        // embers could light up on a tile that is already chained.
        eng::Tweens::Kill(&embers->gameObject());
        embers->Stop(true);
        embers->gameObject().SetActive(false);
    }
    ItemState = UpgradeItemState::Disabled;
    _chained = true;
    for (eng::UiImage* image : {Chain.Get(), Lock.Get()}) {
        if (image) {
            image->color = {1, 1, 1, 1};
            image->gameObject().SetActive(true);
        }
    }
    SetPriceShown(false);
    if (eng::CanvasGroup* group = Group.Get()) {
        group->interactable = false;
    }
}

void UpgradeScrollViewItem::UnchainForce() {
    ItemState = UpgradeItemState::Normal;
    _chained = false;
    for (eng::UiImage* image : {Chain.Get(), Lock.Get()}) {
        if (image) {
            image->gameObject().SetActive(false);
        }
    }
    if (eng::CanvasGroup* group = Group.Get()) {
        group->interactable = true;
    }
}

// The tween is killed before the alpha is cleared, or a fade still running would write its own
// value over the 0.
void UpgradeScrollViewItem::HideHighlightForce() {
    if (eng::UiImage* highlight = Highlight.Get()) {
        eng::Tweens::Kill(&highlight->gameObject());
        highlight->color = {1, 1, 1, 0};
        highlight->SetEnabled(false);
    }
}

void UpgradeScrollViewItem::ShowHighlight() {
    eng::UiImage* highlight = Highlight.Get();
    if (!highlight) {
        return;
    }
    eng::Tweens::Kill(&highlight->gameObject());
    highlight->SetEnabled(true);
    const float a = highlight->color.a;
    const eng::Handle<eng::UiImage> target(highlight);
    // The time shrinks with the alpha still to cover: from 0 it is (0.6 - 0 + 0.4) * 0.4 = 0.4 s,
    // from 0.3 it is 0.28 s. The lower bound of 0 matters only if the alpha starts above 1.
    eng::Tweens::Value(a, kHighlightAlpha, std::max(0.0f, (kHighlightAlpha - a + 0.4f) * HIGHLIGHT_TIME),
                       [target](float v) {
                           if (eng::UiImage* h = target.Get()) {
                               h->color.a = v;
                           }
                       })
        .SetTarget(&highlight->gameObject());
}

void UpgradeScrollViewItem::HideHighlight() {
    eng::UiImage* highlight = Highlight.Get();
    if (!highlight) {
        return;
    }
    eng::Tweens::Kill(&highlight->gameObject());
    const float a = highlight->color.a;
    const eng::Handle<eng::UiImage> target(highlight);
    // Mirrors ShowHighlight: from alpha 0.6 the fade takes (0.6 + 0.4) * 0.4 = 0.4 s, from 0.1 it
    // takes 0.2 s. The image is disabled only at the end, so the fade stays visible.
    eng::Tweens::Value(a, 0.0f, (a + 0.4f) * HIGHLIGHT_TIME,
                       [target](float v) {
                           if (eng::UiImage* h = target.Get()) {
                               h->color.a = v;
                           }
                       })
        .SetTarget(&highlight->gameObject())
        .OnComplete([target] {
            if (eng::UiImage* h = target.Get()) {
                h->SetEnabled(false);
            }
        });
}

// Replaces whatever tween is running on Obj, so two slides never pull the tile to different
// places. Without Obj, `done` is not called, and a tile its caller set to Disabled stays that way.
void UpgradeScrollViewItem::SlideTo(float toX, std::function<void()> done) {
    eng::GameObject* obj = Obj.Get();
    if (!obj) {
        return;
    }
    eng::Tweens::Kill(obj);
    eng::Tweens::MoveLocalX(obj->transform(), toX, SCROLL_SPEED).OnComplete(std::move(done));
}

void UpgradeScrollViewItem::ShowItem(eng::Vec3 fromPos, float toX) {
    if (eng::GameObject* obj = Obj.Get()) {
        obj->transform().localPosition = fromPos;
        obj->SetActive(true);
    }
    // While Disabled, hovering changes nothing but _isOver. The completion below uses that flag to
    // show the highlight if the pointer arrived during the slide.
    ItemState = UpgradeItemState::Disabled;
    if (eng::CanvasGroup* group = Group.Get()) {
        group->alpha = 0;
        eng::Tweens::Kill(IconObject());
        const eng::Handle<eng::CanvasGroup> target(group);
        eng::Tweens::Value(0.0f, 1.0f, SHOW_HIDE_TIME,
                           [target](float a) {
                               if (eng::CanvasGroup* g = target.Get()) {
                                   g->alpha = a;
                               }
                           })
            .SetTarget(IconObject());
    }
    const eng::Handle<UpgradeScrollViewItem> self(this);
    SlideTo(toX, [self] {
        if (UpgradeScrollViewItem* item = self.Get()) {
            item->ItemState = UpgradeItemState::Normal;
            if (item->_isOver && !item->_chained) {
                item->ShowHighlight();
            }
        }
    });
}

void UpgradeScrollViewItem::HideItem(float toX) {
    ItemState = UpgradeItemState::Disabled;
    if (eng::CanvasGroup* group = Group.Get()) {
        // Nothing in ShowItem turns this back on. A hidden tile becomes interactable again through
        // InitItem, when that picks the unchained look, or through UnlockEnd.
        group->interactable = false;
    }
    // The embers go out after 0.2 s, just before the 0.25 s slide ends and deactivates the tile.
    ChangeAvailableParticleState(false, SHOW_HIDE_TIME);
    if (eng::CanvasGroup* group = Group.Get()) {
        const float a = group->alpha;
        eng::Tweens::Kill(IconObject());
        const eng::Handle<eng::CanvasGroup> target(group);
        // Scaled by the current alpha, so a tile caught halfway through its fade-in (alpha 0.5)
        // takes 0.1 s instead of 0.2 s.
        eng::Tweens::Value(a, 0.0f, a * SHOW_HIDE_TIME,
                           [target](float v) {
                               if (eng::CanvasGroup* g = target.Get()) {
                                   g->alpha = v;
                               }
                           })
            .SetTarget(IconObject());
    }
    const eng::Handle<eng::GameObject> obj(Obj.Get());
    SlideTo(toX, [obj] {
        if (eng::GameObject* o = obj.Get()) {
            o->SetActive(false);
        }
    });
}

void UpgradeScrollViewItem::MoveToPos(float toX) {
    ItemState = UpgradeItemState::Disabled;
    const eng::Handle<UpgradeScrollViewItem> self(this);
    SlideTo(toX, [self] {
        if (UpgradeScrollViewItem* item = self.Get()) {
            item->ItemState = UpgradeItemState::Normal;
        }
    });
    // The arrow rides along and goes once its tile no longer carries the panel's arrow.
    if (eng::GameObject* arrowObject = _arrow.Get()) {
        // The arrow is a child of the panel, not of the tile, so it needs its own slide with the
        // same target and duration. The id is compared at the end of the slide because another
        // tile may have claimed the arrow by then.
        eng::Tweens::MoveLocalX(arrowObject->transform(), toX, SCROLL_SPEED).OnComplete([self] {
            UpgradeScrollViewItem* item = self.Get();
            rw::profile::UserData* player = Player();
            if (item && player && item->upgradeElementID != player->RestorePanelArrowId) {
                item->DestroyArrow();
            }
        });
    }
}

// Changes only the tile's look; the purchase itself is not recorded here. UnlockEnd reads Upgraded
// to keep the price of a bought tile hidden.
void UpgradeScrollViewItem::BuyAnimation() {
    if (eng::GameObject* check = CheckMark.Get()) {
        check->SetActive(true);
    }
    Upgraded = true;
    SetPriceShown(false);
    ChangeAvailableParticleState(false, SHOW_HIDE_TIME);
}

void UpgradeScrollViewItem::PlayNoMoneyAnimation() {
    eng::Text* price = PriceText.Get();
    rw::ui::PlayUiSound("no_more_moves");
    if (!price) {
        return;
    }
    // A flash cut short leaves the text partly red, so the colour goes back to white before a new
    // one starts.
    eng::Tweens::Kill(&price->gameObject());
    price->color = {1, 1, 1, 1};
    const eng::Handle<eng::Text> target(price);
    // Green and blue run from 1 to 0 and back, turning white text red. Six yoyo loops of 0.1 s
    // make three flashes in 0.6 s and end on white.
    eng::Tweens::Value(1.0f, 0.0f, SHOW_HIDE_PRICE_TIME,
                       [target](float v) {
                           if (eng::Text* t = target.Get()) {
                               t->color = {1, v, v, 1};
                           }
                       })
        .SetLoops(6, eng::LoopType::Yoyo)
        .SetTarget(&price->gameObject());
}

void UpgradeScrollViewItem::ChangeAvailableParticleState(bool state, float delay) {
    // Embers only ever start for an element on sale; they always go out when asked, so a tile
    // bought a moment ago (its state already changed by the purchase) does not keep them.
    const rw::profile::CastleData::UpgradeState* entry = currentStateOfUpgradeElement();
    // A refused start returns before the kill below, so it leaves any pending request in place.
    if (state && (!entry || entry->elementState != ElementState::available)) {
        return;
    }
    eng::ParticleSystem* embers = availableUpgradeEmbers.Get();
    if (!embers) {
        return;
    }
    eng::GameObject* embersObject = &embers->gameObject();
    // Only the latest request counts: an earlier delayed start or stop that has not fired yet is
    // dropped.
    eng::Tweens::Kill(embersObject);
    // Affordability is read now: a later change of gold needs a new request.
    rw::profile::UserData* player = Player();
    // A start request the player cannot pay for turns into a stop: with 400 gold and a price of
    // 500 the embers are put out.
    const bool show = state && player && player->Gold >= Price();
    const eng::Handle<eng::ParticleSystem> target(embers);
    eng::Tweens::DelayedCall(delay, [target, show] {
        eng::ParticleSystem* e = target.Get();
        if (!e) {
            return;
        }
        if (show) {
            e->gameObject().SetActive(true);
            e->Play();
        } else {
            e->Stop(true);
            e->gameObject().SetActive(false);
        }
    }).SetTarget(embersObject);
}

// Meant to be chained from tile to tile, feeding each result into the next call. Starting at 0,
// three chained tiles break at 0, 0.5 and 1.0 s, and the last call returns 1.5. An unchained tile
// passes the delay on unchanged.
float UpgradeScrollViewItem::TryUnchain(float delay) {
    if (!_chained) {
        return delay;
    }
    StartCoroutine(Unchain(delay));
    return delay + UNCHAIN_TIME;
}

// The chain and lock vanish after `delay`, but the tile counts as chained for one more second,
// until UnlockEnd. That is longer than UNCHAIN_TIME, so neighbouring tiles overlap.
eng::Routine UpgradeScrollViewItem::Unchain(float delay) {
    co_await eng::WaitSeconds{delay};
    eng::Vec3 at{};
    eng::GameObject* holder = nullptr;
    for (eng::UiImage* image : {Chain.Get(), Lock.Get()}) {
        if (image) {
            image->gameObject().SetActive(false);
        }
    }
    if (eng::UiImage* chain = Chain.Get()) {
        at = chain->transform().position();
        holder = &chain->gameObject();
        // Climbs at most three parents, stopping early at the top of the hierarchy. The chain's
        // own object was deactivated just above, so the effect is hung on an ancestor instead and
        // then moved to the chain's position.
        for (int up = 0; up < 3 && holder->parent(); ++up) {
            holder = holder->parent();
        }
    }
    if (!UnlockEffectTemplate.empty() && holder) {
        if (eng::GameObject* effect = eng::Templates::Instantiate(UnlockEffectTemplate, holder)) {
            effect->transform().SetPosition(at);
            const eng::Handle<eng::GameObject> effectHandle(effect);
            eng::Tweens::DelayedCall(UNLOCK_EFFECT_LIFETIME, [effectHandle] {
                if (eng::GameObject* e = effectHandle.Get()) {
                    eng::Engine::Current().Destroy(e);
                }
            }).SetTarget(effect);
        }
    }
    rw::ui::PlayUiSound("chains_upgrades");
    co_await eng::WaitSeconds{1.0f};
    UnlockEnd();
}

void UpgradeScrollViewItem::UnlockEnd() {
    _chained = false;
    // A tile that was bought while chained shows no price once the chain is gone.
    SetPriceShown(!Upgraded);
    if (eng::UiImage* highlight = Highlight.Get()) {
        // Starting from alpha 0 gives the ShowHighlight call below its full fade.
        highlight->color = {1, 1, 1, 0};
    }
    if (eng::CanvasGroup* group = Group.Get()) {
        group->alpha = 1;
        group->interactable = true;
    }
    if (eng::Text* price = PriceText.Get()) {
        price->text = std::to_string(Price());
    }
    ChangeAvailableParticleState(true, 0.5f);
    ItemState = UpgradeItemState::Normal;
    // If the pointer came in while the tile was chained, OnEnterSelector kept quiet, so the
    // highlight and the enter report are made up for here.
    if (_isOver) {
        ShowHighlight();
        Report("OnNormalItemEnter", true);
    }
}

void UpgradeScrollViewItem::Report(const char* operation, bool withItem) {
    eng::GameObject* panel = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    if (!panel) {
        return;
    }
    if (withItem) {
        // The payload is an UpgradeScrollViewItem pointer inside std::any, so the receiver must
        // cast to exactly that type. A panel without a method of this name is simply not called.
        panel->SendMessage(operation, std::any(this), eng::SendMessageOptions::DontRequireReceiver);
    } else {
        panel->SendMessage(operation, eng::SendMessageOptions::DontRequireReceiver);
    }
}

void UpgradeScrollViewItem::OnPointerDown(eng::PointerEventData&) { OnDownSelector(); }
void UpgradeScrollViewItem::OnPointerEnter(eng::PointerEventData&) { OnEnterSelector(); }
void UpgradeScrollViewItem::OnPointerExit(eng::PointerEventData&) { OnExitSelector(); }

void UpgradeScrollViewItem::OnDownSelector() {
    if (enabled() && ItemState == UpgradeItemState::Normal) {
        Report("OnNormalItemClicked", true);
    }
}

void UpgradeScrollViewItem::OnEnterSelector() {
    // Recorded before the test, even for a chained or sliding tile, because ShowItem and UnlockEnd
    // look at it later.
    _isOver = true;
    if (!_chained && enabled() && ItemState == UpgradeItemState::Normal) {
        ShowHighlight();
        Report("OnNormalItemEnter", true);
    }
}

void UpgradeScrollViewItem::OnExitSelector() {
    _isOver = false;
    if (!_chained && enabled() && ItemState == UpgradeItemState::Normal) {
        HideHighlight();
        Report("OnNormalItemExit", false);
    }
}

void UpgradeScrollViewItem::InitArrow() {
    if (TutorialsActivated()) {
        // InitArrow may run repeatedly on one tile. The flag keeps it to one subscription, which
        // the single removal in OnDestroy matches.
        if (!_subscribedToTutorialStart) {
            EventManager::OnTutorialStarted += MethodContainer(this, &UpgradeScrollViewItem::RemoveArrow);
            _subscribedToTutorialStart = true;
        }
        auto data = std::make_shared<rw::core::EventData>("OnArrowShowingFinished");
        data->Set(Keys::stopArrows, true);
        EventManager::Current().CallOnArrowShowingFinished(data);
        return;
    }
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    // A positive stored id lets only lower tiles take the arrow over: with 3 stored, tile 2 may
    // claim it, while tiles 3 and 4 stop here.
    if (player->RestorePanelArrowId > 0 && upgradeElementID >= player->RestorePanelArrowId) {
        return;
    }
    // This looks at the player's current castle rather than the tile's _castleId. The hint appears
    // only while that castle's first element is waitingForQueue, and only if this tile has no
    // arrow yet.
    const rw::profile::CastleData* castle = player->FindCastleById(player->CurrentCastle);
    if (_arrow || !castle || castle->upgradesStates.empty() ||
        castle->upgradesStates[0].elementState != ElementState::waitingForQueue) {
        return;
    }
    GameManager* gm = LiveRoot();
    const rw::core::UIPrefabCache* cache =
        gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> arrowTemplate = cache ? cache->Load("ArrowUI") : nullptr;
    eng::GameObject* panel = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
    if (!arrowTemplate || !panel) {
        eng::Log::Info("Restore panel: no ArrowUI template in the scene's template cache; no hint arrow");
        return;
    }
    eng::GameObject* arrowObject = eng::Templates::Instantiate(*arrowTemplate, panel);
    if (!arrowObject) {
        return;
    }
    arrowObject->SetActive(true);
    arrowObject->SetName("Arrow" + std::to_string(upgradeElementID));
    // At a tile scale of 0.01, for example, the offset of 140 canvas units becomes 1.4 world
    // units.
    if (auto* script = arrowObject->GetComponent<rw::tutorials::ArrowScript>()) {
        // The arrow is placed in world units: on the menu's camera canvas a canvas unit is a
        // small fraction of one, so the offset is scaled by the tile's own scale.
        script->ShowArrowAsSimple(rw::core::UIConsts::ArrowType::Down, &gameObject(),
                                  kArrowOffset * transform().lossyScale().y);
    }
    _arrow = arrowObject;
    // Claims the arrow for this tile. A tile that held it before sees the changed id at the end of
    // its next MoveToPos and destroys its own arrow.
    player->RestorePanelArrowId = upgradeElementID;
}

// Resetting the handle lets InitArrow create a new arrow later. RestorePanelArrowId is left as it
// is.
void UpgradeScrollViewItem::DestroyArrow() {
    if (eng::GameObject* arrowObject = _arrow.Get()) {
        eng::Engine::Current().Destroy(arrowObject);
    }
    _arrow.Reset();
}

// Adapts DestroyArrow to the event's signature; the event data is not used.
void UpgradeScrollViewItem::RemoveArrow(const rw::core::EventDataPtr&) {
    DestroyArrow();
}

} // namespace rw::castles
