#pragma once
// The zones panel of the main menu: one button and one health bar per zone of the finished
// castle on screen. A button selects its zone on the castle exactly as a tap on the zone's area
// does (the castle then outlines it and opens the repair pop-up), and the selected zone's button
// pulses between color1 and color2 until the selection changes or clears.
//
// Lifetime: made with the main menu's interface (object "ZonesPanel" of "main_menu", buttons
// under "ItemsContainer"); it registers as the castle controller's ZonesPanel when it wakes and
// is re-bound (ReInit) to each castle the controller creates. It is hidden for an unfinished or
// an event castle. Its subscription to OnZoneHighlightNeeded lasts from Awake to OnDestroy;
// the pulse is a routine of this component, so it stops with it.

#include <string>
#include <string_view>
#include <utility>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "profile/ZoneTypes.h"

namespace eng {
class UiImage;
}

namespace rw::castles {

class RestoreScript;

class ZonesPanelScript : public eng::Component {
public:
    using ZoneTypes = rw::profile::ZoneTypes;

    static constexpr float FADE_TIME = 0.3f;
    static constexpr const char* ButtonSpritePrefix = "castle";
    // A zone button's picture: ButtonSpritePrefix, the castle's id + 1, the zone's suffix.
    static constexpr std::pair<ZoneTypes, std::string_view> ZoneSprites[] = {
        {ZoneTypes::Towers, "_TowersZone"},
        {ZoneTypes::Residence, "_ResidenceZone"},
        {ZoneTypes::Outer_wall, "_OuterWallZone"},
        {ZoneTypes::Entrance, "_EntranceZone"}};

    // --- layout
    eng::Handle<eng::UiImage> TowersZoneFiller, ResidenceZoneFiller, OuterWallZoneFiller, EntranceZoneFiller;
    eng::Handle<eng::GameObject> TowersZoneButton, ResidenceZoneButton, OuterWallZoneButton, EntranceZoneButton;
    eng::Color color1{1, 0.85f, 0.35f, 1};
    eng::Color color2{1, 1, 1, 1};

    // --- run-time state
    eng::Handle<RestoreScript> restoreScript;
    eng::Handle<eng::UiImage> animatedImage;
    bool animate = false;
    eng::RoutineHandle highlightAnimation;

    ZonesPanelScript();

    // Binds the panel to the castle the controller shows now.
    void ReInit();
    void TowersZoneOnClick();
    void ResidenceZoneOnClick();
    void OuterWallZoneOnClick();
    void EntranceZoneOnClick();
    void OnZoneHighlightNeeded(const rw::core::EventDataPtr& ob);

    // The image of that zone's button, or null.
    eng::UiImage* ButtonImage(ZoneTypes zone) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine PlayOutlineAnimation();
    eng::Routine Lerping(eng::Color target);
    void ZoneButtonClick(ZoneTypes zone);
    void StopPulse();

    bool _subscribed = false;
};

} // namespace rw::castles
