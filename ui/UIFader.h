#pragma once
// A full-screen shade that fades in to FADER_COLOR and, when hidden, fades out and removes its
// own object: a fader is used once (shown, hidden, gone). The tutorial director puts one
// behind its pop-ups and pointing arrows. The fades are tweens bound to the fader's object,
// and they reach the image through a weak handle.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace rw::ui {

class UIFader : public eng::Component {
public:
    // The shade image (set in the fader's template).
    eng::Handle<eng::UiImage> fader;

    void Show();
    void Hide();
};

} // namespace rw::ui
