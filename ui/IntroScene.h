#pragma once
// What the intro scene holds: the canvas "UICanvas" with the castle art ("IntroAnimation") and,
// drawn above it, the scene's controller with its player child "IntroOutroScreen" (black cover,
// logo, subtitle over a dark band, skip button). The castle stands at dusk, and in ruins by
// night after the storm (Sprites/Story, tools/boardart/storyart.py); the storm's rain falls
// under "IntroAnimation/Weather" and its lightning flashes over the black cover, under
// "IntroOutroScreen" (ui/IntroWeather.h).

namespace eng {
class Engine;
}

namespace rw::ui {

class IntroController;

IntroController* BuildIntroScene(eng::Engine& engine);

} // namespace rw::ui
