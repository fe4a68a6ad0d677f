// The world's render components: SpriteRenderer, Camera and SpriteMask.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

// One counter serves renderers, particle systems, cameras and masks, so no two of them share an
// order. RenderSystem relies on this: it finds list members by order and treats an equal order as
// the same object. Orders start at 1.
uint64_t NextCreationOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

} // namespace

SpriteRenderer::SpriteRenderer() : _creationOrder(NextCreationOrder()) {}

void SpriteRenderer::OnEnable() {
    RenderSystem::Current().Add(this);
}

void SpriteRenderer::OnDisable() {
    RenderSystem::Current().Remove(this);
}

// Particle systems share the renderers' creation order: it breaks ties between the two kinds.
ParticleSystem::ParticleSystem() : _creationOrder(NextCreationOrder()) {}

// Only membership in the draw list changes here and in OnDisable; the live particles are left as
// they are.
void ParticleSystem::OnEnable() {
    RenderSystem::Current().Add(this);
}

void ParticleSystem::OnDisable() {
    RenderSystem::Current().Remove(this);
}

Camera::Camera() : _creationOrder(NextCreationOrder()) {}

void Camera::OnEnable() {
    RenderSystem::Current().Add(this);
}

void Camera::OnDisable() {
    RenderSystem::Current().Remove(this);
}

Camera* Camera::main() {
    return RenderSystem::Current().MainCamera();
}

// orthographicSize is half the visible height in world units: 5 on a screen 1000 pixels high gives
// 100 pixels per unit. A size of zero or less returns 0, which callers must check before dividing.
float Camera::PixelsPerUnit(Vec2 screenSize) const {
    return orthographicSize > 0 ? screenSize.y / (2 * orthographicSize) : 0;
}

// The camera's position lands at the screen centre, and y is subtracted because world y points up
// while screen y points down.
Vec2 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const float k = PixelsPerUnit(screenSize);
    const Vec3 eye = transform().position();
    return {screenSize.x / 2 + (world.x - eye.x) * k, screenSize.y / 2 - (world.y - eye.y) * k};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const {
    const float k = PixelsPerUnit(screenSize);
    const Vec3 eye = transform().position();
    // With no usable scale there is nothing to divide by, so the camera's own x and y are
    // returned.
    if (k <= 0) {
        return {eye.x, eye.y, 0};
    }
    return {eye.x + (screen.x - screenSize.x / 2) / k, eye.y - (screen.y - screenSize.y / 2) / k, 0};
}

SpriteMask::SpriteMask() : _creationOrder(NextCreationOrder()) {}

void SpriteMask::OnEnable() {
    RenderSystem::Current().Add(this);
}

void SpriteMask::OnDisable() {
    RenderSystem::Current().Remove(this);
}

// Axis-aligned, with x and y at the lower left corner; the object's rotation is not applied. The
// size ignores the scale's sign but the offset keeps it: at the origin, size 2 x 1, offset (0.5,
// 0) and scale (-3, 1) give a width of 6 centred at x = -1.5, so the rect starts at -4.5.
Rect SpriteMask::WorldRect() const {
    const Vec3 scale = transform().lossyScale();
    const float w = std::fabs(size.x * scale.x);
    const float h = std::fabs(size.y * scale.y);
    const Vec3 centre = transform().position() + Vec3(offset.x * scale.x, offset.y * scale.y, 0);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

} // namespace eng
