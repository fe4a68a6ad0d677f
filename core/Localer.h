#pragma once
// Text lookup by id in the current language.
//
// A language is named everywhere by its English name ("English", "Slovakian", ...): it is the
// preference "SystemLanguage", the last part of its table's asset path ("Data/Locales/German"
// is assets/Data/Locales/German.json), the key of per-language text styles, and after "lang."
// the id of the language's display name. The 22 languages and their order are fixed.
//
// Loading: Init reads the preference (English when absent) and loads that language's table.
// A language without a table loads the English one after a warning, but systemLanguage keeps
// the requested name. Every load raises OnLocalizationLoadedEvent with no payload, whether or
// not a table was found; labels refresh on it. Init forgets the old table and loads the new
// one within the same call, so nobody sees a half-loaded state.
//
// Lookup: GetText gives the stored text with its escapes decoded (NormalizeDataString), or
// "#" + id + "#" when the id is missing, when no table is loaded, or before the first Init.
// Ids are case-sensitive. A single missing id never falls back to another language.
//
// Stored escapes, decoded in this order: "&lt;" -> "<", "&gt;" -> ">", "&#13;" -> line feed,
// and every carriage return -> line feed. Each carriage return is a break of its own, so a
// carriage return followed by a line feed shows two breaks: the shipped tables hold plain line
// feeds. No other entity is decoded ("&amp;" stays as written).
//
// Device language (SetSystemLanguage, for a new profile): the device reports its language as
// an English name from the platform's own set (DeviceLanguageNames below), or "Unknown". For
// "Unknown" the locale code decides: one starting with "ms" is Malay. The name is matched
// exactly against the list; the platform's "Slovak" and "SerboCroatian" are then matched to
// our "Slovakian" and "Croatian" (our stored names do not change); anything else is English.
// On the desktop the device is the first entry of LANGUAGE that names a language, else the
// first of LC_ALL, LC_MESSAGES and LANG that is set: "de_DE.UTF-8" is German with the locale
// code "de_DE". Tests inject a device instead.
//
// Fonts per language: GetLanguageFont names the font that suits a language's script. Latin,
// Greek and Cyrillic use the default font (DejaVu Sans, the empty name); Japanese, Korean and
// Chinese use the matching face of Noto Sans CJK. Labels with a LocalizedText follow it.
//
// State: class-wide, owned by the running engine; a new engine (every test makes one) starts
// with no language, no table and the environment as its device. Main thread only.

#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"

namespace eng {
class GameObject;
}

namespace rw::core {

namespace QG {

// One language's text table, a data asset stored as JSON:
//   {"Language":"English","Texts":{"keys":["UI.ChooseLanguage",...],"values":["Choose...",...]}}
struct LocalizationTextContainer {
    // text id -> text
    struct DictTextsItems : SerializableDictionary<std::string, std::string> {
        using SerializableDictionary::SerializableDictionary;
    };

    std::string Language; // informative; the game does not read it
    DictTextsItems Texts;

    RW_FIELDS(Language, Texts)
};

} // namespace QG

class Localer {
public:
    static constexpr std::string_view defaultLanguage = "English";
    static constexpr std::string_view default_Path = "Data/Locales";
    static constexpr std::string_view SystemLanguageKey = "SystemLanguage";
    // The platform's value for a language it cannot name.
    static constexpr std::string_view UndeterminedLanguage = "Unknown";

    // In the order of the language buttons.
    static constexpr std::array<std::string_view, 22> existingLanguagesList = {
        "English",   "French",  "German", "Italian",  "Portuguese", "Russian",  "Spanish", "Ukrainian",
        "Polish",    "Czech",   "Dutch",  "Turkish",  "Indonesian", "Japanese", "Korean",  "Malay",
        "Hungarian", "Swedish", "Danish", "Croatian", "Slovakian",  "Romanian"};

    // The device languages that the list spells differently, matched before giving up.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> DeviceLanguageAliases = {{
        {"Slovak", "Slovakian"},
        {"SerboCroatian", "Croatian"},
    }};

    // "CAN'T FIND LOCALE '<locale>'. LOADING DEFAULT LOCALE 'English'." (warning)
    static std::string CantFindLocaleText(std::string_view locale);

    // What the device reports: its language as the platform names it (an English name from
    // the platform's set, or "Unknown"), and its locale as language code "_" country code
    // ("ms_MY"; "" when it gives none).
    struct DeviceLocale {
        std::string language;
        std::string isoLocale;
    };
    // Replaces the device (tests); null goes back to the environment.
    static void SetDeviceLocaleSource(std::function<DeviceLocale()> source);
    // The desktop's device: LANGUAGE's first named language, else the first of LC_ALL,
    // LC_MESSAGES and LANG that is set.
    static DeviceLocale EnvironmentDeviceLocale();
    // A POSIX locale name ("de_DE.UTF-8", "ms_MY", "C") as the platform would report it.
    static DeviceLocale DeviceLocaleOf(std::string_view posixLocale);

    // The windows of the current scene that SetSystemLanguage re-initialises, in the builder's
    // order (windows built from layout files, then those from the scene's template cache).
    // Installed by whoever binds the scene's interface builder; without one, or while no flow
    // or builder exists (an empty list), there is nothing to re-initialise.
    static void SetSceneWindowsSource(std::function<std::vector<eng::GameObject*>()> source);

    // --- the operations
    static void Init();
    // resetTextBase has no effect.
    static void Reload(std::string_view locale, bool resetTextBase = false);
    static std::string GetText(std::string_view id);
    static std::string GetSystemLanguage();
    static std::string GetDefaultLocale() { return std::string(defaultLanguage); }
    static const std::vector<std::string>& GetLocalerList();
    static void CreateExistingLanguagesList();
    static void SetSystemLanguage();
    static std::string GetISOLanguage();
    static std::string NormalizeDataString(std::string_view text);

    // The font for a language's script; "" is the default font.
    static std::string GetLanguageFont(std::string_view language);

    // The current language's name ("" until the first Init). Writable, like the field it is.
    static std::string& systemLanguage();
    // The working language list handed to callers (made on first use).
    static std::vector<std::string>& existingLanguages();
    // The loaded table, or null.
    static std::shared_ptr<const QG::LocalizationTextContainer> TextContainer();

private:
    struct State;
    static State& Statics();
};

// --- Helpers for texts built from outside input.

// Makes outside text (a player's name, a friend's name) safe to place into a label that reads
// markup: a '<' can no longer open a tag. The text looks the same, because a zero-width space
// is put after each '<'.
std::string EscapeRichText(std::string_view text);

// Composite formatting that never fails: "{0}", "{1}", ... are replaced by the arguments,
// "{n,width}" pads (right-aligned; a negative width left-aligns) and "{n:000}" or "{n:D3}"
// zero-pads an integer; other format strings are ignored. A placeholder without an argument,
// or anything malformed, stays as written; arguments without a placeholder are dropped.
// "{{" and "}}" are literal braces. Translations may drop or add placeholders: none of that
// may break a label.
std::string FormatTextArgs(std::string_view pattern, std::span<const std::string> args);

namespace detail {
inline std::string FormatArg(std::string_view s) {
    return std::string(s);
}
inline std::string FormatArg(const char* s) {
    return s ? std::string(s) : std::string();
}
inline std::string FormatArg(const std::string& s) {
    return s;
}
template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) std::string
    FormatArg(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
inline std::string FormatArg(bool value) {
    return value ? "True" : "False";
}
} // namespace detail

template <typename... Args> std::string FormatText(std::string_view pattern, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{detail::FormatArg(args)...};
    return FormatTextArgs(pattern, std::span<const std::string>(texts.data(), texts.size()));
}

} // namespace rw::core
