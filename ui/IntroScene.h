#pragma once
// What the intro scene holds: the canvas "UICanvas" with the castle art ("IntroAnimation") and,
// drawn above it, the scene's controller with its player child "IntroOutroScreen" (black cover,
// logo, subtitle over a dark band, skip button). The castle is a loading picture by day, and
// another by night after the storm.

namespace eng {
class Engine;
}

namespace rw::ui {

class IntroController;

IntroController* BuildIntroScene(eng::Engine& engine);

} // namespace rw::ui
