#pragma once
// Moves a scene object's local position along a spline from a start to an end point in a given
// time: flying pieces on the board, flying icons and counters of the HUD, the castle view.
//
// The control points live in a path frame tied to the two ends: (u, v) lies at
// start + u * (end - start) + v * (end - start turned a quarter turn counter-clockwise), so
// (0, 0) is the start, (1, 0) the end and v bends the path sideways in proportion to its
// length. Only x and y of the points are read. The curve is a uniform Catmull-Rom spline
// through every point: each segment between two neighbouring points takes the same time
// whatever its length, and the end points are repeated as their own outer neighbours, so at
// the full time the object is exactly on the last point. The step that passes the full time is
// evaluated with the unclamped timer (the object may end a hair beyond the last point).
//
// The object is held by weak handle: once it is gone the action completes at its next update
// and never writes to it again. Break completes the action where the object stands.

#include <array>
#include <vector>

#include "core/QAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rw::board {

class MoveSplineAction : public rw::core::QAction {
public:
    MoveSplineAction(eng::GameObject* obj, const std::vector<eng::Vec3>& points, eng::Vec3 start,
                     eng::Vec3 end, float time);

    void Update(float dt) override;
    void Break() override { SetComplete(); }

    // Takes a copy of the control points and starts again before the first segment.
    void Init(const std::vector<eng::Vec3>& points);
    // The total time; with points present also the time of one segment.
    void SetTime(float time);
    // The point of the path frame reached at t seconds.
    eng::Vec2 UpdateSpline(float time);
    // The coefficients of the current segment.
    void CalcKoefs();
    // The point at s (0 to 1) of the current segment.
    eng::Vec2 CalcResult(float segmentTime);

    float GetTime() const { return _tFullTime; }
    int GetCurrentIndex() const { return _nCurrentIndex; }
    int GetPointsCount() const { return static_cast<int>(_arrPoints.size()); }

private:
    eng::Vec2 Point(int index) const;
    void CalcAxes();

    eng::Handle<eng::GameObject> _obj;
    // Cubic, quadratic, linear and constant, in that order.
    std::array<eng::Vec2, 4> _koefs{};
    std::vector<eng::Vec3> _arrPoints;
    float _tFullTime = 0.0f;
    float _tNodeTime = 0.0f;
    int _nCurrentIndex = -1;
    eng::Vec2 _pResult{0.0f, 0.0f};
    float _timer = 0.0f;
    eng::Vec3 _normX;
    eng::Vec3 _normY;
    eng::Vec3 _startPos;
    eng::Vec3 _endPos;
};

} // namespace rw::board
