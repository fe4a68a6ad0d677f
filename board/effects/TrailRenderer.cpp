/*
 * Records where an object has been and draws the record as fading sprites. LateUpdate ages the
 * points, drops expired ones, adds the current place and then calls Draw. New points go in at the
 * front and all age alike, so the list stays sorted by age and expiry needs to look only at the
 * back.
 */
#include "board/effects/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rw::board {

void TrailRenderer::Clear() {
    _points.clear();
    Draw();
}

void TrailRenderer::LateUpdate() {
    const float dt = eng::Time::deltaTime();
    for (Point& point : _points) {
        point.age += dt;
    }
    // Oldest last: the expired ones are a tail.
    while (!_points.empty() && _points.back().age > time) {
        _points.pop_back();
    }
    const eng::Vec3 here = transform().position();
    if (_points.empty()) {
        _points.push_back({here, 0});
    } else {
        const eng::Vec3 last = _points.front().position;
        // Distance counts x and y only. If the object rests, its points expire and a fresh one is
        // put at its place.
        if (std::hypot(here.x - last.x, here.y - last.y) >= minVertexDistance) {
            _points.insert(_points.begin(), Point{here, 0});
        }
    }
    Draw();
}

void TrailRenderer::Draw() {
    const size_t shown = material && material->sprite.IsValid() ? _points.size() : 0;
    // The pool grows to the largest count needed. Sorting is read only here, so later changes do
    // not reach existing pieces.
    while (_pieces.size() < shown) {
        eng::GameObject* piece = eng::Engine::Current().CreateGameObject("TrailPiece", &gameObject());
        auto* renderer = piece->AddComponent<eng::SpriteRenderer>();
        renderer->sortingLayerName = sortingLayerName;
        renderer->sortingOrder = sortingOrder;
        _pieces.emplace_back(renderer);
    }
    for (size_t i = 0; i < _pieces.size(); ++i) {
        eng::SpriteRenderer* renderer = _pieces[i].Get();
        if (!renderer) {
            continue;
        }
        eng::GameObject& piece = renderer->gameObject();
        if (i >= shown) {
            piece.SetActive(false);
            continue;
        }
        const Point& point = _points[i];
        // 0 at the head, 1 where a point expires.
        const float t = time > 0 ? std::clamp(point.age / time, 0.0f, 1.0f) : 1.0f;
        const float width = startWidth + (endWidth - startWidth) * t;
        piece.SetActive(true);
        // Pieces are children of the moving object, so their world position must be set again at
        // each draw.
        piece.transform().SetPosition(point.position);
        piece.transform().localScale = {width, width, 1};
        renderer->sprite = material->sprite;
        renderer->color = material->color;
        renderer->color.a *= 1.0f - t;
    }
}

} // namespace rw::board
