/*
 * Both fades are value tweens that write the image's colour each step and are bound to this
 * component's object. Show starts the first; Hide starts the second, whose completion destroys the
 * object.
 */
#include "ui/UIFader.h"

#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

namespace rw::ui {

using core::UIConsts;

void UIFader::Show() {
    eng::UiImage* image = fader.Get();
    if (!image) {
        return;
    }
    image->gameObject().SetActive(true);
    const eng::Color clear{0, 0, 0, 0};
    // Cleared at once, so the newly activated image does not show its earlier colour until the
    // tween's first step.
    image->color = clear;
    eng::Tweens::Value<eng::Color>(clear, UIConsts::FADER_COLOR, UIConsts::FADER_TIME,
                                   [image = fader](eng::Color c) {
                                       if (auto* i = image.Get()) {
                                           i->color = c;
                                       }
                                   })
        .SetTarget(&gameObject());
}

void UIFader::Hide() {
    eng::UiImage* image = fader.Get();
    // Without a live image the tween still runs, from FADER_COLOR, because its completion is what
    // removes the object.
    const eng::Color from = image ? image->color : UIConsts::FADER_COLOR;
    eng::Color to = UIConsts::FADER_COLOR;
    to.a = 0;
    // The completion runs FADER_TIME later, so it looks the object up again.
    const eng::Handle<eng::GameObject> self(&gameObject());
    eng::Tweens::Value<eng::Color>(from, to, UIConsts::FADER_TIME,
                                   [image = fader](eng::Color c) {
                                       if (auto* i = image.Get()) {
                                           i->color = c;
                                       }
                                   })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (auto* object = self.Get()) {
                eng::Engine::Current().Destroy(object);
            }
        });
}

} // namespace rw::ui
