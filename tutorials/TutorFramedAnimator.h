#pragma once
// An animated picture made of frames: one frame is shown still, two or more are played in order,
// each for FRAME_TIME, over and over. Used by the tutorial window and the older tutorial panels.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

namespace rw::tutorials {

class TutorFramedAnimator : public eng::Component {
public:
    static constexpr float FRAME_TIME = 0.1f;

    std::vector<eng::Sprite> Frames;
    // Each frame resizes the image to the frame's own size.
    bool ResizeOnEachImage = false;

    // One frame: set as the picture; more: the frame routine starts unless it runs; none: nothing.
    void Show();
    // Stops the routine and shows the first frame again.
    void Hide();
    // Starts the frame routine.
    void Animate();
    // The image on this object, looked up once.
    eng::UiImage* Image();
};

} // namespace rw::tutorials
