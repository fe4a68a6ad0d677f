// The director's UI steps and the visuals other steps borrow from it: pointer arrows, the
// tutorial window, info pop-ups, the UI fader, and the shop slot a guided purchase points at.
//
// Every object a UI step puts up is registered with the running step (AddStepCleanup), so the
// step's end takes it down whether the step completed or was interrupted; the completion of a
// step does the same teardown first, in the order the player sees it, then completes. A step
// that ends during its own set-up (an arrow without target, an empty pop-up path) stops there:
// nothing of it is registered afterwards, so no wait of it outlives it.
#include <memory>
#include <string>

#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/SimpleArrow.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "profile/GameDataEnums.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialWindowController.h"
#include "tutorials/UITutorialAction.h"
#include "ui/SimpleInfoPopUp.h"
#include "ui/UIFader.h"

namespace rw::tutorials {

namespace {

using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::UIConsts;
using Node = TutorialNodeData;
using ArrowType = Node::TutorialArrowData::ArrowType;
using UIType = Node::TutorialUIData::TutorialUIType;
using CallBackType = BaseTutorialNodeSO::CallBackType;

// The text appended after this one is the running tutorial's name, as CreateArrow has no name to
// give for a null target.
constexpr const char* ArrowSkippedText = "Arrow actions is skiped. target object is null: ";
constexpr const char* MissingTemplateText = "Tutorial template is not in the scene's template cache: ";
constexpr const char* MissingPopUpTargetText = "Tutorial pop-up target is not found, the step is completed: ";
constexpr const char* NoWindowText = "Tutorial window could not be made, the step is completed";
constexpr const char* NoCustomStepText = "The running tutorial action has no custom visual to show";

// While the game quits this returns nullptr without asking for the instance, so a teardown at that
// time finds no root instead of reaching for the manager.
GameManager* LiveRoot() {
    return GameManager::IsQuitting() ? nullptr : GameManager::Instance();
}

// Null while quitting or before GameFlow is set; FindUnderUI then finds nothing.
eng::GameObject* UIRoot() {
    GameManager* gm = LiveRoot();
    return gm && gm->GameFlow ? gm->GameFlow->GetUICanvas() : nullptr;
}

// The path is relative to the UI canvas. An empty one gives nullptr without a search, so a record
// without a target name is handled like one whose target is missing.
eng::GameObject* FindUnderUI(const std::string& path) {
    eng::GameObject* root = UIRoot();
    if (!root || path.empty()) {
        return nullptr;
    }
    return root->FindChild(path);
}

// A new object from the scene's template cache under `parent`; nullptr (logged) when the cache
// has no such template.
eng::GameObject* CreateFromCache(std::string_view name, eng::GameObject* parent) {
    GameManager* gm = LiveRoot();
    rw::core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    rw::core::UIPrefabCache* cache = helper ? helper->prefabCacheLoader.Get() : nullptr;
    // Each link of the chain may be null and they all end in the one warning below, so that
    // warning also appears when the manager or its helper is gone, not just when the cache lacks
    // the template.
    std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(name) : nullptr;
    if (!tmpl) {
        eng::Log::Warning(std::string(MissingTemplateText) + std::string(name));
        return nullptr;
    }
    return eng::Templates::Instantiate(*tmpl, parent);
}

// The pointer arrow's side, from the tutorial data's direction (an arrow without a direction
// points down at its target).
UIConsts::ArrowType ToArrowType(ArrowType type) {
    switch (type) {
    case ArrowType::ArrowLeft:
        return UIConsts::ArrowType::Left;
    case ArrowType::ArrowUp:
        return UIConsts::ArrowType::Up;
    case ArrowType::ArrowRight:
        return UIConsts::ArrowType::Right;
    case ArrowType::ArrowDown:
    case ArrowType::None:
        break;
    }
    // ArrowDown and None leave the switch by break, so a value outside the listed cases also
    // becomes Down.
    return UIConsts::ArrowType::Down;
}

// Copies the record into the UI layer's own type, so the pop-up does not depend on the tutorial
// data types. The positioning is cast through int: both enums must keep the same numbers, or a
// pop-up lands on the wrong side without any error.
ui::TutorialPopUpData ToPopUpData(const Node::TutorialPopUpData& data) {
    ui::TutorialPopUpData out;
    out.textID = data.textID;
    out.popupPositioning = static_cast<ui::PopupPositioning>(static_cast<int>(data.popupPositioning));
    out.popupOffset = {data.popupOffset.x, data.popupOffset.y};
    out.arrow = data.arrow;
    out.tutorialArrowData.linkedObjectName = data.tutorialArrowData.linkedGameObjectName;
    // This is the raw number of the tutorial data's enum, not the result of ToArrowType, so
    // whoever reads it has to use the tutorial enum's numbering.
    out.tutorialArrowData.arrowType = static_cast<int>(data.tutorialArrowData.arrowType);
    out.tutorialArrowData.offset = {data.tutorialArrowData.offset.x, data.tutorialArrowData.offset.y};
    out.allowCompleteActionByClick = data.allowCompleteActionByClick;
    out.closeOnAnyClick = data.closeOnAnyClick;
    out.parametrVariable = data.parametrVariable;
    return out;
}

// Does nothing when the handle yields no object, which lets the form step call it from both its
// completion and its cleanup without a flag of its own.
void HideArrow(const eng::Handle<eng::GameObject>& arrow) {
    if (eng::GameObject* object = arrow.Get()) {
        if (auto* pointer = object->GetComponent<rw::core::ISimpleArrow>()) {
            pointer->HideArrow();
        }
    }
}

// The object is `container` or lies below it.
bool IsInside(const eng::GameObject& object, const eng::GameObject& container) {
    // The walk starts at the object itself, so an object counts as inside itself. A pop-up step
    // whose callback element is its target therefore does not raise that element twice.
    for (const eng::GameObject* o = &object; o; o = o->parent()) {
        if (o == &container) {
            return true;
        }
    }
    return false;
}

// False once the running step has ended (completed or taken down) after this call.
std::shared_ptr<bool> StepAlive(MainTutorialsManager& director) {
    // The flag is shared between the cleanup and the caller, so it can still be read after the
    // step's cleanups have run. Take it before any call that may complete the step; taken later,
    // it would miss that end.
    auto alive = std::make_shared<bool>(true);
    director.AddStepCleanup([alive] { *alive = false; });
    return alive;
}

bool IsShopPurchaseStep(const MainTutorialsManager& director) {
    const TutorialStep* action = director.currentAction;
    return action && action->tutorialActionType == TutorialActionType::custom &&
           action->customTutorialData.customActionType == Node::CustomActionType::ShopItemPurchasing;
}

// Finds the slot from currentAction at the moment of the call, so it must be asked while the shop
// step is still the running one. A negative shopItemName means that no item is named; otherwise
// the number is turned into its enum name, which the hook looks up.
eng::GameObject* ShopSlotOfCurrentStep(const MainTutorialsManager& director) {
    const TutorialsHooks& hooks = MainTutorialsManager::Hooks();
    const TutorialStep* action = director.currentAction;
    if (!action || !hooks.shopSlot || action->customTutorialData.shopItemName < 0) {
        return nullptr;
    }
    const auto type = static_cast<rw::profile::ShopItemType>(action->customTutorialData.shopItemName);
    return hooks.shopSlot(rw::profile::EnumName(type));
}

// What an arrow step put up.
struct ArrowStepVisuals {
    eng::Handle<eng::GameObject> arrow;
    LiftedElement target;
    eng::Handle<eng::GameObject> blocker;
    LiftedElement blockerLayer;
    // Remembers that this step set ObstaclesIsBlocked, so that TakeDown leaves the flag alone when
    // the step did not touch it.
    bool blockedObstacles = false;
    bool down = false;

    // Reached from the wait's callback and from the step's cleanup, in either order. The flag is
    // set before anything is undone, so a second or nested call returns at once.
    void TakeDown(MainTutorialsManager& director) {
        if (down) {
            return;
        }
        down = true;
        HideArrow(arrow);
        // The blocker is put up only after the target has been raised, so this one check covers
        // the blocker and its layer too.
        if (target.Lifted()) {
            target.Lower();
            blockerLayer.Lower();
            if (eng::GameObject* shade = blocker.Get()) {
                if (auto* fader = shade->GetComponent<ui::UIFader>()) {
                    // A UIFader is asked to hide and is not destroyed here; a blocker without that
                    // component is destroyed outright.
                    fader->Hide();
                } else {
                    eng::Engine::Current().Destroy(shade);
                }
            }
        }
        if (blockedObstacles) {
            director.ObstaclesIsBlocked = false;
        }
    }
};

// What a pop-up step put up.
struct PopUpStepVisuals {
    bool shopStep = false;
    // Held as a handle because the pop-up can close by itself before the step ends. The tap
    // callback also empties it to keep TakeDown from hiding a pop-up that is already about to
    // hide.
    eng::Handle<ui::SimpleInfoPopUp> popUp;
    eng::Handle<eng::GameObject> fader;
    eng::Handle<eng::GameObject> blocker;
    LiftedElement faderLayer;
    LiftedElement popUpLayer;
    LiftedElement targetLayer;
    LiftedElement callbackLayer;
    bool down = false;

    // Runs once, like the arrow step's teardown. The pop-up goes first, then the shade and the
    // raised layers, then the shop slot's tutorial look.
    void TakeDown(MainTutorialsManager& director) {
        if (down) {
            return;
        }
        down = true;
        // A pop-up that has begun to hide is left to finish; a second HidePopUp is not sent to it.
        if (ui::SimpleInfoPopUp* shown = popUp.Get(); shown && !shown->startedHiding) {
            shown->HidePopUp();
        }
        // The pop-up's own layer goes with the pop-up.
        if (faderLayer.Lifted()) {
            // A lifted fader layer marks a step set up with a fader. The blocker branch below
            // belongs to the other set-up, and a step uses at most one of them.
            faderLayer.Lower();
            targetLayer.Lower();
            callbackLayer.Lower();
            if (eng::GameObject* shade = fader.Get()) {
                if (auto* uiFader = shade->GetComponent<ui::UIFader>()) {
                    uiFader->Hide();
                } else {
                    eng::Engine::Current().Destroy(shade);
                }
            }
        } else if (blocker || callbackLayer.Lifted()) {
            // Either sign is enough to get here: the element to press is raised even when the
            // blocker could not be made, and it still has to be lowered.
            if (eng::GameObject* wall = blocker.Get()) {
                eng::Engine::Current().Destroy(wall);
            }
            callbackLayer.Lower();
        }
        if (shopStep) {
            const TutorialsHooks& hooks = MainTutorialsManager::Hooks();
            // currentAction is read without a check in the call below, because
            // ShopSlotOfCurrentStep returns a slot only when there is an action.
            if (eng::GameObject* slot = ShopSlotOfCurrentStep(director); slot && hooks.shopSlotTutorialLook) {
                hooks.shopSlotTutorialLook(slot, director.currentAction->customTutorialData.slotSaleType, false);
            }
        }
    }
};

// Ends a pop-up step: its visuals go, the guided shop slot is given back, a bingo step lets the
// bingo run again, and the action completes.
void FinishPopUpAction(MainTutorialsManager& director, PopUpStepVisuals& visuals) {
    // This comes before CompleteAction because the teardown finds the shop slot through
    // currentAction, which must still be the step that is ending.
    visuals.TakeDown(director);
    const TutorialStep* action = director.currentAction;
    // Only a finished step sends this event; an interrupted one goes through TakeDown alone. With
    // activity set to true the bingo is asked to run again before the next step can start.
    if (action && action->actionRequirement == Node::MainTutorialDataContainer::ActionRequirement::BingoBallDrops) {
        auto data = std::make_shared<rw::core::EventData>("OnBingoActivityChangeNeeded");
        data->Set(rw::core::EventKeys::activity, true);
        EventManager::Current().CallOnBingoActivityChangeNeeded(data);
    }
    director.CompleteAction();
}

// Points an arrow at an element and waits for that element's callback. When other elements are to
// be blocked, a shade is put over the UI and the target and the arrow are raised above it.
void ConfigureUIArrowForTutorialAction(MainTutorialsManager& director, const Node::TutorialUIData& data) {
    const Node::TutorialArrowData& arrowData = data.arrowData;
    eng::GameObject* target = FindUnderUI(arrowData.linkedGameObjectName);
    // Taken before CreateArrow, which completes the step itself when the target is null.
    auto alive = StepAlive(director);
    eng::GameObject* arrow = director.CreateArrow(target, arrowData.arrowType, arrowData.offset, true, true);
    if (!target || !*alive) {
        // CreateArrow has completed the step.
        return;
    }
    auto visuals = std::make_shared<ArrowStepVisuals>();
    // The arrow can be null here when its template is missing. The step goes on without it and
    // still waits on the target.
    visuals->arrow = arrow;
    if (arrowData.blockOtherUIElements || arrowData.fader) {
        // The target gets ElementOrder and the shade DimmingOrder, which keeps the target in front
        // of the shade. With both flags set the fader is used and no blocker is made.
        visuals->target = LiftedElement::Raise(*target, ElementOrder, true);
        eng::GameObject* blocker =
            arrowData.fader ? director.GetUIFader() : CreateFromCache(ui::SimpleInfoPopUp::BlockerTemplate, UIRoot());
        if (blocker) {
            visuals->blocker = blocker;
            if (auto* fader = blocker->GetComponent<ui::UIFader>()) {
                fader->Show();
            }
            // The fader takes the clicks that miss the target; the blocker template has its own.
            visuals->blockerLayer = LiftedElement::Raise(*blocker, DimmingOrder, arrowData.fader);
        }
        if (arrow) {
            // The arrow needs an order of its own, or the shade would cover it. Nothing is kept
            // for lowering it again, since the arrow was made for this step and is hidden at its
            // end.
            auto* layer = arrow->GetComponent<eng::Canvas>();
            SetElementUIOrder(layer ? *layer : *arrow->AddComponent<eng::Canvas>(), true, ElementOrder, false);
        }
    }
    if (arrowData.blockObstacles) {
        director.ObstaclesIsBlocked = true;
        visuals->blockedObstacles = true;
    }
    MainTutorialsManager* owner = &director;
    // Registered before the wait starts, because some callback types can complete at once and the
    // teardown must already be in place by then.
    director.AddStepCleanup([owner, visuals] { visuals->TakeDown(*owner); });
    director.WaitForCallback(data.callBack, target, [owner, visuals] {
        eng::Log::Info("Hiding the arrow");
        // The visuals go before CompleteAction. The cleanup registered above then finds them down
        // and does nothing more.
        visuals->TakeDown(*owner);
        owner->ObstaclesIsBlocked = false;
        owner->CompleteAction();
    });
}

// Shows the tutorial window, with an optional arrow, and waits on the window's own object. The
// arrow's target is looked up before the window is made, so a missing target ends the step with
// nothing on screen.
void ConfigureUIFormForTutorialAction(MainTutorialsManager& director, const Node::TutorialUIData& data) {
    const Node::TutorialUIFormData& form = data.formData;
    eng::GameObject* arrowTarget = nullptr;
    if (form.containsArrow) {
        arrowTarget = FindUnderUI(form.linkedArrow.linkedGameObjectName);
        if (!arrowTarget) {
            // The step ends here, before the window shows: nothing would wait for it.
            director.CreateArrow(nullptr, form.linkedArrow.arrowType, form.linkedArrow.offset, true, true);
            return;
        }
    }
    auto alive = StepAlive(director);
    TutorialWindowController* window = director.CreateTutorialWindow(data);
    // Showing the window may already have ended the step. Carrying on would register an arrow and
    // a wait for a step that is over.
    if (!*alive) {
        return;
    }
    // The step is still running but has nothing to close, so it is completed here; a wait without
    // a window would hold the player.
    if (!window) {
        eng::Log::Warning(NoWindowText);
        director.CompleteAction();
        return;
    }
    // One handle shared by the cleanup and the callback. It stays empty for a form without an
    // arrow, and HideArrow then does nothing.
    auto arrow = std::make_shared<eng::Handle<eng::GameObject>>();
    if (arrowTarget) {
        *arrow = director.CreateArrow(arrowTarget, form.linkedArrow.arrowType, form.linkedArrow.offset, true, true);
    }
    MainTutorialsManager* owner = &director;
    director.AddStepCleanup([arrow] { HideArrow(*arrow); });
    director.WaitForCallback(data.callBack, &window->gameObject(), [owner, arrow] {
        HideArrow(*arrow);
        owner->CompleteAction();
        eng::Log::Info("Custom window finished");
    });
}

// Shows an info pop-up at a target and completes on a tap on the pop-up or on the callback of an
// element, which may differ from the target. A fader or a blocker can cover the rest of the UI
// meanwhile.
void ConfigurePopUpForTutorialAction(MainTutorialsManager& director, const Node::TutorialUIData& data) {
    const Node::TutorialPopUpData& record = data.popUpData;
    const bool shopStep = IsShopPurchaseStep(director);
    std::string path = record.targetName;
    float delay = 0;
    if (shopStep) {
        // A guided purchase points at one slot inside the shop, so the record's targetName serves
        // as the parent path and the slot's name is added to it.
        path = director.GetActualStoreItemPath(0);
        delay = UIConsts::SCROLL_TIME / 2;
    }
    // For a shop step the path is also empty when no slot was found or when the record asks for
    // neither an arrow nor a pop-up.
    if (path.empty()) {
        director.CompleteAction();
        return;
    }
    eng::GameObject* target = FindUnderUI(path);
    if (!target) {
        eng::Log::Warning(std::string(MissingPopUpTargetText) + path);
        director.CompleteAction();
        return;
    }
    eng::GameObject* callbackTarget = target;
    // Compares the record's names, not the path built above. With targetName "A", a callback name
    // of "A" or an empty one keeps the target as the element to press, and "B" leads to a look-up
    // of its own. A shop step without a callback name thus waits on the slot itself.
    const bool sameTarget = record.targetName == record.targetCallbackName ||
                            (record.targetCallbackName.empty() && !record.targetName.empty());
    if (!sameTarget) {
        callbackTarget = FindUnderUI(record.targetCallbackName);
    }
    auto alive = StepAlive(director);
    ui::SimpleInfoPopUp* popUp = director.CreateTutorialPopUp(target, record, record.clickable, delay);
    if (!*alive) {
        return;
    }
    auto visuals = std::make_shared<PopUpStepVisuals>();
    visuals->shopStep = shopStep;
    visuals->popUp = popUp;
    // When the fader cannot be made, nothing is raised and the step goes on without dimming.
    if (record.fader) {
        if (eng::GameObject* fader = director.GetUIFader()) {
            visuals->fader = fader;
            visuals->faderLayer = LiftedElement::Raise(*fader, DimmingOrder, true);
            if (popUp) {
                visuals->popUpLayer = LiftedElement::Raise(popUp->gameObject(), ElementOrder, true);
            }
            visuals->targetLayer = LiftedElement::Raise(*target, ElementOrder, true);
            // The element to press must be above the fader too, unless it lies inside the target.
            if (callbackTarget && !IsInside(*callbackTarget, *target)) {
                visuals->callbackLayer = LiftedElement::Raise(*callbackTarget, ElementOrder, true);
            }
            if (auto* uiFader = fader->GetComponent<ui::UIFader>()) {
                uiFader->Show();
            }
        }
    } else if (record.arrow && record.tutorialArrowData.blockOtherUIElements) {
        if (eng::GameObject* blocker = CreateFromCache(ui::SimpleInfoPopUp::BlockerTemplate, UIRoot())) {
            visuals->blocker = blocker;
            auto* layer = blocker->GetComponent<eng::Canvas>();
            // The order is set directly and not through LiftedElement, since the blocker is
            // destroyed at the end and has no earlier order to return to.
            SetElementUIOrder(layer ? *layer : *blocker->AddComponent<eng::Canvas>(), true, DimmingOrder, false);
        }
        if (popUp) {
            visuals->popUpLayer = LiftedElement::Raise(popUp->gameObject(), ElementOrder, true);
        }
        // Only the pop-up and the element to press are raised above the blocker here; unlike the
        // fader branch, this one leaves the target in its place.
        if (callbackTarget) {
            visuals->callbackLayer = LiftedElement::Raise(*callbackTarget, ElementOrder, true);
        }
    }
    MainTutorialsManager* owner = &director;
    director.AddStepCleanup([owner, visuals] { visuals->TakeDown(*owner); });
    // The flag turns a late callback into nothing, so it cannot complete a step that came after
    // this one.
    auto finish = [owner, visuals, alive] {
        if (*alive) {
            FinishPopUpAction(*owner, *visuals);
        }
    };
    // A step ends either by a tap on the pop-up or by the element's callback, not by both. If the
    // pop-up could not be made, the step falls back to the callback, so there is still a way to
    // end it.
    if (record.allowCompleteActionByClick && popUp) {
        // The tapped pop-up hides itself once this returns.
        popUp->SetCallbackInstance([owner, visuals, alive] {
            if (*alive) {
                // Emptied first so that TakeDown skips HidePopUp, as the tapped pop-up is going to
                // hide itself.
                visuals->popUp.Reset();
                FinishPopUpAction(*owner, *visuals);
            }
        });
    } else {
        director.WaitForCallback(data.callBack, callbackTarget, finish);
    }
}

// A step without visuals of its own: it just waits and then completes. The kind of wait is read
// from the running action's uiData, and is CustomAction when there is no action.
void ConfigureEmptyUIAction(MainTutorialsManager& director) {
    const TutorialStep* action = director.currentAction;
    const CallBackType type = action ? action->uiData.callBack : CallBackType::CustomAction;
    MainTutorialsManager* owner = &director;
    // The targeted form: it also serves the waits that need no target (a window opened, a
    // purchase, at once) and hands a closed window to the plain form.
    director.WaitForCallback(type, nullptr, [owner] { owner->CompleteAction(); });
}

} // namespace

// Hands the step to the set-up for its type. The record is passed by reference and may be a local
// of the caller, so the set-ups read what they need at once and their callbacks do not capture it.
void MainTutorialsManager::InitUIAction(const Node::TutorialUIData& data) {
    switch (data.uiType) {
    case UIType::form:
        ConfigureUIFormForTutorialAction(*this, data);
        return;
    case UIType::arrow:
        ConfigureUIArrowForTutorialAction(*this, data);
        return;
    case UIType::popUp:
        ConfigurePopUpForTutorialAction(*this, data);
        return;
    case UIType::another:
        break;
    }
    ConfigureEmptyUIAction(*this);
}

// Builds a UI record from the running action's custom data and runs it as a normal UI step. A form
// wins over an arrow and an arrow over a pop-up: with arrow and popUp both set, only the arrow
// step is started.
void MainTutorialsManager::InitUIActionByCustomTutorialData(bool currentCallBack) {
    if (!currentAction) {
        eng::Log::Warning(NoCustomStepText);
        return;
    }
    const Node::CustomTutorialData& custom = currentAction->customTutorialData;
    Node::TutorialUIData ui;
    if (custom.form) {
        ui.uiType = UIType::form;
        ui.formData = custom.formData;
        ui.callBack = CallBackType::TutorialWindowClosed;
    } else if (custom.arrow) {
        ui.uiType = UIType::arrow;
        ui.arrowData = custom.arrowData;
        // The arrow points at the pop-up record's target (the loaded record is left as it is).
        ui.arrowData.linkedGameObjectName = custom.tutorialPopUp.targetName;
        ui.callBack = CallBackType::ClickBtnCallback;
    } else if (custom.popUp) {
        ui.uiType = UIType::popUp;
        ui.popUpData = custom.tutorialPopUp;
        ui.callBack = CallBackType::ClickBtnCallback;
    } else if (!currentCallBack) {
        // Nothing to show and nothing of its own to wait for: a plain wait for a click would
        // have no target and hold the player for good.
        eng::Log::Info("Custom tutorial step has no visual; it is done");
        CompleteAction();
        return;
    } else {
        ui.uiType = UIType::another;
    }
    if (currentCallBack) {
        // Replaces the default chosen above. The callback is taken from the pop-up record even
        // when the step shows a form or an arrow.
        ui.callBack = custom.tutorialPopUp.callBack;
    }
    InitUIAction(ui);
}

// Null has two meanings for the caller. Without a target the step has been completed, if
// `tutorial` is set; with a target, the arrow's template was missing or unusable and the step is
// still running.
eng::GameObject* MainTutorialsManager::CreateArrow(eng::GameObject* target, Node::TutorialArrowData::ArrowType type,
                                                   TutorialVector3 offset, bool isUI, bool tutorial) {
    if (!target) {
        eng::Log::Warning(std::string(ArrowSkippedText) + rw::profile::EnumName(GetCurrentTutorialName()));
        if (tutorial) {
            CompleteAction();
        }
        return nullptr;
    }
    // UI arrows live under the canvas, the others under the manager's own object.
    eng::GameObject* arrow = isUI ? CreateFromCache("SimpleUIArrow", UIRoot()) : CreateFromCache("SimpleArrow", &gameObject());
    if (!arrow) {
        return nullptr;
    }
    auto* pointer = arrow->GetComponent<rw::core::ISimpleArrow>();
    if (!pointer) {
        eng::Log::Warning("Tutorial arrow template carries no arrow: " + arrow->name());
        eng::Engine::Current().Destroy(arrow);
        return nullptr;
    }
    // The info pop-up hides its arrow by message.
    if (auto* component = dynamic_cast<eng::Component*>(pointer); component && !component->HasCall("HideArrow")) {
        component->RegisterCall("HideArrow", [pointer] { pointer->HideArrow(); });
    }
    pointer->Show(ToArrowType(type), target, eng::Vec3{offset.x, offset.y, offset.z});
    return arrow;
}

// Makes a pop-up that points at an object. A null target gives nullptr without a log and without
// completing the step, unlike CreateArrow.
ui::SimpleInfoPopUp* MainTutorialsManager::CreateTutorialPopUp(eng::GameObject* target,
                                                               const Node::TutorialPopUpData& data, bool clickable,
                                                               float apearingDelay) {
    if (!target) {
        return nullptr;
    }
    // These two pop-ups wait for their window to finish moving into place.
    if (data.textID == "Tutor_Shop_1" || data.textID == "Tutor_FirstUpgrade_Text") {
        // Replaces the delay passed in, including the half SCROLL_TIME of a shop step.
        apearingDelay = 0.2f;
    }
    eng::GameObject* object = CreateFromCache("InfoPopUp", UIRoot());
    ui::SimpleInfoPopUp* popUp = object ? object->GetComponent<ui::SimpleInfoPopUp>() : nullptr;
    if (!popUp) {
        if (object) {
            eng::Log::Warning("Tutorial pop-up template carries no pop-up");
            // The copy is already in the scene under the canvas, so it has to be destroyed or it
            // would stay there without an owner.
            eng::Engine::Current().Destroy(object);
        }
        return nullptr;
    }
    popUp->InitPopUp(target, ToPopUpData(data), clickable, apearingDelay);
    return popUp;
}

// The form for a fixed position: it takes no delay, and the text IDs with a delay of their own are
// not looked at.
ui::SimpleInfoPopUp* MainTutorialsManager::CreateTutorialPopUp(eng::Vec3 position,
                                                               const Node::TutorialPopUpData& data, bool clickable) {
    eng::GameObject* object = CreateFromCache("InfoPopUp", UIRoot());
    ui::SimpleInfoPopUp* popUp = object ? object->GetComponent<ui::SimpleInfoPopUp>() : nullptr;
    if (!popUp) {
        if (object) {
            eng::Log::Warning("Tutorial pop-up template carries no pop-up");
            eng::Engine::Current().Destroy(object);
        }
        return nullptr;
    }
    popUp->InitPopUp(position, ToPopUpData(data), clickable);
    return popUp;
}

// Uses one window again and again: the handle keeps it between steps, and a new one is made only
// when the handle is empty. The handle is set only once the component is found, so a bad template
// is not remembered.
TutorialWindowController* MainTutorialsManager::CreateTutorialWindow(const Node::TutorialUIData& data) {
    TutorialWindowController* window = tutorialWindow.Get();
    if (!window) {
        eng::GameObject* object = CreateFromCache("TutorialWindowPrefab", UIRoot());
        window = object ? object->GetComponent<TutorialWindowController>() : nullptr;
        if (!window) {
            if (object) {
                eng::Log::Warning("Tutorial window template carries no tutorial window");
                eng::Engine::Current().Destroy(object);
            }
            return nullptr;
        }
        tutorialWindow = window;
    }
    // Later siblings are drawn on top. This is repeated for each showing because other UI may have
    // been added since the last one.
    window->transform().SetAsLastSibling();
    window->ShowWindow(data.formData);
    return window;
}

// Makes a separate window on each call and does not store it in tutorialWindow, so
// CreateTutorialWindow will not reuse it. It comes back without its content shown; the caller
// keeps it and shows it.
TutorialWindowController* MainTutorialsManager::GetNewTutorialWindow() {
    eng::GameObject* object = CreateFromCache("TutorialWindowPrefab", UIRoot());
    auto* window = object ? object->GetComponent<TutorialWindowController>() : nullptr;
    if (!window) {
        if (object) {
            eng::Log::Warning("Tutorial window template carries no tutorial window");
            eng::Engine::Current().Destroy(object);
        }
        return nullptr;
    }
    object->transform().SetAsLastSibling();
    return window;
}

// Makes a new fader on each call. The caller has to show it, give it its order and take it down.
// The event goes out even when the result is null.
eng::GameObject* MainTutorialsManager::GetUIFader() {
    eng::GameObject* fader = CreateFromCache("UIFader", UIRoot());
    // The windows below switch their particles off while a tutorial dims them.
    EventManager::Current().CallOnParticlesDisableNeeded(nullptr);
    return fader;
}

// Joins the record's target path and the slot's name: "Shop/List" and a slot called "Item2" give
// "Shop/List/Item2". The arrow's path is preferred to the pop-up's. The empty result makes a
// pop-up step complete at once.
std::string MainTutorialsManager::GetActualStoreItemPath(int) {
    eng::GameObject* slot = ShopSlotOfCurrentStep(*this);
    if (!slot || !currentAction) {
        return {};
    }
    const Node::CustomTutorialData& custom = currentAction->customTutorialData;
    if (custom.arrow) {
        return custom.arrowData.linkedGameObjectName + "/" + slot->name();
    }
    if (custom.popUp) {
        return custom.tutorialPopUp.targetName + "/" + slot->name();
    }
    return {};
}

} // namespace rw::tutorials
