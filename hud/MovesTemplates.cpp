/*
 * Binds the names that templates write to the moves counter's members, so a template can fill in
 * its parts without code of its own.
 */
#include "hud/MovesTemplates.h"

#include "hud/MovesCounter.h"

namespace rw::hud {

void RegisterMovesComponents(eng::ComponentTypeRegistry& registry) {
    // Templates refer to a part by its quoted string, so renaming one means changing the templates
    // that set it.
    registry.Register<MovesCounter>("MovesCounter")
        .Property("CounterText", &MovesCounter::CounterText)
        .Property("MovesText", &MovesCounter::MovesText)
        .Property("BackImage", &MovesCounter::BackImage)
        .Property("RelaxedModeLabel", &MovesCounter::RelaxedModeLabel)
        .Property("popup", &MovesCounter::popup)
        .Property("PopupMoves", &MovesCounter::PopupMoves)
        .Property("PopupPlusMoves", &MovesCounter::PopupPlusMoves)
        .Property("PopupTotalMoves", &MovesCounter::PopupTotalMoves)
        .Property("plusMovesTemplate", &MovesCounter::plusMovesTemplate);
}

} // namespace rw::hud
