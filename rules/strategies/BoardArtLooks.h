#pragma once
// Board art that changes look (an opened obstacle or chest, a spent vein, a used cave entrance)
// swaps its picture for the same rectangle of a second atlas; the old look fades out above it.

namespace eng {
class GameObject;
class SpriteRenderer;
} // namespace eng

namespace rw::rules {

// The alpha of every sprite of the object and its children.
void SetSpriteAlpha(eng::GameObject& object, float alpha);

// A copy of the art's present look (place, scale, rotation, picture, sorting `orderOffset` above
// it, tint), a sibling of the art, fading out over `seconds` and then removed. Call it before
// the picture is swapped. Nothing happens for art without a parent.
void FadeOutOldLook(eng::GameObject& art, const eng::SpriteRenderer& renderer, float seconds, int orderOffset);

} // namespace rw::rules
