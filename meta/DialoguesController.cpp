/*
 * Picks, plays and ends the story dialogues of the main menu as one link of the chain. Handle
 * loads the dialogue table, ChooseByLevel picks one case from the saved profile, StartDialogue
 * opens the window, and HandleDialogueFinish records the dialogue as told and decides what
 * follows: another window, a reward or the next link. Some dialogues wait for a later event;
 * _awaitSwitch and _awaitTowers remember that and keep the subscription single.
 * startedByLevelCondition, set when a level-picked dialogue opens, sends its ending down a
 * separate path.
 */
#include "meta/DialoguesController.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "castles/CastleProgress.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/EventCastleRewardPopupScript.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "meta/HelperWindowUIController.h"
#include "meta/MapBlur.h"
#include "meta/SimpleDialogueWindow.h"
#include "meta/UISetsManager.h"
#include "profile/PlayerSettings.h"
#include "profile/SavingRecords.h"
#include "profile/UserData.h"
#include "ui/RewardWithCallback.h"
#include "ui/UICreator.h"

namespace rw::meta {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::core::GameManager;
namespace Keys = rw::core::EventKeys;
using Castle = rw::profile::CastleData;
using Kind = DialoguesController::LevelChoice::Kind;
using StartType = DialoguesData::DialoguesPlayingStartType;

// While the player is at this level, HandleDialogueFinish leaves the menu elements hidden.
constexpr int kLevelWithIntro = 3;
// A level-picked dialogue that ends at this level is followed by an attempt at the donkey pop-up,
// unless that has been shown already.
constexpr int kLevelWithDonkeyIntro = 4;

bool IntroPendingAtLevel3(const rw::profile::UserData& player) {
    return player.CurrentLevelNumber == kLevelWithIntro &&
           player.IntroOutroState == rw::profile::EIntroOutroState::IntroNeeded;
}

bool TutorialShown(const rw::profile::UserData& player, rw::profile::Consts::TutorialNames name) {
    using Saving = rw::profile::UserTutorialsSavingData;
    return std::any_of(
        player.tutorialsSavingData.begin(), player.tutorialsSavingData.end(), [name](const Saving& t) {
            return t.tutorialName == name && t.tutorialState == Saving::TutorialShowingState::Shown;
        });
}

const Castle* CastleById(const rw::profile::UserData& player, int id) {
    for (const Castle& c : player.CastlesData) {
        if (c.Id == id) {
            return &c;
        }
    }
    return nullptr;
}

// Looks for the value "switching" under any key of the payload; a null event counts as no.
bool PayloadSaysSwitching(const rw::core::EventDataPtr& e) {
    return e && e->ContainsValue(rw::core::EventValue(std::string("switching")));
}

void RaiseUISwitch(bool show) {
    auto data = std::make_shared<EventData>("OnUISwitchNeededEvent");
    data->Set(Keys::showElements, show).Set(Keys::animated, true);
    data->Set(Keys::notToHideElements, std::make_shared<UISetsManager::KeepList>());
    EventManager::Current().CallOnUISwitchNeededEvent(data);
}

// Raises all the counter events whatever the reward was, so callers need not know which balance
// changed.
void RaiseRewardCounters() {
    EventManager& events = EventManager::Current();
    events.CallOnGemsCountChangedEvent(nullptr);
    events.CallOnPhoenixFeathersCountChanged(nullptr);
    events.CallOnDonkeyItemsInfoUpdateNeeded(nullptr);
    auto gold = std::make_shared<EventData>("OnResourceCollectedGlobalEvent");
    gold->Set(Keys::type, "Gold");
    events.CallOnResourceCollectedGlobalEvent(gold);
}

eng::GameObject* UiCanvas() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->GameFlow ? gm->GameFlow->GetUICanvasObject() : nullptr;
}

eng::GameObject* FindUnderCanvas(std::string_view path) {
    eng::GameObject* canvas = UiCanvas();
    return canvas ? canvas->FindChild(path) : nullptr;
}

} // namespace

// ------------------------------------------------------------------ rules on the profile

bool DialoguesController::IsShown(rw::profile::UserData& player, DialoguesNames name, bool addNew) {
    // Besides answering, this may write: with addNew, a name that has no entry gets one marked as
    // not shown. The loop does not stop at an unshown entry, so a later entry of the same name
    // that is marked shown still counts.
    auto& saved = player.dialoguesSavingData;
    bool known = false;
    for (const rw::profile::DialoguesSavingData& entry : saved) {
        if (entry.dialogueName == name) {
            if (entry.shown) {
                return true;
            }
            known = true;
        }
    }
    if (addNew && !known) {
        saved.push_back({name, false});
    }
    return false;
}

int DialoguesController::GetSpecificDialogueLevel(DialoguesNames name, int eventCastlesStartLevel) {
    // The int maximum makes the "level above" test in ChooseByLevel impossible for the other
    // names, so they can match only through their own levelNumber.
    return name == DialoguesNames::QuestDialogue_69 ? eventCastlesStartLevel
                                                    : std::numeric_limits<int>::max();
}

DialoguesNames DialoguesController::GetBeforeCastleDialogueName(const rw::profile::UserData& player) {
    static constexpr DialoguesNames kByCastle[] = {DialoguesNames::none,
                                                   DialoguesNames::QuestDialogue_45,
                                                   DialoguesNames::QuestDialogue_47,
                                                   DialoguesNames::QuestDialogue_54,
                                                   DialoguesNames::QuestDialogue_64,
                                                   DialoguesNames::QuestDialogue_66,
                                                   DialoguesNames::QuestDialogue_68};
    // Goes from the highest id down, so the furthest available castle wins: with castles 3 and 5
    // available the result is QuestDialogue_66. The table is indexed by castle id; entry 0 only
    // fills the place of castle 0, which the loop does not visit.
    for (int id = 6; id >= 1; --id) {
        const Castle* c = CastleById(player, id);
        if (c && c->castleState == Castle::CastleUpgradeState::available) {
            return kByCastle[id];
        }
    }
    return DialoguesNames::none;
}

DialoguesNames DialoguesController::GetEventCastleIntroDialogue(const rw::profile::UserData& player,
                                                                int64_t nowTicks) {
    // The next event takes over once its start has passed; a start of 0 means none is set. With a
    // next start of 500 and now at 600 the next castle is used; at 400 it is still the current
    // one. ShowEventCastleIntro repeats this rule to find the castle, so the two must change
    // together or the intro would play over the wrong castle.
    const bool next = player.CastleEventNextStartDate > 0 && player.CastleEventNextStartDate < nowTicks;
    const Castle* c = CastleById(player, next ? player.CastleEventNextId : player.CastleEventCurrentId);
    if (!c || c->AppearingDate.empty()) {
        return DialoguesNames::none;
    }
    // The name is built from the castle's appearing date, and a date without a matching dialogue
    // gives none rather than an error.
    return DialogueNameFromString("CastleIntro" + c->AppearingDate).value_or(DialoguesNames::none);
}

bool DialoguesController::IsAvailableEventCastleDialog(rw::profile::UserData& player, int64_t nowTicks) {
    // QuestDialogue_69 has to be told before any event castle's intro. Because addNew is true,
    // merely asking can add unshown entries to the profile, here and for the intro below.
    if (!IsShown(player, DialoguesNames::QuestDialogue_69, true)) {
        return false;
    }
    const DialoguesNames intro = GetEventCastleIntroDialogue(player, nowTicks);
    if (intro == DialoguesNames::none || IsShown(player, intro, true)) {
        return false;
    }
    // The bounds are exclusive: a period that starts or ends exactly now is not running. The
    // current event needs a start above 0 even when it is the next one that runs.
    const bool currentRuns =
        player.CastleEventCurrentStartDate < nowTicks && player.CastleEventCurrentEndDate > nowTicks;
    const bool nextRuns =
        player.CastleEventNextStartDate < nowTicks && player.CastleEventNextEndDate > nowTicks;
    if (player.CastleEventCurrentStartDate <= 0 || !(currentRuns || nextRuns)) {
        return false;
    }
    return player.CastleEventCurrentId < static_cast<int>(player.CastlesData.size());
}

DialoguesController::LevelChoice
DialoguesController::ChooseByLevel(rw::profile::UserData& player, const std::vector<DialoguesData>& dialogues,
                                   int eventCastlesStartLevel, int64_t nowTicks) {
    // The order of the tests is the priority, and the first match ends the search. Some branches
    // also clear the profile mark that triggered them, so calling this twice in a row can give two
    // different answers.
    const int level = player.CurrentLevelNumber;
    const Castle* second = CastleById(player, 1);
    if (player.CurrentCastle == 1 && second && second->castleState == Castle::CastleUpgradeState::available &&
        player.WithoutBuiltUpgradesCounter == 5) {
        return {Kind::After5Levels, DialoguesNames::none};
    }
    if (level == player.RiviveDialogLevelNumber) {
        // The mark is used up here, before the dialogue opens. If no castle is available the name
        // is none, and the caller moves the chain on.
        player.RiviveDialogLevelNumber = -1;
        return {Kind::BeforeCastle, GetBeforeCastleDialogueName(player)};
    }
    if (player.ExpirationDialogueNeeded) {
        player.ExpirationDialogueNeeded = false;
        return {Kind::Expiration, DialoguesNames::QuestDialogue_70};
    }
    // Unlike the two marks above, this one is left set here; StartNoEventCastlesDialogue clears
    // it.
    if (player.EventCastlesDialogueNotShowed) {
        return {Kind::NoEventCastles, DialoguesNames::QuestDialogue_71};
    }
    if (IsAvailableEventCastleDialog(player, nowTicks)) {
        return {Kind::EventCastleIntro, GetEventCastleIntroDialogue(player, nowTicks)};
    }
    for (const DialoguesData& d : dialogues) {
        if (d.startType != StartType::AfterLevel || IsShown(player, d.name, true)) {
            continue;
        }
        // A dialogue with levelNumber 6 matches when the current level is 7, that is, once level 6
        // is done. QuestDialogue_69 also matches at any level above the event castles' start: with
        // a start of 40, from level 41 on. That way a player who is already past the exact level
        // still gets it.
        if (d.levelNumber + 1 == level || level > GetSpecificDialogueLevel(d.name, eventCastlesStartLevel)) {
            return {Kind::AfterLevel, d.name};
        }
    }
    // TryToStartDonkeyIntroWindow tests the same two conditions again, so this kind only reports
    // the case and the caller treats it like Nothing.
    if (IsShown(player, DialoguesNames::Rivive_3, false) &&
        !TutorialShown(player, rw::profile::Consts::TutorialNames::UI_TUTORIAL_2)) {
        return {Kind::DonkeyIntro, DialoguesNames::none};
    }
    return {Kind::Nothing, DialoguesNames::none};
}

// ------------------------------------------------------------------ life cycle

void DialoguesController::Awake() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->dialoguesController = this;
    }
    // The trophy window, below the director, asks for this dialogue by name.
    if (!HasCall("StartNoEventCastlesDialogue")) {
        RegisterCall("StartNoEventCastlesDialogue", [this] { StartNoEventCastlesDialogue(); });
    }
    EventManager::OnEventCastleChange +=
        rw::core::MethodContainer(this, &DialoguesController::OnEventCastleChange);
}

void DialoguesController::OnDestroy() {
    EventManager::OnEventCastleChange -=
        rw::core::MethodContainer(this, &DialoguesController::OnEventCastleChange);
    // These two subscriptions exist only while something is awaited, so the state fields tell
    // whether there is one to remove. Left in place, they would refer to a destroyed controller.
    if (_awaitSwitch != AwaitSwitch::None) {
        EventManager::OnRestoreCastlesAction -=
            rw::core::MethodContainer(this, &DialoguesController::OnRestoreCastlesAction);
    }
    if (_awaitTowers) {
        EventManager::OnTowersRestorePopupCreated -=
            rw::core::MethodContainer(this, &DialoguesController::OnTowersRestorePopupCreated);
    }
}

rw::profile::UserData* DialoguesController::Player() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

int DialoguesController::EventCastlesStartLevel() const {
    GameManager* gm = GameManager::Instance();
    // 40 stands in when the remote tuning is not available.
    return gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->EventCastlesStartLevel : 40;
}

void DialoguesController::SetDialogues(DialoguesSOData data) {
    dialoguesSOData = std::move(data);
    // The index stores positions in the dialogue list, so it is rebuilt whenever the list is
    // replaced.
    _byName.clear();
    for (size_t i = 0; i < dialoguesSOData.dialogues.size(); ++i) {
        _byName.emplace(rw::profile::EnumName(dialoguesSOData.dialogues[i].name), i);
    }
    _loaded = true;
}

// ------------------------------------------------------------------ the chain link

void DialoguesController::Handle() {
    // The link is handled first and waited on second: InitDialogues may open a window or release
    // the chain at once, and the coroutine then deals with passing control to the next link.
    eng::Log::Info(HandlingText);
    InitDialogues();
    StartCoroutine(rw::core::WaitAndRunNextChain(link));
}

void DialoguesController::InitDialogues() {
    // Loading and the level check happen together and once: after _loaded is set, further calls
    // return here, whether they come from Handle, a quest or an event castle change. A failed load
    // leaves _loaded false and releases the chain, so the next call tries again.
    if (_loaded) {
        return;
    }
    std::optional<DialoguesSOData> data = DialoguesSOData::Load();
    if (!data) {
        RunNextChain();
        return;
    }
    // The table must be in place before the level check, because StartDialogue finds dialogues
    // through the name index built here.
    SetDialogues(std::move(*data));
    CheckDialoguesByLevel();
}

void DialoguesController::CheckDialoguesByLevel() {
    rw::profile::UserData* player = Player();
    if (!player) {
        RunNextChain();
        return;
    }
    // Turns the choice into action. Each outcome either opens something whose ending continues the
    // flow or releases the chain, as a link that does neither would hold up those behind it.
    const LevelChoice choice =
        ChooseByLevel(*player, dialoguesSOData.dialogues, EventCastlesStartLevel(), eng::Clock::Now().ticks);
    switch (choice.kind) {
    case Kind::After5Levels:
        StartDialoguesBySpecificCondition(StartType::After5Levels);
        return;
    case Kind::BeforeCastle:
        // Only a dialogue that did start ends by the level rule: a refused one must not turn a
        // later castle beat's ending into a release.
        if (choice.name == DialoguesNames::none) {
            RunNextChain();
        } else {
            startedByLevelCondition = StartDialogue(rw::profile::EnumName(choice.name));
        }
        return;
    case Kind::Expiration:
        // startedByLevelCondition stays false here, so this ending is handled by the dialogue's
        // start type.
        StartDialogue(rw::profile::EnumName(choice.name));
        return;
    case Kind::NoEventCastles:
        StartNoEventCastlesDialogue();
        return;
    case Kind::EventCastleIntro:
        ShowEventCastleIntro();
        return;
    case Kind::AfterLevel:
        // The blur goes on before the window is made and is then set again from the result, so a
        // dialogue that could not start does not leave the map blurred. StartDialogue has already
        // released the chain in that case.
        SetBlur(true);
        startedByLevelCondition = StartDialogue(rw::profile::EnumName(choice.name));
        SetBlur(startedByLevelCondition);
        return;
    case Kind::DonkeyIntro:
    case Kind::Nothing:
        if (!TryToStartDonkeyIntroWindow()) {
            RunNextChain();
        }
        return;
    }
}

// ------------------------------------------------------------------ lookups and saved state

bool DialoguesController::CheckDialoguesData(DialoguesNames name, bool addNew) {
    // Without a player the answer is "not shown", and nothing is recorded.
    rw::profile::UserData* player = Player();
    if (!player) {
        return false;
    }
    const bool shown = IsShown(*player, name, addNew);
    if (shown) {
        eng::Log::Info(eng::Cat("The dialogue with name ", rw::profile::EnumName(name), AlreadyShownText));
        // StartNoEventCastlesDialogue does nothing more when its dialogue was already told, so the
        // chain is released here on its behalf.
        if (name == DialoguesNames::QuestDialogue_71) {
            RunNextChain();
        }
    }
    return shown;
}

void DialoguesController::SetStateOfDialoguesData(std::string_view dialogueName) {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    for (rw::profile::DialoguesSavingData& entry : player->dialoguesSavingData) {
        // Compares enum names as text, since callers pass the dialogue by name. A name that is
        // neither saved nor known to the enum changes nothing.
        if (rw::profile::EnumName(entry.dialogueName) == dialogueName) {
            entry.shown = true;
            return;
        }
    }
    // A dialogue started by name (the castle's, a tutorial's) may have had no entry yet: it is
    // recorded now, so it is not offered again.
    if (auto name = DialogueNameFromString(dialogueName)) {
        player->dialoguesSavingData.push_back({*name, true});
    }
}

const DialoguesData* DialoguesController::GetDialogueByName(std::string_view dialogueName) const {
    auto it = _byName.find(dialogueName);
    return it == _byName.end() ? nullptr : &dialoguesSOData.dialogues[it->second];
}

bool DialoguesController::CheckQuestsDialogue(std::string_view questDialogueName) {
    InitDialogues();
    // True means that a window really opened. A name that is unknown, of another start type or
    // already told gives false without touching the chain; a failed start also gives false, but
    // StartDialogue has then released it.
    const DialoguesData* d = GetDialogueByName(questDialogueName);
    if (!d || d->startType != StartType::PreQuestDialogue || CheckDialoguesData(d->name, true)) {
        return false;
    }
    return StartDialogue(questDialogueName);
}

void DialoguesController::AfterEventCastleReward() {
    rw::profile::UserData* p = Player();
    // The "no event castles" dialogue follows the reward only if TUTORIAL_54 was shown and the
    // profile still asks for it.
    if (p && TutorialShown(*p, rw::profile::Consts::TutorialNames::TUTORIAL_54) && p->EventCastlesDialogueNotShowed) {
        StartNoEventCastlesDialogue();
    }
}

void DialoguesController::StartNoEventCastlesDialogue() {
    if (rw::profile::UserData* player = Player()) {
        // Cleared before the start, so the request is used up even if the dialogue was already
        // told or cannot open.
        player->EventCastlesDialogueNotShowed = false;
    }
    if (!CheckDialoguesData(DialoguesNames::QuestDialogue_71, true)) {
        StartDialogue(rw::profile::EnumName(DialoguesNames::QuestDialogue_71));
    }
}

// ------------------------------------------------------------------ playing

bool DialoguesController::StartDialogue(std::string_view dialogueName) {
    const DialoguesData* dialogue = GetDialogueByName(dialogueName);
    // On failure this method releases the chain itself and returns false, so a caller must not
    // release it again for that reason. True means the window is open and the chain stays held
    // until the dialogue finishes.
    if (!dialogue) {
        eng::Log::Warning(eng::Cat("Dialogue ", dialogueName, " ", UnknownDialogueText));
        RunNextChain();
        return false;
    }
    const std::shared_ptr<const eng::Template> tmpl =
        rw::ui::RewardWithCallback::FindTemplate(WindowTemplate);
    eng::GameObject* canvas = UiCanvas();
    eng::GameObject* object = tmpl && canvas ? eng::Templates::Instantiate(*tmpl, canvas) : nullptr;
    SimpleDialogueWindow* window = object ? object->GetComponent<SimpleDialogueWindow>() : nullptr;
    if (!window) {
        eng::Log::Warning(eng::Cat(NoWindowText, dialogueName, " not shown"));
        // The template was instantiated but carries no dialogue window, so the object is removed
        // instead of staying under the canvas.
        if (object) {
            eng::Engine::Current().Destroy(object);
        }
        RunNextChain();
        return false;
    }
    // The menu elements are hidden only now that a window is certain; a refused start leaves them
    // on screen.
    RaiseUISwitch(false);
    simpleDialogueWindow = window;
    window->Init(this, dialogue->name);
    GameManager* gm = GameManager::Instance();
    auto* creator =
        gm && gm->GameFlow ? dynamic_cast<rw::ui::UICreator*>(gm->GameFlow->UiCreator()) : nullptr;
    if (creator) {
        // The object is stored under the form id first, because the open call below finds it by
        // that id. A non-null creator implies that gm and GameFlow are set.
        creator->AddFormToUIPrefabCacheList(rw::core::UIConsts::FORM_ID::SIMPLE_DIALOGUES_WINDOW, object);
        gm->GameFlow->OpenPrefabCacheForm(rw::core::UIConsts::FORM_ID::SIMPLE_DIALOGUES_WINDOW, false);
    } else {
        // A scene without a window builder (tools, bare tests): the window opens itself.
        object->SetActive(true);
        window->Show();
    }
    return true;
}

void DialoguesController::Release() {
    // Bound to this controller, since the callback uses it directly.
    eng::Tweens::DelayedCall(ReleaseDelay, [this] { RunNextChain(); }).SetTarget(this);
}

void DialoguesController::ShowRewardPopup(const std::string& sprite, int amount,
                                          std::function<void()> claimed) {
    eng::GameObject* canvas = UiCanvas();
    rw::ui::RewardWithCallback* popup = canvas ? rw::ui::RewardWithCallback::Create(canvas) : nullptr;
    // The callers put their follow-up steps, including the release of the chain, into claimed. It
    // therefore has to run on this path too, or the flow would stop at a pop-up that never
    // appeared.
    if (!popup) {
        eng::Log::Warning(
            eng::Cat("Reward pop-up template missing: the reward of ", amount, " is claimed at once"));
        claimed();
        return;
    }
    popup->ShowPopup(rw::ui::RewardWithCallback::SceneSprite(sprite), amount, {1, 1, 1}, std::move(claimed));
}

void DialoguesController::HandleDialogueFinish(std::string_view dialogueName) {
    // Marked as told before the save below, so that the saved profile already contains it.
    SetStateOfDialoguesData(dialogueName);
    // A told dialogue stays told: a relaunch right after it must not tell it again.
    if (rw::core::GameManager* gm = rw::core::GameManager::Instance(); gm && gm->Settings) {
        gm->Settings->Save([](bool success) {
            if (!success) {
                eng::Log::Error(std::string(DialogueSaveFailedText));
            }
        });
    }
    const DialoguesData* dialogue = GetDialogueByName(dialogueName);
    const StartType type = dialogue ? dialogue->startType : StartType::none;
    // A name not in the table is treated as type none, which still raises the event and ends in
    // the default branch below. A finished castle part raises no OnDialogueFinished event.
    if (type != StartType::AfterCastlePartCompleted) {
        auto data = std::make_shared<EventData>("OnDialogueFinished");
        data->Set(Keys::name, std::string(dialogueName));
        EventManager::Current().CallOnDialogueFinished(data);
    }
    rw::profile::UserData* player = Player();
    // The menu elements come back except at level 3 or while the intro is pending; in those cases
    // they stay hidden.
    if (player && player->CurrentLevelNumber != kLevelWithIntro &&
        player->IntroOutroState != rw::profile::EIntroOutroState::IntroNeeded) {
        RaiseUISwitch(true);
    }
    // The flag is cleared at once, so that a dialogue started from here, such as an event castle's
    // intro, ends by its own start type and not by this path again.
    if (startedByLevelCondition) {
        SetBlur(false);
        startedByLevelCondition = false;
        // Asking for the intro scene does not end this method: the checks below still run and
        // normally reach Release.
        if (player && IntroPendingAtLevel3(*player)) {
            TryToStartIntro();
        }
        if (player && player->CurrentLevelNumber == kLevelWithDonkeyIntro && !donkeyDialogShown) {
            // When the pop-up opens, its end releases the chain; when it does not, the release
            // happens here without the usual delay.
            if (!TryToStartDonkeyIntroWindow()) {
                RunNextChain();
            }
            return;
        }
        if (player && IsAvailableEventCastleDialog(*player, eng::Clock::Now().ticks)) {
            ShowEventCastleIntro();
            return;
        }
        Release();
        return;
    }
    GameManager* gm = GameManager::Instance();
    rw::castles::CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
    // The pop-up callbacks below may run after this controller is gone. They raise their global
    // events regardless, but touch the controller only while this weak handle is still valid.
    const eng::Handle<eng::Component> self(this);
    switch (type) {
    case StartType::AfterCustomActions:
        Release();
        return;
    case StartType::AfterCastlePartCompleted: {
        // 12 gems are shown when the remote tuning is not available.
        const int gems = gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->gems_castle_part : 12;
        ShowRewardPopup("icon_gem", gems, [self, this] {
            EventManager::Current().CallOnGemsCountChangedEvent(nullptr);
            EventManager::Current().CallOnUnchainUpgradesNeeded(nullptr);
            if (self) {
                Release();
            }
        });
        return;
    }
    case StartType::AfterCastleCompletion: {
        // Whether TUTORIAL_50 was shown is passed on to the castle controller as the feathers
        // argument of the reward query.
        const bool feathers =
            player && TutorialShown(*player, rw::profile::Consts::TutorialNames::TUTORIAL_50);
        const rw::castles::CastleReward reward =
            castles ? castles->GetCastleCompletionReward(feathers) : rw::castles::CastleReward{};
        // With no castle controller the reward is a default one; a reward of type None skips the
        // pop-up and goes straight to the release.
        if (reward.type == rw::profile::CastleCompletionRewardType::None) {
            Release();
            return;
        }
        ShowRewardPopup(reward.sprite, reward.amount, [self, this] {
            RaiseRewardCounters();
            if (self) {
                Release();
            }
        });
        return;
    }
    case StartType::EventCastleIntroOutro: {
        // Intros and outros share this start type and are told apart by name: "Outro" in the name
        // leads to the reward, anything else just releases the chain.
        if (dialogueName.find("Outro") == std::string_view::npos) {
            Release();
            return;
        }
        // The reward was drawn and granted with the final purchase; this shows what it was.
        auto closed = [self, this] {
            RaiseRewardCounters();
            auto change = std::make_shared<EventData>("OnChangeCastleNeeded");
            // Once the pop-up is closed, castle 0 is asked for and the event castle is to be
            // updated; only then is the "no event castles" dialogue considered.
            change->Set(Keys::index, 0).Set(Keys::updateEventCastle, true);
            EventManager::Current().CallOnChangeCastleNeeded(change);
            if (self) {
                AfterEventCastleReward();
            }
        };
        // The callback is passed without std::move because it is needed again below when the
        // pop-up cannot be shown.
        if (!rw::castles::EventCastleRewardPopupScript::ShowCompletedEventCastleReward(UiCanvas(), closed)) {
            eng::Log::Warning(eng::Cat("Reward pop-up template missing: the reward of ", dialogueName,
                                       " is claimed at once"));
            closed();
        }
        return;
    }
    case StartType::EventCastleExpiration:
        // After an expiry the new event castle's intro comes first, then the "no event castles"
        // dialogue, and a plain release if neither applies.
        if (player && IsAvailableEventCastleDialog(*player, eng::Clock::Now().ticks)) {
            ShowEventCastleIntro();
        } else if (player && player->EventCastlesDialogueNotShowed) {
            StartNoEventCastlesDialogue();
        } else {
            Release();
        }
        return;
    case StartType::AfterCastle1:
    case StartType::AfterCastle2:
    case StartType::AfterCastle3:
        // These endings only ask for the fireworks to be removed; they do not schedule a release
        // here.
        EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
        return;
    default:
        Release();
        return;
    }
}

// ------------------------------------------------------------------ special conditions

void DialoguesController::StartDialoguesBySpecificCondition(StartType specificCondition) {
    // Plays the first dialogue of the given type that has not been told yet. CheckDialoguesData
    // also adds an unshown entry, so a dialogue that has to wait for its panel stays available for
    // a later try.
    for (const DialoguesData& d : dialoguesSOData.dialogues) {
        if (d.startType != specificCondition) {
            continue;
        }
        const std::string name = rw::profile::EnumName(d.name);
        switch (specificCondition) {
        case StartType::After5Levels:
            if (CheckDialoguesData(d.name, true)) {
                if (!TryToStartDonkeyIntroWindow()) {
                    RunNextChain();
                }
                continue;
            }
            // The prompt points at the first castle's button of the castle switcher; without
            // the switcher on screen there is nothing to point at and the chain goes on.
            if (!FindUnderCanvas("main_menu/CastlesToggle/Button_0")) {
                eng::Log::Info(eng::Cat("No castle switcher on screen: ", name, " waits"));
                RunNextChain();
                return;
            }
            // StartDialogue stands first in the condition, so the dialogue starts in any case; the
            // state test only prevents a second subscription. OnRestoreCastlesAction then
            // continues with the AfterSwitchingBetweenCastle dialogue.
            if (StartDialogue(name) && _awaitSwitch == AwaitSwitch::None) {
                _awaitSwitch = AwaitSwitch::CastlePrompt;
                EventManager::OnRestoreCastlesAction +=
                    rw::core::MethodContainer(this, &DialoguesController::OnRestoreCastlesAction);
            }
            return;
        case StartType::AfterSwitchingBetweenCastle:
            if (CheckDialoguesData(d.name, true)) {
                continue;
            }
            // The zones panel has to be on screen for this dialogue; without it the chain is
            // released and the dialogue remains untold.
            if (!FindUnderCanvas("main_menu/ZonesPanel/ItemsContainer/TowersZone")) {
                eng::Log::Info(eng::Cat("No zones panel on screen: ", name, " waits"));
                RunNextChain();
                return;
            }
            if (StartDialogue(name) && !_awaitTowers) {
                // The flag mirrors the subscription, so OnDestroy and the handler know that there
                // is one to remove.
                _awaitTowers = true;
                EventManager::OnTowersRestorePopupCreated +=
                    rw::core::MethodContainer(this, &DialoguesController::OnTowersRestorePopupCreated);
            }
            return;
        case StartType::AfterCustomActions:
        case StartType::AfterCastlePartCompleted:
            if (CheckDialoguesData(d.name, true)) {
                continue;
            }
            StartDialogue(name);
            return;
        default:
            return;
        }
    }
}

void DialoguesController::OnRestoreCastlesAction(const rw::core::EventDataPtr& e) {
    // Other restore actions arrive through the same event; they are ignored and the wait goes on.
    if (!PayloadSaysSwitching(e)) {
        return;
    }
    EventManager::OnRestoreCastlesAction -=
        rw::core::MethodContainer(this, &DialoguesController::OnRestoreCastlesAction);
    // State and subscription are cleared together before the next step, so that step can begin a
    // new wait. The old value is kept to tell the two reasons for waiting apart.
    const AwaitSwitch awaited = std::exchange(_awaitSwitch, AwaitSwitch::None);
    if (awaited == AwaitSwitch::CastlePrompt) {
        StartDialoguesBySpecificCondition(StartType::AfterSwitchingBetweenCastle);
    } else if (awaited == AwaitSwitch::EventIntro) {
        // The switch is announced as it begins; the intro waits until the event castle is on
        // screen and the switcher has let go, so the castle's replacement cannot take its window.
        eng::Tweens::DelayedCall(rw::castles::CastlesUpgradesController::SWITCH_CASTLES_TIME, [this] {
            // The pending name is taken and reset in one step, so the same intro cannot be started
            // again from a stale value.
            StartDialogue(rw::profile::EnumName(std::exchange(_pendingIntro, DialoguesNames::none)));
        }).SetTarget(this);
    }
}

void DialoguesController::OnTowersRestorePopupCreated(const rw::core::EventDataPtr&) {
    EventManager::OnTowersRestorePopupCreated -=
        rw::core::MethodContainer(this, &DialoguesController::OnTowersRestorePopupCreated);
    // Cleared before the next dialogue is looked for, as the subscription is already gone.
    _awaitTowers = false;
    StartDialoguesBySpecificCondition(StartType::AfterCustomActions);
}

void DialoguesController::ShowEventCastleIntro() {
    rw::profile::UserData* player = Player();
    if (!player) {
        RunNextChain();
        return;
    }
    // One time value serves both the dialogue and the castle lookup, so an event that starts
    // between two clock reads cannot split them.
    const int64_t now = eng::Clock::Now().ticks;
    _pendingIntro = GetEventCastleIntroDialogue(*player, now);
    const bool next = player->CastleEventNextStartDate > 0 && player->CastleEventNextStartDate < now;
    const int castleId = next ? player->CastleEventNextId : player->CastleEventCurrentId;
    // The event castle is already the current one, so no switch would be announced; the intro
    // starts right away.
    if (player->CurrentCastle == castleId) {
        StartDialogue(rw::profile::EnumName(std::exchange(_pendingIntro, DialoguesNames::none)));
        return;
    }
    // A wait for the castle prompt may already hold the subscription. It is then reused, and only
    // the reason changes to EventIntro, which replaces the earlier one.
    if (_awaitSwitch == AwaitSwitch::None) {
        EventManager::OnRestoreCastlesAction +=
            rw::core::MethodContainer(this, &DialoguesController::OnRestoreCastlesAction);
    }
    _awaitSwitch = AwaitSwitch::EventIntro;
    auto change = std::make_shared<EventData>("OnChangeCastleNeeded");
    change->Set(Keys::index, castleId);
    // Raised last: the switch may be announced during this call, and by then the name, the state
    // and the subscription must be set.
    EventManager::Current().CallOnChangeCastleNeeded(change);
}

void DialoguesController::OnEventCastleChange(const rw::core::EventDataPtr&) {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    // The table must be loaded before any dialogue can be started by name. If this is the first
    // load, the level check runs inside it and may already use up the expiration mark tested
    // below.
    InitDialogues();
    if (player->ExpirationDialogueNeeded) {
        player->ExpirationDialogueNeeded = false;
        StartDialogue(rw::profile::EnumName(DialoguesNames::QuestDialogue_70));
    } else if (IsAvailableEventCastleDialog(*player, eng::Clock::Now().ticks)) {
        ShowEventCastleIntro();
    }
}

void DialoguesController::SetBlur(bool state) {
    blurOn = state;
    MapBlur::Set(state);
}

bool DialoguesController::TryToStartDonkeyIntroWindow() {
    rw::profile::UserData* player = Player();
    // True means the pop-up is open and its end will release the chain. False means nothing was
    // shown and the caller has to carry on, usually with RunNextChain. The conditions are that
    // Rivive_3 was told and UI_TUTORIAL_2 was not yet shown.
    if (!player || !IsShown(*player, DialoguesNames::Rivive_3, false) ||
        TutorialShown(*player, rw::profile::Consts::TutorialNames::UI_TUTORIAL_2)) {
        return false;
    }
    // The donkey's pop-up; a scene without its template offers nothing and the chain goes on.
    HelperWindowUIController* window = helperWindow.Get();
    if (!window) {
        const std::shared_ptr<const eng::Template> tmpl =
            rw::ui::RewardWithCallback::FindTemplate(HelperWindowTemplate);
        eng::GameObject* o = tmpl && UiCanvas() ? eng::Templates::Instantiate(*tmpl, UiCanvas()) : nullptr;
        window = o ? o->GetComponent<HelperWindowUIController>() : nullptr;
        if (!window) {
            // An object without the expected controller is of no use here and is destroyed before
            // giving up.
            if (o) {
                eng::Engine::Current().Destroy(o);
            }
            return false;
        }
        // Kept for the next call, which then shows the same window again while it still exists.
        helperWindow = window;
    }
    donkeyDialogShown = true;
    // A reused window may have newer siblings under the canvas, so it is moved behind them in the
    // order each time.
    window->transform().SetAsLastSibling();
    // The pop-up's end releases the chain: the donkey panel's own animation would, and a
    // flag set twice is harmless.
    const eng::Handle<DialoguesController> self(this);
    // Set before ShowWindow, so the callback is in place however soon the window hides. It holds a
    // weak handle because the window can outlive the controller.
    window->onHidden = [self] {
        if (DialoguesController* director = self.Get()) {
            director->RunNextChain();
        }
    };
    window->ShowWindow();
    return true;
}

void DialoguesController::TryToStartIntro() {
    rw::profile::UserData* player = Player();
    GameManager* gm = GameManager::Instance();
    // The intro scene follows only once Rivive_2 has been told; until then nothing changes.
    if (!player || !gm || !gm->GameFlow || !IsShown(*player, DialoguesNames::Rivive_2, false)) {
        return;
    }
    // The state is written before the scene change, so the profile already says that the intro is
    // due when the transition is requested.
    player->IntroOutroState = rw::profile::EIntroOutroState::IntroNeeded;
    gm->GameFlow->TransitToScene(rw::core::UIConsts::SCENE_ID::INTRO_SCENE);
}

} // namespace rw::meta
