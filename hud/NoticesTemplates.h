#pragma once
// Makes the level notices and animations available to templates: "GoldTilesClearedAnim"
// (CanvasGroup, TextsContainer, Text, OutlineText), "ClearedTilesNotification" (LevelTileIcon,
// NotifyText), "BadgeCompleteAnimation" (AContainer, AText), "FramesController" (Frames, one
// "@path" per frame, repeated), and "FinishLevelAnim" (FinishButton). All parts are "@path"
// references. The game calls it once on the global registry; tests on their own.

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterNoticesComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
