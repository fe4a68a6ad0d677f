#pragma once
// The tutorial director of a scene (the main menu or the board): it loads the scene's tutorial
// asset, decides which nodes may start at the player's level, starts some at once and listens
// for the start conditions of the others, keeps the queue of tutorials waiting to run (a node of
// strictly higher priority interrupts the running one, which resumes at its interrupted step
// afterwards), checks dependencies, runs the running node's actions one after another and keeps
// the saved progress in the profile (never saving the profile itself). It answers the rest of
// the game through the gating flags and queries, and in the main menu it is a link of the
// start-up chain: the chain moves on when no tutorial runs or is ready to run.
//
// Steps are TutorialAction objects made from TutorialActionRegistry (tutorials/TutorialAction.h);
// the runner owns the running one. Lifetime: everything a step or a requirement subscribes
// through the runner belongs to that step and goes when the step ends; the start-condition
// listeners go with the director. docs/tutorials.md describes the rules at length.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "hud/PowerUpsDock.h"
#include "profile/SavingRecords.h"
#include "tutorials/TutorialAction.h"
#include "tutorials/TutorialData.h"

namespace rw::core {
class EventChannel;
}
namespace rw::ui {
class SimpleInfoPopUp;
}
namespace rw::profile {
class UserData;
}

namespace rw::tutorials {

class TutorialWindowController;
class GameBoardTutorialActionsController;

// What the director asks of the subsystems above it (dialogues, castles, the board's level,
// sign-in). The app installs it; an unset answer is "no".
struct TutorialsHooks {
    // The dialogue has been shown (the ShownDialogue start condition).
    std::function<bool(DialoguesNames)> dialogueShown;
    // The sign-in button can show (SignInButtonAppears).
    std::function<bool()> canShowAuthButton;
    // The donkey is out of energy or its story point is reached (DonkeyOutOfEnergy).
    std::function<bool()> donkeyStoryPoint;
    // The board answers below are read from the level and the board when unset.
    // The level's active area is a battle and it is the player's turn (BattleMatch5).
    std::function<bool()> playersBattleTurn;
    // A gem blocker chip is on the board (GoldTilesCleared).
    std::function<bool()> gemBlockerOnBoard;
    // The level's active area (GoldTilesCleared); -1 when no level runs.
    std::function<int()> activeArea;
    // The battle's steal button is there and can be pressed (BattleStealButtonActive); unset
    // reads the scene's steal button.
    std::function<std::optional<bool>()> stealButtonUsable;
    // TriggeredUpgradeUIElement: the saved state of a castle upgrade element (3 finished,
    // 2 waitingForQueue; nullopt when no castle holds it), and the restore panel's click on it.
    std::function<std::optional<int>(const std::string&)> upgradeElementState;
    std::function<void(const std::string&)> triggerUpgradeElement;
    // The open shop's slot object of a shop item type (by its enumeration name); nullptr when
    // the scene has no shop or the shop no such slot.
    std::function<eng::GameObject*(const std::string&)> shopSlot;
    // Gives a shop slot the look a guided purchase asks (sale type 1 best deal: the flash-sale
    // price; 2 free: the free best-deal look, kept for the tutorial) or takes it off.
    std::function<void(eng::GameObject* slot, int slotSaleType, bool on)> shopSlotTutorialLook;
    // The dialogue director: starts a dialogue; creates its saved record when it has none.
    std::function<void(DialoguesNames)> startDialogue;
    std::function<void(DialoguesNames)> checkDialoguesData;
    // The main menu shows its slot machine button.
    std::function<void()> showSlotMachineButton;
};

class MainTutorialsManager : public eng::Component,
                             public core::IChainHandler,
                             public hud::IPowerUpTutorials {
public:
    using Node = TutorialNodeData;
    using StartCondition = BaseTutorialNodeSO::TutorialStartCondition;
    using CallBackType = BaseTutorialNodeSO::CallBackType;
    using Requirement = TutorialNodeData::MainTutorialDataContainer::ActionRequirement;
    using BoardCondition = TutorialNodeData::TutorialGameBoardData::TutorialGameBoardCondition;
    using SavedState = rw::profile::UserTutorialsSavingData::TutorialShowingState;

    // Log lines.
    static constexpr const char* QueueEmptyText =
        "The all current tutorials probably are played. List is empty.";
    static constexpr const char* QueueBlockedText =
        "The next queued tutorial waits for tutorials not shown yet: ";
    static constexpr const char* NoDataText = "mainTutorialsDataSO is null";
    static constexpr const char* NotFoundText = "Tutorial data is not found: ";
    static constexpr const char* HandlingText = "MainTutorialsManager is handling";
    static constexpr const char* NoStepText = "No tutorial step is registered for action type ";
    static constexpr const char* EmptyNodeText = "Tutorial has no actions and is completed at once: ";
    static constexpr const char* ResumeClampedText = "Saved tutorial step is past the tutorial's end: ";
    static constexpr const char* NoCurrentText =
        "AddShownTutorialToUserData function is failed. current tutorial is null";
    static constexpr const char* UpgradeBoughtText =
        "skip this tutorial no need to show it upgrade was bought";
    static constexpr const char* QuestNotFoundText = "Failed tutorial start by quest. Tutorial not found ";
    static constexpr const char* QuestBlockedText =
        "Tutorial by quest waits for tutorials not shown yet; the quest goes on: ";
    static constexpr const char* NoCustomBehaviourText =
        "Custom tutorial step has nothing to run and is completed at once: type ";
    static constexpr const char* PowerUpTutorialMissingText = "Power-up tutorial is skipped; missing: ";
    static constexpr const char* NoShopSlotText = "Shop tutorial step is skipped; the shop has no slot ";
    // What a tutorial hands the player to practise with.
    static constexpr int TutorialFeathers = 1;
    static constexpr int TutorialCarrots = 3;
    static constexpr const char* AmphoraHintEffect = "LastLevelTileEffect";
    static constexpr int StealTutorialLevel = 13;
    static constexpr float BattleMatch5Delay = 2.0f;

    // --- chain link (main menu)
    core::ChainLinkState chain;
    bool& runNextChain = chain.runNextChain;

    // --- data and queues
    std::optional<MainTutorialsDataSO> mainTutorialsDataSO;
    std::deque<const Node*> tutorialsQueueList;
    std::vector<const Node*> tutorialsByEventQueueList;
    const Node* currentTutorial = nullptr;
    std::deque<const TutorialStep*> currentActionsQueue;
    const TutorialStep* currentAction = nullptr;
    // The set-aside state of a tutorial interrupted by one of higher priority.
    std::deque<const TutorialStep*> prevActionsQueue;
    const TutorialStep* prevAction = nullptr;
    TutorialNames prevTutorialName = TutorialNames::none;
    int prevActionID = 0;
    // Index of the running action in its node: the resume index.
    int currentActionID = 0;

    // --- gating flags
    bool FaderIsActivated = false;
    bool GameplayIsBlocked = false;
    bool TutorialsActivated = false;
    bool ObstaclesIsBlocked = false;
    // While a linear tutorial runs, a window may open only while this is set.
    bool allowShowingWindowByTutorials = false;
    bool inited = false;
    // Highlights of the bomb-amphora tutorial; hints are off while any is up.
    std::vector<eng::Handle<eng::GameObject>> hintEffects;
    std::vector<StartCondition> currentStartConditions;
    const std::vector<BoardCondition> liniarGameBoardTutorials{BoardCondition::Match3, BoardCondition::Match4,
                                                               BoardCondition::Match5};

    static void SetHooks(TutorialsHooks hooks);
    static const TutorialsHooks& Hooks();

    // Loads the asset of the scene (the board or the main menu); other scenes have none.
    void LoadData(core::UIConsts::SCENE_ID scene);

    // --- core::IChainHandler
    IChainHandler* SetNext(IChainHandler* handler) override { return chain.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    // --- the director
    void CheckStartTutorials();
    void ShowTutorial(TutorialNames name);
    // Saved as Shown; creates the record (NotShown, 0) on the first check of a name.
    bool CheckToShownTutorial(TutorialNames name);
    bool IsTutorialShown(TutorialNames name) const;
    TutorialNames GetCurrentTutorialName() const override;
    TutorialNames GetEventTutorialNameByTutorialStartCondition(StartCondition condition);
    bool GetAllowToShowHints() const;
    bool GetAllowToOpenWindow() const;
    bool IsLinearTutorial() const;
    void RemoveTutorialFromQueue(TutorialNames name, bool makeShown);
    // Runs `callback` when the queue next runs empty after the quest's tutorial, or at once
    // when the quest has no tutorial to show.
    void StartTutorialByQuest(std::function<void()> callback, TutorialNames name);
    void AddStartTutorialConditionToList(StartCondition condition);
    void SetTutorialPriority(TutorialNames name);
    bool CheckDependsOnTutorials(const Node& node) const;
    bool CheckAdditionalStartRequierements(const Node& node) const;

    // --- the runner
    void InitializeTutorial(const Node& node);
    void StartNextAction();
    void CheckActionRequirement(std::function<void()> continuation);
    // Ends the wait of a UI step: `completion` runs once, when the callback type's happening
    // comes, and never after the step has ended.
    void WaitForCallback(CallBackType type, eng::GameObject* target, std::function<void()> completion);
    void WaitForCallback(CallBackType type, std::function<void()> completion);
    // Completes the running step (through the step object when there is one, so only once).
    void CompleteAction();
    void PreSaveTutorialsData();
    void CompleteTutorial();
    void AddShownTutorialToUserData();
    void AddShownTutorialToUserData(TutorialNames name);
    void AddNewTutorialToUserData(TutorialNames name);
    void CalllClickCatcher();
    // The running step object, when the running action has one.
    TutorialAction* CurrentStep() const { return _step.get(); }
    // Keeps `cleanup` until the running step ends (listeners a step registers by hand).
    void AddStepCleanup(std::function<void()> cleanup);

    // --- UI steps and the visuals other steps borrow (MainTutorialsManagerUI.cpp)
    // Runs a UI step: an arrow, the tutorial window, an info pop-up or a plain wait.
    void InitUIAction(const Node::TutorialUIData& data);
    // The running custom step's visual as a UI step (form over arrow over pop-up); with
    // currentCallBack the step waits for the custom pop-up record's own callback type.
    void InitUIActionByCustomTutorialData(bool currentCallBack);
    // A pointer arrow at target ("SimpleUIArrow" under the UI root when isUI, else
    // "SimpleArrow" under the director). No target: logged, the running action completes when
    // `tutorial` is set, and nullptr.
    eng::GameObject* CreateArrow(eng::GameObject* target, Node::TutorialArrowData::ArrowType type,
                                 TutorialVector3 offset, bool isUI, bool tutorial);
    // An info pop-up beside target after a delay, or at a position; nullptr without a target.
    ui::SimpleInfoPopUp* CreateTutorialPopUp(eng::GameObject* target, const Node::TutorialPopUpData& data,
                                            bool clickable, float apearingDelay);
    ui::SimpleInfoPopUp* CreateTutorialPopUp(eng::Vec3 position, const Node::TutorialPopUpData& data,
                                            bool clickable);
    // The director's kept tutorial window, shown with the record's form.
    TutorialWindowController* CreateTutorialWindow(const Node::TutorialUIData& data);
    // A fresh tutorial window on top (not kept); the caller shows and hides it.
    TutorialWindowController* GetNewTutorialWindow();
    // A new UI fader under the UI root, not shown yet.
    eng::GameObject* GetUIFader();
    // The open shop's slot path of the running custom shop step; empty when there is none.
    std::string GetActualStoreItemPath(int scrollToSlot);
    eng::Handle<TutorialWindowController> tutorialWindow;

    // --- board steps (MainTutorialsManagerBoard.cpp)
    // Adds a GameBoardTutorialActionsController for the step; its callback completes the action.
    void InitGameBoardAction(const Node::TutorialGameBoardData& data);
    // true: blocks the board while a forced-match step is still waiting in the running or a
    // queued tutorial; false: unblocks.
    void BlockGameBoardGameplayByTutorial(bool state);
    eng::Handle<GameBoardTutorialActionsController> GBTutorialController;

    // --- custom steps (MainTutorialsManagerCustom.cpp)
    void StartCustomAction(const Node::CustomTutorialData& data);
    void InitPowerUpsTutorials(Node::CustomActionType type);
    void InitCastleUpgradesActions();
    void InitShopPurchasingActions();
    void InitDialoguesStartByTutorial();
    void StartDialogWithDelay();
    void ShowSlotMachineByTutorial();
    // A running custom step guides a castle upgrade purchase (the restore panel takes clicks).
    bool CheckUpgradePurchasingNeededByAction() const;
    // A tutorial that hands the player items to practise with tops the owned count up to
    // `count`; it never takes away what the player already owns. The energy tutorial's feather
    // and the donkey gift's carrots go through these.
    static void GiveTutorialStock(int& owned, int count);
    static void GiveTutorialFeather(rw::profile::UserData& player);
    static void GiveTutorialCarrots(rw::profile::UserData& player);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class TutorialAction;
    struct Listener;

    rw::profile::UserData* Player() const;
    rw::profile::UserTutorialsSavingData* FindRecord(TutorialNames name) const;
    bool IsWindowOpen(core::UIConsts::FORM_ID form) const;
    bool IsPopUpOpen(const char* name) const;
    const Node* FirstByEvent(StartCondition condition, bool notShown);
    void InitTutorialsStartListByEvents();
    void StartHeadOfQueue();
    // Takes down the running step and everything registered for it.
    void EndStep();
    // The running action is done: the next one starts, or the tutorial completes.
    void Advance();
    eng::Routine RequestLater(TutorialNames name, float seconds);
    // The board questions, from the hooks when set, else from the level and the board.
    bool PlayersBattleTurn() const;
    int ActiveArea() const;
    bool GemBlockerOnBoard() const;
    // The battle's steal button can be pressed; nullopt when there is none to wait for.
    std::optional<bool> StealButtonUsable() const;
    void OnStepCompleted(TutorialAction& step);
    void RunStep();
    // A listener for the running step, removed when the step ends.
    void ListenForStep(core::EventChannel& channel, std::function<bool(const core::EventDataPtr&)> handler);
    // A listener for the director's life (start conditions).
    void ListenForScene(core::EventChannel& channel, std::function<bool(const core::EventDataPtr&)> handler);
    void OnItemEvent(const core::EventDataPtr& ob);
    void OnPowerUpUsed(const core::EventDataPtr& ob);
    void OnPopUpAction(const core::EventDataPtr& ob);
    // Highlights the two amphorae until the next swap or special blast.
    void ShowAmphoraHighlight(const core::EventDataPtr& ob);
    eng::Routine WaitForStealButton(std::function<void()> continuation, uint64_t run);

    std::unique_ptr<TutorialAction> _step;
    std::vector<std::unique_ptr<TutorialAction>> _retiredSteps;
    // Counts the steps started; a step's listeners act only while theirs is the running one.
    uint64_t _stepRun = 0;
    std::vector<std::function<void()>> _stepCleanups;
    std::vector<std::shared_ptr<Listener>> _sceneListeners;
    std::map<int, std::shared_ptr<Listener>> _conditionListeners;
    std::shared_ptr<Listener> _startLevelCatcher;
    bool _itemListeners = false;
    std::shared_ptr<std::vector<std::shared_ptr<Listener>>> _amphoraCleanup;
    int _powerUpNodes = 0;
    bool _powerUpPassDone = false;
    bool _sceneIsBoard = false;
    // The board waits untouched for the level's first scan (a forced move is due at the start).
    bool _heldForScan = false;
    bool ForcedMoveDueAtStart() const;
    // One of the forced-match conditions (liniarGameBoardTutorials).
    bool IsLinearCondition(BoardCondition condition) const;
};

} // namespace rw::tutorials
