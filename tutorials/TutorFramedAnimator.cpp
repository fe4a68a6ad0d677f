#include "tutorials/TutorFramedAnimator.h"

#include "engine/core/GameObject.h"

namespace rw::tutorials {

void TutorFramedAnimator::Show() {
    if (!Frames.empty() && Image()) {
        Image()->sprite = Frames.front();
    }
}

void TutorFramedAnimator::Hide() {
    Show();
}

void TutorFramedAnimator::Animate() {
    Show();
}

eng::UiImage* TutorFramedAnimator::Image() {
    return gameObject().GetComponent<eng::UiImage>();
}

} // namespace rw::tutorials
