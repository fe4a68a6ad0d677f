/*
 * Crops a sprite to a centred window and later opens it to the full texture range. WindowFor turns
 * the sprite's pixel rectangle into texture fractions, Start stores them in a material made for
 * this one renderer, and ShowAll tweens them from there towards 0 and 1. The material is the only
 * state, so ShowAll does nothing until Start has made it.
 */
#include "board/model/TileAreaClip.h"

#include "board/model/CellArt.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/Texture.h"

namespace rw::board {

TileAreaClip::Window TileAreaClip::WindowFor(const eng::Sprite& sprite) {
    Window m;
    const eng::TextureInfo* info = eng::Textures::Info(sprite.texture);
    // When the texture's size is not known, the sprite's own rectangle stands in for it; if that
    // is empty too, the default window of 0 to 1 is returned, which also avoids a division by
    // zero.
    const float w = info && info->width > 0 ? static_cast<float>(info->width) : sprite.rect.width;
    const float h = info && info->height > 0 ? static_cast<float>(info->height) : sprite.rect.height;
    if (w <= 0 || h <= 0) {
        return m;
    }
    const eng::Rect r = sprite.rect;
    // A sprite 76 wide at x 76 in a texture 152 wide gives mx = (76 - 56) * 0.5 / 152, about
    // 0.066. The window then runs from 0.566 to 0.934, which is 56 pixels.
    const float mx = (r.width - MatchConsts::HALF_TILE_SIZE.x - Margin) * 0.5f / w;
    m._MinX = mx + r.x / w;
    m._MaxX = (r.x + r.width) / w - mx;
    const float my = (r.height - MatchConsts::HALF_TILE_SIZE.y - Margin) * 0.5f / h;
    m._MinY = my + r.y / h;
    m._MaxY = (r.y + r.height) / h - my;
    return m;
}

void TileAreaClip::Awake() {
    RegisterCall("ShowAll", [this] { ShowAll(); });
}

void TileAreaClip::Start() {
    eng::GameObject* top = eng::Engine::Current().CreateGameObject(TopBorderName);
    top->layer = gameObject().layer;
    top->transform().SetParent(&gameObject().transform(), false);
    auto* border = top->AddComponent<eng::SpriteRenderer>();
    border->sortingLayerName = "Blockers";
    border->sortingOrder = 1;
    if (const MatchPrefabsCache* cache = CellArt::Cache()) {
        border->sprite = cache->GetSprite(TopBorderSprite);
    }
    eng::SpriteRenderer* own = gameObject().GetComponent<eng::SpriteRenderer>();
    // The border already exists at this point, so an object without a renderer keeps its rim but
    // gets no material.
    if (!own) {
        return;
    }
    _mat = std::make_shared<eng::Material>(std::string(eng::Material::ClipAreaShader));
    Apply(WindowFor(own->sprite));
    own->material = _mat;
}

void TileAreaClip::Apply(const Window& window) {
    _mat->SetFloat("_MinX", window._MinX);
    _mat->SetFloat("_MinY", window._MinY);
    _mat->SetFloat("_MaxX", window._MaxX);
    _mat->SetFloat("_MaxY", window._MaxY);
}

void TileAreaClip::ShowAll() {
    if (!_mat) {
        return;
    }
    // The start is read back from the material and captured by value, so the steps blend from
    // fixed numbers although Apply keeps overwriting the material.
    const Window from{_mat->GetFloat("_MinX"), _mat->GetFloat("_MinY"), _mat->GetFloat("_MaxX", 1),
                      _mat->GetFloat("_MaxY", 1)};
    eng::Tweens::Value(0.0f, 1.0f, ShowAllTime,
                       [this, from](float t) {
                           // At t = 0.5 a window of 0.25 to 0.75 has become 0.125 to 0.875, and at
                           // t = 1 it is exactly 0 to 1.
                           Apply({from._MinX * (1 - t), from._MinY * (1 - t), from._MaxX + (1 - from._MaxX) * t,
                                  from._MaxY + (1 - from._MaxY) * t});
                       })
        .SetTarget(this);
}

} // namespace rw::board
