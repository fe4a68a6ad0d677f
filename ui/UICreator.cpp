#include "ui/UICreator.h"

#include <cstdint>
#include <optional>

#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "ui/BasePopUpController.h"
#include "ui/BaseUIController.h"
#include "ui/CorrectCanvasAspectRatio.h"
#include "ui/FormComponents.h"
#include "ui/LayoutFile.h"
#include "ui/PopUpComponents.h"

namespace rw::ui {

namespace {

using core::UIConsts;

eng::Vec2 DesignResolution() {
    return {UIConsts::DESIGN_RESOLUTION.x, UIConsts::DESIGN_RESOLUTION.y};
}

// The root object's scene helper when a root object runs, else any helper in the scenes (a
// scene built for a tool or a test); nullptr when there is none.
core::ProjectCoreHelper* FindProjectHelper() {
    eng::Engine& engine = eng::Engine::Current();
    if (auto* root = engine.FindObjectOfType<core::GameManager>()) {
        if (core::ProjectCoreHelper* helper = root->projectHelper.Get()) {
            return helper;
        }
    }
    return engine.FindObjectOfType<core::ProjectCoreHelper>();
}

// What the factory needs to know of a template-cache window before building it: the form id
// and autoCreating of its controller, i.e. of the first component (root first, then the
// descendants in order) that sets "FormID", which is the component the scene's template cache
// indexes the template by.
struct CacheWindowInfo {
    UIConsts::FORM_ID id = UIConsts::FORM_ID::NONE;
    bool autoCreating = true;
};

const eng::Template::ComponentNode* FindController(const eng::Template::Node& node) {
    for (const auto& component : node.components) {
        for (const auto& property : component.properties) {
            if (property.name == "FormID") {
                return &component;
            }
        }
    }
    for (const auto& child : node.children) {
        if (const auto* found = FindController(child)) {
            return found;
        }
    }
    return nullptr;
}

std::optional<CacheWindowInfo> ReadCacheWindow(const eng::Template& tmpl) {
    const eng::Template::ComponentNode* controller = FindController(tmpl.root());
    auto id = core::UIPrefabCache::DefaultWindowFormId(tmpl);
    if (!controller || !id) {
        return std::nullopt;
    }
    CacheWindowInfo info;
    info.id = *id;
    for (const auto& property : controller->properties) {
        if (property.name == "autoCreating") {
            // A bad value was already reported by the template store; the default stands.
            info.autoCreating = eng::ParsePropertyText<bool>(property.value).value_or(true);
        }
    }
    return info;
}

void Configure(eng::CanvasScaler& scaler, eng::CanvasScaler::ScreenMatchMode mode) {
    scaler.uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = mode;
    scaler.referenceResolution = DesignResolution();
}

template <typename T> T* Ensure(eng::GameObject& object) {
    if (T* found = object.GetComponent<T>()) {
        return found;
    }
    return object.AddComponent<T>();
}

} // namespace

const eng::ComponentTypeRegistry& UICreator::Registry() const {
    return templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
}

template <typename Map, typename Key> eng::GameObject* UICreator::Live(Map& map, const Key& key) {
    auto it = map.find(key);
    if (it == map.end()) {
        return nullptr;
    }
    if (eng::GameObject* object = it->second.Get(); object && !object->IsDestroying()) {
        return object;
    }
    map.erase(it);
    return nullptr;
}

void UICreator::Start() {
    _uiList.clear();
    _popUpList.clear();
    prefabCacheUIList.clear();
    // A language change re-initialises this scene's windows: layout windows, then the
    // template-cache ones. The source dies with this factory (its handle reads absent).
    const eng::Handle<UICreator> self(this);
    core::Localer::SetSceneWindowsSource([self] {
        std::vector<eng::GameObject*> windows;
        if (UICreator* creator = self.Get()) {
            for (const auto& [name, window] : creator->_uiList) {
                if (window) {
                    windows.push_back(window.Get());
                }
            }
            for (const auto& [id, window] : creator->prefabCacheUIList) {
                if (window) {
                    windows.push_back(window.Get());
                }
            }
        }
        return windows;
    });
    CreateCanvas();
    // The root object is looked up, never created: a scene opened on its own (a tool, a test)
    // builds its canvas and stops there.
    if (auto* root = eng::Engine::Current().FindObjectOfType<core::GameManager>(); root && root->GameFlow) {
        root->GameFlow->InitInNewScene(this);
    }
}

void UICreator::CreateCanvas() {
    eng::Engine& engine = eng::Engine::Current();

    // 1. The interface camera. Switching it off and on again puts it back into the render
    // system's list after a scene change, as a freshly enabled camera.
    UiCamera = nullptr;
    if (eng::GameObject* cameraObject = engine.Find(UICameraName)) {
        if (auto* camera = cameraObject->GetComponent<eng::Camera>()) {
            camera->SetEnabled(false);
            camera->SetEnabled(true);
            UiCamera = camera;
        }
    }
    if (!UiCamera) {
        UiCamera = eng::Camera::main();
    }

    // 2. "UICanvas": the scene's own, when it has an active one at its root.
    eng::GameObject* canvasObject = nullptr;
    for (eng::GameObject* root : engine.RootObjects()) {
        if (root->name() == UICanvasName && root->activeSelf() && !root->IsDestroying()) {
            canvasObject = root;
            break;
        }
    }
    if (!canvasObject) {
        canvasObject = engine.CreateGameObject(std::string(UICanvasName));
    }
    canvasObject->layer = UILayer;
    auto* canvas = Ensure<eng::Canvas>(*canvasObject);
    auto* scaler = Ensure<eng::CanvasScaler>(*canvasObject);
    Ensure<eng::GraphicRaycaster>(*canvasObject);
    canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = UiCamera;
    canvas->sortingLayerName = std::string(UISortingLayer);
    canvas->pixelPerfect = false;
    canvas->planeDistance = 1;
    Configure(*scaler, eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->matchWidthOrHeight = 0;
    // On a screen wider than 16:9 the reference widens with it, one frame on (after the flow
    // has set the scene's reference), so the canvas keeps the design height.
    Ensure<CorrectCanvasAspectRatio>(*canvasObject);
    // The canvas placed itself when it woke, before its scaler existed: place it again now, so
    // windows built and rescaled in this same frame see the canvas's real size.
    eng::UiSystem::PlaceRootCanvas(*canvas);
    _newCanvas = canvasObject;
    _currentCanvas = canvas;
    _currentCanvasRect = eng::RectTransform::Of(*canvasObject);

    // 3. "ExitCanvas": an overlay, so it draws over every camera canvas.
    eng::GameObject* exitObject = engine.CreateGameObject(std::string(ExitCanvasName));
    exitObject->layer = UILayer;
    auto* exitCanvas = exitObject->AddComponent<eng::Canvas>();
    auto* exitScaler = exitObject->AddComponent<eng::CanvasScaler>();
    exitObject->AddComponent<eng::GraphicRaycaster>();
    exitCanvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
    exitCanvas->worldCamera = UiCamera;
    exitCanvas->sortingLayerName = std::string(UISortingLayer);
    exitCanvas->pixelPerfect = false;
    exitCanvas->planeDistance = 1;
    exitCanvas->sortingOrder = 1;
    Configure(*exitScaler, eng::CanvasScaler::ScreenMatchMode::Expand);
    eng::UiSystem::PlaceRootCanvas(*exitCanvas);
    _exitCanvas = exitObject;

    // 4. The pointer event system, at the scene root.
    eng::Templates::Instantiate(EventSystemPath, nullptr, Registry());

    // 5. The click catcher, parked inactive until the flow puts it behind a window.
    if (!ClicksCatcherPrefab) {
        ClicksCatcherPrefab = eng::Templates::Load(ClicksCatcherPath);
    }
    if (ClicksCatcherPrefab) {
        if (eng::GameObject* catcher =
                eng::Templates::Instantiate(*ClicksCatcherPrefab, canvasObject, Registry())) {
            catcher->SetName(std::string(ClicksCatcherName));
            catcher->SetActive(false);
            ClicksCatcher = catcher;
        }
    }

    // 6. Canvases ready; no window exists yet.
    core::EventManager::Current().CallOnUICreatedEvent(
        std::make_shared<core::EventData>(std::string(UICreatedEventId)));
}

float UICreator::CalculateCanvasScale() const {
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // width / height >= 1920 / 1080, without the rounding of a float division.
    const auto w = static_cast<int64_t>(screen.x);
    const auto h = static_cast<int64_t>(screen.y);
    return w * static_cast<int64_t>(UIConsts::DESIGN_RESOLUTION.y) >=
                   h * static_cast<int64_t>(UIConsts::DESIGN_RESOLUTION.x)
               ? 1.0f
               : 0.0f;
}

void UICreator::CreateUIs(const core::SceneData& sceneData) {
    if (eng::GameObject* canvasObject = _newCanvas.Get()) {
        if (auto* scaler = canvasObject->GetComponent<eng::CanvasScaler>()) {
            scaler->matchWidthOrHeight = CalculateCanvasScale();
            // A zero reference size would give the canvas an infinite scale.
            if (sceneData.DesignResolutionWidth > 0 && sceneData.DesignResolutionHeight > 0) {
                scaler->referenceResolution = {static_cast<float>(sceneData.DesignResolutionWidth),
                                               static_cast<float>(sceneData.DesignResolutionHeight)};
            } else {
                eng::Log::Warning(eng::Cat(NoDesignResolutionText, sceneData.Name, " (",
                                           sceneData.DesignResolutionWidth, " x ",
                                           sceneData.DesignResolutionHeight, ")"));
            }
            if (auto* canvas = canvasObject->GetComponent<eng::Canvas>()) {
                eng::UiSystem::PlaceRootCanvas(*canvas);
            }
        }
    }
    // Copied: a window built here may change the flow's tables while it wakes.
    const std::vector<core::FormData> forms = sceneData.Forms;
    for (const core::FormData& form : forms) {
        if (!form.Dynamic) {
            CreateWindowFromXML(form);
        }
    }
    CreateTemplateCacheWindows();
}

void UICreator::CreateTemplateCacheWindows() {
    core::ProjectCoreHelper* helper = FindProjectHelper();
    if (!helper || !helper->currentUIPrefabCache) {
        return;
    }
    // Held: the helper may be given another scene's cache while windows wake.
    std::shared_ptr<const core::UIPrefabsCacheSO> cache = helper->currentUIPrefabCache;
    for (const auto& tmpl : cache->staticWindows) {
        if (!tmpl) {
            continue;
        }
        const std::string name(core::UIPrefabCache::LastSegment(tmpl->path()));
        auto info = ReadCacheWindow(*tmpl);
        if (!info) {
            eng::Log::Warning(eng::Cat(NoCacheControllerText, name));
            continue;
        }
        if (!info->autoCreating) {
            continue;
        }
        if (Live(prefabCacheUIList, info->id)) {
            eng::Log::Info(eng::Cat(AlreadyContainsText, name));
            continue;
        }
        eng::GameObject* window = eng::Templates::Instantiate(*tmpl, _newCanvas.Get(), Registry());
        if (!window) {
            continue;
        }
        window->SetName(name);
        _tempForm = window;
        prefabCacheUIList[info->id] = window;
    }
}

eng::GameObject* UICreator::Place(const std::string& path, eng::GameObject* parent) {
    // Asked quietly first: a missing template is this factory's error line, not a warning of
    // the template store.
    if (!eng::Assets::Exists(path)) {
        eng::Log::Error(eng::Cat(PrefabNotExistText, path, "' NOT EXIST"));
        return nullptr;
    }
    return eng::Templates::Instantiate(path, parent, Registry());
}

void UICreator::CreateWindowFromXML(const core::FormData& formData) {
    const FORM_ID id = formData.Id;
    const std::string name(UIConsts::FormName(id));
    if (name.empty()) {
        return; // no layout name, so no layout
    }
    if (Live(_uiList, name)) {
        eng::Log::Error(eng::Cat(AlreadyExistsText, name, "' ALREADY EXISTS"));
        return;
    }
    const std::string path = LayoutFile::AssetPath(name);
    if (!eng::Assets::Exists(path)) {
        return; // a window without a layout is built elsewhere, or not at all
    }
    auto doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return; // the asset store logged the parse error
    }
    std::string error;
    auto layout = LayoutFile::ParseWindow(doc->document_element(), name, error);
    if (!layout) {
        eng::Log::Error(error);
        return;
    }

    eng::Engine& engine = eng::Engine::Current();
    eng::GameObject* parent = id == FORM_ID::EXIT_GAME_WINDOW ? _exitCanvas.Get() : _newCanvas.Get();
    eng::GameObject* root = engine.CreateGameObject(name, parent);
    root->layer = UILayer;
    _baseForm = root;
    eng::RectTransform* rect = eng::RectTransform::Of(*root);

    eng::GameObject* last = nullptr;
    for (const LayoutLayer& layer : layout->layers) {
        eng::GameObject* instance = Place(layer.TemplatePath(), root);
        if (!instance) {
            continue;
        }
        instance->SetName(layer.templateName);
        eng::RectTransform::Of(*instance)->SetAnchoredPosition3D(
            {static_cast<float>(layer.x), static_cast<float>(layer.y), 0});
        for (IBoardUIResponder* responder : instance->GetComponents<IBoardUIResponder>()) {
            responder->AfterUIInitialized();
        }
        last = instance;
    }

    // Stretched over the canvas and parked one screen height above its place.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    const float s = layout->scale;
    root->transform().localScale = {s, s, 1};

    BaseUIController* controller = nullptr;
    eng::GameObject* registered = root;
    if (layout->needClassComponentValue) {
        controller = FormComponents::Attach(id, *root);
        if (!controller) {
            eng::Log::Error(eng::Cat(NoClassText, name, "'"));
        }
    } else {
        // The controller sits on the last template and slides itself; the root stays put.
        rect->SetAnchoredPosition({0, 0});
        controller = last ? last->GetComponentInChildren<BaseUIController>(true) : nullptr;
        if (!controller) {
            // Nothing could open or close such a window: keep none of it.
            eng::Log::Error(eng::Cat(NoControllerText, name, "'"));
            engine.Destroy(root);
            return;
        }
        controller->gameObject().SetName(name);
        controller->mainForm = false;
        registered = &controller->gameObject();
    }
    _uiList[name] = registered;

    if (controller) {
        controller->BaseScale = s;
        controller->FormID = id;
        controller->Dynamic = formData.Dynamic;
        controller->needFader = formData.NeedFader;
        if (layout->rescale) {
            controller->NeedRescale = *layout->rescale;
        }
    }
}

void UICreator::CreatePopUps(const std::vector<POP_UP_ID>& popUps) {
    for (POP_UP_ID id : popUps) {
        CreatePopUpFromXML(id);
    }
}

void UICreator::CreatePopUpFromXML(POP_UP_ID id) {
    const std::string name(UIConsts::PopUpName(id));
    if (name.empty()) {
        return; // only the obstacle and treasure-chest pop-ups have layouts
    }
    if (Live(_popUpList, name)) {
        eng::Log::Error(eng::Cat(AlreadyExistsText, name, "' ALREADY EXISTS"));
        return;
    }
    const std::string path = LayoutFile::AssetPath(name);
    if (!eng::Assets::Exists(path)) {
        eng::Log::Error(eng::Cat(XmlNotFoundText, name, "'"));
        return;
    }
    auto doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return;
    }
    std::string error;
    auto layout = LayoutFile::ParsePopUp(doc->document_element(), name, error);
    if (!layout) {
        eng::Log::Error(error);
        return;
    }

    eng::GameObject* root = eng::Engine::Current().CreateGameObject(name, _newCanvas.Get());
    root->layer = UILayer;
    _popUpList[name] = root;
    _newPopUp = root;
    eng::RectTransform* rect = eng::RectTransform::Of(*root);
    for (const LayoutLayer& layer : layout->layers) {
        eng::GameObject* instance = Place(layer.TemplatePath(), root);
        if (!instance) {
            continue;
        }
        instance->SetName(layer.name);
        eng::RectTransform::Of(*instance)->SetAnchoredPosition3D(
            {static_cast<float>(layer.x), static_cast<float>(layer.y), 0});
    }
    // Centred, not stretched: a pop-up opens next to what was tapped.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    const float s = layout->scale;
    root->transform().localScale = {s, s, s};
    if (!PopUpComponents::Attach(id, *root)) {
        eng::Log::Error(eng::Cat(NoPopUpClassText, name, "'"));
    }
}

bool UICreator::WindowExists(FORM_ID id) {
    const std::string_view name = UIConsts::FormName(id);
    return !name.empty() && Live(_uiList, name) != nullptr;
}

eng::GameObject* UICreator::GetFormByID(FORM_ID id) {
    const std::string_view name = UIConsts::FormName(id);
    if (!name.empty()) {
        if (eng::GameObject* window = Live(_uiList, name)) {
            return window;
        }
        if (eng::GameObject* window = Live(prefabCacheUIList, id)) {
            return window;
        }
        eng::Log::Info(eng::Cat(FormNameNotExistText, name, "' NOT EXIST"));
        return nullptr;
    }
    if (eng::GameObject* window = Live(prefabCacheUIList, id)) {
        return window;
    }
    eng::Log::Info(eng::Cat(FormIdNotExistText, core::EnumName(id), "' NOT EXIST"));
    return nullptr;
}

eng::GameObject* UICreator::GetPopUpFromID(POP_UP_ID id) {
    const std::string_view name = UIConsts::PopUpName(id);
    if (!name.empty()) {
        if (eng::GameObject* popUp = Live(_popUpList, name)) {
            return popUp;
        }
    }
    eng::Log::Error(
        eng::Cat(PopUpNotExistText, name.empty() ? core::EnumName(id) : std::string(name), "' NOT EXIST"));
    return nullptr;
}

void UICreator::AddFormToUIPrefabCacheList(FORM_ID id, eng::GameObject* window) {
    if (!window || Live(prefabCacheUIList, id)) {
        return;
    }
    prefabCacheUIList[id] = window;
}

void UICreator::RemoveWindowsFromList(FORM_ID id) {
    if (prefabCacheUIList.erase(id) > 0) {
        return;
    }
    const std::string_view name = UIConsts::FormName(id);
    if (!name.empty()) {
        if (auto it = _uiList.find(name); it != _uiList.end()) {
            _uiList.erase(it);
        }
    }
}

std::vector<std::string> UICreator::ListForms() const {
    std::vector<std::string> names;
    for (const auto& [name, window] : _uiList) {
        if (window) {
            names.push_back(name);
        }
    }
    return names;
}

bool UICreator::FormIsInList(const core::FormData& formData, const std::vector<core::FormData>& list) {
    for (const core::FormData& entry : list) {
        if (entry.Id == formData.Id) {
            return true;
        }
    }
    return false;
}

BaseUIController* UICreator::GetUIControllerByInstantiating(const eng::Template& windowTemplate) {
    eng::GameObject* window = eng::Templates::Instantiate(windowTemplate, _newCanvas.Get(), Registry());
    return window ? window->GetComponentInChildren<BaseUIController>(true) : nullptr;
}

eng::Color UICreator::GetClicksCatcherColor() {
    eng::GameObject* catcher = ClicksCatcher.Get();
    auto* image = catcher ? catcher->GetComponent<eng::UiImage>() : nullptr;
    return image ? image->color : eng::Color{0, 0, 0, 0};
}

void UICreator::SetClicksCatcherColor(eng::Color color) {
    eng::GameObject* catcher = ClicksCatcher.Get();
    if (auto* image = catcher ? catcher->GetComponent<eng::UiImage>() : nullptr) {
        image->color = color;
    }
}

eng::Tween UICreator::TweenClicksCatcherColor(eng::Color to, float duration) {
    eng::GameObject* catcher = ClicksCatcher.Get();
    auto* image = catcher ? catcher->GetComponent<eng::UiImage>() : nullptr;
    if (!image) {
        return {};
    }
    eng::Handle<eng::UiImage> target(image);
    return eng::Tweens::To<eng::Color>(
               [target] {
                   return target ? target->color : eng::Color{0, 0, 0, 0};
               },
               [target](eng::Color c) {
                   if (target) {
                       target->color = c;
                   }
               },
               to, duration)
        .SetTarget(catcher);
}

eng::GameObject* UICreator::GetUICamera() {
    eng::Camera* camera = UiCamera.Get();
    return camera ? &camera->gameObject() : nullptr;
}

} // namespace rw::ui
