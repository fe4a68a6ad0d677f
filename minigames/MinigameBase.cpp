/*
 * Holds what the puzzle boards share: the conversions between kinds, names and numbers, the
 * default operations a board may override, and the reporting of a win to the board's parent
 * object.
 */
#include "minigames/MinigameBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/WindowFlow.h"

namespace rw::minigames {

bool MinigameBase::_completed = false;

std::string_view MinigameTypeName(EMinigameType type) {
    switch (type) {
    case EMinigameType::Pipes:
        return "Pipes";
    case EMinigameType::Difference:
        return "Difference";
    case EMinigameType::Gears:
        return "Gears";
    case EMinigameType::InvisiblePainting:
        return "InvisiblePainting";
    case EMinigameType::Spellcasting:
        return "Spellcasting";
    case EMinigameType::Ruvureduv:
        return "Ruvureduv";
    case EMinigameType::None:
        break;
    }
    return "None";
}

std::optional<EMinigameType> MinigameTypeFromInt(int value) {
    // Accepts 0 to 5, the values of the six kinds; -1, the value of None, gives nullopt like any
    // other number outside.
    if (value < 0 || value >= MinigameTypeCount) {
        return std::nullopt;
    }
    return static_cast<EMinigameType>(value);
}

void MinigameBase::ReloadFromData(int /*level*/) {}
void MinigameBase::RestartMinigame() {}
void MinigameBase::SkipMinigame() { _skipped = true; }
void MinigameBase::OnClose() {}
void MinigameBase::OnPause() {}

void MinigameBase::OnWinMinigame() {
    _completed = true;
    ui::PlayUiSound(_skipped ? SkippedSound : CompletedSound);
    eng::Log::Info(WonLogLine);
    if (eng::Transform* parent = transform().parent()) {
        // The std::any holds exactly a MinigameBase*, the type the window's any_cast asks for; a
        // pointer of a derived type would not match there.
        parent->gameObject().SendMessage("OnWinMinigame", std::any(this), eng::SendMessageOptions::DontRequireReceiver);
    }
}

} // namespace rw::minigames
