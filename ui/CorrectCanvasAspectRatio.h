#pragma once
// Placed on a canvas: on screens wider than 16:9 it widens the scaler's reference resolution
// so that the reference height stays what the layouts were made for. It acts once, one frame
// after it first becomes active (the canvas has been laid out for the screen by then).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"

namespace rw::ui {

class CorrectCanvasAspectRatio : public eng::Component {
public:
    eng::CanvasScaler* m_CanvasScaler();
    void CorrectAspectRatio();

protected:
    void Start() override;

private:
    eng::Routine WaitAndCorrect();
    eng::Handle<eng::CanvasScaler> _canvasScaler;
};

} // namespace rw::ui
