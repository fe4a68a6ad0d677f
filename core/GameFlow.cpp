/*
 * Drives scene changes and the window interface. Scene and window data are read from the flow file
 * at construction; a transit request then fades, waits and loads, after which InitInNewScene has
 * the new scene's creator build its interface and shows the menu. Windows open through the
 * open-form event or through direct methods, which share the open-window flags, the active-window
 * handle and the stack under whose top the click catcher is placed. The hide event frees the way
 * for the next window only once that stack is empty, so a stacked window must leave it before its
 * hide event is raised.
 */
#include "core/GameFlow.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/SceneFader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::core {

namespace {

using FORM_ID = UIConsts::FORM_ID;
using SCENE_ID = UIConsts::SCENE_ID;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because tolower is undefined for negative values, which a
               // plain char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12" gives 12 while "12px", " 12", an empty text and a
    // number too large for int all give nullopt.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void Malformed(const std::string& what) {
    eng::Log::Error(eng::Cat(GameFlow::MalformedText, what, " in ", GameFlow::FlowPath));
}

// An entry's flags and type; read for every level-4 entry before its type decides anything.
struct EntryFields {
    std::optional<int> type;
    bool dynamic = false;
    bool needFader = true;
};

EntryFields ReadEntryFields(const pugi::xml_node& entry, std::string_view sceneName) {
    EntryFields fields;
    const std::string where =
        eng::Cat("entry '", entry.attribute("name").value(), "' of scene '", sceneName, "'");
    pugi::xml_attribute type = entry.attribute("type");
    if (!type) {
        // The type stays empty after either message, and the caller then passes the entry over
        // like one of a type it does not handle.
        Malformed("missing type of " + where);
    } else if (!(fields.type = ParseInt(type.value()))) {
        Malformed(eng::Cat("type '", type.value(), "' is no integer, ", where));
    }
    // An absent or empty value means false without a message. Text that is neither true nor false
    // is logged and also leaves false.
    if (pugi::xml_attribute dynamic = entry.attribute("dynamic"); dynamic && *dynamic.value()) {
        if (EqualsIgnoreCase(dynamic.value(), "true")) {
            fields.dynamic = true;
        } else if (!EqualsIgnoreCase(dynamic.value(), "false")) {
            Malformed(eng::Cat("dynamic '", dynamic.value(), "' is no flag, ", where));
        }
    }
    // Absent means dimmed; any text but "true" means clear.
    if (pugi::xml_attribute fader = entry.attribute("needFader")) {
        fields.needFader = EqualsIgnoreCase(fader.value(), "true");
    }
    return fields;
}

// Types 0 and 1 become forms of the scene, and 1 also names its menu. Type 100 is gathered
// separately by ReadScenePopUps.
constexpr int kWindowType = 0;
constexpr int kMenuType = 1;
constexpr int kPopUpType = 100;

} // namespace

// ---------------------------------------------------------------- class-wide fields

struct GameFlow::ClassWide {
    uint64_t engineSerial = 0;
    eng::Handle<eng::GameObject> CurrentActiveWindow;
    eng::Handle<eng::GameObject> CurrentConfirmWindow;
    // The start value blocks nothing, because the tests that compare this id also require
    // _isSomeForm to be set.
    FORM_ID CurrentActiveWindowId = FORM_ID::SHOP;
    POP_UP_ID CurrentActivePopUp = POP_UP_ID::NONE;
    eng::Handle<eng::GameObject> BaseWindow;
};

// Resets the fields when a different engine has become current, so handles and ids from one
// engine's run do not leak into the next. With no current engine the stored values are returned as
// they are.
GameFlow::ClassWide& GameFlow::Statics() {
    static ClassWide s;
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = ClassWide{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

eng::Handle<eng::GameObject>& GameFlow::CurrentActiveWindow() {
    return Statics().CurrentActiveWindow;
}
eng::Handle<eng::GameObject>& GameFlow::CurrentConfirmWindow() {
    return Statics().CurrentConfirmWindow;
}
UIConsts::FORM_ID& GameFlow::CurrentActiveWindowId() {
    return Statics().CurrentActiveWindowId;
}
UIConsts::POP_UP_ID& GameFlow::CurrentActivePopUp() {
    return Statics().CurrentActivePopUp;
}
eng::Handle<eng::GameObject>& GameFlow::BaseWindow() {
    return Statics().BaseWindow;
}

// Returns the first match, as a pointer into Forms, so it holds only while that vector is left
// unchanged.
const FormData* SceneData::FindForm(UIConsts::FORM_ID id) const {
    auto it = std::find_if(Forms.begin(), Forms.end(), [id](const FormData& f) { return f.Id == id; });
    return it == Forms.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- creation and the flow file

GameFlow::GameFlow(GameManager& owner) : _owner(owner) {
    // The destructor removes these subscriptions with handlers built afresh from the same object
    // and method, which Remove finds by equality. A subscription added here needs its counterpart
    // there.
    EventManager::OnHideWindowEvent += MethodContainer(this, &GameFlow::OnHideWindowEvent);
    EventManager::OnOpenFormNeededEvent += MethodContainer(this, &GameFlow::OnOpenFormNeededEvent);
    EventManager::OnWindowFaderNeeded += MethodContainer(this, &GameFlow::OnWindowFaderNeeded);
    PreviousScene = SCENE_ID::NONE;
    UpgradesUIShowed = false;
    ReadFlowFile();
}

GameFlow::~GameFlow() {
    // The channels are global and outlive the root object; no handler may call a freed flow.
    EventManager::OnHideWindowEvent -= MethodContainer(this, &GameFlow::OnHideWindowEvent);
    EventManager::OnOpenFormNeededEvent -= MethodContainer(this, &GameFlow::OnOpenFormNeededEvent);
    EventManager::OnWindowFaderNeeded -= MethodContainer(this, &GameFlow::OnWindowFaderNeeded);
    // The delayed call captures this, so it must not fire once the flow is gone.
    _pendingTransit.Kill();
}

// A bad value is logged and its field keeps the default, so one mistake does not cost the whole
// scene. What gets dropped is a scene without a name, a repeated scene, and an entry without a
// usable type or name.
void GameFlow::ReadFlowFile() {
    auto doc = eng::Assets::LoadXml(FlowPath);
    if (!doc) {
        return; // the asset store has logged why
    }
    for (pugi::xml_node screens : doc->document_element().children("screens")) {
        for (pugi::xml_node e : screens.children()) {
            if (e.type() != pugi::node_element) {
                continue;
            }
            pugi::xml_attribute name = e.attribute("name");
            if (!name || !*name.value()) {
                Malformed(eng::Cat("scene <", e.name(), "> without a name"));
                continue;
            }
            SceneData scene;
            scene.Name = name.value();
            for (const char* required : {"preloadNextScene", "DesignResolutionWidth",
                                         "DesignResolutionHeight", "DesignMatchWidthOrHeight"}) {
                // Reports absence only. An attribute that is present but empty passes here and
                // leaves the default further down without a message.
                if (!e.attribute(required)) {
                    Malformed(eng::Cat("missing ", required, " of scene '", scene.Name, "'"));
                }
            }
            if (std::string_view preload = e.attribute("preloadNextScene").value(); !preload.empty()) {
                scene.PreloadSceneName = UIConsts::SceneIdOf(preload);
                if (scene.PreloadSceneName == SCENE_ID::NONE) {
                    Malformed(
                        eng::Cat("preloadNextScene '", preload, "' is no scene, scene '", scene.Name, "'"));
                }
            }
            auto readInt = [&](const char* attr, int& into) {
                std::string_view text = e.attribute(attr).value();
                if (text.empty()) {
                    return;
                }
                if (auto v = ParseInt(text)) {
                    into = *v;
                } else {
                    Malformed(eng::Cat(attr, " '", text, "' is no integer, scene '", scene.Name, "'"));
                }
            };
            readInt("DesignResolutionWidth", scene.DesignResolutionWidth);
            readInt("DesignResolutionHeight", scene.DesignResolutionHeight);
            if (std::string_view text = e.attribute("DesignMatchWidthOrHeight").value(); !text.empty()) {
                if (auto v = ParseFloat(text)) {
                    scene.DesignMatchWidthOrHeight = *v;
                } else {
                    Malformed(eng::Cat("DesignMatchWidthOrHeight '", text, "' is no number, scene '",
                                       scene.Name, "'"));
                }
            }
            // An element with another tag is still stored with its name and resolution settings,
            // but gets no forms.
            if (std::string_view(e.name()) == "screen") {
                for (pugi::xml_node c : e.children()) {
                    if (c.type() != pugi::node_element) {
                        continue;
                    }
                    EntryFields fields = ReadEntryFields(c, scene.Name);
                    // An empty optional is unequal to both constants, so an entry whose type could
                    // not be read is skipped here too. Its flags have been checked by then, so
                    // mistakes in skipped entries are still logged.
                    if (fields.type != kWindowType && fields.type != kMenuType) {
                        continue;
                    }
                    pugi::xml_attribute formName = c.attribute("name");
                    if (!formName || !*formName.value()) {
                        Malformed(eng::Cat("window without a name in scene '", scene.Name, "'"));
                        continue;
                    }
                    FormData form;
                    form.Name = formName.value();
                    form.Type = *fields.type;
                    form.Dynamic = fields.dynamic;
                    form.NeedFader = fields.needFader;
                    form.Id = UIConsts::FormIdOf(form.Name);
                    // An unknown name is logged, yet the form is kept under the id NONE and is
                    // handed on with the scene's data.
                    if (form.Id == FORM_ID::NONE) {
                        Malformed(eng::Cat("window '", form.Name, "' is no form, scene '", scene.Name, "'"));
                    }
                    // The menu also remains an ordinary form in the list. If a scene has several
                    // menu entries, the last one gives the name.
                    if (form.Type == kMenuType) {
                        scene.Menu = form.Name;
                    }
                    scene.Forms.push_back(std::move(form));
                }
            }
            if (_scenesData.contains(scene.Name)) {
                Malformed(eng::Cat("scene '", scene.Name, "' given twice; the first is kept"));
                continue;
            }
            // The key is a separate copy because the scene, its name included, is moved into the
            // map by the same call.
            std::string key = scene.Name;
            _scenesData.emplace(std::move(key), std::move(scene));
        }
    }
}

// Loads the flow file again at each scene build, as pop-ups are not kept in SceneData. If several
// screens blocks hold a scene of this name, their pop-ups are joined in file order.
std::vector<UIConsts::POP_UP_ID> GameFlow::ReadScenePopUps(std::string_view sceneName) const {
    std::vector<POP_UP_ID> popUps;
    auto doc = eng::Assets::LoadXml(FlowPath);
    if (!doc) {
        return popUps;
    }
    for (pugi::xml_node screens : doc->document_element().children("screens")) {
        pugi::xml_node scene = screens.find_child_by_attribute("name", std::string(sceneName).c_str());
        if (!scene || std::string_view(scene.name()) != "screen") {
            continue;
        }
        for (pugi::xml_node c : scene.children()) {
            if (c.type() != pugi::node_element) {
                continue;
            }
            auto type = ParseInt(c.attribute("type").value());
            // A missing or unreadable type gives an empty optional, which never equals 100, so
            // such entries are passed over here without a second message.
            if (type == kPopUpType) {
                popUps.push_back(UIConsts::PopUpIdOf(c.attribute("name").value()));
            }
        }
    }
    return popUps;
}

int GameFlow::CurrentLevelNumber() const {
    // Without the hook the level is 0, so the special cases for level 1 do not apply.
    return _owner.hooks.currentLevelNumber ? _owner.hooks.currentLevelNumber() : 0;
}

// ---------------------------------------------------------------- scene changes

void GameFlow::TransitToScene(SCENE_ID nextScene) {
    auto& hooks = _owner.hooks;
    const bool switchInStart = hooks.switchMusicInStart && hooks.switchMusicInStart();
    // The map track starts at the request, before the fade. Level 1 is excluded because
    // RunDelayedTransit replaces the requested scene with MATCH3 while that level is current, so
    // the main menu would not be reached.
    if (nextScene == SCENE_ID::MAINMENU && !switchInStart && CurrentLevelNumber() != 1 &&
        hooks.playMapTrack) {
        hooks.playMapTrack();
    }
    UnlockUI();
    UpgradesUIShowed = false;

    // Leaving the start scene or the empty scene shows no fade, but the load below still waits for
    // FadeTime.
    if (_currentScene != SCENE_ID::STARTSCENE && _currentScene != SCENE_ID::EMPTY_SCENE) {
        if (SceneFader* fader = SceneFader::Instance()) {
            // A copy: the fade outlives this flow if the root object goes during it.
            fader->draw = _owner.hooks.drawSceneFader;
            fader->Fade(FadeColor, FadeTime, FadeHoldTime);
        }
    }

    // Only the last request of the fade's half-second is loaded (see the header).
    _pendingTransit.Kill();
    _pendingScene = nextScene;
    _pendingTransit = eng::Tweens::DelayedCall(FadeTime, [this, nextScene] {
                          RunDelayedTransit(nextScene);
                      }).SetTarget(&_owner.gameObject());
}

void GameFlow::RunDelayedTransit(SCENE_ID nextScene) {
    // Unlocks a second time, since the interface may have been blocked again while the fade was
    // running.
    UnlockUI();
    PreviousScene = _currentScene;
    _currentScene = nextScene;
    // From here until InitInNewScene sets a new creator, UiCreator gives null, so requests to open
    // a window in between are ignored.
    _uiCreator.Reset();
    openedPopUps.clear();
    // On level 1 the board is loaded whatever was asked for. Leaving INTRO_SCENE for MAINMENU, for
    // instance, gives PreviousScene MAINMENU and _currentScene MATCH3, and as neither is the intro
    // now, the loader test below passes and the loader is shown.
    if (CurrentLevelNumber() == 1) {
        PreviousScene = nextScene;
        _currentScene = SCENE_ID::MATCH3;
    }
    if (PreviousScene != SCENE_ID::INTRO_SCENE && _currentScene != SCENE_ID::INTRO_SCENE) {
        EventManager::Current().CallOnShowLoaderEvent(nullptr);
    }
    LoadCurrentScene();
}

void GameFlow::LoadCurrentScene() {
    auto& engine = eng::Engine::Current();
    const std::string name(UIConsts::SceneName(_currentScene));
    // A preload that is held back only needs its activation released. Its entry stays in the map
    // afterwards, so on a later visit isDone is true and the scene is loaded the ordinary way.
    auto held = _scenePreloadersOperations.find(_currentScene);
    if (held != _scenePreloadersOperations.end() && held->second && !held->second->isDone) {
        held->second->allowSceneActivation = true;
        return;
    }
    engine.LoadScene(name);
}

void GameFlow::InitInNewScene(IUiCreator* uiCreator) {
    // The flags are cleared along with the change of creator, so a window left open in the old
    // scene cannot block the first one in the new scene. This also happens when the creator is
    // null.
    _uiCreator = uiCreator ? eng::Handle<eng::Component>(&uiCreator->CreatorComponent()) : nullptr;
    _isSomeForm = false;
    _isConfirmWindow = false;
    if (!uiCreator) {
        return;
    }
    const std::string_view sceneName = UIConsts::SceneName(_currentScene);
    auto it = _scenesData.find(sceneName);
    if (it == _scenesData.end()) {
        eng::Log::Warning(eng::Cat("GameFlow: scene '", sceneName, "' has no entry in ", FlowPath,
                                   "; its interface is not built"));
        return;
    }
    const SceneData& sceneData = it->second;
    // A scene that names no menu keeps the name taken from an earlier scene, so the warning
    // further down appears only while no name has been set at all.
    if (!sceneData.Menu.empty()) {
        _currentBackgroundMenu = sceneData.Menu;
    }
    std::vector<POP_UP_ID> popUps = ReadScenePopUps(sceneData.Name);
    if (ProjectCoreHelper* helper = _owner.projectHelper.Get()) {
        helper->CallActivatingUICreating(uiCreator, sceneData, popUps);
    }

    // The builder may have gone during the build (a window destroying the scene); stop then.
    IUiCreator* creator = UiCreator();
    if (!creator) {
        return;
    }
    if (_currentBackgroundMenu.empty()) {
        eng::Log::Warning(eng::Cat("GameFlow: scene '", sceneName, "' names no background menu"));
    } else {
        // The menu becomes the active window while _isSomeForm stays false, so it does not count
        // as an open window and blocks no request.
        CurrentActiveWindowId() = UIConsts::FormIdOf(_currentBackgroundMenu);
        eng::GameObject* menu = creator->GetFormByID(CurrentActiveWindowId());
        CurrentActiveWindow() = menu;
        if (menu) {
            menu->SendMessage("Show");
        }
        BaseWindow() = menu;
    }

    if (sceneData.PreloadSceneName != SCENE_ID::NONE &&
        !_scenePreloadersOperations.contains(sceneData.PreloadSceneName)) {
        StartPreload(sceneData.PreloadSceneName);
    }
    RestoreSoundVolume();
}

void GameFlow::StartPreload(SCENE_ID scene) {
    struct Preload {
        // The flow and the scene are passed as parameters because a coroutine copies those into
        // its own frame. The captures of a lambda would be gone once the lambda object was
        // destroyed.
        static eng::Routine Run(GameFlow* flow, SCENE_ID scene) {
            auto op = eng::Engine::Current().LoadSceneAsync(std::string(UIConsts::SceneName(scene)));
            // Must be set before the first wait, or the scene could activate itself as soon as it
            // is loaded. LoadCurrentScene sets it to true when the scene is wanted.
            op->allowSceneActivation = false;
            flow->_scenePreloadersOperations[scene] = op;
            co_await eng::NextFrame{};
        }
    };
    // Recorded at once (the routine runs up to its first wait here), so a second build of
    // this scene in the same frame cannot start it twice.
    _owner.StartCoroutine(Preload::Run(this, scene));
}

// Raises the volume from 0 to the profile's value, or to 1 without that hook. During an
// interstitial the volume is left alone.
void GameFlow::RestoreSoundVolume() {
    auto& hooks = _owner.hooks;
    if (hooks.isInterstitialShowing && hooks.isInterstitialShowing()) {
        return;
    }
    const float target = hooks.profileSoundVolume ? hooks.profileSoundVolume() : 1.0f;
    eng::Tweens::Value(0.0f, target, RestoreSoundTime, [this](float v) {
        if (_owner.hooks.setSoundVolume) {
            _owner.hooks.setSoundVolume(v);
        }
    }).SetTarget(&_owner.gameObject());
}

// ---------------------------------------------------------------- opening windows

void GameFlow::OnOpenFormNeededEvent(const EventDataPtr& ob) {
    // A missing payload, a missing key and a value of another type are treated alike: the request
    // is logged and ignored.
    const EventValue* formValue = ob ? ob->Find(EventKeys::form) : nullptr;
    std::optional<int32_t> formInt = formValue ? formValue->TryAs<int32_t>() : std::nullopt;
    if (!formInt) {
        eng::Log::Warning("GameFlow: an open-form request without a form id is ignored");
        return;
    }
    const auto id = static_cast<FORM_ID>(*formInt);

    // 1-4: the confirm window, the board's intro, the tutorial, a bound interface.
    if (_isConfirmWindow) {
        return;
    }
    auto& hooks = _owner.hooks;
    // A missing hook counts as an unfinished intro and refuses the request on the board. The
    // tutorial hook below works the other way round: without it, opening is allowed.
    if (_currentScene == SCENE_ID::MATCH3 && !(hooks.levelIntroIsDone && hooks.levelIntroIsDone())) {
        return;
    }
    if (hooks.allowOpenWindowByTutorials && !hooks.allowOpenWindowByTutorials()) {
        return;
    }
    IUiCreator* creator = UiCreator();
    if (!creator) {
        return;
    }
    // 5: a window the scene lists is built on its first request, and stays built.
    if (!creator->WindowExists(id)) {
        auto scene = _scenesData.find(UIConsts::SceneName(_currentScene));
        const FormData* form = scene == _scenesData.end() ? nullptr : scene->second.FindForm(id);
        if (!form) {
            return;
        }
        // The window is built before step 7 decides, so a request refused there may still leave a
        // built, unopened window behind for the next one.
        creator->CreateWindowFromXML(*form);
        // Fetched again because building a window can run code that destroys the creator, and the
        // old pointer would then dangle.
        if (!(creator = UiCreator())) {
            return;
        }
    }
    // 6: the confirm window opens over anything, with no catcher, stack or event.
    if (id == FORM_ID::CONFIRM_WINDOW) {
        eng::GameObject* confirm = creator->GetFormByID(id);
        CurrentConfirmWindow() = confirm;
        IWindow* controller = WindowOf(confirm);
        if (!controller || !controller->OpenForm(ob)) {
            return;
        }
        // Holds off further event requests, ShowFormFromID and TryToChangeActiveForm until a hide
        // event carries the confirm_window key or a new scene is set up. It is set only after
        // OpenForm has accepted, so a refusal leaves nothing locked.
        _isConfirmWindow = true;
        confirm->SetActive(true);
        confirm->SendMessage("Show");
        confirm->transform().SetAsLastSibling();
        return;
    }
    // 7: one window at a time, except a repeated shop, finish-level or tutorial request.
    if (_isSomeForm &&
        !(id == CurrentActiveWindowId() &&
          (id == FORM_ID::SHOP || id == FORM_ID::FINISHLEVEL_WINDOW || id == FORM_ID::TUTOR))) {
        return;
    }
    // 8-9
    eng::GameObject* window = creator->GetFormByID(id);
    CurrentActiveWindow() = window;
    IWindow* controller = WindowOf(window);
    if (!window || !controller) {
        return;
    }
    // The handle turns empty if OpenForm destroys the window, which the raw pointer could not
    // show.
    const eng::Handle<eng::GameObject> windowHandle(window);
    if (!controller->OpenForm(ob)) {
        return;
    }
    if (!windowHandle || !UiCreator()) {
        return; // OpenForm tore the window or the scene down
    }
    // 10: the click catcher.
    if (id == FORM_ID::TUTOR) {
        // The payload cannot be null here, since a request without one has no form id and has
        // already returned.
        const EventValue* tutorialId = ob->Find(EventKeys::id);
        const std::string text = tutorialId ? tutorialId->ToString() : std::string();
        // Ids 8, 34 and 35 leave the catcher as it is. Another id, or none, gets a clear catcher
        // that takes clicks without dimming.
        if (!(tutorialId && (text == "8" || text == "34" || text == "35"))) {
            ShowClicksCatcher(true, false);
        }
    } else if (id == FORM_ID::INTRO_OUTRO_WINDOW) {
        ShowClicksCatcher(true, false);
    } else {
        ShowClicksCatcher(false, false);
    }
    // 11
    if (controller->mainForm) {
        window->transform().SetAsLastSibling();
    } else if (eng::GameObject* parent = window->parent()) {
        parent->transform().SetAsLastSibling();
    }
    // 12-14
    CurrentActiveWindowId() = id;
    _isSomeForm = true;
    window->SetActive(true);
    // Comes after the reordering, as the catcher's place is worked out from the window's sibling
    // index. Other forms stay off the stack, so with an empty stack their hide event releases
    // _isSomeForm at once.
    if (id == FORM_ID::SHOP || id == FORM_ID::SLOT_MACHINE) {
        AddWindowToOpenedList(window);
    }
    window->SendMessage("Show");
    // 15-16
    if (_currentScene == SCENE_ID::MAINMENU) {
        MainMenuReaction();
    }
    EventManager::Current().CallOnShowWindowEvent(nullptr);
}

// Clears the main menu of effects and arrows that would disturb an opened window.
// OnHideWindowEvent turns the particles on again when the last window has closed.
void GameFlow::MainMenuReaction() {
    EventManager::Current().CallOnParticlesDisableNeeded(nullptr);
    if (_owner.hooks.clearCastleZoneSelection) {
        _owner.hooks.clearCastleZoneSelection();
    }
    auto data = std::make_shared<EventData>("OnArrowShowingFinished");
    data->Set(EventKeys::destroyPlayNextArrow, true).Set(EventKeys::destroyDonkeyArrow, true);
    EventManager::Current().CallOnArrowShowingFinished(data);
}

// Shows a window that is already built, without calling OpenForm or asking the intro and tutorial
// hooks. Unlike the event path it may take over from a different open window; only the same form
// or a confirm window stops it.
void GameFlow::ShowFormFromID(FORM_ID id) {
    if ((_isSomeForm && CurrentActiveWindowId() == id) || _isConfirmWindow) {
        return;
    }
    IUiCreator* creator = UiCreator();
    eng::GameObject* window = creator ? creator->GetFormByID(id) : nullptr;
    if (!window) {
        return;
    }
    const eng::Handle<eng::GameObject> windowHandle(window);
    ShowClicksCatcher(false, false);
    _isSomeForm = true;
    CurrentActiveWindowId() = id;
    CurrentActiveWindow() = window;
    window->SetActive(true);
    window->SendMessage("Show");
    // The Show message can run code that destroys the window, so the handle is asked before the
    // pointer is used again.
    if (windowHandle) {
        window->transform().SetAsLastSibling();
    }
    EventManager::Current().CallOnShowWindowEvent(nullptr);
}

// Opens a built window without checking whether another window or the confirm window is open.
// ReInit runs when the object is already active, and Show is called on the controller directly,
// not sent as a message.
void GameFlow::OpenPrefabCacheForm(FORM_ID id, bool reinit) {
    IUiCreator* creator = UiCreator();
    eng::GameObject* window = creator ? creator->GetFormByID(id) : nullptr;
    IWindow* controller = WindowOf(window);
    if (!controller) {
        return;
    }
    const eng::Handle<eng::GameObject> windowHandle(window);
    _isSomeForm = true;
    CurrentActiveWindow() = window;
    window->SetActive(true);
    if (reinit) {
        controller->ReInit();
    }
    if (_currentScene == SCENE_ID::MAINMENU) {
        MainMenuReaction();
    }
    // The controller belongs to the window, so neither may be used if ReInit or an event handler
    // has destroyed it.
    if (!windowHandle) {
        return;
    }
    controller->Show();
    // The language window is kept off the stack, so this path places no click catcher for it.
    if (id != FORM_ID::LANGUAGE_SELECT_WINDOW && windowHandle) {
        AddWindowToOpenedList(window);
    }
}

// Registers a window that does its own showing: nothing is activated here. True means the window
// is now the current one and on the stack; on false nothing has changed and the caller should not
// go on.
bool GameFlow::TryToChangeActiveForm(IWindow* window) {
    if (!window) {
        return false;
    }
    if ((_isSomeForm && window->FormID == CurrentActiveWindowId()) || _isConfirmWindow) {
        return false;
    }
    _isSomeForm = true;
    CurrentActiveWindow() = &window->WindowObject();
    if (_currentScene == SCENE_ID::MAINMENU) {
        EventManager::Current().CallOnParticlesDisableNeeded(nullptr);
    }
    AddWindowToOpenedList(&window->WindowObject());
    return true;
}

// Goes through the event so that the checks of OnOpenFormNeededEvent apply to it too.
void GameFlow::ShowFinishLevelWindow() {
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(EventKeys::form, FORM_ID::FINISHLEVEL_WINDOW);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void GameFlow::OnDestroyWindow(FORM_ID id) {
    if (IUiCreator* creator = UiCreator()) {
        creator->RemoveWindowsFromList(id);
    }
}

// The cast gives null for an empty handle, so callers need a single test. Ask again after running
// window code instead of keeping the pointer, as the creator may go with its scene.
IUiCreator* GameFlow::UiCreator() const {
    return dynamic_cast<IUiCreator*>(_uiCreator.Get());
}

eng::GameObject* GameFlow::GetFormFromID(FORM_ID id) const {
    IUiCreator* creator = UiCreator();
    return creator ? creator->GetFormByID(id) : nullptr;
}

eng::GameObject* GameFlow::GetUICamera() const {
    IUiCreator* creator = UiCreator();
    return creator ? creator->GetUICamera() : nullptr;
}

eng::GameObject* GameFlow::GetUICanvas() const {
    IUiCreator* creator = UiCreator();
    return creator ? creator->GetUICanvas() : nullptr;
}

eng::GameObject* GameFlow::GetUICanvasObject() const {
    IUiCreator* creator = UiCreator();
    return creator ? creator->GetUICanvasObject() : nullptr;
}

// ---------------------------------------------------------------- the stack and the catcher

void GameFlow::AddWindowToOpenedList(eng::GameObject* window) {
    // The back of the list is the top window, and PlaceClicksCatcher works from that end.
    openedWindowsList.emplace_back(window);
    PlaceClicksCatcher();
}

void GameFlow::DropGoneWindows() {
    std::erase_if(openedWindowsList, [](const eng::Handle<eng::GameObject>& w) { return !w; });
}

void GameFlow::PlaceClicksCatcher() {
    if (openedWindowsList.empty()) {
        return;
    }
    IUiCreator* creator = UiCreator();
    eng::GameObject* catcher = creator ? creator->GetClicksCatcher() : nullptr;
    eng::GameObject* top = openedWindowsList.back().Get();
    if (!catcher || !top || catcher == top) {
        return;
    }
    catcher->transform().SetParent(top->parent() ? &top->parent()->transform() : nullptr, false);
    // Going first makes the index reliable. From A, B, top, catcher this gives catcher, A, B, top,
    // where top has index 3; moving the catcher to 2 yields A, B, catcher, top, directly behind
    // the top window.
    catcher->transform().SetAsFirstSibling();
    catcher->transform().SetSiblingIndex(std::max(0, top->transform().GetSiblingIndex() - 1));
    IWindow* controller = WindowOf(top);
    // The catcher is clear only if the window has a controller that wants no fader. The second
    // argument keeps the sibling order just set.
    ShowClicksCatcher(controller && !controller->needFader, true);
}

void GameFlow::RemoveWindowFromOpenedList(std::string_view windowName) {
    if (openedWindowsList.empty()) {
        return;
    }
    // Must come before the search, which dereferences each handle to read its name.
    DropGoneWindows();
    if (openedWindowsList.empty()) {
        return;
    }
    auto it =
        std::find_if(openedWindowsList.begin(), openedWindowsList.end(),
                     [windowName](const eng::Handle<eng::GameObject>& w) { return w->name() == windowName; });
    if (it != openedWindowsList.end()) {
        openedWindowsList.erase(it);
    }
    // The catcher moves down behind the new top window, or fades out after the last one. This also
    // happens when the name was not found, since windows that had gone may have changed the top.
    if (!openedWindowsList.empty()) {
        PlaceClicksCatcher();
    } else {
        HideClicksCatcher();
    }
}

bool GameFlow::ContainsWindowInTheOpenedList(FORM_ID id) const {
    return std::any_of(openedWindowsList.begin(), openedWindowsList.end(),
                       [id](const eng::Handle<eng::GameObject>& w) {
                           IWindow* controller = WindowOf(w.Get());
                           return controller && controller->FormID == id;
                       });
}

void GameFlow::ClickCatcherOnClick() {
    DropGoneWindows();
    if (openedWindowsList.empty()) {
        return;
    }
    // Hides the top window alone. The list is not changed here; the entry goes when
    // RemoveWindowFromOpenedList is called.
    if (IWindow* controller = WindowOf(openedWindowsList.back().Get())) {
        controller->Hide();
    }
}

void GameFlow::ShowClicksCatcher(bool clear, bool customOrder) {
    IUiCreator* creator = UiCreator();
    eng::GameObject* catcher = creator ? creator->GetClicksCatcher() : nullptr;
    if (!catcher) {
        return;
    }
    // A fade-out left running would deactivate the catcher at its end, even though it has just
    // been shown again.
    eng::Tweens::Kill(catcher);
    if (!customOrder) {
        catcher->transform().SetAsLastSibling();
    }
    catcher->SetActive(true);
    if (clear) {
        creator->SetClicksCatcherColor(ClearColor);
    } else {
        creator->TweenClicksCatcherColor(UIConsts::FADER_COLOR, UIConsts::FADER_TIME);
    }
    EventManager::Current().CallOnShownClickCatchers(nullptr);
}

void GameFlow::HideClicksCatcher() {
    IUiCreator* creator = UiCreator();
    eng::GameObject* catcher = creator ? creator->GetClicksCatcher() : nullptr;
    if (!catcher) {
        return;
    }
    eng::Tweens::Kill(catcher);
    const eng::Handle<eng::GameObject> handle(catcher);
    // The catcher stays active until the fade ends and may be destroyed by then with its scene, so
    // the callback holds a handle and tests it.
    creator->TweenClicksCatcherColor(ClearColor, UIConsts::FADER_TIME).OnComplete([handle] {
        if (handle) {
            handle->SetActive(false);
        }
    });
    EventManager::Current().CallOnHiddenClickCatchers(nullptr);
}

void GameFlow::OnHideWindowEvent(const EventDataPtr& ob) {
    // The confirm window was opened without stack or catcher, so closing it leaves both, and any
    // window beneath, as they are.
    if (ob && ob->Has(EventKeys::confirm_window)) {
        _isConfirmWindow = false;
        return;
    }
    // With the slot machine and the shop stacked, closing the shop leaves one entry, so
    // _isSomeForm stays set and the catcher stays up. The rest runs when the last window has gone.
    if (!openedWindowsList.empty()) {
        return;
    }
    _isSomeForm = false;
    // The presence of the key decides, not its value: a payload that has it keeps the catcher up
    // for whatever comes next.
    if (!(ob && ob->Has(EventKeys::activeClicksCatcher))) {
        HideClicksCatcher();
    }
    if (_currentScene == SCENE_ID::MAINMENU) {
        EventManager::Current().CallOnParticlesEnableNeeded(nullptr);
    }
}

void GameFlow::OnWindowFaderNeeded(const EventDataPtr&) {
    // Dims the catcher where it stands; the second argument stops it from moving to the front.
    ShowClicksCatcher(false, true);
}

// ---------------------------------------------------------------- pop-ups and the UI lock

void GameFlow::AddActivePopupToList(std::string_view name) {
    openedPopUps.emplace_back(name);
}

void GameFlow::RemoveActivePopUpFromList(std::string_view name) {
    // Takes out one entry per call. A name added twice is therefore still reported by
    // CheckActivePopup after the first removal.
    auto it = std::find(openedPopUps.begin(), openedPopUps.end(), name);
    if (it != openedPopUps.end()) {
        openedPopUps.erase(it);
    }
}

bool GameFlow::CheckActivePopup(std::string_view name) const {
    return std::find(openedPopUps.begin(), openedPopUps.end(), name) != openedPopUps.end();
}

// The list is shared with the caller, not copied, so names added later count as well. With "Ok" in
// it, a click on "Ok" is allowed and one on "Back" is not; a null list blocks all clicks.
void GameFlow::SetBlockUI(std::shared_ptr<std::vector<std::string>> ignore) {
    _isUIBlocked = true;
    _UIBlockIgnore = std::move(ignore);
}

void GameFlow::UnlockUI() {
    // Empties the shared list itself, so whoever else holds it sees it empty too and must fill it
    // again before the next block.
    if (_UIBlockIgnore) {
        _UIBlockIgnore->clear();
    }
    _isUIBlocked = false;
}

bool GameFlow::IsClickAllowed(std::string_view objectName) const {
    if (!_isUIBlocked) {
        return true;
    }
    return _UIBlockIgnore &&
           std::find(_UIBlockIgnore->begin(), _UIBlockIgnore->end(), objectName) != _UIBlockIgnore->end();
}

// ---------------------------------------------------------------- ending the game

void GameFlow::ExitGame() {
    if (_exitStarted) {
        return;
    }
    _exitStarted = true;
    auto& hooks = _owner.hooks;
    if (hooks.stopAllMusic) {
        hooks.stopAllMusic();
    }
    // Without the hook the level counts as not won, and the save event is raised. Handlers run at
    // once, so whatever they put into the profile is there before saveProfile is called.
    if (_currentScene == SCENE_ID::MATCH3 && !(hooks.isLevelWin && hooks.isLevelWin())) {
        EventManager::Current().CallOnNeedSaveLevelEvent(std::make_shared<EventData>("OnNeedSaveLevelEvent"));
    }
    if (hooks.saveProfile) {
        hooks.saveProfile(nullptr);
    }
    eng::Log::Info(ExitLogText);
    if (eng::Engine::HasCurrent()) {
        eng::Engine::Current().RequestQuit();
    }
}

} // namespace rw::core
