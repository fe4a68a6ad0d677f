#pragma once
// The dimmed screen of the scripted tutorials, with holes over what the player is to touch.
//
// The fader is a picture made at run time, one texture pixel per ten pixels of the 1920 x 1080
// design screen (192 x 108), opaque black except for the holes, drawn over the whole UI canvas
// and faded to `alpha`. A hole is cut for every object of RemoveAbove: a sprite's hole through
// the main camera (every sprite hole has the size of the first one, the board's cells being
// one size), a UI image's over its screen rectangle. `corners` gathers the box of the targets
// (world units) for the arrow that points at them: the sprites' boxes in the world mode, the UI
// images' corners in the UI mode. In the UI mode the fader is shrunk away and never seen: only
// its box is used.
//
// Touches pass through the holes (where the picture's alpha is below 0.2) and are caught
// elsewhere while the fader shows.
//
// Life: Show builds the picture the first time (CallBeforeCreate, build, CallAfterCreate), then
// fades in. Hide fades out, stops catching touches and runs NextTutorial; the object is
// destroyed 1.1 s after Hide. A fader with nothing to cut hides itself after a second
// ("RemoveAbove arr empty"). Building and hiding tell the board to switch its move hint off and
// on (OnFaderChangedEvent).

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "tutorials/BaseTutorial.h"

namespace eng {
class GameObject;
}

namespace rw::tutorials {

// The fader's picture: the run-time texture over the element's rectangle; a point hits it only
// where the picture is at least 20% opaque.
class TutorialFaderImage : public eng::Graphic {
public:
    static constexpr float HitAlphaThreshold = 0.2f;

    eng::TextureId texture;

    bool Raycast(eng::Vec2 screenPoint) const override;
    void PopulateDraw(eng::UiDrawContext& ctx) override;
};

class TutorialFaderCreator : public BaseTutorial {
public:
    static constexpr int TextureWidth = 192;  // design width 1920 / 10
    static constexpr int TextureHeight = 108; // design height 1080 / 10
    static constexpr float DesignWidth = 1920;
    static constexpr float DesignHeight = 1080;
    static constexpr float EmptyHideDelay = 1.0f;
    static constexpr float DestroyDelay = 1.1f;
    // "RemoveAbove arr empty" (warning): nothing to cut a hole for.
    static constexpr const char* EmptyText = "RemoveAbove arr empty";

    // The box of the targets in world units.
    struct Corners {
        float left = 0, right = 0, bottom = 0, top = 0;
        bool set = false;
        void Widen(eng::Vec2 min, eng::Vec2 max);
    };

    std::vector<eng::Handle<eng::GameObject>> RemoveAbove;
    std::function<void()> CallBeforeCreate;
    std::function<void()> CallAfterCreate;
    bool IsUI = false;
    Corners corners;
    eng::Handle<TutorialFaderImage> image;
    bool isShowed = false;
    bool needCreate = true;
    float alpha = 1;

    void Show() override;
    void Hide() override;

    // The picture as built (null before the first Show).
    const eng::Image* Pixels() const { return _built ? &_pixels : nullptr; }

protected:
    void Awake() override;

private:
    void CreateFader();
    void SetAlpha(float value);

    eng::Image _pixels;
    bool _built = false;
};

} // namespace rw::tutorials
