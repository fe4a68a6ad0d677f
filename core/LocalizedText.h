#pragma once
// A label that shows the text of its TextID in the current language and follows language
// changes by itself. It sits on an object with a text label (eng::Text).
//
// It refreshes when it becomes enabled, when it starts, and on every OnLocalizationLoadedEvent.
// It listens to that event only while enabled (subscribed in OnEnable, removed in OnDisable),
// so a hidden label does not refresh until it is shown again.
//
// Refreshing also sets the label's font for the current language (Localer::GetLanguageFont):
// a language with a font of its own (Japanese, Korean) gets it; every other language gets the
// font the label had in its layout, remembered at the first refresh.
//
// An object without a text label: each refresh logs an error naming the object ("LocalizedText
// on '<path>' has no text label") and changes nothing.
//
// Templates: <component type="LocalizedText" TextID="UI.ChooseLanguage"/> once the app has
// called RegisterLocalizationComponents (which also registers "LocalizedTextConfig").

#include <optional>
#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
class ComponentTypeRegistry;
} // namespace eng

namespace rw::core {

class LocalizedText : public eng::Component {
public:
    static constexpr std::string_view NoLabelText = "LocalizedText on '"; // + path + "' has no text label"

    std::string TextID;

    void RefreshText();
    void Reload() { RefreshText(); }

    // The label this shows its text on, or null.
    eng::Text* TextComponent();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnLocalizationLoaded(const EventDataPtr& ob);

    eng::Handle<eng::Text> _textComponent;
    std::optional<std::string> _layoutFont;
};

// Registers "LocalizedText" (property TextID) and "LocalizedTextConfig" for templates.
void RegisterLocalizationComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::core
