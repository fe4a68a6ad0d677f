#pragma once
// An orthographic camera looking down the world's z axis at its transform's position.
//
// orthographicSize is half the visible height in world units; the visible width follows the
// screen's aspect. World y points up, screen y down; one world unit is
// screenHeight / (2 x orthographicSize) pixels. The camera's rotation and scale are ignored.
//
// The main camera (Camera::main) is the first enabled camera on an active object tagged
// "MainCamera", else the first enabled camera, in creation order; only it draws the world,
// over its backgroundColor. depth is kept for the game's own ordering of cameras.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera();

    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;

    static Camera* main();

    // Pixels per world unit on a screen of this size.
    float PixelsPerUnit(Vec2 screenSize) const;
    // World (x, y; z ignored) to screen pixels, and back (z of the result is the camera's 0).
    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    Vec3 ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const;

    uint64_t creationOrder() const { return _creationOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _creationOrder;
};

} // namespace eng
