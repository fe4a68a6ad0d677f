/*
 * Keeps a panel of quest tabs in step with the player's quests and runs as one link in a chain of
 * handlers. Handle rebuilds the tabs of quests shown before, then opens the reward of a completed
 * quest or offers new ones, while a routine waits for link.runNextChain before it saves and passes
 * control on. Dialogues, the quest window and tutorials interrupt this flow, and their end leads
 * back into it through ClaimOrOffer or ShowQuest. The profile owns the quests; tabs refer to them
 * by name, and notAccepted, lockTabs and startedPreQuestDialogue carry the state between
 * callbacks.
 */
#include "meta/quests/QuestController.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/quests/DailyQuestManager.h"
#include "meta/quests/QuestDialogues.h"
#include "meta/quests/QuestWindowUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/RewardWithCallback.h"
#include "ui/WindowFlow.h"

namespace rw::meta {

namespace {

using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;
using rw::profile::Quest;
using rw::profile::UserData;
using DialoguesNames = rw::profile::Consts::DialoguesNames;
namespace Keys = rw::core::EventKeys;

UserData* Player() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

rw::core::GameFlow* Flow() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameFlow.get() : nullptr;
}

rw::tutorials::MainTutorialsManager* TutorialDirector() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->projectHelper ? gm->projectHelper->tutorialsManager.Get() : nullptr;
}

// The result points into the profile's CurrentQuests vector and is valid only until that vector
// changes. Code that may start a dialogue or open the window in between therefore keeps the name
// and looks the quest up again.
Quest* FindCurrent(rw::profile::QuestsSO::QuestName name) {
    UserData* player = Player();
    if (!player) {
        return nullptr;
    }
    for (Quest& quest : player->CurrentQuests) {
        if (quest.QuestData.Name == name) {
            return &quest;
        }
    }
    return nullptr;
}

// Uses the given component registry if there is one, else the default of Instantiate. A missing
// template is logged and gives null.
eng::GameObject* Instantiate(std::string_view name, eng::GameObject* parent,
                             const eng::ComponentTypeRegistry* registry) {
    std::shared_ptr<const eng::Template> tmpl = rw::ui::RewardWithCallback::FindTemplate(name);
    if (!tmpl) {
        eng::Log::Warning("Quest template missing: " + std::string(name));
        return nullptr;
    }
    return registry ? eng::Templates::Instantiate(*tmpl, parent, *registry)
                    : eng::Templates::Instantiate(*tmpl, parent);
}

bool MineCartFeatureActive() {
    GameManager* gm = GameManager::Instance();
    // Without tuning variables the feature counts as active, so the miner notice in
    // RemoveQuestPanel appears only when they explicitly turn it off.
    return !(gm && gm->RemoteTuningVariables) || gm->RemoteTuningVariables->MineCartFeatureActive;
}

} // namespace

// ------------------------------------------------------------------------------------------
// The tab

void QuestPanelItemTab::Awake() {
    _tabImage = gameObject().GetComponent<eng::UiImage>();
    if (eng::GameObject* giver = gameObject().FindChild("Giver")) {
        _giverImage = giver->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* alert = gameObject().FindChild("Alert")) {
        _alert = alert;
    }
    if (auto* button = gameObject().GetComponent<eng::Button>()) {
        // The listener holds a handle instead of this, so a click that arrives after the tab is
        // destroyed does nothing.
        const eng::Handle<QuestPanelItemTab> self(this);
        button->onClick.AddListener([self] {
            if (auto* tab = self.Get()) {
                tab->TabOnClick();
            }
        });
    }
}

rw::profile::Quest* QuestPanelItemTab::CurrentQuest() const {
    return FindCurrent(_questName);
}

// Prefers the live record, so progress and acceptance are current. Once the profile no longer
// lists the quest, the copy made in Init stands in, which lets RemoveQuestPanel still read the
// tutorial.
const rw::profile::Quest& QuestPanelItemTab::Quest() const {
    const rw::profile::Quest* current = CurrentQuest();
    return current ? *current : _quest;
}

eng::RectTransform* QuestPanelItemTab::MyRectTransform() {
    // Looked up on first use and kept, so positions can be read or set without relying on Awake.
    if (!_rectTransform) {
        _rectTransform = eng::RectTransform::Of(gameObject());
    }
    return _rectTransform.Get();
}

eng::Vec2 QuestPanelItemTab::CurrentPosition() {
    eng::RectTransform* rect = MyRectTransform();
    return rect ? rect->anchoredPosition() : eng::Vec2{};
}

void QuestPanelItemTab::SetPosition(eng::Vec2 position) {
    if (eng::RectTransform* rect = MyRectTransform()) {
        rect->SetAnchoredPosition(position);
    }
}

void QuestPanelItemTab::ChangeTabColor(int slotId) {
    if (_tabColors.empty() || !_tabImage) {
        return;
    }
    // Colours repeat when there are more slots than colours: with three colours, slot 4 takes the
    // one at index 1.
    _tabImage->color = _tabColors[static_cast<size_t>(slotId) % _tabColors.size()];
}

// The caller sets the position and adds the tab to questPanelTabs before this call, because a
// quest that is not accepted opens the window right here, at the tab's current height.
void QuestPanelItemTab::Init(const rw::profile::Quest& quest, int slotId) {
    _questName = quest.QuestData.Name;
    _quest = quest;
    ChangeTabColor(slotId);
    if (eng::UiImage* portrait = _giverImage.Get()) {
        // The portrait sprite is found by the giver's enum name plus "_mini", in lower case, so
        // sprite names have to follow that pattern.
        std::string name = rw::profile::EnumName(quest.QuestData.Giver) + "_mini";
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        portrait->sprite = rw::ui::RewardWithCallback::SceneSprite(name);
        portrait->preserveAspect = true;
    }
    if (quest.Accepted) {
        SetAlertActive(false);
    } else if (QuestController* controller = _questController.Get()) {
        controller->ShowQuestWindow(quest, CurrentPosition().y, false);
    }
}

void QuestPanelItemTab::TabOnClick() {
    QuestController* controller = _questController.Get();
    rw::core::GameFlow* flow = Flow();
    // A click counts only if the flow allows this object's name, the tabs are not locked, the
    // reward is not yet taken and buttons are not blocked. Without a flow its test is skipped
    // rather than failed.
    if (!controller || (flow && !flow->IsClickAllowed(gameObject().name())) || controller->lockTabs ||
        Quest().RewardAchieved || GameManager::ButtonsClickBlock()) {
        return;
    }
    rw::ui::PlayUiSound("button_click");
    controller->ShowQuestWindow(Quest(), CurrentPosition().y, false);
    // Comes after the window call; the highlight goes away when QuestWindowStateChange reports the
    // window as closed.
    ShowHighlight();
}

void QuestPanelItemTab::ShowHighlight() {
    // The flag makes repeated calls harmless, as CheckCompletedQuests and a click may both ask for
    // the highlight.
    if (_isHighlighted) {
        return;
    }
    _isHighlighted = true;
    transform().localScale = {HighlightScale, HighlightScale, 1};
}

void QuestPanelItemTab::DestroyHighlight() {
    if (!_isHighlighted) {
        return;
    }
    _isHighlighted = false;
    transform().localScale = {1, 1, 1};
}

void QuestPanelItemTab::MoveUp() {
    const eng::Vec2 from = CurrentPosition();
    const eng::Vec2 to{from.x, from.y + MoveUpStep};
    // The tween runs on after this method returns, so its setter reaches the tab through a handle
    // and stops having an effect once the tab is gone.
    const eng::Handle<QuestPanelItemTab> self(this);
    eng::Tweens::Value<eng::Vec2>(from, to, rw::profile::Consts::QUEST_TAB_MOVE_UP_TIME,
                                  [self](eng::Vec2 v) {
                                      if (auto* tab = self.Get()) {
                                          tab->SetPosition(v);
                                      }
                                  })
        .SetTarget(&gameObject());
}

bool QuestPanelItemTab::IsComplete() const {
    return rw::profile::Quest::IsComplete(Quest());
}

// Opens the window in its completed form. Unlike QuestController::CheckCompletedQuests it does not
// look at the dialogue after the quest and does not lock the tabs.
void QuestPanelItemTab::CheckComplete() {
    if (!IsComplete()) {
        return;
    }
    ShowHighlight();
    if (QuestController* controller = _questController.Get()) {
        controller->ShowQuestWindow(Quest(), CurrentPosition().y, true);
    }
}

void QuestPanelItemTab::SetAlertActive(bool active) {
    if (eng::GameObject* alert = _alert.Get()) {
        alert->SetActive(active);
    }
}

bool QuestPanelItemTab::AlertActive() const {
    const eng::GameObject* alert = _alert.Get();
    return alert && alert->activeSelf();
}

// ------------------------------------------------------------------------------------------
// The controller: set-up

void QuestController::Awake() {
    link.runNextChain = false;
    eng::RectTransform::Of(gameObject());
    questPanelTabs.clear();
    transform().SetAsFirstSibling();
    rw::core::GameFlow* flow = Flow();
    eng::GameObject* canvas = flow ? flow->GetUICanvasObject() : nullptr;
    if (!canvas) {
        // A bare scene: the window goes beside the panel.
        canvas = gameObject().parent();
    }
    // If the template or its component is missing, Window() stays null and ShowQuestWindow returns
    // without doing anything; the tabs still work.
    if (eng::GameObject* window = Instantiate(WindowTemplate, canvas, templateRegistry)) {
        if (auto* controller = window->GetComponent<QuestWindowUIController>()) {
            _questWindowUIController = controller;
            controller->_questController = this;
        }
    }
    // Subscribed here and removed in OnDestroy, so the two lists have to be changed together.
    EventManager::OnDialogueFinished += MethodContainer(this, &QuestController::DialogueQuestFinishHandler);
    // The daily line is written by code, not a localised label: a language chosen in the
    // options rewrites it.
    EventManager::OnLocalizationLoadedEvent += MethodContainer(this, &QuestController::OnLocalizationLoaded);
}

void QuestController::OnDestroy() {
    EventManager::OnDialogueFinished -= MethodContainer(this, &QuestController::DialogueQuestFinishHandler);
    EventManager::OnLocalizationLoadedEvent -= MethodContainer(this, &QuestController::OnLocalizationLoaded);
    // The two temporary subscriptions are removed only when their markers say they are active: a
    // stored quest name for the dialogue, a flag for the miner window.
    if (_claimAfterDialogue) {
        EventManager::OnDialogueFinished -= MethodContainer(this, &QuestController::OneShotDialogueFinished);
    }
    if (_waitingForMinerOff) {
        EventManager::OnHideWindowEvent -= MethodContainer(this, &QuestController::OnMinerOffWindowHidden);
    }
}

QuestWindowUIController* QuestController::Window() const {
    return _questWindowUIController.Get();
}

std::vector<QuestPanelItemTab*> QuestController::Tabs() const {
    std::vector<QuestPanelItemTab*> tabs;
    // Tabs that were destroyed are skipped, so the result can be shorter than questPanelTabs and
    // its indexes need not match.
    for (const auto& handle : questPanelTabs) {
        if (QuestPanelItemTab* tab = handle.Get()) {
            tabs.push_back(tab);
        }
    }
    return tabs;
}

QuestPanelItemTab* QuestController::CreateTab() {
    eng::GameObject* object = Instantiate(TabTemplate, &gameObject(), templateRegistry);
    QuestPanelItemTab* tab = object ? object->GetComponent<QuestPanelItemTab>() : nullptr;
    if (!tab) {
        return nullptr;
    }
    // The back link is set here because Init already needs it to open the window. The tab is not
    // yet in questPanelTabs; that is left to the caller.
    tab->_questController = this;
    return tab;
}

void QuestController::Save(bool handingOn) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Settings) {
        return;
    }
    // The lambda captures just the flag, which selects the log text, so it does not matter if the
    // controller is gone when the result arrives.
    gm->Settings->Save([handingOn](bool success) {
        if (success) {
            eng::Log::Info(std::string(handingOn ? SavedAndNextText : SavedText));
        } else {
            eng::Log::Error(std::string(SaveFailedText));
        }
    });
}

// ------------------------------------------------------------------------------------------
// The chain link

void QuestController::Handle() {
    // The dialogue-end handler is subscribed for the controller's life; the chain's run only
    // arms it (see DialogueQuestFinishHandler), so it is never subscribed twice.
    _handled = true;
    // Order matters: the tabs must exist before CheckCompletedQuests can look through them, and
    // new quests are offered only when no completed one has taken over and none is waiting to be
    // accepted.
    InitQuestPanelTabs();
    if (!CheckCompletedQuests() && !notAccepted) {
        TryToShowQuests();
    }
    RefreshDailyQuest();
    eng::Log::Info(std::string(HandlingText));
    // Stops a wait left from an earlier run; two of them would both save and call the next
    // handler.
    _handOver.Stop();
    _handOver = StartCoroutine(WaitAndRunNextChain());
}

eng::Routine QuestController::WaitAndRunNextChain() {
    _waiting = true;
    // Suspends until TryToShowQuests finds nothing more to offer and sets the flag. With the flag
    // already set by then, the wait has nothing to hold it back.
    co_await eng::WaitUntil{[this] { return link.runNextChain; }};
    _waiting = false;
    Save(true);
    // Unlocks the tabs that were locked for a reward or a freshly offered quest before the next
    // handler takes over.
    lockTabs = false;
    if (rw::core::IChainHandler* next = link.nextHandler.Get()) {
        next->Handle();
    }
}

void QuestController::RefreshDailyQuest() {
    UserData* player = Player();
    // Without a "Daily" child the method returns before the check, so such a panel neither renews
    // nor pays the daily quest.
    eng::GameObject* line = gameObject().FindChild("Daily");
    if (!player || !line) {
        return;
    }
    // Renewal comes before the claim. A quest rewarded below therefore stays on the line with its
    // full count until the next refresh replaces it.
    DailyQuestManager::CheckDailyQuest(*player);
    if (DailyQuestManager::Claim(*player)) {
        eng::Log::Info("Daily quest rewarded");
    }
    ShowDailyQuestLine();
}

void QuestController::OnLocalizationLoaded(const rw::core::EventDataPtr&) {
    // Rewrites the text without renewing or claiming, so changing the language does not affect the
    // quest.
    ShowDailyQuestLine();
}

void QuestController::ShowDailyQuestLine() {
    UserData* player = Player();
    eng::GameObject* line = gameObject().FindChild("Daily");
    if (!player || !line) {
        return;
    }
    const rw::profile::DailyQuest& daily = player->CurrentDailyQuest;
    const std::string kind = rw::profile::EnumName(daily.QuestType);
    // Kinds that read as a quest requirement share its text.
    using Daily = rw::profile::DailyQuestType;
    static const std::map<Daily, std::string_view> shared = {
        {Daily::Win_X_levels, "UI.DR_CompleteLevels"},
        {Daily::Destroy_X_Crates, "UI.DR_Destroy_X_Crates"},
        {Daily::Open_X_TreasureChests, "UI.DR_Open_X_TreasureChests"},
        {Daily::Spelunk_X_Caves, "UI.DR_ClearCaves"},
        {Daily::Create_X_Match4, "UI.DR_Create_X_Match4"},
        {Daily::Create_X_Match5, "UI.DR_Create_X_Match5"},
        {Daily::Destroy_X_ExplosivesViaOtherCreatedExplosives, "UI.DR_Destroy_X_ExplosivesViaOtherCreatedExplosives"},
        {Daily::Win_X_Battles, "UI.DR_WinBattles"},
    };
    const auto sharedText = shared.find(daily.QuestType);
    // A kind outside the table uses its own key, formed from "DailyQuest." and the enum name.
    std::string task = rw::core::Localer::GetText(sharedText != shared.end() ? std::string(sharedText->second)
                                                                             : "DailyQuest." + kind);
    // A kind without a text of its own is one that nothing counts: it runs out unseen.
    line->SetActive(!task.starts_with("#"));
    // Joins the title, the task with its target filled in and the progress, so two of three wins
    // end in " (2/3)".
    const std::string text = rw::core::Localer::GetText("DailyQuest") + ": " +
                             rw::core::FormatText(task, daily.RequiredAmount) +
                             rw::core::FormatText(" ({0}/{1})", daily.CurrentAmount, daily.RequiredAmount);
    if (auto* label = line->GetComponent<eng::Text>()) {
        label->text = text;
    }
}

void QuestController::InitQuestPanelTabs() {
    UserData* player = Player();
    if (!player) {
        return;
    }
    // Names first: setting a tab up may open the window, which reads the profile.
    std::vector<QuestName> offered;
    // Takes quests that were shown before and have no tab yet. Those not shown so far are left to
    // TryToShowQuests, which may play their dialogue first.
    for (const Quest& quest : player->CurrentQuests) {
        if (quest.isAlreadyShown && !QuestIsShownOnPanel(quest.QuestData.Name)) {
            offered.push_back(quest.QuestData.Name);
        }
    }
    for (QuestName name : offered) {
        // Looked up again on each pass, since Init of the tab before may have led to a change in
        // the profile's list.
        const Quest* quest = FindCurrent(name);
        if (!quest) {
            continue;
        }
        QuestPanelItemTab* tab = CreateTab();
        if (!tab) {
            return;
        }
        const int current = static_cast<int>(player->CurrentQuests.size());
        // A new-feature quest takes the slot equal to the number of current quests; others go
        // directly after the tabs already there.
        const int slot = Quest::IsNewFeatureQuest(name, player) ? current : static_cast<int>(questPanelTabs.size());
        const std::vector<QuestPanelItemTab*> tabs = Tabs();
        // An ordinary tab goes one TABS_RETREAT below the tab before it. Slot 0 has none before it
        // and keeps the template's position.
        if (slot >= 1 && slot < current && static_cast<size_t>(slot - 1) < tabs.size()) {
            const eng::Vec2 above = tabs[static_cast<size_t>(slot - 1)]->CurrentPosition();
            tab->SetPosition({above.x, above.y - TABS_RETREAT});
        } else if (slot >= 1 && slot == current) {
            // Computed from the slot alone, as there may be gaps above: slot 3 gives -2 *
            // TABS_RETREAT, the third place counted from 0.
            tab->SetPosition({tab->CurrentPosition().x, static_cast<float>(TABS_RETREAT - slot * TABS_RETREAT)});
        }
        // Acceptance and the record are copied before Init, because the window it may open works
        // on the same profile.
        const bool accepted = quest->Accepted;
        const Quest copy = *quest;
        questPanelTabs.emplace_back(tab);
        tab->Init(copy, slot);
        if (!accepted) {
            // Keeps Handle from offering further quests while this one still waits for an answer.
            notAccepted = true;
        }
    }
}

// Returns true when a completed quest has taken over the flow, by its window or its dialogue. One
// quest is handled per call, the first suitable one in panel order; callers offer new quests only
// on false.
bool QuestController::CheckCompletedQuests() {
    for (QuestPanelItemTab* tab : Tabs()) {
        if (!tab->IsComplete()) {
            continue;
        }
        Quest* quest = tab->CurrentQuest();
        if (!quest) {
            continue;
        }
        // Goes straight to the reward when the quest has no closing dialogue or that dialogue was
        // already started.
        if (quest->AfterQuestDialogueShowing || quest->QuestData.dialogueAfterFinish == DialoguesNames::none) {
            lockTabs = true;
            tab->ShowHighlight();
            ShowQuestWindow(*quest, tab->CurrentPosition().y, true);
            return true;
        }
        const QuestName name = quest->QuestData.Name;
        // True is taken to mean that the dialogue has started. On false the loop goes on to the
        // next tab.
        if (IQuestDialogues::Current().CheckQuestsDialogue(quest->QuestData.dialogueAfterFinish)) {
            if (Quest* started = FindCurrent(name)) {
                // Marks the dialogue as started, so the next check opens the reward window instead
                // of starting it again. The record is fetched anew because the call above may have
                // changed the list.
                started->AfterQuestDialogueShowing = true;
            }
            SubscribeOneShotAfterDialogue(name);
            return true;
        }
    }
    return false;
}

void QuestController::SubscribeOneShotAfterDialogue(QuestName name) {
    // _claimAfterDialogue also tells whether the handler is subscribed: a second request replaces
    // the name without adding a second subscription.
    if (!_claimAfterDialogue) {
        EventManager::OnDialogueFinished += MethodContainer(this, &QuestController::OneShotDialogueFinished);
    }
    _claimAfterDialogue = name;
}

void QuestController::OneShotDialogueFinished(const rw::core::EventDataPtr&) {
    // Unsubscribes before anything else and takes the name out, so opening the window below can
    // safely lead to a new subscription.
    EventManager::OnDialogueFinished -= MethodContainer(this, &QuestController::OneShotDialogueFinished);
    const std::optional<QuestName> name = _claimAfterDialogue;
    _claimAfterDialogue.reset();
    if (!name) {
        return;
    }
    for (QuestPanelItemTab* tab : Tabs()) {
        if (tab->QuestName() == *name) {
            tab->ShowHighlight();
            lockTabs = true;
            ShowQuestWindow(tab->Quest(), tab->CurrentPosition().y, true);
            return;
        }
    }
}

void QuestController::TryToShowQuests() {
    UserData* player = Player();
    if (!player) {
        // Without a profile there is nothing to offer, and the chain must still go on.
        link.runNextChain = true;
        return;
    }
    // May add quests to the profile, so the comparison and the list of names come after it.
    player->CheckForNewQuests();
    // With a tab for each current quest nothing is left to offer. Two new quests without dialogues
    // show the path: the first call adds one tab, ShowQuest calls back and adds the second, and
    // the next call finds 2 of 2 and releases the chain.
    if (questPanelTabs.size() >= player->CurrentQuests.size()) {
        link.runNextChain = true;
        return;
    }
    std::vector<QuestName> names;
    for (const Quest& quest : player->CurrentQuests) {
        names.push_back(quest.QuestData.Name);
    }
    for (QuestName name : names) {
        Quest* quest = FindCurrent(name);
        if (!quest) {
            continue;
        }
        // A rewarded quest still in the list ends the search here, so quests behind it are not
        // offered in this pass.
        if (quest->RewardAchieved) {
            break;
        }
        if (QuestWindowUIController* window = Window(); window && window->IsShowing()) {
            window->Hide();
        }
        if (IQuestDialogues::Current().CheckQuestsDialogue(quest->QuestData.dialogue)) {
            // The tab has to wait for the dialogue: the name is kept, and
            // DialogueQuestFinishHandler shows the quest when the dialogue ends.
            questByDialogue = name;
            notAccepted = true;
            startedPreQuestDialogue = true;
            break;
        }
        if (QuestIsShownOnPanel(name)) {
            continue;
        }
        const Quest copy = *quest;
        // One quest per pass; ShowQuest itself calls back for the next one when no dialogue was
        // involved.
        ShowQuest(copy);
        break;
    }
    // Nothing is waiting for the player, so the waiting routine may hand over.
    if (!notAccepted) {
        link.runNextChain = true;
    }
}

bool QuestController::QuestIsShownOnPanel(QuestName name) const {
    return std::any_of(questPanelTabs.begin(), questPanelTabs.end(), [name](const auto& handle) {
        const QuestPanelItemTab* tab = handle.Get();
        return tab && tab->QuestName() == name;
    });
}

// Callers pass a copy, because the profile's records may change while the tab is set up and the
// window opens.
void QuestController::ShowQuest(const Quest& quest) {
    if (quest.RewardAchieved) {
        return;
    }
    notAccepted = true;
    const QuestName name = quest.QuestData.Name;
    if (QuestIsShownOnPanel(name)) {
        return;
    }
    QuestPanelItemTab* tab = CreateTab();
    if (!tab) {
        return;
    }
    // Taken before the new tab is added, so its size is both the number of tabs above and the new
    // slot: with two tabs the new one lands at -2 * TABS_RETREAT.
    const std::vector<QuestPanelItemTab*> tabs = Tabs();
    if (!tabs.empty()) {
        tab->SetPosition({tabs.back()->CurrentPosition().x, static_cast<float>(tabs.size()) * -TABS_RETREAT});
    }
    const int slot = static_cast<int>(tabs.size());
    questPanelTabs.emplace_back(tab);
    if (Quest* current = FindCurrent(name)) {
        // Set and saved before Init, so InitQuestPanelTabs can rebuild this tab in a later run
        // even if the quest is not accepted now.
        current->isAlreadyShown = true;
    }
    Save(false);
    tab->Init(quest, slot);
    if (startedPreQuestDialogue) {
        // The click has to come before the lock, since TabOnClick refuses while lockTabs is set.
        tab->TabOnClick();
        lockTabs = true;
    } else {
        TryToShowQuests();
    }
}

void QuestController::ShowQuestWindow(const Quest& quest, float positionY, bool isCompleted) {
    QuestWindowUIController* window = Window();
    if (!window) {
        return;
    }
    float y = positionY;
    if (auto* rect = eng::RectTransform::Of(gameObject())) {
        // Tab positions are relative to the panel, so the panel's own offset is added: a tab at
        // -100 in a panel at 50 opens the window at -50.
        y += rect->anchoredPosition().y;
    }
    window->ShowQuest(quest, y, isCompleted);
}

void QuestController::QuestWindowStateChange(bool isShowing) {
    if (isShowing) {
        return;
    }
    for (QuestPanelItemTab* tab : Tabs()) {
        tab->DestroyHighlight();
    }
}

void QuestController::OnQuestAccepted(QuestName name) {
    // Cleared first, because TryToShowQuests releases the chain at its end only when no quest is
    // waiting for acceptance.
    notAccepted = false;
    for (QuestPanelItemTab* tab : Tabs()) {
        if (tab->QuestName() != name) {
            continue;
        }
        tab->SetAlertActive(false);
        Save(false);
        ClaimOrOffer();
        return;
    }
}

// The common way back into the flow after an interruption: rewards go first, new quests follow
// when there is none to hand out.
void QuestController::ClaimOrOffer() {
    if (!CheckCompletedQuests()) {
        TryToShowQuests();
    }
}

void QuestController::DialogueQuestFinishHandler(const rw::core::EventDataPtr&) {
    // Dialogues that end before the link has run (the story's own, earlier in the chain) are
    // not the quests' business yet.
    if (!_handled) {
        return;
    }
    if (startedPreQuestDialogue) {
        const std::optional<QuestName> name = questByDialogue;
        if (name) {
            if (const Quest* quest = FindCurrent(*name)) {
                const Quest copy = *quest;
                ShowQuest(copy);
            }
        }
        // Reset after ShowQuest, which reads the flag to decide between opening the new tab and
        // offering the next quest.
        startedPreQuestDialogue = false;
        questByDialogue.reset();
        return;
    }
    ClaimOrOffer();
}

eng::Routine QuestController::RemoveQuestPanel(QuestName name) {
    std::optional<rw::profile::Consts::TutorialNames> tutorial;
    bool mineQuest = Quest::IsMineQuest(name);
    for (size_t i = 0; i < questPanelTabs.size(); ++i) {
        QuestPanelItemTab* tab = questPanelTabs[i].Get();
        if (!tab || tab->QuestName() != name) {
            continue;
        }
        // Copied out before the tab is destroyed, as it is needed after the wait below.
        tutorial = tab->Quest().QuestData.tutorial;
        eng::Engine::Current().Destroy(&tab->gameObject());
        questPanelTabs.erase(questPanelTabs.begin() + static_cast<std::ptrdiff_t>(i));
        // After the erase, index i holds the tab that followed the removed one, so the tabs from
        // there on move up. Removing the second of three moves one tab; removing the last moves
        // none and skips the wait.
        for (size_t j = i; j < questPanelTabs.size(); ++j) {
            if (QuestPanelItemTab* below = questPanelTabs[j].Get()) {
                below->MoveUp();
            }
        }
        if (i < questPanelTabs.size()) {
            if (rw::core::GameFlow* flow = Flow()) {
                // The UI is blocked for the length of the tween, so no tab is clicked while it
                // moves.
                flow->SetBlockUI(std::make_shared<std::vector<std::string>>());
            }
            co_await eng::WaitSeconds{rw::profile::Consts::QUEST_TAB_MOVE_UP_TIME};
            // The flow is fetched again, since it may have gone during the wait.
            if (rw::core::GameFlow* flow = Flow()) {
                flow->UnlockUI();
            }
        }
        break;
    }

    if (mineQuest && !MineCartFeatureActive()) {
        auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::form, rw::core::UIConsts::FORM_ID::CONFIRM_WINDOW)
            .Set(Keys::type, std::string(MinerOffType))
            .Set(Keys::parameter, rw::core::Localer::GetText(MinerOffTextId));
        EventManager::Current().CallOnOpenFormNeededEvent(data);
        Save(false);
        // The flag keeps a second mine quest from subscribing twice while the notice is still
        // open.
        if (!_waitingForMinerOff) {
            _waitingForMinerOff = true;
            EventManager::OnHideWindowEvent += MethodContainer(this, &QuestController::OnMinerOffWindowHidden);
        }
        // Stops here; OnMinerOffWindowHidden continues the offering once the notice is closed.
        co_return;
    }
    if (tutorial && *tutorial != rw::profile::Consts::TutorialNames::none) {
        // The director calls back once its tutorial queue has run empty, or at once when the
        // tutorial cannot start; the offering goes on from there.
        if (rw::tutorials::MainTutorialsManager* director = TutorialDirector()) {
            // The tutorial can outlast this object, so its callback works through a handle and
            // does nothing when the controller is gone.
            eng::Handle<QuestController> self(this);
            director->StartTutorialByQuest(
                [self] {
                    if (QuestController* controller = self.Get()) {
                        controller->Save(false);
                        controller->ClaimOrOffer();
                    }
                },
                *tutorial);
            // The callback saves and continues, so falling through to the lines below would do
            // both twice.
            co_return;
        }
        eng::Log::Info(eng::Cat(QuestTutorialText, rw::profile::EnumName(*tutorial),
                                " not started: no tutorial director"));
    }
    Save(false);
    ClaimOrOffer();
}

void QuestController::OnMinerOffWindowHidden(const rw::core::EventDataPtr& e) {
    // The event is raised for other windows as well; those without the confirm_window key are
    // ignored and the subscription stays.
    if (!e || !e->Has(Keys::confirm_window)) {
        return;
    }
    // Flag and subscription are cleared together before going on, so a later mine quest can wait
    // for its own notice.
    _waitingForMinerOff = false;
    EventManager::OnHideWindowEvent -= MethodContainer(this, &QuestController::OnMinerOffWindowHidden);
    ClaimOrOffer();
}

} // namespace rw::meta
