#include "engine/render/RenderTemplates.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void RegisterRenderComponents(ComponentTypeRegistry& registry) {
    registry.RegisterEnum<SpriteMaskInteraction>(
        {{"None", SpriteMaskInteraction::None},
         {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask}});

    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Property("sprite",
                  [](SpriteRenderer& r, const PropertyValue& v) {
                      r.sprite = v.text().empty() ? Sprite{} : Sprite::FromTexture(v.text());
                  })
        .Property("color", &SpriteRenderer::color)
        .Property("flipX", &SpriteRenderer::flipX)
        .Property("flipY", &SpriteRenderer::flipY)
        .Property("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .Property("sortingOrder", &SpriteRenderer::sortingOrder)
        .Property("maskInteraction", &SpriteRenderer::maskInteraction)
        .Copy(
            [](const SpriteRenderer& from, SpriteRenderer& to, const CloneMap&) { to.sprite = from.sprite; });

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
