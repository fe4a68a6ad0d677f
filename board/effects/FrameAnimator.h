#pragma once
// A picture-by-picture animation: the sprite renderer on the same object (or, in an interface,
// its image) shows `frames` one after the other, `frameTime` seconds each. A looping animation starts again
// after its last picture; a one-shot one hides the picture after its last picture (or holds it,
// with `hideAtEnd` off) and stops stepping (it costs nothing once it has ended); Restart plays
// it again from its first picture. Template type "FrameAnimator": `frames` is a ";"-separated
// list of texture paths.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::board {

class FrameAnimator : public eng::Component {
public:
    std::vector<eng::Sprite> frames;
    float frameTime = 0.06f;
    bool loop = false;
    bool hideAtEnd = true;

    bool SetFrames(std::string_view paths);
    void Restart();
    // Seconds of one play.
    float Length() const { return frameTime * static_cast<float>(frames.size()); }
    int Frame() const { return _frame; }
    bool Ended() const { return _ended; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(int frame);

    eng::Handle<eng::SpriteRenderer> _renderer;
    eng::Handle<eng::UiImage> _image;
    float _time = 0;
    int _frame = 0;
    bool _ended = false;
};

// The board's animation components for templates: FrameAnimator, the chip animators (idle
// particles, the crow's head, the owl's eyes), the hammer and unlock animations, the cave
// bottom's chest and the window over an item in rock.
void RegisterBoardAnimatorComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::board
