/*
 * Hosts one puzzle board from the request to its end. OpenForm checks the kind, resets the state
 * of the last opening, blocks the obstacle and starts CreateMinigame, which loads or reuses a
 * board, sets up the buttons and hands it the level. A win, a skip or a failed load ends in
 * CompleteAndHide; closing raises OnMinigameCanceled instead. _opening tells a stale load from the
 * current one, and _finishing keeps a win from being handled twice.
 */
#include "minigames/MinigameWindow.h"

#include <algorithm>
#include <memory>

#include "board/LevelSession.h"
#include "core/BundlesManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "minigames/MinigameSkipWindowUIController.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"

namespace rw::minigames {

using core::EventManager;
namespace Keys = core::EventKeys;
using FORM_ID = core::UIConsts::FORM_ID;

namespace {

profile::UserData* RootPlayer() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

// The running level, or null when no session is alive. The shared pointer is let go on return, so
// the result is for immediate use and must not be stored.
profile::MatchLevelData* RunningLevel() {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm || !gm->projectHelper) {
        return nullptr;
    }
    std::shared_ptr<board::LevelSession> session = gm->projectHelper->levelSession.lock();
    return session ? &session->Level() : nullptr;
}

void SetInteractable(eng::GameObject* button, bool on) {
    if (auto* selectable = button ? button->GetComponent<eng::Selectable>() : nullptr) {
        selectable->SetInteractable(on);
    }
}

void SetActive(eng::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

} // namespace

MinigameWindow::MinigameWindow() {
    NeedRescale = false;
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("ButtonRestartOnClick", [this] { ButtonRestartOnClick(); });
    RegisterCall("ButtonInfoOnClick", [this] { ButtonInfoOnClick(); });
    RegisterCall("ButtonSkipMinigameOnClick", [this] { ButtonSkipMinigameOnClick(); });
    // The pointer form of any_cast gives null for an argument of another type instead of throwing,
    // so the message can be sent without a board.
    RegisterCall("OnWinMinigame", [this](const std::any& arg) {
        MinigameBase* const* board = std::any_cast<MinigameBase*>(&arg);
        OnWinMinigame(board ? *board : nullptr);
    });
    RegisterCall("DisableUI", [this] { DisableUI(); });
}

const eng::ComponentTypeRegistry& MinigameWindow::Registry() const {
    return templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
}

void MinigameWindow::Awake() {
    BaseUIController::Awake();
    eng::GameObject& self = gameObject();
    // The parts are looked up by path, and one that is not in the template leaves an empty handle;
    // the code that uses them tests for that, so a template may lack some.
    if (eng::Transform* group = self.transform().Find("MinigameButtons")) {
        buttonsTransf = &group->gameObject();
        InfoTrigger = group->gameObject().GetComponent<hud::MinigameInfoShower>();
    }
    auto find = [&self](const char* path) -> eng::GameObject* {
        eng::Transform* t = self.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    ButtonClose = find("MinigameButtons/CloseBack/ButtonClose");
    ButtonInfo = find("MinigameButtons/InfoBack/ButtonInfo");
    ButtonRestart = find("MinigameButtons/RestartBack/ButtonRestart");
    if (eng::GameObject* close = ButtonClose.Get()) {
        CloseTrigger = close->GetComponent<hud::PopupTrigger>();
    }
    if (eng::GameObject* restart = ButtonRestart.Get()) {
        RestartTrigger = restart->GetComponent<hud::PopupTrigger>();
    }
    // The skip button sits beside the board, not in the button group that follows ButtonsPos.
    if (eng::GameObject* skip = find("MinigameButtons/ButtonSkipMinigame")) {
        skip->transform().SetParent(&self.transform(), true);
        SkipMinigameButton = skip;
    } else {
        // A template may also have the skip button directly under the window, where no move is
        // needed.
        SkipMinigameButton = find("ButtonSkipMinigame");
    }
    // Each of these subscriptions has its removal in OnDestroy, with the same object and method.
    // One added here without a removal there would leave the static event holding a destroyed
    // window.
    EventManager::OnConfirmSkipPuzzleEvent += core::MethodContainer(this, &MinigameWindow::OnConfirmSkipPuzzle);
    EventManager::OnSkipedPuzzleMessageShowedEvent +=
        core::MethodContainer(this, &MinigameWindow::OnSkipedPuzzleMessageShowed);
    EventManager::OnRuvureduvWindowClosingConfirmed +=
        core::MethodContainer(this, &MinigameWindow::OnClosingConfirmed);
    // The buttons stay hidden until SetupUI has a board to place them for.
    SetUIState(false);
    // Parked, the window is a screen height above its place, which a narrow screen's scaling
    // does not wholly clear: its full-screen dim back shows only while it is open.
    ShowDimBack(false);
}

void MinigameWindow::OnDestroy() {
    EventManager::OnConfirmSkipPuzzleEvent -= core::MethodContainer(this, &MinigameWindow::OnConfirmSkipPuzzle);
    EventManager::OnSkipedPuzzleMessageShowedEvent -=
        core::MethodContainer(this, &MinigameWindow::OnSkipedPuzzleMessageShowed);
    EventManager::OnRuvureduvWindowClosingConfirmed -=
        core::MethodContainer(this, &MinigameWindow::OnClosingConfirmed);
    BaseUIController::OnDestroy();
}

// The names are compared whole and exactly as spelled here. An unlisted one gives None, whose
// value of -1 OpenForm refuses.
EMinigameType MinigameWindow::GetMinigameTypeByObstacle(std::string_view name) {
    if (name == "holewithwater") {
        return EMinigameType::Pipes;
    }
    if (name == "magicmirror") {
        return EMinigameType::Difference;
    }
    if (name == "pulldowngate") {
        return EMinigameType::Gears;
    }
    if (name == "painbrush") {
        return EMinigameType::InvisiblePainting;
    }
    return EMinigameType::None;
}

// Pipes gives "Pipesminigame". The same string names the bundle, the asset in it and the bundle to
// unload in OnHided, so the three change together.
std::string MinigameWindow::ContentName(EMinigameType type) {
    return std::string(MinigameTypeName(type)) + "minigame";
}

bool MinigameWindow::OnBoardScene() const {
    using SCENE_ID = core::UIConsts::SCENE_ID;
    // When set, this function decides the scene in place of the game flow.
    if (currentScene) {
        return currentScene() == SCENE_ID::MATCH3;
    }
    core::GameManager* gm = core::GameManager::Instance();
    return gm && gm->GameFlow && gm->GameFlow->CurrentScene() == SCENE_ID::MATCH3;
}

bool MinigameWindow::OpenForm(const core::EventDataPtr& data) {
    BaseUIController::OpenForm(data);
    // Null data or a request without a type becomes -1, which is refused below. Past that check
    // data is known to be non-null, so the later reads do not test it again.
    const int requested = data && data->Has(Keys::type) ? data->Get<int>(Keys::type) : -1;
    const std::optional<EMinigameType> type = MinigameTypeFromInt(requested);
    if (!type) {
        eng::Log::Error(eng::Cat("Minigame window asked for no minigame kind: type=", requested));
        return false;
    }
    // Everything an earlier opening knew of its obstacle and its close ends here.
    _hasObstacle = data->Has(Keys::obstacleId);
    _obstacleId = _hasObstacle ? data->Get<int>(Keys::obstacleId) : 0;
    _closingConfirmed = false;
    // The last win left this set; if it stayed so, a win, a skip or a tap on close in the new
    // opening would be ignored.
    _finishing = false;

    profile::UserData* player = RootPlayer();
    // A shorter profile list is filled up with level 0, so indexing it by kind below stays in
    // range; the levels already in it are kept.
    if (player && player->MinigamesLevels.size() < static_cast<size_t>(MinigameTypeCount)) {
        player->MinigamesLevels.resize(static_cast<size_t>(MinigameTypeCount), 0);
    }
    int level = 0;
    // A level named in the request goes before the player's own progress in this kind.
    if (data->Has(Keys::level)) {
        level = data->Get<int>(Keys::level);
    } else if (player) {
        level = player->MinigamesLevels[static_cast<size_t>(*type)];
    }
    // Blocked before the board starts: content that is missing (or a level solved as built)
    // finishes within the start, and must find the block there to clear it.
    SetObstacleBlocked(true);
    // Counted up before the routine starts, as the routine copies the number. If opening 4 begins
    // while the board of opening 3 still loads, the routine of 3 later finds 4 here, destroys its
    // board and stops.
    _opening += 1;
    _open = true;
    ShowDimBack(true);
    StartCoroutine(CreateMinigame(*type, level));
    if (player && player->CurrentLevelNumber == 7) {
        player->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0007_040_minigame);
    }
    return true;
}

// Does nothing for an opening without an obstacle, away from the board scene, or when the running
// level no longer has that obstacle id, so callers need not check these cases first.
void MinigameWindow::SetObstacleBlocked(bool blocked) {
    if (!_hasObstacle || !OnBoardScene()) {
        return;
    }
    profile::MatchLevelData* level = RunningLevel();
    if (level && level->ObstaclesData.ContainsKey(_obstacleId)) {
        level->ObstaclesData[_obstacleId].BlockedByMinigame = blocked;
    }
}

eng::Routine MinigameWindow::CreateMinigame(EMinigameType type, int level) {
    const int opening = _opening;
    _level = level;
    // A board of the same kind is kept and only reloaded with the new level; one of another kind
    // is destroyed. The handles are emptied first, so during the load the window counts as having
    // no board, and closing it takes the path without one.
    if (_minigameObj.Get() && MinigameType != type) {
        eng::GameObject* old = _minigameObj.Get();
        _minigame = nullptr;
        _minigameObj = nullptr;
        eng::Engine::Current().Destroy(old);
    }
    // Set before the load, since OnHided works out from it which bundle to unload, even if the
    // player closes the window while the board is loading.
    MinigameType = type;
    if (!_minigameObj.Get()) {
        const std::string name = ContentName(type);
        eng::GameObject* parent = &gameObject();
        core::AssetTask<eng::GameObject*> task;
        // All three sources put their result in the same task, so one check below covers them: a
        // fault and a null board are both treated as not loaded.
        if (loadBoard) {
            task = loadBoard(name, parent);
        } else if (core::BundlesManager* bundles = core::BundlesManager::Instance()) {
            auto asset = bundles->LoadAsset<core::BundleTemplate>(name, name);
            co_await asset.Wait();
            std::shared_ptr<core::BundleTemplate> tmpl = asset.IsFaulted() ? nullptr : asset.Result();
            task.SetResult(tmpl ? tmpl->Instantiate(parent) : nullptr);
        } else {
            task.SetResult(nullptr);
        }
        co_await task.Wait();
        eng::GameObject* board = task.IsFaulted() ? nullptr : task.Result();
        if (opening != _opening) {
            // A later opening took over while this one loaded; its own routine decides.
            if (board) {
                eng::Engine::Current().Destroy(board);
            }
            co_return;
        }
        if (!board) {
            if (hud::MinigameInfoShower* info = InfoTrigger.Get()) {
                // Shown, so the player sees why the puzzle opens without being played.
                info->SetText(NotLoadedText);
                info->ShowPopup();
            }
            // Content that cannot be loaded must not leave the obstacle stuck. It is unblocked,
            // and after the delay the puzzle counts as complete, though without the quest progress
            // of a win. _finishing makes the close and skip buttons do nothing meanwhile.
            SetObstacleBlocked(false);
            _finishing = true;
            eng::Tweens::DelayedCall(NotLoadedCompleteDelay, [this] { CompleteAndHide(); }).SetTarget(this);
            co_return;
        }
        board->transform().SetParent(&gameObject().transform(), false);
        board->transform().SetAsLastSibling();
        board->transform().localPosition = eng::Vec3{0, 0, 0};
        const MinigameBase* placed = board->GetComponent<MinigameBase>();
        // A template without a MinigameBase at its root is placed at scale 1.
        const float scale = placed ? placed->ContentScale : 1.0f;
        board->transform().localScale = eng::Vec3{scale, scale, 1};
        _minigameObj = board;
    }
    _minigame = _minigameObj.Get()->GetComponent<MinigameBase>();
    // The buttons come before the level, because a level solved as built wins inside
    // ReloadFromData. SetupUI run after that would switch on again the buttons that the win had
    // just disabled.
    SetupUI(type, level);
    if (MinigameBase* board = _minigame.Get()) {
        board->ReloadFromData(_level);
    }
    EventManager::Current().CallOnMinigameCreated(nullptr);
}

// Shows or hides the buttons altogether, while SetButtonsInteractable leaves them visible and only
// turns their response to taps on or off.
void MinigameWindow::SetUIState(bool on) {
    SetActive(SkipMinigameButton.Get(), on);
    SetActive(ButtonClose.Get(), on);
    SetActive(ButtonInfo.Get(), on);
    SetActive(ButtonRestart.Get(), on);
    // The explanation's panel starts closed either way: it opens by itself only at a kind's
    // first level on the board (SetupUI), or on the info button.
    if (hud::MinigameInfoShower* info = InfoTrigger.Get()) {
        info->HidePopupForce();
    }
    if (hud::PopupTrigger* close = CloseTrigger.Get()) {
        close->SetEnabled(on);
    }
    if (hud::PopupTrigger* restart = RestartTrigger.Get()) {
        restart->SetEnabled(on);
    }
}

void MinigameWindow::SetButtonsInteractable(bool on) {
    SetInteractable(ButtonClose.Get(), on);
    SetInteractable(ButtonInfo.Get(), on);
    SetInteractable(ButtonRestart.Get(), on);
    SetInteractable(SkipMinigameButton.Get(), on);
}

// Runs at every opening that has a board object, reused ones included, and so also undoes what
// DisableUI switched off at the end of the last puzzle.
void MinigameWindow::SetupUI(EMinigameType type, int level) {
    SetUIState(true);
    MinigameBase* board = _minigame.Get();
    if (eng::GameObject* group = buttonsTransf.Get()) {
        if (board) {
            group->transform().localPosition = eng::Vec3{board->ButtonsPos.x, board->ButtonsPos.y, 0};
        }
        group->transform().SetAsLastSibling();
    }
    SetButtonsInteractable(true);
    if (eng::GameObject* skip = SkipMinigameButton.Get(); skip && board) {
        skip->transform().localPosition = eng::Vec3{board->SkipButtonPos.x, board->SkipButtonPos.y, 0};
        // Over the board, which was placed last.
        skip->transform().SetAsLastSibling();
    }
    hud::MinigameInfoShower* info = InfoTrigger.Get();
    if (info) {
        info->SetText(core::Localer::GetText("PuzzleInfo_" + std::string(MinigameTypeName(type))));
        info->SetEnabled(true);
    }
    if (hud::PopupTrigger* close = CloseTrigger.Get()) {
        close->SetEnabled(true);
    }
    if (hud::PopupTrigger* restart = RestartTrigger.Get()) {
        restart->SetEnabled(true);
    }
    // The first puzzle of each kind opens with its explanation.
    if (info && OnBoardScene() && level == 0) {
        info->ShowPopup();
    }
    const bool painting = type == EMinigameType::InvisiblePainting;
    const float factor = painting ? 1.25f : 1.5f;
    // The merge game has no info, restart or skip; shown again for the next kind.
    const bool merge = type == EMinigameType::Ruvureduv;
    for (const char* path : {"MinigameButtons/InfoBack", "MinigameButtons/RestartBack"}) {
        if (eng::Transform* back = gameObject().transform().Find(path)) {
            back->gameObject().SetActive(!merge);
        }
    }
    // SetUIState(true) above has just shown the skip button, so for the merge game it is hidden
    // again here.
    if (merge) {
        SetActive(SkipMinigameButton.Get(), false);
    }
    // The factor of the design height, but never past the design width: the taller canvas of a
    // 4:3 screen keeps the board inside the sides, as the windows' rescale does.
    float fit = 1.0f;
    if (eng::Transform* parent = gameObject().transform().parent()) {
        if (auto* rect = parent->gameObject().GetComponent<eng::RectTransform>()) {
            const eng::Rect area = rect->rect();
            // The smaller ratio wins. A canvas 1.2 times the design height but exactly the design
            // width gives a fit of 1, so a pipes board is scaled by 1.5 and not by 1.8. Without a
            // parent rectangle the fit stays 1.
            fit = std::min(area.height / core::UIConsts::DESIGN_RESOLUTION.y,
                           area.width / core::UIConsts::DESIGN_RESOLUTION.x);
        }
    }
    const float s = factor * fit;
    gameObject().transform().localScale = eng::Vec3{s, s, 1};
    if (painting) {
        if (eng::GameObject* group = buttonsTransf.Get()) {
            // 1.25 times 1.2 is 1.5, so the painting's buttons come to the same total scale as a
            // group of scale 1 has with the other kinds.
            group->transform().localScale = eng::Vec3{1.2f, 1.2f, 0};
        }
    }
}

// Reached from a win, from a confirmed skip, and by name from a board that starts its own closing
// animation. The pop-ups are closed as well as disabled, so none stays open over the ending;
// SetupUI enables everything again.
void MinigameWindow::DisableUI() {
    SetButtonsInteractable(false);
    if (hud::MinigameInfoShower* info = InfoTrigger.Get()) {
        info->HidePopupForce();
        info->SetEnabled(false);
    }
    for (hud::PopupTrigger* trigger : {CloseTrigger.Get(), RestartTrigger.Get()}) {
        if (trigger) {
            trigger->HidePopup();
            trigger->SetEnabled(false);
        }
    }
}

void MinigameWindow::OnWinMinigame(MinigameBase* /*board*/) {
    // Only the first win of an opening counts; a second report would add to the quest progress
    // again and schedule another completion.
    if (_finishing) {
        return;
    }
    _finishing = true;
    if (OnBoardScene()) {
        SetObstacleBlocked(false);
        if (profile::MatchLevelData* level = RunningLevel()) {
            constexpr auto kind = profile::QuestsSO::QuestRequirement::CompletePuzzle;
            // The first puzzle solved in a level adds the entry with 1, and the next one raises it
            // to 2.
            if (level->TempQuestRequirements.ContainsKey(kind)) {
                level->TempQuestRequirements[kind] += 1;
            } else {
                level->TempQuestRequirements.Add(kind, 1);
            }
        }
    }
    DisableUI();
    if (eng::GameObject* animation = eng::Templates::Instantiate(CompleteAnimationPath, &gameObject(), Registry())) {
        animation->transform().SetParent(&gameObject().transform(), false);
        animation->transform().SetAsLastSibling();
        animation->transform().localPosition = eng::Vec3{0, 100, 0};
        // The animation may be gone before its time is up, so the delayed call holds a handle and
        // checks it before destroying.
        eng::Handle<eng::GameObject> shown(animation);
        eng::Tweens::DelayedCall(CompleteAnimationLife, [shown] {
            if (eng::GameObject* o = shown.Get()) {
                eng::Engine::Current().Destroy(o);
            }
        }).SetTarget(this);
    }
    // Scheduled whether or not the animation could be made, so a win always ends the puzzle. Until
    // then _finishing holds off the close button, the back key and the skip button.
    eng::Tweens::DelayedCall(CompleteDelay, [this] { CompleteAndHide(); }).SetTarget(this);
}

// The id is set only when the request named an obstacle, so listeners have to check that it is
// there before reading it.
void MinigameWindow::RaiseWithId(core::EventChannel& channel, const char* eventName) {
    auto data = std::make_shared<core::EventData>(eventName);
    if (_hasObstacle) {
        data->Set(Keys::id, _obstacleId);
    }
    channel.Raise(data);
}

void MinigameWindow::CompleteAndHide() {
    // Hiding starts first, so listeners of the completion event find this window already told to
    // hide.
    Hide();
    RaiseWithId(EventManager::OnCompletePuzzleEvent, "OnCompletePuzzleEvent");
}

void MinigameWindow::ButtonRestartOnClick() {
    if (MinigameBase* board = _minigame.Get()) {
        // The window keeps its own state here: the board goes back to its start, and the opening,
        // its obstacle and its block stay as they are.
        board->RestartMinigame();
    }
}

void MinigameWindow::ButtonSkipMinigameOnClick() {
    // There is nothing to skip while the board is loading or once the puzzle is ending.
    if (_finishing || !_minigame.Get()) {
        return;
    }
    if (openSkipWindow) {
        openSkipWindow();
        return;
    }
    core::GameManager* gm = core::GameManager::Instance();
    core::UIPrefabCache* cache = gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(SkipWindowTemplate) : nullptr;
    eng::GameObject* canvas = eng::Engine::Current().Find("UICanvas");
    // Without a game manager, a cache, the template or the canvas there is only this warning, and
    // the puzzle goes on as before.
    if (!tmpl || !canvas) {
        eng::Log::Warning(eng::Cat("No template of the minigame skip window: ", SkipWindowTemplate));
        return;
    }
    eng::GameObject* object = eng::Templates::Instantiate(*tmpl, canvas, Registry());
    if (auto* skip = object ? object->GetComponent<MinigameSkipWindowUIController>() : nullptr) {
        skip->Show();
    }
}

void MinigameWindow::ButtonCloseOnClick() {
    if (_finishing) {
        return;
    }
    MinigameBase* board = _minigame.Get();
    // Closed while the board is still loading, or when it has no MinigameBase: nothing can be
    // lost, so no question is asked.
    if (!board) {
        Hide();
        RaiseWithId(EventManager::OnMinigameCanceled, "OnMinigameCanceled");
        return;
    }
    // The first press on a board that wants confirmation falls through to the question below. A
    // positive answer sets _closingConfirmed and calls this method again, which then passes here
    // and closes.
    if (!board->_needClosingConfirm || _closingConfirmed) {
        Hide();
        RaiseWithId(EventManager::OnMinigameCanceled, "OnMinigameCanceled");
        board->OnClose();
        return;
    }
    // The game is suspended before the question opens. The type tells the confirm window what is
    // being closed: for pipes it is "closePipesMinigame".
    board->OnPause();
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::CONFIRM_WINDOW)
        .Set(Keys::type, "close" + std::string(MinigameTypeName(MinigameType)) + "Minigame")
        .Set(Keys::parameter, std::string());
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

bool MinigameWindow::OnBackKey() {
    // Update answers the key itself while the window is open.
    return true;
}

void MinigameWindow::Update() {
    // Parked before its first opening or after hiding, the window leaves the key to the others.
    if (_open && !isHiding() && eng::Engine::Current().input().BackKeyDown()) {
        ButtonCloseOnClick();
    }
}

void MinigameWindow::OnConfirmSkipPuzzle(const core::EventDataPtr& /*data*/) {
    MinigameBase* board = _minigame.Get();
    // The event is shared, so a window that is inactive or has no board ignores it, and so does
    // one whose puzzle is already ending.
    if (!board || _finishing || !gameObject().activeInHierarchy()) {
        return;
    }
    // Taps are cut off before the board starts on its solution; the end then comes from the
    // board's own win report.
    DisableUI();
    board->SkipMinigame();
}

void MinigameWindow::OnSkipedPuzzleMessageShowed(const core::EventDataPtr& /*data*/) {
    if (gameObject().activeInHierarchy()) {
        CompleteAndHide();
    }
}

void MinigameWindow::ShowDimBack(bool on) {
    if (eng::GameObject* back = gameObject().FindChild("MinigameWindowFon")) {
        back->SetActive(on);
    }
}

void MinigameWindow::OnClosingConfirmed(const core::EventDataPtr& data) {
    // Only an answer that carries closeWindow as true closes the puzzle; any other leaves the
    // window as it is.
    if (data && data->Has(Keys::closeWindow) && data->Get<bool>(Keys::closeWindow)) {
        _closingConfirmed = true;
        ButtonCloseOnClick();
    }
}

// Runs the clean-up that belongs after hiding. The board object itself is not destroyed: the next
// opening reuses it if the kind is the same.
void MinigameWindow::OnHided() {
    _open = false;
    ShowDimBack(false);
    const std::string bundle = ContentName(MinigameType);
    if (unloadBundle) {
        unloadBundle(bundle);
    } else if (core::BundlesManager* bundles = core::BundlesManager::Instance()) {
        bundles->UnloadBundle(bundle);
    }
    BaseUIController::OnHided();
}

} // namespace rw::minigames
