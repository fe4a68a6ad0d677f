#pragma once
// The per-scene window factory. Every scene with an interface holds one UICreator. When it
// starts it builds the canvases ("UICanvas" for the windows, "ExitCanvas" above it for the
// exit window), the pointer event system and the click catcher, raises OnUICreatedEvent and
// binds itself to the scene and window flow (GameFlow::InitInNewScene), which then asks it for
// the scene's windows (CreateUIs) and board pop-ups (CreatePopUps) as the flow data lists them.
//
// Windows come from two sources: layout files ("UiXml/<layout name>", see ui/LayoutFile.h and
// docs/windows.md), which place UI templates and name the controller, and the scene's template
// cache (ready-made window templates, core/UIPrefabCache.h). Three registries keep what was
// built: layout windows by layout name, pop-ups by pop-up layout name, and template-cache (or
// owner-registered) windows by form id. The flow's lookups (GetFormByID, WindowExists,
// RemoveWindowsFromList) read them.
//
// Order of a scene's interface:
//   Start            registries emptied, CreateCanvas (ends with OnUICreatedEvent; no window
//                    exists yet), then the flow's InitInNewScene with this factory;
//   CreateUIs        canvas match and reference resolution from the scene's record, the
//                    non-dynamic layout windows in flow order, then the template-cache windows
//                    marked autoCreating, in the cache's order;
//   CreatePopUps     the scene's pop-ups in flow order;
//   later            dynamic windows on first opening (CreateWindowFromXML), and
//                    RemoveWindowsFromList after a dynamic window destroyed itself.
// Everything built belongs to the scene and goes with it; the next scene's factory starts
// empty. The registries hold weak handles: a window destroyed without being removed reads as
// absent (and its entry is dropped at the next lookup), never as a dangling object.
//
// Templates are instantiated through templateRegistry (the global registry unless a test sets
// its own). Main thread only; everything runs in the scene's first frame of activity.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameFlow.h"
#include "core/UIConsts.h"
#include "core/UiInterfaces.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rw::ui {

class BaseUIController;

// A layout template that must learn where the layout put it (the level HUD's board-UI
// responders record their visible position). The HUD's responder implements it; the factory
// calls it on each placed instance that carries one, right after placing it.
class IBoardUIResponder {
public:
    virtual ~IBoardUIResponder() = default;
    virtual void AfterUIInitialized() = 0;
};

class UICreator : public eng::Component, public core::IUiCreator {
public:
    using FORM_ID = core::UIConsts::FORM_ID;
    using POP_UP_ID = core::UIConsts::POP_UP_ID;

    static constexpr std::string_view UICanvasName = "UICanvas";
    static constexpr std::string_view ExitCanvasName = "ExitCanvas";
    static constexpr std::string_view UICameraName = "UICamera";
    static constexpr std::string_view ClicksCatcherName = "ClicksCatcher";
    static constexpr std::string_view EventSystemPath = "Prefabs/UI/UIEventSystem";
    // The click catcher's template when the scene sets none.
    static constexpr std::string_view ClicksCatcherPath = "Prefabs/UI/ClicksCatcher";
    static constexpr std::string_view UISortingLayer = "UI";
    static constexpr int UILayer = static_cast<int>(core::UIConsts::LayersID::UI);
    static constexpr std::string_view UICreatedEventId = "OnUICreatedEvent";

    // Log texts. Errors unless marked; each is followed by what it names.
    // + name + "' ALREADY EXISTS": a second build of a layout window or pop-up.
    static constexpr std::string_view AlreadyExistsText = "FORM TYPE '";
    // + template path + "' NOT EXIST": a layout places a template that does not exist.
    static constexpr std::string_view PrefabNotExistText = "PREFAB '";
    // + name + "'": a pop-up without its layout file.
    static constexpr std::string_view XmlNotFoundText = "XML FILE NOT FOUND FOR THE FORM '";
    // Info, + name + "' NOT EXIST": GetFormByID of a form of the name table that is not built.
    static constexpr std::string_view FormNameNotExistText = "FORM NAME '";
    // Info, + FORM_ID member + "' NOT EXIST": GetFormByID of another id that is not registered.
    static constexpr std::string_view FormIdNotExistText = "FORM WITH ID '";
    // + name + "' NOT EXIST": GetPopUpFromID of a pop-up that is not built.
    static constexpr std::string_view PopUpNotExistText = "PopUp NAME '";
    // Info, + template name: a second template-cache window of a form id already built.
    static constexpr std::string_view AlreadyContainsText = "UI list already contains this obj form: ";
    // + name + "'": a needClassComponentValue="false" layout whose last template has no window
    // controller; nothing of it is kept.
    static constexpr std::string_view NoControllerText = "FORM HAS NO WINDOW CONTROLLER '";
    // + name + "'": the form id has no window class yet; the window is kept without one.
    static constexpr std::string_view NoClassText = "NO WINDOW CLASS FOR THE FORM '";
    // + name + "'": the pop-up id has no pop-up class yet; the pop-up is kept without one.
    static constexpr std::string_view NoPopUpClassText = "NO POP-UP CLASS FOR '";
    // Warning, + template name: a template-cache window template without a window controller.
    static constexpr std::string_view NoCacheControllerText = "Template-cache window without a controller: ";
    // Warning, + scene name: a scene record without a design resolution keeps the canvas's.
    static constexpr std::string_view NoDesignResolutionText = "Scene has no design resolution: ";

    // --- fields set by the scene
    // The click catcher's template; ClicksCatcherPath is loaded when the scene sets none.
    std::shared_ptr<const eng::Template> ClicksCatcherPrefab;
    // The camera that renders the interface (found by CreateCanvas; may be replaced).
    eng::Handle<eng::Camera> UiCamera;
    // The click catcher built from its template.
    eng::Handle<eng::GameObject> ClicksCatcher;
    // Registry of the component types in templates; nullptr: ComponentTypeRegistry::Global().
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // --- read-only properties
    const std::map<std::string, eng::Handle<eng::GameObject>, std::less<>>& UIList() const { return _uiList; }
    const std::map<FORM_ID, eng::Handle<eng::GameObject>>& PrefabCacheUIList() const {
        return prefabCacheUIList;
    }
    const std::map<std::string, eng::Handle<eng::GameObject>, std::less<>>& PopUpList() const {
        return _popUpList;
    }
    eng::Canvas* CurrentCanvas() const { return _currentCanvas.Get(); }
    eng::RectTransform* UIRect() const { return _currentCanvasRect.Get(); }
    eng::GameObject* ExitCanvas() const { return _exitCanvas.Get(); }

    // --- building
    void CreateCanvas();
    void CreateUIs(const core::SceneData& sceneData) override;
    // 1 when the screen is at least as wide as 16:9 (fit the height), otherwise 0 (fit the
    // width). Compared in integers, so exactly 16:9 counts as wide.
    float CalculateCanvasScale() const;
    void CreateWindowFromXML(const core::FormData& formData) override;
    void CreatePopUps(const std::vector<POP_UP_ID>& popUps) override;
    void CreatePopUpFromXML(POP_UP_ID id);

    // --- registries and lookups
    bool WindowExists(FORM_ID id) override;
    eng::GameObject* GetFormByID(FORM_ID id) override;
    eng::GameObject* GetPopUpFromID(POP_UP_ID id);
    // A window its owner created itself; an id already registered keeps its first window.
    void AddFormToUIPrefabCacheList(FORM_ID id, eng::GameObject* window);
    void RemoveWindowsFromList(FORM_ID id) override;
    std::vector<std::string> ListForms() const;
    static bool FormIsInList(const core::FormData& formData, const std::vector<core::FormData>& list);
    // A new instance of a window template under "UICanvas", and its window controller (nullptr
    // when the template is missing or carries none).
    BaseUIController* GetUIControllerByInstantiating(const eng::Template& windowTemplate);

    // --- IUiCreator
    eng::Component& CreatorComponent() override { return *this; }
    eng::GameObject* GetClicksCatcher() override { return ClicksCatcher.Get(); }
    eng::Color GetClicksCatcherColor() override;
    void SetClicksCatcherColor(eng::Color color) override;
    eng::Tween TweenClicksCatcherColor(eng::Color to, float duration) override;
    eng::GameObject* GetUICamera() override;
    eng::GameObject* GetUICanvas() override { return _newCanvas.Get(); }
    eng::GameObject* GetUICanvasObject() override { return _newCanvas.Get(); }

protected:
    void Start() override;

private:
    const eng::ComponentTypeRegistry& Registry() const;
    // The live object of a registry entry; a dead entry is dropped.
    template <typename Map, typename Key> eng::GameObject* Live(Map& map, const Key& key);
    // An instance of the template at path under parent, or nullptr after PrefabNotExistText.
    eng::GameObject* Place(const std::string& path, eng::GameObject* parent);
    void CreateTemplateCacheWindows();

    std::map<std::string, eng::Handle<eng::GameObject>, std::less<>> _uiList;
    std::map<std::string, eng::Handle<eng::GameObject>, std::less<>> _popUpList;
    std::map<FORM_ID, eng::Handle<eng::GameObject>> prefabCacheUIList;
    eng::Handle<eng::Canvas> _currentCanvas;
    eng::Handle<eng::RectTransform> _currentCanvasRect;
    eng::Handle<eng::GameObject> _newCanvas;
    eng::Handle<eng::GameObject> _exitCanvas;
    eng::Handle<eng::GameObject> _baseForm;
    eng::Handle<eng::GameObject> _newPopUp;
    eng::Handle<eng::GameObject> _tempForm;
};

} // namespace rw::ui
