/*
 * Binds the property names used in templates to the fields of the four render components, and says
 * how a component is copied. Plain fields are bound by member pointer. Properties that need
 * parsing go through a lambda, and those lambdas that return a bool report whether the text
 * parsed. The Copy callbacks carry over exactly the fields whose property is set by a lambda, so a
 * new lambda property needs a matching line there. Each enum is registered ahead of the component
 * whose properties use it.
 */
#include "engine/render/RenderTemplates.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void RegisterRenderComponents(ComponentTypeRegistry& registry) {
    registry.RegisterEnum<SpriteMaskInteraction>(
        {{"None", SpriteMaskInteraction::None},
         {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask}});

    // The sprite is set by a lambda because its text is a path, not a value. It is therefore also
    // the one field that the Copy callback assigns by hand.
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Property("sprite",
                  [](SpriteRenderer& r, const PropertyValue& v) {
                      // This setter returns nothing, unlike the parsing setters below, so a path
                      // without a texture is not reported as a bad property here.
                      r.sprite = v.text().empty() ? Sprite{} : Sprite::FromTexture(v.text());
                  })
        .Property("color", &SpriteRenderer::color)
        .Property("flipX", &SpriteRenderer::flipX)
        .Property("flipY", &SpriteRenderer::flipY)
        .Property("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .Property("sortingOrder", &SpriteRenderer::sortingOrder)
        .Property("maskInteraction", &SpriteRenderer::maskInteraction)
        .Property("outlineWidth", &SpriteRenderer::outlineWidth)
        .Property("outlineColor", &SpriteRenderer::outlineColor)
        .Copy(
            [](const SpriteRenderer& from, SpriteRenderer& to, const CloneMap&) { to.sprite = from.sprite; });

    registry.RegisterEnum<ParticleShape>(
        {{"Point", ParticleShape::Point}, {"Circle", ParticleShape::Circle}, {"Sprite", ParticleShape::Sprite}});

    registry.RegisterEnum<ParticleColorMode>({{"Color", ParticleColorMode::Color},
                                              {"TwoColors", ParticleColorMode::TwoColors},
                                              {"Gradient", ParticleColorMode::Gradient}});

    // Builds a setter for whichever Sprite field it is given, so shapeSprite and sprite share one
    // rule. The member pointer is captured by value because the setter is kept after this call has
    // returned.
    auto sprite = [](Sprite ParticleSystem::*field) {
        return [field](ParticleSystem& p, const PropertyValue& v) {
            p.*field = v.text().empty() ? Sprite{} : Sprite::FromTexture(v.text());
        };
    };
    registry.Register<ParticleSystem>("ParticleSystem")
        .Property("playOnAwake", &ParticleSystem::playOnAwake)
        .Property("looping", &ParticleSystem::looping)
        .Property("duration", &ParticleSystem::duration)
        .Property("rateOverTime", &ParticleSystem::rateOverTime)
        .Property("bursts",
                  [](ParticleSystem& p, const PropertyValue& v) {
                      // "time:count;time:count"
                      auto curve = FloatCurve::Parse(v.text());
                      // Returning before the clear below keeps the bursts already set when the
                      // text is malformed.
                      if (!curve) {
                          return false;
                      }
                      // The new text replaces the whole list; without this, setting the property
                      // twice would add up both lists.
                      p.bursts.clear();
                      for (const FloatCurve::Key& key : curve->keys) {
                          // A curve key doubles as a burst: its time is the burst's time and its
                          // value the count. The cast drops any fraction, so a key of 0.5 with
                          // value 12.9 becomes a burst of 12 at 0.5.
                          p.bursts.push_back({key.time, static_cast<int>(key.value)});
                      }
                      return true;
                  })
        .Property("maxParticles", &ParticleSystem::maxParticles)
        .Property("startLifetime", &ParticleSystem::startLifetime)
        .Property("startSpeed", &ParticleSystem::startSpeed)
        .Property("startSize", &ParticleSystem::startSize)
        .Property("startColorMode", &ParticleSystem::startColorMode)
        .Property("startColor", &ParticleSystem::startColor)
        .Property("startColorMax", &ParticleSystem::startColorMax)
        .Property("startColorGradient",
                  [](ParticleSystem& p, const PropertyValue& v) {
                      auto gradient = ColorGradient::Parse(v.text());
                      // The gradient is moved in only after a successful parse, so bad text leaves
                      // the current one untouched and the setter answers false.
                      if (gradient) {
                          p.startColorGradient = std::move(*gradient);
                      }
                      return gradient.has_value();
                  })
        .Property("direction", &ParticleSystem::direction)
        .Property("spread", &ParticleSystem::spread)
        .Property("gravity", &ParticleSystem::gravity)
        .Property("colorOverLifetime",
                  [](ParticleSystem& p, const PropertyValue& v) {
                      auto gradient = ColorGradient::Parse(v.text());
                      if (gradient) {
                          p.colorOverLifetime = std::move(*gradient);
                      }
                      return gradient.has_value();
                  })
        .Property("sizeOverLifetime",
                  [](ParticleSystem& p, const PropertyValue& v) {
                      auto curve = FloatCurve::Parse(v.text());
                      // Same rule as for the gradients: a curve that does not parse changes
                      // nothing.
                      if (curve) {
                          p.sizeOverLifetime = std::move(*curve);
                      }
                      return curve.has_value();
                  })
        .Property("shape", &ParticleSystem::shape)
        .Property("shapeRadius", &ParticleSystem::shapeRadius)
        .Property("shapeSprite", sprite(&ParticleSystem::shapeSprite))
        .Property("sprite", sprite(&ParticleSystem::sprite))
        .Property("sortingLayerName", &ParticleSystem::sortingLayerName)
        .Property("sortingOrder", &ParticleSystem::sortingOrder)
        .Property("randomSeed",
                  [](ParticleSystem& p, const PropertyValue& v) {
                      auto seed = ParsePropertyText<int>(v.text());
                      if (seed) {
                          // The text is read as an int and then widened, so a negative seed wraps
                          // round: -1 becomes the largest 64-bit value. It is still a fixed seed,
                          // the same for the same text.
                          p.randomSeed = static_cast<uint64_t>(*seed);
                      }
                      return seed.has_value();
                  })
        .Copy([](const ParticleSystem& from, ParticleSystem& to, const CloneMap&) {
            // These are the fields set by lambdas above. One left out here would not be carried
            // over by this callback, and the copy could differ from its source without any
            // message.
            to.bursts = from.bursts;
            to.colorOverLifetime = from.colorOverLifetime;
            to.startColorGradient = from.startColorGradient;
            to.sizeOverLifetime = from.sizeOverLifetime;
            to.shapeSprite = from.shapeSprite;
            to.sprite = from.sprite;
            to.randomSeed = from.randomSeed;
        });

    // Camera and SpriteMask bind all their properties by member pointer, so their Copy needs no
    // callback.
    registry.Register<Camera>("Camera")
        .Property("orthographicSize", &Camera::orthographicSize)
        .Property("backgroundColor", &Camera::backgroundColor)
        .Property("depth", &Camera::depth)
        .Copy();

    registry.Register<SpriteMask>("SpriteMask")
        .Property("size", &SpriteMask::size)
        .Property("offset", &SpriteMask::offset)
        .Copy();
}

} // namespace eng
