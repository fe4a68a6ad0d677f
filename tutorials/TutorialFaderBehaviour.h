#pragma once
// The board's tutorial fader: a full-board sprite on the template "TutorialGameBoardFader",
// made under the main camera while a board step shows its move. It dims everything drawn below
// the tutorial hint layer, so the cells the step lifts into that layer stand out undimmed.
// Fading in tweens the sprite's alpha from 0 to faderAlpha over fadeTime; fading out tweens it
// back to 0 and then destroys the fader's object. The tweens are bound to the object, so a
// fader destroyed with its scene stops quietly.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::tutorials {

class TutorialFaderBehaviour : public eng::Component {
public:
    static constexpr const char* TemplateName = "TutorialGameBoardFader";

    // Set on the template.
    eng::Color mainColor{0, 0, 0, 1};
    float faderAlpha = 0.6f;
    float fadeTime = 0.5f;

    void FadeIn();
    // Fades out and destroys the fader's object once transparent.
    void FadeOut();
    void SetFaderVisibility(bool visible) { visible ? FadeIn() : FadeOut(); }
    // The sprite takes mainColor with this alpha.
    void setSpriteAlpha(float alpha);
    // The object's sprite, looked up on first use and kept.
    eng::SpriteRenderer* FaderSpriteRenderer();
    // A fade-out has begun: the fader is on its way out.
    bool IsFadingOut() const { return _fadingOut; }

private:
    void Fade(float from, float to, bool destroyAtEnd);

    eng::Handle<eng::SpriteRenderer> faderSpriteRenderer;
    bool _fadingOut = false;
};

// "TutorialFaderBehaviour" for the board scene's templates.
void RegisterTutorialFaderComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::tutorials
