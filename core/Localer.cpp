/*
 * Chooses the game's language, loads its text table from the assets and turns text ids into texts,
 * with helpers that escape markup and fill numbered placeholders. SetSystemLanguage maps the
 * device's locale to a supported language and stores it as a preference; Init reads that
 * preference back, and Reload swaps the table and raises the loaded event. After that the open
 * windows are initialised again, so they pick up the new texts. Everything the methods share sits
 * in one static State that starts afresh with each engine, while the cache of parsed tables in
 * LoadTable lives on across engines.
 */
#include "core/Localer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/EventManager.h"
#include "core/UiInterfaces.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/FontMetrics.h"

namespace rw::core {

// engineSerial names the engine this state belongs to. languagesMade is kept apart from the list
// itself, so GetLocalerList can notice a list that was emptied from outside and have it rebuilt.
struct Localer::State {
    uint64_t engineSerial = 0;
    std::string systemLanguage;
    std::shared_ptr<const QG::LocalizationTextContainer> textContainer;
    std::vector<std::string> existingLanguages;
    bool languagesMade = false;
    std::function<DeviceLocale()> deviceSource;
    std::function<std::vector<eng::GameObject*>()> sceneWindows;
};

Localer::State& Localer::Statics() {
    static State s;
    // A new engine wipes everything, including the device and window sources, so these must be set
    // again once it is running. While no engine is current, the state stays as it was.
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = State{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

namespace {

// The platform's language names by ISO 639-1 code. Malay has no name of its own there: it
// reports "Unknown" and the locale code decides.
constexpr std::pair<std::string_view, std::string_view> kDeviceLanguageNames[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"},
    {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
    {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// Only languages listed here have a font of their own; for others GetLanguageFont returns an empty
// string.
constexpr std::pair<std::string_view, std::string_view> kLanguageFonts[] = {
    {"Japanese", "NotoSansCJK"},
    {"Korean", "NotoSansCJK-KR"},
    {"Chinese", "NotoSansCJK-SC"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast matters: std::tolower is undefined for negative values, which the bytes of
        // non-ASCII text can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = 0;
    // The search resumes after the inserted text, so a replacement is never replaced again. The
    // searched text must not be empty, since an empty one would match at every step and the loop
    // would not end.
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// A language name is one plain path segment of the table's asset path.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

// Text tables read without a problem, by path, while the asset store keeps their texts: a
// table never changes once read, and a process that starts the game again and again (the
// level tool, once per level) would otherwise read the same table every time.
struct CachedTable {
    // The asset store's cache generation at the time of reading; LoadTable ignores the entry once
    // the store has moved on to another one.
    uint64_t generation = 0;
    std::shared_ptr<const QG::LocalizationTextContainer> table;
};

// Each failure comes back as null, and the caller then falls back. A missing asset is not logged
// here, because Reload warns about it with the locale's name.
std::shared_ptr<const QG::LocalizationTextContainer> ReadTable(const std::string& path) {
    if (!eng::Assets::Exists(path)) {
        return nullptr;
    }
    auto json = eng::Assets::LoadJson(path); // a parse error is logged by the store
    if (!json) {
        return nullptr;
    }
    if (!json->is_object()) {
        eng::Log::Error(eng::Cat("Text table ", path, " is not a JSON object"));
        return nullptr;
    }
    auto table = std::make_shared<QG::LocalizationTextContainer>();
    // The conversion throws when a field has the wrong type. Caught here, a damaged table leads to
    // the default language instead of ending the game.
    try {
        json->get_to(*table);
    } catch (const std::exception& e) {
        eng::Log::Error(eng::Cat("Text table ", path, " could not be read: ", e.what()));
        return nullptr;
    }
    return table;
}

std::shared_ptr<const QG::LocalizationTextContainer> LoadTable(std::string_view locale) {
    if (!IsPlainName(locale)) {
        return nullptr;
    }
    const std::string path = eng::Cat(Localer::default_Path, "/", locale);
    static std::map<std::string, CachedTable, std::less<>> cache;
    const uint64_t generation = eng::Assets::CacheGeneration();
    if (auto it = cache.find(path); it != cache.end() && it->second.generation == generation) {
        return it->second.table;
    }
    // The count of logged problems is compared before and after reading. A table that loaded but
    // caused a log entry is returned without being cached, so the next load reads it and reports
    // it again. Failed loads are not cached either, so a table added later is found.
    const uint64_t problems = eng::Log::ProblemCount();
    std::shared_ptr<const QG::LocalizationTextContainer> table = ReadTable(path);
    if (table && eng::Log::ProblemCount() == problems) {
        cache[path] = {generation, table};
    }
    return table;
}

} // namespace

std::string Localer::CantFindLocaleText(std::string_view locale) {
    return eng::Cat("CAN'T FIND LOCALE '", locale, "'. LOADING DEFAULT LOCALE '", defaultLanguage, "'.");
}

void Localer::SetDeviceLocaleSource(std::function<DeviceLocale()> source) {
    Statics().deviceSource = std::move(source);
}

// For "sv_SE.UTF-8" the name is "sv_SE", the code "sv" and the language "Swedish". For "ms_MY" the
// language stays undetermined, but isoLocale keeps "ms_MY" for SetSystemLanguage to recognise.
Localer::DeviceLocale Localer::DeviceLocaleOf(std::string_view posixLocale) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    DeviceLocale device{std::string(UndeterminedLanguage), {}};
    // These stand for no language at all, so isoLocale stays empty too. "C.UTF-8" also ends here,
    // as its codeset has been cut off.
    if (name.empty() || name == "C" || name == "POSIX") {
        return device;
    }
    device.isoLocale = std::string(name);
    const std::string code = Lower(name.substr(0, name.find('_')));
    for (const auto& [iso, language] : kDeviceLanguageNames) {
        if (iso == code) {
            device.language = std::string(language);
            break;
        }
    }
    return device;
}

Localer::DeviceLocale Localer::EnvironmentDeviceLocale() {
    // LANGUAGE is the desktop's list of preferred languages ("sv:de"): its first entry that the
    // platform can name wins. Malay counts too, though the platform names it by its code only.
    if (const char* preferred = std::getenv("LANGUAGE")) {
        std::string_view rest(preferred);
        // Takes one entry per turn; without a further colon the rest becomes empty and the loop
        // ends. In "eo:sv:de" the code "eo" is not in the name table, so "sv" is returned and "de"
        // is never looked at.
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const DeviceLocale device = DeviceLocaleOf(rest.substr(0, colon));
            if (device.language != UndeterminedLanguage || Lower(device.isoLocale).starts_with("ms")) {
                return device;
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The usual POSIX order of precedence. The first variable with a value decides even when it
    // names no known language: with LC_ALL=C, a LANG of de_DE is not consulted. An empty variable
    // counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return DeviceLocaleOf(value);
        }
    }
    return DeviceLocaleOf("");
}

void Localer::SetSceneWindowsSource(std::function<std::vector<eng::GameObject*>()> source) {
    Statics().sceneWindows = std::move(source);
}

std::string& Localer::systemLanguage() {
    return Statics().systemLanguage;
}

// Hands out the live list, so callers can change it. Emptying it makes GetLocalerList build it
// again.
std::vector<std::string>& Localer::existingLanguages() {
    return Statics().existingLanguages;
}

// The caller shares ownership, so a table it holds stays valid after Reload has put another in its
// place.
std::shared_ptr<const QG::LocalizationTextContainer> Localer::TextContainer() {
    return Statics().textContainer;
}

// The language comes from the stored preference alone, so a change of language has to be written
// there before this is called.
void Localer::Init() {
    State& s = Statics();
    s.textContainer.reset();
    s.systemLanguage = GetSystemLanguage();
    CreateExistingLanguagesList();
    Reload(s.systemLanguage);
}

void Localer::Reload(std::string_view locale, bool /*resetTextBase*/) {
    const std::string requested(locale); // locale may refer to systemLanguage, which stays as it is
    State& s = Statics();
    auto table = LoadTable(requested);
    // Falls back to the default language's table, but systemLanguage and the preference keep the
    // requested name. If no table can be loaded at all, GetText answers with marked ids.
    if (!table) {
        eng::Log::Warning(CantFindLocaleText(requested));
        table = LoadTable(defaultLanguage);
        if (!table && requested != defaultLanguage) {
            eng::Log::Error(eng::Cat("The default text table ", default_Path, "/", defaultLanguage,
                                     " is missing; every text shows its id"));
        }
    }
    s.textContainer = std::move(table);
    // Raised after the new table is in place, so listeners can fetch texts from it at once. It is
    // raised even when no table was found.
    EventManager::Current().CallOnLocalizationLoadedEvent(nullptr);
}

// Searches the keys from the front, so the first of two equal ids wins. An unknown id "ok" comes
// back as "#ok#", which makes the gap visible on screen. The cost grows with the table, as there
// is no index.
std::string Localer::GetText(std::string_view id) {
    const auto& table = Statics().textContainer;
    if (table) {
        const auto& keys = table->Texts.Keys();
        const auto& values = table->Texts.Values();
        // A table whose value list is shorter than its key list treats the unpaired ids as
        // missing rather than reading past the end.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == id) {
                if (i < values.size()) {
                    return NormalizeDataString(values[i]);
                }
                break;
            }
        }
    }
    return eng::Cat("#", id, "#");
}

// The stored name is not checked against the supported languages; Reload deals with one that has
// no table.
std::string Localer::GetSystemLanguage() {
    if (!eng::Prefs::HasKey(SystemLanguageKey)) {
        return std::string(defaultLanguage);
    }
    return eng::Prefs::GetString(SystemLanguageKey, defaultLanguage);
}

const std::vector<std::string>& Localer::GetLocalerList() {
    State& s = Statics();
    if (s.existingLanguages.empty()) {
        s.languagesMade = false;
    }
    CreateExistingLanguagesList();
    return s.existingLanguages;
}

void Localer::CreateExistingLanguagesList() {
    State& s = Statics();
    if (s.languagesMade) {
        return;
    }
    s.existingLanguages.assign(existingLanguagesList.begin(), existingLanguagesList.end());
    auto it = std::find(s.existingLanguages.begin(), s.existingLanguages.end(), defaultLanguage);
    if (it != s.existingLanguages.end() && it != s.existingLanguages.begin()) {
        // Puts the default language first by a swap, not a shift: the language that stood first
        // takes the default's old place. With D as the default, A, B, D becomes D, B, A.
        std::iter_swap(it, s.existingLanguages.begin());
    }
    s.languagesMade = true;
}

void Localer::SetSystemLanguage() {
    std::string result(defaultLanguage);
    std::string deviceLanguage;
    {
        const State& s = Statics();
        deviceLanguage = s.deviceSource ? s.deviceSource().language : EnvironmentDeviceLocale().language;
    }
    // A locale the platform cannot name gets one more chance by its code. Only codes that begin
    // with "ms" are recognised; others go on undetermined.
    if (deviceLanguage == UndeterminedLanguage) {
        const std::string iso = Lower(GetISOLanguage());
        eng::Log::Info(eng::Cat("isoLanguageCode=", iso));
        if (!iso.empty() && iso.starts_with("ms")) {
            deviceLanguage = "Malay";
        }
    }
    const auto& languages = GetLocalerList();
    auto match = std::find(languages.begin(), languages.end(), deviceLanguage);
    // Aliases are tried only when the device's own name is not in the list. The first alias for
    // that name settles it, and if its target is not in the list either, the default language
    // stays.
    if (match == languages.end()) {
        for (const auto& [device, ours] : DeviceLanguageAliases) {
            if (device == deviceLanguage) {
                match = std::find(languages.begin(), languages.end(), ours);
                break;
            }
        }
    }
    if (match != languages.end()) {
        result = *match;
    }
    // Must come before Init, which reads the language back from this preference.
    eng::Prefs::SetString(SystemLanguageKey, result);
    eng::Prefs::Save();
    Init();

    // Works on a copy, so the function stays whole while it runs even if something it calls sets
    // another source.
    std::function<std::vector<eng::GameObject*>()> source = Statics().sceneWindows;
    if (!source) {
        return;
    }
    for (eng::GameObject* window : source()) {
        // Objects without a window controller are skipped. This runs after Init, so the windows
        // rebuild themselves with the new table.
        if (IWindow* controller = WindowOf(window)) {
            controller->ReInit();
        }
    }
}

std::string Localer::GetISOLanguage() {
    const State& s = Statics();
    return s.deviceSource ? s.deviceSource().isoLocale : EnvironmentDeviceLocale().isoLocale;
}

// Undoes the escapes for angle brackets and carriage returns, and turns raw carriage returns into
// line feeds. Other entities, such as &amp;, stay as written.
std::string Localer::NormalizeDataString(std::string_view text) {
    std::string out(text);
    ReplaceAll(out, "&lt;", "<");
    ReplaceAll(out, "&gt;", ">");
    ReplaceAll(out, "&#13;", "\n");
    ReplaceAll(out, "\r", "\n");
    return out;
}

std::string Localer::GetLanguageFont(std::string_view language) {
    for (const auto& [name, font] : kLanguageFonts) {
        if (name == language) {
            return std::string(font);
        }
    }
    return {};
}

// --- helpers

std::string EscapeRichText(std::string_view text) {
    static constexpr std::string_view kZeroWidthSpace = "\u200B";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // The invisible character after the bracket keeps a tag such as <b> from being read as
        // markup, so it shows as typed. Going byte by byte is fine in UTF-8, where this byte never
        // occurs inside a longer character.
        if (c == '<') {
            out += kZeroWidthSpace;
        }
    }
    return out;
}

namespace {

// The whole text must be a number that fits an int: "+5" gives 5, while "5a" and a lone "+" fail.
// The plus sign is skipped by hand because std::from_chars does not accept one. The value may have
// been written even on failure, so test the result first.
bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) {
        return false;
    }
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') {
        ++begin;
    }
    auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Looks at the digits only and converts nothing, so numbers too long for an int can still be
// padded.
bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "000" or "D3" zero-pad an integer to that many digits; any other format leaves it.
std::string ApplyFormat(const std::string& value, std::string_view format) {
    size_t digits = 0;
    if (!format.empty() && std::all_of(format.begin(), format.end(), [](char c) { return c == '0'; })) {
        digits = format.size();
    } else if (format.size() >= 2 && (format[0] == 'D' || format[0] == 'd')) {
        int n = 0;
        // Widths from 1 to 64 are accepted; "D0" or "D65" leaves the value without padding.
        if (ParseInt(format.substr(1), n) && n > 0 && n <= 64) {
            digits = static_cast<size_t>(n);
        }
    }
    if (digits == 0 || !IsInteger(value)) {
        return value;
    }
    // The sign is set aside so the zeros go behind it: "-5" with "000" gives "-005". Padding never
    // shortens, so "1234" with "000" stays whole.
    const bool negative = value.front() == '-';
    std::string number = negative ? value.substr(1) : value;
    if (number.size() < digits) {
        number.insert(0, digits - number.size(), '0');
    }
    return negative ? "-" + number : number;
}

} // namespace

// Walks the pattern once and never fails: what it cannot use is copied as text. For "{0,5:000}"
// with "7", the format gives "007" and the width of 5 adds two spaces in front; a width of -5
// would put them behind.
std::string FormatTextArgs(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and is not
        // filled in.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const size_t close = pattern.find('}', i + 1);
        const size_t nextOpen = pattern.find('{', i + 1);
        // Another opening brace before the closing one also makes this one plain text: in "{a {0}"
        // the first brace is copied and "{0}" is still filled.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            out += c; // an unclosed brace is text
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        const size_t colon = inside.find(':');
        const std::string_view head = inside.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        const size_t comma = head.find(',');
        int index = -1;
        int width = 0;
        // The index must name an existing argument, so "{5}" with two arguments stays in the
        // output as "{5}".
        bool ok =
            ParseInt(head.substr(0, comma), index) && index >= 0 && static_cast<size_t>(index) < args.size();
        if (ok && comma != std::string_view::npos) {
            std::string_view w = head.substr(comma + 1);
            while (!w.empty() && w.front() == ' ') {
                w.remove_prefix(1);
            }
            // The limit keeps a faulty pattern from asking for huge padding, and it makes negating
            // the width below free of overflow.
            ok = ParseInt(w, width) && width >= -1000 && width <= 1000;
        }
        if (!ok || head.find(' ') != std::string_view::npos) {
            out.append(pattern.substr(i, close - i + 1)); // left as written
            i = close + 1;
            continue;
        }
        std::string value = ApplyFormat(args[static_cast<size_t>(index)], format);
        // size() would count each byte of a multi-byte letter, and such values would get too
        // little padding.
        const size_t length = eng::Utf8Length(value);
        const size_t target = static_cast<size_t>(width < 0 ? -width : width);
        if (length < target) {
            const std::string pad(target - length, ' ');
            value = width < 0 ? value + pad : pad + value;
        }
        // The value goes straight to the output and is not scanned again, so braces inside an
        // argument appear as they are.
        out += value;
        i = close + 1;
    }
    return out;
}

} // namespace rw::core
