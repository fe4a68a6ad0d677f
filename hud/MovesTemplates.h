#pragma once
// Makes the moves counter ("MovesCounter") available to templates. The game's start-up calls it
// once on the global registry, after the engine's and the window framework's registrations;
// tests call it on their own registry.
//
// MovesCounter: CounterText, MovesText, PopupMoves, PopupPlusMoves, PopupTotalMoves (Text
// references), BackImage, RelaxedModeLabel, popup (object references) and plusMovesTemplate (a
// template path). Parts left unset are found by their child names (see the header).

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterMovesComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
