#pragma once
// The quests of the main menu: a column of tabs at the screen's left edge, one per current
// quest that has been offered, each with its giver's portrait; a tap opens the quest window
// (QuestWindowUIController) beside the tab. QuestController owns the tabs and the one window,
// and is the quest link of the start-up chain.
//
// When the chain reaches it (Handle): the tabs of offered quests are rebuilt, a completed quest
// is claimed (after its after-finish dialogue, when it has one), or else the profile gives new
// quests and the next one without a tab is offered (after its pre-quest dialogue, when it has
// one): its tab is added and the window opens for it. The link hands on once every current
// quest has a tab or nothing is left to offer, and never while an offered quest waits for the
// player's accept after its pre-quest dialogue. Before it hands on it saves the profile.
//
// A claimed quest's tab goes (RemoveQuestPanel); a quest that names a tutorial then has the
// scene's tutorial director start it (StartTutorialByQuest), and the next claim or offer waits
// for the director's call back.
//
// The flags survive chain runs within one visit: a second run finds runNextChain set and hands
// on at once after its save, and notAccepted stays set until the player accepts. One wait for
// the hand-over at a time: a new Handle stops the previous wait, so a link handled twice hands
// on once. Dialogue ends (OnDialogueFinished, any dialogue) make the controller look for a
// claim or a quest to offer once it has run.
//
// Tabs refer to their quest by name: the profile's CurrentQuests is the one copy of a running
// quest, and a vector's elements move when quests are added or removed.
//
// Templates (the scene's template cache, through RewardWithCallback::FindTemplate): the tab
// "QuestPanelItemTab" (QuestPanelItemTab on its root; children "Giver", "Alert", a Button on
// the root) and the window "QuestWindow". Main thread only.

#include <optional>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "profile/Quest.h"

namespace rw::meta {

class QuestController;
class QuestWindowUIController;

class QuestPanelItemTab : public eng::Component {
public:
    static constexpr float HighlightScale = 1.2f;
    static constexpr float MoveUpStep = 150.0f;

    eng::Handle<eng::UiImage> _tabImage;
    eng::Handle<eng::UiImage> _giverImage;
    // The two backgrounds used alternately down the column.
    std::vector<eng::Color> _tabColors{{0.55f, 0.33f, 0.16f, 1.0f}, {0.42f, 0.25f, 0.12f, 1.0f}};
    eng::Handle<eng::GameObject> _alert;
    eng::Handle<QuestController> _questController;
    bool _isHighlighted = false;

    void Init(const rw::profile::Quest& quest, int slotId);
    void TabOnClick();
    void ShowHighlight();
    void DestroyHighlight();
    void SetPosition(eng::Vec2 position);
    void MoveUp();
    void ChangeTabColor(int slotId);
    bool IsComplete() const;
    void CheckComplete();
    void SetAlertActive(bool active);

    rw::profile::QuestsSO::QuestName QuestName() const { return _questName; }
    // The tab's quest: the profile's current copy, else the copy it was made with.
    const rw::profile::Quest& Quest() const;
    rw::profile::Quest* CurrentQuest() const;
    eng::RectTransform* MyRectTransform();
    eng::Vec2 CurrentPosition();
    bool AlertActive() const;

protected:
    void Awake() override;

private:
    rw::profile::QuestsSO::QuestName _questName = rw::profile::QuestsSO::QuestName::QuestTitle_1;
    rw::profile::Quest _quest;
    eng::Handle<eng::RectTransform> _rectTransform;
};

class QuestController : public eng::Component, public rw::core::IChainHandler {
public:
    using Quest = rw::profile::Quest;
    using QuestName = rw::profile::QuestsSO::QuestName;

    static constexpr int TABS_RETREAT = 150;
    static constexpr std::string_view TabTemplate = "QuestPanelItemTab";
    static constexpr std::string_view WindowTemplate = "QuestWindow";
    static constexpr std::string_view HandlingText = "QuestController is handling";
    static constexpr std::string_view SavedAndNextText = "Saving is succesfull. Runing the next chain.";
    static constexpr std::string_view SavedText = "Saving is succesfull.";
    static constexpr std::string_view SaveFailedText = " Saving is failed";
    static constexpr std::string_view MinerOffType = "minerOff";
    static constexpr std::string_view MinerOffTextId = "MinerOff";
    // "Quest tutorial <name> not started: no tutorial director" (info; tools and bare tests)
    static constexpr std::string_view QuestTutorialText = "Quest tutorial ";

    rw::core::ChainLinkState link;
    std::vector<eng::Handle<QuestPanelItemTab>> questPanelTabs;
    eng::Handle<QuestWindowUIController> _questWindowUIController;
    bool lockTabs = false;
    bool startedPreQuestDialogue = false;
    std::optional<QuestName> questByDialogue;
    bool notAccepted = false;

    // Where templates come from when set (tests); the shared reward pop-up's source otherwise.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // --- the chain
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    void InitQuestPanelTabs();
    bool CheckCompletedQuests();
    void TryToShowQuests();
    bool QuestIsShownOnPanel(QuestName name) const;
    void ShowQuest(const Quest& quest);
    void ShowQuestWindow(const Quest& quest, float positionY, bool isCompleted);
    void QuestWindowStateChange(bool isShowing);
    void OnQuestAccepted(QuestName name);
    eng::Routine RemoveQuestPanel(QuestName name);
    void DialogueQuestFinishHandler(const rw::core::EventDataPtr& e);

    QuestWindowUIController* Window() const;
    std::vector<QuestPanelItemTab*> Tabs() const;
    // The daily quest's line under the panel ("Daily"): its task and progress; a done quest is
    // rewarded here and the next one follows on the next visit.
    void RefreshDailyQuest();
    // The line alone, in the current language (also when the language changes).
    void ShowDailyQuestLine();
    // Whether the controller's chain wait is running (it has been handled and not handed on).
    bool Waiting() const { return _waiting; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLocalizationLoaded(const rw::core::EventDataPtr& e);
    eng::Routine WaitAndRunNextChain();
    QuestPanelItemTab* CreateTab();
    void Save(bool handingOn);
    void ClaimOrOffer();
    void SubscribeOneShotAfterDialogue(QuestName name);
    void OnMinerOffWindowHidden(const rw::core::EventDataPtr& e);
    void OneShotDialogueFinished(const rw::core::EventDataPtr& e);

    eng::RoutineHandle _handOver;
    bool _waiting = false;
    bool _handled = false;
    std::optional<QuestName> _claimAfterDialogue;
    bool _waitingForMinerOff = false;
};

void RegisterQuestComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::meta
