/*
 * Shows a sprite through a centred window that can widen to the full picture. Start computes the
 * window with WindowFor and adds the mask; ApplyMask turns the window into the mask's size and
 * offset. ShowAll animates the stored window and calls ApplyMask at each step, so _mat is the one
 * source for what the mask covers.
 */
#include "board/effects/TileAreaClip.h"

#include "board/actions/BoardActionTools.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace rw::board {

// Returns the window as fractions of the whole texture, so a sprite cut from a larger sheet has
// its rectangle's origin added. An 80-pixel sprite filling its texture gets (80 - 56) / 2 = 12
// pixels of margin, so 0.15 to 0.85. A sprite under 56 pixels gets a negative margin and a window
// wider than itself. Without usable sizes the default full window comes back.
TileAreaClip::Material TileAreaClip::WindowFor(const eng::Sprite& sprite) {
    Material m;
    const eng::TextureInfo* info = eng::Textures::Info(sprite.texture);
    const float w = info && info->width > 0 ? static_cast<float>(info->width) : sprite.rect.width;
    const float h = info && info->height > 0 ? static_cast<float>(info->height) : sprite.rect.height;
    if (w <= 0 || h <= 0) {
        return m;
    }
    const eng::Rect r = sprite.rect;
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
    // The rim is made before the check for an own renderer, so it exists even where there is
    // nothing to clip.
    eng::GameObject* top = eng::Engine::Current().CreateGameObject(TopBorderName);
    top->transform().SetParent(&gameObject().transform(), false);
    auto* border = top->AddComponent<eng::SpriteRenderer>();
    border->sortingLayerName = "Blockers";
    border->sortingOrder = 1;
    if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache()) {
        border->sprite = cache->GetSprite(TopBorderSprite);
    }
    eng::SpriteRenderer* own = gameObject().GetComponent<eng::SpriteRenderer>();
    myRenderer = own;
    if (!own) {
        return;
    }
    _mat = WindowFor(own->sprite);
    // From here the renderer draws only inside a mask, hence the mask added next.
    own->maskInteraction = eng::SpriteMaskInteraction::VisibleInsideMask;
    _mask = gameObject().AddComponent<eng::SpriteMask>();
    ApplyMask();
}

void TileAreaClip::ApplyMask() {
    eng::SpriteMask* mask = _mask.Get();
    const eng::SpriteRenderer* own = myRenderer.Get();
    if (!mask || !own) {
        return;
    }
    const eng::Sprite& s = own->sprite;
    const eng::TextureInfo* info = eng::Textures::Info(s.texture);
    const float w = info && info->width > 0 ? static_cast<float>(info->width) : s.rect.width;
    const float h = info && info->height > 0 ? static_cast<float>(info->height) : s.rect.height;
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
    // The window in the sprite's own pixels, then in world units about the sprite's centre
    // (texture y runs down from the top, world y up).
    const float x0 = _mat._MinX * w - s.rect.x, x1 = _mat._MaxX * w - s.rect.x;
    const float y0 = _mat._MinY * h - s.rect.y, y1 = _mat._MaxY * h - s.rect.y;
    mask->size = {(x1 - x0) / ppu, (y1 - y0) / ppu};
    // The offset is measured from the pivot. For y, the pivot's distance from the top minus the
    // window centre's turns the downward axis upward: height 80, pivot y 0 and centre 40 give 40
    // pixels up.
    mask->offset = {((x0 + x1) * 0.5f - s.rect.width * s.pivot.x) / ppu,
                    (s.rect.height * (1 - s.pivot.y) - (y0 + y1) * 0.5f) / ppu};
}

void TileAreaClip::ShowAll() {
    // Each step blends from this snapshot; blending from _mat itself would compound. At t = 0.5,
    // 0.15 becomes 0.075 and 0.85 becomes 0.925.
    const Material from = _mat;
    eng::Tweens::Value(0.0f, 1.0f, ShowAllTime,
                       [this, from](float t) {
                           _mat._MinX = from._MinX * (1 - t);
                           _mat._MinY = from._MinY * (1 - t);
                           _mat._MaxX = from._MaxX + (1 - from._MaxX) * t;
                           _mat._MaxY = from._MaxY + (1 - from._MaxY) * t;
                           ApplyMask();
                       })
        .SetTarget(this);
}

} // namespace rw::board
