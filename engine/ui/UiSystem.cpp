/*
 * Lays out the canvases, draws them and finds what lies under a screen point. Draw stores the
 * screen size, runs UpdateCanvases (placing the roots, then rebuilding and laying out their
 * trees), and then goes through the sorted batches. A batch is a root canvas or a nested one that
 * overrides sorting; WalkBatch flattens it into a list of graphics, particles and clip steps in
 * draw order. Raycast reads the same lists backwards, so hit order follows what is seen. The
 * screen size, overlay registration and update flag live in one state that starts afresh with each
 * engine.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/TransformPoseScope.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

struct UiState {
    uint64_t serial = 0;
    Vec2 screenSize = UiSystem::kDefaultScreenSize;
    int overlayId = 0;
    bool updating = false;
};

// The state belongs to one engine, told apart by its serial, with 0 standing for no engine. A new
// serial resets all fields, so overlayId returns to 0 and RegisterOverlay will register with the
// new engine's renderer.
UiState& State() {
    static UiState state;
    const uint64_t serial = Engine::HasCurrent() ? Engine::Current().Serial() : 0;
    if (state.serial != serial) {
        state = UiState{};
        state.serial = serial;
    }
    return state;
}

// Looks past disabled components, so a disabled one placed first does not hide an enabled one
// after it.
template <typename T> T* FirstEnabled(const GameObject& object) {
    for (T* c : object.GetComponents<T>()) {
        if (c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

// ---- batches

struct Batch {
    Canvas* canvas;
    int mode; // 0 camera canvases, 1 overlays
    int layer;
    int order;
    // Position in the depth-first search, unique within one sort; it settles ties so that later
    // objects draw on top.
    int sequence;
};

void FindNestedBatches(GameObject& object, bool isRoot, Canvas* root, std::vector<Batch>& out,
                       int& sequence) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // SortedBatches has already added the root itself.
    if (!isRoot) {
        Canvas* c = FirstEnabled<Canvas>(object);
        if (c && c->overrideSorting) {
            // The mode comes from the outermost root, so a nested canvas stays among the camera
            // canvases or the overlays with its root, whatever its own order.
            out.push_back({c, root->UsedCamera() ? 0 : 1, SortingLayers::Order(c->sortingLayerName),
                           c->sortingOrder, sequence++});
        }
    }
    // The search goes on below a canvas that was just added, since overriding canvases can be
    // nested in each other.
    for (GameObject* child : object.children()) {
        FindNestedBatches(*child, false, root, out, sequence);
    }
}

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    if (!Engine::HasCurrent()) {
        return roots;
    }
    for (Canvas* c : Engine::Current().FindObjectsOfType<Canvas>()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    return roots;
}

std::vector<Batch> SortedBatches() {
    std::vector<Batch> batches;
    int sequence = 0;
    for (Canvas* root : RootCanvases()) {
        batches.push_back({root, root->UsedCamera() ? 0 : 1, SortingLayers::Order(root->sortingLayerName),
                           root->sortingOrder, sequence++});
        FindNestedBatches(root->gameObject(), true, root, batches, sequence);
    }
    // Mode is compared first: an overlay with order -5 still draws after a camera canvas with
    // order 10. Layer, order and then sequence decide within a mode.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return std::tie(a.mode, a.layer, a.order, a.sequence) <
               std::tie(b.mode, b.layer, b.order, b.sequence);
    });
    return batches;
}

// ---- the walk of one batch, in draw order

struct MaskNode {
    RectTransform* rect;
    // Index into BatchWalk::masks of the enclosing clip, or -1 for the outermost. The links let
    // Raycast check all clips around a graphic without replaying the pushes and pops.
    int parent;
};

struct WalkItem {
    enum class Kind { Graphic, Particles, PushClip, PopClip };
    Kind kind = Kind::Graphic;
    Graphic* graphic = nullptr;
    ParticleSystem* particles = nullptr;
    RectTransform* clip = nullptr;
    Canvas* canvas = nullptr; // nearest canvas of the graphic
    float alpha = 1;
    int maskNode = -1;
    bool visible = true;     // false for a mask graphic that only shapes the clip
    bool raycastable = true; // its canvas has a raycaster and no group blocks it
};

// What an object hands down to its children. WalkObject takes it by value, so changes made in one
// branch do not reach its siblings.
struct WalkState {
    float alpha = 1;
    bool blocked = false;
    Canvas* canvas = nullptr;
    bool hasRaycaster = false;
    int maskNode = -1;
};

struct BatchWalk {
    std::vector<WalkItem> items;
    std::vector<MaskNode> masks;
};

// The group alpha and raycast block that reach a nested batch's root from above it.
WalkState InheritedState(const Canvas& canvas) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = canvas.gameObject().parent(); o; o = o->parent()) {
        chain.push_back(o);
    }
    WalkState state;
    // Goes from the outermost object inwards, because a group with ignoreParentGroups discards
    // what was gathered above it. Alphas of 0.5, then 0.8 ignoring its parents, then 0.5 give 0.4.
    // The canvas's own groups are left to WalkObject, or they would count twice.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (CanvasGroup* g : (*it)->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            if (g->ignoreParentGroups) {
                state.alpha = g->alpha;
                state.blocked = !g->blocksRaycasts;
            } else {
                state.alpha *= g->alpha;
                state.blocked = state.blocked || !g->blocksRaycasts;
            }
        }
    }
    // maskNode is still -1 here, so masks above a canvas that overrides sorting do not clip it.
    return state;
}

void WalkObject(GameObject& object, WalkState state, bool isBatchRoot, BatchWalk& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (Canvas* c = FirstEnabled<Canvas>(object)) {
        if (!isBatchRoot && c->overrideSorting) {
            return; // draws in its own batch
        }
        state.canvas = c;
        // Replaced, not combined: graphics below a nested canvas without its own enabled raycaster
        // cannot be hit, even if the outer canvas has one.
        state.hasRaycaster = FirstEnabled<GraphicRaycaster>(object) != nullptr;
    }
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) {
            continue;
        }
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.blocked = !g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.blocked = state.blocked || !g->blocksRaycasts;
        }
    }
    std::vector<Graphic*> graphics;
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->enabled()) {
            graphics.push_back(g);
        }
    }
    Mask* mask = FirstEnabled<Mask>(object);
    // A Mask takes effect just when its object has an enabled graphic; RectMask2D, tested further
    // down, needs none.
    const bool stencil = mask && !graphics.empty();
    for (Graphic* g : graphics) {
        WalkItem item;
        item.graphic = g;
        item.canvas = state.canvas;
        item.alpha = state.alpha;
        // Read before this object adds its own clip, so a mask's graphic is bound by the outer
        // masks but not by its own.
        item.maskNode = state.maskNode;
        // A hidden mask graphic stays in the list because Raycast can still hit it.
        item.visible = !stencil || mask->showMaskGraphic;
        item.raycastable = state.hasRaycaster && !state.blocked;
        out.items.push_back(item);
    }
    // Particle systems inside a canvas draw with it, over the object's own graphics. Few
    // objects hold one: the list is only made for those.
    for (ParticleSystem* p : object.GetComponent<ParticleSystem>() ? object.GetComponents<ParticleSystem>()
                                                                    : std::vector<ParticleSystem*>{}) {
        if (p->enabled() && p->particleCount() > 0) {
            WalkItem item;
            item.kind = WalkItem::Kind::Particles;
            item.particles = p;
            item.canvas = state.canvas;
            item.alpha = state.alpha;
            item.maskNode = state.maskNode;
            item.raycastable = false;
            out.items.push_back(item);
        }
    }
    const bool clips = stencil || FirstEnabled<RectMask2D>(object) != nullptr;
    if (clips) {
        RectTransform* rect = RectTransform::Of(object);
        out.masks.push_back({rect, state.maskNode});
        // From here on the state belongs to the children: their items refer to the new node, whose
        // parent is the clip that was in force before. With an outer clip at 0 and this one at 1,
        // a child's chain is 1, 0, -1.
        state.maskNode = static_cast<int>(out.masks.size()) - 1;
        WalkItem push;
        push.kind = WalkItem::Kind::PushClip;
        push.clip = rect;
        out.items.push_back(push);
    }
    const std::vector<GameObject*> children = object.children();
    for (GameObject* child : children) {
        WalkObject(*child, state, false, out);
    }
    // Comes after the whole subtree, so pushes and pops nest like the objects do.
    if (clips) {
        WalkItem pop;
        pop.kind = WalkItem::Kind::PopClip;
        out.items.push_back(pop);
    }
}

// A particle system inside a canvas draws in the canvas's space: its particles are born where
// its object sits among the canvas's elements, and their sizes are in the canvas's units.
void DrawParticles(UiDrawContext& ctx, const ParticleSystem& system) {
    const Canvas* root = ctx.root();
    // The screen distance between the world points (0,0) and (0,1) gives the pixels per world
    // unit; multiplied by the scale factor it becomes the particle size scale. One pixel per world
    // unit and a scale factor of 2 give k = 2.
    const Vec2 origin = RectTransformUtility::WorldToScreenPoint(root, {0, 0, 0});
    // Sizes scale with the canvas, as its elements do.
    const float k = (RectTransformUtility::WorldToScreenPoint(root, {0, 1, 0}) - origin).Length() *
                    (root ? root->scaleFactor() : 1.0f);
    RenderSystem::AppendParticles(
        system, ctx.list(),
        [root](Vec2 world) { return RectTransformUtility::WorldToScreenPoint(root, {world.x, world.y, 0}); }, k,
        ctx.groupAlpha);
}

// Whether a particle system sits inside an enabled canvas (the UI draws it, not the world).
bool InsideCanvas(const ParticleSystem& system) {
    // Starts at the system's own object, so a canvas on that same object counts too.
    for (const GameObject* o = &system.gameObject(); o; o = o->parent()) {
        if (FirstEnabled<Canvas>(*o)) {
            return true;
        }
    }
    return false;
}

BatchWalk WalkBatch(Canvas& canvas) {
    BatchWalk walk;
    // A root canvas starts with alpha 1 and nothing blocked; a nested batch first collects the
    // groups above it, which this walk does not visit.
    WalkState state = canvas.isRootCanvas() ? WalkState{} : InheritedState(canvas);
    WalkObject(canvas.gameObject(), state, true, walk);
    return walk;
}

std::vector<GameObject*> ActiveTree(GameObject& root) {
    std::vector<GameObject*> out{&root};
    // The list grows while it is read, hence an index rather than iterators. Parents come before
    // their children, level by level.
    for (size_t i = 0; i < out.size(); ++i) {
        for (GameObject* child : out[i]->children()) {
            if (child->activeInHierarchy()) {
                out.push_back(child);
            }
        }
    }
    return out;
}

void RunCanvasElements(GameObject& root, CanvasUpdate stage) {
    // The ids are gathered before the first Rebuild runs, so elements created during this stage
    // wait for a later one.
    std::vector<ObjectId> ids;
    for (GameObject* o : ActiveTree(root)) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<ICanvasElement*>(c.get())) {
                ids.push_back(c->GetObjectId());
            }
        }
    }
    // Elements may create or destroy objects (an input field's caret): resolve each again.
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ResolveObject(id));
        // An earlier Rebuild in this loop may have destroyed or disabled the component.
        if (c && !c->IsDestroying() && c->isActiveAndEnabled()) {
            dynamic_cast<ICanvasElement*>(c)->Rebuild(stage);
        }
    }
}

} // namespace

void UiSystem::PlaceRootCanvas(Canvas& canvas) {
    const Vec2 screen = ScreenSize();
    CanvasScaler* scaler = FirstEnabled<CanvasScaler>(canvas.gameObject());
    float scale = scaler ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // Written as a negation so that NaN is caught as well as zero and negative values; the scale
    // is a divisor below.
    if (!(scale > 0)) {
        scale = 1;
    }
    canvas._scaleFactor = scale;
    canvas._referencePixelsPerUnit = scaler ? scaler->referencePixelsPerUnit : 100.0f;
    Camera* camera = canvas.UsedCamera();
    // orthographicSize is half the height of the view, so a size of 5 on a screen 1000 pixels high
    // gives 0.01 world units per pixel. Without a camera, one world unit is one pixel.
    const float worldPerPixel = camera && screen.y > 0 ? 2 * camera->orthographicSize / screen.y : 1.0f;
    RectTransform* rt = canvas.rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units and localScale below undoes the division. A 1920 by 1080 screen
    // at scale 2 gives a 960 by 540 canvas that still covers the whole screen.
    rt->SetSizeDelta({screen.x / scale, screen.y / scale});
    Transform& t = canvas.transform();
    t.localScale = {scale * worldPerPixel, scale * worldPerPixel, 1};
    t.localRotation = 0;
    const Vec3 centre = camera ? camera->transform().position() : Vec3(screen.x / 2, screen.y / 2, 0);
    // Centred on the camera or the screen; z keeps its value, so the depth set for the canvas
    // survives each pass.
    t.SetPosition({centre.x, centre.y, t.position().z});
    rt->ForceUpdateRectTransforms(false);
}

Vec2 UiSystem::ScreenSize() {
    return State().screenSize;
}

void UiSystem::SetScreenSize(Vec2 size) {
    State().screenSize = size;
}

void UiSystem::RegisterOverlay() {
    if (!Engine::HasCurrent()) {
        return;
    }
    UiState& state = State();
    // Zero means not registered yet, which makes repeated calls harmless within one engine.
    if (state.overlayId == 0) {
        state.overlayId = RenderSystem::Current().AddOverlayProvider(
            [](DrawList& list, Vec2 size) { UiSystem::Draw(list, size); });
        RenderSystem::Current().SetOverlayParticleClaim(InsideCanvas);
    }
}

bool UiSystem::IsUpdating() {
    return State().updating;
}

void UiSystem::UpdateCanvases() {
    UiState& state = State();
    if (state.updating) {
        return; // a layout callback asked again; the running pass covers it
    }
    state.updating = true;
    const auto roots = RootCanvases();
    // All roots get their size and scale before the first layout runs, since layout works from
    // these rects.
    for (Canvas* root : roots) {
        PlaceRootCanvas(*root);
    }
    for (Canvas* root : roots) {
        GameObject& object = root->gameObject();
        // Elements are rebuilt before layout, where they can still affect the sizes, and again
        // after it, when their final rects are known.
        RunCanvasElements(object, CanvasUpdate::Prelayout);
        LayoutRebuilder::RunLayoutPasses(object);
        RunCanvasElements(object, CanvasUpdate::PostLayout);
    }
    State().updating = false;
}

void UiSystem::Draw(DrawList& list, Vec2 screenSize) {
    // Must come first: PlaceRootCanvas reads the stored size.
    SetScreenSize(screenSize);
    UpdateCanvases();
    // Drawing moves nothing, so each object's world pose is worked out once for the pass
    // rather than once per corner of each of its graphics and those of its descendants.
    TransformPoseScope poses;
    for (const Batch& batch : SortedBatches()) {
        // A nested batch also draws through its outermost canvas, which sets the mapping to the
        // screen.
        UiDrawContext ctx(list, batch.canvas->rootCanvas(), screenSize);
        const BatchWalk walk = WalkBatch(*batch.canvas);
        int pushed = 0;
        for (const WalkItem& item : walk.items) {
            switch (item.kind) {
            case WalkItem::Kind::Graphic:
                // A mask graphic that is not shown is skipped here, while its clip still follows
                // as a separate item.
                if (item.visible) {
                    ctx.groupAlpha = item.alpha;
                    item.graphic->PopulateDraw(ctx);
                }
                break;
            case WalkItem::Kind::Particles:
                ctx.groupAlpha = item.alpha;
                DrawParticles(ctx, *item.particles);
                break;
            case WalkItem::Kind::PushClip:
                list.PushClip(ctx.ScreenBounds(item.clip->transform(), item.clip->rect()));
                ++pushed;
                break;
            case WalkItem::Kind::PopClip:
                list.PopClip();
                --pushed;
                break;
            }
        }
        // WalkObject pairs each push with a pop, so the count is normally zero by now; the loop
        // keeps an unfinished walk from clipping the batches that follow.
        while (pushed-- > 0) {
            list.PopClip();
        }
    }
}

RaycastResult UiSystem::RaycastTopmost(Vec2 screenPoint) {
    // The limit of 1 ends the search at the first hit instead of collecting everything under the
    // point.
    auto hits = Raycast(screenPoint, 1);
    return hits.empty() ? RaycastResult{} : hits.front();
}

std::vector<RaycastResult> UiSystem::Raycast(Vec2 screenPoint, size_t maxHits) {
    std::vector<RaycastResult> hits;
    const auto batches = SortedBatches();
    // Batches and their items are both read from last drawn to first, so the topmost graphic comes
    // out first. No layout runs here: the test uses the rects as they stand.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        const BatchWalk walk = WalkBatch(*b->canvas);
        for (auto it = walk.items.rbegin(); it != walk.items.rend(); ++it) {
            const WalkItem& item = *it;
            // visible and alpha are not looked at, so a hidden mask graphic or a fully faded one
            // passes this test.
            if (item.kind != WalkItem::Kind::Graphic || !item.raycastable || !item.graphic->raycastTarget) {
                continue;
            }
            bool inside = true;
            // Climbs from the innermost clip outwards and stops at the first one that misses the
            // point; a graphic with maskNode -1 skips the loop and counts as inside.
            for (int node = item.maskNode; node >= 0 && inside;
                 node = walk.masks[static_cast<size_t>(node)].parent) {
                inside = RectTransformUtility::RectangleContainsScreenPoint(
                    *walk.masks[static_cast<size_t>(node)].rect, screenPoint);
            }
            if (!inside || !item.graphic->Raycast(screenPoint)) {
                continue;
            }
            RaycastResult hit;
            hit.gameObject = &item.graphic->gameObject();
            hit.graphic = item.graphic;
            hit.canvas = item.canvas;
            // Rank of the hit, with 0 as the topmost.
            hit.index = static_cast<int>(hits.size());
            hit.screenPosition = screenPoint;
            hits.push_back(hit);
            // A maxHits of 0 means no limit.
            if (maxHits > 0 && hits.size() >= maxHits) {
                return hits;
            }
        }
    }
    return hits;
}

} // namespace eng
