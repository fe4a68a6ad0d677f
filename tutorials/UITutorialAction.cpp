/*
 * Hands a tutorial's UI step to the director and moves UI elements between the tutorial sorting
 * layer and the ordinary one. Raise records what the element had and what was added to it, and
 * Lower works from that record, so the LiftedElement returned by Raise must be kept until the
 * element is put back. Arrow requests go to whichever director the locator finds at that moment.
 */
#include "tutorials/UITutorialAction.h"

#include "engine/core/Engine.h"
#include "tutorials/MainTutorialsManager.h"

namespace rw::tutorials {

void UITutorialAction::Start() {
    Director().InitUIAction(Step().uiData);
}

void UITutorialAction::Destroy() {
    // The arrow, blocker or fader and the lifted layers were registered with the running step
    // by the director and are already down here, whether the step completed or was interrupted.
}

eng::GameObject* DirectorArrowFactory::CreateArrow(eng::GameObject* target, int arrowType, eng::Vec2 offset) {
    // The director is looked up on each call and not stored. An empty locator or an absent
    // director gives a null arrow, which callers must expect.
    MainTutorialsManager* director = _locator ? _locator() : nullptr;
    if (!director) {
        return nullptr;
    }
    return director->CreateArrow(target, static_cast<TutorialNodeData::TutorialArrowData::ArrowType>(arrowType),
                                 TutorialVector3{offset.x, offset.y, 0}, true, false);
}

void SetElementUIOrder(eng::Canvas& canvas, bool high, int neededOrder, bool raycaster) {
    eng::GameObject& object = canvas.gameObject();
    if (high) {
        if (raycaster && !object.GetComponent<eng::GraphicRaycaster>()) {
            object.AddComponent<eng::GraphicRaycaster>();
        }
        canvas.overrideSorting = true;
        canvas.sortingLayerName = TutorialSortingLayer;
        canvas.sortingOrder = neededOrder;
        return;
    }
    canvas.sortingLayerName = UISortingLayer;
    if (raycaster) {
        if (auto* receiver = object.GetComponent<eng::GraphicRaycaster>()) {
            eng::Engine::Current().Destroy(receiver);
        }
    }
}

LiftedElement LiftedElement::Raise(eng::GameObject& element, int order, bool receiver) {
    LiftedElement lifted;
    lifted._object = &element;
    eng::Canvas* canvas = element.GetComponent<eng::Canvas>();
    // The sorting must be read before SetElementUIOrder overwrites it: a canvas at order 3 raised
    // to ElementOrder stands at 10 while lifted, and Lower writes the 3 back.
    if (canvas) {
        lifted._overrideSorting = canvas->overrideSorting;
        lifted._sortingLayer = canvas->sortingLayerName;
        lifted._sortingOrder = canvas->sortingOrder;
    } else {
        canvas = element.AddComponent<eng::Canvas>();
        lifted._addedCanvas = true;
    }
    lifted._canvas = canvas;
    if (receiver && !element.GetComponent<eng::GraphicRaycaster>()) {
        lifted._receiver = element.AddComponent<eng::GraphicRaycaster>();
    }
    // The receiver was dealt with above, so raycaster is false here. That way _receiver holds only
    // one that Raise added, and Lower cannot destroy the element's own.
    SetElementUIOrder(*canvas, true, order, false);
    lifted._lifted = true;
    return lifted;
}

void LiftedElement::Lower() {
    if (!_lifted) {
        return;
    }
    _lifted = false;
    eng::Engine& engine = eng::Engine::Current();
    if (eng::GraphicRaycaster* receiver = _receiver.Get()) {
        engine.Destroy(receiver);
    }
    _receiver = nullptr;
    eng::Canvas* canvas = _canvas.Get();
    if (!canvas) {
        return;
    }
    SetElementUIOrder(*canvas, false, 0, false);
    if (_addedCanvas) {
        engine.Destroy(canvas);
    } else {
        canvas->overrideSorting = _overrideSorting;
        canvas->sortingLayerName = _sortingLayer;
        canvas->sortingOrder = _sortingOrder;
    }
    _canvas = nullptr;
}

} // namespace rw::tutorials
