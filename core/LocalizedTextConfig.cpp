/*
 * Loads, applies and rewrites label styles kept per text id and language. Starting a component
 * fills the shared map if it is still absent, looks up the style for its own text id and the
 * current language, and copies it to the label, fitting the size when asked. The authoring calls
 * change the same map and then write it out whole, so every component sees an edit at once, though
 * labels already styled keep their look until a style is applied again.
 */
#include "core/LocalizedTextConfig.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DictionaryMod.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rw::core {

namespace fs = std::filesystem;

namespace {

struct ClassWide {
    uint64_t engineSerial = 0;
    std::optional<LocalizedTextConfig::SettingsMap> allTextSettings;
    std::string fullPath;
};

// A changed engine serial drops both the styles and the cached path, so each new engine reads its
// own file. With no engine running, the last state is returned as it stands.
ClassWide& Statics() {
    static ClassWide s;
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = ClassWide{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

// Built on first use and then kept until the engine changes; a path already set through
// LocalerSettingFileFullPath is used as it is. The folder constant brings its own slashes, so
// plain joining gives root + "/Locales/LocalerSettings.json".
const std::string& FullPath() {
    std::string& path = Statics().fullPath;
    if (path.empty()) {
        path = (eng::Assets::Root().string() + std::string(LocalizedTextConfig::LOCALER_SETTINGS_PATH) +
                std::string(LocalizedTextConfig::LocalerSettingFileName));
    }
    return path;
}

} // namespace

std::optional<LocalizedTextConfig::SettingsMap>& LocalizedTextConfig::allTextSettings() {
    return Statics().allTextSettings;
}

std::string& LocalizedTextConfig::LocalerSettingFileFullPath() {
    return Statics().fullPath;
}

// Without a file the map stays absent, not empty, and that is what makes the next component's
// Start look again.
void LocalizedTextConfig::InitAllSettings() {
    std::error_code ec;
    if (fs::is_regular_file(FullPath(), ec)) {
        LoadAllSettingsFromFile();
    }
}

void LocalizedTextConfig::LoadAllSettingsFromFile() {
    auto& settings = allTextSettings();
    // The map exists from here on, even if parsing fails and empties it, so Start does not read a
    // broken file again and the error is logged once.
    settings.emplace();
    std::ifstream in(FullPath(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        // The file is JSON nested as strings: the outer list maps a text id to a string, which
        // parses to a list mapping a language to another string, which parses to the style. Each
        // level therefore needs its own parse, and a failure at any depth ends in the catch below.
        const auto outer = nlohmann::json::parse(buffer.str()).get<DictionaryMod>();
        for (const DictionaryPair& idPair : outer.DictList.value_or(std::vector<DictionaryPair>{})) {
            const auto inner = nlohmann::json::parse(idPair.Value).get<DictionaryMod>();
            AllLanguagesForID styles;
            for (const DictionaryPair& languagePair :
                 inner.DictList.value_or(std::vector<DictionaryPair>{})) {
                styles.LanguageDict[languagePair.Key] =
                    nlohmann::json::parse(languagePair.Value).get<TextFieldSettings>();
            }
            (*settings)[idPair.Key] = std::move(styles);
        }
    } catch (const std::exception& e) {
        // A half-read file would style some labels and not others: keep none.
        settings->clear();
        eng::Log::Error(eng::Cat(UnreadableText, e.what()));
    }
}

void LocalizedTextConfig::SaveAllSettingsToFile() {
    const auto& settings = allTextSettings();
    // With nothing to store the file is left untouched; deleting it is the job of ClearIDSettins.
    if (!settings || settings->empty()) {
        return;
    }
    DictionaryMod outer;
    outer.DictList.emplace();
    for (const auto& [id, styles] : *settings) {
        DictionaryMod inner;
        inner.DictList.emplace();
        for (const auto& [language, style] : styles.LanguageDict) {
            // Mirrors the loader: the style is dumped to a string, placed in the language list,
            // and that list is dumped to a string again for the outer list.
            nlohmann::ordered_json styleJson = style;
            inner.DictList->emplace_back(language, styleJson.dump());
        }
        nlohmann::ordered_json innerJson = inner;
        outer.DictList->emplace_back(id, innerJson.dump());
    }
    nlohmann::ordered_json outerJson = outer;
    const fs::path path(FullPath());
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing the open below fails, and
    // the stream check after writing logs it.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << outerJson.dump(2) << '\n';
    if (!out) {
        eng::Log::Error(eng::Cat("LocalerSettings.json could not be written: ", path.string()));
    }
}

void LocalizedTextConfig::Start() {
    if (!allTextSettings()) {
        InitAllSettings();
    }
    TryToLoadSavedSettings();
}

std::string LocalizedTextConfig::TextId() const {
    const auto* localized = gameObject().GetComponent<LocalizedText>();
    return localized ? localized->TextID : std::string();
}

eng::Text* LocalizedTextConfig::Label() const {
    return gameObject().GetComponent<eng::Text>();
}

void LocalizedTextConfig::TryToLoadSavedSettings() {
    const auto style = GetSavedSettings(Localer::GetSystemLanguage());
    eng::Text* label = Label();
    if (style && label) {
        LoadTextSetting(*style, *label);
    }
}

// Returns a copy, or nothing when no map is loaded, the id is unknown or the language has no
// style. There is no fallback to another language.
std::optional<TextFieldSettings> LocalizedTextConfig::GetSavedSettings(std::string_view language) const {
    const auto& settings = allTextSettings();
    if (!settings) {
        return std::nullopt;
    }
    auto id = settings->find(TextId());
    if (id == settings->end()) {
        return std::nullopt;
    }
    auto style = id->second.LanguageDict.find(language);
    if (style == id->second.LanguageDict.end()) {
        return std::nullopt;
    }
    return style->second;
}

// The stored size is set first and stays if FitSize finds no text or no area to measure. The
// limits must be copied before FitSize, which reads them from this component and not from the
// settings.
void LocalizedTextConfig::LoadTextSetting(const TextFieldSettings& settings, eng::Text& label) {
    label.color = eng::Color{settings.color.r, settings.color.g, settings.color.b, settings.color.a};
    label.fontSize = settings.fontSize;
    autoSize = settings.autoSize;
    maxFont = settings.maxFont;
    minFont = settings.minFont;
    if (autoSize) {
        FitSize(label);
    }
}

void LocalizedTextConfig::FitSize(eng::Text& label) const {
    const eng::RectTransform* rect = label.rectTransform();
    if (!rect || label.text.empty()) {
        return;
    }
    const eng::Rect r = rect->rect();
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const eng::IFontMetrics& metrics = eng::FontMetrics::Current();
    const bool wrap = label.horizontalOverflow == eng::Text::HorizontalWrapMode::Wrap;
    // Whole sizes counted as integers, from at most MaxFitFont: past 2^24 a float minus 1 is
    // the same float, and a range of millions of sizes would measure the text millions of times.
    const float smallest = std::max(1.0f, std::ceil(minFont));
    const float largest = std::min(std::floor(maxFont), MaxFitFont);
    // With minFont 9.5 and maxFont 20.7 the sizes tried are 20 down to 10. Comparing as floats
    // first keeps the casts within integer range: a minFont of 1e20, or a maxFont that is not a
    // number, never reaches them.
    if (largest >= smallest) {
        for (int whole = static_cast<int>(largest); whole >= static_cast<int>(smallest); --whole) {
            const float size = static_cast<float>(whole);
            const eng::Vec2 block =
                metrics.Measure(label.font, size, label.text, wrap ? r.width : 0, label.lineSpacing);
            // Half a unit of overshoot is allowed: in a rect 100 wide, a block of 100.4 fits and
            // one of 100.6 does not.
            if (block.x <= r.width + 0.5f && block.y <= r.height + 0.5f) {
                label.fontSize = size;
                return;
            }
        }
    }
    // The fallback is minFont unrounded, so 9.5 stays 9.5.
    label.fontSize = minFont;
}

void LocalizedTextConfig::SaveTextSetting(const eng::Text& label, TextFieldSettings& settings) const {
    settings.color = TextFieldSettings::Color{label.color.r, label.color.g, label.color.b, label.color.a};
    settings.fontSize = label.fontSize;
    settings.autoSize = autoSize;
    settings.maxFont = maxFont;
    settings.minFont = minFont;
}

// Stores the label's present look under its text id, replacing an earlier style for that language,
// and rewrites the whole file. Without a label nothing changes.
void LocalizedTextConfig::SaveTextSettings(std::string_view language) {
    const eng::Text* label = Label();
    if (!label) {
        return;
    }
    auto& settings = allTextSettings();
    if (!settings) {
        settings.emplace();
    }
    TextFieldSettings style;
    SaveTextSetting(*label, style);
    (*settings)[TextId()].LanguageDict[std::string(language)] = style;
    SaveAllSettingsToFile();
}

bool LocalizedTextConfig::IsLanguageSettingsSaved(std::string_view language) const {
    return GetSavedSettings(language).has_value();
}

bool LocalizedTextConfig::IsIDSettingsSaved() const {
    const auto& settings = allTextSettings();
    return settings && settings->contains(TextId());
}

void LocalizedTextConfig::RemoveTextSettings(std::string_view language) {
    auto& settings = allTextSettings();
    if (!settings) {
        return;
    }
    auto id = settings->find(TextId());
    if (id == settings->end()) {
        return;
    }
    auto& languages = id->second.LanguageDict;
    if (auto style = languages.find(language); style != languages.end()) {
        languages.erase(style);
    }
    // An id that loses its last language goes too, so IsIDSettingsSaved then answers false for it.
    if (languages.empty()) {
        settings->erase(id);
    }
    ClearIDSettins();
}

void LocalizedTextConfig::RemoveAllTextSettings() {
    auto& settings = allTextSettings();
    if (!settings) {
        return;
    }
    settings->erase(TextId());
    ClearIDSettins();
}

// Brings the file in line with the map after a removal. Saving skips an empty map, so when the
// last style is gone the file must be deleted here, or the removed style would return on the next
// run.
void LocalizedTextConfig::ClearIDSettins() {
    const auto& settings = allTextSettings();
    if (settings && !settings->empty()) {
        SaveAllSettingsToFile();
        return;
    }
    std::error_code ec;
    fs::remove(FullPath(), ec);
}

void LocalizedTextConfig::ReloadTextValue(std::string_view language) {
    Localer::Reload(language);
    // An enabled LocalizedText already refreshes on the load event; this direct call also reaches
    // a disabled one, which is not subscribed.
    if (auto* localized = gameObject().GetComponent<LocalizedText>()) {
        localized->RefreshText();
    }
}

// Applies the style without switching the language. Automatic sizing measures the text shown now,
// so call ReloadTextValue first when the size should suit that language's text.
void LocalizedTextConfig::ReloadSettings(std::string_view language) {
    const auto style = GetSavedSettings(language);
    eng::Text* label = Label();
    if (style && label) {
        LoadTextSetting(*style, *label);
    }
}

} // namespace rw::core
