/*
 * Makes the zones panel and the repair pop-up known to the template registry under their type
 * names. Each Property call ties a name used by templates to the member that receives the value.
 */
#include "castles/ZoneRepairTemplates.h"

#include "castles/RestorePopupScript.h"
#include "castles/ZonesPanelScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::castles {

void RegisterZoneRepairComponents(eng::ComponentTypeRegistry& registry) {
    // The strings are the contract with the template data: a member can be renamed freely as long
    // as its string stays the same. Run-time members such as restoreScript, animatedImage and
    // animate are left out because the panel fills them itself. A button handle that stays null is
    // tolerated, since ButtonImage then answers null and ReInit skips that zone.
    registry.Register<ZonesPanelScript>("ZonesPanelScript")
        .Property("TowersZoneFiller", &ZonesPanelScript::TowersZoneFiller)
        .Property("ResidenceZoneFiller", &ZonesPanelScript::ResidenceZoneFiller)
        .Property("OuterWallZoneFiller", &ZonesPanelScript::OuterWallZoneFiller)
        .Property("EntranceZoneFiller", &ZonesPanelScript::EntranceZoneFiller)
        .Property("TowersZoneButton", &ZonesPanelScript::TowersZoneButton)
        .Property("ResidenceZoneButton", &ZonesPanelScript::ResidenceZoneButton)
        .Property("OuterWallZoneButton", &ZonesPanelScript::OuterWallZoneButton)
        .Property("EntranceZoneButton", &ZonesPanelScript::EntranceZoneButton)
        .Property("color1", &ZonesPanelScript::color1)
        .Property("color2", &ZonesPanelScript::color2);

    // The same scheme for the pop-up; a new member that templates should set needs its own line
    // here.
    registry.Register<RestorePopupScript>("RestorePopupScript")
        .Property("button", &RestorePopupScript::button)
        .Property("meterFill", &RestorePopupScript::meterFill)
        .Property("price", &RestorePopupScript::price)
        .Property("proc", &RestorePopupScript::proc)
        .Property("buttonText", &RestorePopupScript::buttonText)
        .Property("movesText", &RestorePopupScript::movesText)
        .Property("titleText", &RestorePopupScript::titleText)
        .Property("yellowAlertImage", &RestorePopupScript::yellowAlertImage)
        .Property("redAlertImage", &RestorePopupScript::redAlertImage)
        .Property("costToRepair", &RestorePopupScript::costToRepair)
        .Property("background", &RestorePopupScript::background)
        .Property("LIMIT", &RestorePopupScript::LIMIT);
}

} // namespace rw::castles
