// UI templates (Prefabs/): parsed from the asset store and built into a fresh headless engine
// under an overlay canvas with the engine's render and UI component types, then one frame runs
// so that layout groups, text and images work with the values read. The input is also the
// template at "Prefabs/Fuzz/Input", so it can name itself as a nested instance.

#include "engine/core/Templates.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const eng::ComponentTypeRegistry& Registry() {
    static const auto registry = [] {
        auto made = std::make_unique<eng::ComponentTypeRegistry>();
        eng::RegisterRenderComponents(*made);
        eng::RegisterUiComponents(*made);
        return made;
    }();
    return *registry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    rwfuzz::WriteAsset("Prefabs/Fuzz/Input.xml", rwfuzz::Text(data, size));
    eng::Templates::ClearCache();
    eng::Textures::Clear();
    eng::SortingLayers::Reset();
    eng::UiSystem::SetScreenSize({1280, 720});
    {
        eng::Engine engine;
        eng::GameObject* canvasObject = engine.CreateGameObject("UICanvas");
        canvasObject->AddComponent<eng::Canvas>();
        canvasObject->AddComponent<eng::GraphicRaycaster>();
        engine.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
        if (eng::Templates::Instantiate("Prefabs/Fuzz/Input", canvasObject, Registry())) {
            engine.Step(1.0f / 60.0f);
            engine.input().EndFrame();
        }
    }
    eng::Templates::ClearCache();
    eng::Textures::Clear();
    return 0;
}
