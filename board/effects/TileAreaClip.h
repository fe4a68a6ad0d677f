#pragma once
// The window over an item buried in rock: only the middle of the item's sprite shows (a centred
// square of HALF_TILE_SIZE + 22 = 56 pixels) until ShowAll reveals the whole sprite in 0.2 s;
// a "topBorder" child draws the rock's rim ("top_item_in_rock") over it.
//
// The window is kept as the clip values a clip-area material reads ("_MinX", "_MinY", "_MaxX",
// "_MaxY", 0..1 of the sprite's texture). Our renderer has no such material: the window is drawn
// with a sprite mask on the item's own object, sized to the same part of the sprite, and the
// item's renderer is drawn inside it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

class TileAreaClip : public eng::Component {
public:
    static constexpr const char* TopBorderName = "topBorder";
    static constexpr const char* TopBorderSprite = "top_item_in_rock";
    static constexpr const char* ShaderName = "Sprites/ClipArea";
    static constexpr float Margin = 22.0f;
    static constexpr float ShowAllTime = 0.2f;

    struct Material {
        float _MinX = 0, _MinY = 0, _MaxX = 1, _MaxY = 1;
    };

    // The window for a sprite rectangle of a texture (pixels).
    static Material WindowFor(const eng::Sprite& sprite);

    void ShowAll();
    const Material& material() const { return _mat; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyMask();

    Material _mat;
    eng::Handle<eng::SpriteRenderer> myRenderer;
    eng::Handle<eng::SpriteMask> _mask;
};

} // namespace rw::board
