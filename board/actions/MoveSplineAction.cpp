/*
 * Evaluates a piecewise cubic over time and maps each point from path coordinates to the object's
 * local position. Update advances the timer, UpdateSpline turns it into a segment index and a
 * fraction, and CalcResult evaluates the cubic. The coefficients are cached and recomputed only
 * when the index changes, so new points need Init, which invalidates them.
 */
#include "board/actions/MoveSplineAction.h"

#include <algorithm>
#include <cmath>

namespace rw::board {

MoveSplineAction::MoveSplineAction(eng::GameObject* obj, const std::vector<eng::Vec3>& points,
                                   eng::Vec3 start, eng::Vec3 end, float time)
    : _obj(obj), _startPos(start), _endPos(end) {
    BoardArea = -1;
    CalcAxes();
    // No points are stored yet, so this keeps only the total; Init calls SetTime again to derive
    // the segment time.
    SetTime(time);
    Init(points);
}

void MoveSplineAction::Init(const std::vector<eng::Vec3>& points) {
    _arrPoints = points;
    _nCurrentIndex = -1;
    SetTime(_tFullTime);
}

void MoveSplineAction::SetTime(float time) {
    _tFullTime = time;
    if (!_arrPoints.empty()) {
        // A single point is one still segment; dividing by zero segments would give no time.
        const int segments = std::max(1, static_cast<int>(_arrPoints.size()) - 1);
        _tNodeTime = time / static_cast<float>(segments);
    }
}

void MoveSplineAction::CalcAxes() {
    _normX = _endPos - _startPos;
    // For a path of (2, 0) this gives (0, 2), so the control point (0.5, 0.25) lies at start + (1,
    // 0.5).
    _normY = {-_normX.y, _normX.x, 0.0f};
}

eng::Vec2 MoveSplineAction::Point(int index) const {
    const int last = static_cast<int>(_arrPoints.size()) - 1;
    const eng::Vec3& p = _arrPoints[static_cast<size_t>(std::clamp(index, 0, last))];
    return {p.x, p.y};
}

eng::Vec2 MoveSplineAction::UpdateSpline(float time) {
    if (_arrPoints.empty()) {
        return _pResult;
    }
    int index = 0;
    float s = 0.0f;
    if (_tNodeTime <= 0.0f) {
        // No time to take: the path is already at its end.
        index = static_cast<int>(_arrPoints.size()) - 1;
    } else {
        // Three points in 1 s give segments of 0.5 s: time 0.75 is index 1 with s 0.5, and time 1
        // is index 2 with s 0, the last point.
        const float along = time <= 0.0f ? 0.0f : std::min(time, _tFullTime);
        index = static_cast<int>(std::floor(along / _tNodeTime));
        s = (time - static_cast<float>(index) * _tNodeTime) / _tNodeTime;
    }
    if (index != _nCurrentIndex) {
        _nCurrentIndex = index;
        CalcKoefs();
    }
    return CalcResult(s);
}

void MoveSplineAction::CalcKoefs() {
    const int i = _nCurrentIndex;
    const eng::Vec2 p0 = Point(i - 1);
    const eng::Vec2 p1 = Point(i);
    const eng::Vec2 p2 = Point(i + 1);
    const eng::Vec2 p3 = Point(i + 2);
    // Halved in CalcResult, the sum is p1 at s = 0 and p2 at s = 1, so neighbouring segments meet.
    _koefs[0] = p0 * -1.0f + p1 * 3.0f - p2 * 3.0f + p3;
    _koefs[1] = p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3;
    _koefs[2] = p2 - p0;
    _koefs[3] = p1 * 2.0f;
}

eng::Vec2 MoveSplineAction::CalcResult(float segmentTime) {
    const float s = segmentTime;
    _pResult = (_koefs[3] + _koefs[2] * s + _koefs[1] * (s * s) + _koefs[0] * (s * s * s)) * 0.5f;
    return _pResult;
}

void MoveSplineAction::Update(float dt) {
    eng::GameObject* obj = _obj.Get();
    if (!obj) {
        SetComplete();
        return;
    }
    _timer += dt;
    const eng::Vec2 p = UpdateSpline(_timer);
    CalcAxes();
    obj->transform().localPosition = _startPos + _normX * p.x + _normY * p.y;
    if (_timer >= _tFullTime) {
        SetComplete();
        _timer = _tFullTime;
    }
}

} // namespace rw::board
