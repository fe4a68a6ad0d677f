/*
 * Fades the main camera's blur effect in and out. Set adds the effect when it is missing and
 * raises its size; the off and Release paths touch only an effect that already exists and is
 * enabled. All of them end in one Tween helper, so at most one of its fades runs on the effect.
 */
#include "meta/MapBlur.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"

namespace rw::meta {

namespace {

eng::CameraBlur* Ensure() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return nullptr;
    }
    eng::GameObject& o = camera->gameObject();
    eng::CameraBlur* blur = o.GetComponent<eng::CameraBlur>();
    if (!blur) {
        blur = o.AddComponent<eng::CameraBlur>();
        blur->SetEnabled(false);
    }
    return blur;
}

// The effect is held by handle because the tween's callbacks run later and may find it destroyed.
// Killing first matters when blur returns during a fade-out: the old fade's end would otherwise
// disable it again.
void Tween(eng::CameraBlur& blur, float from, float to, bool disableAtEnd) {
    // Bound to the effect itself: the camera's other tweens are not ours to stop.
    eng::Tweens::Kill(&blur);
    const eng::Handle<eng::CameraBlur> handle(&blur);
    blur.blurSize = from;
    eng::Tweens::Value(from, to, MapBlur::FadeTime,
                       [handle](float size) {
                           if (eng::CameraBlur* b = handle.Get()) {
                               b->blurSize = size;
                           }
                       })
        .SetTarget(&blur)
        .OnComplete([handle, disableAtEnd] {
            if (eng::CameraBlur* b = handle.Get(); b && disableAtEnd) {
                b->SetEnabled(false);
            }
        });
}

} // namespace

eng::CameraBlur* MapBlur::Current() {
    eng::Camera* camera = eng::Camera::main();
    return camera ? camera->gameObject().GetComponent<eng::CameraBlur>() : nullptr;
}

void MapBlur::Set(bool state) {
    if (state) {
        if (eng::CameraBlur* blur = Ensure()) {
            blur->SetEnabled(true);
            Tween(*blur, 0, OnSize, false);
        }
        return;
    }
    // Off: only a camera that was blurred has anything to take back.
    if (eng::CameraBlur* blur = Current(); blur && blur->enabled()) {
        // Starts from the present size: turned off at 1.0, it falls from 1.0 to 0, still over
        // FadeTime.
        Tween(*blur, blur->blurSize, 0, true);
    }
}

void MapBlur::Release() {
    if (eng::CameraBlur* blur = Current(); blur && blur->enabled()) {
        Tween(*blur, 0, 0, true);
    }
}

} // namespace rw::meta
