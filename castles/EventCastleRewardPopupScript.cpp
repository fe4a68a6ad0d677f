/*
 * Shows the rewards of a finished event castle in a fixed set of slots and reports back once the
 * window has gone. The static function makes the object from its template, collects the rewards
 * from the castle controller and passes them with the callback to ShowReward, which fills the
 * slots and starts the window. The claim button leads to Hide, which only starts the slide-out;
 * OnHided then destroys the object and runs the stored callback.
 */
#include "castles/EventCastleRewardPopupScript.h"

#include <string>

#include "castles/CastlesUpgradesController.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "ui/RewardWithCallback.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::castles {

EventCastleRewardPopupScript::EventCastleRewardPopupScript() {
    RegisterCall("ButtonClaimOnClick", [this] { Hide(); });
    RootUIController = false;
    NeedRescale = false;
}

EventCastleRewardPopupScript* EventCastleRewardPopupScript::ShowCompletedEventCastleReward(
    eng::GameObject* canvas, std::function<void()> callback) {
    const std::shared_ptr<const eng::Template> tmpl = ui::RewardWithCallback::FindTemplate(TemplateName);
    eng::GameObject* o = tmpl && canvas ? eng::Templates::Instantiate(*tmpl, canvas) : nullptr;
    auto* popup = o ? o->GetComponent<EventCastleRewardPopupScript>() : nullptr;
    // An instance without this component is destroyed again. The callback is dropped unrun, so a
    // caller that gets null must carry on by itself.
    if (!popup) {
        if (o) {
            eng::Engine::Current().Destroy(o);
        }
        return nullptr;
    }
    std::vector<Reward> rewards;
    core::GameManager* gm = core::GameManager::Instance();
    if (CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr) {
        // The controller draws the event reward at most once per visit, so asking here does not
        // draw a second one. Without a controller the list stays empty and the window still opens.
        for (const CastleReward& r : castles->GetEventCastleCompletionReward()) {
            rewards.emplace_back(ui::RewardWithCallback::SceneSprite(r.sprite), r.amount);
        }
    }
    popup->ShowReward(rewards, std::move(callback));
    return popup;
}

void EventCastleRewardPopupScript::Awake() {
    BaseUIController::Awake();
    BindParts();
    if (eng::RectTransform* rect = CurrentRectTransform()) {
        rect->SetAnchoredPosition3D(core::UIConsts::START_POSITION);
    }
    ui::Helpers::PulsatingEffect(claimButton.Get());
}

void EventCastleRewardPopupScript::BindParts() {
    // A part that is not found leaves its handle empty, and ShowReward skips it.
    for (int i = 0; i < SlotCount; ++i) {
        const std::string slot = "Panel/Slot_" + std::to_string(i);
        if (eng::GameObject* icon = gameObject().FindChild(slot + "/Icon")) {
            rewardImages[i] = icon->GetComponent<eng::UiImage>();
        }
        if (eng::GameObject* text = gameObject().FindChild(slot + "/Amount")) {
            rewardsTexts[i] = text->GetComponent<eng::Text>();
        }
    }
    if (eng::GameObject* button = gameObject().FindChild("Panel/ButtonClaim")) {
        claimButton = button->GetComponent<eng::Button>();
    }
}

void EventCastleRewardPopupScript::ShowReward(const std::vector<Reward>& rewards, std::function<void()> callback) {
    onHidedCallback = std::move(callback);
    if (rewards.size() > static_cast<size_t>(SlotCount)) {
        eng::Log::Warning(eng::Cat(TooManyRewardsText, rewards.size()));
    }
    // With ten rewards, indices 0 to 7 are written; 8 and 9 are left out.
    for (size_t i = 0; i < rewards.size() && i < static_cast<size_t>(SlotCount); ++i) {
        if (eng::UiImage* icon = rewardImages[i].Get()) {
            icon->sprite = rewards[i].first;
            icon->gameObject().SetActive(true);
        }
        if (eng::Text* text = rewardsTexts[i].Get()) {
            text->text = std::to_string(rewards[i].second);
            text->gameObject().SetActive(true);
        }
    }
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
}

void EventCastleRewardPopupScript::Hide() {
    // Without this, a second click during the slide-out would play the sound and start the slide
    // again.
    if (isHiding() || !gameObject().activeInHierarchy()) {
        return;
    }
    ui::PlayUiSound(SlideSound);
    if (ui::IWindowFlow* flow = ui::CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void EventCastleRewardPopupScript::OnHided() {
    BaseUIController::OnHided();
    eng::Engine::Current().Destroy(&gameObject());
    // Moved out and cleared before the call, so a repeated OnHided finds nothing to run.
    std::function<void()> callback = std::move(onHidedCallback);
    onHidedCallback = nullptr;
    if (callback) {
        callback();
    }
}

} // namespace rw::castles
