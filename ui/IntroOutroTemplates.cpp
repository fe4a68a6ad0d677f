/*
 * Binds the property names used in templates to the intro and outro components, so that a template
 * can create these objects by component name and fill them. The castle pictures and the intro's
 * voice clip pass through small setter functions that turn an asset path into a loaded object;
 * other properties named here go straight to a member. The two windows receive their properties
 * from WindowProperties instead. The function only fills the registry it is given, so it must run
 * before a template that names these components is instantiated with that registry.
 */
#include "ui/IntroOutroTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "ui/FrameworkTemplates.h"
#include "ui/Intro.h"
#include "ui/IntroAnimationKeeper.h"
#include "ui/IntroOutroKeeper.h"
#include "ui/IntroOutroUIController.h"
#include "ui/Outro.h"

namespace rw::ui {

namespace {
// An empty path clears the picture.
eng::Sprite SpriteAt(const eng::PropertyValue& v) {
    return v.text().empty() ? eng::Sprite{} : eng::Sprite::FromTexture(v.text());
}
} // namespace

void RegisterIntroOutroComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<IntroOutroKeeper>("IntroOutroKeeper")
        .Property("BlackFaderGroup", &IntroOutroKeeper::BlackFaderGroup)
        .Property("LogoGroup", &IntroOutroKeeper::LogoGroup)
        .Property("SkipButton", &IntroOutroKeeper::SkipButton)
        .Property("AText", &IntroOutroKeeper::AText)
        .Property("ATextGroup", &IntroOutroKeeper::ATextGroup)
        .Property("CastleBackSprite",
                  [](IntroOutroKeeper& k, const eng::PropertyValue& v) { k.CastleBackSprite = SpriteAt(v); })
        .Property("CastleTopSprite",
                  [](IntroOutroKeeper& k, const eng::PropertyValue& v) { k.CastleTopSprite = SpriteAt(v); });
    registry.Register<IntroAnimationKeeper>("IntroAnimationKeeper")
        .Property("DayCastle", &IntroAnimationKeeper::DayCastle)
        .Property("CastleBack", &IntroAnimationKeeper::CastleBack)
        .Property("CastleTop", &IntroAnimationKeeper::CastleTop)
        .Property("WeatherObject", &IntroAnimationKeeper::WeatherObject);
    // The result of Register is kept in a variable here because WindowProperties has to add the
    // shared window properties to it.
    auto window = registry.Register<IntroOutroUIController>("IntroOutroUIController");
    WindowProperties(window);

    registry.Register<Intro>("Intro")
        .Property("SkipButtonGroup", &Intro::SkipButtonGroup)
        .Property("Image", &Intro::Image)
        .Property("BlackImage", &Intro::BlackImage)
        .Property("AText", &Intro::AText)
        .Property("Shadow", &Intro::Shadow)
        .Property("_clip", [](Intro& intro, const eng::PropertyValue& v) {
            // The clip is loaded while the template is being applied, not when the intro begins to
            // play. An empty path skips the load and leaves the intro without a clip.
            intro._clip = v.text().empty() ? nullptr : eng::AudioClips::Load(v.text());
        });

    registry.Register<Outro>("Outro")
        .Property("Group_0", &Outro::Group_0)
        .Property("Group_1", &Outro::Group_1)
        .Property("Group_text", &Outro::Group_text)
        .Property("ShadowPrefab", &Outro::ShadowPrefab)
        .Property("AText", &Outro::AText);
    auto outroWindow = registry.Register<OutroUIController>("OutroUIController");
    WindowProperties(outroWindow);
}

} // namespace rw::ui
