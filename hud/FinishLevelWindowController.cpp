/*
 * Every way out of this window, three buttons and the back key, goes through Hide, which announces
 * the hide and starts the slide; OnHided runs when the slide is over. The Finish choice travels
 * from btnFinishClicked through _finishing to OnHided, and a delayed call raises the finish event
 * separately.
 */
#include "hud/FinishLevelWindowController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "hud/FinishLevelWindowStatistic.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

using core::EventManager;
using core::UIConsts;

FinishLevelWindowController::FinishLevelWindowController() {
    RegisterCall("FinishLevelButtonOnClick", [this] { FinishLevelButtonOnClick(); });
    RegisterCall("KeepPlayButtonOnClick", [this] { KeepPlayButtonOnClick(); });
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
}

void FinishLevelWindowController::Start() {
    ReInit();
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

void FinishLevelWindowController::Update() {
    if (!isHiding() && eng::Engine::Current().input().BackKeyDown()) {
        Hide();
    }
}

FinishLevelWindowStatistic* FinishLevelWindowController::Statistic() {
    eng::GameObject* block = gameObject().FindChild(StatisticName);
    return block ? block->GetComponent<FinishLevelWindowStatistic>() : nullptr;
}

bool FinishLevelWindowController::OpenForm(const core::EventDataPtr& data) {
    BaseUIController::OpenForm(data);
    // The window is reused, so the choice made at an earlier opening must not carry over.
    _finishing = false;
    if (FinishLevelWindowStatistic* statistic = Statistic()) {
        statistic->InitData();
    }
    return true;
}

void FinishLevelWindowController::FinishLevelButtonOnClick() {
    if (btnFinishClicked || MultiClick) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    // Must be set before Hide, which copies it into _finishing.
    btnFinishClicked = true;
    Hide();
    const eng::Handle<FinishLevelWindowController> self(this);
    eng::Tweens::DelayedCall(UIConsts::SHOW_TWEEN_TIME, [self] {
        FinishLevelWindowController* window = self.Get();
        if (!window) {
            return;
        }
        // Cleared before the event is raised, so its handlers already find the window ready for
        // another press.
        window->btnFinishClicked = false;
        EventManager::Current().CallOnFinishLevelButtonPressed(
            std::make_shared<core::EventData>("OnFinishLevelButtonPressed"));
    }).SetTarget(this);
}

void FinishLevelWindowController::KeepPlayButtonOnClick() {
    ui::PlayUiSound(ClickSound);
    Hide();
}

void FinishLevelWindowController::ButtonCloseOnClick() {
    ui::PlayUiSound(ClickSound);
    Hide();
}

void FinishLevelWindowController::Hide() {
    if (MultiClick) {
        return;
    }
    // Set before any event is raised, so a handler that calls Hide again returns at once.
    MultiClick = true;
    // A copy is needed because the delayed call clears btnFinishClicked on its own schedule, while
    // OnHided still has to know the choice.
    _finishing = btnFinishClicked;
    ui::IWindowFlow* flow = ui::CurrentWindowFlow();
    // Without a window flow the list updates are skipped, but the event and the slide still
    // happen.
    if (flow) {
        flow->RemoveWindowFromOpenedList(gameObject().name());
    }
    auto data = std::make_shared<core::EventData>(HideEventId);
    data->Set(core::EventKeys::form, FormID);
    if (_finishing) {
        // A presence flag: the completion bar stays down when the level is being finished.
        data->Set(core::EventKeys::levelFinishing, std::string());
    }
    EventManager::Current().CallOnHideWindowEvent(data);
    ui::PlayUiSound(SlideSound);
    if (flow) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void FinishLevelWindowController::OnHided() {
    MultiClick = false;
    if (!_finishing) {
        EventManager::Current().CallOnNeedOpenRESURRECTEvent(
            std::make_shared<core::EventData>("OnNeedOpenRESURRECTEvent"));
    }
    BaseUIController::OnHided();
}

} // namespace rw::hud
