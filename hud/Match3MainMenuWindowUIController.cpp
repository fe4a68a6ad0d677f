/*
 * Drives the window around a running board: it builds HUD pieces into it, turns button presses
 * into form, scene or cave requests, and answers board events with flying icons and floating
 * captions. Awake subscribes to static events and OnDestroy takes the same handlers off; Start
 * runs ReInit, which binds the child handles, then loads templates and scene windows. The item
 * handlers pick a target slot and pass it to CollectItem, which moves an icon made by
 * addTreasureImage. Leaving a cave hangs on _allowExitCave, shared by the menu button, the back
 * button and OnChangeBoardUIEvent, together with the active area's data.
 */
#include "hud/Match3MainMenuWindowUIController.h"

#include <algorithm>

#include "board/LevelSession.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hud/BoardCursor.h"
#include "hud/GoldTilesClearedAnim.h"
#include "hud/MovesCounter.h"
#include "hud/ObstacleUnlockingItemsDock.h"
#include "hud/BattleMainMenuUIController.h"
#include "hud/ObstaclesHudDeveloperKeys.h"
#include "hud/RunningLevel.h"
#include "hud/ScoreDock.h"
#include "hud/StartLevelAnim.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/OptionsWindowUIController.h"
#include "ui/UICreator.h"
#include "ui/UIHelper.h"

#if RUNEWICK_DEV_TOOLS
#include "online/KorvaneAnalyticsWrapper.h"
#endif

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;
using profile::BoardType;

namespace {

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// Null without the root object as well as without a loaded cache, so one test by the caller covers
// both.
board::MatchPrefabsCache* BoardCache() {
    core::GameManager* gm = Root();
    return gm ? gm->PrefabsCache.Get() : nullptr;
}

// Null when no level is running; the cave checks below read that as not being in a cave.
const profile::FieldAreaData* ActiveArea() {
    const board::LevelSession* level = RunningLevel();
    return level ? level->ActiveAreaData() : nullptr;
}

#if RUNEWICK_DEV_TOOLS
void SaveProfile() {
    if (core::GameManager* gm = Root()) {
        if (gm->hooks.saveProfile) {
            gm->hooks.saveProfile({});
        }
    }
}
#endif

// Coordinates may arrive as float or as int32, so 40 and 40.0f both give 40. A missing key or any
// other type gives 0.
float ReadFloat(const core::EventData& data, std::string_view key) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto f = value->TryAs<float>()) {
            return *f;
        }
        if (auto i = value->TryAs<int32_t>()) {
            return static_cast<float>(*i);
        }
    }
    return 0;
}

// A value that cannot be read as T is treated like a missing key, so the caller gets its fallback
// in both cases.
template <typename T> T ReadOr(const core::EventData& data, std::string_view key, T fallback) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto v = value->TryAs<T>()) {
            return *v;
        }
    }
    return fallback;
}

// The owner is the tween's target and the handle guards the group separately, so a group that goes
// before its owner is simply skipped.
void FadeGroup(eng::CanvasGroup* group, float from, float to, float duration, float delay,
               eng::GameObject* owner) {
    const eng::Handle<eng::CanvasGroup> handle(group);
    eng::Tweens::Value(from, to, duration,
                       [handle](float a) {
                           if (handle) {
                               handle->alpha = a;
                           }
                       })
        .SetDelay(delay)
        .SetTarget(owner);
}

void DestroyLater(eng::GameObject* object, float seconds) {
    // The plain pointer in the callback relies on the tween being bound to that same object.
    eng::Tweens::DelayedCall(seconds, [object] { eng::Engine::Current().Destroy(object); }).SetTarget(object);
}

} // namespace

Match3MainMenuWindowUIController::Match3MainMenuWindowUIController() {
    RegisterCall("ButtonInventoryOnClick", [this] { ButtonInventoryOnClick(); });
    RegisterCall("ButtonMenuOnClick", [this] { ButtonMenuOnClick(); });
    RegisterCall("CaveBackButtonOnClick", [this] { CaveBackButtonOnClick(); });
    // The same string stands in LevelCompletionBar::GoldClearedAnimCall, so renaming the call
    // means changing both.
    RegisterCall("StartGoldClearedAnim", [this] { StartGoldClearedAnim(); });
#if RUNEWICK_DEV_TOOLS
    RegisterCall("ButtonSelectLevelOnClick", [this] { ButtonSelectLevelOnClick(); });
    RegisterCall("ButtonWinLevelOnClick", [this] { ButtonWinLevelOnClick(); });
    RegisterCall("ButtonTestMinigamesOnClick", [this] { ButtonTestMinigamesOnClick(); });
#endif
}

void Match3MainMenuWindowUIController::Awake() {
    BaseUIController::Awake();
    EventManager::Current().CallOnHideFrames(nullptr);
    // Each subscription here needs its counterpart in OnDestroy with the same object and method;
    // one left behind would keep a static event pointing at a destroyed window.
    EventManager::OnInvenoryItemCollectedEvent +=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnInvenoryItemCollectedEvent);
    EventManager::OnObstacleItemCollectedEvent +=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnObstacleItemCollectedEvent);
    EventManager::OnItemCollectedShowAnimaion +=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnItemCollectedShowAnimaion);
    EventManager::OnChangeBoardUIEvent +=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnChangeBoardUIEvent);
    EventManager::OnStartFadeToCaveTransition +=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnStartFadeToCaveTransition);
    EventManager::OnBoardTypeSet += MethodContainer(this, &Match3MainMenuWindowUIController::OnBoardTypeSet);
    EventManager::OnLocalizationLoadedEvent +=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnLocalizationLoadedEvent);
    // The battle overlay lives as long as the board window; it binds its layers when it starts.
    if (!gameObject().GetComponent<BattleMainMenuUIController>()) {
        // Added only when the object does not carry one yet, so a template that already has the
        // overlay does not get a second.
        gameObject().AddComponent<BattleMainMenuUIController>();
    }
}

void Match3MainMenuWindowUIController::OnDestroy() {
    EventManager::OnInvenoryItemCollectedEvent -=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnInvenoryItemCollectedEvent);
    EventManager::OnObstacleItemCollectedEvent -=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnObstacleItemCollectedEvent);
    EventManager::OnItemCollectedShowAnimaion -=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnItemCollectedShowAnimaion);
    EventManager::OnChangeBoardUIEvent -=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnChangeBoardUIEvent);
    EventManager::OnStartFadeToCaveTransition -=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnStartFadeToCaveTransition);
    EventManager::OnBoardTypeSet -= MethodContainer(this, &Match3MainMenuWindowUIController::OnBoardTypeSet);
    EventManager::OnLocalizationLoadedEvent -=
        MethodContainer(this, &Match3MainMenuWindowUIController::OnLocalizationLoadedEvent);
    BaseUIController::OnDestroy();
}

void Match3MainMenuWindowUIController::Start() {
    ReInit();
    // Both templates are optional and are fetched once. OnItemCollectedShowAnimaion leaves out the
    // sunburst or the caption when its template is absent.
    if (board::MatchPrefabsCache* cache = BoardCache()) {
        _sunburstTemplate = cache->GetAnimation(SunburstName);
    }
    if (eng::Assets::Exists(CaptionTemplatePath)) {
        _captionTemplate = eng::Templates::Load(CaptionTemplatePath);
    }
    core::GameManager* gm = Root();
    core::UIPrefabCache* sceneCache =
        gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    // The completion bar and the level summary window belong to the scene's template cache;
    // a scene without them (a bare test scene) simply has neither.
    if (sceneCache) {
        if (auto bar = sceneCache->Load(LevelCompletionBarName)) {
            eng::Templates::Instantiate(*bar, &gameObject());
        }
        if (auto summary = sceneCache->GetStaticWindowPrefab(UIConsts::FORM_ID::STATISTIC_WINDOW)) {
            // gm needs no test here: sceneCache was read through it and is null whenever gm is.
            core::GameFlow* flow = gm->GameFlow.get();
            eng::GameObject* canvas = flow ? flow->GetUICanvas() : nullptr;
            if (eng::GameObject* window = eng::Templates::Instantiate(*summary, canvas)) {
                // The window was instantiated directly and not by the creator, so it has to be
                // entered in the creator's list under its form id.
                if (auto* creator = flow ? dynamic_cast<ui::UICreator*>(flow->UiCreator()) : nullptr) {
                    creator->AddFormToUIPrefabCacheList(UIConsts::FORM_ID::STATISTIC_WINDOW, window);
                }
            }
        }
    }
    // Every window of the scene is built by now: the buttons can tell which exist.
    ShowAvailableButtons();
    const bool firstLevel = gm && gm->Player().CurrentLevelNumber == 1;
    // A hook that is not set counts as no interstitial, and the music then starts on each level
    // but the first.
    const bool interstitial = gm && gm->hooks.isInterstitialShowing && gm->hooks.isInterstitialShowing();
    // The music reads its track from the profile, so without the root object there is none.
    if (gm && !firstLevel && !interstitial) {
        core::MusicManager::PlayMatch3Tracks();
    }
#if RUNEWICK_DEV_TOOLS
    if (eng::GameObject* tests = gameObject().FindChild("ButtonTestMinigames")) {
        tests->SetActive(core::KorvaneAnalyticsWrapper::IsCheatEnabled());
    }
    if (core::KorvaneAnalyticsWrapper::IsCheatEnabled()) {
        if (eng::GameObject* panel = gameObject().FindChild(CheatPanelName)) {
            _cheatPanel = panel;
            // Done after the completion bar was added, because a child added later would take the
            // last place from the panel.
            panel->transform().SetAsLastSibling();
        }
    }
#endif
}

// Returns true on both paths, also when there is no root object or the level is won and no
// question is asked.
bool Match3MainMenuWindowUIController::OnBackKey() {
    // Nothing else answered the key and no window is open: ask whether to leave the level.
    // A level that is over has its own windows on the way; the question would only race them.
    core::GameManager* gm = Root();
    if (!gm || gm->Player().IsLevelWin) {
        return true;
    }
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, UIConsts::FORM_ID::CONFIRM_WINDOW)
        .Set(Keys::type, std::string(LeaveQuestionType))
        .Set(Keys::parameter, std::string());
    EventManager::Current().CallOnOpenFormNeededEvent(data);
    return true;
}

void Match3MainMenuWindowUIController::ShowAvailableButtons() {
    // A button whose window this build does not have is hidden, never left doing nothing.
    const bool inventory = ui::OptionsWindowUIController::IsFormAvailable(UIConsts::FORM_ID::INVENTORY);
    if (eng::GameObject* bag = gameObject().FindChild("RightUIPanel/Top/ButtonInventory")) {
        bag->SetActive(inventory);
    }
    const bool shop = ui::OptionsWindowUIController::IsFormAvailable(UIConsts::FORM_ID::SHOP);
    // Both plus buttons depend on the shop form alone, so they appear and disappear together.
    for (const char* plus : {"RightUIPanel/Top/GoldDock/PlusButton", "GemDock/PlusButton"}) {
        if (eng::GameObject* button = gameObject().FindChild(plus)) {
            button->SetActive(shop);
        }
    }
}

// Runs from ReInit and again after each localization load. Text and font are written together,
// since another language may need another font.
void Match3MainMenuWindowUIController::RefreshTexts() {
    const std::string font = core::Localer::GetLanguageFont(core::Localer::GetSystemLanguage());
    // A path without a child, or a child without a Text, is passed over, so a template may leave
    // out any of these labels.
    const auto write = [this, &font](std::string_view path, const std::string& value) {
        if (eng::GameObject* label = gameObject().FindChild(path)) {
            if (auto* text = label->GetComponent<eng::Text>()) {
                text->text = value;
                text->font = font;
            }
        }
    };
    write("LevelNameFlag/Text", profile::UserData::GetLevelName());
    write("ButtonMenu/Label", core::Localer::GetText(MenuTextId));
    write("CaveBackButton/Label", core::Localer::GetText(CaveBackTextId));
    write("RightUIPanel/Top/ButtonInventory/ButtonInventory/Label", core::Localer::GetText(BagTextId));
    // The docks write their fixed captions once, when they start; a new language rewrites them.
    write("RightUIPanel/Top/MovesCounter/TextLabel", core::Localer::GetText(MovesCounter::MovesTextId));
    write("ScoreDock/ScoreText", core::Localer::GetText(ScoreDock::ScoreTextId));
}

void Match3MainMenuWindowUIController::OnLocalizationLoadedEvent(const core::EventDataPtr& /*data*/) {
    RefreshTexts();
}

void Match3MainMenuWindowUIController::Show() {
    eng::RectTransform::Of(gameObject())->SetAnchoredPosition3D(UIConsts::STOP_POSITION);
}

// Hiding only moves the window to its parking position. The object stays active, so its event
// handlers and tweens go on working, and Show just moves it back.
void Match3MainMenuWindowUIController::Hide() {
    eng::RectTransform::Of(gameObject())->SetAnchoredPosition3D(UIConsts::START_POSITION);
}

void Match3MainMenuWindowUIController::OnActivate() {
    if (_scoreDock) {
        // The dock is addressed by message name, and DontRequireReceiver makes a dock without such
        // a handler acceptable.
        _scoreDock->SendMessage("ActivateTriggers", eng::SendMessageOptions::DontRequireReceiver);
    }
}

void Match3MainMenuWindowUIController::OnDeactivate() {
    if (_scoreDock) {
        _scoreDock->SendMessage("DeactivateTriggers", eng::SendMessageOptions::DontRequireReceiver);
    }
}

// Called by each ReInit, so the handles follow the current children. A child that is not found
// leaves its handle empty, and the code that uses these handles tests them first.
void Match3MainMenuWindowUIController::BindChildren() {
    eng::GameObject& root = gameObject();
#if !RUNEWICK_DEV_TOOLS
    // The developer shortcuts exist in developer builds only.
    for (const char* name : {"ButtonSelectLevel", "ButtonWinLevel", "ButtonTestMinigames"}) {
        if (eng::GameObject* dev = root.FindChild(name)) {
            eng::Engine::Current().Destroy(dev);
        }
    }
#endif
    if (eng::GameObject* cave = root.FindChild("CaveBackButton")) {
        _caveExitButtonGroup = cave->GetComponent<eng::CanvasGroup>();
        if (!_caveExitButtonGroup) {
            // The group is what lets the button be switched off by its interactable flag while it
            // stays visible, so one is added where the template has none.
            _caveExitButtonGroup = cave->AddComponent<eng::CanvasGroup>();
        }
    }
    _btnInventory = root.FindChild("RightUIPanel/Top/ButtonInventory/ButtonInventory");
    _obstacleContainer = root.FindChild("ObstacleUnlockingItemsDock");
    _bombPowerUpSlot = root.FindChild("PowerUpsPanel/BombContainer");
    _scoreDock = root.FindChild("ScoreDock");
}

// May run more than once: children are bound and texts written each time, while each created piece
// has its own guard. A second call with the cursor and the title in place only refreshes handles
// and texts.
void Match3MainMenuWindowUIController::ReInit() {
    BaseUIController::ReInit();
    BindChildren();
    RefreshTexts();
    if (!gameObject().FindChild(CursorControllerName)) {
        eng::GameObject* cursor = eng::Engine::Current().CreateGameObject(CursorControllerName, &gameObject());
        eng::RectTransform* rect = eng::RectTransform::Of(*cursor);
        // Anchors at opposite corners with a zero size delta stretch the cursor layer over the
        // whole window: in a parent of 800 by 600 it is 800 by 600.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        cursor->AddComponent<CursorController>();
    }
#if RUNEWICK_DEV_TOOLS
    if (!gameObject().GetComponent<ObstaclesHudDeveloperKeys>()) {
        gameObject().AddComponent<ObstaclesHudDeveloperKeys>();
    }
#endif
    // The flag, not the handle, is tested, so a title that has played and been destroyed is not
    // built again. It is set only on success, which lets a later ReInit try again when the cache
    // was not there.
    if (_startLevelAnimCreated) {
        return;
    }
    board::MatchPrefabsCache* cache = BoardCache();
    eng::GameObject* title =
        cache ? cache->InstantiateObjectWithName(StartLevelAnimName, &gameObject(), false, false) : nullptr;
    if (title) {
        _startLevelAnimCreated = true;
        _startLevelAnim = title;
        // The board's template cache builds its templates without the HUD's types, so the
        // title's behaviour joins it here.
        if (!title->GetComponent<StartLevelAnim>()) {
            title->AddComponent<StartLevelAnim>();
        }
        title->transform().SetAsLastSibling();
        title->transform().localScale = {1, 1, 1};
    }
}

// Shows the banner and announces the cleared gold tiles after a delay. The banner is kept by
// handle, so another call brings the living one to the front instead of making a second.
void Match3MainMenuWindowUIController::StartGoldClearedAnim() {
    if (!_goldClearedAnim) {
        if (board::MatchPrefabsCache* cache = BoardCache()) {
            _goldClearedAnim =
                cache->InstantiateObjectWithName(GoldClearedAnimName, &gameObject(), false, false);
        }
    }
    if (eng::GameObject* anim = _goldClearedAnim.Get()) {
        anim->transform().SetAsLastSibling();
        anim->transform().localScale = {1, 1, 1};
        // The board's templates carry engine parts only; the banner's behaviour is the HUD's.
        if (!anim->GetComponent<GoldTilesClearedAnim>()) {
            anim->AddComponent<GoldTilesClearedAnim>();
        }
    }
    // Scheduled outside the banner test, so the event is raised even when no banner could be made.
    // Being bound to the window, the call does not depend on how long the banner lives.
    eng::Tweens::DelayedCall(GoldClearedDelay, [] {
        EventManager::Current().CallOnAllGoldTilesCleared(
            std::make_shared<core::EventData>("OnAllGoldTilesCleared"));
    }).SetTarget(&gameObject());
}

// Subtracts the window's own local position and nothing else; scale and rotation do not enter.
// With the window at (100, 50), the point (300, 200) becomes (200, 150).
eng::Vec3 Match3MainMenuWindowUIController::TransformPositionFromScreenToLocalUI(eng::Vec3 position) const {
    const eng::Vec3 own = gameObject().transform().localPosition;
    return {position.x - own.x, position.y - own.y, position.z - own.z};
}

// --- buttons

void Match3MainMenuWindowUIController::ButtonInventoryOnClick() {
    if (core::GameManager* gm = Root(); gm && gm->GameFlow) {
        gm->GameFlow->ShowFormFromID(UIConsts::FORM_ID::INVENTORY);
    }
}

void Match3MainMenuWindowUIController::ButtonMenuOnClick() {
    // Outside a cave the menu opens at any time. Inside one it needs the exit to be allowed and
    // the cave unfinished, the same two conditions as the back button.
    if (ActiveAreaIsCave() && (!_allowExitCave || ActiveCaveCompleted())) {
        return;
    }
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, UIConsts::FORM_ID::OPTIONS_WINDOW);
    data->Set(Keys::scene, std::string("match3"));
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// Asks for the way out of an unfinished cave. Neither a finished cave nor one whose exit is not
// yet allowed reacts to the press.
void Match3MainMenuWindowUIController::CaveBackButtonOnClick() {
    if (!_allowExitCave || ActiveCaveCompleted()) {
        return;
    }
    // Cleared before the event goes out, so a second press during the exit finds the flag down and
    // returns. OnChangeBoardUIEvent raises it again when a cave is the active area.
    _allowExitCave = false;
    if (_caveExitButtonGroup) {
        _caveExitButtonGroup->interactable = false;
    }
    auto data = std::make_shared<core::EventData>("OnCaveExitEvent");
    data->Set(Keys::ExitCave, true);
    EventManager::Current().CallOnCaveExitEvent(data);
    ShowCaveButton(false);
}

#if RUNEWICK_DEV_TOOLS
void Match3MainMenuWindowUIController::ButtonSelectLevelOnClick() {
    // The profile is saved before the scene change is requested, and also when there is no flow to
    // change it.
    SaveProfile();
    if (core::GameManager* gm = Root(); gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::DEBUG_LEVELLIST);
    }
}

void Match3MainMenuWindowUIController::ButtonTestMinigamesOnClick() {
    // Start hides the button when cheats are off; the press checks again, so the call does nothing
    // even if it is reached by name.
    if (!core::KorvaneAnalyticsWrapper::IsCheatEnabled()) {
        return;
    }
    SaveProfile();
    if (core::GameManager* gm = Root(); gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::TEST_MINIGAMES_SCENE);
    }
}

// Requests the level save, then the profile save, and then opens the summary with no data. Without
// a flow or a summary window only the saving happens.
void Match3MainMenuWindowUIController::ButtonWinLevelOnClick() {
    EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
    SaveProfile();
    core::GameManager* gm = Root();
    eng::GameObject* summary =
        gm && gm->GameFlow ? gm->GameFlow->GetFormFromID(UIConsts::FORM_ID::STATISTIC_WINDOW) : nullptr;
    if (summary) {
        if (auto* window = summary->GetComponentInChildren<ui::BaseUIController>(true)) {
            window->OpenForm(nullptr);
        }
    }
}
#endif

// --- board events

void Match3MainMenuWindowUIController::OnInvenoryItemCollectedEvent(const core::EventDataPtr& data) {
    // Without the inventory button there is no place to fly to, so the event is dropped: no icon
    // and no bag request.
    if (!data || !_btnInventory) {
        return;
    }
    CollectItem(
        data, ui::HelperFunctions::GetObjectLocalPositionOnUICanvas(_btnInventory->transform(), transform()),
        true);
}

void Match3MainMenuWindowUIController::OnObstacleItemCollectedEvent(const core::EventDataPtr& data) {
    if (!data) {
        return;
    }
    const std::string item = ReadOr<std::string>(*data, Keys::itemName, "");
    // The bomb goes to the power-up panel and does not fall back to the dock: if its slot is
    // missing, nothing is shown.
    eng::GameObject* target = item == InstaBomb ? _bombPowerUpSlot.Get() : ItemSlot(item);
    if (!target) {
        return;
    }
    CollectItem(data, ui::HelperFunctions::GetObjectLocalPositionOnUICanvas(target->transform(), transform()),
                false);
}

// Tries the dock's own slot first, then a child with the item's name, and ends with the dock
// itself. The result is null only when there is no dock.
eng::GameObject* Match3MainMenuWindowUIController::ItemSlot(std::string_view itemName) const {
    eng::GameObject* dock = _obstacleContainer.Get();
    if (!dock) {
        return nullptr;
    }
    // The dock makes an item's slot before this window hears of the item (it is built, and
    // subscribed, before the window's controller); an item without a slot flies to the dock.
    if (auto* items = dock->GetComponent<ObstacleUnlockingItemsDock>()) {
        if (eng::Transform* slot = items->GetSlot(itemName)) {
            return &slot->gameObject();
        }
    }
    eng::GameObject* slot = ui::HelperFunctions::GetChildGameObject(dock, itemName, false);
    return slot ? slot : dock;
}

// Flies an icon from the event's coordinates to stopPosition while it shrinks and fades. The
// callers have already checked that data is not null, and it is dereferenced here without another
// test.
void Match3MainMenuWindowUIController::CollectItem(const core::EventDataPtr& data, eng::Vec3 stopPosition,
                                                   bool openBag) {
    const float x = ReadFloat(*data, Keys::x);
    const float y = ReadFloat(*data, Keys::y);
    const std::string item = ReadOr<std::string>(*data, Keys::itemName, "");
    eng::GameObject* icon = addTreasureImage({x, y, 0}, item, LayerParent());
    if (!icon) {
        return;
    }
    eng::Tweens::MoveLocal(icon->transform(), stopPosition, UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME)
        .SetEase(eng::Ease::InOutCubic)
        .SetDelay(UIConsts::EFFECTS_FLY_OBSTACLE_DELAY_TIME);
    if (auto* image = icon->GetComponent<eng::UiImage>()) {
        const eng::Handle<eng::UiImage> handle(image);
        // Starts at 0.9 s and ends at 1.4 s, so the icon stays opaque for most of the scaling,
        // which runs from 0.1 s to 1.0 s.
        eng::Tweens::Value(1.0f, 0.0f, 0.5f,
                           [handle](float a) {
                               if (handle) {
                                   handle->color.a = a;
                               }
                           })
            .SetDelay(0.9f)
            .SetTarget(icon);
    }
    const bool bomb = item == InstaBomb;
    // The mere presence of NoScale keeps full size, whatever its value, and it also wins over the
    // bomb. Otherwise a bomb shrinks to nothing and other items shrink to the slot scale.
    const float scale = data->Has(Keys::NoScale) ? 1.0f : bomb ? 0.0f : ITEMS_SCALE_IN_SLOT;
    auto scaling = eng::Tweens::Scale(icon->transform(), scale, 0.9f).SetDelay(0.1f);
    // A bomb is taken off its parent when the scaling ends at 1.0 s and destroyed 0.1 s later,
    // ahead of the end of its fade. Other icons last until the lifetime set in addTreasureImage.
    if (bomb) {
        scaling.OnComplete([icon] {
            icon->transform().SetParent(nullptr);
            DestroyLater(icon, 0.1f);
        });
    }
    if (openBag) {
        auto bag = std::make_shared<core::EventData>("OnNeedAddItemToBagEvent");
        // The time sent is the flight time plus half a second; a flight of 1 s would send 1.5.
        bag->Set(Keys::time, UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME + 0.5f);
        EventManager::Current().CallOnNeedAddItemToBagEvent(bag);
    }
}

// Flying icons become siblings of the window rather than its children, so moving the window does
// not carry them along. A window without a parent holds them itself.
eng::GameObject* Match3MainMenuWindowUIController::LayerParent() const {
    eng::GameObject* parent = gameObject().parent();
    return parent ? parent : &gameObject();
}

// Makes a centred icon that schedules its own destruction after IconLifeTime, so callers need not
// clean it up. A caller that keeps the pointer must not use it beyond that time.
eng::GameObject* Match3MainMenuWindowUIController::addTreasureImage(eng::Vec3 position,
                                                                    std::string_view itemName,
                                                                    eng::GameObject* parent) {
    eng::GameObject* icon = eng::Engine::Current().CreateGameObject("_iconTreasure", parent);
    auto* rect = eng::RectTransform::Of(*icon);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* image = icon->AddComponent<eng::UiImage>();
    // The icon passes over the board and the buttons, and must not catch presses meant for them.
    image->raycastTarget = false;
    // The name is turned into an item type and back, so the sprite is looked up under the name
    // GameData gives the type, not under the text of the event.
    const profile::ItemType type = profile::GameData::GetInventoryItemByString(itemName);
    if (board::MatchPrefabsCache* cache = BoardCache()) {
        image->sprite = cache->GetSprite(profile::GameData::GetStringFromInventoryItem(type));
    } else {
        image->sprite = board::MatchPrefabsCache::WhiteSprite();
    }
    // Must come before the size is read, because the limit below works on the sprite's own
    // dimensions.
    image->SetNativeSize();
    const eng::Vec2 size = rect->sizeDelta();
    const float largest = std::max(size.x, size.y);
    // Both sides are scaled by the same factor, which keeps the proportions: with a limit of 100,
    // an icon of 200 by 50 becomes 100 by 25. Smaller icons are not enlarged.
    if (largest > ITEM_MAX_SIZE) {
        rect->SetSizeDelta({size.x * ITEM_MAX_SIZE / largest, size.y * ITEM_MAX_SIZE / largest});
    }
    rect->SetAnchoredPosition3D(position);
    icon->transform().localScale = {1, 1, 1};
    DestroyLater(icon, IconLifeTime);
    return icon;
}

// From two items on, the number is put before the text of the plural key: 3 of "Key" gives "3 "
// and the text for "Key_plural". For 1, 0 or a negative count the singular text stands without a
// number.
std::string Match3MainMenuWindowUIController::CaptionText(std::string_view itemName, int count) {
    if (count > 1) {
        return std::to_string(count) + " " + core::Localer::GetText(std::string(itemName) + "_plural");
    }
    return core::Localer::GetText(itemName);
}

// Builds a floating holder with an optional sunburst, an optional caption and the item's icon. The
// parts are children of the holder, so they move with it and go when it is destroyed.
void Match3MainMenuWindowUIController::OnItemCollectedShowAnimaion(const core::EventDataPtr& data) {
    if (!data) {
        return;
    }
    const eng::Vec3 at =
        TransformPositionFromScreenToLocalUI({ReadFloat(*data, Keys::x), ReadFloat(*data, Keys::y), 0});
    // Missing fields have defaults: the zero item type, no upward movement and a count of one,
    // which gives the caption without a number.
    const auto type = ReadOr<profile::ItemType>(*data, Keys::item, profile::ItemType{});
    const std::string itemName = profile::GameData::GetStringFromInventoryItem(type);
    const bool moveUp = ReadOr<bool>(*data, Keys::moveup, false);
    const int count = ReadOr<int32_t>(*data, Keys::count, 1);

    eng::GameObject* holder =
        eng::Engine::Current().CreateGameObject("FloatingIcon_" + itemName, LayerParent());
    auto* rect = eng::RectTransform::Of(*holder);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition3D(at);
    holder->transform().localScale = {1, 1, 1};
    holder->transform().SetAsLastSibling();
    // One group over the whole holder fades all its parts in together and lets presses through to
    // the board.
    auto* group = holder->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    FadeGroup(group, 0, 1, 0.5f, 0, holder);

    if (_sunburstTemplate) {
        if (eng::GameObject* sun = eng::Templates::Instantiate(*_sunburstTemplate, holder)) {
            // Grows from nothing during the first second, rests, then fades and shrinks together
            // from 1.5 s to 2.0 s.
            sun->transform().localScale = {0, 0, 0};
            eng::Tweens::Scale(sun->transform(), 1.0f, 1.0f);
            auto* sunGroup = sun->GetComponent<eng::CanvasGroup>();
            if (!sunGroup) {
                sunGroup = sun->AddComponent<eng::CanvasGroup>();
            }
            FadeGroup(sunGroup, 1, 0, 0.5f, 1.5f, sun);
            eng::Tweens::Scale(sun->transform(), 0.0f, 0.5f).SetDelay(1.5f);
        }
    }
    if (_captionTemplate) {
        if (eng::GameObject* caption = eng::Templates::Instantiate(*_captionTemplate, holder)) {
            if (eng::GameObject* textObject = caption->FindChild("Text")) {
                if (auto* text = textObject->GetComponent<eng::Text>()) {
                    text->text = CaptionText(itemName, count);
                }
            }
            auto* captionGroup = caption->GetComponent<eng::CanvasGroup>();
            if (!captionGroup) {
                captionGroup = caption->AddComponent<eng::CanvasGroup>();
            }
            // Uses the same delay and length as the sunburst's fade, so the two disappear
            // together.
            FadeGroup(captionGroup, 1, 0, 0.5f, 1.5f, caption);
        }
    }
    // Position zero is the centre of the holder. The icon also keeps its own lifetime, so it goes
    // with the holder or by itself, whichever comes first.
    addTreasureImage({0, 0, 0}, itemName, holder);
    // The tween also serves as the holder's timer: without moveUp it runs to the height it started
    // from, and its completion destroys the holder. With moveUp, a start at 20 and a rise of 60
    // would end at 80.
    const float endY = moveUp ? at.y + MIN_ITEM_POSITION_TO_FLY : at.y;
    eng::Tweens::MoveLocalY(holder->transform(), endY, COLLECT_ANIMATION_TIME).OnComplete([holder] {
        eng::Engine::Current().Destroy(holder);
    });
}

bool Match3MainMenuWindowUIController::ActiveAreaIsCave() const {
    const profile::FieldAreaData* area = ActiveArea();
    return area && area->BoardType == BoardType::Cave;
}

// False outside a cave and without a running level, so callers can use it without asking for the
// area type first.
bool Match3MainMenuWindowUIController::ActiveCaveCompleted() const {
    const profile::FieldAreaData* area = ActiveArea();
    return area && area->BoardType == BoardType::Cave && area->CaveData.Completed;
}

void Match3MainMenuWindowUIController::ShowCaveButton(bool show) {
    // The button object is looked up by name on each call; _caveExitButtonGroup controls only
    // whether it reacts.
    if (eng::GameObject* button = gameObject().FindChild("CaveBackButton")) {
        button->SetActive(show);
    }
}

// Settles the button once the board has changed. In a cave it gives back both halves of what
// CaveBackButtonOnClick took away, the interactable flag and _allowExitCave. Outside one it only
// hides the button and leaves the flag as it was, which ButtonMenuOnClick does not consult there.
void Match3MainMenuWindowUIController::OnChangeBoardUIEvent(const core::EventDataPtr& /*data*/) {
    if (!ActiveAreaIsCave()) {
        // Back on a normal area (a finished cave's way back shows it with its fade): the
        // button belongs to the cave.
        ShowCaveButton(false);
        return;
    }
    if (_caveExitButtonGroup) {
        _caveExitButtonGroup->interactable = true;
    }
    _allowExitCave = true;
}

void Match3MainMenuWindowUIController::OnStartFadeToCaveTransition(const core::EventDataPtr& /*data*/) {
    // Only the visibility changes here; permission to leave comes from OnChangeBoardUIEvent.
    ShowCaveButton(true);
}

// The type may come as the enum or as an int32. Null data, a missing key or an unreadable value
// leaves the optional empty, which never equals Cave, so the button is hidden in those cases.
void Match3MainMenuWindowUIController::OnBoardTypeSet(const core::EventDataPtr& data) {
    std::optional<BoardType> type;
    if (data) {
        if (const core::EventValue* value = data->Find(Keys::type)) {
            type = value->TryAs<BoardType>();
            if (!type) {
                if (auto number = value->TryAs<int32_t>()) {
                    type = static_cast<BoardType>(*number);
                }
            }
        }
    }
    ShowCaveButton(type == BoardType::Cave);
}

} // namespace rw::hud
