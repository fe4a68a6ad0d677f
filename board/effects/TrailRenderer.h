#pragma once
// A fading trail behind a moving object: the places the object passed in the last `time`
// seconds, drawn as a chain of sprites from its position back along its path, each smaller and
// fainter than the one before. The look (sprite and colour) is a TrailMaterial the trail holds
// by shared pointer, so several trails may share one; UniqueTrailMaterial gives an object its
// own copy to animate.
//
// The chain's sprites are child objects of the trail's object, made as needed and kept (hidden
// when unused). A point is kept only once the object has moved minVertexDistance from the last
// one. The trail follows the object's world position in LateUpdate, after the frame's moves.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

struct TrailMaterial {
    eng::Sprite sprite;
    eng::Color color{1, 1, 1, 1};
};

class TrailRenderer : public eng::Component {
public:
    float time = 0.35f;              // seconds a point stays
    float startWidth = 1.0f;         // scale of the sprite at the head
    float endWidth = 0.2f;           // and at the tail
    float minVertexDistance = 0.05f; // world units between kept points
    std::string sortingLayerName = "TopEffects";
    int sortingOrder = 9;
    std::shared_ptr<TrailMaterial> material;

    // The kept points, newest first.
    size_t PointCount() const { return _points.size(); }
    // Forgets the path (a trail moved to a new start).
    void Clear();

protected:
    void LateUpdate() override;

private:
    struct Point {
        eng::Vec3 position;
        float age = 0;
    };
    void Draw();

    std::vector<Point> _points;
    std::vector<eng::Handle<eng::SpriteRenderer>> _pieces;
};

} // namespace rw::board
