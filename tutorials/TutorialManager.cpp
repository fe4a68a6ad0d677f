/*
 * Turns the list of tutorial steps written for the current level into objects in the scene, and
 * shows or hides them as game events arrive. Awake loads the script and joins the event channels;
 * a scene load then finds the canvas, clears the hooks of the scene before and copies the level's
 * steps. RunScript builds the steps in order, and building a step hangs small closures on the
 * hooks that the event handlers forward to. tutorialsList keeps one slot per step of that run, so
 * a later step can name an earlier one by its index. The closures outlive the builder functions,
 * so they hold handles and copied values, not references to the step's data.
 */
#include "tutorials/TutorialManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/UserData.h"
#include "tutorials/ArrowScript.h"
#include "tutorials/ForcePowerupTutorial.h"
#include "tutorials/FramedTutorial.h"
#include "tutorials/TutorTextChanger.h"
#include "tutorials/TutorialFaderCreator.h"

namespace rw::tutorials {

using core::EventDataPtr;
using core::EventKeys::BoardId;
using Type = TutorialData::TutorialType;
using Condition = TutorialData::TextAnimationShowCondition;
using ForceCondition = TutorialData::ForceMatchChipCondition;
template <typename T> using ComponentTypeRegistryBuilder = eng::ComponentTypeRegistry::TypeBuilder<T>;

namespace {

// --- the asset

TutorialsSO::Source& SourceSlot() {
    // Built on first use, so a source can be set however early the program asks for it. While it
    // is empty, Load reads from the assets.
    static TutorialsSO::Source source;
    return source;
}

// Shared by each way the script can be refused. It only logs: the caller returns nullopt,
// tutorialsData stays empty, and LoadTutorialsForScene then leaves the level with no steps.
void Refuse(std::string_view path, std::string_view why) {
    eng::Log::Error("Scripted tutorials asset " + std::string(path) + " " +
                    std::string(TutorialsSO::BadAssetText) + ": " + std::string(why) +
                    "; no scripted tutorials run");
}

// Null while the game is quitting, so a late event does not reach for the manager during teardown.
// Callers have to test the result.
core::GameManager* LiveRoot() {
    return core::GameManager::IsQuitting() ? nullptr : core::GameManager::Instance();
}

// Cuts blanks, tabs and line ends from both ends; those inside the text stay, since object names
// may hold spaces.
std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made of nothing but blanks has no first character to keep and gives an empty string,
    // which SplitNames then drops.
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Splits a script's target list at '&' and trims the parts: "A & B&" gives "A" and "B". Order and
// duplicates are kept.
std::vector<std::string> SplitNames(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    // After a trailing '&' start equals the size. That is still a valid place for substr, which
    // gives an empty name that is dropped below before the loop ends.
    while (start <= path.size()) {
        const size_t end = path.find('&', start);
        std::string name =
            Trim(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return names;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The object or its first descendant (inactive ones too) of that name, depth first.
eng::GameObject* FindSelfOrDescendant(eng::GameObject& root, std::string_view name) {
    // The whole name has to match, unlike the substring tests made with Contains. The root itself
    // counts, so a path's last segment can be found even when it is the object the search starts
    // from.
    if (root.name() == name) {
        return &root;
    }
    for (eng::GameObject* child : root.children()) {
        if (eng::GameObject* found = FindSelfOrDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Gathers the components of type T in the tree, parent before children. An inactive object ends
// the walk for its whole branch, so hidden parts of a target get no hole and no closing listener.
template <typename T> void CollectActive(eng::GameObject& root, std::vector<T*>& out) {
    if (!root.activeInHierarchy()) {
        return;
    }
    for (T* c : root.template GetComponents<T>()) {
        out.push_back(c);
    }
    for (eng::GameObject* child : root.children()) {
        CollectActive(*child, out);
    }
}

// Runs `fn` once only, however often the returned action is called.
std::function<void()> Once(std::function<void()> fn) {
    // The flag is shared on purpose: std::function copies its closure, and with a plain bool each
    // copy would run the action once for itself.
    auto done = std::make_shared<bool>(false);
    return [done, fn = std::move(fn)] {
        // The flag is raised before fn runs, so a call that comes back here from inside fn does
        // nothing.
        if (!*done) {
            *done = true;
            fn();
        }
    };
}

// The hooks can keep this action longer than the visual lives. The handle is looked up at each
// call, and a destroyed visual makes the call do nothing.
std::function<void()> ShowOf(BaseTutorial& visual) {
    eng::Handle<BaseTutorial> handle(&visual);
    return [handle] {
        if (BaseTutorial* v = handle.Get()) {
            v->Show();
        }
    };
}

// Holds the visual in the same way as ShowOf, for the events that take a step down.
std::function<void()> HideOf(BaseTutorial& visual) {
    eng::Handle<BaseTutorial> handle(&visual);
    return [handle] {
        if (BaseTutorial* v = handle.Get()) {
            v->Hide();
        }
    };
}

// Folds three cases into nullopt: no data at all, no such key, and a value that cannot be had as
// T. Callers pick their own fallback with value_or.
template <typename T> std::optional<T> Read(const EventDataPtr& data, std::string_view key) {
    if (!data) {
        return std::nullopt;
    }
    const core::EventValue* value = data->Find(key);
    return value ? value->TryAs<T>() : std::nullopt;
}

} // namespace

// The table is indexed by the enum's number, so its order has to follow the enum's. The names go
// into StepId, so changing one changes the ids of the steps that use it.
std::string EnumName(TutorialData::TutorialType value) {
    static constexpr const char* names[] = {
        "TextAnimation",   "DeactivateMoves", "DeactivateBombs", "ForceMatch",
        "TextImage",       "ArrowLeft",       "ArrowUp",         "ArrowRight",
        "ArrowDown",       "TextOnly",        "UnlockBomb",      "UnlockBoots",
        "UnlockLightning", "ForcePowerUp",    "PowerUpPrice",    "CustomTutorialTemplate",
        "ScriptSameChips"};
    // The cast to an unsigned type turns a negative number into a huge one, so the single test
    // below catches values off either end and gives an empty name.
    const auto i = static_cast<size_t>(value);
    return i < std::size(names) ? names[i] : "";
}

// Follows the same rule as the table above: the position in the list is the enum's number, and a
// value outside it gives an empty string.
std::string EnumName(TutorialData::TextAnimationShowCondition value) {
    static constexpr const char* names[] = {"LevelStart",
                                            "AfterTutorial",
                                            "NMovesWithoutGoldTiles",
                                            "NMoves",
                                            "FinishLevelAnimShowed",
                                            "NMovesWithoutGridTiles",
                                            "ObstacleItemCollected",
                                            "MoveToBoard",
                                            "FinlayDialogEnded",
                                            "AfterLightningPowerUp",
                                            "OnWindowOpened",
                                            "OnBattleIntroClosed"};
    const auto i = static_cast<size_t>(value);
    return i < std::size(names) ? names[i] : "";
}

// Takes the first level whose name matches exactly, so a second entry of the same name is never
// reached. The pointer leads into Levels and lasts only as long as that list is unchanged.
const LevelTutorialData* TutorialsSO::Find(std::string_view levelName) const {
    for (const LevelTutorialData& level : Levels) {
        if (level.LevelName == levelName) {
            return &level;
        }
    }
    return nullptr;
}

std::optional<TutorialsSO> TutorialsSO::FromJson(const nlohmann::json& json, std::string_view path) {
    // The outer shape is tested by hand to give a clear reason in the log; the fields inside are
    // left to the conversion below.
    if (!json.is_object()) {
        Refuse(path, "it is not an object");
        return std::nullopt;
    }
    const auto levels = json.find("Levels");
    if (levels == json.end() || !levels->is_array()) {
        Refuse(path, "it has no list \"Levels\"");
        return std::nullopt;
    }
    TutorialsSO data;
    // A field of the wrong type throws during the conversion. Catching it here refuses the whole
    // script, so one bad step leaves all levels without tutorials rather than stopping the game.
    try {
        json.get_to(data);
    } catch (const std::exception& e) {
        Refuse(path, e.what());
        return std::nullopt;
    }
    return data;
}

std::optional<TutorialsSO> TutorialsSO::Load(std::string_view path) {
    std::optional<std::string> text;
    // A source that is set replaces the assets altogether: when it returns nothing, the script
    // counts as missing and the asset is not tried.
    if (SourceSlot()) {
        text = SourceSlot()(path);
    } else if (eng::Assets::Exists(path)) {
        // Asked quietly first: a missing script is said once, below, not twice.
        text = eng::Assets::LoadText(path);
    }
    if (!text) {
        Refuse(path, "it is missing");
        return std::nullopt;
    }
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // the next test catches.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        Refuse(path, "it is not JSON");
        return std::nullopt;
    }
    return FromJson(json, path);
}

// Takes effect at the next Load; data already loaded stays as it is. Setting an empty source goes
// back to reading the assets.
void TutorialsSO::SetSource(Source source) {
    SourceSlot() = std::move(source);
}

// --- hooks

TutorialHook& TutorialHook::operator+=(Handler handler) {
    // An empty handler is dropped here because calling an empty std::function throws, and Invoke
    // calls what it holds without a test.
    if (handler) {
        _handlers.push_back(std::make_shared<Handler>(std::move(handler)));
    }
    return *this;
}

void TutorialHook::Invoke(const EventDataPtr& data) const {
    // A handler may add handlers or clear the hook while it runs. The copied list keeps the loop
    // valid and the running closure alive: handlers added now wait for the next Invoke, and
    // cleared ones still finish this round.
    const auto snapshot = _handlers;
    for (const auto& handler : snapshot) {
        (*handler)(data);
    }
}

// --- the manager's life

void TutorialManager::Awake() {
    // The data is loaded before the channels are joined, so the first scene event already finds a
    // script to search.
    LoadTutorialsData();
    LoadTutorialsSpriteData();
    Subscribe(true);
}

void TutorialManager::OnDestroy() {
    // Leaves the channels first, so no event reaches a manager whose hooks are gone. Clearing the
    // hooks also frees what their closures hold.
    Subscribe(false);
    ClearHooks();
    Singleton::OnDestroy();
}

void TutorialManager::Subscribe(bool on) {
    // Asking twice for the same state does nothing, so the handlers are not put on the channels a
    // second time and events are not forwarded twice.
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    using core::EventManager;
    using core::MethodContainer;
    // One list of pairs serves both joining and leaving, so the two cannot drift apart. Leaving
    // passes a newly made container, which has to match the added one by its object and method.
    auto bind = [this, on](core::EventChannel& channel,
                           void (TutorialManager::*method)(const EventDataPtr&)) {
        if (on) {
            channel += MethodContainer(this, method);
        } else {
            channel -= MethodContainer(this, method);
        }
    };
    bind(EventManager::OnSceneLoadedEvent, &TutorialManager::OnSceneLoadedEvent);
    bind(EventManager::OnStartLevelAnimationFinishedEvent,
         &TutorialManager::OnStartLevelAnimationFinishedEvent);
    bind(EventManager::OnFinishLevelAnimShowedEvent, &TutorialManager::OnFinishLevelAnimShowedEvent);
    bind(EventManager::OnMatchSwapEvent, &TutorialManager::OnMatchSwapEvent);
    bind(EventManager::OnBlowSpecialChipEvent, &TutorialManager::OnBlowSpecialChipEvent);
    bind(EventManager::OnGetTileActionEvent, &TutorialManager::OnGetTileActionEvent);
    bind(EventManager::OnIronBarsBrokeEvent, &TutorialManager::OnIronBarsBrokeEvent);
    bind(EventManager::OnObstacleItemCollectedEvent, &TutorialManager::OnObstacleItemCollectedEvent);
    bind(EventManager::OnShowObstaclePopupEvent, &TutorialManager::OnShowObstaclePopupEvent);
    bind(EventManager::OnMoveToBoardEvent, &TutorialManager::OnMoveToBoardEvent);
    bind(EventManager::OnFinlayDialogEndedEvent, &TutorialManager::OnFinlayDialogEndedEvent);
    bind(EventManager::OnPowerUpUsedEvent, &TutorialManager::OnPowerUpUsedEvent);
    bind(EventManager::OnShowWindowEvent, &TutorialManager::OnShowWindowEvent);
    bind(EventManager::OnShowTreasureChestPopupEvent, &TutorialManager::OnShowTreasureChestPopupEvent);
    bind(EventManager::OnBattleIntroClosedEvent, &TutorialManager::OnBattleIntroClosedEvent);
}

void TutorialManager::ClearHooks() {
    // A hook that is added to the class and given step handlers belongs in this list too;
    // otherwise handlers from the scene before would go on answering events in the new one.
    for (TutorialHook* hook :
         {&ShowOnStartLevelAnimationFinishedEvent, &ShowOnFinishLevelAnimShowedEvent, &CallOnMatchSwapEvent,
          &CallOnBlowSpecialChipEvent, &CallOnGetTileActionEvent, &CallOnIronBarsBrokeEvent,
          &CallOnObstacleItemCollectedEvent, &CallOnShowObstaclePopupEvent, &CallOnMoveToBoardEvent,
          &CallOnFinlayDialogEndedEvent, &CallOnPowerUpUsedEvent, &CallOnShowWindowEvent,
          &CallOnShowTreasureChestPopupEvent, &CallOnBattleIntroClosedEvent}) {
        hook->Clear();
    }
}

// --- loading

void TutorialManager::LoadTutorialsData() {
    // Holds nothing when the script was refused. The functions that search it test for that first.
    tutorialsData = TutorialsSO::Load();
}

void TutorialManager::LoadTutorialsSpriteData() {
    // A new table is filled first and put in place at the end. With a missing or ill-formed frames
    // asset the result is an empty table, not a null pointer.
    auto frames = std::make_shared<core::TutorialsSOAnimate>();
    if (eng::Assets::Exists(FramesPath)) {
        if (std::optional<nlohmann::json> json = eng::Assets::LoadJson(FramesPath)) {
            const auto list = json->is_object() ? json->find("tutorials_name") : json->end();
            if (json->is_object() && list != json->end() && list->is_array()) {
                for (const nlohmann::json& entry : *list) {
                    // Unlike the script, this list is read leniently: an entry that is not an
                    // object is passed over, as is a frame that is not a string. An entry without
                    // frames is kept with an empty list.
                    if (!entry.is_object()) {
                        continue;
                    }
                    core::TutorialsSOAnimate::Entry e;
                    e.name = entry.value("name", std::string());
                    if (auto f = entry.find("frames"); f != entry.end() && f->is_array()) {
                        for (const nlohmann::json& frame : *f) {
                            if (frame.is_string()) {
                                e.frames.push_back(frame.get<std::string>());
                            }
                        }
                    }
                    frames->tutorials_name.push_back(std::move(e));
                }
            }
        }
    }
    tutorialsAnimate = std::move(frames);
}

void TutorialManager::OnSceneLoadedEvent(const EventDataPtr&) {
    core::GameManager* gm = LiveRoot();
    if (!gm) {
        return;
    }
    const profile::UserData& player = gm->Player();
    // The script is picked only for a player who has a current level, numbered from 1, and has
    // Tutorials set.
    if (player.CurrentLevelNumber > 0 && player.Tutorials) {
        LoadTutorialsForScene();
    }
}

std::string TutorialManager::ConvertToLevelName(int level) {
    // Three digits at least, padded with zeros: level 7 gives "RW_R007" and level 1200 gives
    // "RW_R1200". The buffer has room for any int.
    char text[32];
    std::snprintf(text, sizeof text, "RW_R%03d", level);
    return text;
}

std::string TutorialManager::ConvertToTutorLevelName(int level) {
    // Two digits at least here, so level 7 gives "RW_T07".
    char text[32];
    std::snprintf(text, sizeof text, "RW_T%02d", level);
    return text;
}

// Gives the key under which the script lists the current scene's steps. Both LoadTutorialsForScene
// and ProcessScriptSameChipsOnly use it, so they look at the same level entry.
std::string TutorialManager::ScriptName() const {
    const std::string& scene = eng::Engine::Current().ActiveSceneName();
    // Only the board scene is shared by many levels; any other scene is looked up by its own name.
    if (scene != BoardSceneName) {
        return scene;
    }
    core::GameManager* gm = LiveRoot();
    const int level = gm ? gm->Player().CurrentLevelNumber : 0;
    // The last tutorial level still takes the "RW_T" form, since the test is strictly greater.
    // Without a live game manager the level counts as 0, which gives "RW_T00".
    return level > rw::board::MatchConsts::TUTOR_LEVELS_AMOUNT ? ConvertToLevelName(level)
                                                               : ConvertToTutorLevelName(level);
}

void TutorialManager::LoadTutorialsForScene() {
    // The canvas has to be found before the steps are built, because panels, faders and UI arrows
    // are put under it.
    canvas = eng::Engine::Current().Find(CanvasName);
    usedTutorials.clear();
    // The old closures belong to steps of the scene before. They have to go before RunScript adds
    // new ones, since RunScript clears the list of visuals but not the hooks.
    ClearHooks();
    tutorialsList.clear();
    const std::string name = ScriptName();
    if (name.empty() || !tutorialsData) {
        return;
    }
    if (const LevelTutorialData* level = tutorialsData->Find(name)) {
        // A copy, so the steps of this scene do not depend on the loaded script staying unchanged.
        usedTutorials = level->Tutorials;
    }
}

// Needs LoadTutorialsForScene to have run for this scene. Running it again without that would hang
// a second set of handlers on the hooks beside the first.
void TutorialManager::RunScript() {
    tutorialsList.clear();
    // The loop walks a copy, so it stays valid if building a step leads to usedTutorials being
    // filled anew.
    const std::vector<TutorialData> steps = usedTutorials;
    for (const TutorialData& step : steps) {
        ProcessGameBoardTutorial(step);
    }
}

// --- one step

std::string TutorialManager::StepId(const TutorialData& data) {
    // Joins the parts without separators. A TextOnly step with MoveToBoard starts with
    // "TextOnlyMoveToBoard", followed by the condition string, the power-up's name and the text
    // id. Steps that agree in all five parts get the same id.
    return EnumName(data.Type) + EnumName(data.TextAnimationCondition) + data.TextAnimationConditionString +
           profile::EnumName(data.powerUpType) + data.TextId;
}

rw::board::MatchBoard* TutorialManager::Board() const {
    // A source that is set wins outright, even when it returns null; the game manager is then not
    // asked.
    if (BoardSource) {
        return BoardSource();
    }
    // Any link of this chain may be absent, for instance outside the board scene, and the result
    // is then null. Callers treat that as having nothing to work on.
    core::GameManager* gm = LiveRoot();
    core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    rw::board::MatchManager* match = helper ? helper->matchManager.Get() : nullptr;
    return match ? match->GetBoard() : nullptr;
}

// Builds one step and records it. The branches differ in what they make, but the slot added at the
// end is common to them all.
void TutorialManager::ProcessGameBoardTutorial(const TutorialData& data) {
    BaseTutorial* visual = nullptr;
    switch (data.Type) {
    case Type::TextAnimation:
    case Type::TextImage:
    case Type::TextOnly:
    case Type::PowerUpPrice:
        visual = CreatePanel(data);
        break;
    case Type::CustomTutorialTemplate:
        visual = CreateCustom(data);
        break;
    case Type::ForceMatch:
        visual = CreateForceMatch(data);
        break;
    case Type::ArrowLeft:
    case Type::ArrowUp:
    case Type::ArrowRight:
    case Type::ArrowDown:
        // In the main menu an arrow step is not built, yet it still takes its empty slot below.
        if (eng::Engine::Current().ActiveSceneName() != MainMenuSceneName) {
            visual = CreateArrow(data);
        }
        break;
    case Type::DeactivateMoves:
    case Type::DeactivateBombs:
    case Type::UnlockBomb:
    case Type::UnlockBoots:
    case Type::UnlockLightning:
        // These steps change the game's state and have nothing to show, so their slot stays empty.
        AtLevelStart(data);
        break;
    case Type::ForcePowerUp:
        visual = CreateForcePowerUp(data);
        break;
    // Accepted without a warning because ProcessScriptSameChipsOnly handles this type on its own.
    case Type::ScriptSameChips:
        break;
    default:
        eng::Log::Warning(std::string(UnknownStepText) + std::to_string(static_cast<int>(data.Type)) +
                          " is unknown");
        break;
    }
    // A slot is added even when there is no visual. That keeps a step's index in this list equal
    // to its place in the script, which AfterTutorial relies on. It is added after the step is
    // built, so a step can follow only those before it.
    tutorialsList.emplace_back(visual);
    // An id the visual already has is kept; only a missing or empty one is made from the step's
    // data.
    if (visual && (!visual->Id || visual->Id->empty())) {
        visual->Id = StepId(data);
    }
}

std::shared_ptr<const eng::Template> TutorialManager::PanelTemplate(const std::string& name) {
    // The few templates in use are kept as name and pointer pairs and searched in order, so a step
    // seen again does not load its template again.
    for (const auto& [cached, tmpl] : _templates) {
        if (cached == name) {
            return tmpl;
        }
    }
    std::shared_ptr<const eng::Template> tmpl = eng::Templates::Load(std::string(TemplateFolder) + name);
    // A failed load is not remembered, so the next step that needs the template tries again.
    if (tmpl) {
        _templates.emplace_back(name, tmpl);
    }
    return tmpl;
}

// Makes a text panel from the template that belongs to the step's type, fills it and attaches its
// show condition. TextAnimation has no case of its own: it uses the name set before the switch.
BaseTutorial* TutorialManager::CreatePanel(const TutorialData& data) {
    const char* templateName = "TutorialTextAnimation";
    switch (data.Type) {
    case Type::TextImage:
        templateName = "TutorialTextImage";
        break;
    case Type::TextOnly:
        templateName = "TutorialTextOnly";
        break;
    case Type::PowerUpPrice:
        templateName = "TutorialPowerup";
        break;
    default:
        break;
    }
    std::shared_ptr<const eng::Template> tmpl = PanelTemplate(templateName);
    eng::GameObject* root = tmpl ? eng::Templates::Instantiate(*tmpl, canvas.Get()) : nullptr;
    FramedTutorial* panel = root ? root->GetComponentInChildren<FramedTutorial>(true) : nullptr;
    if (!panel) {
        eng::Log::Warning(std::string(MissingTemplateText) + templateName);
        // The template loaded but holds no panel. Its object is destroyed here, or it would stay
        // on the canvas with nothing to hide it.
        if (root) {
            eng::Engine::Current().Destroy(root);
        }
        return nullptr;
    }
    if (data.Type == Type::TextAnimation || data.Type == Type::TextImage) {
        if (data.ImageOnRightSide) {
            panel->SwitchToRightLayout();
        }
        panel->SetData(data.TextId, {});
        panel->SetFrameType(data.FrameType);
    } else {
        // Only the power-up panel has a type to set. The cast leaves a TextOnly panel alone, so
        // both can share this branch.
        if (auto* powerup = dynamic_cast<TutorialPowerupController*>(panel)) {
            powerup->type = data.powerUpType;
        }
        panel->SetData(data.TextId, {});
    }
    AttachShowCondition(data, *panel);
    return panel;
}

// Here FrameAnimationPath names a template. In arrow and power-up steps the same field lists
// objects to find, and in ScriptSameChips steps it lists cell positions.
BaseTutorial* TutorialManager::CreateCustom(const TutorialData& data) {
    std::shared_ptr<const eng::Template> tmpl = PanelTemplate(data.FrameAnimationPath);
    eng::GameObject* root = tmpl ? eng::Templates::Instantiate(*tmpl, canvas.Get()) : nullptr;
    BaseTutorial* visual = root ? root->GetComponentInChildren<BaseTutorial>(true) : nullptr;
    if (!visual) {
        eng::Log::Warning(std::string(MissingTemplateText) + data.FrameAnimationPath);
        if (root) {
            eng::Engine::Current().Destroy(root);
        }
        return nullptr;
    }
    AttachShowCondition(data, *visual);
    return visual;
}

// Makes the bare fader that force-match and arrow steps share. The caller has to set IsUI, the
// targets and the two callbacks before the first Show, because the picture is built then and only
// then.
TutorialFaderCreator* TutorialManager::NewFader(float alpha) {
    eng::GameObject* object = eng::Engine::Current().CreateGameObject(StepObjectName);
    // False keeps the local transform rather than the world one, so the fader does not carry over
    // a scale or offset from outside the canvas. The local scale is then set to 1 explicitly.
    object->transform().SetParent(canvas ? &canvas->transform() : nullptr, false);
    object->transform().localScale = eng::Vec3(1, 1, 1);
    object->layer = canvas ? canvas->layer : object->layer;
    TutorialFaderCreator* fader = object->AddComponent<TutorialFaderCreator>();
    fader->alpha = alpha;
    return fader;
}

BaseTutorial* TutorialManager::CreateForceMatch(const TutorialData& data) {
    TutorialFaderCreator* fader = NewFader(ForceMatchFaderAlpha);
    fader->IsUI = false;
    // The callback is stored in the fader itself and runs later, so it holds handles to the fader
    // and the manager instead of pointers.
    eng::Handle<TutorialFaderCreator> handle(fader);
    eng::Handle<TutorialManager> self(this);
    // Copied out because the step passed in belongs to a list that is gone by the time the
    // callback runs.
    const ForceCondition condition = data.ForceMatchCondition;
    // The move is looked for when the fader first shows: the board has settled by then.
    fader->CallBeforeCreate = [self, handle, condition] {
        TutorialManager* manager = self.Get();
        TutorialFaderCreator* f = handle.Get();
        rw::board::MatchBoard* board = manager ? manager->Board() : nullptr;
        // Another kind of match core has no such search. The callback then adds no targets and the
        // fader is left with nothing to cut.
        auto* rules = board ? dynamic_cast<rw::rules::MatchStrategy*>(board->MatchCore.get()) : nullptr;
        if (!f || !rules) {
            return;
        }
        rw::rules::CellList cells;
        rules->GetCellsUsedInMatch(*board, cells, board->ActiveRect, condition);
        for (rw::board::Cell* cell : cells) {
            // Cells without a "BaseTile" child are passed over, so the hole is measured on the
            // tile and not on the whole cell with what lies in it.
            if (eng::GameObject* tile = cell ? cell->gameObject().FindChild("BaseTile") : nullptr) {
                f->RemoveAbove.emplace_back(tile);
            }
        }
    };
    // The hiding happenings are heard before the showing one, so that the swap that shows the
    // fader does not also take it down.
    const auto hide = HideOf(*fader);
    CallOnMatchSwapEvent += [hide](const EventDataPtr&) { hide(); };
    // For these two conditions the move asked for is blowing a special chip, so that event takes
    // the fader down as well as a swap does.
    if (condition == ForceCondition::BlowBomb || condition == ForceCondition::BlowAmphora) {
        CallOnBlowSpecialChipEvent += [hide](const EventDataPtr&) { hide(); };
    }
    AttachShowCondition(data, *fader);
    return fader;
}

// Turns the script's list of names into objects. A name is tried as an obstacle, then as an exact
// object, then as a path of which only parts can be found. A name that leads nowhere adds nothing,
// so the result may be empty.
std::vector<eng::GameObject*> TutorialManager::FindArrowTargets(const std::string& path) const {
    std::vector<eng::GameObject*> targets;
    eng::Engine& engine = eng::Engine::Current();
    for (const std::string& name : SplitNames(path)) {
        // An obstacle name stands for each board cell that has an object of exactly that name in
        // its tree. The cell is the target, not the obstacle, so one name may give many targets.
        if (Contains(name, "Obstacle")) {
            rw::board::MatchBoard* board = Board();
            // Without a board or its map there are no cells to search; the other names in the list
            // are still tried.
            if (!board || !board->MapData) {
                continue;
            }
            for (int x = 0; x < board->MapData->Width; ++x) {
                for (int y = 0; y < board->MapData->Height; ++y) {
                    rw::board::Cell* cell = board->GetCell(x, y);
                    if (cell && FindSelfOrDescendant(cell->gameObject(), name)) {
                        targets.push_back(&cell->gameObject());
                    }
                }
            }
            continue;
        }
        if (eng::GameObject* found = engine.Find(name)) {
            targets.push_back(found);
            continue;
        }
        if (!Contains(name, "/")) {
            continue;
        }
        // The full path was not found. The last segment is now looked for under each segment in
        // turn, from the end backwards. For "A/B/C" that means an object C, then C anywhere below
        // B, then C anywhere below A; the first hit wins.
        std::vector<std::string> segments;
        for (size_t start = 0;;) {
            const size_t slash = name.find('/', start);
            segments.push_back(
                name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        const std::string& last = segments.back();
        // The index is unsigned, so it is tested and lowered in one step. A test for i >= 0 would
        // always be true.
        for (size_t i = segments.size(); i-- > 0;) {
            // A path that starts with a slash or has two in a row gives empty segments, and those
            // are not looked up.
            eng::GameObject* root = segments[i].empty() ? nullptr : engine.Find(segments[i]);
            if (eng::GameObject* found = root ? FindSelfOrDescendant(*root, last) : nullptr) {
                targets.push_back(found);
                break;
            }
        }
    }
    return targets;
}

// Builds a fader and an arrow that act as one step: shown together, closed together, with the
// fader standing for both in tutorialsList. The arrow can be placed only after the fader has
// measured the targets, so that work waits in CallAfterCreate.
BaseTutorial* TutorialManager::CreateArrow(const TutorialData& data) {
    const std::vector<eng::GameObject*> targets = FindArrowTargets(data.FrameAnimationPath);
    if (targets.empty()) {
        eng::Log::Warning(ArrowNotFoundText);
        return nullptr;
    }
    std::vector<eng::UiImage*> images;
    std::vector<eng::SpriteRenderer*> sprites;
    for (eng::GameObject* target : targets) {
        CollectActive(*target, images);
        CollectActive(*target, sprites);
    }
    // A single active sprite among the targets is enough for the world mode, even when images were
    // found too. With no sprites the arrow goes on the canvas.
    const bool uiMode = sprites.empty();
    bool mirrored = false;
    TutorialFaderCreator* fader = NewFader(ArrowFaderAlpha);
    fader->IsUI = uiMode;
    for (eng::UiImage* image : images) {
        fader->RemoveAbove.emplace_back(&image->gameObject());
        // One target with a negative x scale of its own marks the whole group as mirrored; the
        // scale of its parents is not looked at.
        mirrored = mirrored || image->transform().localScale.x < 0;
    }
    for (eng::SpriteRenderer* sprite : sprites) {
        fader->RemoveAbove.emplace_back(&sprite->gameObject());
        mirrored = mirrored || sprite->transform().localScale.x < 0;
    }

    eng::GameObject* arrowObject = nullptr;
    // A UI arrow is made under the canvas, while a world arrow gets no parent, so that it is
    // placed in world units.
    if (std::shared_ptr<const eng::Template> tmpl =
            PanelTemplate(uiMode ? ArrowUITemplate : ArrowSceneTemplate)) {
        arrowObject = eng::Templates::Instantiate(*tmpl, uiMode ? canvas.Get() : nullptr);
    }
    ArrowScript* arrow = arrowObject ? arrowObject->GetComponentInChildren<ArrowScript>(true) : nullptr;
    // A missing arrow does not end the step. Its handle stays empty, the closures below pass over
    // it, and the fader works alone.
    if (!arrow) {
        eng::Log::Warning(std::string(MissingTemplateText) + (uiMode ? ArrowUITemplate : ArrowSceneTemplate));
    } else {
        // The last sibling is drawn over the others on a canvas, which keeps the arrow above the
        // fader made just before it.
        arrowObject->transform().SetAsLastSibling();
        arrowObject->transform().localScale = eng::Vec3(1, 1, 1);
        arrow->IsUI = uiMode;
        switch (data.Type) {
        case Type::ArrowLeft:
            arrow->SetFromRightToLeft();
            break;
        case Type::ArrowUp:
            arrow->SetFromBottomToTop();
            break;
        case Type::ArrowRight:
            arrow->SetFromLeftToRight();
            break;
        // Stands for ArrowDown, as the caller passes only the four arrow types here.
        default:
            arrow->SetFromTopToBottom();
            break;
        }
    }
    eng::Handle<TutorialFaderCreator> faderHandle(fader);
    eng::Handle<ArrowScript> arrowHandle(arrow);
    const Type direction = data.Type;
    // The arrow stands at the side of the targets' box it points from.
    fader->CallAfterCreate = [faderHandle, arrowHandle, direction, mirrored] {
        TutorialFaderCreator* f = faderHandle.Get();
        ArrowScript* a = arrowHandle.Get();
        if (!f || !a || !f->corners.set) {
            return;
        }
        // Take a box with left 2, right 4, bottom 1 and top 3, so midX is 3 and midY is 2. An
        // arrow pointing left then stands at (4, 2), one pointing right at (2, 2), up at (3, 1)
        // and down at (3, 3). The arrow keeps its own z.
        const auto& c = f->corners;
        const float midX = (c.left + c.right) / 2;
        const float midY = (c.bottom + c.top) / 2;
        eng::Vec3 at = a->transform().position();
        switch (direction) {
        case Type::ArrowLeft:
            at = {c.right, midY, at.z};
            break;
        case Type::ArrowRight:
            // Mirrored targets push a right-pointing arrow further left by a fixed amount; the
            // other directions take no notice of mirroring.
            at = {c.left - (mirrored ? MirroredArrowShift : 0), midY, at.z};
            break;
        case Type::ArrowUp:
            at = {midX, c.bottom, at.z};
            break;
        default:
            at = {midX, c.top, at.z};
            break;
        }
        a->transform().SetPosition(at);
    };

    // Closing: once, whichever happening comes first.
    struct Listeners {
        // What is needed to take the listeners off again. Triggers need an index as well as an id,
        // because each entry of a trigger has a callback of its own.
        std::vector<std::pair<eng::Handle<eng::Button>, int>> buttons;
        std::vector<std::tuple<eng::Handle<eng::EventTrigger>, size_t, int>> triggers;
    };
    // Still empty when close captures it, and filled further down, which is why it is shared and
    // not copied. It holds handles and ids but no closures, so close keeping it alive makes no
    // cycle.
    auto listeners = std::make_shared<Listeners>();
    auto close = Once([faderHandle, arrowHandle, listeners] {
        if (TutorialFaderCreator* f = faderHandle.Get()) {
            f->Hide();
        }
        if (ArrowScript* a = arrowHandle.Get()) {
            a->Hide();
            eng::Handle<eng::GameObject> object(&a->gameObject());
            // The arrow lives as long after closing as the fader does, so both have time to fade.
            // The handle is tested again then, since the scene may have taken the arrow away in
            // the meantime.
            eng::Tweens::DelayedCall(TutorialFaderCreator::DestroyDelay, [object] {
                if (eng::GameObject* o = object.Get()) {
                    eng::Engine::Current().Destroy(o);
                }
            }).SetTarget(object.Get());
        }
        // The buttons and triggers belong to the game's own objects and stay after the step is
        // over, so the listeners put on them are taken off by hand.
        for (auto& [button, id] : listeners->buttons) {
            if (eng::Button* b = button.Get()) {
                b->onClick.RemoveListener(id);
            }
        }
        for (auto& [trigger, index, id] : listeners->triggers) {
            // The index was noted when the listener was added. The list may have become shorter
            // since, so it is compared with the present size first.
            if (eng::EventTrigger* t = trigger.Get(); t && index < t->triggers.size()) {
                t->triggers[index].callback.RemoveListener(id);
            }
        }
    });
    auto onEvent = [close](const EventDataPtr&) { close(); };
    const std::string& path = data.FrameAnimationPath;
    // These tests look at the whole text, not at single names, and the first match decides. "Cell
    // [10,4]" has to come before "Cell", which it contains, or the treasure chest case would never
    // be reached.
    if (Contains(path, "Obstacle")) {
        CallOnShowObstaclePopupEvent += onEvent;
    } else if (Contains(path, "Cell [10,4]")) {
        CallOnShowTreasureChestPopupEvent += onEvent;
    } else if (Contains(path, "Cell")) {
        CallOnPowerUpUsedEvent += onEvent;
    } else if (Contains(path, "MovesCounter")) {
        CallOnMatchSwapEvent += onEvent;
    } else {
        // Any other target closes on a touch. Buttons on the targets themselves come first, then
        // buttons below them, then event triggers in the same order, so listeners go only to the
        // closest kind found.
        std::vector<eng::Button*> buttons;
        for (eng::GameObject* target : targets) {
            for (eng::Button* b : target->GetComponents<eng::Button>()) {
                buttons.push_back(b);
            }
        }
        // Looks deeper only when no target has a button of its own, so a button nested inside
        // another does not become a second way to close.
        if (buttons.empty()) {
            for (eng::GameObject* target : targets) {
                CollectActive(*target, buttons);
            }
        }
        std::vector<eng::EventTrigger*> triggers;
        // Event triggers are a substitute for targets without any button. They answer on pointer
        // down, not on a full click.
        if (buttons.empty()) {
            for (eng::GameObject* target : targets) {
                for (eng::EventTrigger* t : target->GetComponents<eng::EventTrigger>()) {
                    triggers.push_back(t);
                }
            }
            if (triggers.empty()) {
                for (eng::GameObject* target : targets) {
                    CollectActive(*target, triggers);
                }
            }
        }
        for (eng::Button* b : buttons) {
            listeners->buttons.emplace_back(eng::Handle<eng::Button>(b),
                                            b->onClick.AddListener([close] { close(); }));
        }
        for (eng::EventTrigger* t : triggers) {
            const int id = t->AddListener(eng::EventTriggerType::PointerDown,
                                          [close](eng::PointerEventData&) { close(); });
            // The index has to be read right after the listener is added, while its entry is taken
            // to be the last one in the list.
            listeners->triggers.emplace_back(eng::Handle<eng::EventTrigger>(t), t->triggers.size() - 1, id);
        }
        // Such an arrow can still be shown, but nothing here will close it, so the script's author
        // is warned.
        if (buttons.empty() && triggers.empty()) {
            eng::Log::Warning(ArrowNoCloseText);
        }
    }

    // Fader and arrow show together.
    auto showBoth = [faderHandle, arrowHandle] {
        if (TutorialFaderCreator* f = faderHandle.Get()) {
            f->Show();
        }
        if (ArrowScript* a = arrowHandle.Get()) {
            a->Show();
        }
    };
    // The condition is attached to the fader, so a step that follows this one hangs on the fader's
    // NextTutorial and runs after close hides it.
    AttachShowCondition(data, *fader, showBoth);
    return fader;
}

// Builds the step that asks for a power-up on given cells. It is made without a parent, since it
// works on the board and not on the canvas.
BaseTutorial* TutorialManager::CreateForcePowerUp(const TutorialData& data) {
    eng::GameObject* object = eng::Engine::Current().CreateGameObject(StepObjectName);
    ForcePowerupTutorial* step = object->AddComponent<ForcePowerupTutorial>();
    // Without a board the step is still made and attached, only with no forced cells.
    if (rw::board::MatchBoard* board = Board(); board && board->MapData) {
        for (const std::string& name : SplitNames(data.FrameAnimationPath)) {
            for (int x = 0; x < board->MapData->Width; ++x) {
                for (int y = 0; y < board->MapData->Height; ++y) {
                    rw::board::Cell* cell = board->GetCell(x, y);
                    // The cell's object name has to match exactly, as in "Cell [3,4]". Cells are
                    // added in the order of the names in the script, and a name that fits no cell
                    // adds nothing.
                    if (cell && cell->gameObject().name() == name) {
                        step->forcedCells.emplace_back(cell);
                    }
                }
            }
        }
    }
    const auto hide = HideOf(*step);
    // Any power-up used hides the step, whatever its type. This handler is added before the show
    // condition, so with AfterLightningPowerUp the event that shows the step does not hide it
    // straight afterwards.
    CallOnPowerUpUsedEvent += [hide](const EventDataPtr&) { hide(); };
    AttachShowCondition(data, *step);
    return step;
}

// Puts off a change to the board or the player until the level's opening animation is over. The
// step's own show condition is not read: these types always act at that moment.
void TutorialManager::AtLevelStart(const TutorialData& data) {
    eng::Handle<TutorialManager> self(this);
    const Type type = data.Type;
    ShowOnStartLevelAnimationFinishedEvent += [self, type](const EventDataPtr&) {
        TutorialManager* manager = self.Get();
        if (!manager) {
            return;
        }
        if (type == Type::DeactivateMoves || type == Type::DeactivateBombs) {
            rw::board::MatchBoard* board = manager->Board();
            if (!board) {
                return;
            }
            if (type == Type::DeactivateMoves) {
                board->SetMovesCounterDisabled(true);
            } else if (auto* rules = dynamic_cast<rw::rules::MatchStrategy*>(board->MatchCore.get())) {
                rules->DisableSpecialChips = true;
            }
            return;
        }
        core::GameManager* gm = LiveRoot();
        if (!gm) {
            return;
        }
        // Only the three unlock types are left at this point, because the two deactivating ones
        // have returned above, so the last branch means Lightning.
        const profile::PowerUpType powerUp = type == Type::UnlockBomb    ? profile::PowerUpType::Bomb
                                             : type == Type::UnlockBoots ? profile::PowerUpType::Boots
                                                                         : profile::PowerUpType::Lightning;
        profile::UserData& player = gm->Player();
        // The unlock opens the power-up and hands over one to try: it never takes back what the
        // player already has (an open power-up stays open, bought ones stay bought).
        int state = -1;
        player.PowerUpsState.TryGetValue(powerUp, state);
        // A state below 0 is raised to 0 and a higher one is kept: -1 becomes 0, while 2 stays 2.
        // It is stored before the event goes out, so listeners find the power-up already open.
        player.PowerUpsState.Set(powerUp, std::max(state, 0));
        auto changed = std::make_shared<core::EventData>("OnPowerUpChangedEvent");
        changed->Set(core::EventKeys::ShowUnlockAnim, true);
        core::EventManager::Current().CallOnPowerUpChangedEvent(changed);
        int stock = 0;
        player.PowerUpCounter.TryGetValue(powerUp, stock);
        // Tops the stock up to one instead of adding one: 0 becomes 1, and 5 stays 5. Replaying
        // the level therefore does not pile up free power-ups.
        player.PowerUpCounter.Set(powerUp, std::max(stock, 1));
    };
}

// Connects the step's show action to the event its script names. Conditions differ in whether they
// can fire again: some are limited to one showing, others repeat each time the event comes.
void TutorialManager::AttachShowCondition(const TutorialData& data, BaseTutorial& visual,
                                          std::function<void()> show) {
    if (!show) {
        show = ShowOf(visual);
    }
    // Its meaning depends on the condition: an index into tutorialsList, a number of swaps, or a
    // board id.
    const int n = data.TextAnimationConditionInt;
    switch (data.TextAnimationCondition) {
    case Condition::LevelStart:
        ShowOnStartLevelAnimationFinishedEvent += [show](const EventDataPtr&) { show(); };
        break;
    case Condition::FinishLevelAnimShowed:
        ShowOnFinishLevelAnimShowedEvent += [show](const EventDataPtr&) { show(); };
        break;
    case Condition::AfterTutorial:
        // The index comes from the script, so it is checked against the steps built so far. If it
        // is out of range or its slot is empty, nothing is attached and no event shows this step.
        if (n >= 0 && static_cast<size_t>(n) < tutorialsList.size()) {
            if (BaseTutorial* before = tutorialsList[static_cast<size_t>(n)].Get()) {
                // The action already there is kept and run first, so several steps may follow the
                // same one and they show in script order.
                std::function<void()> earlier = before->NextTutorial;
                before->NextTutorial = [earlier, show] {
                    if (earlier) {
                        earlier();
                    }
                    show();
                };
            }
        }
        break;
    case Condition::NMoves: {
        auto counter = std::make_shared<int>(0);
        auto once = Once(show);
        CallOnMatchSwapEvent += [counter, once, n](const EventDataPtr&) {
            // Compared before counting, so n is the number of swaps that pass first: with n = 2
            // the counter reads 0, 1 and 2, and the third swap shows the step. With n = 0 the
            // first swap does.
            if (*counter == n) {
                once();
            }
            ++*counter;
        };
        break;
    }
    case Condition::NMovesWithoutGoldTiles:
    case Condition::NMovesWithoutGridTiles: {
        auto counter = std::make_shared<int>(0);
        CallOnMatchSwapEvent += [counter, show, n](const EventDataPtr&) {
            // Counted before comparing, unlike NMoves: with n = 3 the step shows on the third
            // swap, and again three swaps after each showing. With n = 0 it never shows. Once the
            // goal sets the counter to n + 1, the next swap makes it n + 2, so it can no longer
            // equal n.
            if (++*counter == n) {
                show();
                *counter = 0;
            }
        };
        // The goal is met: no more reminders.
        auto end = [counter, n] { *counter = n + 1; };
        if (data.TextAnimationCondition == Condition::NMovesWithoutGoldTiles) {
            CallOnGetTileActionEvent += [end](const EventDataPtr& ob) {
                // A tile action ends the reminders only when it says gold was collected; a missing
                // flag counts as no. In the other branch any broken bars end them.
                if (Read<bool>(ob, core::EventKeys::isGoldCollected).value_or(false)) {
                    end();
                }
            };
        } else {
            CallOnIronBarsBrokeEvent += [end](const EventDataPtr&) { end(); };
        }
        break;
    }
    case Condition::ObstacleItemCollected: {
        const std::string item = data.TextAnimationConditionString;
        // Not limited to one showing: each collected item of this name shows the step again. An
        // event without an item name reads as an empty one.
        CallOnObstacleItemCollectedEvent += [show, item](const EventDataPtr& ob) {
            if (Read<std::string>(ob, core::EventKeys::itemName).value_or(std::string()) == item) {
                show();
            }
        };
        break;
    }
    case Condition::MoveToBoard: {
        // A board can be entered more than once, so the action is wrapped to run for the first
        // visit only.
        auto once = Once(show);
        CallOnMoveToBoardEvent += [once, n](const EventDataPtr& ob) {
            // An event without a board id reads as -1, so it is not mistaken for board 0.
            if (Read<int>(ob, BoardId).value_or(-1) == n) {
                once();
            }
        };
        break;
    }
    case Condition::AfterLightningPowerUp: {
        auto once = Once(show);
        CallOnPowerUpUsedEvent += [once](const EventDataPtr& ob) {
            // Other power-ups, and events without a type, pass by without using up the single
            // showing.
            if (Read<int>(ob, core::EventKeys::type).value_or(-1) == LightningPowerUpType) {
                once();
            }
        };
        break;
    }
    case Condition::OnWindowOpened: {
        auto done = std::make_shared<bool>(false);
        eng::Handle<BaseTutorial> handle(&visual);
        eng::Handle<TutorialManager> self(this);
        CallOnShowWindowEvent += [done, show, handle, self](const EventDataPtr&) {
            TutorialManager* manager = self.Get();
            rw::board::MatchBoard* board = manager ? manager->Board() : nullptr;
            // An event that fails any of these tests leaves the flag down, so the step goes on
            // waiting for the right window on the right area. The flag is raised before showing,
            // in case showing opens a window and raises this event again.
            if (*done ||
                core::GameFlow::CurrentActiveWindowId() != core::UIConsts::FORM_ID::SUPER_MAP_WINDOW ||
                !board || board->MatchBoardData().ActiveArea != SuperMapActiveArea) {
                return;
            }
            *done = true;
            show();
            // Moved last after it is shown, so it is drawn over its siblings. The handle is looked
            // up again because showing ran outside code in between.
            if (BaseTutorial* v = handle.Get()) {
                v->transform().SetAsLastSibling();
            }
        };
        break;
    }
    case Condition::OnBattleIntroClosed: {
        eng::Handle<BaseTutorial> handle(&visual);
        CallOnBattleIntroClosedEvent += [show, handle](const EventDataPtr&) {
            if (BaseTutorial* v = handle.Get()) {
                // The wait is tied to the visual's object, and the show action tests its own
                // handle again when the wait is over. A step destroyed before the event schedules
                // nothing.
                eng::Tweens::DelayedCall(BattleIntroShowDelay, show).SetTarget(&v->gameObject());
            }
        };
        break;
    }
    case Condition::FinlayDialogEnded:
    default:
        break;
    }
}

// --- same-type cells and the custom arrow

std::vector<rw::board::BoardPos> TutorialManager::ParseSameChips(std::string_view text) {
    // Reads positions parted by spaces: "[1,2] [3,4]" gives (1, 2) and (3, 4). Since the space is
    // the separator, "[1, 2]" falls into "[1," and "2]", which are both too short and are both
    // reported.
    std::vector<rw::board::BoardPos> positions;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view pair = text.substr(start, end - start);
        // Moved on before the pair is read, so a pair that cannot be read is stepped over and the
        // loop always gets ahead.
        at = end;
        // "[x,y]": one bracket character on each side of "x,y".
        bool parsed = false;
        // Five characters is the shortest pair, with one digit for each number. The test also
        // guarantees that both end characters can be cut off.
        if (pair.size() >= 5) {
            // The outer characters are dropped without looking at them, so "(1,2)" reads the same
            // as "[1,2]".
            const std::string_view inner = pair.substr(1, pair.size() - 2);
            const size_t comma = inner.find(',');
            if (comma != std::string_view::npos) {
                int x = 0;
                int y = 0;
                const std::string_view xs = inner.substr(0, comma);
                const std::string_view ys = inner.substr(comma + 1);
                const auto rx = std::from_chars(xs.data(), xs.data() + xs.size(), x);
                const auto ry = std::from_chars(ys.data(), ys.data() + ys.size(), y);
                // Each number has to use up its whole part. from_chars stops at the first strange
                // character without an error, so without the pointer tests "[1a,2]" would pass as
                // (1, 2).
                if (rx.ec == std::errc() && rx.ptr == xs.data() + xs.size() && ry.ec == std::errc() &&
                    ry.ptr == ys.data() + ys.size()) {
                    positions.push_back({x, y});
                    parsed = true;
                }
            }
        }
        // Only this pair is lost; the ones after it are still read.
        if (!parsed) {
            eng::Log::Warning(std::string(SameChipsParseText) + std::string(pair));
        }
    }
    return positions;
}

void TutorialManager::ProcessScriptSameChipsOnly() {
    // The script is looked up by the level's own name, as the level's steps are.
    const LevelTutorialData* level = tutorialsData ? tutorialsData->Find(ScriptName()) : nullptr;
    if (!level) {
        return;
    }
    // Reads the loaded script itself and not usedTutorials, so it does not depend on the scene's
    // steps having been copied.
    for (const TutorialData& step : level->Tutorials) {
        if (step.Type != Type::ScriptSameChips) {
            continue;
        }
        std::vector<rw::board::BoardPos> group = ParseSameChips(step.FrameAnimationPath);
        // The two lists are filled in step, so a group and its type share an index. Both are
        // static and this function only appends, so calling it again adds the groups again. A text
        // with no readable pair still adds an empty group.
        rw::rules::MatchStrategy::ForcedSameType().push_back(std::move(group));
        rw::rules::MatchStrategy::ForcedType().push_back(static_cast<profile::ChipType>(-1));
        // A step of this kind has no visual and takes an empty slot, as it does in
        // ProcessGameBoardTutorial.
        tutorialsList.emplace_back();
    }
}

// Shows an arrow at an object on request from an event, apart from the script: it is not entered
// in tutorialsList and no hook closes it.
void TutorialManager::ShowCustomArrow(const EventDataPtr& data) {
    // The same event may carry other names; those, and events without a name, are left alone.
    if (Read<std::string>(data, CustomArrowNameKey).value_or(std::string()) != "arrow") {
        return;
    }
    eng::GameObject* target = Read<eng::GameObject*>(data, CustomArrowObjectKey).value_or(nullptr);
    std::shared_ptr<const eng::Template> tmpl = PanelTemplate(ArrowUITemplate);
    if (!target || !tmpl) {
        return;
    }
    eng::GameObject* object = eng::Templates::Instantiate(*tmpl, target);
    ArrowScript* arrow = object ? object->GetComponentInChildren<ArrowScript>(true) : nullptr;
    if (!arrow) {
        return;
    }
    const eng::RectTransform* rect = target->GetComponent<eng::RectTransform>();
    // A target without a rectangle counts as having no size, and the arrow is then placed at its
    // local position for any of the four directions.
    const eng::Rect r = rect ? rect->rect() : eng::Rect{};
    const float w = r.width;
    const float h = r.height;
    const eng::Vec3 p = target->transform().localPosition;
    const std::string rotation = Read<std::string>(data, CustomArrowRotationKey).value_or(std::string());
    eng::RectTransform* arrowRect = eng::RectTransform::Of(*object);
    auto place = [arrowRect](float x, float y) { arrowRect->SetAnchoredPosition({x, y}); };
    // The target's position is taken as the top left corner of its box. For (100, 50) with width
    // 40 and height 20, "left" gives (140, 40), "up" (120, 30), "right" (100, 40) and "down" (120,
    // 50). Each is the middle of the side the arrow starts from.
    if (rotation == "left") {
        arrow->SetFromRightToLeft();
        place(p.x + w, p.y - h / 2);
    } else if (rotation == "up") {
        arrow->SetFromBottomToTop();
        place(p.x + w / 2, p.y - h);
    } else if (rotation == "right") {
        arrow->SetFromLeftToRight();
        place(p.x, p.y - h / 2);
    } else if (rotation == "down") {
        arrow->SetFromTopToBottom();
        place(p.x + w / 2, p.y);
    }
    // Reached for an unknown rotation too; the arrow then shows with the place and direction its
    // template gave it.
    arrow->Show();
}

// --- the happenings

void TutorialManager::OnStartLevelAnimationFinishedEvent(const EventDataPtr& data) {
    // This handler and those below pass the data on unchanged. The channel is joined once for the
    // manager's life, while the hook between can be emptied and filled again for each scene.
    ShowOnStartLevelAnimationFinishedEvent.Invoke(data);
}
void TutorialManager::OnFinishLevelAnimShowedEvent(const EventDataPtr& data) {
    ShowOnFinishLevelAnimShowedEvent.Invoke(data);
}
void TutorialManager::OnMatchSwapEvent(const EventDataPtr& data) {
    // This hook serves several steps at once: it hides force-match faders, closes the arrow at the
    // moves counter and drives the swap counters, in the order the steps were built.
    CallOnMatchSwapEvent.Invoke(data);
}
void TutorialManager::OnBlowSpecialChipEvent(const EventDataPtr& data) {
    CallOnBlowSpecialChipEvent.Invoke(data);
}
void TutorialManager::OnGetTileActionEvent(const EventDataPtr& data) {
    CallOnGetTileActionEvent.Invoke(data);
}
void TutorialManager::OnIronBarsBrokeEvent(const EventDataPtr& data) {
    CallOnIronBarsBrokeEvent.Invoke(data);
}
void TutorialManager::OnObstacleItemCollectedEvent(const EventDataPtr& data) {
    CallOnObstacleItemCollectedEvent.Invoke(data);
}
void TutorialManager::OnShowObstaclePopupEvent(const EventDataPtr& data) {
    CallOnShowObstaclePopupEvent.Invoke(data);
}
void TutorialManager::OnMoveToBoardEvent(const EventDataPtr& data) {
    CallOnMoveToBoardEvent.Invoke(data);
}
void TutorialManager::OnFinlayDialogEndedEvent(const EventDataPtr& data) {
    CallOnFinlayDialogEndedEvent.Invoke(data);
}
void TutorialManager::OnPowerUpUsedEvent(const EventDataPtr& data) {
    // Runs the closing of arrows on cells, the hiding of forced power-up steps and the lightning
    // condition from a single event.
    CallOnPowerUpUsedEvent.Invoke(data);
}
void TutorialManager::OnShowWindowEvent(const EventDataPtr& data) {
    CallOnShowWindowEvent.Invoke(data);
}
void TutorialManager::OnShowTreasureChestPopupEvent(const EventDataPtr& data) {
    CallOnShowTreasureChestPopupEvent.Invoke(data);
}
void TutorialManager::OnBattleIntroClosedEvent(const EventDataPtr& data) {
    CallOnBattleIntroClosedEvent.Invoke(data);
}

// --- templates

namespace {

// Binds the fields that the four panel types share to the names used in templates. It is a
// template because each builder is typed by its component. A changed string here no longer fits
// the templates that use it.
template <typename T> void PanelFields(ComponentTypeRegistryBuilder<T>& type) {
    type.Property("TutorialFon", &T::TutorialFon)
        .Property("Frame", &T::Frame)
        .Property("ClickCatcher", &T::ClickCatcher)
        .Property("Text", &T::Text)
        .Property("TextRect", &T::TextRect)
        .Property("rect", &T::rect)
        .Property("timeForDisplaying", &T::timeForDisplaying);
}

} // namespace

// Has to run before a template with these components is instantiated. CreatePanel finds the panel
// by its FramedTutorial base, so a new panel type needs an entry here as well as a template name
// there.
void RegisterScriptedTutorialComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<TutorTextChanger>("TutorTextChanger").Property("TextId", &TutorTextChanger::TextId);
    // The builder is kept in a variable because PanelFields takes it by reference, and the panel's
    // own fields are added to the same builder afterwards.
    auto animation = registry.Register<TutorialTextAnimationController>("TutorialTextAnimationController");
    PanelFields(animation);
    animation.Property("_Image", &TutorialTextAnimationController::_Image);
    auto image = registry.Register<TutorialTextImageController>("TutorialTextImageController");
    PanelFields(image);
    image.Property("_Image", &TutorialTextImageController::_Image);
    auto text = registry.Register<TutorialTextOnlyController>("TutorialTextOnlyController");
    PanelFields(text);
    auto powerup = registry.Register<TutorialPowerupController>("TutorialPowerupController");
    PanelFields(powerup);
    powerup.Property("_Image", &TutorialPowerupController::_Image)
        .Property("TextPrice", &TutorialPowerupController::TextPrice);
}

} // namespace rw::tutorials
