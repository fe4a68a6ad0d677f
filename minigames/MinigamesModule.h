#pragma once
// Registration of the minigames' window classes (by form id) and of their template component
// types on the global registry: the minigame window, its skip window and every puzzle's board.
// Each board adds its call to RegisterMinigamesModule. Safe to call more than once.

namespace rw::minigames {

void RegisterMinigamesModule();

} // namespace rw::minigames
