#pragma once
// Makes the loading screens available to templates: "LoaderSplash" (the loading overlay of
// "Prefabs/UI/LoaderSplash") and "LoadingScene". The app calls it once at start-up on
// ComponentTypeRegistry::Global(), after the engine's and the window framework's
// registrations.
//
// LoaderSplash: "LoadingFonData" is the data asset's path ("Data/LoadingFonData"); the
// references m_CanvasGroup, m_Image (the spinner), m_UIBlocker, contentImage and _loadingText
// are "@path"s into the overlay's template; Speed, Axis and fakeTiming are numbers.
// LoadingScene: Progress (a Slider) and ProgressText (a Text) by reference, SceneToTransit.

#include "engine/core/Templates.h"

namespace rw::ui {

void RegisterWindowFactoryComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
