/*
 * Keeps the lists of enabled render components and turns them into a draw list for a frame.
 * Components join and leave through Add and Remove, and the lists stay sorted by creation order,
 * which decides the main camera, the fallback mask and ties in drawing. BuildFrame clears the
 * list, then builds the world and lays the overlays over it. The world part runs the pre-draw
 * work, appends the background, sprites and particles, and then hands that stretch of the list to
 * the post-effects and the camera blur. Callbacks are looked up again by id before they run,
 * because an earlier one may have removed them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

// Asked when a list is read, so being a member is not enough to be drawn or chosen.
bool Draws(const Component& c) {
    return c.isActiveAndEnabled();
}

// The part of the sprite's rect inside a clip-area material's texture window, in texture pixels;
// false when none of it is.
bool ClipAreaPart(const Material& m, const Sprite& s, Rect& part) {
    // The window is given as fractions of the whole texture, so its pixel size is needed. When
    // that is unknown, the sprite's own width and height stand in for it.
    const TextureInfo* info = Textures::Info(s.texture);
    const float tw = info && info->width > 0 ? static_cast<float>(info->width) : s.rect.width;
    const float th = info && info->height > 0 ? static_cast<float>(info->height) : s.rect.height;
    // Intersects the window with the sprite's rect. On a texture 200 wide, a sprite covering x 50
    // to 150 with _MinX 0.5 and _MaxX 1 keeps 100 to 150.
    const float x0 = std::max(s.rect.x, m.GetFloat("_MinX", 0) * tw);
    const float x1 = std::min(s.rect.x + s.rect.width, m.GetFloat("_MaxX", 1) * tw);
    const float y0 = std::max(s.rect.y, m.GetFloat("_MinY", 0) * th);
    const float y1 = std::min(s.rect.y + s.rect.height, m.GetFloat("_MaxY", 1) * th);
    // An empty overlap leaves part unset, so callers must use it only after a true result.
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    part = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

} // namespace

// Creation orders are unique and only grow, so the list is sorted by them and a new member
// nearly always goes at the end; a member that is gone without leaving keeps its place until the
// next purge and is skipped by every reader.
template <typename T> void RenderSystem::AddOnce(MemberList<T>& list, T* item) {
    if (!item) {
        return;
    }
    std::vector<Member<T>>& members = list.members;
    // Sweeping out dead handles costs a pass over the list, so it waits until the adds since the
    // last sweep outnumber the members. Objects that are switched on and off often trigger it; a
    // list that only grows seldom does. It must come before the search below, since erasing would
    // invalidate the iterator.
    if (++list.addsSincePurge > members.size()) {
        list.addsSincePurge = 0;
        std::erase_if(members, [](const Member<T>& m) { return !m.handle; });
    }
    const uint64_t order = item->creationOrder();
    if (members.empty() || members.back().order < order) {
        members.push_back({order, Handle<T>(item)});
        return;
    }
    // Reached when an older object is enabled again: it returns to its place by creation order
    // instead of the end. With members 3, 7 and 9, adding 5 puts it between 3 and 7.
    auto at = std::lower_bound(members.begin(), members.end(), order,
                               [](const Member<T>& m, uint64_t o) { return m.order < o; });
    if (at != members.end() && at->order == order) {
        return; // already a member: one order is one object
    }
    members.insert(at, {order, Handle<T>(item)});
}

// Finds the member by its creation order, so the item must still be alive to be asked for it.
// Removing something that is not in the list does nothing.
template <typename T> void RenderSystem::RemoveFrom(MemberList<T>& list, T* item) {
    if (!item) {
        return;
    }
    std::vector<Member<T>>& members = list.members;
    const uint64_t order = item->creationOrder();
    auto at = std::lower_bound(members.begin(), members.end(), order,
                               [](const Member<T>& m, uint64_t o) { return m.order < o; });
    if (at != members.end() && at->order == order) {
        members.erase(at);
    }
}

// A different engine serial replaces the whole system, so members and callbacks registered under
// one engine do not carry over to the next. For that reason a reference from here must not be kept
// across engines.
RenderSystem& RenderSystem::Current() {
    static uint64_t serial = 0;
    static std::unique_ptr<RenderSystem> current;
    assert(Engine::HasCurrent() && "the render system belongs to a running engine");
    const uint64_t now = Engine::HasCurrent() ? Engine::Current().Serial() : 0;
    if (!current || serial != now) {
        current = std::make_unique<RenderSystem>();
        serial = now;
    }
    return *current;
}

// Providers stay sorted by layer, and upper_bound puts a new one after those of the same layer:
// with layers 0, 5 and 5, another 5 goes last and a 3 goes after the 0. Later providers draw over
// earlier ones. The id counter is shared with post-effects and pre-draw work, so an id is never
// used in two of these lists.
int RenderSystem::AddOverlayProvider(OverlayProvider provider, int layer) {
    const int id = _nextProviderId++;
    auto at = std::upper_bound(_providers.begin(), _providers.end(), layer,
                               [](int l, const Provider& p) { return l < p.layer; });
    _providers.insert(at, Provider{id, layer, std::move(provider)});
    return id;
}

void RenderSystem::RemoveOverlayProvider(int id) {
    std::erase_if(_providers, [id](const Provider& p) { return p.id == id; });
}

void RenderSystem::Add(SpriteRenderer* renderer) {
    AddOnce(_renderers, renderer);
}
void RenderSystem::Remove(SpriteRenderer* renderer) {
    RemoveFrom(_renderers, renderer);
}
void RenderSystem::Add(Camera* camera) {
    AddOnce(_cameras, camera);
}
void RenderSystem::Remove(Camera* camera) {
    RemoveFrom(_cameras, camera);
}
void RenderSystem::Add(SpriteMask* mask) {
    AddOnce(_masks, mask);
}
void RenderSystem::Remove(SpriteMask* mask) {
    RemoveFrom(_masks, mask);
}

void RenderSystem::Add(ParticleSystem* system) {
    AddOnce(_particleSystems, system);
}
void RenderSystem::Remove(ParticleSystem* system) {
    RemoveFrom(_particleSystems, system);
}

// The oldest active camera with the main tag wins. Without one the oldest active camera serves,
// and null means that no camera can draw.
Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (const Member<Camera>& member : _cameras.members) {
        Camera* camera = member.handle.Get();
        if (!camera || !Draws(*camera)) {
            continue;
        }
        if (camera->gameObject().tag == Camera::MainCameraTag) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

// The nearest active mask wins, starting at the renderer's own object and going up through its
// parents. Failing that, the oldest active mask anywhere is used, even on an unrelated object.
// Null tells BuildWorldSprites to leave the sprite out.
const SpriteMask* RenderSystem::MaskFor(const SpriteRenderer& renderer) const {
    for (const GameObject* o = &renderer.gameObject(); o; o = o->parent()) {
        for (const SpriteMask* mask : o->GetComponents<SpriteMask>()) {
            if (Draws(*mask)) {
                return mask;
            }
        }
    }
    for (const Member<SpriteMask>& member : _masks.members) {
        const SpriteMask* mask = member.handle.Get();
        if (mask && Draws(*mask)) {
            return mask;
        }
    }
    return nullptr;
}

// The order matters: overlays are appended after the world and so cover it, and post-effects and
// blur have already run by then, so they do not touch the overlays.
void RenderSystem::BuildFrame(DrawList& list, Vec2 screenSize) {
    list.Clear();
    BuildWorld(list, screenSize);
    BuildOverlays(list, screenSize);
}

void RenderSystem::BuildOverlays(DrawList& list, Vec2 screenSize) {
    // Ids, not the list: a provider may add or remove providers while it runs (a canvas
    // closed by another's click); one removed earlier in this pass must not run, as its owner
    // may be gone, and one added waits for the next frame.
    std::vector<int> ids;
    ids.reserve(_providers.size());
    for (const auto& entry : _providers) {
        ids.push_back(entry.id);
    }
    for (int id : ids) {
        auto it =
            std::find_if(_providers.begin(), _providers.end(), [id](const Provider& p) { return p.id == id; });
        // The id is missing when an earlier provider of this pass removed this one. An empty
        // function is skipped as well.
        if (it != _providers.end() && it->fn) {
            OverlayProvider provider = it->fn; // the call may remove it
            provider(list, screenSize);
        }
    }
}

// Adds to the particle count instead of setting it, as it runs once per system; BuildWorldSprites
// resets the count before its draw loop.
void RenderSystem::DrawParticles(const ParticleSystem& system, const Camera& camera, DrawList& list, Rect screen,
                                 float k) {
    const Vec2 size{screen.width, screen.height};
    _lastParticleCount += AppendParticles(
        system, list, [&](Vec2 world) { return camera.WorldToScreenPoint({world.x, world.y, 0}, size); }, k, 1.0f,
        &screen);
}

// The caller supplies the mapping to the screen, so the same code can place particles without a
// camera. alpha multiplies the particles' own alpha, pixelsPerUnit scales their size, and a null
// cull draws them wherever they land. Returns how many were appended.
int RenderSystem::AppendParticles(const ParticleSystem& system, DrawList& list,
                                  const std::function<Vec2(Vec2 world)>& toScreen, float pixelsPerUnit, float alpha,
                                  const Rect* cull) {
    const Sprite& sprite = system.sprite;
    int drawn = 0;
    for (const Particle& p : system.particles()) {
        Color color = system.ColorOf(p);
        color.a *= alpha;
        const float size = system.SizeOf(p) * pixelsPerUnit;
        // Invisible or zero-sized particles are passed over before toScreen is called and do not
        // count as drawn.
        if (color.a <= 0 || size <= 0) {
            continue;
        }
        const Vec2 at = toScreen(p.position);
        const Rect dst{at.x - size / 2, at.y - size / 2, size, size};
        if (cull) {
            const Rect seen = Intersect(*cull, dst);
            if (seen.width <= 0 || seen.height <= 0) {
                continue;
            }
        }
        if (sprite.IsValid()) {
            // A sprite keeps its aspect: size is its width.
            const float height = sprite.rect.width > 0 ? size * sprite.rect.height / sprite.rect.width : size;
            QuadCommand quad;
            quad.texture = sprite.texture;
            quad.src = sprite.rect;
            quad.dst = {at.x - size / 2, at.y - height / 2, size, height};
            quad.center = at;
            quad.color = color;
            list.AddQuad(quad);
        } else {
            list.AddFillRect(dst, color);
        }
        ++drawn;
    }
    return drawn;
}

// Effects run in the order they were added, each seeing the list as the previous one left it. The
// returned id is what RemoveWorldPostEffect needs.
int RenderSystem::AddWorldPostEffect(WorldPostEffect effect) {
    const int id = _nextProviderId++;
    _postEffects.emplace_back(id, std::move(effect));
    return id;
}

void RenderSystem::RemoveWorldPostEffect(int id) {
    std::erase_if(_postEffects, [id](const auto& entry) { return entry.first == id; });
}

int RenderSystem::AddPreDraw(PreDraw work) {
    const int id = _nextProviderId++;
    _preDraws.emplace_back(id, std::move(work));
    return id;
}

void RenderSystem::RemovePreDraw(int id) {
    std::erase_if(_preDraws, [id](const auto& entry) { return entry.first == id; });
}

// Work added during this pass has no id in the copy and waits for the next world build.
void RenderSystem::RunPreDraws() {
    // By id, as the overlays: the work may remove itself or another while it runs.
    std::vector<int> ids;
    for (const auto& entry : _preDraws) {
        ids.push_back(entry.first);
    }
    for (int id : ids) {
        auto it = std::find_if(_preDraws.begin(), _preDraws.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it != _preDraws.end() && it->second) {
            // Runs a copy, since removing the entry from inside the call would destroy the
            // function being executed.
            PreDraw work = it->second;
            work();
        }
    }
}

// Pre-draw work comes first so that changes it makes to the scene, such as to cameras or sprites,
// show in this same frame. The index first marks where the world's commands begin, so whatever the
// list already held is kept apart from the effects and the blur.
void RenderSystem::BuildWorld(DrawList& list, Vec2 screenSize) {
    RunPreDraws();
    const size_t first = list.size();
    BuildWorldSprites(list, screenSize);
    RunPostEffects(list, first, screenSize);
    // The blur copies the world as the post-effects left it.
    const Camera* camera = MainCamera();
    const CameraBlur* blur = camera ? camera->gameObject().GetComponent<CameraBlur>() : nullptr;
    // Nothing appended means nothing to blur. The radius is asked for with the screen height.
    if (blur && Draws(*blur) && list.size() > first) {
        CameraBlur::Apply(list, first, blur->Radius(screenSize.y));
    }
}

// Effects receive the whole list plus first, and the world's commands are those from first on.
// With no world commands they are not called at all.
void RenderSystem::RunPostEffects(DrawList& list, size_t first, Vec2 screenSize) {
    if (_postEffects.empty() || list.size() == first) {
        return;
    }
    // By id, as the overlays: an effect may remove itself or another while it runs.
    std::vector<int> ids;
    for (const auto& entry : _postEffects) {
        ids.push_back(entry.first);
    }
    for (int id : ids) {
        auto it = std::find_if(_postEffects.begin(), _postEffects.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it != _postEffects.end() && it->second) {
            // A copy again, as the effect may erase its own entry or cause the vector to move.
            WorldPostEffect effect = it->second;
            effect(list, first, screenSize);
        }
    }
}

// Appends the background, then sprites and particle systems from back to front. Without an active
// camera or with an empty screen it appends nothing, and BuildWorld then skips the effects and the
// blur.
void RenderSystem::BuildWorldSprites(DrawList& list, Vec2 screenSize) {
    ++_framesBuilt;
    _lastSpriteCount = 0;
    _lastCulledCount = 0;
    const Camera* camera = MainCamera();
    if (!camera || screenSize.x <= 0 || screenSize.y <= 0) {
        return;
    }
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    // The background goes in before the scale is checked, so a camera with no usable size still
    // clears the screen to its colour.
    list.AddFillRect(screen, camera->backgroundColor);
    const float k = camera->PixelsPerUnit(screenSize);
    if (k <= 0) {
        return;
    }

    // Exactly one of the two pointers is set; the other fields are copied out so that both kinds
    // sort together, without looking up layer names during comparisons.
    struct Item {
        SpriteRenderer* renderer = nullptr;
        ParticleSystem* particles = nullptr;
        int layer = 0;
        int order = 0;
        uint64_t creation = 0;
    };
    std::vector<Item> items;
    items.reserve(_renderers.members.size() + _particleSystems.members.size());
    for (const Member<SpriteRenderer>& member : _renderers.members) {
        SpriteRenderer* r = member.handle.Get();
        // Invisible renderers are dropped before sorting and do not add to the culled count.
        if (r && Draws(*r) && r->sprite.IsValid() && r->color.a > 0) {
            items.push_back({r, nullptr, SortingLayers::Order(r->sortingLayerName), r->sortingOrder,
                             r->creationOrder()});
        }
    }
    for (const Member<ParticleSystem>& member : _particleSystems.members) {
        ParticleSystem* p = member.handle.Get();
        // Systems that the _overlayParticles test accepts are left out of the world pass. With no
        // test set, none are.
        if (p && Draws(*p) && p->particleCount() > 0 && !(_overlayParticles && _overlayParticles(*p))) {
            items.push_back({nullptr, p, SortingLayers::Order(p->sortingLayerName), p->sortingOrder,
                             p->creationOrder()});
        }
    }
    // Layer first, then sorting order, then age, with the newer one on top. Creation orders are
    // unique across renderers and particle systems, so no two items compare equal and the result
    // does not depend on std::sort being unstable.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.creation < b.creation;
    });

    _lastParticleCount = 0;
    for (const Item& item : items) {
        if (item.particles) {
            DrawParticles(*item.particles, *camera, list, screen, k);
            continue;
        }
        const SpriteRenderer& r = *item.renderer;
        const Sprite& sprite = r.sprite;
        const Transform& t = r.transform();
        const Vec3 scale = t.lossyScale();
        // A negative scale and a flip both mirror about the pivot.
        const bool flipX = r.flipX != (scale.x < 0);
        const bool flipY = r.flipY != (scale.y < 0);
        // Texture pixels to world units to screen pixels: a rect 100 wide at 100 pixels per unit,
        // scaled by 2 with k = 50, is 100 screen pixels wide. The scale's sign was already taken
        // up by the flips, so only its size counts here.
        const float width = sprite.rect.width / sprite.pixelsPerUnit * std::fabs(scale.x) * k;
        const float height = sprite.rect.height / sprite.pixelsPerUnit * std::fabs(scale.y) * k;
        // Besides skipping flat sprites, this ensures that the divisions by the rect's width and
        // height further down do not meet a zero.
        if (width <= 0 || height <= 0) {
            continue;
        }
        // Mirroring moves the pivot to the opposite side of the picture, from 0.25 to 0.75, so
        // that the same picture point stays on the object's position.
        const float pivotX = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
        const float pivotY = flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
        const Vec2 at = camera->WorldToScreenPoint(t.position(), screenSize);

        QuadCommand quad;
        quad.texture = sprite.texture;
        quad.src = sprite.rect;
        // The pivot's y is measured from the bottom while screen y runs down, hence 1 - pivotY. A
        // pivot y of 0 puts the quad wholly above the object's position, and 1 wholly below it.
        quad.dst = {at.x - pivotX * width, at.y - (1 - pivotY) * height, width, height};
        // World angles turn counter-clockwise with y up; on the y-down screen that reads as a
        // negative (clockwise-positive) angle.
        quad.rotation = -t.rotation();
        // The turn is about the pivot's screen point, not about the middle of the quad.
        quad.center = at;
        quad.color = r.color;
        quad.flipX = flipX;
        quad.flipY = flipY;
        if (r.material && r.material->shader == Material::ClipAreaShader) {
            Rect part;
            // A sprite wholly outside the window counts as culled.
            if (!ClipAreaPart(*r.material, sprite, part)) {
                ++_lastCulledCount;
                continue;
            }
            // The kept part's share of the picture, placed where it falls in the quad (a flip
            // mirrors it); the pivot, and so the turn, stay where they were.
            const float fx0 = (part.x - sprite.rect.x) / sprite.rect.width;
            const float fx1 = (part.x + part.width - sprite.rect.x) / sprite.rect.width;
            const float fy0 = (part.y - sprite.rect.y) / sprite.rect.height;
            const float fy1 = (part.y + part.height - sprite.rect.y) / sprite.rect.height;
            // A horizontal flip swaps the kept share to the other side: the right half, 0.5 to 1,
            // is drawn at 0 to 0.5. The source rect is not mirrored, since the quad's flip flags
            // do that.
            const float sx0 = flipX ? 1 - fx1 : fx0;
            const float sy0 = flipY ? 1 - fy1 : fy0;
            quad.src = part;
            quad.dst = {quad.dst.x + sx0 * width, quad.dst.y + sy0 * height, (fx1 - fx0) * width,
                        (fy1 - fy0) * height};
        }

        // Without a mask the screen alone limits the sprite, and no clip is pushed.
        Rect clip = screen;
        const SpriteMask* mask = nullptr;
        if (r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
            mask = MaskFor(r);
            // A sprite that shows only inside a mask is not drawn at all when no mask is active.
            if (!mask) {
                ++_lastCulledCount;
                continue;
            }
            const Rect w = mask->WorldRect();
            // The world rect starts at its lower left corner, but a screen rect starts at the top
            // left, so the top edge y + height is what gets converted.
            const Vec2 topLeft = camera->WorldToScreenPoint({w.x, w.y + w.height, 0}, screenSize);
            clip = Intersect(screen, {topLeft.x, topLeft.y, w.width * k, w.height * k});
        }
        // Skip what cannot show: bounds of the rotated corners against the clip.
        const auto corners = quad.Corners();
        // Rotation can carry corners past dst, so the test uses the smallest upright box around
        // the four turned corners. With a mask, a sprite that is on screen but outside the mask is
        // dropped here too.
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& p : corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const Rect bounds = Intersect(clip, {x0, y0, x1 - x0, y1 - y0});
        if (bounds.width <= 0 || bounds.height <= 0) {
            ++_lastCulledCount;
            continue;
        }
        // Pushed only after the last continue of the loop body, so the PopClip below always
        // matches it. Pushing earlier would leave the clip on for later sprites when this one is
        // culled.
        if (mask) {
            list.PushClip(clip);
        }
        if (r.outlineWidth > 0 && r.outlineColor.a > 0) {
            // The width is in texture pixels, so an outline scales with its sprite.
            const float ox = r.outlineWidth * width / sprite.rect.width;
            const float oy = r.outlineWidth * height / sprite.rect.height;
            // Eight shifted copies, sideways, up, down and diagonal, go in before the sprite
            // itself, which then covers their middle and leaves only the rim showing.
            static constexpr int kDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                      {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
            for (const auto& d : kDirections) {
                QuadCommand ring = quad;
                ring.dst.x += static_cast<float>(d[0]) * ox;
                ring.dst.y += static_cast<float>(d[1]) * oy;
                // The turning point moves along with the copy. Otherwise a rotated sprite's copies
                // would turn about the old point and be shifted in a rotated direction.
                ring.center = {quad.center.x + static_cast<float>(d[0]) * ox,
                               quad.center.y + static_cast<float>(d[1]) * oy};
                // The outline's alpha is multiplied by the sprite's, so both fade out together.
                ring.color = {r.outlineColor.r, r.outlineColor.g, r.outlineColor.b, r.outlineColor.a * r.color.a};
                ring.silhouette = true;
                list.AddQuad(ring);
            }
        }
        list.AddQuad(quad);
        if (mask) {
            list.PopClip();
        }
        // Counts a sprite once, however many outline quads it added.
        ++_lastSpriteCount;
    }
}

} // namespace eng
