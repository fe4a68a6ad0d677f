#pragma once
// Draws a sprite at its object's transform in the world.
//
// The sprite's pivot sits at the transform's position; its size is the sprite's pixel size
// over its pixelsPerUnit, times the transform's scale. flipX/flipY mirror the picture about
// the pivot (as a negative scale does). Only renderers that are enabled on active objects
// draw; the render system sorts them by (sorting layer, sortingOrder, creation order).
//
// An outline (outlineWidth > 0, in the sprite's texture pixels, and a visible outlineColor) is
// the sprite's silhouette in outlineColor drawn eight times around it, under the sprite.
//
// maskInteraction VisibleInsideMask clips the sprite to a SpriteMask (see SpriteMask.h); a
// material with the clip-area shader crops the sprite's own picture (see Material.h), inside
// whatever mask clips it.
// Subclasses overriding OnEnable/OnDisable must call these versions: they keep the render
// system's list of renderers.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class SpriteMaskInteraction { None, VisibleInsideMask };

class SpriteRenderer : public Component {
public:
    SpriteRenderer();

    Sprite sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    float outlineWidth = 0;
    Color outlineColor{1, 1, 1, 1};
    std::shared_ptr<Material> material;

    // Increases with every renderer made: the last tie-breaker of the draw order.
    uint64_t creationOrder() const { return _creationOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _creationOrder;
};

} // namespace eng
