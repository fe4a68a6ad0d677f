/*
 * Decides which tutorials are due in the board or main menu scene, queues them and runs them one
 * step at a time. LoadData reads the scene's asset and CheckStartTutorials scans it, sending nodes
 * due now to ShowTutorial and parking others in tutorialsByEventQueueList, for which
 * InitTutorialsStartListByEvents subscribes to events. A started node goes through
 * InitializeTutorial, StartNextAction, CheckActionRequirement and RunStep, then Advance repeats
 * this until CompleteTutorial tries the next queued node. A step's listeners and late callbacks
 * are tied to _stepRun and _stepCleanups, which EndStep raises and empties. The queues and current
 * pointers refer into the loaded asset, while progress is kept in the player's tutorialsSavingData
 * records.
 */
#include "tutorials/MainTutorialsManager.h"

#include <algorithm>
#include <map>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "hud/BattleWidgets.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "tutorials/TutorialEvents.h"
#include "ui/BaseUIController.h"

namespace rw::tutorials {

namespace Keys = rw::core::EventKeys;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
using Saving = rw::profile::UserTutorialsSavingData;

// A subscription to one channel that goes when its owner drops it (or calls Remove). The
// handler returns true to remove itself (a one-shot wait). The handler may end the very owner
// of this listener; its state lives on until the call returns.
struct MainTutorialsManager::Listener {
    struct State {
        core::EventChannel* channel = nullptr;
        MethodContainer handler;
        std::function<bool(const EventDataPtr&)> fn;
        // Clears the channel before unsubscribing, so a second or nested call finds null and does
        // nothing. The null channel is also what Live and the guard in the handler read.
        void Remove() {
            if (channel) {
                core::EventChannel* on = channel;
                channel = nullptr;
                *on -= handler;
            }
        }
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    Listener(core::EventChannel& on, std::function<bool(const EventDataPtr&)> fn) {
        state->channel = &on;
        state->fn = std::move(fn);
        // The handler is stored inside the state itself, so a strong pointer captured here would
        // form a cycle and the state would never be freed.
        std::weak_ptr<State> weak = state;
        state->handler = MethodContainer(state.get(), [weak](const EventDataPtr& ob) {
            std::shared_ptr<State> s = weak.lock();
            if (!s || !s->channel) {
                return;
            }
            // The local s keeps the state and its fn alive if this call destroys the Listener;
            // Remove afterwards then finds the channel already null.
            if (s->fn(ob)) {
                s->Remove();
            }
        });
        // Subscribing comes last, once channel, fn and handler are all set, because an event may
        // arrive as soon as the handler is on the channel.
        on += state->handler;
    }
    // A copy would share the one State, and the first of the two destroyed would end the
    // subscription of the other.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() { state->Remove(); }
    void Remove() { state->Remove(); }
    // False once a one-shot handler has returned true; InitTutorialsStartListByEvents uses this to
    // tell a spent slot from an armed one.
    bool Live() const { return state->channel != nullptr; }
};

namespace {

// The static is built on first use, so hooks can be set before a manager exists. There is one set
// for the whole program, not one per manager.
TutorialsHooks& HooksSlot() {
    static TutorialsHooks hooks;
    return hooks;
}

using detail::FormOf;
using detail::LiveRoot;

EventDataPtr Payload(const char* id) {
    return std::make_shared<EventData>(id);
}

// The window a target-window callback is stored on: the target's own, else the nearest above.
ui::BaseUIController* WindowOf(eng::GameObject* target) {
    if (!target) {
        return nullptr;
    }
    if (auto* window = target->GetComponent<ui::BaseUIController>()) {
        return window;
    }
    return target->GetComponentInParent<ui::BaseUIController>();
}

// Maps the tutorials that report their start; for the rest nullopt makes InitializeTutorial skip
// the report. InitializeTutorial asks before it looks at the resume state, so an interrupted
// tutorial asks again when it is taken up.
std::optional<rw::profile::AnalyticsEvent> StartAnalytics(TutorialNames name) {
    using A = rw::profile::AnalyticsEvent;
    switch (name) {
    case TutorialNames::TUTORIAL_1:
        return A::yy_0001_010_1st_tutorial_how_m3;
    case TutorialNames::TUTORIAL_42:
        return A::yy_0009_030_finish_level_tutorial;
    case TutorialNames::UI_TUTORIAL_1:
        return A::yy_0001_a020_upgrade_1st_tutorial;
    case TutorialNames::TUTORIAL_27:
        return A::yy_0003_010_match4;
    case TutorialNames::TUTORIAL_29:
        return A::yy_0003_030_match5;
    default:
        return std::nullopt;
    }
}

std::string NameOf(TutorialNames name) {
    return rw::profile::EnumName(name);
}

} // namespace

// --- TutorialAction and the registry

void TutorialAction::Complete() {
    // Works once per step, and not before RunStep has set _director. EndStep also sets _finished,
    // so a step already taken down cannot move the queue on by reporting late.
    if (_finished || !_director) {
        return;
    }
    // Set before the call because OnStepCompleted leads through Advance to EndStep, which calls
    // the step's Destroy; a Complete made from there must return at once.
    _finished = true;
    _director->OnStepCompleted(*this);
}

// The map is a function-local static so that factories registered during static initialisation of
// other files find it already built. The key is the action type paired with the kind inside that
// type.
std::map<std::pair<int, int>, TutorialActionRegistry::Factory>& TutorialActionRegistry::Factories() {
    static std::map<std::pair<int, int>, Factory> factories;
    return factories;
}

// Registering the same type and kind again replaces the earlier factory.
void TutorialActionRegistry::Register(TutorialActionType type, int kind, Factory factory) {
    Factories()[{static_cast<int>(type), kind}] = std::move(factory);
}

// The kind is the enum value from the data block that the action type selects; the other blocks of
// the step are not read. A step of type none gives AnyKind.
int TutorialActionRegistry::KindOf(const TutorialStep& step) {
    switch (step.tutorialActionType) {
    case TutorialActionType::ui:
        return static_cast<int>(step.uiData.uiType);
    case TutorialActionType::gameBoard:
        return static_cast<int>(step.gameBoardData.condition);
    case TutorialActionType::custom:
        return static_cast<int>(step.customTutorialData.customActionType);
    case TutorialActionType::none:
        break;
    }
    return AnyKind;
}

// Looks for the exact kind first and then for the type's general factory: a ui step whose uiType
// has value 3 tries {ui, 3}, then {ui, AnyKind}. With neither registered, or an empty factory, the
// result is null and RunStep passes over the step.
std::unique_ptr<TutorialAction> TutorialActionRegistry::Create(const TutorialStep& step) {
    auto& factories = Factories();
    const int type = static_cast<int>(step.tutorialActionType);
    auto it = factories.find({type, KindOf(step)});
    if (it == factories.end()) {
        it = factories.find({type, AnyKind});
    }
    if (it == factories.end() || !it->second) {
        return nullptr;
    }
    return it->second(step);
}

void TutorialActionRegistry::Clear() {
    Factories().clear();
}

// --- set-up

void MainTutorialsManager::SetHooks(TutorialsHooks hooks) {
    // Replaces the whole set, so a hook left empty in the new one goes back to the default
    // behaviour of the method that reads it.
    HooksSlot() = std::move(hooks);
}

const TutorialsHooks& MainTutorialsManager::Hooks() {
    return HooksSlot();
}

// Looked up at each use instead of being stored, so it follows the game root as that comes and
// goes. Null means there is no root, and callers must handle it.
rw::profile::UserData* MainTutorialsManager::Player() const {
    GameManager* gm = LiveRoot();
    return gm ? &gm->Player() : nullptr;
}

// Without a live root or game flow the answer is false, the same as for a closed window, so a
// caller cannot tell the two apart. IsPopUpOpen behaves likewise.
bool MainTutorialsManager::IsWindowOpen(FORM_ID form) const {
    GameManager* gm = LiveRoot();
    return gm && gm->GameFlow && gm->GameFlow->ContainsWindowInTheOpenedList(form);
}

bool MainTutorialsManager::IsPopUpOpen(const char* name) const {
    GameManager* gm = LiveRoot();
    return gm && gm->GameFlow && gm->GameFlow->CheckActivePopup(name);
}

// Publishes this manager to the project helper and the power-up dock, adds the listeners that last
// for the whole scene, then loads the scene's asset. No tutorial is requested here: that waits for
// Handle or for the end of the level's start animation.
void MainTutorialsManager::Awake() {
    GameManager* gm = LiveRoot();
    if (gm && gm->projectHelper) {
        gm->projectHelper->tutorialsManager = this;
    }
    hud::PowerUpsDock::tutorials = this;
    // The node is found only after a scan has put it in the event list; before that the event has
    // no effect. The notShown argument is false because ShowTutorial itself turns away a tutorial
    // already shown.
    ListenForScene(EventManager::OnBattleIntroClosedEvent, [this](const EventDataPtr& ob) {
        if (ob) {
            if (const Node* node = FirstByEvent(StartCondition::BattleClicked, false)) {
                ShowTutorial(node->tutorialName);
            }
        }
        return false;
    });
    ListenForScene(EventManager::OnPopUpAction, [this](const EventDataPtr& ob) {
        OnPopUpAction(ob);
        return false;
    });
    if (gm && gm->GameFlow) {
        LoadData(gm->GameFlow->CurrentScene());
    }
}

void MainTutorialsManager::OnDestroy() {
    // The static pointer is cleared only while it still names this manager, since another one may
    // have taken its place in the meantime.
    if (hud::PowerUpsDock::tutorials == this) {
        hud::PowerUpsDock::tutorials = nullptr;
    }
    // EndStep has to come before _retiredSteps is cleared, because it moves the running step into
    // that list.
    EndStep();
    _retiredSteps.clear();
    _sceneListeners.clear();
    _conditionListeners.clear();
}

void MainTutorialsManager::Update() {
    // Steps that ended during the frame are freed here, never inside their own calls.
    _retiredSteps.clear();
}

void MainTutorialsManager::LoadData(SCENE_ID scene) {
    std::string_view path;
    if (scene == SCENE_ID::MATCH3) {
        path = MainTutorialsDataSO::GameBoardPath;
    } else if (scene == SCENE_ID::MAINMENU) {
        path = MainTutorialsDataSO::MainMenuPath;
    } else {
        // Scenes other than these two have no tutorial asset, and whatever was loaded before stays
        // as it was.
        return;
    }
    _sceneIsBoard = scene == SCENE_ID::MATCH3;
    // The queues, currentTutorial and currentAction hold raw pointers into this asset, so it must
    // not be replaced while they are in use. CheckStartTutorials calls here only when no asset is
    // loaded.
    mainTutorialsDataSO = MainTutorialsDataSO::Load(path);
    inited = mainTutorialsDataSO.has_value();
    // Created once, so loading again does not make a second catcher that would scan twice per
    // level start. The handler returns false and so serves each later level start too.
    if (_sceneIsBoard && !_startLevelCatcher) {
        _startLevelCatcher = std::make_shared<Listener>(EventManager::OnStartLevelAnimationFinishedEvent,
                                                        [this](const EventDataPtr&) {
                                                            CheckStartTutorials();
                                                            if (_heldForScan) {
                                                                // The level's tutorials have had
                                                                // their turn: none holds the board
                                                                // unless it runs.
                                                                _heldForScan = false;
                                                                if (!currentTutorial) {
                                                                    BlockGameBoardGameplayByTutorial(false);
                                                                }
                                                            }
                                                            return false;
                                                        });
        // A forced move of a tutorial due at the level's start needs the board as the level
        // made it: no cell is touched before the tutorials start.
        if (ForcedMoveDueAtStart()) {
            // Records that the block was set here, so that the catcher lifts this hold once and
            // does not touch a block set by a tutorial later on.
            _heldForScan = true;
            GameplayIsBlocked = true;
        }
    }
}

// Tells whether the scan at level start is going to request a tutorial with a forced swap. It uses
// IsTutorialShown instead of CheckToShownTutorial because a question asked while loading must not
// add records to the save.
bool MainTutorialsManager::ForcedMoveDueAtStart() const {
    const rw::profile::UserData* player = Player();
    // CheckStartTutorials returns early for a tested level, so no tutorial is due there and the
    // board need not be held.
    if (!mainTutorialsDataSO || !player || player->IsCurrentLevelTested) {
        return false;
    }
    for (const Node& node : mainTutorialsDataSO->tutorials) {
        // The level must be listed by number. An entry of -1 does not count, because the scan only
        // parks an AtStart node with that entry and does not show it.
        const bool due = node.tutorialStartCondition == StartCondition::AtStart &&
                         std::find(node.levelNumbers.begin(), node.levelNumbers.end(),
                                   player->CurrentLevelNumber) != node.levelNumbers.end() &&
                         !IsTutorialShown(node.tutorialName);
        if (!due) {
            continue;
        }
        for (const TutorialStep& step : node.tutorialsActions) {
            const BoardCondition condition = step.gameBoardData.condition;
            // The battle's forced swap names fixed cells as the linear ones do.
            const bool forcedSwap = condition == BoardCondition::BattleMatch4 || IsLinearCondition(condition);
            // The condition was read from the step whatever its type, so the type check is what
            // gives it meaning: the field says nothing in a ui or custom step.
            if (step.tutorialActionType == TutorialActionType::gameBoard && forcedSwap) {
                return true;
            }
        }
    }
    return false;
}

// --- chain link

void MainTutorialsManager::Handle() {
    // The flag holds the start-up chain back while a tutorial runs. If the scan leaves none
    // running it is raised below, otherwise CompleteTutorial raises it once nothing more can
    // start. The wait is started last, when the flag already reflects the scan.
    runNextChain = false;
    CheckStartTutorials();
    eng::Log::Info(HandlingText);
    if (!currentTutorial) {
        runNextChain = true;
    }
    StartCoroutine(core::WaitAndRunNextChain(chain));
}

// --- start conditions

void MainTutorialsManager::CheckStartTutorials() {
    GameManager* gm = LiveRoot();
    // A call that finds no asset tries to load it and returns without scanning, so tutorials are
    // requested only by the next call.
    if (!mainTutorialsDataSO) {
        if (gm && gm->GameFlow) {
            LoadData(gm->GameFlow->CurrentScene());
        }
        eng::Log::Info("Started tutorials initialization from the <CheckStartLevelTutorial()>");
        return;
    }
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    if (_sceneIsBoard && player->IsCurrentLevelTested) {
        return;
    }
    const int level = player->CurrentLevelNumber;
    // Requests may run tutorials that reach back here; the scan walks the asset as it stands.
    for (const Node& node : mainTutorialsDataSO->tutorials) {
        // Each entry is handled by itself, and -1 stands for every level. At level 7 a node with
        // {3, 7} is passed over for 3 and taken for 7, while a node with {-1} is taken at whatever
        // level the player has reached.
        for (int entry : node.levelNumbers) {
            if (entry == -1) {
                if (node.tutorialStartCondition == StartCondition::ShownDialogue) {
                    ShowTutorial(node.tutorialName);
                } else {
                    tutorialsByEventQueueList.push_back(&node);
                    AddStartTutorialConditionToList(node.tutorialStartCondition);
                }
            } else if (entry == level) {
                AddStartTutorialConditionToList(node.tutorialStartCondition);
                if (node.tutorialStartCondition == StartCondition::AtStart) {
                    ShowTutorial(node.tutorialName);
                } else if (node.tutorialStartCondition == StartCondition::ShopIsOpened &&
                           IsWindowOpen(FORM_ID::SHOP)) {
                    // The shop's opening event has already passed, so a node parked in the event
                    // list would miss this visit. It is requested directly and left out of the
                    // list, which also means no shop listener is made for it.
                    ShowTutorial(node.tutorialName);
                } else {
                    tutorialsByEventQueueList.push_back(&node);
                }
            }
        }
        // This test does not depend on the node but sits inside the loop, so it is repeated for
        // each one. ShowTutorial does not queue a tutorial twice, and slotMachineIntroduced turns
        // the test off for good.
        const auto& done = player->CompletedQuests;
        if (!player->slotMachineIntroduced &&
            std::find(done.begin(), done.end(), rw::profile::QuestsSO::QuestName::QuestTitle_4) !=
                done.end()) {
            ShowTutorial(TutorialNames::UI_TUTORIAL_3);
        }
    }
    // Runs after the loop because it subscribes according to currentStartConditions and the event
    // list, both of which the scan has just filled.
    InitTutorialsStartListByEvents();
}

// Keeps each condition once, so that InitTutorialsStartListByEvents handles it a single time per
// pass however many nodes share it.
void MainTutorialsManager::AddStartTutorialConditionToList(StartCondition condition) {
    if (std::find(currentStartConditions.begin(), currentStartConditions.end(), condition) ==
        currentStartConditions.end()) {
        currentStartConditions.push_back(condition);
    }
}

const MainTutorialsManager::Node* MainTutorialsManager::FirstByEvent(StartCondition condition,
                                                                     bool notShown) {
    for (const Node* node : tutorialsByEventQueueList) {
        // With notShown set, CheckToShownTutorial adds a save record for a tutorial it has not
        // met, so this search can write to the player's data. Without it, the first node of the
        // condition is returned even if it was shown.
        if (node->tutorialStartCondition == condition &&
            (!notShown || !CheckToShownTutorial(node->tutorialName))) {
            return node;
        }
    }
    return nullptr;
}

TutorialNames MainTutorialsManager::GetEventTutorialNameByTutorialStartCondition(StartCondition condition) {
    const Node* node = FirstByEvent(condition, true);
    return node ? node->tutorialName : TutorialNames::none;
}

// Keeps the listener until OnDestroy. One that removes itself by returning true leaves a dead
// entry behind, which costs memory but no calls.
void MainTutorialsManager::ListenForScene(core::EventChannel& channel,
                                          std::function<bool(const EventDataPtr&)> handler) {
    _sceneListeners.push_back(std::make_shared<Listener>(channel, std::move(handler)));
}

void MainTutorialsManager::InitTutorialsStartListByEvents() {
    // One live listener per condition: a second check in the scene does not double them.
    auto listen = [this](StartCondition condition, core::EventChannel& channel,
                         std::function<bool(const EventDataPtr&)> handler) {
        std::shared_ptr<Listener>& slot = _conditionListeners[static_cast<int>(condition)];
        // A listener whose handler returned true is no longer live, so the next scan may arm the
        // condition again with a fresh one.
        if (!slot || !slot->Live()) {
            slot = std::make_shared<Listener>(channel, std::move(handler));
        }
    };
    auto requestFirst = [this](StartCondition condition) {
        if (const Node* node = FirstByEvent(condition, false)) {
            ShowTutorial(node->tutorialName);
        }
    };
    GameManager* gm = LiveRoot();
    core::QRemoteTuningVariables* tuning = gm ? gm->RemoteTuningVariables.Get() : nullptr;
    const TutorialsHooks& hooks = Hooks();

    // Loops over a copy because a ShowTutorial call below may run code that comes back to
    // CheckStartTutorials and adds conditions to the member.
    for (StartCondition condition : std::vector<StartCondition>(currentStartConditions)) {
        switch (condition) {
        case StartCondition::MovedToSpecificBoard:
            listen(condition, EventManager::OnMoveToBoardEvent, [this](const EventDataPtr& ob) {
                if (!ob || !ob->Has(Keys::BoardId)) {
                    return false;
                }
                const int board = ob->Get<int>(Keys::BoardId);
                rw::profile::UserData* player = Player();
                // On level 10 these tutorials also need the treasure map. For a move to board 2 on
                // that level without the map no node passes; with it, or on another level, nodes
                // with boardID 2 or -1 do.
                const bool mapHeld =
                    player && player->ObstacleItems.ContainsKey(rw::profile::ItemType::treasure_map);
                // Names are gathered first and requested afterwards, since ShowTutorial may lead
                // to a new scan that grows the list being walked.
                std::vector<TutorialNames> passing;
                for (const Node* node : tutorialsByEventQueueList) {
                    if (node->tutorialStartCondition == StartCondition::MovedToSpecificBoard &&
                        (node->boardID == board || node->boardID == -1) &&
                        (!player || player->CurrentLevelNumber != 10 || mapHeld)) {
                        passing.push_back(node->tutorialName);
                    }
                }
                for (TutorialNames name : passing) {
                    ShowTutorial(name);
                }
                return false;
            });
            break;
        case StartCondition::ObstacleItemCollected:
        case StartCondition::TreasureMapFound:
        case StartCondition::ObstacleItemCollectedOrUsed: {
            // Three conditions share these two subscriptions. They live in the scene list and not
            // in the per-condition slots, so this flag is what stops a second pair.
            if (!_itemListeners) {
                _itemListeners = true;
                ListenForScene(EventManager::OnObstacleItemCollectedEvent, [this](const EventDataPtr& ob) {
                    OnItemEvent(ob);
                    return false;
                });
                ListenForScene(EventManager::OnItemCollectedShowAnimaion, [this](const EventDataPtr& ob) {
                    OnItemEvent(ob);
                    return false;
                });
            }
            // The item may have been collected or used before this scan, and no further event
            // would tell of it, so the player's data is checked at once as well as on events.
            if (condition == StartCondition::ObstacleItemCollectedOrUsed) {
                rw::profile::UserData* player = Player();
                for (const Node* node : std::vector<const Node*>(tutorialsByEventQueueList)) {
                    if (node->tutorialStartCondition != condition || !player) {
                        continue;
                    }
                    // A held item ends the search with this node. An item that is no longer held
                    // but whose obstacle is unlocked counts as used, and then the loop goes on to
                    // the other nodes.
                    if (player->ObstacleItems.ContainsKey(node->neededItem)) {
                        ShowTutorial(node->tutorialName);
                        break;
                    }
                    bool unlocked = false;
                    if (player->MatchBoardData) {
                        for (const auto& [id, obstacle] : player->MatchBoardData->ObstaclesData) {
                            if (obstacle.Item == rw::profile::EnumName(node->neededItem) &&
                                obstacle.Unlocked) {
                                unlocked = true;
                            }
                        }
                    }
                    if (unlocked) {
                        ShowTutorial(node->tutorialName);
                    }
                }
            }
            break;
        }
        case StartCondition::BattleMatch5:
            listen(condition, EventManager::OnAttackInBattle, [this](const EventDataPtr& ob) {
                // The payload must carry stun with the value true. A missing key counts as no
                // stun, and an attack outside the player's turn is ignored.
                if (!ob || !ob->Has(Keys::stun) || !ob->Get<bool>(Keys::stun)) {
                    return false;
                }
                if (!PlayersBattleTurn()) {
                    return false;
                }
                if (const Node* node = FirstByEvent(StartCondition::BattleMatch5, false)) {
                    StartCoroutine(RequestLater(node->tutorialName, BattleMatch5Delay));
                }
                return false;
            });
            break;
        case StartCondition::ShopIsOpened:
            for (const Node* node : tutorialsByEventQueueList) {
                if (node->tutorialStartCondition != condition) {
                    continue;
                }
                const TutorialNames name = node->tutorialName;
                // Each waiting node gets its own one-shot listener, because each must stay until
                // the shop opens and then drop out alone. The name is captured by value, so the
                // handler does not depend on the list.
                ListenForScene(EventManager::OnOpenedWindowEvent, [this, name](const EventDataPtr& ob) {
                    if (FormOf(ob) != FORM_ID::SHOP) {
                        return false;
                    }
                    ShowTutorial(name);
                    // The fader is requested unless the tutorial is already saved as shown, either
                    // from earlier or because it ran to its end inside the call above.
                    if (!CheckToShownTutorial(name)) {
                        EventManager::Current().CallOnWindowFaderNeeded(nullptr);
                    }
                    return true;
                });
            }
            break;
        case StartCondition::AfterBombAmphoraCreated:
            listen(condition, EventManager::OnBombAmphoraCreated,
                   [this, requestFirst](const EventDataPtr& ob) {
                       if (ob && ob->Has(Keys::parameter) &&
                           ob->Find(Keys::parameter)->ToString() == "bomb+amphora") {
                           requestFirst(StartCondition::AfterBombAmphoraCreated);
                           ShowAmphoraHighlight(ob);
                       }
                       return false;
                   });
            break;
        case StartCondition::PortalUnlocked:
            listen(condition, EventManager::OnPortalUnlocked, [requestFirst](const EventDataPtr& ob) {
                if (ob && ob->Has(Keys::property) && ob->Find(Keys::property)->ToString() == "portal") {
                    requestFirst(StartCondition::PortalUnlocked);
                }
                return false;
            });
            break;
        case StartCondition::DialogueFinished:
            listen(condition, EventManager::OnDialogueFinished, [this](const EventDataPtr& ob) {
                if (ob && ob->Has(Keys::name)) {
                    // The dialogue's name has to be present but is not compared. Taking the first
                    // node not yet shown lets several such tutorials follow one another as
                    // dialogues end.
                    if (const Node* node = FirstByEvent(StartCondition::DialogueFinished, true)) {
                        ShowTutorial(node->tutorialName);
                    }
                }
                return false;
            });
            break;
        case StartCondition::GoldTilesCleared:
            listen(condition, EventManager::OnShowLevelTilesClearedNotify, [this](const EventDataPtr& ob) {
                // Without a gem blocker on the board the listener keeps waiting. The first event
                // that passes this test uses it up, whether or not a node's boardID equals the
                // active area, and a later scan can arm it again.
                if (!ob || !ob->Has(Keys::Type) || !GemBlockerOnBoard()) {
                    return false;
                }
                const int area = ActiveArea();
                for (const Node* node : tutorialsByEventQueueList) {
                    if (node->tutorialStartCondition == StartCondition::GoldTilesCleared &&
                        node->boardID == area) {
                        ShowTutorial(node->tutorialName);
                        break;
                    }
                }
                return true;
            });
            break;
        case StartCondition::FinishedQuest:
            // This condition has no listener: StartTutorialByQuest starts its tutorials. All that
            // happens here is that the second step's pop-up number is taken from the tuning before
            // it can be shown, and the size check guards that index.
            if (tuning && mainTutorialsDataSO) {
                for (Node& node : mainTutorialsDataSO->tutorials) {
                    if (node.tutorialStartCondition == condition &&
                        node.tutorialName == TutorialNames::TUTORIAL_51 &&
                        node.tutorialsActions.size() >= 2) {
                        node.tutorialsActions[1].uiData.popUpData.parametrVariable = tuning->BingoFreePlays;
                        break;
                    }
                }
            }
            break;
        case StartCondition::MinigameOpened:
            // Reacts to the request to open the window, not to its having opened, so the tutorial
            // is asked for at the earliest moment. Requests for other forms keep the listener
            // waiting.
            listen(condition, EventManager::OnOpenFormNeededEvent, [requestFirst](const EventDataPtr& ob) {
                if (FormOf(ob) != FORM_ID::MINIGAME_WINDOW) {
                    return false;
                }
                requestFirst(StartCondition::MinigameOpened);
                return true;
            });
            break;
        case StartCondition::PowerUpUsed:
            listen(condition, EventManager::OnPowerUpUsedEvent, [this](const EventDataPtr& ob) {
                OnPowerUpUsed(ob);
                // Ends the listener after one complete pass if at most one power-up node was
                // queued. With several nodes it stays, because the next power-up may belong to
                // another tutorial.
                return _powerUpNodes <= 1 && _powerUpPassDone;
            });
            break;
        case StartCondition::SignInButtonAppears:
            if (hooks.canShowAuthButton && hooks.canShowAuthButton() && mainTutorialsDataSO) {
                for (const Node* node : tutorialsByEventQueueList) {
                    if (node->tutorialStartCondition != condition) {
                        continue;
                    }
                    // The pop-up shows five times the tuned login bonus: a gems_get_login_bonus of
                    // 10 gives 50. It is written before ShowTutorial, which may display the step
                    // at once.
                    if (node->tutorialName == TutorialNames::TUTORIAL_45 && tuning &&
                        !node->tutorialsActions.empty()) {
                        // The asset is the director's own copy: the number shown follows the tuning.
                        const_cast<Node*>(node)->tutorialsActions[0].uiData.popUpData.parametrVariable =
                            tuning->gems_get_login_bonus * 5;
                    }
                    ShowTutorial(node->tutorialName);
                    break;
                }
            }
            break;
        case StartCondition::DonkeyOutOfEnergy: {
            rw::profile::UserData* player = Player();
            const bool outOfEnergy = player && player->DonkeyEnergy == 0 && player->ShowDonkeyPanel;
            // The tutorial's first step waits for the energy pop-up: with nothing in the scene
            // to open it, the tutorial would hold the menu's chain for good. It stays unshown
            // until the pop-up is there.
            const bool popUpCanOpen = EventManager::OnDonkeyEnergyPopupNeeded.HandlerCount() > 0;
            if (popUpCanOpen && (outOfEnergy || (hooks.donkeyStoryPoint && hooks.donkeyStoryPoint()))) {
                requestFirst(condition);
            }
            break;
        }
        case StartCondition::EventCastleFinished:
            listen(condition, EventManager::OnChangeCastleNeeded, [this](const EventDataPtr& ob) {
                // Both keys must be present, though their values are not read. What decides is the
                // player's data: at least one castle with an AppearingDate must be in the finished
                // state.
                if (!ob || !ob->Has(Keys::updateEventCastle) || !ob->Has(Keys::index)) {
                    return false;
                }
                rw::profile::UserData* player = Player();
                bool finished = false;
                for (const auto& castle :
                     player ? player->CastlesData : std::vector<rw::profile::CastleData>{}) {
                    if (!castle.AppearingDate.empty() &&
                        castle.castleState == rw::profile::CastleData::CastleUpgradeState::finished) {
                        finished = true;
                    }
                }
                if (!finished) {
                    return false;
                }
                std::vector<TutorialNames> names;
                for (const Node* node : tutorialsByEventQueueList) {
                    if (node->tutorialStartCondition == StartCondition::EventCastleFinished) {
                        names.push_back(node->tutorialName);
                    }
                }
                // Requests go out from a separate list of names because ShowTutorial can change
                // the event list.
                for (TutorialNames name : names) {
                    ShowTutorial(name);
                }
                return true;
            });
            break;
        default:
            // AtStart and ShownDialogue are requested in the scan; BattleClicked and the pop-up
            // conditions listen from creation; the after-match conditions have no trigger.
            break;
        }
    }
}

// Places a highlight effect on each cell named in the event and arms one shared cleanup that
// removes them at the next swap or special chip blast. While an effect is alive,
// GetAllowToShowHints answers false.
void MainTutorialsManager::ShowAmphoraHighlight(const EventDataPtr& ob) {
    GameManager* gm = LiveRoot();
    rw::board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr;
    if (!cache) {
        return;
    }
    for (std::string_view key : {Keys::cell1, Keys::cell2}) {
        rw::board::Cell* cell = nullptr;
        // Get throws when the stored value is of another type. Such a key is treated as having no
        // cell, so the other cell still gets its highlight.
        try {
            cell = ob->Has(key) ? ob->Get<rw::board::Cell*>(key) : nullptr;
        } catch (const std::exception&) {
            cell = nullptr;
        }
        if (!cell) {
            continue;
        }
        eng::GameObject* effect = cache->InstantiateBoardEffect(AmphoraHintEffect, &gameObject());
        if (!effect) {
            continue;
        }
        // Above the board fader, like the cells a tutorial lifts.
        std::vector<eng::GameObject*> open{effect};
        // Walks the effect's whole object tree with an explicit stack: an object is popped, its
        // sprites are raised and its children are pushed. Changing only the root would leave
        // nested sprites under the fader.
        while (!open.empty()) {
            eng::GameObject* o = open.back();
            open.pop_back();
            for (auto* renderer : o->GetComponents<eng::SpriteRenderer>()) {
                renderer->sortingLayerName = std::string(rw::profile::Consts::TUTORIAL_HINT_SORTING_LAYER);
                renderer->sortingOrder = 5;
            }
            open.insert(open.end(), o->children().begin(), o->children().end());
        }
        effect->transform().localScale = cell->transform().localScale;
        effect->transform().localPosition = cell->transform().localPosition;
        // Kept as a handle because the object can be destroyed elsewhere; the cleanup and
        // GetAllowToShowHints both test what Get returns.
        hintEffects.emplace_back(effect);
    }
    // If a cleanup is already armed, the new effects have simply joined hintEffects and will go
    // with the older ones, so a second pair of listeners is not needed.
    if (hintEffects.empty() || _amphoraCleanup) {
        return;
    }
    auto clear = [this](const EventDataPtr& event) {
        if (!event || hintEffects.empty()) {
            return false;
        }
        for (auto& handle : hintEffects) {
            if (eng::GameObject* o = handle.Get()) {
                eng::Engine::Current().Destroy(o);
            }
        }
        hintEffects.clear();
        // Drops both listeners, including the one now running; the handler in Listener holds its
        // state until the call returns. The null pointer also lets the next highlight arm a new
        // cleanup.
        _amphoraCleanup.reset();
        return false;
    };
    _amphoraCleanup = std::make_shared<std::vector<std::shared_ptr<Listener>>>();
    _amphoraCleanup->push_back(std::make_shared<Listener>(EventManager::OnMatchSwapEvent, clear));
    _amphoraCleanup->push_back(std::make_shared<Listener>(EventManager::OnBlowSpecialChipEvent, clear));
}

// A hook, when set, decides alone. Otherwise the active area must be a battle whose active side is
// the player, and missing player, board or area data counts as not the player's turn.
bool MainTutorialsManager::PlayersBattleTurn() const {
    if (Hooks().playersBattleTurn) {
        return Hooks().playersBattleTurn();
    }
    rw::profile::UserData* player = Player();
    const rw::profile::FieldAreaData* area =
        player && player->MatchBoardData ? player->MatchBoardData->ActiveAreaData() : nullptr;
    return area && area->BoardType == rw::profile::BoardType::Battle &&
           area->BattleData.ActiveBattlePlayer == rw::profile::BattlePlayer::Player;
}

// Gives -1 when there is no player or no board data, unless a hook supplies the number.
int MainTutorialsManager::ActiveArea() const {
    if (Hooks().activeArea) {
        return Hooks().activeArea();
    }
    rw::profile::UserData* player = Player();
    return player && player->MatchBoardData ? player->MatchBoardData->ActiveArea : -1;
}

bool MainTutorialsManager::GemBlockerOnBoard() const {
    if (Hooks().gemBlockerOnBoard) {
        return Hooks().gemBlockerOnBoard();
    }
    GameManager* gm = LiveRoot();
    rw::board::MatchManager* manager =
        gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
    rw::board::MatchBoard* board = manager ? manager->GetBoard() : nullptr;
    if (!board) {
        return false;
    }
    const rw::board::CellGrid grid = board->Cells();
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            // A grid position may have no cell, so each one is tested for null. The search stops
            // at the first blocker, as its place does not matter.
            const rw::board::Cell* cell = grid.At(x, y);
            if (cell && cell->ChipType == rw::profile::ChipType::OrangeGemBlocker) {
                return true;
            }
        }
    }
    return false;
}

// Carries the name over the wait and not a node pointer. ShowTutorial then judges the situation as
// it is after the delay, when the tutorial may have been shown or another may be running.
eng::Routine MainTutorialsManager::RequestLater(TutorialNames name, float seconds) {
    co_await eng::WaitSeconds{seconds};
    ShowTutorial(name);
}

void MainTutorialsManager::OnItemEvent(const EventDataPtr& ob) {
    if (!ob) {
        return;
    }
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    using Item = rw::profile::ItemType;
    GameManager* gm = LiveRoot();
    // A copy is walked because ShowTutorial may run code that adds to the event list.
    for (const Node* node : std::vector<const Node*>(tutorialsByEventQueueList)) {
        const StartCondition c = node->tutorialStartCondition;
        if (c == StartCondition::ObstacleItemCollected || c == StartCondition::TreasureMapFound) {
            const bool windowUp = gm && gm->GameFlow &&
                                  (gm->GameFlow->IsActivePopUp() || IsWindowOpen(FORM_ID::SUPER_MAP_WINDOW));
            // On level 10 with a pop-up or the super map window up, the tutorial would start
            // behind it. One named tutorial is put off until the click catchers are hidden, and
            // the rest of the list is left for later item events.
            if (windowUp && player->CurrentLevelNumber == 10) {
                auto wait = std::make_shared<std::shared_ptr<Listener>>();
                *wait = std::make_shared<Listener>(EventManager::OnHiddenClickCatchers,
                                                   [this](const EventDataPtr&) {
                                                       ShowTutorial(TutorialNames::TUTORIAL_15);
                                                       return true;
                                                   });
                // The scene list has to own the listener: the local pointer goes at the return,
                // and its destruction would unsubscribe the wait.
                _sceneListeners.push_back(*wait);
                return;
            }
            // Senders may store the item as the enum or as text. Get throws if the type differs,
            // and the text form is compared instead.
            bool mapInPayload = false;
            if (const core::EventValue* item = ob->Find(Keys::item)) {
                try {
                    mapInPayload = ob->Get<Item>(Keys::item) == Item::treasure_map;
                } catch (const std::exception&) {
                    mapInPayload = item->ToString() == "treasure_map";
                }
            }
            const auto& held = player->ObstacleItems;
            // Either the map arrives with this event or the player holds one of four items. The
            // second test looks at what is held now, so an event about a different item can start
            // the tutorial too.
            if (mapInPayload || held.ContainsKey(Item::Insta_fire) || held.ContainsKey(Item::Insta_tornado) ||
                held.ContainsKey(Item::diamond_gem) || held.ContainsKey(Item::OB_battleshield)) {
                ShowTutorial(node->tutorialName);
            }
        } else if (c == StartCondition::ObstacleItemCollectedOrUsed) {
            if (player->ObstacleItems.ContainsKey(node->neededItem)) {
                ShowTutorial(node->tutorialName);
            }
        }
    }
}

void MainTutorialsManager::OnPowerUpUsed(const EventDataPtr& ob) {
    // Lowered first so that an event without a usable type, or of a type not handled here, returns
    // with it false. The listener in InitTutorialsStartListByEvents reads it afterwards and then
    // stays subscribed.
    _powerUpPassDone = false;
    if (!ob || !ob->Has(Keys::type)) {
        return;
    }
    int type = 0;
    try {
        type = ob->Get<int>(Keys::type);
    } catch (const std::exception&) {
        return;
    }
    using PowerUp = rw::profile::PowerUpType;
    if (type != static_cast<int>(PowerUp::Bomb) && type != static_cast<int>(PowerUp::Lightning)) {
        return;
    }
    _powerUpNodes = 0;
    TutorialNames last = TutorialNames::none;
    for (const Node* node : std::vector<const Node*>(tutorialsByEventQueueList)) {
        if (node->tutorialStartCondition != StartCondition::PowerUpUsed) {
            continue;
        }
        // Counts each node of this condition, matching type or not, since the listener's decision
        // to end depends on how many are queued in total.
        ++_powerUpNodes;
        // Repeated scans can put the same node in the list again. One whose name equals the last
        // request is counted but not requested a second time.
        if (node->tutorialName == last) {
            continue;
        }
        if (static_cast<int>(node->powerUpType) == type) {
            last = node->tutorialName;
            // A power-up used during a custom step past the power-up tutorials takes over at once.
            if (currentAction && currentAction->tutorialActionType == TutorialActionType::custom &&
                static_cast<int>(currentAction->customTutorialData.customActionType) >
                    static_cast<int>(TutorialNodeData::CustomActionType::LightingTutorial)) {
                // Takes down the running step, clears currentTutorial and puts the wanted node at
                // the front of the queue. For a tutorial not yet shown, ShowTutorial then finds
                // nothing running and starts the head without comparing priorities.
                SetTutorialPriority(node->tutorialName);
            }
            ShowTutorial(node->tutorialName);
        }
    }
    _powerUpPassDone = true;
}

// The donkey panel and the level bar start their tutorials when they open. A running board
// step is left alone here: ShowTutorial takes it down through the runner's interruption (the
// step's own full teardown) only when the new node pre-empts it with a strictly higher
// priority; a node that only queues leaves the step, its fader and its cells as they are.
void MainTutorialsManager::OnPopUpAction(const EventDataPtr& ob) {
    using PopUp = rw::core::UIConsts::POP_UP_ID;
    using Action = rw::core::UIConsts::POP_UP_ACTION_TYPE;
    if (!ob || !ob->Has(Keys::popUpID) || !ob->Has(Keys::actionType)) {
        return;
    }
    Action action{};
    PopUp popUp{};
    // A payload whose values are of other types makes Get throw, and the event is then ignored
    // instead of breaking the sender's call.
    try {
        action = ob->Get<Action>(Keys::actionType);
        popUp = ob->Get<PopUp>(Keys::popUpID);
    } catch (const std::exception&) {
        return;
    }
    if (action != Action::OPENED) {
        return;
    }
    if (popUp == PopUp::LEVEL_COMPLETION_BAR) {
        if (const Node* node = FirstByEvent(StartCondition::LevelCompletionBarIsShown, true)) {
            ShowTutorial(node->tutorialName);
        }
    } else if (popUp == PopUp::DONKEY_POP_UP) {
        const Node* node = FirstByEvent(StartCondition::DonkeyPanelIsShown, true);
        // The node may be missing from the event list, for example when no scan has run yet or it
        // is listed for other levels. The asset itself is then searched for the first such
        // tutorial not yet shown.
        if (!node && mainTutorialsDataSO) {
            for (const Node& candidate : mainTutorialsDataSO->tutorials) {
                if (candidate.tutorialStartCondition == StartCondition::DonkeyPanelIsShown &&
                    !CheckToShownTutorial(candidate.tutorialName)) {
                    node = &candidate;
                    break;
                }
            }
        }
        if (node) {
            ShowTutorial(node->tutorialName);
        }
    }
}

// --- the queue

void MainTutorialsManager::ShowTutorial(TutorialNames name) {
    // Besides filtering out shown tutorials, this creates the save record for a new name.
    // InitializeTutorial, PreSaveTutorialsData and AddShownTutorialToUserData later look that
    // record up and do not create it themselves.
    if (CheckToShownTutorial(name)) {
        return;
    }
    if (!mainTutorialsDataSO) {
        eng::Log::Info(NoDataText);
        return;
    }
    const Node* node = mainTutorialsDataSO->Find(name);
    if (!node || !CheckAdditionalStartRequierements(*node)) {
        eng::Log::Info(std::string(NotFoundText) + NameOf(name) + "or the tutorial is a current tutorial");
        return;
    }
    if (currentTutorial && currentTutorial->tutorialName == name) {
        return;
    }
    auto queued = [this, node] {
        return std::find(tutorialsQueueList.begin(), tutorialsQueueList.end(), node) !=
               tutorialsQueueList.end();
    };
    if (currentTutorial) {
        // The priority must be strictly higher to interrupt. With a running tutorial of priority
        // 5, a request with 6 takes over at once while one with 5 waits in the queue.
        if (currentTutorial->priority < node->priority) {
            // A node asked for by name (not met by the level scan) is in neither list; it is
            // queued first so that the interruption puts it, not the interrupted node, in front.
            const bool listed =
                queued() || std::find(tutorialsByEventQueueList.begin(), tutorialsByEventQueueList.end(),
                                      node) != tutorialsByEventQueueList.end();
            if (!listed) {
                tutorialsQueueList.push_back(node);
            }
            // Leaves the queue as the requested node, then the interrupted one, then the rest,
            // with nothing running; the next line starts its head. The interrupted tutorial
            // therefore comes up again right after this one.
            SetTutorialPriority(name);
            StartHeadOfQueue();
        } else if (!queued()) {
            tutorialsQueueList.push_back(node);
        }
        return;
    }
    // A node left waiting by an earlier request is not added twice, but its dependencies are
    // checked again below, so repeating the request can start it later.
    if (!queued()) {
        tutorialsQueueList.push_back(node);
    }
    if (CheckDependsOnTutorials(*node)) {
        // Set before the start because a tutorial can run to its end inside StartHeadOfQueue, and
        // CompleteTutorial then sets it to false. In the other order it would be left true with
        // nothing running.
        TutorialsActivated = true;
        StartHeadOfQueue();
    } else {
        // Queued behind tutorials not shown yet, with nothing running: the rest of the game
        // (hint arrows, the restore panel) must not wait for a tutorial that is not there.
        eng::Log::Info("Tutorial " + NameOf(name) +
                       "can't be started. It depends on the other not shown tutorials");
    }
}

void MainTutorialsManager::StartHeadOfQueue() {
    if (tutorialsQueueList.empty()) {
        return;
    }
    const Node* head = tutorialsQueueList.front();
    // Removed before it is started: InitializeTutorial may finish the tutorial at once, and
    // CompleteTutorial then looks at the front for the next one.
    tutorialsQueueList.pop_front();
    InitializeTutorial(*head);
}

// The pointer leads into the player's own list, so use it at once and do not keep it: a record
// added by AddNewTutorialToUserData may move the elements.
rw::profile::UserTutorialsSavingData* MainTutorialsManager::FindRecord(TutorialNames name) const {
    rw::profile::UserData* player = Player();
    if (!player) {
        return nullptr;
    }
    for (Saving& record : player->tutorialsSavingData) {
        if (record.tutorialName == name) {
            return &record;
        }
    }
    return nullptr;
}

// Not a pure query: a name without a record gets one, marked NotShown with step 0. Without a
// player nothing is stored and the answer is false. Use IsTutorialShown where the save must stay
// untouched.
bool MainTutorialsManager::CheckToShownTutorial(TutorialNames name) {
    Saving* record = FindRecord(name);
    if (!record) {
        AddNewTutorialToUserData(name);
        return false;
    }
    // The resume index is read when the node starts, not here: this is also a query while
    // another tutorial runs.
    return record->tutorialState == SavedState::Shown;
}

// Reads only. An unknown name or a missing player gives false, and no record is created.
bool MainTutorialsManager::IsTutorialShown(TutorialNames name) const {
    rw::profile::UserData* player = Player();
    if (!player) {
        return false;
    }
    return std::any_of(
        player->tutorialsSavingData.begin(), player->tutorialsSavingData.end(),
        [name](const Saving& r) { return r.tutorialName == name && r.tutorialState == SavedState::Shown; });
}

TutorialNames MainTutorialsManager::GetCurrentTutorialName() const {
    return currentTutorial ? currentTutorial->tutorialName : TutorialNames::none;
}

// Only nodes that start on a shown dialogue have an extra requirement. If the dialogueShown hook
// is not set, the requirement counts as not met and the tutorial does not start.
bool MainTutorialsManager::CheckAdditionalStartRequierements(const Node& node) const {
    if (node.tutorialStartCondition != StartCondition::ShownDialogue) {
        return true;
    }
    const TutorialsHooks& hooks = Hooks();
    if (hooks.dialogueShown && hooks.dialogueShown(node.dialogueName)) {
        return true;
    }
    eng::Log::Info("Can't start tutorial " + NameOf(node.tutorialName) +
                   ";TutorialStartCondition.ShownDialogue.CheckDialoguesData is false.");
    return false;
}

// One shown dependency is enough: with {A, B} and only B shown the result is true. An empty list
// puts no condition on the node, and a name without a record counts as not shown.
bool MainTutorialsManager::CheckDependsOnTutorials(const Node& node) const {
    if (node.dependsOnTutorials.empty()) {
        return true;
    }
    for (TutorialNames name : node.dependsOnTutorials) {
        if (Saving* record = FindRecord(name); record && record->tutorialState == SavedState::Shown) {
            return true;
        }
    }
    return false;
}

// Rebuilds the queue around an interruption and parks the running tutorial. With C running, a
// queue of [A, N] and N wanted, the result is [N, C, A]; if the name is in neither list it is [C,
// A], so C itself comes next. The caller has to start the head.
void MainTutorialsManager::SetTutorialPriority(TutorialNames name) {
    if (!currentTutorial) {
        return;
    }
    std::deque<const Node*> queue;
    const Node* wanted = nullptr;
    for (const Node* node : tutorialsByEventQueueList) {
        if (node->tutorialName == name) {
            wanted = node;
            break;
        }
    }
    if (!wanted) {
        for (const Node* node : tutorialsQueueList) {
            if (node->tutorialName == name) {
                wanted = node;
                break;
            }
        }
    }
    if (wanted) {
        queue.push_back(wanted);
    }
    if (std::find(queue.begin(), queue.end(), currentTutorial) == queue.end()) {
        queue.push_back(currentTutorial);
    }
    for (const Node* node : tutorialsQueueList) {
        if (std::find(queue.begin(), queue.end(), node) == queue.end()) {
            queue.push_back(node);
        }
    }
    tutorialsQueueList = std::move(queue);

    // The interrupted step is taken down (its listeners could otherwise end a step of the
    // interrupting tutorial) and started again when its tutorial resumes.
    EndStep();
    // The position is saved for an exact resume. currentAction is kept apart from the queue
    // because it was already popped from it. There is one such slot: a second interruption
    // overwrites it, and the tutorial parked earlier then resumes from the nextActionID in its
    // save record.
    prevActionsQueue = std::move(currentActionsQueue);
    prevAction = currentAction;
    prevTutorialName = currentTutorial->tutorialName;
    prevActionID = currentActionID;
    currentActionsQueue.clear();
    currentTutorial = nullptr;
    currentAction = nullptr;
    currentActionID = 0;
}

// Affects waiting tutorials only; a running one with this name goes on. With makeShown the save
// record, if there is one, is marked without raising the shown event.
void MainTutorialsManager::RemoveTutorialFromQueue(TutorialNames name, bool makeShown) {
    std::deque<const Node*> kept;
    for (const Node* node : tutorialsQueueList) {
        if (node->tutorialName != name) {
            kept.push_back(node);
        }
    }
    tutorialsQueueList = std::move(kept);
    if (makeShown) {
        AddShownTutorialToUserData(name);
    }
}

// Runs a quest's tutorial and reports to the caller when the tutorials are done. A name that is
// unknown, already shown or not started by a finished quest calls back at once, so the caller is
// not left waiting.
void MainTutorialsManager::StartTutorialByQuest(std::function<void()> callback, TutorialNames name) {
    const Node* found = nullptr;
    if (mainTutorialsDataSO) {
        for (const Node& node : mainTutorialsDataSO->tutorials) {
            if (node.tutorialStartCondition == StartCondition::FinishedQuest && node.tutorialName == name &&
                !CheckToShownTutorial(name)) {
                found = &node;
                break;
            }
        }
    }
    if (!found) {
        eng::Log::Info(std::string(QuestNotFoundText) + NameOf(name));
        if (callback) {
            callback();
        }
        return;
    }
    // The callback runs once: when the queue runs empty, or at once when the quest's tutorial
    // is left queued behind tutorials not shown yet while none runs (the queue would never
    // report empty, and the quest panel would wait for good).
    auto called = std::make_shared<bool>(false);
    // Copies of this lambda are used by the listener and by the direct call below, so the flag is
    // shared between them; a plain bool captured by value would let both run the callback.
    auto once = [callback, called] {
        if (*called) {
            return;
        }
        *called = true;
        if (callback) {
            callback();
        }
    };
    // Subscribed before the request, because the tutorial can start, finish and empty the queue
    // inside ShowTutorial.
    ListenForScene(EventManager::OnTutorialsQueueIsEmpty, [once](const EventDataPtr&) {
        once();
        return true;
    });
    ShowTutorial(name);
    if (!currentTutorial && !*called) {
        eng::Log::Info(std::string(QuestBlockedText) + NameOf(name));
        // The listener stays subscribed after this. When the queue does run empty later, it finds
        // the flag set, does nothing and removes itself.
        once();
    }
}

// --- queries

bool MainTutorialsManager::GetAllowToShowHints() const {
    if (std::any_of(hintEffects.begin(), hintEffects.end(),
                    [](const auto& h) { return h.Get() != nullptr; })) {
        return false;
    }
    if (!TutorialsActivated || !currentAction ||
        currentAction->tutorialActionType != TutorialActionType::gameBoard) {
        return true;
    }
    // Hints stay on for the conditions listed here and are off for the others, so a new
    // BoardCondition value blocks hints during its step until it is added to this list.
    switch (currentAction->gameBoardData.condition) {
    case BoardCondition::WithoutMatchedTiles:
    case BoardCondition::Match3:
    case BoardCondition::Match4:
    case BoardCondition::Match5:
    case BoardCondition::MatchChains:
    case BoardCondition::MatchRocks:
    case BoardCondition::MatchBomb:
    case BoardCondition::MatchAmphora:
    case BoardCondition::MatchGoldTiles:
    case BoardCondition::NotClearedGoldTilesOnSpecificArea:
    case BoardCondition::WithoutClearedCells:
    case BoardCondition::WithoutClearedIce:
        return true;
    default:
        return false;
    }
}

// True only during a board step with a listed condition in a tutorial that began at level start.
// The same kind of step in a tutorial started by an event does not count.
bool MainTutorialsManager::IsLinearTutorial() const {
    return currentTutorial && currentTutorial->tutorialStartCondition == StartCondition::AtStart &&
           currentAction && currentAction->tutorialActionType == TutorialActionType::gameBoard &&
           IsLinearCondition(currentAction->gameBoardData.condition);
}

bool MainTutorialsManager::IsLinearCondition(BoardCondition condition) const {
    return std::find(liniarGameBoardTutorials.begin(), liniarGameBoardTutorials.end(), condition) !=
           liniarGameBoardTutorials.end();
}

// During a linear step windows are refused, except while allowShowingWindowByTutorials is raised.
// CheckActionRequirement raises it when it opens a window for a step and lowers it when that
// window has opened.
bool MainTutorialsManager::GetAllowToOpenWindow() const {
    if (!currentTutorial || !IsLinearTutorial()) {
        return true;
    }
    return allowShowingWindowByTutorials;
}

// --- the runner

void MainTutorialsManager::InitializeTutorial(const Node& node) {
    currentTutorial = &node;
    if (auto event = StartAnalytics(node.tutorialName)) {
        if (rw::profile::UserData* player = Player()) {
            player->AddAnalyticsEvent(*event, false, false);
        }
    }
    // A tutorial that was interrupted gets back its exact step and remaining steps, and the
    // parking slot is then emptied. The check is by name, so starting some other tutorial in
    // between leaves the slot as it is.
    if (prevTutorialName != TutorialNames::none && node.tutorialName == prevTutorialName) {
        currentActionsQueue = std::move(prevActionsQueue);
        currentAction = prevAction;
        currentActionID = prevActionID;
        prevActionsQueue.clear();
        prevAction = nullptr;
        prevTutorialName = TutorialNames::none;
        prevActionID = 0;
    } else {
        const int count = static_cast<int>(node.tutorialsActions.size());
        // A node without steps still raises the started event and is completed, so that the queue
        // moves on. The return is needed because CompleteTutorial may already have started the
        // next tutorial.
        if (count == 0) {
            eng::Log::Warning(std::string(EmptyNodeText) + NameOf(node.tutorialName));
            EventManager::Current().CallOnTutorialStarted(nullptr);
            CompleteTutorial();
            return;
        }
        int start = 0;
        if (Saving* record = FindRecord(node.tutorialName)) {
            start = record->nextActionID;
        }
        if (start < 0 || start >= count) {
            // A broken save must not skip the tutorial or run past its end: its last step runs.
            eng::Log::Warning(std::string(ResumeClampedText) + NameOf(node.tutorialName) + " step " +
                              std::to_string(start) + " of " + std::to_string(count));
            start = start < 0 ? 0 : count - 1;
        }
        currentActionID = start;
        currentActionsQueue.clear();
        // Queues the steps from the saved index on, and the first is then popped as the current
        // one. With 4 steps and nextActionID 2, step 2 becomes current and step 3 remains; an
        // index of 5 becomes 3, and -1 becomes 0.
        for (int i = start; i < count; ++i) {
            currentActionsQueue.push_back(&node.tutorialsActions[static_cast<size_t>(i)]);
        }
        currentAction = currentActionsQueue.front();
        currentActionsQueue.pop_front();
    }
    EventManager::Current().CallOnTutorialStarted(nullptr);
    // Handlers of the started event may have ended or interrupted this tutorial. In that case
    // currentTutorial has changed, and starting a step from here would interfere with its
    // successor.
    if (currentTutorial == &node) {
        StartNextAction();
    }
}

void MainTutorialsManager::StartNextAction() {
    if (!currentAction) {
        return;
    }
    // Gives this attempt its own number before the requirement is checked. EndStep raises the
    // number again, so a continuation that arrives after the step has ended no longer matches and
    // is dropped.
    const uint64_t run = ++_stepRun;
    CheckActionRequirement([this, run] {
        if (run != _stepRun) {
            return;
        }
        RunStep();
        // A step that shows the move to make takes the place of the board's hint outlines.
        GameManager* gm = LiveRoot();
        rw::board::MatchManager* manager =
            gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
        rw::board::MatchBoard* board = manager ? manager->GetBoard() : nullptr;
        // Only a board whose rules are a MatchStrategy has these outlines; with other rules, or no
        // board, the cast gives null and nothing is done.
        if (auto* rules = board ? dynamic_cast<rw::rules::MatchStrategy*>(board->MatchCore.get()) : nullptr) {
            rules->TryToDisableHintsAroundCells();
        }
    });
}

void MainTutorialsManager::RunStep() {
    // A step already running is not replaced, so a continuation called twice cannot create a
    // second action for the same step.
    if (!currentAction || _step) {
        return;
    }
    // No action object is made for this type. The step stays current until CompleteAction is
    // called, which then advances directly because _step is null.
    if (currentAction->tutorialActionType == TutorialActionType::none) {
        return;
    }
    std::unique_ptr<TutorialAction> step = TutorialActionRegistry::Create(*currentAction);
    if (!step) {
        // A step nothing can run would hold the player forever: it is passed over.
        eng::Log::Warning(std::string(NoStepText) +
                          std::to_string(static_cast<int>(currentAction->tutorialActionType)) + " kind " +
                          std::to_string(TutorialActionRegistry::KindOf(*currentAction)) + " in " +
                          NameOf(GetCurrentTutorialName()) + "; the step is skipped");
        // With no _step set this goes straight to Advance. If several steps in a row cannot run,
        // the calls nest until one starts or the tutorial completes.
        CompleteAction();
        return;
    }
    // These fields and _step are set before Start, because a step may complete inside Start.
    // Complete needs _director, and OnStepCompleted accepts only the object held in _step.
    step->_director = this;
    step->_step = currentAction;
    step->_node = currentTutorial;
    _step = std::move(step);
    TutorialAction* started = _step.get();
    // Called through a raw pointer because _step may be moved away during Start. The object itself
    // lives on in _retiredSteps until the next Update.
    started->Start();
}

void MainTutorialsManager::AddStepCleanup(std::function<void()> cleanup) {
    _stepCleanups.push_back(std::move(cleanup));
}

// Ties a subscription to the current step. The cleanup's capture is what keeps the listener alive,
// so it ends when the handler returns true or when EndStep runs the cleanups.
void MainTutorialsManager::ListenForStep(core::EventChannel& channel,
                                         std::function<bool(const EventDataPtr&)> handler) {
    auto listener = std::make_shared<Listener>(channel, std::move(handler));
    AddStepCleanup([listener] { listener->Remove(); });
}

void MainTutorialsManager::EndStep() {
    // Raised before the cleanups run, so a callback they set off already counts as stale. Calling
    // EndStep with no step running is allowed and still cancels a requirement that is being waited
    // for.
    ++_stepRun;
    // The list is moved to a local first, so a cleanup that registers another or comes back to
    // EndStep does not change the vector being walked.
    std::vector<std::function<void()>> cleanups = std::move(_stepCleanups);
    _stepCleanups.clear();
    for (auto& cleanup : cleanups) {
        cleanup();
    }
    if (_step) {
        std::unique_ptr<TutorialAction> step = std::move(_step);
        // Set before Destroy so that a Complete called during the teardown does nothing and cannot
        // advance the tutorial twice.
        step->_finished = true;
        step->Destroy();
        // Freed after the frame: the step may still be inside its own call.
        _retiredSteps.push_back(std::move(step));
    }
}

void MainTutorialsManager::OnStepCompleted(TutorialAction& step) {
    // Accepts a report only from the running step. One from a step already retired is ignored, as
    // it would skip its successor.
    if (&step != _step.get()) {
        return;
    }
    Advance();
}

// Ends the current step from outside. A running action goes through its own Complete so that its
// finished flag is set. While the requirement is still being waited for there is no action yet,
// and the tutorial moves on directly.
void MainTutorialsManager::CompleteAction() {
    if (_step) {
        _step->Complete();
        return;
    }
    Advance();
}

void MainTutorialsManager::Advance() {
    EndStep();
    if (!currentTutorial) {
        return;
    }
    if (currentActionsQueue.empty()) {
        CompleteTutorial();
        return;
    }
    currentAction = currentActionsQueue.front();
    currentActionsQueue.pop_front();
    // Raised together with each pop, so currentActionID is the index of currentAction in the node.
    // After starting at step 2 of 4, one advance makes step 3 current and stores 3 in the record.
    ++currentActionID;
    // Stored before the step starts, so a tutorial broken off during the step begins again with
    // that step and not with the one before.
    PreSaveTutorialsData();
    StartNextAction();
}

void MainTutorialsManager::PreSaveTutorialsData() {
    if (!currentTutorial) {
        return;
    }
    if (Saving* record = FindRecord(currentTutorial->tutorialName)) {
        record->nextActionID = currentActionID;
    }
}

void MainTutorialsManager::CompleteTutorial() {
    EndStep();
    currentActionID = 0;
    // Must come before currentTutorial is cleared, since the overload without arguments reads the
    // name and flags from it.
    AddShownTutorialToUserData();
    currentTutorial = nullptr;
    currentAction = nullptr;
    currentActionsQueue.clear();

    // If the next node may start, the board state and TutorialsActivated are left as they are, so
    // nothing is released between two tutorials that follow each other.
    if (!tutorialsQueueList.empty() && CheckDependsOnTutorials(*tutorialsQueueList.front())) {
        StartHeadOfQueue();
        return;
    }
    // Nothing can start now (the queue is empty, or its head waits for tutorials not shown
    // yet, and stays queued): free the board and hand the start-up chain on.
    if (tutorialsQueueList.empty()) {
        eng::Log::Info(QueueEmptyText);
    } else {
        eng::Log::Info(std::string(QueueBlockedText) + NameOf(tutorialsQueueList.front()->tutorialName));
    }
    TutorialsActivated = false;
    GameplayIsBlocked = false;
    // The state is reset before this event, so handlers such as the one from StartTutorialByQuest
    // already see the board released and no tutorial running.
    EventManager::Current().CallOnTutorialsQueueIsEmpty(nullptr);
    runNextChain = true;
}

void MainTutorialsManager::AddShownTutorialToUserData() {
    if (!currentTutorial) {
        eng::Log::Error(NoCurrentText);
        return;
    }
    rw::profile::UserData* player = Player();
    // A repeatable tutorial keeps its NotShown state, so ShowTutorial accepts it again the next
    // time it is requested.
    if (currentTutorial->repeatable) {
        return;
    }
    // On levels 5 to 8 this tutorial runs without being marked, so it can come up again. On level
    // 4 or 9 it falls through and is saved as shown.
    if (currentTutorial->tutorialStartCondition == StartCondition::LevelCompletionBarIsShown && player &&
        player->CurrentLevelNumber > 4 && player->CurrentLevelNumber <= 8) {
        return;
    }
    Saving* record = FindRecord(currentTutorial->tutorialName);
    if (!record) {
        return;
    }
    record->tutorialState = SavedState::Shown;
    auto data = Payload("OnTutorialIsShown");
    data->Set(Keys::tutorial, currentTutorial->tutorialName);
    EventManager::Current().CallOnTutorialIsShown(data);
}

// Marks the record of a named tutorial without raising OnTutorialIsShown, unlike the overload for
// the current one. A name without a record is left alone.
void MainTutorialsManager::AddShownTutorialToUserData(TutorialNames name) {
    if (Saving* record = FindRecord(name)) {
        record->tutorialState = SavedState::Shown;
    }
}

// Adds without looking for an existing record. CheckToShownTutorial calls it only after finding
// none, which keeps one record per name.
void MainTutorialsManager::AddNewTutorialToUserData(TutorialNames name) {
    if (rw::profile::UserData* player = Player()) {
        player->tutorialsSavingData.push_back(Saving{name, SavedState::NotShown, 0});
    }
}

void MainTutorialsManager::CalllClickCatcher() {
    EventManager::Current().CallOnWindowFaderNeeded(nullptr);
}

// --- requirements and callbacks

void MainTutorialsManager::CheckActionRequirement(std::function<void()> continuation) {
    if (!currentAction) {
        return;
    }
    // Taken after StartNextAction has raised the number. A skip that arrives once the step has
    // ended would otherwise complete whichever step is current by then.
    const uint64_t run = _stepRun;
    // Skips the action (a requirement found it needless); only while it is still the one.
    auto skip = [this, run] {
        if (run == _stepRun) {
            CompleteAction();
        }
    };
    auto onEvent = [this, continuation](core::EventChannel& channel) {
        ListenForStep(channel, [continuation](const EventDataPtr&) {
            continuation();
            return true;
        });
    };
    // Opens a window and continues once it is up. The listener is added before the request because
    // the window may open inside that call. The permission flag is raised for the duration so that
    // GetAllowToOpenWindow does not refuse the request during a linear step.
    auto openAndWait = [this, continuation](FORM_ID form, std::function<void(EventData&)> fill) {
        allowShowingWindowByTutorials = true;
        ListenForStep(EventManager::OnOpenedWindowEvent, [this, form, continuation](const EventDataPtr& ob) {
            if (FormOf(ob) != form) {
                return false;
            }
            // Lowered before the continuation so that the step starts with windows refused again.
            // Other windows opening in the meantime leave the flag and the wait as they are.
            allowShowingWindowByTutorials = false;
            continuation();
            return true;
        });
        auto data = Payload("OnOpenFormNeededEvent");
        data->Set(Keys::form, form);
        if (fill) {
            fill(*data);
        }
        EventManager::Current().CallOnOpenFormNeededEvent(data);
    };

    switch (currentAction->actionRequirement) {
    case Requirement::none:
        continuation();
        return;
    case Requirement::OpenedShop:
        if (IsWindowOpen(FORM_ID::SHOP)) {
            continuation();
            return;
        }
        // Added before the request goes out, since the shop may report its opening during the
        // call. Only the shop's own form ends the wait.
        ListenForStep(EventManager::OnOpenedWindowEvent, [continuation](const EventDataPtr& ob) {
            if (FormOf(ob) != FORM_ID::SHOP) {
                return false;
            }
            continuation();
            return true;
        });
        {
            auto data = Payload("OnOpenFormNeededEvent");
            data->Set(Keys::form, FORM_ID::SHOP).Set(Keys::tab, "gold");
            EventManager::Current().CallOnOpenFormNeededEvent(data);
        }
        CalllClickCatcher();
        return;
    case Requirement::OpenedDonkeyItemsPanel:
        if (IsPopUpOpen("DonkeyItemsPanel")) {
            continuation();
            return;
        }
        ListenForStep(EventManager::OnOpenedWindowEvent, [continuation, skip](const EventDataPtr& ob) {
            // The next window to open decides: the donkey panel lets the step run, and another one
            // means the panel did not come, so the step is skipped and the tutorial is not held
            // up.
            if (FormOf(ob) == FORM_ID::DONKEY_ITEMS_PANEL) {
                continuation();
            } else {
                skip();
            }
            return true;
        });
        {
            auto data = Payload("OnExecuteScriptFunctionByEventRequest");
            data->Set(Keys::tutorial, "DonkeyItemsPanel");
            EventManager::Current().CallOnExecuteScriptFunctionByEventRequest(data);
        }
        return;
    case Requirement::TriggeredUpgradeUIElement: {
        const std::string* upgrade = nullptr;
        // The upgrade's name is looked for in all steps of the tutorial, because the step with
        // this requirement need not be the purchase step that carries it. The first non-empty name
        // is used.
        for (const TutorialStep& step : currentTutorial->tutorialsActions) {
            if (step.tutorialActionType == TutorialActionType::custom &&
                step.customTutorialData.customActionType ==
                    TutorialNodeData::CustomActionType::UpgradePurchasing &&
                !step.customTutorialData.upgradeName.empty()) {
                upgrade = &step.customTutorialData.upgradeName;
                break;
            }
        }
        if (!upgrade) {
            // Nothing to trigger: the step runs as it is.
            continuation();
            return;
        }
        const TutorialsHooks& hooks = Hooks();
        std::optional<int> state =
            hooks.upgradeElementState ? hooks.upgradeElementState(*upgrade) : std::nullopt;
        // States 2 and 3 mean there is nothing left to trigger, so the step is skipped. Without
        // the hook, or when it gives no state, the upgrade is treated as still open and the step
        // goes on.
        if (state && (*state == 3 || *state == 2)) {
            eng::Log::Info(UpgradeBoughtText);
            skip();
            return;
        }
        if (hooks.triggerUpgradeElement) {
            hooks.triggerUpgradeElement(*upgrade);
        }
        continuation();
        return;
    }
    case Requirement::OpenedPowerupBuyWindow:
        if (IsWindowOpen(FORM_ID::POWERUP_BUY)) {
            continuation();
            return;
        }
        openAndWait(FORM_ID::POWERUP_BUY,
                    [this](EventData& data) { data.Set(Keys::powerup, currentAction->uiData.powerUpType); });
        return;
    case Requirement::OpenedSlotMachineWindow:
        if (IsWindowOpen(FORM_ID::SLOT_MACHINE)) {
            continuation();
            return;
        }
        openAndWait(FORM_ID::SLOT_MACHINE, {});
        return;
    case Requirement::ClosedStealResultPopup:
        // Unlike the window cases above, there is no look at the present state here: the step
        // waits for the next event on the channel.
        onEvent(EventManager::OnStealResultPopupClosed);
        return;
    case Requirement::BattleStealButtonActive: {
        rw::profile::UserData* player = Player();
        // The wait applies to one level only. On others, or without a player, the step goes on at
        // once.
        if (!player || player->CurrentLevelNumber != StealTutorialLevel) {
            continuation();
            return;
        }
        StartCoroutine(WaitForStealButton(continuation, run));
        return;
    }
    case Requirement::MineCartWindowShowed:
        onEvent(EventManager::OnMineCartWindowShowed);
        return;
    case Requirement::OpenedDonkeyEnergyPopup:
        if (IsPopUpOpen("DonkeyEnergyInfoPopup")) {
            continuation();
            return;
        }
        // Subscribed before the pop-up is requested on the next line, in case it reports itself
        // during that call.
        onEvent(EventManager::OnDonkeyEnergyPopupTurnedOn);
        EventManager::Current().CallOnDonkeyEnergyPopupNeeded(nullptr);
        return;
    case Requirement::BingoBallDrops:
        ListenForStep(EventManager::OnBingoBallDrops, [continuation](const EventDataPtr&) {
            // The bingo activity is switched off before the step starts, so that it does not go on
            // while the step is shown.
            auto data = Payload("OnBingoActivityChangeNeeded");
            data->Set(Keys::activity, false);
            EventManager::Current().CallOnBingoActivityChangeNeeded(data);
            continuation();
            return true;
        });
        return;
    case Requirement::OpenedMinigameWindow:
        onEvent(EventManager::OnMinigameCreated);
        return;
    case Requirement::OpenedTrophyWindow:
        onEvent(EventManager::OnTrophyWindowShowed);
        return;
    }
    // Reached only by a value that has no case above; the step then runs without a requirement
    // instead of stalling the tutorial.
    continuation();
}

// Has three answers: nullopt when there is no visible button, false when it is visible but cannot
// be pressed yet, and true when it can. WaitForStealButton keeps waiting only on false.
std::optional<bool> MainTutorialsManager::StealButtonUsable() const {
    if (Hooks().stealButtonUsable) {
        return Hooks().stealButtonUsable();
    }
    if (!eng::Engine::HasCurrent()) {
        return std::nullopt;
    }
    hud::BattleSteal* steal = eng::Engine::Current().FindObjectOfType<hud::BattleSteal>();
    eng::Button* button = steal ? steal->StealButton.Get() : nullptr;
    if (!button || !button->gameObject().activeInHierarchy()) {
        return std::nullopt;
    }
    return button->IsInteractable();
}

eng::Routine MainTutorialsManager::WaitForStealButton(std::function<void()> continuation, uint64_t run) {
    // The step goes on once the player can press the steal button; a battle without a usable
    // button to wait for (none on screen) goes on at once.
    while (run == _stepRun) {
        std::optional<bool> usable = StealButtonUsable();
        if (!usable || *usable) {
            continuation();
            co_return;
        }
        // Checks again in the next frame. The loop's condition is tested first, so the routine
        // ends quietly if the step was ended or interrupted meanwhile.
        co_await eng::NextFrame{};
    }
}

// Arranges for completion to run when the step's awaited action happens. Each wait also registers
// its own removal with the step, so ending the step early leaves no listener on the button, window
// or event.
void MainTutorialsManager::WaitForCallback(CallBackType type, eng::GameObject* target,
                                           std::function<void()> completion) {
    const uint64_t run = _stepRun;
    // Shared because the lambda below is copied into several handlers; each copy must see that one
    // of them has already fired.
    auto fired = std::make_shared<bool>(false);
    // The completion runs once, and only while the step that asked is still running.
    auto once = [this, run, fired, completion = std::move(completion)] {
        if (*fired || run != _stepRun) {
            return;
        }
        *fired = true;
        if (completion) {
            completion();
        }
    };
    const TutorialNodeData::TutorialUIData* ui = currentAction ? &currentAction->uiData : nullptr;
    const FORM_ID form = ui ? ui->formID : FORM_ID::NONE;
    const bool onTarget =
        ui && ui->callbackWindowType ==
                  TutorialNodeData::MainTutorialDataContainer::CallbackWindowType::SelectedAsTargetWindow;
    using Response = ui::TutorialCallbackResponse<ui::WindowCallbackData>;
    auto onWindow = [this, target, once](std::function<bool(const Response&)> accept) {
        ui::BaseUIController* window = WindowOf(target);
        if (!window) {
            eng::Log::Warning("Tutorial step waits for a window but its target has none");
            return;
        }
        // Held as a handle because the window may be destroyed before the response or the cleanup
        // comes.
        eng::Handle<ui::BaseUIController> handle(window);
        window->SetCallbackAction(true, [handle, accept, once](const Response& response) {
            if (!accept(response)) {
                return;
            }
            // The callback is taken off before once runs. once can end this step and start the
            // next, which may store its own callback on the same window, and clearing afterwards
            // would wipe that one out.
            if (ui::BaseUIController* w = handle.Get()) {
                w->SetCallbackAction(false, {});
            }
            once();
        });
        AddStepCleanup([handle] {
            if (ui::BaseUIController* w = handle.Get()) {
                w->SetCallbackAction(false, {});
            }
        });
    };

    switch (type) {
    case CallBackType::ClickBtnCallback: {
        eng::Button* button = target ? target->GetComponent<eng::Button>() : nullptr;
        if (!button) {
            eng::Log::Warning("Tutorial step waits for a click but its target has no button");
            return;
        }
        eng::Handle<eng::Button> handle(button);
        // The handler needs its own id to remove itself, but the id is known only after
        // AddListener returns, so both share this cell. A value of -1 means not registered, which
        // keeps the handler and the cleanup from removing it twice.
        auto id = std::make_shared<int>(-1);
        *id = button->onClick.AddListener([handle, id, once] {
            if (eng::Button* b = handle.Get(); b && *id >= 0) {
                b->onClick.RemoveListener(*id);
                *id = -1;
            }
            once();
        });
        AddStepCleanup([handle, id] {
            if (eng::Button* b = handle.Get(); b && *id >= 0) {
                b->onClick.RemoveListener(*id);
                *id = -1;
            }
        });
        return;
    }
    case CallBackType::OpenedWindow:
        if (onTarget) {
            // On the target's own window the first response of whatever status counts. Without
            // that setting, the opened event must name the form given in the step.
            onWindow([](const Response&) { return true; });
        } else {
            ListenForStep(EventManager::OnOpenedWindowEvent, [form, once](const EventDataPtr& ob) {
                if (FormOf(ob) != form) {
                    return false;
                }
                once();
                return true;
            });
        }
        return;
    case CallBackType::ClosedWindow:
        if (onTarget) {
            onWindow([](const Response& r) { return r.Status == ui::CallBackResult::Success; });
        } else {
            // Passes on to the overload without a target, which handles standard game flow windows
            // by their form. The guarded once goes along, so the completion still runs a single
            // time.
            WaitForCallback(type, std::move(once));
        }
        return;
    case CallBackType::TutorialWindowClosed:
        // Success alone is not enough here: the response must also say that the window was closed,
        // as a window may report other successful actions first.
        onWindow([](const Response& r) {
            return r.Status == ui::CallBackResult::Success &&
                   r.Result.windowAction == ui::WindowCallbackData::WindowAction::Closed;
        });
        return;
    case CallBackType::CustomWindowAction:
        // Completes inside this very call, so the calling step may already be finished when
        // WaitForCallback returns.
        once();
        return;
    case CallBackType::ShopItemPurchased:
        ListenForStep(EventManager::OnShopItemPurchased, [once](const EventDataPtr&) {
            once();
            return true;
        });
        return;
    case CallBackType::CustomAction:
    case CallBackType::PopUpClosed:
        // The step completes itself.
        return;
    }
}

void MainTutorialsManager::WaitForCallback(CallBackType type, std::function<void()> completion) {
    const bool standard =
        currentAction &&
        currentAction->uiData.callbackWindowType ==
            TutorialNodeData::MainTutorialDataContainer::CallbackWindowType::StandardGameFlowWindow;
    // Only the closing of a standard game flow window is handled. For other combinations nothing
    // is registered and the completion is dropped.
    if (type != CallBackType::ClosedWindow || !standard) {
        return;
    }
    const uint64_t run = _stepRun;
    const FORM_ID form = currentAction->uiData.formID;
    ListenForStep(EventManager::OnHideWindowEvent, [this, run, form, completion](const EventDataPtr& ob) {
        if (FormOf(ob) != form) {
            return false;
        }
        // This overload can be called directly with a plain completion, so it checks for itself
        // that the step which asked is still the running one.
        if (run == _stepRun && completion) {
            completion();
        }
        return true;
    });
}

} // namespace rw::tutorials
