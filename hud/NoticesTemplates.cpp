/*
 * Tells a component registry which notice components templates may create and which members their
 * references fill. Single parts are bound straight to a member, while the frame list is filled
 * through a callback.
 */
#include "hud/NoticesTemplates.h"

#include "hud/BadgeCompleteAnimation.h"
#include "hud/ClearedTilesNotification.h"
#include "hud/FinishLevelAnim.h"
#include "hud/FramesController.h"
#include "hud/GoldTilesClearedAnim.h"

namespace rw::hud {

void RegisterNoticesComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<GoldTilesClearedAnim>("GoldTilesClearedAnim")
        .Property("CanvasGroup", &GoldTilesClearedAnim::CanvasGroup)
        .Property("TextsContainer", &GoldTilesClearedAnim::TextsContainer)
        .Property("Text", &GoldTilesClearedAnim::Text)
        .Property("OutlineText", &GoldTilesClearedAnim::OutlineText);
    registry.Register<ClearedTilesNotification>("ClearedTilesNotification")
        .Property("LevelTileIcon", &ClearedTilesNotification::LevelTileIcon)
        .Property("NotifyText", &ClearedTilesNotification::NotifyText);
    registry.Register<BadgeCompleteAnimation>("BadgeCompleteAnimation")
        .Property("AContainer", &BadgeCompleteAnimation::AContainer)
        .Property("AText", &BadgeCompleteAnimation::AText);
    // A plain property is bound to one member, so the frames go through a callback that appends
    // its target to the list. Three "Frames" references leave three entries, in the order they are
    // applied.
    registry.Register<FramesController>("FramesController")
        .Reference("Frames", [](FramesController& frames, eng::GameObject& target) {
            frames.Frames.emplace_back(&target);
            return true;
        });
    registry.Register<FinishLevelAnim>("FinishLevelAnim")
        .Property("FinishButton", &FinishLevelAnim::FinishButton);
}

} // namespace rw::hud
