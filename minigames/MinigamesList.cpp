/*
 * Builds a column of buttons, each opening one minigame at one level, and scrolls it. Start
 * instantiates the template once per kind and level and hands each button its pair; the panel is
 * sized and the rows are placed afterwards, because both need the final button count. Drag and
 * wheel input end in ScrollBy, which also sets the starting position. A click passes the stored
 * pair to the menu component on the receiving object.
 */
#include "minigames/MinigamesList.h"

#include <algorithm>
#include <string>

#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "minigames/TestMinigamesMenuUIController.h"

namespace rw::minigames {

void MinigameSelectionButton::Awake() {
    UIButton::Awake();
    Bind();
}

// Looks up only the handles that are still empty, so references set earlier stay and Awake can
// repeat the call after InitButton. Without a label child Txt stays unset and InitButton skips the
// caption.
void MinigameSelectionButton::Bind() {
    if (!Btn) {
        Btn = gameObject().GetComponent<eng::Button>();
    }
    if (!Txt) {
        if (eng::GameObject* label = gameObject().FindChild(LabelObjectName)) {
            Txt = label->GetComponent<eng::Text>();
        }
    }
}

void MinigameSelectionButton::InitButton(EMinigameType type, int level) {
    _minigameType = type;
    _level = level;
    // The list sets the caption as it creates the button, before the button's first frame.
    Bind();
    if (eng::Text* text = Txt.Get()) {
        text->text = core::Localer::GetText(MinigameTypeName(type)) + " : " + std::to_string(level);
    }
}

void MinigameSelectionButton::Disable() {
    if (eng::Button* button = Btn.Get()) {
        button->SetInteractable(false);
    }
}

void MinigameSelectionButton::Enable() {
    if (eng::Button* button = Btn.Get()) {
        button->SetInteractable(true);
    }
}

// Reads back the state that Disable and Enable write; without an eng::Button it reports inactive.
bool MinigameSelectionButton::IsActive() const {
    const eng::Button* button = Btn.Get();
    return button && button->IsInteractable();
}

void MinigameSelectionButton::SendMessageOnClick(eng::GameObject* receiver) {
    // A null receiver and one without the menu component end alike: an error is logged and nothing
    // opens.
    auto* menu = receiver ? receiver->GetComponent<TestMinigamesMenuUIController>() : nullptr;
    if (!menu) {
        eng::Log::Error(eng::Cat("MinigameSelectionButton ", gameObject().Path(), ": no test minigames menu ",
                                 CascadeLevel, " levels up"));
        return;
    }
    menu->OpenMinigame(_minigameType, _level);
}

// Returns an index, not a count: 12 levels give 11, and an empty list gives -1, so the loop in
// Fill makes no pass. Ruvureduv does not ask the container; its 0 yields one button.
int MinigamesList::GetMaxLevel(EMinigameType type) const {
    const MiniGamesLevelsContainer& levels = levelsContainer ? *levelsContainer : MiniGamesLevelsContainer::Shipped();
    switch (type) {
    case EMinigameType::Pipes:
    case EMinigameType::Difference:
    case EMinigameType::Gears:
    case EMinigameType::InvisiblePainting:
    case EMinigameType::Spellcasting:
        return levels.LevelsCount(type) - 1;
    case EMinigameType::Ruvureduv:
        return 0;
    default:
        return -1;
    }
}

void MinigamesList::Start() {
    Fill();
}

void MinigamesList::Fill() {
    if (_filled) {
        return;
    }
    // Set before the checks below, so a fill that stops at one of them is not tried again.
    _filled = true;
    eng::RectTransform* content = ContentPanel.Get();
    if (!content || !ButtonTemplate) {
        eng::Log::Error("MinigamesList has no content panel or button template; the list stays empty");
        return;
    }
    const eng::ComponentTypeRegistry& registry =
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
    // The spell-tracing puzzle is left out: no menu of the game offers it.
    for (EMinigameType type : {EMinigameType::Pipes, EMinigameType::Difference, EMinigameType::Gears,
                               EMinigameType::InvisiblePainting, EMinigameType::Ruvureduv}) {
        for (int level = 0; level <= GetMaxLevel(type); ++level) {
            eng::GameObject* object = eng::Templates::Instantiate(*ButtonTemplate, &content->gameObject(), registry);
            auto* button = object ? object->GetComponent<MinigameSelectionButton>() : nullptr;
            if (!button) {
                eng::Log::Error("MinigamesList: the button template has no MinigameSelectionButton");
                return;
            }
            _buttons.emplace_back(button);
            button->InitButton(type, level);
        }
    }
    const float n = static_cast<float>(_buttons.size());
    // With 3 buttons half is 120: the offsets become -120 and 120, and the rows sit at y 80, 0 and
    // -80.
    const float half = n * BUTTONS_DY / 2;
    content->SetOffsetMin({content->offsetMin().x, -half});
    content->SetOffsetMax({content->offsetMax().x, half});
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (MinigameSelectionButton* button = _buttons[i].Get()) {
            button->gameObject().transform().localPosition =
                eng::Vec3{0, half - BUTTONS_DY / 2.0f - static_cast<float>(i) * BUTTONS_DY, 0};
        }
    }
    // Start at the top of the list.
    ScrollBy(-n * BUTTONS_DY);
}

void MinigamesList::ScrollBy(float dy) {
    eng::RectTransform* content = ContentPanel.Get();
    eng::RectTransform* view = AScrollRect.Get();
    if (!content || !view) {
        return;
    }
    const float height = content->offsetMax().y - content->offsetMin().y;
    // A 240 tall panel in a 100 tall viewport has a slack of 70. A panel shorter than the viewport
    // gets 0, which pins its centre.
    const float slack = std::max(0.0f, height - view->rect().height) / 2;
    // The panel's centre may move from slack below the viewport's centre to slack above it.
    const float centre = (content->offsetMax().y + content->offsetMin().y) / 2;
    // The target is clamped, then turned back into a step: with slack 70, centre 50 and dy 40,
    // moved is 20. Adding the same step to both offsets keeps the height.
    const float moved = std::clamp(centre + dy, -slack, slack) - centre;
    content->SetOffsetMin({content->offsetMin().x, content->offsetMin().y + moved});
    content->SetOffsetMax({content->offsetMax().x, content->offsetMax().y + moved});
}

void MinigamesList::OnDrag(eng::PointerEventData& data) {
    ScrollBy(data.delta.y);
}

void MinigamesList::OnScroll(eng::PointerEventData& data) {
    // The sign is opposite to a drag: a positive wheel delta moves the content down, by one row
    // per unit.
    ScrollBy(-data.scrollDelta.y * BUTTONS_DY);
}

} // namespace rw::minigames
