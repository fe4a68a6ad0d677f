#pragma once
// Makes the UI canvas components available to templates under their usual names
// ("RectTransform", "Canvas", "Image", "Text", "Button", ...; UiImage is "Image"). The app
// calls it once at start-up on ComponentTypeRegistry::Global(), after
// RegisterRenderComponents.
//
// Text forms beyond the basic types: "sprite" is a texture's asset path (empty: none);
// "padding" is "left,right,top,bottom" in whole units; a Selectable's colours are
// "normalColor", "highlightedColor", ... as written in ColorBlock. Widgets' links to other
// elements ("targetGraphic", "graphic", "fillRect", "textComponent", ...) are "@path"
// references into the same template. Properties are set in the order written, so a slider
// writes minValue and maxValue before value.

#include "engine/core/Templates.h"

namespace eng {

void RegisterUiComponents(ComponentTypeRegistry& registry);

} // namespace eng
