#pragma once
// The repair pop-up beside a tapped zone of a finished castle: the zone's name, its health as a
// bar and a percentage, what it does to the moves of later levels and, while it is damaged, the
// repair price and button. The castle object creates it once from the scene template
// "RestorePopUp" under the UI canvas, fills it on each zone tap and destroys it with itself.
//
// The repair asks ZoneRepair again at the click (price from the zone's health and the repair
// factor, never from the price text), refuses with no change when the gold does not cover it,
// and saves the profile as a purchase does. The moves line keeps its colour markup
// (MovesLine()); the label shows it as plain text in the markup's colour, since the canvas
// draws text without markup.

#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/ZoneTypes.h"

namespace eng {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace eng

namespace rw::castles {

class RestoreScript;

class RestorePopupScript : public eng::Component {
public:
    using ZoneTypes = rw::profile::ZoneTypes;

    static constexpr int PLUS_MOVES_PROCENT = 60;
    static constexpr int MINUS_MOVES_PROCENT = 10;
    static constexpr float FULL_BACKGROUND_HEIGTH = 350;
    static constexpr float CUTTED_BACKGROUND_HEIGTH = 160;
    static constexpr int PROCENT_PRICE = 100;
    static constexpr float DesignWidth = 1920;
    static constexpr float DesignHeight = 1080;
    static constexpr const char* HammerAnimTemplate = "HammerAnim";
    static constexpr const char* RepairSound = "building";
    static constexpr const char* RestoreButtonName = "RestoreButton";

    // --- layout
    eng::Handle<RestoreScript> restoreScript;
    eng::Handle<eng::Button> button;
    eng::Handle<eng::GameObject> meterFill;
    eng::Handle<eng::Text> price;
    eng::Handle<eng::Text> proc;
    eng::Handle<eng::Text> buttonText;
    eng::Handle<eng::Text> movesText;
    eng::Handle<eng::Text> titleText;
    eng::Handle<eng::GameObject> yellowAlertImage;
    eng::Handle<eng::GameObject> redAlertImage;
    eng::Handle<eng::GameObject> costToRepair;
    eng::Handle<eng::RectTransform> background;
    ZoneTypes zone = ZoneTypes::None;
    eng::Vec2 LIMIT{40, 40};

    RestorePopupScript();

    void ChangeZone(ZoneTypes selectedZone);
    void ChangeMovesText(int procent);
    void ChangeActive(bool state);
    void SetUpDerelictPopUpPosition(ZoneTypes zoneType, eng::Vec2 offset);
    // The target's anchored position (the pop-up's own rectangle when null) kept inside the
    // design canvas by LIMIT plus the pop-up's own size.
    eng::Vec3 ClampByCanvasRect(const eng::RectTransform* target) const;
    void ChangeTitleText(ZoneTypes zoneType);
    // The repair button. False when nothing was repaired (the zone is whole, or the gold
    // is short).
    bool OnRestoreButtonClick();
    eng::RectTransform* MyRect() const;

    // The moves line as written, with its colour markup.
    const std::string& MovesLine() const { return _movesLine; }
    // The price the pop-up shows for its zone.
    int Price() const { return _price; }

protected:
    void Awake() override;

private:
    int ZoneHealth(ZoneTypes zoneType) const;
    void SetBackgroundHeight(float height);
    void SetMovesLine(std::string line);
    void SetButtonInteractable(bool interactable);
    void SetFill(float scale, eng::Color color);

    std::string _movesLine;
    int _price = 0;
    eng::Color _movesColor{1, 1, 1, 1};
    bool _movesColorKept = false;
};

} // namespace rw::castles
