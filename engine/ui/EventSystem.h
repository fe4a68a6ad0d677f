#pragma once
// Pointer events for the UI canvas: hit testing, and delivery to handler interfaces.
//
// One EventSystem per scene; the first enabled one of the run is current() and only it
// processes input. Once per frame, in its Update, it lays the canvases out, then reads
// eng::Input's primary pointer (button 0, window pixels, y down) and:
//   1. raycasts: the topmost raycast target under the pointer wins (UiSystem::RaycastAll:
//      later batches over earlier ones, later draws over earlier; only active, enabled
//      graphics with raycastTarget, on a canvas with a GraphicRaycaster, not under a
//      CanvasGroup with blocksRaycasts false, inside every mask above them). A target
//      without handlers still takes the pointer: a full-screen blocker eats clicks.
//   2. enter/exit: when the hit object changes, objects of the old hit's chain up to the
//      common ancestor get OnPointerExit (deepest first), then the new chain gets
//      OnPointerEnter (deepest first); a window therefore stays entered while the pointer
//      moves over its buttons.
//   3. press (button went down this frame): the selection is dropped unless the hit's
//      select handler is the selected object; OnPointerDown goes to the nearest handler at or
//      above the hit (that object is the press; without one the nearest click handler is);
//      the nearest drag handler gets OnInitializePotentialDrag.
//   4. drag (pointer moved while pressed, also in the frame of the release): once it has
//      moved pixelDragThreshold pixels from the press (at once when the handler cleared
//      useDragThreshold) the drag handler gets OnBeginDrag, then OnDrag on every move. A drag
//      taken by another object than the press cancels the press: that object gets
//      OnPointerUp and no click follows (a button inside a scroll list).
//   5. release: OnPointerUp to the press; OnPointerClick to it when the nearest click
//      handler under the pointer now is the same object (down and up on the same object);
//      OnDrop under the pointer and OnEndDrag to the drag handler when a drag ran.
//   6. wheel: OnScroll to the nearest scroll handler.
// "Nearest" means the object itself or the closest parent with an active, enabled component
// implementing the interface; every such component of that object is called. Handlers may
// destroy or deactivate objects; the system holds weak handles between frames.
//
// Pointer positions in PointerEventData are screen pixels, y down, like eng::Input;
// RectTransformUtility turns them into local points.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class EventSystem;

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0; // the primary pointer, also touch 0
    InputButton button = InputButton::Left;
    Vec2 position;
    Vec2 delta; // since the last frame
    Vec2 pressPosition;
    Vec2 scrollDelta;
    int clickCount = 0;
    double clickTime = 0; // unscaled seconds of the last press
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* lastPress = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<GameObject*> hovered;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};

// Delivery helpers; see the header comment for "nearest".
struct ExecuteEvents {
    template <typename I> static bool CanHandle(const GameObject* target) {
        if (!target) {
            return false;
        }
        for (const auto& c : target->components()) {
            if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) {
                return true;
            }
        }
        return false;
    }

    template <typename I> static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->parent()) {
            if (CanHandle<I>(o)) {
                return o;
            }
        }
        return nullptr;
    }

    // Calls fn on every live handler component of target; true when one was called.
    template <typename I> static bool Execute(GameObject* target, const std::function<void(I&)>& fn) {
        if (!target) {
            return false;
        }
        std::vector<ObjectId> ids;
        for (const auto& c : target->components()) {
            if (dynamic_cast<I*>(c.get())) {
                ids.push_back(c->GetObjectId());
            }
        }
        bool handled = false;
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(ResolveObject(id));
            if (c && !c->IsDestroying() && c->isActiveAndEnabled()) {
                fn(*dynamic_cast<I*>(c));
                handled = true;
            }
        }
        return handled;
    }

    // Execute on the nearest handler at or above start; returns that object.
    template <typename I>
    static GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(I&)>& fn) {
        GameObject* target = GetEventHandler<I>(start);
        Execute<I>(target, fn);
        return target;
    }
};

class EventSystem final : public Component {
public:
    static constexpr double kDoubleClickSeconds = 0.3;

    // The event system that processes input this run, or null.
    static EventSystem* current();

    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    // Sends OnDeselect to the old selection and OnSelect to the new one.
    void SetSelectedGameObject(GameObject* selected);

    // Whether a raycast target lies under the pointer now (a fresh raycast, so it is right
    // whether it is asked before or after this frame's processing).
    bool IsPointerOverGameObject() const;
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const {
        return UiSystem::RaycastAll(screenPoint);
    }

    // The pointer as the last processing left it (weak: null once the objects are gone).
    GameObject* pointerEnter() const { return _enter.Get(); }
    GameObject* pointerPress() const { return _press.Get(); }
    GameObject* pointerDrag() const { return _drag.Get(); }
    bool dragging() const { return _data.dragging; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Restore();
    void Store();
    void HandleEnterExit(GameObject* newEnter);
    void ProcessPress(GameObject* hit);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit);

    PointerEventData _data;
    Handle<GameObject> _enter, _press, _rawPress, _drag, _lastPress;
    std::vector<Handle<GameObject>> _hovered;
    Handle<GameObject> _selected;
    bool _selectionGuard = false;
    bool _hasLastPosition = false;
    Vec2 _lastPosition;
};

// Per-object pointer callbacks configured in code (windows' enter/exit tracking, tooltips).
// It answers every pointer event type, with or without entries for it, so a trigger on an
// object stops those events there instead of letting them reach a parent.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag
};

class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };

    // In order; every entry of a type runs for that event. References into the list are
    // invalidated by adding entries.
    std::vector<Entry> triggers;

    // Appends an entry with one listener; returns the listener's id within that entry.
    int AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener);

    void OnPointerEnter(PointerEventData& data) override { Raise(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Raise(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Raise(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }
    void OnDrop(PointerEventData& data) override { Raise(EventTriggerType::Drop, data); }
    void OnScroll(PointerEventData& data) override { Raise(EventTriggerType::Scroll, data); }

private:
    void Raise(EventTriggerType type, PointerEventData& data);
};

} // namespace eng
