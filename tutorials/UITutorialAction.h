#pragma once
// The UI step of a tutorial, the arrow factory the info pop-ups borrow from the director, and
// the lifting of UI elements above a tutorial's dimming.
//
// Layering: everything a UI step shows lives under the UI root. The dimming (the UI fader or
// the raycast blocker) is lifted into the sorting layer "UITutorials" at DimmingOrder; the
// element the player must use, the pop-up and the arrow at ElementOrder above it. A lifted
// element that must take clicks gets a pointer-hit receiver (eng::GraphicRaycaster) on its
// canvas layer. Putting an element back moves its layer to "UI" and removes what the step
// added; a canvas layer or receiver the element had before is kept (with its settings back).

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "tutorials/TutorialAction.h"
#include "ui/TutorialCallback.h"

namespace rw::tutorials {

class MainTutorialsManager;

inline constexpr int DimmingOrder = 8;
inline constexpr int ElementOrder = 10;
inline constexpr const char* TutorialSortingLayer = "UITutorials";
inline constexpr const char* UISortingLayer = "UI";

// A UI step (any uiType): Start hands the step's record to the director (InitUIAction), which
// shows the arrow, window, pop-up or plain wait and ends the step through CompleteAction.
// What the director puts up for the step is registered with the running step, so it is taken
// down when the step ends, by its completion or when a tutorial of higher priority interrupts
// it (the runner runs those teardowns right before Destroy).
class UITutorialAction : public TutorialAction {
public:
    void Start() override;
    void Destroy() override;
};

// The info pop-up's arrows, made by the running scene's director (a UI arrow, not completing
// any step); none while no director lives. The arrow type is the tutorial data's ArrowType.
class DirectorArrowFactory final : public ui::ITutorialArrowFactory {
public:
    using Locator = std::function<MainTutorialsManager*()>;
    explicit DirectorArrowFactory(Locator locator) : _locator(std::move(locator)) {}
    eng::GameObject* CreateArrow(eng::GameObject* target, int arrowType, eng::Vec2 offset) override;

private:
    Locator _locator;
};

// high: adds a receiver when `raycaster` (and none is there), switches override sorting on,
// puts the layer on "UITutorials" at `neededOrder`. Not high: puts the layer on "UI" (override
// sorting and order stay) and removes the layer's receiver when `raycaster`.
void SetElementUIOrder(eng::Canvas& canvas, bool high, int neededOrder, bool raycaster);

// An element lifted by a step. Raise uses the element's own canvas layer or adds one, and adds
// a receiver when asked and none is there; Lower puts the layer back on "UI", removes what was
// added and gives a borrowed layer its earlier sorting. Lower is safe to call twice and after
// the element has gone.
class LiftedElement {
public:
    LiftedElement() = default;
    static LiftedElement Raise(eng::GameObject& element, int order, bool receiver);
    void Lower();

    eng::GameObject* Object() const { return _object.Get(); }
    eng::Canvas* Layer() const { return _canvas.Get(); }
    bool Lifted() const { return _lifted; }

private:
    eng::Handle<eng::GameObject> _object;
    eng::Handle<eng::Canvas> _canvas;
    eng::Handle<eng::GraphicRaycaster> _receiver;
    bool _lifted = false;
    bool _addedCanvas = false;
    bool _overrideSorting = false;
    std::string _sortingLayer;
    int _sortingOrder = 0;
};

} // namespace rw::tutorials
