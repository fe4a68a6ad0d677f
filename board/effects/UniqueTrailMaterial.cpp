/*
 * Copies a shared trail material for one object and registers the trail components for templates.
 * The template properties build SourceMaterial, and Awake then clones it and gives the clone to
 * the trail, so the properties must be set before Awake runs.
 */
#include "board/effects/UniqueTrailMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace rw::board {

void UniqueTrailMaterial::Awake() {
    // With no source, the trail keeps whatever material it already has.
    if (!SourceMaterial) {
        return;
    }
    _clonedMaterial = std::make_shared<TrailMaterial>(*SourceMaterial);
    if (auto* trail = gameObject().GetComponent<TrailRenderer>()) {
        trail->material = _clonedMaterial;
    }
}

void UniqueTrailMaterial::OnDestroy() {
    _clonedMaterial.reset();
}

void RegisterTrailComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<TrailRenderer>("TrailRenderer")
        .Property("time", &TrailRenderer::time)
        .Property("startWidth", &TrailRenderer::startWidth)
        .Property("endWidth", &TrailRenderer::endWidth)
        .Property("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Property("sortingLayerName", &TrailRenderer::sortingLayerName)
        .Property("sortingOrder", &TrailRenderer::sortingOrder);
    // The source is one material per template: its properties build it.
    const auto source = [](UniqueTrailMaterial& u) {
        auto copy = std::make_shared<TrailMaterial>(u.SourceMaterial ? *u.SourceMaterial : TrailMaterial{});
        u.SourceMaterial = copy;
        return copy;
    };
    registry.Register<UniqueTrailMaterial>("UniqueTrailMaterial")
        .Property("sprite",
                  [source](UniqueTrailMaterial& u, const eng::PropertyValue& v) {
                      source(u)->sprite = v.text().empty() ? eng::Sprite{} : eng::Sprite::FromTexture(v.text());
                      return true;
                  })
        .Property("color", [source](UniqueTrailMaterial& u, const eng::PropertyValue& v) {
            auto color = v.As<eng::Color>();
            // A value that is not a colour is refused before the source is touched.
            if (!color) {
                return false;
            }
            source(u)->color = *color;
            return true;
        });
}

} // namespace rw::board
