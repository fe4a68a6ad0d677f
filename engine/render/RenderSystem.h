#pragma once
// Turns the world's sprite renderers into a DrawList each frame, then lets overlays (the UI
// canvas) append theirs. The backend calls BuildFrame after the step, before Present.
//
// Per frame: the main camera's background fills the screen; enabled sprite renderers on
// active objects are sorted by (sorting layer order, sortingOrder, creation order), projected
// through the main camera (world units to pixels: screen height / (2 x orthographicSize);
// world y up, screen y down) and emitted as quads; quads wholly off screen are skipped;
// masked renderers are wrapped in a clip of their mask's screen rectangle. A renderer with an
// outline first draws its silhouette in the outline colour, offset by the outline width in the
// eight directions, under the sprite. Particle systems sort among the renderers by the same
// key and draw their particles as quads (or square sparks without a sprite). With no camera
// nothing of the world is drawn. The world post-effects run next, then the main camera's blur
// (CameraBlur.h) when it has one enabled. Overlay providers then run in the order added.
//
// One render system belongs to each engine run: Current() answers the one of the running
// Engine, and a new engine gets a fresh one (providers and lists of an earlier run are gone).
// Renderers, cameras and masks add themselves in OnEnable and leave in OnDisable; the lists
// hold weak handles, so a member that is gone without leaving is simply skipped.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace eng {

class Camera;
class ParticleSystem;
class SpriteMask;
class SpriteRenderer;

class RenderSystem {
public:
    using OverlayProvider = std::function<void(DrawList&, Vec2 screenSize)>;

    // The running engine's render system; needs a running Engine.
    static RenderSystem& Current();

    // Returns an id for RemoveOverlayProvider. Providers run by ascending layer, then in the
    // order added (the UI canvas is layer 0; a full-screen fade that must cover it uses a higher
    // one). A provider may add or remove providers while it runs: a removed one does not run
    // again, even later in the same pass; an added one first runs in the next frame.
    int AddOverlayProvider(OverlayProvider provider, int layer = 0);
    void RemoveOverlayProvider(int id);

    // A post-effect of the world pass: runs at the end of every BuildWorld that drew the world,
    // over the commands the pass appended (from index `first` on), in the order added; it may
    // move or restyle them (a screen distortion) but not add or remove any. Returns an id for
    // RemoveWorldPostEffect; one removed while the effects run does not run again.
    using WorldPostEffect = std::function<void(DrawList&, size_t first, Vec2 screenSize)>;
    int AddWorldPostEffect(WorldPostEffect effect);
    void RemoveWorldPostEffect(int id);
    size_t worldPostEffectCount() const { return _postEffects.size(); }

    // Work that only drawing needs, done just before the world is drawn rather than on every
    // step (a run that never draws never pays for it): runs at the start of every BuildWorld,
    // in the order added. Returns an id for RemovePreDraw; one removed while they run does not
    // run again.
    using PreDraw = std::function<void()>;
    int AddPreDraw(PreDraw work);
    void RemovePreDraw(int id);

    // Particle systems an overlay draws itself (the UI draws those inside its canvases, in
    // canvas space and hierarchy order): the world pass leaves them out. Null: none.
    using ParticleClaim = std::function<bool(const ParticleSystem&)>;
    void SetOverlayParticleClaim(ParticleClaim claim) { _overlayParticles = std::move(claim); }
    // Appends a system's live particles: toScreen maps a particle's world position to the
    // screen, pixelsPerUnit its size, alpha scales its colour; with `cull`, particles wholly
    // outside it are left out. Returns how many were drawn.
    static int AppendParticles(const ParticleSystem& system, DrawList& list,
                               const std::function<Vec2(Vec2 world)>& toScreen, float pixelsPerUnit,
                               float alpha = 1.0f, const Rect* cull = nullptr);

    // Clears the list and fills it with this frame's world and overlays.
    void BuildFrame(DrawList& list, Vec2 screenSize);
    // Appends the world part alone.
    void BuildWorld(DrawList& list, Vec2 screenSize);
    // Appends the overlays alone (a backend may put its debug drawing between the two).
    void BuildOverlays(DrawList& list, Vec2 screenSize);

    // The main camera (see Camera.h), or null.
    Camera* MainCamera() const;

    // Figures of the last BuildWorld, for tests and the debug overlay.
    int lastSpriteCount() const { return _lastSpriteCount; } // quads emitted
    int lastCulledCount() const { return _lastCulledCount; } // off screen or clipped away
    int lastParticleCount() const { return _lastParticleCount; } // particles drawn
    long long framesBuilt() const { return _framesBuilt; }   // BuildWorld calls

    // --- Membership, kept by the components themselves.
    void Add(SpriteRenderer* renderer);
    void Remove(SpriteRenderer* renderer);
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(SpriteMask* mask);
    void Remove(SpriteMask* mask);
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);

private:
    void BuildWorldSprites(DrawList& list, Vec2 screenSize);
    void RunPostEffects(DrawList& list, size_t first, Vec2 screenSize);
    void RunPreDraws();
    const SpriteMask* MaskFor(const SpriteRenderer& renderer) const;
    void DrawParticles(const ParticleSystem& system, const Camera& camera, DrawList& list, Rect screen, float k);

    // A member with its creation order beside it, so a list can be searched without resolving
    // its handles (pieces come and go by the dozen every move, among hundreds of renderers).
    template <typename T> struct Member {
        uint64_t order;
        Handle<T> handle;
    };
    template <typename T> struct MemberList {
        std::vector<Member<T>> members;
        // Adds since dead members were last dropped; they are dropped once per list length of
        // adds, so a list holds at most about twice its live members.
        size_t addsSincePurge = 0;
    };
    template <typename T> static void AddOnce(MemberList<T>& list, T* item);
    template <typename T> static void RemoveFrom(MemberList<T>& list, T* item);

    // Kept in creation order: main-camera and mask choice read the lists front to back.
    MemberList<SpriteRenderer> _renderers;
    MemberList<Camera> _cameras;
    MemberList<SpriteMask> _masks;
    MemberList<ParticleSystem> _particleSystems;
    struct Provider {
        int id;
        int layer;
        OverlayProvider fn;
    };
    std::vector<Provider> _providers; // sorted by layer, stable
    std::vector<std::pair<int, WorldPostEffect>> _postEffects;
    std::vector<std::pair<int, PreDraw>> _preDraws;
    ParticleClaim _overlayParticles;
    int _nextProviderId = 1;
    int _lastSpriteCount = 0;
    int _lastCulledCount = 0;
    int _lastParticleCount = 0;
    long long _framesBuilt = 0;
};

} // namespace eng
