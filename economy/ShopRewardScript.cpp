/*
 * Fills the reward pop-up from a pack, shows it, and runs the seller's callback when it has gone.
 * ShowReward stores the callback and starts the show; the button leads through Hide to the
 * slide-out, and OnHided then runs the callback and destroys the pop-up's object.
 */
#include "economy/ShopRewardScript.h"

#include <string>

#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

namespace {

void SetLabel(eng::GameObject& root, const char* path, const std::string& text) {
    eng::GameObject* object = root.FindChild(path);
    if (auto* label = object ? object->GetComponent<eng::Text>() : nullptr) {
        label->text = text;
    }
}

} // namespace

ShopRewardScript::ShopRewardScript() {
    RegisterCall("GetRewardButtonOnClick", [this] { GetRewardButtonOnClick(); });
    RootUIController = false;
    NeedRescale = false;
}

void ShopRewardScript::Start() {
    // The button pulses until it is pressed.
    if (_pulsing) {
        return;
    }
    eng::GameObject* button = gameObject().FindChild("GetRewardButton");
    if (auto* control = button ? button->GetComponent<eng::Button>() : nullptr) {
        // Raised only once a button was found, so a later Start never puts a second pulse on it.
        _pulsing = true;
        ui::Helpers::PulsatingEffect(control);
    }
}

void ShopRewardScript::ShowReward(const profile::ShopItemData& pack, std::function<void()> callback) {
    _callback = std::move(callback);
    struct Row {
        const char* name;
        int count;
    };
    const Row rows[] = {{"Boots", pack.Boots}, {"Lightning", pack.Lightning}, {"Bomb", pack.Bomb},
                        {"Gold", pack.Gold},   {"Gem", pack.Gem}};
    for (const Row& row : rows) {
        eng::GameObject* rowObject = gameObject().FindChild(std::string("Items/") + row.name);
        if (!rowObject) {
            continue;
        }
        // Set both ways, so a row the template left hidden comes back when its count is above 0.
        rowObject->SetActive(row.count > 0);
        if (row.count > 0) {
            SetLabel(*rowObject, "Text", std::to_string(row.count));
        }
    }
    SetLabel(gameObject(), "Back/Title", core::Localer::GetText(TitleTextId));
    SetLabel(gameObject(), "GetRewardButton/Label", core::Localer::GetText(ButtonTextId));
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
}

void ShopRewardScript::GetRewardButtonOnClick() {
    Hide();
}

// A second press during the slide-out stops here, so the sound and the removal from the flow's
// list are not repeated.
void ShopRewardScript::Hide() {
    if (isHiding() || !gameObject().activeSelf()) {
        return;
    }
    ui::PlayUiSound(SlideSound);
    if (ui::IWindowFlow* flow = ui::CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void ShopRewardScript::OnHided() {
    BaseUIController::OnHided();
    // Emptied before the call, so a callback that leads back here cannot run twice.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    if (callback) {
        callback();
    }
    // Last, so the pop-up still exists while the callback runs.
    eng::Engine::Current().Destroy(&gameObject());
}

} // namespace rw::economy
