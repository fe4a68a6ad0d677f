#pragma once
// The trophy window (form TROPHY_WINDOW) of the main menu: the monthly event castles as rows,
// newest first. A window of the main menu's template cache, built inactive with the scene's
// interface and opened by the menu's trophy button through the flow.
//
// Each opening rebuilds the list (InitData): the rows under infoContainer are destroyed, the
// scrolled content returns to the height it had when the window was built, and the profile's
// castle records are walked from the last to the first. A record is listed unless its id is
// below 7 (a regular castle), it is unfinished with an id below the current event's (a past
// event the player missed), or it has no month. Every listed record adds one row (template
// "TrophyCastleInfo", TrophyCastleInfoScript) below the previous and grows the content by the
// row's height. So opening the window again gives the same list and the same height.
//
// Template parts, by child name: "ClicksCatcher" (a full-window button behind the panel; a tap
// closes the window and, when the profile still owes the no-event-castles dialogue, asks the
// dialogue director for it by its named call "StartNoEventCastlesDialogue"), "Panel/Viewport"
// (the visible part of the list), "Panel/Viewport/Content" (scrollRectContent, which is also
// infoContainer), "Panel/ButtonClose". The content scrolls with the wheel and with a drag
// inside the viewport, clamped to the rows. Show is refused while the window hides; OnShowed
// raises OnTrophyWindowShowed (a tutorial step waits for it). Main thread only.

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/BaseUIController.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::castles {

class TrophyCastleInfoScript;

class TrophyWindowUIController : public rw::ui::BaseUIController {
public:
    static constexpr std::string_view RowTemplate = "Prefabs/UI/trophy_window/TrophyCastleInfo";
    static constexpr int FirstEventRecordId = 7;

    TrophyWindowUIController();

    std::shared_ptr<const eng::Template> rowTemplate;
    eng::Handle<eng::GameObject> infoContainer;
    eng::Handle<eng::Button> clicksCatcher;
    eng::Handle<eng::RectTransform> scrollRectContent;

    void Show() override;
    void OnShowed() override;
    void ClicksCatcherOnClick();
    void ButtonCloseOnClick();
    void InitData();

    // The rows in list order (top first).
    std::vector<TrophyCastleInfoScript*> Rows() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void ScrollBy(float dy);

    std::vector<eng::Handle<TrophyCastleInfoScript>> _rows;
    float _contentBaseHeight = 0;
    int _clicksCatcherListener = -1;
    bool _dragging = false;
    eng::Vec2 _lastPointer;
};

// "TrophyWindowUIController", "TrophyCastleInfoScript" and "TrophyCastleFullScreen" for
// templates.
void RegisterTrophyComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
