/*
 * Runs one tutorial bubble from set-up to destruction. Both InitPopUp versions fill in the text
 * and flags, place the bubble, add its arrow and end in ShowPopUp; the one with a target does the
 * placing in a routine after a delay and may add a blocker or a catcher for taps. A real tap and
 * the simulated one after the closing wait both go through OnPoupUpClick, which runs the callback
 * and then HidePopUp, whose fade ends by destroying the arrow and the pop-up. The canvas group's
 * alpha and startedHiding decide together whether a tap counts. The arrow factory, template source
 * and registry are shared by the pop-ups.
 */
#include "ui/SimpleInfoPopUp.h"

#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace rw::ui {

using core::UIConsts;

namespace {
// Not owned: whoever installs a factory keeps it alive until it is replaced or set to null. While
// it is null, pop-ups appear without arrows.
ITutorialArrowFactory* g_arrowFactory = nullptr;
SimpleInfoPopUp::TemplateSource g_templateSource;
// Null means the global registry is used when a template is instantiated.
const eng::ComponentTypeRegistry* g_registry = nullptr;
} // namespace

void SetTutorialArrowFactory(ITutorialArrowFactory* factory) {
    g_arrowFactory = factory;
}

ITutorialArrowFactory* CurrentTutorialArrowFactory() {
    return g_arrowFactory;
}

// Lowering (raise false) only switches the override off; the layer and order keep their last
// values. A raycaster is added at most once and is not removed here.
void SetElementUIOrder(eng::Canvas& canvas, bool raise, int sortingOrder, bool withRaycaster) {
    canvas.overrideSorting = raise;
    if (raise) {
        canvas.sortingLayerName = "UITutorials";
        canvas.sortingOrder = sortingOrder;
    }
    if (withRaycaster && !canvas.gameObject().GetComponent<eng::GraphicRaycaster>()) {
        canvas.gameObject().AddComponent<eng::GraphicRaycaster>();
    }
}

void SimpleInfoPopUp::SetTemplateSource(TemplateSource source) {
    g_templateSource = std::move(source);
}

void SimpleInfoPopUp::SetTemplateRegistry(const eng::ComponentTypeRegistry* registry) {
    g_registry = registry;
}

SimpleInfoPopUp::SimpleInfoPopUp() {
    // The strings are the names templates call, so renaming one here breaks the templates that use
    // it. Both tap names lead to the same handler and so to the same guards.
    RegisterCall("OnPoupUpClick", [this] { OnPoupUpClick(); });
    RegisterCall("PopUpImgOnClick", [this] { OnPoupUpClick(); });
    RegisterCall("ShowPopUp", [this] { ShowPopUp(); });
    RegisterCall("HidePopUp", [this] { HidePopUp(); });
}

void SimpleInfoPopUp::SendCallback() {
    if (_actionCallback) {
        _actionCallback();
    }
}

// The final expression reduces to dw / dh: with dw 0.8 and dh 1.0 it gives (0.8 - 1.0) / 1.0 + 1 =
// 0.8. Both sides of the screen must be non-zero, since they are divisors.
float SimpleInfoPopUp::AspectFactor(eng::Vec2 screen) {
    const float dw = UIConsts::DESIGN_RESOLUTION.x / screen.x;
    const float dh = UIConsts::DESIGN_RESOLUTION.y / screen.y;
    if (dw == 1.0f) {
        return 1.0f;
    }
    return (dw - dh) / dh + 1.0f;
}

eng::Vec2 SimpleInfoPopUp::ChooseOffset(const TutorialPopUpData& data) const {
    // An offset of exactly (0, 0) counts as not set, so data cannot ask for no offset at all. One
    // zero side is fine: (0, 5) is used as it stands.
    return data.popupOffset.x == 0 && data.popupOffset.y == 0 ? standardOffset : data.popupOffset;
}

eng::Vec2 SimpleInfoPopUp::OffsetBesideBubble(const TutorialArrowData& arrow) const {
    eng::Vec2 offset = arrow.offset;
    const eng::UiImage* bubble = popUpImg.Get();
    const eng::RectTransform* rect = bubble ? bubble->rectTransform() : nullptr;
    if (!rect) {
        return offset;
    }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    const auto corners = rect->GetWorldCorners();
    // The corners are already in world units, so only the clearance needs the canvas scale. With
    // corners at x 100 and 300, scale 0.5 and a data offset of 10, a sideways arrow gets 10 + 100
    // + 60 * 0.5 = 140.
    const float halfWidth = (corners[2].x - corners[0].x) / 2;
    const float halfHeight = (corners[1].y - corners[0].y) / 2;
    const eng::GameObject* root = UiCanvas();
    const eng::Vec3 scale = root ? root->transform().lossyScale() : eng::Vec3{1, 1, 1};
    // The arrow moves by the offset away from the side it points from, whatever its direction:
    // to the right of its target for an arrow pointing left, above for one pointing down.
    switch (arrow.arrowType) {
    case 1: // pointing left
    case 3: // pointing right
        offset.x += halfWidth + ArrowClearance * scale.x;
        break;
    default: // pointing up or down (an arrow without a direction points down)
        offset.y += halfHeight + ArrowClearance * scale.y;
        break;
    }
    return offset;
}

float SimpleInfoPopUp::Alpha() const {
    const eng::CanvasGroup* group = canvasGroup.Get();
    // Without a canvas group the pop-up counts as fully visible, so the alpha guard in
    // OnPoupUpClick lets taps through at once, and SetAlpha does nothing.
    return group ? group->alpha : 1.0f;
}

void SimpleInfoPopUp::SetAlpha(float alpha) {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = alpha;
    }
}

void SimpleInfoPopUp::PlaceImage(eng::Vec3 world) {
    if (auto* image = popUpImg.Get()) {
        image->gameObject().transform().SetPosition(world);
    }
}

eng::GameObject* SimpleInfoPopUp::UiCanvas() const {
    // The director puts the pop-up under the UI canvas: the outermost canvas above it.
    eng::GameObject* found = nullptr;
    // The walk starts at the parent, so a canvas that Placement adds to the pop-up itself is not
    // taken for the UI canvas. It does not stop at the first hit, which is how the outermost one
    // wins; null when no ancestor has a canvas.
    for (eng::GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<eng::Canvas>()) {
            found = o;
        }
    }
    return found;
}

eng::GameObject* SimpleInfoPopUp::CreateFromCache(std::string_view name, eng::GameObject* parent) const {
    std::shared_ptr<const eng::Template> tmpl;
    // An installed source replaces the cache completely: when it returns null there is no second
    // look in the cache. Any missing link on the cache path also ends in null, and the callers
    // then go on without that piece.
    if (g_templateSource) {
        tmpl = g_templateSource(name);
    } else if (auto* gm = core::GameManager::Instance()) {
        if (auto* helper = gm->projectHelper.Get()) {
            if (auto* cache = helper->prefabCacheLoader.Get()) {
                tmpl = cache->Load(name);
            }
        }
    }
    if (!tmpl) {
        return nullptr;
    }
    return eng::Templates::Instantiate(*tmpl, parent,
                                       g_registry ? *g_registry : eng::ComponentTypeRegistry::Global());
}

void SimpleInfoPopUp::InitPopUp(eng::GameObject* targetObject, const TutorialPopUpData& data, bool _clickable,
                                float apearingDelay) {
    clickable = _clickable;
    allowCompleteActionByClick = data.allowCompleteActionByClick;
    if (auto* label = text.Get()) {
        const std::string localized = core::Localer::GetText(data.textID);
        // Zero means there is no number to insert: the localised text is used unformatted, so a 0
        // cannot be shown this way.
        label->text =
            data.parametrVariable != 0 ? core::FormatText(localized, data.parametrVariable) : localized;
    }
    const eng::Vec2 offset = ChooseOffset(data);
    // Hides the bubble during the delay and, through the alpha guard, makes it ignore taps before
    // it has been placed.
    SetAlpha(0);
    // The routine outlives this call. The target goes in as a handle because it may be destroyed
    // during the delay, and Placement takes the data by value because the caller's object may be
    // gone by then.
    StartCoroutine(Placement(eng::Handle<eng::GameObject>(targetObject), data, offset, apearingDelay));
}

eng::Routine SimpleInfoPopUp::Placement(eng::Handle<eng::GameObject> target, TutorialPopUpData data,
                                        eng::Vec2 offset, float delay) {
    co_await eng::WaitSeconds{delay};
    const float factor = AspectFactor(eng::UiSystem::ScreenSize());
    // The offsets are canvas units and the pop-up is placed in world units: on a camera canvas
    // one canvas unit is far less than one world unit.
    if (const eng::GameObject* root = UiCanvas()) {
        const eng::Vec3 scale = root->transform().lossyScale();
        // For example, an offset of (100, 50) on a canvas scaled by 0.01 becomes (1, 0.5) in world
        // units.
        offset = {offset.x * scale.x, offset.y * scale.y};
    }
    // When the target vanished during the delay, the bubble stays where its template put it, and
    // the rest, fade-in included, still runs.
    if (eng::GameObject* t = target.Get()) {
        const eng::Vec3 tp = t->transform().position();
        switch (data.popupPositioning) {
        case PopupPositioning::Up:
        case PopupPositioning::Left:
            PlaceImage({tp.x + offset.x, tp.y + offset.y, 0});
            break;
        case PopupPositioning::Down:
            PlaceImage({tp.x + offset.x, (tp.y - offset.y) * factor, 0});
            break;
        case PopupPositioning::Right:
            PlaceImage({tp.x - offset.x, tp.y + offset.y, 0});
            break;
        }
    }
    eng::GameObject* canvas = UiCanvas();
    if (data.arrow) {
        eng::GameObject* arrowTarget = nullptr;
        if (canvas && !data.tutorialArrowData.linkedObjectName.empty()) {
            arrowTarget = canvas->FindChild(data.tutorialArrowData.linkedObjectName);
        }
        eng::Vec2 arrowOffset = data.tutorialArrowData.offset;
        // An empty name, one that is not found, or one that resolves to the canvas itself makes
        // the arrow point at the bubble, and only then is the offset recomputed to clear it. A
        // linked object gets the offset from the data unchanged.
        if (!arrowTarget || arrowTarget == canvas) {
            arrowTarget = popUpImg.Get() ? &popUpImg.Get()->gameObject() : &gameObject();
            arrowOffset = OffsetBesideBubble(data.tutorialArrowData);
        }
        if (ITutorialArrowFactory* factory = CurrentTutorialArrowFactory()) {
            if (eng::GameObject* arrow =
                    factory->CreateArrow(arrowTarget, data.tutorialArrowData.arrowType, arrowOffset)) {
                // Remembered so that HidePopUp can tell the arrow to hide and destroy it with the
                // pop-up.
                localArrow = arrow;
                auto* arrowCanvas = arrow->GetComponent<eng::Canvas>();
                if (!arrowCanvas) {
                    arrowCanvas = arrow->AddComponent<eng::Canvas>();
                }
                SetElementUIOrder(*arrowCanvas, true, ArrowOrder, false);
            }
        }
    } else if (allowCompleteActionByClick) {
        // Reached only when no arrow was asked for. The pop-up gets its own raised canvas with a
        // raycaster together with the blocker; if the blocker's template is missing, neither
        // canvas is touched.
        if (eng::GameObject* blocker = CreateFromCache(BlockerTemplate, canvas)) {
            localPopUpRaycastBlocker = blocker;
            auto* own = gameObject().GetComponent<eng::Canvas>();
            if (!own) {
                own = gameObject().AddComponent<eng::Canvas>();
            }
            SetElementUIOrder(*own, true, BlockerOrder, true);
            auto* blockerCanvas = blocker->GetComponent<eng::Canvas>();
            if (!blockerCanvas) {
                blockerCanvas = blocker->AddComponent<eng::Canvas>();
            }
            SetElementUIOrder(*blockerCanvas, true, BlockerOrder, false);
        }
    }
    if (data.closeOnAnyClick) {
        CreateFromCache(InvisibleImageTemplate, &gameObject());
        auto* trigger = gameObject().AddComponent<eng::EventTrigger>();
        const eng::Handle<SimpleInfoPopUp> self(this);
        // Handles are used because the tap runs the tutorial's callback, which may destroy the
        // pop-up or the trigger; the trigger is therefore looked up again after the tap.
        const eng::Handle<eng::EventTrigger> listener(trigger);
        trigger->AddListener(eng::EventTriggerType::PointerClick, [self, listener](eng::PointerEventData&) {
            if (auto* popUp = self.Get()) {
                popUp->OnPoupUpClick();
            }
            if (auto* t = listener.Get()) {
                eng::Engine::Current().Destroy(t);
            }
        });
    }
    ShowPopUp();
}

// Unlike the version with a target, this one works at once and takes position and offset in the
// same units, without canvas scaling or aspect factor, and it inserts no number into the text.
// Down with position (5, 3) and offset (1, 2) puts the bubble at (6, 1, 0).
void SimpleInfoPopUp::InitPopUp(eng::Vec3 position, const TutorialPopUpData& data, bool _clickable) {
    clickable = _clickable;
    if (auto* label = text.Get()) {
        label->text = core::Localer::GetText(data.textID);
    }
    allowCompleteActionByClick = data.allowCompleteActionByClick;
    const eng::Vec2 offset = ChooseOffset(data);
    switch (data.popupPositioning) {
    case PopupPositioning::Up:
        PlaceImage({position.x + offset.x, position.y + offset.y, 0});
        break;
    case PopupPositioning::Down:
        PlaceImage({position.x + offset.x, position.y - offset.y, 0});
        break;
    case PopupPositioning::Left:
        PlaceImage({position.x + offset.x, position.y, 0});
        break;
    case PopupPositioning::Right:
        PlaceImage({position.x - offset.x, position.y, 0});
        break;
    }
    if (data.arrow) {
        if (ITutorialArrowFactory* factory = CurrentTutorialArrowFactory()) {
            // The arrow points at the bubble here, or at the pop-up object when there is no
            // bubble; linkedObjectName is not consulted.
            eng::GameObject* at = popUpImg.Get() ? &popUpImg.Get()->gameObject() : &gameObject();
            localArrow =
                factory->CreateArrow(at, data.tutorialArrowData.arrowType, OffsetBesideBubble(data.tutorialArrowData));
        }
    }
    ShowPopUp();
}

void SimpleInfoPopUp::ShowPopUp() {
    const eng::Handle<SimpleInfoPopUp> self(this);
    // The fade starts from the current alpha and lasts ShowTime whatever that value is. The
    // callbacks hold a handle, so they do nothing once the component is gone.
    eng::Tweens::Value(Alpha(), 1.0f, ShowTime,
                       [self](float a) {
                           if (auto* popUp = self.Get()) {
                               popUp->SetAlpha(a);
                           }
                       })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            auto* popUp = self.Get();
            // Both flags are needed for the automatic close. Otherwise the pop-up stays until a
            // tap is accepted or HidePopUp is called.
            if (popUp && popUp->allowCompleteActionByClick && popUp->clickable) {
                popUp->StartCoroutine(popUp->ClosingWait());
            }
        });
}

eng::Routine SimpleInfoPopUp::ClosingWait() {
    co_await eng::WaitSeconds{UIConsts::POP_UP_AUTOCLOSING_DELAY};
    if (!startedHiding) {
        // The simulated tap passes the same guards as a real one, so it has no effect if the alpha
        // is not 1 or clickable was switched off during the wait.
        OnPoupUpClick();
    }
}

void SimpleInfoPopUp::OnPoupUpClick() {
    // A tap during the fade-in, or a second one during the fade-out, does nothing.
    if (!clickable || Alpha() != 1.0f || startedHiding) {
        return;
    }
    if (eng::GameObject* blocker = localPopUpRaycastBlocker.Get()) {
        eng::Engine::Current().Destroy(blocker);
    }
    // The callback runs before hiding starts, while the pop-up and its arrow still exist.
    SendCallback();
    HidePopUp();
}

void SimpleInfoPopUp::HidePopUp() {
    // Set before the fade begins, so that further taps and a pending ClosingWait are turned away
    // from here on and the callback is not sent again by them.
    startedHiding = true;
    if (eng::GameObject* arrow = localArrow.Get()) {
        // An arrow that does not handle "HideArrow" is accepted; it is still destroyed when the
        // fade ends.
        arrow->SendMessage("HideArrow", eng::SendMessageOptions::DontRequireReceiver);
    }
    const eng::Handle<SimpleInfoPopUp> self(this);
    eng::Tweens::Value(Alpha(), 0.0f, HideTime,
                       [self](float a) {
                           if (auto* popUp = self.Get()) {
                               popUp->SetAlpha(a);
                           }
                       })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (auto* popUp = self.Get()) {
                // Looked up again because the arrow may have gone during the fade. It comes from
                // the factory as a separate object, so it is destroyed explicitly and before the
                // pop-up that holds its handle.
                if (eng::GameObject* arrow = popUp->localArrow.Get()) {
                    eng::Engine::Current().Destroy(arrow);
                }
                eng::Engine::Current().Destroy(&popUp->gameObject());
            }
        });
}

// Makes these fields settable from templates under the given names. A template's clickable value
// matters only when ShowPopUp is called directly, since both InitPopUp versions overwrite it.
void RegisterInfoPopUpComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<SimpleInfoPopUp>("SimpleInfoPopUp")
        .Property("popUpImg", &SimpleInfoPopUp::popUpImg)
        .Property("text", &SimpleInfoPopUp::text)
        .Property("canvasGroup", &SimpleInfoPopUp::canvasGroup)
        .Property("standardOffset", &SimpleInfoPopUp::standardOffset)
        .Property("clickable", &SimpleInfoPopUp::clickable);
}

} // namespace rw::ui
