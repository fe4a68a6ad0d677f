/*
 * Runs the castle side of the main menu: it keeps the rules object over the player's profile, puts
 * the current castle into the scene and plays a castle switch. A handler chain calls in through
 * Handle, which passes straight on or first runs the timed switch routine. Methods that need
 * castle rules go through Progress, which builds its object on demand from the catalogues and the
 * player, so templates have to be set before a castle can appear. A switch and the first creation
 * both end in CheckCastlesData, which updates the records, instantiates the castle and saves.
 */
#include "castles/CastlesUpgradesController.h"

#include "core/GameManager.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "profile/PlayerSettings.h"

namespace rw::castles {

void CastlesUpgradesController::Awake() {
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->castlesUpgradesController = this;
    }
    // The remote-tuning holder asks for this after it has read fresh event values.
    RegisterCall("ReInitEventCastleVariables", [this] { ReInitEventCastleVariables(); });
}

// The switch flag decides the path. Without it the chain goes on at once; with it the next handler
// has to wait until SwitchCastle finishes and calls HandOver itself.
void CastlesUpgradesController::Handle() {
    eng::Log::Info(HandlingText);
    if (!CastlesToggle::SwitchingCastles()) {
        HandOver();
        return;
    }
    StartCoroutine(SwitchCastle());
}

void CastlesUpgradesController::HandOver() {
    if (rw::core::IChainHandler* next = link.nextHandler.Get()) {
        next->Handle();
    }
}

// Takes SWITCHDELAY plus SWITCH_CASTLES_TIME seconds in all, with the castle swapped between the
// two waits. The effect is kept as a handle, since the object may be gone by the time the routine
// resumes; with no effect the handle stays empty and the timing is the same.
eng::Routine CastlesUpgradesController::SwitchCastle() {
    eng::Handle<eng::GameObject> effect;
    if (castles::CastlesToggle* toggle = CastlesToggle.Get(); toggle && !toggle->SwitchCastlesEffect.empty()) {
        if (eng::GameObject* made = eng::Templates::Instantiate(toggle->SwitchCastlesEffect)) {
            made->transform().SetPosition({0, 0, SWITCH_EFFECT_Z});
            effect = made;
        }
    }
    co_await eng::WaitSeconds{SWITCHDELAY};

    CastleProgress* progress = Progress();
    // The toggle has already moved CurrentCastle, so this is the record of the castle being
    // switched to. The panel slides in just for a castle that is not finished.
    const rw::profile::CastleData* shown = progress ? progress->CurrentCastleData() : nullptr;
    if (castles::RestorePanel* panel = RestorePanel.Get()) {
        if (shown && shown->castleState != rw::profile::CastleData::CastleUpgradeState::finished) {
            if (auto* slide = dynamic_cast<IPanelSlide*>(panel->uISetsChangerReplayOutro.Get())) {
                slide->ShowPanel(REPLAY_OUTRO_TIME);
            }
        }
    }
    // Cleared before the swap, while IsLocked and the click block stay set until the second wait
    // is over. From here on a call to Handle passes down the chain instead of starting another
    // switch.
    CastlesToggle::SwitchingCastles() = false;
    ChangeCastle();
    if (castles::RestorePanel* panel = RestorePanel.Get()) {
        panel->StartInit();
    }
    // The weather of the new castle: the scene's weather listens on the menu's backdrop.
    if (eng::GameObject* fon = eng::Engine::Current().Find("MainMenuFon")) {
        fon->SendMessage("TryChangeWeather", eng::SendMessageOptions::DontRequireReceiver);
    }
    co_await eng::WaitSeconds{SWITCH_CASTLES_TIME};

    if (eng::GameObject* made = effect.Get()) {
        eng::Engine::Current().Destroy(made);
    }
    CastlesToggle::IsLocked() = false;
    rw::core::GameManager::ButtonsClickBlock() = false;
    HandOver();
}

// The rules object was built from the old catalogues, so it is dropped here and the next Progress
// call builds a new one. Pointers obtained from Progress earlier are invalid after this.
void CastlesUpgradesController::SetCatalogues(CastleCatalogues catalogues) {
    _catalogues = std::move(catalogues);
    _progress.reset();
}

// Returns null without a game manager, so callers have to check. The pointer belongs to this
// controller and lasts until the catalogues or the player object change; don't store it. The month
// codes are copied in on each call, so a cached object also sees fresh ones.
CastleProgress* CastlesUpgradesController::Progress() {
    auto* gm = rw::core::GameManager::Instance();
    if (gm == nullptr) {
        return nullptr;
    }
    rw::profile::UserData& player = gm->Player();
    // A profile swap (a cloud copy taken, a new player) rebuilds the rules over the new one.
    if (!_progress || _progressPlayer != &player) {
        _progress = std::make_unique<CastleProgress>(player, _catalogues);
        _progressPlayer = &player;
    }
    _progress->CurrentEventCastleDateStr = _currentMonth;
    _progress->NextEventCastleDateStr = _nextMonth;
    return _progress.get();
}

// Builds the reward anew on each call, whereas GetCastleCompletionReward reuses the stored one.
// Without a rules object the stored value is returned and the created flag is left as it was, so a
// later Get can still build it.
CastleReward CastlesUpgradesController::CreateCastleCompletionReward(bool tutorial50Shown) {
    if (CastleProgress* progress = Progress()) {
        castleCompletionReward = progress->CreateCastleCompletionReward(tutorial50Shown);
        castleCompletionRewardCreated = true;
    }
    return castleCompletionReward;
}

CastleReward CastlesUpgradesController::GetCastleCompletionReward(bool tutorial50Shown) {
    if (!castleCompletionRewardCreated) {
        CreateCastleCompletionReward(tutorial50Shown);
    }
    return castleCompletionReward;
}

const std::vector<CastleReward>& CastlesUpgradesController::GetEventCastleCompletionReward() {
    if (!eventCastleCompletionRewardCreated) {
        if (CastleProgress* progress = Progress()) {
            eventCastleCompletionReward = progress->CreateEventCastleReward();
            eventCastleCompletionRewardCreated = true;
        }
    }
    return eventCastleCompletionReward;
}

// The scripts are moved out first because the loop reads the member, and the catalogues go last,
// once the missing entries are filled in with empty upgrade data.
void CastlesUpgradesController::SetCastleTemplates(CastleTemplateList templates) {
    restoreScripts = std::move(templates.restoreScripts);
    // A template without a catalogue (a retired event castle) is still a castle the list holds
    // a record for: the records up to an event's id are made from the templates.
    for (const CastleTemplateRef& ref : restoreScripts) {
        if (!templates.catalogues.Find(ref.CastleId)) {
            templates.catalogues.Add(CastleTemplate{ref.CastleId, ref.isEventCastle, CastleUpgradesSO{}});
        }
    }
    SetCatalogues(std::move(templates.catalogues));
}

void CastlesUpgradesController::Creation(int64_t nowTicks) {
    CastleProgress* progress = Progress();
    if (!progress) {
        return;
    }
    // Has to come before GetNeededCastleID, so that the castle is chosen with the current month
    // codes and event values.
    ReInitEventCastleVariables();
    progress->Player().CurrentCastle = progress->GetNeededCastleID(nowTicks);
    CheckCastlesData();
}

// Records are brought up to date before the castle is created, and the save comes last so that it
// includes them. A castle already in the scene is not removed here; ChangeCastle does that first.
void CastlesUpgradesController::CheckCastlesData() {
    CastleProgress* progress = Progress();
    if (!progress) {
        return;
    }
    progress->CheckCastlesData();
    progress->AddEventCastleIfNeeded(EventCastlesStartLevel());
    progress->CheckRiviveNewCastleDialog();
    CreateCastleByID(progress->Player().CurrentCastle, true);
    if (auto* gm = rw::core::GameManager::Instance(); gm && gm->Settings) {
        gm->Settings->Save(nullptr, false, false);
    }
}

// Maps a castle id to its position in the list, as the two can differ: with ids 0, 1 and 9 in the
// list, id 9 gives 2. Gives -1 for an unknown id.
int CastlesUpgradesController::GetRestoreScriptIndex(int castleId) const {
    for (size_t i = 0; i < restoreScripts.size(); ++i) {
        if (restoreScripts[i].CastleId == castleId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float CastlesUpgradesController::CastleScale(int castleId) {
    switch (castleId) {
    case 2: return 1.7f;
    case 1: return 1.5f;
    default: return 1.15f;
    }
}

RestoreScript* CastlesUpgradesController::CreateCastleByID(int id, bool visible) {
    if (restoreScripts.empty()) {
        return nullptr;
    }
    int index = GetRestoreScriptIndex(id);
    if (index < 0) {
        // An unknown id falls back to the first template, which is why the scale below is taken
        // from the created castle's own CastleId and not from the id asked for.
        index = 0;
    }
    eng::GameObject* object = eng::Templates::Instantiate(restoreScripts[static_cast<size_t>(index)].path, &gameObject());
    RestoreScript* castle = object ? object->GetComponent<RestoreScript>() : nullptr;
    if (!castle) {
        if (object) {
            eng::Engine::Current().Destroy(object);
        }
        return nullptr;
    }
    castle->controller = this;
    castle->outlineManager = outlineManager;
    currentSOData = castle->upgradesData;
    currentCastle = castle;
    // The zones panel (not in the scene yet) would re-read the castle here.
    if (!visible) {
        object->SetActive(false);
    }
    const float scale = CastleScale(castle->CastleId);
    object->transform().localScale = {scale, scale, scale};
    return castle;
}

void CastlesUpgradesController::ChangeCastle() {
    if (RestoreScript* castle = currentCastle.Get()) {
        eng::Engine::Current().Destroy(&castle->gameObject());
    }
    currentCastle = nullptr;
    CheckCastlesData();
}

// ---------------------------------------------------------------------------------------------
// Event castles

int CastlesUpgradesController::EventCastlesStartLevel() {
    auto* gm = rw::core::GameManager::Instance();
    const rw::core::QRemoteTuningVariables* tuning = gm ? gm->RemoteTuningVariables.Get() : nullptr;
    // Without a tuning holder the level comes from a default-constructed one, so the fallback is
    // the default declared there.
    return tuning ? tuning->EventCastlesStartLevel : rw::core::QRemoteTuningVariables{}.EventCastlesStartLevel;
}

void CastlesUpgradesController::ReInitEventCastleVariables() {
    const eng::DateTime now = eng::Clock::Now();
    // Set before Progress is called, since Progress copies both codes into the rules object. They
    // are refreshed even when there is no player yet.
    _currentMonth = CastleProgress::MonthCode(now);
    _nextMonth = CastleProgress::NextMonthCode(now);
    CastleProgress* progress = Progress();
    if (!progress) {
        return;
    }
    rw::profile::UserData& player = progress->Player();
    // The order matters: the player's event values are updated first, then unknown event ids are
    // dropped, and the dialogue flag is worked out last from the result.
    player.UpdateEventCastleVariables(CastleProgress::ForceEventUpdate(player.CastleEventCurrentStartDate, now));
    progress->DropUnknownEventIds();
    player.EventCastlesDialogueNotShowed = progress->IsNeedNoCastlesDialog();
}

void CastlesUpgradesController::AddEventCastleIfNeeded() {
    if (CastleProgress* progress = Progress()) {
        progress->AddEventCastleIfNeeded(EventCastlesStartLevel());
    }
}

void CastlesUpgradesController::SetEventCastlesAppearingDate(int id) {
    if (CastleProgress* progress = Progress()) {
        progress->SetEventCastlesAppearingDate(id);
    }
}

bool CastlesUpgradesController::IsNeedNoCastlesDialog() {
    CastleProgress* progress = Progress();
    return progress && progress->IsNeedNoCastlesDialog();
}

const std::string& CastlesUpgradesController::CurrentEventCastleDateStr() {
    return _currentMonth;
}

const std::string& CastlesUpgradesController::NextEventCastleDateStr() {
    return _nextMonth;
}

} // namespace rw::castles
