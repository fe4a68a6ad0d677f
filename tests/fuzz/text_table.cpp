// Text tables and text styles: the input is offered both as the English text table
// (Data/Locales/English) and as the per-language text styles (Locales/LocalerSettings.json).
// Every text of a loaded table is looked up and formatted with arguments, as labels do; every
// loaded style is applied to a label in a fresh headless engine, automatic sizing included.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Localer.h"
#include "core/LocalizedTextConfig.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "tests/fuzz/FuzzSupport.h"

using rw::core::Localer;
using rw::core::LocalizedTextConfig;

namespace {

void ReadTable() {
    Localer::Reload(Localer::defaultLanguage);
    const auto table = Localer::TextContainer();
    if (!table) {
        return;
    }
    const std::array<std::string, 2> args{"7", "Player"};
    for (const std::string& id : table->Texts.Keys()) {
        const std::string text = Localer::GetText(id);
        (void)rw::core::FormatTextArgs(text, args);
    }
}

void ApplyStyles() {
    eng::Engine engine;
    eng::GameObject* canvasObject = engine.CreateGameObject("UICanvas");
    canvasObject->AddComponent<eng::Canvas>();
    eng::GameObject* object = engine.CreateGameObject("Label", canvasObject);
    eng::RectTransform::Of(*object)->SetSizeDelta({200, 40});
    auto* label = object->AddComponent<eng::Text>();
    label->text = "Choose a language";
    auto* config = object->AddComponent<LocalizedTextConfig>();
    LocalizedTextConfig::LocalerSettingFileFullPath() =
        (rwfuzz::AssetRoot() / "Locales" / LocalizedTextConfig::LocalerSettingFileName).string();
    LocalizedTextConfig::LoadAllSettingsFromFile();
    if (const auto& settings = LocalizedTextConfig::allTextSettings()) {
        for (const auto& [id, styles] : *settings) {
            for (const auto& [language, style] : styles.LanguageDict) {
                config->LoadTextSetting(style, *label);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    const std::string_view input = rwfuzz::Text(data, size);
    rwfuzz::WriteAsset("Data/Locales/English.json", input);
    rwfuzz::WriteAsset(std::string("Locales/") + std::string(LocalizedTextConfig::LocalerSettingFileName),
                       input);
    ReadTable();
    ApplyStyles();
    eng::Textures::Clear();
    return 0;
}
