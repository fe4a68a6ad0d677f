#pragma once
// What the window framework's tutorial pop-ups need of a tutorial step and of the tutorial
// director, declared here because the tutorials library lies above this one: the step's
// pop-up data, the step's completion callback, and the director's arrow factory, which the
// app installs when the director exists (without one, pop-ups simply show no arrow).

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Canvas;
}

namespace rw::ui {

enum class PopupPositioning { Up = 0, Down = 1, Left = 2, Right = 3 };

struct TutorialArrowData {
    // Path of the object the arrow points at, under the UI canvas.
    std::string linkedObjectName;
    int arrowType = 0;
    eng::Vec2 offset;
};

struct TutorialPopUpData {
    std::string textID;
    PopupPositioning popupPositioning = PopupPositioning::Up;
    eng::Vec2 popupOffset;
    bool arrow = false;
    TutorialArrowData tutorialArrowData;
    bool allowCompleteActionByClick = false;
    bool closeOnAnyClick = false;
    int parametrVariable = 0;
};

// A UI element that completes a tutorial step.
class ITutorialCallback {
public:
    virtual ~ITutorialCallback() = default;
    virtual const std::function<void()>& ActionCallback() const = 0;
    virtual void SetActionCallback(std::function<void()> action) = 0;
    virtual void SendCallback() = 0;
};

// The tutorial director's arrow factory: a UI arrow ("SimpleUIArrow" under the UI canvas)
// pointing at target; the arrow hides on the message "HideArrow".
class ITutorialArrowFactory {
public:
    virtual ~ITutorialArrowFactory() = default;
    virtual eng::GameObject* CreateArrow(eng::GameObject* target, int arrowType, eng::Vec2 offset) = 0;
};
void SetTutorialArrowFactory(ITutorialArrowFactory* factory);
ITutorialArrowFactory* CurrentTutorialArrowFactory();

// Raising a tutorial element: its canvas overrides the sorting with the layer "UITutorials"
// and that order, with a pointer raycaster when asked. Lowering gives the sorting back.
void SetElementUIOrder(eng::Canvas& canvas, bool raise, int sortingOrder, bool withRaycaster);

} // namespace rw::ui
