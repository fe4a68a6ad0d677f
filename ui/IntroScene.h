#pragma once
// What the intro scene holds: the canvas "UICanvas" with the castle art ("IntroAnimation") and,
// drawn above it, the scene's controller with its player child "IntroOutroScreen" (black cover,
// logo, subtitle, skip button). Art without a picture draws as a placeholder.

namespace eng {
class Engine;
}

namespace rw::ui {

class IntroController;

IntroController* BuildIntroScene(eng::Engine& engine);

} // namespace rw::ui
