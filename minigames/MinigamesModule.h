#pragma once
// Registration of the minigames' window classes (by form id) and of their template component
// types on the global registry: the minigame window, its skip window and every puzzle's board.
// Each board adds its call to RegisterMinigamesModule. Safe to call more than once.

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::minigames {

void RegisterMinigamesModule();
// The window's, the skip window's and the test list's template component types, once per
// registry (a test's own registry, or the global one through RegisterMinigamesModule).
void RegisterMinigamesComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::minigames
