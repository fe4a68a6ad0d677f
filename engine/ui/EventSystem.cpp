/*
 * Turns the primary pointer's position, button and wheel into handler calls on UI objects. Update
 * drives it: it restores raw pointers from weak handles, raycasts, runs enter/exit, press, drag,
 * release and scroll in that order, and stores the handles again. These steps share their state
 * through _data, whose press, drag and click fields carry over between frames. EventTrigger, at
 * the end, passes the same events to listeners registered in code.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

// Event systems enabled in this run, in the order they were enabled.
struct Registry {
    uint64_t serial = 0;
    std::vector<Handle<EventSystem>> enabled;
};

// A new engine has a different serial, so the list left by an earlier run is dropped on first use.
Registry& Systems() {
    static Registry registry;
    const uint64_t serial = Engine::HasCurrent() ? Engine::Current().Serial() : 0;
    if (registry.serial != serial) {
        registry = Registry{};
        registry.serial = serial;
    }
    return registry;
}

// Returns the closest shared ancestor, which may be a or b itself, or null when either is null or
// they lie in separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent()) {
        for (GameObject* y = b; y; y = y->parent()) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

double Now() {
    return Engine::Current().time().unscaledTime;
}

} // namespace

EventSystem* EventSystem::current() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    for (const auto& h : Systems().enabled) {
        if (EventSystem* s = h.Get(); s && s->isActiveAndEnabled()) {
            return s;
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Systems().enabled;
    std::erase_if(list, [](const Handle<EventSystem>& h) { return !h.Get(); });
    // Added at the back, so a system that is switched off and on again ranks behind those already
    // in the list.
    list.push_back(Handle<EventSystem>(this));
}

void EventSystem::OnDisable() {
    auto& list = Systems().enabled;
    std::erase_if(list, [this](const Handle<EventSystem>& h) { return !h.Get() || h.Get() == this; });
    // A pointer state left behind would deliver a stale release or drag when re-enabled.
    _data = PointerEventData{};
    _enter = _press = _rawPress = _drag = _lastPress = nullptr;
    _hovered.clear();
    _hasLastPosition = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    if (!Engine::HasCurrent()) {
        return false;
    }
    return UiSystem::RaycastTopmost(Engine::Current().input().mousePosition()).gameObject != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (_selectionGuard) {
        return; // a select or deselect handler asked again; the running change wins
    }
    GameObject* old = _selected.Get();
    if (old == selected) {
        return;
    }
    _selectionGuard = true;
    BaseEventData data;
    data.eventSystem = this;
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Switched between the two calls: OnDeselect still sees the old object as current, OnSelect
    // the new one.
    _selected = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    _selectionGuard = false;
}

// An object destroyed since the last frame comes back as null, or is left out of hovered, so the
// frame starts without stale pointers. The press position, click count and dragging flag need no
// restoring, as they stay in _data.
void EventSystem::Restore() {
    _data.eventSystem = this;
    _data.pointerEnter = _enter.Get();
    _data.pointerPress = _press.Get();
    _data.rawPointerPress = _rawPress.Get();
    _data.pointerDrag = _drag.Get();
    _data.lastPress = _lastPress.Get();
    _data.hovered.clear();
    for (const auto& h : _hovered) {
        if (GameObject* o = h.Get()) {
            _data.hovered.push_back(o);
        }
    }
    _data.pointerCurrentRaycast = {};
    _data.pointerPressRaycast = {};
}

void EventSystem::Store() {
    _enter = _data.pointerEnter;
    _press = _data.pointerPress;
    _rawPress = _data.rawPointerPress;
    _drag = _data.pointerDrag;
    _lastPress = _data.lastPress;
    _hovered.clear();
    for (GameObject* o : _data.hovered) {
        _hovered.emplace_back(o);
    }
    // Raycast results hold raw pointers; they are not kept past the frame.
    _data.pointerCurrentRaycast = {};
    _data.pointerPressRaycast = {};
}

void EventSystem::Update() {
    if (current() != this) {
        return;
    }
    Canvas::ForceUpdateCanvases();
    const Input& input = Engine::Current().input();
    const Vec2 position = input.mousePosition();
    Restore();
    _data.position = position;
    // The first frame has no previous position; a zero delta keeps it from counting as movement.
    _data.delta = _hasLastPosition ? position - _lastPosition : Vec2{};
    _data.scrollDelta = input.mouseScrollDelta();
    _data.button = PointerEventData::InputButton::Left;
    _lastPosition = position;
    _hasLastPosition = true;

    _data.pointerCurrentRaycast = UiSystem::RaycastTopmost(position);
    GameObject* hit = _data.pointerCurrentRaycast.gameObject;

    HandleEnterExit(hit);
    if (input.GetMouseButtonDown(0)) {
        ProcessPress(hit);
    }
    // Runs before the release, so movement in the frame the button goes up still reaches the drag
    // handler.
    ProcessDrag();
    if (input.GetMouseButtonUp(0)) {
        ProcessRelease(hit);
    }
    if (_data.scrollDelta.x != 0 || _data.scrollDelta.y != 0) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(_data); });
    }
    Store();
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
    // With the pointer over nothing, or the entered object destroyed, there is no pair of chains
    // to compare, so everything still marked as hovered gets its exit.
    if (!newEnter || !_data.pointerEnter) {
        // Deepest first: the entered chain upwards, then whatever else is still marked.
        std::vector<GameObject*> order;
        for (GameObject* t = _data.pointerEnter; t; t = t->parent()) {
            if (std::find(_data.hovered.begin(), _data.hovered.end(), t) != _data.hovered.end()) {
                order.push_back(t);
            }
        }
        for (GameObject* o : _data.hovered) {
            if (std::find(order.begin(), order.end(), o) == order.end()) {
                order.push_back(o);
            }
        }
        for (GameObject* o : order) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                o, [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
        }
        _data.hovered.clear();
        if (!newEnter) {
            _data.pointerEnter = nullptr;
            return;
        }
    }
    if (_data.pointerEnter == newEnter) {
        return;
    }
    // Moving from button A to button B, both directly inside window W, the common root is W: A
    // gets its exit, B its enter, and W and its parents hear nothing.
    GameObject* commonRoot = FindCommonRoot(_data.pointerEnter, newEnter);
    for (GameObject* t = _data.pointerEnter; t && t != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t,
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
        std::erase(_data.hovered, t);
    }
    _data.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
        _data.hovered.push_back(t);
    }
}

void EventSystem::ProcessPress(GameObject* hit) {
    _data.eligibleForClick = true;
    // A zero delta also makes ProcessDrag return early, so no drag starts in the frame of the
    // press.
    _data.delta = {};
    _data.dragging = false;
    _data.useDragThreshold = true;
    _data.pressPosition = _data.position;
    _data.pointerPressRaycast = _data.pointerCurrentRaycast;

    // Pressing a label inside the selected button finds that button and keeps the selection;
    // pressing elsewhere clears it. Selecting the new object is left to the handlers.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != _selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // An object that only handles clicks still has to count as the press, or ProcessRelease would
    // find nothing to click.
    if (!pressed) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    }
    const double now = Now();
    // The gap is measured from the previous press, not the first: presses on one object, released
    // in between, at 1.0, 1.2 and 1.45 seconds count 1, 2 and 3.
    if (pressed && pressed == _data.lastPress && now - _data.clickTime < kDoubleClickSeconds) {
        ++_data.clickCount;
    } else {
        _data.clickCount = 1;
    }
    _data.clickTime = now;
    _data.pointerPress = pressed;
    _data.rawPointerPress = hit;
    _data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        _data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void EventSystem::ProcessDrag() {
    if (!_data.pointerDrag || !_data.IsPointerMoving()) {
        return;
    }
    if (!_data.dragging) {
        const Vec2 moved = _data.position - _data.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Both sides are squared, so no root is needed: with a threshold of 10, a move of (6, 8)
        // gives 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (!_data.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(_data.pointerDrag,
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
            _data.dragging = true;
        }
    }
    if (!_data.dragging) {
        return;
    }
    // Clearing the press here means ProcessRelease sends no second OnPointerUp and no click. When
    // press and drag are the same object, the press survives and a click can still follow.
    if (_data.pointerPress != _data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(_data.pointerPress,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        _data.eligibleForClick = false;
        _data.pointerPress = nullptr;
        _data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(_data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::ProcessRelease(GameObject* hit) {
    ExecuteEvents::Execute<IPointerUpHandler>(_data.pointerPress,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    // Looked up after OnPointerUp has run, so a click handler that was disabled there gets no
    // click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (_data.pointerPress && _data.pointerPress == clickHandler && _data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            _data.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    const bool dragged = _data.pointerDrag && _data.dragging;
    if (dragged) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(_data); });
    }
    _data.eligibleForClick = false;
    if (_data.pointerPress) {
        _data.lastPress = _data.pointerPress;
    }
    _data.pointerPress = nullptr;
    _data.rawPointerPress = nullptr;
    if (dragged) {
        ExecuteEvents::Execute<IEndDragHandler>(_data.pointerDrag,
                                                [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    }
    // Cleared only after OnEndDrag, whose handlers still see dragging as true; the press is
    // already null by then.
    _data.dragging = false;
    _data.pointerDrag = nullptr;
}

// ---------------------------------------------------------------- EventTrigger

int EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener) {
    // Opens a new entry even when the type already has one, so listeners of a type run in the
    // order they were added.
    Entry entry;
    entry.eventID = type;
    const int id = entry.callback.AddListener(std::move(listener));
    triggers.push_back(std::move(entry));
    return id;
}

// The size is read again on each pass, so an entry that a callback appends for the same type runs
// within this same event.
void EventTrigger::Raise(EventTriggerType type, PointerEventData& data) {
    // By index: a callback may append entries (and move the list).
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID == type) {
            triggers[i].callback.Invoke(data);
        }
    }
}

} // namespace eng
