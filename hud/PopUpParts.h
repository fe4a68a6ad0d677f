#pragma once
// The pieces the board's small pop-ups (the obstacle's, the treasure chest's) build alike: a
// number read from an event whichever way it was sent, rectangles centred on their parent, and
// the item icon and caption made on first use and refreshed on every show.

#include <string>
#include <string_view>

#include "core/EventData.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class RectTransform;
struct Sprite;
class Text;
class UiImage;
} // namespace eng

namespace rw::hud {

// The value under `key` as a float, whether sent as a float or an int; 0 when missing.
float EventNumber(const core::EventData& data, std::string_view key);

// Anchors and pivot in the middle of the parent.
void CentreRect(eng::RectTransform& rect);

// The child `name` of `popUp` as an icon showing `sprite` at its own size, at `position`; made
// (not hit by the pointer) when missing.
eng::UiImage& PopUpIcon(eng::GameObject& popUp, const char* name, const eng::Sprite& sprite, eng::Vec3 position);

struct PopUpLabelLook {
    float fontSize = 26;
    eng::Vec2 size{200, 50};
    eng::Vec3 position{0, 0, 0};
    bool wrap = false; // long captions break into lines inside `size`
};

// The child `name` of `popUp` as a caption in the player's language font showing `text`; made
// (not hit by the pointer) when missing.
eng::Text& PopUpLabel(eng::GameObject& popUp, const char* name, const PopUpLabelLook& look, const std::string& text);

} // namespace rw::hud
