#pragma once
// What the scene and window flow (GameFlow) and the root object need of the window framework,
// declared here so that core never includes ui/. The window base class implements IWindow and
// the scene's interface builder implements IUiCreator:
//
//   class BaseUIController : public eng::Component, public rw::core::IWindow { ... };
//   class UICreator : public eng::Component, public rw::core::IUiCreator { ... };
//
// The flow finds a window's controller with WindowOf(object) (a cross-cast from the object's
// components), so a window object must carry exactly one IWindow component, on the object the
// builder registered (for a controller on a child of a layout root, the builder registers the
// controller's object).
//
// Lifetime: the flow never keeps a raw pointer to either across frames. It holds the builder
// by a weak handle to CreatorComponent() and windows by weak handles to their objects, so a
// builder or window that went with its scene reads as absent.

#include <memory>
#include <vector>

#include "core/EventData.h"
#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace rw::core {

struct SceneData; // core/GameFlow.h
struct FormData;  // core/GameFlow.h

// A window controller as the flow sees it. The four fields are the window's own (the builder
// sets them when it builds the window, or the window's template does); they live here so the
// window base class and the flow read the same fields by their own names.
class IWindow {
public:
    virtual ~IWindow() = default;

    UIConsts::FORM_ID FormID = UIConsts::FORM_ID::SHOP; // 0 until the builder sets it
    // Built on its first request and destroyed after it has hidden.
    bool Dynamic = false;
    // The controller sits on the window's root object; false when it sits on a child of it,
    // and the flow then brings the parent to the front.
    bool mainForm = true;
    // The click catcher behind the window is dimmed (FADER_COLOR); otherwise transparent.
    bool needFader = true;

    // Whether the window accepts this opening request; it reads its own payload keys.
    virtual bool OpenForm(const EventDataPtr& data) = 0;
    // Slide-in. The flow mostly sends the message "Show" to the window object instead (the
    // window registers the call by that name); OpenPrefabCacheForm calls this directly.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Rebuilds the window's content for the current state.
    virtual void ReInit() = 0;
    // The object this controller sits on.
    virtual eng::GameObject& WindowObject() = 0;
};

// The window controller on this object, or nullptr (no object, or no controller on it).
inline IWindow* WindowOf(eng::GameObject* object) {
    return object ? object->GetComponent<IWindow>() : nullptr;
}

// The current scene's interface builder as the flow and ProjectCoreHelper see it.
class IUiCreator {
public:
    virtual ~IUiCreator() = default;

    // The builder's component, for the flow's weak handle.
    virtual eng::Component& CreatorComponent() = 0;

    // Builds the scene's windows that are not dynamic, with the scene's design resolution.
    virtual void CreateUIs(const SceneData& sceneData) = 0;
    // Builds each listed pop-up, in list order.
    virtual void CreatePopUps(const std::vector<UIConsts::POP_UP_ID>& popUps) = 0;
    // Builds one window from its layout; builds nothing when it exists or has no layout.
    virtual void CreateWindowFromXML(const FormData& formData) = 0;
    // The built window of that form id (layout windows first, then template-cache windows),
    // or nullptr.
    virtual eng::GameObject* GetFormByID(UIConsts::FORM_ID id) = 0;
    // A window of that id's layout name is built.
    virtual bool WindowExists(UIConsts::FORM_ID id) = 0;
    // Forgets the window (template-cache list first, else the layout list).
    virtual void RemoveWindowsFromList(UIConsts::FORM_ID id) = 0;

    // The click catcher: an image over the whole interface, child of the UI canvas. Its colour
    // calls act on that image. TweenClicksCatcherColor runs from the present colour and must
    // be bound to the catcher's object (SetTarget), so eng::Tweens::Kill(catcher) cancels it.
    virtual eng::GameObject* GetClicksCatcher() = 0;
    virtual eng::Color GetClicksCatcherColor() = 0;
    virtual void SetClicksCatcherColor(eng::Color color) = 0;
    virtual eng::Tween TweenClicksCatcherColor(eng::Color to, float duration) = 0;

    // The objects of the interface camera, the canvas and the canvas object ("UICanvas");
    // nullptr when missing.
    virtual eng::GameObject* GetUICamera() = 0;
    virtual eng::GameObject* GetUICanvas() = 0;
    virtual eng::GameObject* GetUICanvasObject() = 0;
};

} // namespace rw::core
