/*
 * Registers two component types by name and ties each template property to a member of its
 * component, so templates can fill these fields by name.
 */
#include "ui/WindowFactoryTemplates.h"

#include "ui/LoaderSplash.h"
#include "ui/LoadingScene.h"

namespace rw::ui {

void RegisterWindowFactoryComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<LoaderSplash>("LoaderSplash")
        .Property("LoadingFonData",
                  [](LoaderSplash& loader, const eng::PropertyValue& v) {
                      // The template supplies text but the field holds loaded data, so this
                      // property needs a function, not a member pointer. A load that yields null
                      // still replaces the field, and the setter then returns false.
                      loader.LoadingFonData = LoadingFonData::Load(v.text());
                      return loader.LoadingFonData != nullptr;
                  })
        .Property("m_CanvasGroup", &LoaderSplash::m_CanvasGroup)
        .Property("m_Image", &LoaderSplash::m_Image)
        .Property("m_UIBlocker", &LoaderSplash::m_UIBlocker)
        .Property("contentImage", &LoaderSplash::contentImage)
        .Property("_loadingText", &LoaderSplash::_loadingText)
        .Property("fakeTiming", &LoaderSplash::fakeTiming)
        .Property("Speed", &LoaderSplash::Speed)
        .Property("Axis", &LoaderSplash::Axis);
    registry.Register<LoadingScene>("LoadingScene")
        .Property("Progress", &LoadingScene::Progress)
        .Property("ProgressText", &LoadingScene::ProgressText)
        .Property("SceneToTransit", &LoadingScene::SceneToTransit);
}

} // namespace rw::ui
