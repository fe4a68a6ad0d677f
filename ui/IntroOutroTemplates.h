#pragma once
// Makes the story screens available to templates: "IntroOutroKeeper", "IntroAnimationKeeper",
// the window "IntroOutroUIController", the narrated intro "Intro", and the outro "Outro" with
// its window "OutroUIController". Windows take the common window properties
// (WindowProperties); the rest take their references by "@path" and pictures, voice lines and
// templates by asset path:
//   IntroOutroKeeper  BlackFaderGroup, LogoGroup, SkipButton, AText, ATextGroup,
//                     CastleBackSprite, CastleTopSprite
//   IntroAnimationKeeper  DayCastle, CastleBack, CastleTop, WeatherObject
//   Intro             SkipButtonGroup, Image, BlackImage, AText, Shadow, _clip
//   Outro             Group_0, Group_1, Group_text, ShadowPrefab, AText
// Audio sources are not template components: the keeper and the outro use the one on their
// own object, adding it when it is missing.
// The app calls it once at start-up on ComponentTypeRegistry::Global().

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::ui {

void RegisterIntroOutroComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
