#pragma once
// Makes the score dock ("ScoreDock") and the level completion bar ("LevelCompletionBar")
// available to templates. The game's start-up calls it once on the global registry, after the
// engine's and the window framework's registrations; tests call it on their own registry.
//
// ScoreDock: scoreText, pointsText (Text references), CountTweenObject (object reference),
// StarsWidths and LinesStarsWidths ("a,b,c": one width per star), starEffectTemplate and
// caveCaptionTemplate (template paths). LevelCompletionBar: levelCompletionFiller,
// levelCompletionText, finishLvlBtn, glowImage, glowImageSparkles (references) and
// openedPosition ("x,y"). Parts left unset are found by their child names (see the headers).

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterScoreComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
