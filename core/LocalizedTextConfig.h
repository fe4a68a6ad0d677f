#pragma once
// Per-language text styles: a label's colour, size and automatic sizing for each language,
// kept for all labels in one settings file shipped with the game,
// assets/Locales/LocalerSettings.json (see docs/data-formats.md).
//
// A LocalizedTextConfig sits on an object that also has a LocalizedText (whose TextID selects
// the entry) and a text label (which receives the style). When it starts it reads the file once
// for all labels (while no file has been found, every config that starts looks again) and
// applies its label's style for the current language (Localer::GetSystemLanguage). A language
// change later does not restyle live labels.
//
// Automatic sizing: eng::Text has none of its own, so the config carries the label's sizing
// (autoSize, minFont, maxFont) and does it when it applies a style: the label gets the largest
// whole size from maxFont down to minFont at which its current text fits its rect (wrapped as
// the label wraps), or minFont when none fits. No size above MaxFitFont is tried, whatever the
// file says, so a damaged style cannot make the search endless.
//
// The authoring operations (SaveTextSettings, RemoveTextSettings, ...) rewrite the file; the
// game's own flow never calls them. A file that cannot be parsed logs one error and counts as
// holding no styles for the rest of the run.
//
// Class-wide state (the loaded styles and the file's path) belongs to the running engine.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Record.h"
#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace rw::core {

struct TextFieldSettings {
    struct Color {
        float r = 1;
        float g = 1;
        float b = 1;
        float a = 1;
        RW_FIELDS(r, g, b, a)
        bool operator==(const Color&) const = default;
    };

    Color color;
    float fontSize = 14;
    bool autoSize = false;
    float minFont = 10;
    float maxFont = 72;

    RW_FIELDS(color, fontSize, autoSize, minFont, maxFont)
    bool operator==(const TextFieldSettings&) const = default;
};

struct AllLanguagesForID {
    std::map<std::string, TextFieldSettings, std::less<>> LanguageDict; // language -> style
};

class LocalizedTextConfig : public eng::Component {
public:
    static constexpr std::string_view LOCALER_SETTINGS_PATH = "/Locales/";
    static constexpr std::string_view LocalerSettingFileName = "LocalerSettings.json";
    // "LocalerSettings.json could not be read: <reason>" (error)
    static constexpr std::string_view UnreadableText = "LocalerSettings.json could not be read: ";

    using SettingsMap = std::map<std::string, AllLanguagesForID, std::less<>>; // text id -> styles

    // The largest size automatic sizing tries (see the header comment).
    static constexpr float MaxFitFont = 512;

    // The label's automatic sizing (see the header comment).
    bool autoSize = false;
    float minFont = 10;
    float maxFont = 72;

    // text id -> styles; absent until a settings file has been found.
    static std::optional<SettingsMap>& allTextSettings();
    // The file's full path: the asset root + "/Locales/" + "LocalerSettings.json" ("" before first use).
    static std::string& LocalerSettingFileFullPath();

    static void InitAllSettings();
    static void LoadAllSettingsFromFile();
    static void SaveAllSettingsToFile();

    void TryToLoadSavedSettings();
    void InitSavedValue() { TryToLoadSavedSettings(); }
    std::optional<TextFieldSettings> GetSavedSettings(std::string_view language) const;
    // Colour, size, automatic sizing, largest size, smallest size, in that order.
    void LoadTextSetting(const TextFieldSettings& settings, eng::Text& label);
    void SaveTextSetting(const eng::Text& label, TextFieldSettings& settings) const;

    // --- authoring
    void SaveTextSettings(std::string_view language);
    bool IsLanguageSettingsSaved(std::string_view language) const;
    bool IsIDSettingsSaved() const;
    void RemoveTextSettings(std::string_view language);
    void RemoveAllTextSettings();
    void ClearIDSettins();
    void ReloadTextValue(std::string_view language);
    void ReloadSettings(std::string_view language);

protected:
    void Start() override;

private:
    std::string TextId() const;
    eng::Text* Label() const;
    void FitSize(eng::Text& label) const;
};

} // namespace rw::core
