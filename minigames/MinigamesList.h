#pragma once
// The developer test list of the test minigames menu: one button per level of every obstacle
// puzzle and the merge game (the spell-tracing puzzle has none), each opening the minigame
// window on its kind and level.
//
// MinigamesList fills ContentPanel once, when it first runs, from the shipped level lists
// (MiniGamesLevelsContainer::Shipped() unless levelsContainer is set): kinds in the order
// Pipes, Difference, Gears, InvisiblePainting, Ruvureduv, levels 0..GetMaxLevel, one button of
// ButtonTemplate each. With n buttons the panel is n x BUTTONS_DY tall, centred, and button i
// sits BUTTONS_DY / 2 + i x BUTTONS_DY below its top edge. The list drags (and scrolls with the
// wheel) vertically between the panel's ends inside AScrollRect, the viewport.
//
// MinigameSelectionButton is a UIButton whose click, instead of a call by name, calls
// TestMinigamesMenuUIController::OpenMinigame on the object CascadeLevel levels above it.
// Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/EventSystem.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigameBase.h"
#include "ui/UIButton.h"

namespace eng {
class RectTransform;
}

namespace rw::minigames {

class MinigameSelectionButton : public ui::UIButton {
public:
    eng::Handle<eng::Button> Btn;
    eng::Handle<eng::Text> Txt;
    EMinigameType _minigameType = EMinigameType::None;
    int _level = 0;

    // Stores the kind and level; the caption reads "<localised kind name> : <level>".
    void InitButton(EMinigameType type, int level);

    void Disable() override;
    void Enable() override;
    bool IsActive() const override;
    void SendMessageOnClick(eng::GameObject* receiver) override;

protected:
    void Awake() override;

private:
    void Bind();
};

class MinigamesList : public eng::Component,
                      public eng::IDragHandler,
                      public eng::IScrollHandler {
public:
    static constexpr int BUTTONS_DY = 80;

    std::shared_ptr<const eng::Template> ButtonTemplate;
    eng::Handle<eng::RectTransform> AScrollRect;
    eng::Handle<eng::RectTransform> ContentPanel;
    std::vector<eng::Handle<MinigameSelectionButton>> _buttons;
    const MiniGamesLevelsContainer* levelsContainer = nullptr;
    // Where the button template finds its component types; the global registry when unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // The highest level index of a kind (-1 for a kind without levels).
    int GetMaxLevel(EMinigameType type) const;
    // Moves the content by dy canvas units, kept between its ends.
    void ScrollBy(float dy);

    void OnDrag(eng::PointerEventData& data) override;
    void OnScroll(eng::PointerEventData& data) override;

protected:
    void Start() override;

private:
    void Fill();
    bool _filled = false;
};

} // namespace rw::minigames
