#pragma once
// The window over an item buried in rock: only the middle of the item's sprite shows (a centred
// square of HALF_TILE_SIZE + 22 = 56 pixels) until ShowAll opens it to the whole sprite in
// 0.2 s; a "topBorder" child draws the rock's rim ("top_item_in_rock") over it. The cell puts
// it on the item's picture (Cell::UpdateItemInRock); ShowAll is a registered call as well.
//
// The window is the item renderer's own clip-area material, "_MinX", "_MinY", "_MaxX", "_MaxY"
// (0..1 of the sprite's texture): the renderer crops the sprite to it, inside whatever mask
// (the board's) clips the piece.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

class TileAreaClip : public eng::Component {
public:
    static constexpr const char* TopBorderName = "topBorder";
    static constexpr const char* TopBorderSprite = "top_item_in_rock";
    static constexpr float Margin = 22.0f;
    static constexpr float ShowAllTime = 0.2f;

    struct Window {
        float _MinX = 0, _MinY = 0, _MaxX = 1, _MaxY = 1;
    };

    // The window for a sprite rectangle of a texture (pixels).
    static Window WindowFor(const eng::Sprite& sprite);

    void ShowAll();
    // The material given to the item's renderer; none before the component first became active.
    const eng::Material* material() const { return _mat.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply(const Window& window);

    std::shared_ptr<eng::Material> _mat;
};

} // namespace rw::board
