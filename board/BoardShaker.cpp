/*
 * Jolts an object by tweening a throwaway value from 0 to 1, using the tween only as a clock for
 * the random offsets.
 */
#include "board/BoardShaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace rw::board {

void MatchBoardShaker::ShakeBoard(float strength, float time) {
    // Killed first, so two tweens never write the same position.
    _shake.Kill();
    eng::Transform* transform = &gameObject().transform();
    _shake = eng::Tweens::Value(0.0f, 1.0f, time,
                                [transform, strength](float) {
                                    eng::Random& random = eng::Random::Cosmetic();
                                    const float x = random.Range(-strength, strength);
                                    const float y = random.Range(-strength, strength);
                                    transform->localPosition = {x, y, 0.0f};
                                })
                 .SetTarget(this)
                 .OnComplete([transform] {
                     // Rest is the local origin, not the position the shake started from.
                     transform->localPosition = {0.0f, 0.0f, 0.0f};
                 });
}

} // namespace rw::board
