/*
 * Puts the translated text and a suitable font on a label when it is enabled, started or told that
 * a language table was loaded. All three paths end in RefreshText, which asks Localer for the
 * language and text at that moment, so no language is stored here. The subscription made on
 * enabling is undone on disabling.
 */
#include "core/LocalizedText.h"

#include "core/EventManager.h"
#include "core/Localer.h"
#include "core/LocalizedTextConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"

namespace rw::core {

eng::Text* LocalizedText::TextComponent() {
    if (!_textComponent) {
        _textComponent = gameObject().GetComponent<eng::Text>();
    }
    return _textComponent.Get();
}

void LocalizedText::RefreshText() {
    eng::Text* label = TextComponent();
    if (!label) {
        eng::Log::Error(eng::Cat(NoLabelText, gameObject().Path(), "' has no text label"));
        return;
    }
    // The optional tells "not remembered yet" from an empty name, which is itself a valid layout
    // font. It must be filled before the font is overwritten below, or a Japanese face could be
    // taken for the layout's.
    if (!_layoutFont) {
        _layoutFont = label->font;
    }
    const std::string languageFont = Localer::GetLanguageFont(Localer::systemLanguage());
    label->font = languageFont.empty() ? *_layoutFont : languageFont;
    label->text = Localer::GetText(TextID);
}

void LocalizedText::OnEnable() {
    EventManager::OnLocalizationLoadedEvent += MethodContainer(this, &LocalizedText::OnLocalizationLoaded);
    RefreshText();
}

void LocalizedText::Start() {
    RefreshText();
}

void LocalizedText::OnDisable() {
    EventManager::OnLocalizationLoadedEvent -= MethodContainer(this, &LocalizedText::OnLocalizationLoaded);
}

void LocalizedText::OnLocalizationLoaded(const EventDataPtr& /*ob*/) {
    RefreshText();
}

void RegisterLocalizationComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<LocalizedText>("LocalizedText").Property("TextID", &LocalizedText::TextID).Copy();
    registry.Register<LocalizedTextConfig>("LocalizedTextConfig")
        .Property("autoSize", &LocalizedTextConfig::autoSize)
        .Property("minFont", &LocalizedTextConfig::minFont)
        .Property("maxFont", &LocalizedTextConfig::maxFont)
        .Copy();
}

} // namespace rw::core
