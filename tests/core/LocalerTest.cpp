/*
 * Runs the language table loader, text formatting, labels and per-language styles against real
 * JSON files, and checks the results by lookups, a count of load events and the captured log. The
 * fixtures build on each other: the base one points the asset root at a temporary folder, the next
 * adds labels that show a text id, the last adds a style file. A test writes its tables first,
 * then loads a language, then creates labels, and steps the engine so that style components start.
 * The closing test leaves the temporary folder aside and compares the shipped tables with the
 * English one.
 */
#include "core/Localer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/DictionaryMod.h"
#include "core/EventManager.h"
#include "core/LocalizedText.h"
#include "core/LocalizedTextConfig.h"
#include "core/UiInterfaces.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/render/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using rw::core::Localer;
using Texts = std::vector<std::pair<std::string, std::string>>;

// A fresh asset root per test holding only the tables a test writes.
class LocalerTest : public rwtest::EngineTest {
protected:
    // The asset root is shared static state, so the current one has to be read before it is
    // replaced; TearDown puts that value back. The event handler is added before a test loads
    // anything, so loadedEvents counts from the first load.
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(temp->path());
        rw::core::EventManager::OnLocalizationLoadedEvent +=
            rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr& ob) {
                ++loadedEvents;
                // The flag stays set once an event has carried a payload, so a single check after
                // several loads covers them all.
                loadedWithPayload = loadedWithPayload || ob != nullptr;
            });
    }
    // Undoes SetUp in reverse: the root stops pointing into the temporary folder before the base
    // fixture is torn down.
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

    // Writes a table in the layout the loader reads: two parallel arrays in which the key at index
    // i belongs to the value at index i. The language gives both the file name and the "Language"
    // field.
    void WriteTable(const std::string& language, const Texts& texts) {
        // Starting from explicit arrays makes an empty list of texts come out as [] and not as
        // null.
        nlohmann::ordered_json keys = nlohmann::ordered_json::array(),
                               values = nlohmann::ordered_json::array();
        for (const auto& [id, text] : texts) {
            keys.push_back(id);
            values.push_back(text);
        }
        nlohmann::ordered_json table;
        table["Language"] = language;
        table["Texts"]["keys"] = keys;
        table["Texts"]["values"] = values;
        rwtest::WriteFile(temp->path() / "Data/Locales" / (language + ".json"), table.dump());
        // A table already loaded is kept as long as the asset store holds its text, so without
        // this a rewritten file would go unnoticed by the next load.
        eng::Assets::ClearCache();
    }

    // Stores the preference before Init, because Init takes the language from it. The asset cache
    // is left alone, so a file rewritten by other means than WriteTable needs its own ClearCache.
    static void Choose(const std::string& language) {
        eng::Prefs::SetString(Localer::SystemLanguageKey, language);
        Localer::Init();
    }

    // Runs on through the whole test without being reset, so checks compare against a running
    // total.
    int loadedEvents = 0;
    bool loadedWithPayload = false;

private:
    fs::path _savedRoot;
};

TEST_F(LocalerTest, GetTextDecodesTheStoredEscapesAndMarksMissingIds) {
    EXPECT_EQ(Localer::GetText("Hello"), "#Hello#") << "before the first Init nothing is loaded";
    // The stored forms cover each decoding rule. &#13; counts as one break, so "one&#13;\ntwo"
    // yields two of them, and "\r\n\r\n" yields four.
    WriteTable("English", {{"Hello", "Hello"},
                           {"Angles", "&lt;b&gt;bold&lt;/b&gt;"},
                           {"Entity", "one&#13;two"},
                           {"Crlf", "one\r\ntwo\r\n\r\nthree"},
                           {"Cr", "one\rtwo"},
                           {"EntityCrlf", "one&#13;\ntwo"},
                           {"Lf", "one\ntwo"},
                           {"Amp", "salt &amp; pepper &quot;"},
                           {"", "empty id"}});
    Localer::Init();
    const std::pair<const char*, const char*> cases[] = {
        {"Hello", "Hello"},       {"Angles", "<b>bold</b>"},
        {"Entity", "one\ntwo"},   {"Crlf", "one\n\ntwo\n\n\n\nthree"}, // a break for each CR and each LF
        {"Cr", "one\ntwo"},       {"EntityCrlf", "one\n\ntwo"},
        {"Lf", "one\ntwo"},       {"Amp", "salt &amp; pepper &quot;"}, // no other entity is decoded
        {"hello", "#hello#"},                                          // ids are case-sensitive
        {"Missing", "#Missing#"},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(Localer::GetText(id), expected) << id;
    }
    // An empty id is an ordinary key: it is found when the table has it and is not shown as a
    // missing one.
    EXPECT_EQ(Localer::GetText(""), "empty id");
    EXPECT_EQ(Localer::NormalizeDataString("a\r\rb"), "a\n\nb");
}

TEST_F(LocalerTest, InitLoadsThePreferredLanguageAndAnnouncesEveryLoad) {
    WriteTable("English", {{"Play", "Play"}});
    WriteTable("German", {{"Play", "Spielen"}});

    Localer::Init();
    EXPECT_EQ(Localer::systemLanguage(), "English") << "no preference stored";
    EXPECT_EQ(Localer::GetText("Play"), "Play");
    EXPECT_EQ(loadedEvents, 1);

    // Init may run again at any time; the German table replaces the English one as a whole and
    // raises one more event.
    Choose("German");
    EXPECT_EQ(Localer::systemLanguage(), "German");
    EXPECT_EQ(Localer::GetText("Play"), "Spielen");
    EXPECT_EQ(loadedEvents, 2);
    EXPECT_FALSE(loadedWithPayload);

    Localer::Reload("English");
    EXPECT_EQ(Localer::GetText("Play"), "Play");
    EXPECT_EQ(Localer::systemLanguage(), "German") << "Reload changes the table only";
    EXPECT_EQ(loadedEvents, 3);

    // A table is kept while the asset store keeps its text, and read again once it has
    // dropped it (the file changed).
    Localer::Reload("English");
    EXPECT_EQ(Localer::GetText("Play"), "Play");
    // WriteTable also clears the asset cache, and that is what lets the following Reload see "Go"
    // in place of "Play".
    WriteTable("English", {{"Play", "Go"}});
    Localer::Reload("English");
    EXPECT_EQ(Localer::GetText("Play"), "Go");
}

TEST_F(LocalerTest, AMissingTableFallsBackToEnglishKeepingTheRequestedName) {
    WriteTable("English", {{"Play", "Play"}});
    // Names with path parts and the empty name take the same fallback as a language that has no
    // table. In each case the request itself, unchanged, appears in the warning and remains the
    // system language.
    const char* requests[] = {"Chinese", "../Data/Locales/English", "Locales/English", ""};
    int events = 0;
    for (const char* request : requests) {
        // The expectation has to be set before Choose, since the load inside it logs the warning.
        log.ExpectWarning(Localer::CantFindLocaleText(request));
        Choose(request);
        EXPECT_EQ(Localer::systemLanguage(), request);
        EXPECT_EQ(Localer::GetText("Play"), "Play") << request;
        // The counter moves by one per request, so this also fails if a fallback were to raise one
        // event for the missing table and another for English.
        EXPECT_EQ(loadedEvents, ++events) << "raised after a fallback too";
    }
    EXPECT_TRUE(log.Contains("CAN'T FIND LOCALE 'Chinese'. LOADING DEFAULT LOCALE 'English'."));
    EXPECT_EQ(Localer::GetLanguageFont("Chinese"), "NotoSansCJK-SC") << "styles follow the requested name";
}

TEST_F(LocalerTest, WithoutAnyTableEveryLookupShowsItsId) {
    // Two steps fail here and both are logged: first the requested table, then the default one.
    // The load still ends with its single event, so listeners refresh and show the ids.
    log.ExpectWarning("CAN'T FIND LOCALE 'German'");
    log.ExpectError("The default text table Data/Locales/English is missing");
    Choose("German");
    EXPECT_EQ(Localer::GetText("Play"), "#Play#");
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(LocalerTest, AMalformedTableIsRefusedLikeAMissingOne) {
    WriteTable("English", {{"Play", "Play"}});
    // French breaks off in the middle of the JSON, while Dutch is valid JSON with an array at the
    // top. Each has its own error, yet both then log the usual fallback warning and leave English
    // loaded.
    rwtest::WriteFile(temp->path() / "Data/Locales/French.json", "{\"Texts\": ");
    rwtest::WriteFile(temp->path() / "Data/Locales/Dutch.json", "[1, 2]");
    log.ExpectError("JSON parse error in Data/Locales/French");
    log.ExpectError("Text table Data/Locales/Dutch is not a JSON object");
    log.ExpectWarning(Localer::CantFindLocaleText("French"));
    log.ExpectWarning(Localer::CantFindLocaleText("Dutch"));
    for (const char* language : {"French", "Dutch"}) {
        Choose(language);
        EXPECT_EQ(Localer::GetText("Play"), "Play") << language;
    }

    // Keys without values (a hand-edited table) read as missing, never past the end.
    log.ExpectWarning("2 keys but 1 values");
    // Index 0 pairs A with "a"; index 1 has a key but no value, so B is shown as #B#. The table is
    // still used, without falling back to English.
    rwtest::WriteFile(temp->path() / "Data/Locales/Polish.json",
                      R"({"Language":"Polish","Texts":{"keys":["A","B"],"values":["a"]}})");
    // Polish.json was written directly and not through WriteTable, so the cache is cleared by
    // hand.
    eng::Assets::ClearCache();
    Choose("Polish");
    EXPECT_EQ(Localer::GetText("A"), "a");
    EXPECT_EQ(Localer::GetText("B"), "#B#");
}

TEST_F(LocalerTest, TheDeviceLanguageIsMatchedToTheList) {
    struct Case {
        const char* language;
        const char* iso;
        const char* expected;
    };
    // A known language name decides by itself, and some names are translated, such as Slovak to
    // Slovakian. The ISO code counts when the name is "Unknown": ms_MY gives Malay in either
    // letter case. "Chinese" ends in English although zh_CN is given, so the code does not rescue
    // a name that is not matched.
    const Case cases[] = {
        {"French", "fr_FR", "French"},    {"Japanese", "ja_JP", "Japanese"},
        {"Slovak", "sk_SK", "Slovakian"}, {"SerboCroatian", "hr_HR", "Croatian"},
        {"Unknown", "ms_MY", "Malay"},    {"Unknown", "MS_my", "Malay"},
        {"Unknown", "", "English"},       {"Unknown", "en_US", "English"},
        {"Chinese", "zh_CN", "English"},  {"french", "fr_FR", "English"}, // exact, case-sensitive
        {"Malay", "", "Malay"},
    };
    WriteTable("English", {{"Play", "Play"}});
    for (const Case& c : cases) {
        Localer::SetDeviceLocaleSource([&c] { return Localer::DeviceLocale{c.language, c.iso}; });
        if (std::string(c.expected) != "English") {
            // The text is the language's own name, so the lookup below proves which table was
            // loaded. English keeps the text "Play" written before the loop.
            WriteTable(c.expected, {{"Play", c.expected}});
        }
        // Both Malay cases log the same lower-case code, and the case with an empty code would
        // match any earlier line, so old entries must go before each run.
        log.Clear();
        Localer::SetSystemLanguage();
        // The match is stored under the preference key that Choose writes, so a later Init finds
        // the same language.
        EXPECT_EQ(eng::Prefs::GetString(Localer::SystemLanguageKey), c.expected)
            << c.language << " " << c.iso;
        EXPECT_EQ(Localer::systemLanguage(), c.expected) << c.language;
        EXPECT_EQ(Localer::GetText("Play"), c.expected == std::string("English") ? "Play" : c.expected);
        if (std::string(c.language) == "Unknown") {
            std::string iso = c.iso;
            std::transform(iso.begin(), iso.end(), iso.begin(),
                           [](unsigned char ch) { return std::tolower(ch); });
            EXPECT_TRUE(log.Contains("isoLanguageCode=" + iso)) << c.iso;
        }
    }
}

TEST_F(LocalerTest, TheDesktopReportsItsLocaleLikeThePlatform) {
    struct Case {
        const char* posix;
        const char* language;
        const char* iso;
    };
    // The part from "." or "@" on is dropped and the rest becomes the ISO code. Serbian and
    // Croatian share one language name, so the code is what tells them apart. "C", "POSIX" and an
    // empty string give no code at all, while the unrecognised xx_YY keeps its own.
    const Case cases[] = {
        {"de_DE.UTF-8", "German", "de_DE"},
        {"pt_BR.utf8", "Portuguese", "pt_BR"},
        {"sk_SK", "Slovak", "sk_SK"},
        {"sr_RS@latin", "SerboCroatian", "sr_RS"},
        {"hr_HR.UTF-8", "SerboCroatian", "hr_HR"},
        {"ms_MY.UTF-8", "Unknown", "ms_MY"},
        {"ja", "Japanese", "ja"},
        {"C", "Unknown", ""},
        {"POSIX", "Unknown", ""},
        {"", "Unknown", ""},
        {"xx_YY", "Unknown", "xx_YY"},
    };
    for (const Case& c : cases) {
        const auto device = Localer::DeviceLocaleOf(c.posix);
        EXPECT_EQ(device.language, c.language) << c.posix;
        EXPECT_EQ(device.isoLocale, c.iso) << c.posix;
    }

    // Without an injected device the environment decides: LANGUAGE's first language the
    // platform names, else LC_ALL, LC_MESSAGES and LANG in that order.
    WriteTable("English", {{"Play", "Play"}});
    WriteTable("Croatian", {{"Play", "Igraj"}});
    WriteTable("Swedish", {{"Play", "Spela"}});
    WriteTable("Malay", {{"Play", "Main"}});
    // The three variables name different languages on purpose, so the result shows which one was
    // used; LC_ALL wins with Croatian.
    rwtest::ScopedEnv all("LC_ALL", "hr_HR.UTF-8");
    rwtest::ScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    rwtest::ScopedEnv lang("LANG", "fr_FR.UTF-8");
    // Unset, empty and "eo:C" offer nothing usable, so LC_ALL decides. "eo:sv:de" skips eo and
    // stops at sv before reaching de. "ms_MY:de" gives Malay, although DeviceLocaleOf reports that
    // locale as Unknown.
    const std::pair<const char*, const char*> environments[] = {
        {nullptr, "Croatian"},   {"", "Croatian"},      {"eo:C", "Croatian"},
        {"eo:sv:de", "Swedish"}, {"ms_MY:de", "Malay"},
    };
    for (const auto& [preferred, expected] : environments) {
        rwtest::ScopedEnv language("LANGUAGE", preferred);
        Localer::SetSystemLanguage();
        EXPECT_EQ(Localer::systemLanguage(), expected) << (preferred ? preferred : "(unset)");
    }
    // With LANGUAGE unset again the code comes from LC_ALL, with ".UTF-8" cut off.
    rwtest::ScopedEnv language("LANGUAGE", nullptr);
    EXPECT_EQ(Localer::GetISOLanguage(), "hr_HR");
}

// A window whose ReInit notes the system language at the moment of the call. The recorded name
// therefore shows that the language had already changed by then; the other overrides just complete
// the interface.
class RecordingWindow : public eng::Component, public rw::core::IWindow {
public:
    bool OpenForm(const rw::core::EventDataPtr&) override { return true; }
    void Show() override {}
    void Hide() override {}
    void ReInit() override { reinitLanguage = Localer::systemLanguage(); }
    eng::GameObject& WindowObject() override { return gameObject(); }
    std::string reinitLanguage;
};

TEST_F(LocalerTest, ChoosingFromTheDeviceReinitialisesTheSceneWindowsAfterLoading) {
    WriteTable("English", {{"Play", "Play"}});
    WriteTable("Danish", {{"Play", "Spil"}});
    auto* first = engine().CreateGameObject("options_window")->AddComponent<RecordingWindow>();
    auto* plain = engine().CreateGameObject("no_controller");
    auto* second = engine().CreateGameObject("language_select_window")->AddComponent<RecordingWindow>();
    // The list holds an object without a window component and a null pointer between the two
    // windows. Both must be passed over without ending the walk, or the second window would not be
    // reached.
    Localer::SetSceneWindowsSource([&] {
        return std::vector<eng::GameObject*>{&first->gameObject(), plain, nullptr, &second->gameObject()};
    });
    Localer::SetDeviceLocaleSource([] { return Localer::DeviceLocale{"Danish", "da_DK"}; });
    Localer::SetSystemLanguage();
    EXPECT_EQ(first->reinitLanguage, "Danish");
    EXPECT_EQ(second->reinitLanguage, "Danish");
}

TEST(FormatText, FillsWhatItCanAndNeverFails) {
    using rw::core::FormatText;
    EXPECT_EQ(FormatText("Welcome, {0}!", "Ann"), "Welcome, Ann!");
    EXPECT_EQ(FormatText("{0} of {1}", 3, 10), "3 of 10");
    EXPECT_EQ(FormatText("{1} before {0}", "a", "b"), "b before a");
    EXPECT_EQ(FormatText("{0} and {1}", 5), "5 and {1}") << "missing argument";
    EXPECT_EQ(FormatText("no placeholder", 5, 6), "no placeholder") << "extra arguments";
    EXPECT_EQ(FormatText("{0}{0}", 7), "77");
    // The number of zeros is the least number of digits, so 7 becomes 007.
    EXPECT_EQ(FormatText("Level {0:000}", 7), "Level 007");
    // D2 and 00 ask for the same padding. A minus sign does not count as a digit: -3 becomes -03.
    EXPECT_EQ(FormatText("{0:D2}:{1:00}", 4, -3), "04:-03");
    EXPECT_EQ(FormatText("{0:000}", "abc"), "abc") << "padding is for integers";
    EXPECT_EQ(FormatText("{0:N2}", 5), "5") << "unknown formats are ignored";
    // The number after the comma is a field width. A positive one aligns right, so 7 gets three
    // spaces before it; a negative one aligns left, so "ab" gets one space after it.
    EXPECT_EQ(FormatText("[{0,4}|{1,-3}]", 7, "ab"), "[   7|ab ]");
    // Doubled braces stand for literal ones, so {{0}} is printed as {0} and takes no argument.
    EXPECT_EQ(FormatText("{{0}} {0}", 1), "{0} 1");
    // A brace group that is not an exact index is copied as it stands: a name, a negative number,
    // spaces inside, or no closing brace.
    EXPECT_EQ(FormatText("{x} {-1} { 0} {0 } {0", 1), "{x} {-1} { 0} {0 } {0");
    EXPECT_EQ(FormatText("{ {0} }", 1), "{ 1 }");
    // The index is too large for a 32-bit integer; it is treated as text, like the malformed
    // groups above.
    EXPECT_EQ(FormatText("{99999999999}", 1), "{99999999999}");
    EXPECT_EQ(FormatText("{0} gems", 2.5), "2.5 gems");
    EXPECT_EQ(FormatText("{0}", std::string("s")), "s");
}

TEST(EscapeRichText, NoTagCanOpenInOutsideText) {
    const std::string name = "<color=red>Bob</color><b>";
    // Escaping puts a zero-width space after the "<", which breaks the tag but leaves the visible
    // text as it was.
    const std::string escaped = rw::core::EscapeRichText(name);
    EXPECT_EQ(escaped.find("<c"), std::string::npos);
    EXPECT_EQ(escaped.find("</"), std::string::npos);
    EXPECT_EQ(escaped.find("<b"), std::string::npos);
    std::string shown = escaped;
    for (size_t at; (at = shown.find("\u200B")) != std::string::npos;) {
        // U+200B takes three bytes in UTF-8, so three are erased for each one found.
        shown.erase(at, 3);
    }
    EXPECT_EQ(shown, name) << "the name reads the same";
    EXPECT_EQ(rw::core::EscapeRichText("Zoë > Ann"), "Zoë > Ann");
    // The template is decoded first and the argument escaped before it is inserted. The table's
    // own <b> thus stays a tag, while the <i> from outside does not become one.
    EXPECT_EQ(rw::core::FormatText(Localer::NormalizeDataString("&lt;b&gt;{0}&lt;/b&gt;"),
                                   rw::core::EscapeRichText("<i>x")),
              "<b><\u200Bi>x</b>");
}

// --- labels

class LocalizedTextTest : public LocalerTest {
protected:
    // Builds an active label whose text is already looked up on return, so the wanted table must
    // be loaded beforehand. The font passed here is the layout's own, to which the label returns
    // when a language brings none.
    eng::Text* Label(const std::string& name, const std::string& id, const std::string& font = "") {
        // As a template builds it: properties first, then the object wakes.
        eng::GameObject* o = engine().CreateGameObject(name);
        o->SetActive(false);
        // The width of 300 is the limit that the automatic sizing tests measure against.
        eng::RectTransform::Of(*o)->SetSizeDelta({300, 60});
        auto* label = o->AddComponent<eng::Text>();
        label->font = font;
        o->AddComponent<rw::core::LocalizedText>()->TextID = id;
        o->SetActive(true);
        return label;
    }
};

TEST_F(LocalizedTextTest, FollowsLanguageChangesWhileEnabled) {
    WriteTable("English", {{"Title", "Choose your language"}});
    WriteTable("Japanese", {{"Title", "言語を選択"}});
    Localer::Init();
    eng::Text* shown = Label("Shown", "Title", "DejaVuSans-Bold");
    eng::Text* hidden = Label("Hidden", "Title");
    auto* hiddenLocalized = hidden->gameObject().GetComponent<rw::core::LocalizedText>();
    EXPECT_EQ(shown->text, "Choose your language") << "refreshed when enabled";

    // This disables the component, not its object, so the label keeps its last text while it
    // misses the change to Japanese.
    hiddenLocalized->SetEnabled(false);
    Choose("Japanese");
    EXPECT_EQ(shown->text, "言語を選択");
    EXPECT_EQ(shown->font, "NotoSansCJK") << "the language's own font";
    EXPECT_EQ(hidden->text, "Choose your language") << "a disabled label does not listen";

    hiddenLocalized->SetEnabled(true);
    EXPECT_EQ(hidden->text, "言語を選択") << "refreshed when enabled again";

    Choose("English");
    EXPECT_EQ(shown->text, "Choose your language");
    EXPECT_EQ(shown->font, "DejaVuSans-Bold") << "back to the layout's font";
    EXPECT_EQ(hidden->font, "");

    engine().Destroy(&shown->gameObject());
    // The step lets the destruction take effect before the next load raises its event. The pointer
    // named shown must not be used from here on.
    Step();
    Choose("Japanese"); // a destroyed label has unsubscribed: no warning about a gone handler
    EXPECT_EQ(hidden->text, "言語を選択");
}

TEST_F(LocalizedTextTest, AnObjectWithoutALabelIsReported) {
    log.ExpectError("LocalizedText on 'Bare' has no text label");
    // The object is already active, so the report comes while the component is being added, and
    // the count can be checked without a step.
    engine().CreateGameObject("Bare")->AddComponent<rw::core::LocalizedText>()->TextID = "Title";
    EXPECT_EQ(log.Count("has no text label"), 1);
}

// --- per-language styles

class LocalizedTextConfigTest : public LocalizedTextTest {
protected:
    // Writes the nested form of the style file: the outer dictionary maps a text id to a string,
    // that string is the JSON of an inner dictionary, and this maps a language to the JSON of one
    // style. The file lies in Locales, not in Data/Locales with the tables.
    void WriteSettings(const std::map<std::string, std::map<std::string, std::string>>& styles) {
        rw::core::DictionaryMod outer;
        // DictList is optional and starts out empty, so it has to be given a list before entries
        // can be added through it.
        outer.DictList.emplace();
        for (const auto& [id, languages] : styles) {
            rw::core::DictionaryMod inner;
            inner.DictList.emplace();
            for (const auto& [language, style] : languages) {
                inner.DictList->emplace_back(language, style);
            }
            outer.DictList->emplace_back(id, nlohmann::json(inner).dump());
        }
        rwtest::WriteFile(temp->path() / "Locales/LocalerSettings.json", nlohmann::json(outer).dump());
    }
    // Adds the component without applying anything yet; the style takes effect on the next Step,
    // with the language current at that time.
    rw::core::LocalizedTextConfig* Styled(eng::Text* label) {
        return label->gameObject().AddComponent<rw::core::LocalizedTextConfig>();
    }
};

TEST_F(LocalizedTextConfigTest, AppliesTheStyleOfTheCurrentLanguageAtStart) {
    WriteTable("English", {{"Title", "Choose your language"}, {"Long", "A long title"}});
    WriteTable("German", {{"Title", "Wähle deine Sprache"}, {"Long", "Ein langer Titel"}});
    // Title has a fixed size of 30. Long asks for automatic sizing between 12 and 40, and its text
    // is too wide at 40, so the search has to come down from there.
    WriteSettings({
        {"Title",
         {{"German",
           R"({"color":{"r":1,"g":0.5,"b":0,"a":1},"fontSize":30,"autoSize":false,"minFont":10,"maxFont":40})"}}},
        {"Long",
         {{"German",
           R"({"color":{"r":1,"g":1,"b":1,"a":1},"fontSize":40,"autoSize":true,"minFont":12,"maxFont":40})"}}},
    });
    Choose("German");
    eng::Text* title = Label("Title", "Title");
    eng::Text* plain = Label("Plain", "Title");
    eng::Text* fitted = Label("Long", "Long");
    fitted->horizontalOverflow = eng::Text::HorizontalWrapMode::Overflow;
    Styled(title);
    Styled(fitted);
    Step(); // styles apply when the configs start
    EXPECT_EQ(title->color, (eng::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(title->fontSize, 30);
    EXPECT_EQ(plain->fontSize, 14) << "a label without a config keeps its layout";
    EXPECT_LT(fitted->fontSize, 40);
    EXPECT_GE(fitted->fontSize, 12);
    const float width =
        eng::FontMetrics::Current().MeasureWidth(fitted->font, fitted->fontSize, fitted->text);
    // The half unit above the label's width is tolerance. This check shows that the chosen size
    // fits, and the next that one size larger would not, so together they pin the result.
    EXPECT_LE(width, 300.5f) << "the largest size that fits";
    EXPECT_GT(eng::FontMetrics::Current().MeasureWidth(fitted->font, fitted->fontSize + 1, fitted->text),
              300.5f);

    Choose("English"); // no English style: a new label keeps its layout
    eng::Text* english = Label("English", "Title");
    Styled(english);
    Step();
    EXPECT_EQ(english->fontSize, 14);
}

TEST_F(LocalizedTextConfigTest, AuthoredStylesRoundTripThroughTheFile) {
    WriteTable("English", {{"Title", "Title"}});
    Localer::Init();
    eng::Text* label = Label("Title", "Title");
    auto* config = Styled(label);
    Step();
    EXPECT_FALSE(rw::core::LocalizedTextConfig::allTextSettings()) << "no file yet";
    label->color = eng::Color{0.25f, 0.5f, 0.75f, 1};
    label->fontSize = 22;
    config->autoSize = true;
    // Saving takes the label's present colour and size and the component's autoSize, and files
    // them under the label's text id and the given language. Both languages therefore hold the
    // same style.
    config->SaveTextSettings("Swedish");
    config->SaveTextSettings("Danish");

    // Dropping the copy in memory first makes the following checks depend on what was written to
    // the file.
    rw::core::LocalizedTextConfig::allTextSettings().reset();
    rw::core::LocalizedTextConfig::LoadAllSettingsFromFile();
    ASSERT_TRUE(config->IsLanguageSettingsSaved("Swedish"));
    const auto style = config->GetSavedSettings("Danish");
    // This must be an ASSERT, as the lines below dereference the result.
    ASSERT_TRUE(style);
    EXPECT_EQ(style->color, (rw::core::TextFieldSettings::Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(style->fontSize, 22);
    EXPECT_TRUE(style->autoSize);

    // Danish still has a style after this, so the file stays. Removing Danish as well leaves the
    // id without styles, and then both the id and the file go.
    config->RemoveTextSettings("Swedish");
    EXPECT_TRUE(fs::exists(temp->path() / "Locales/LocalerSettings.json"));
    config->RemoveTextSettings("Danish");
    EXPECT_FALSE(config->IsIDSettingsSaved());
    EXPECT_FALSE(fs::exists(temp->path() / "Locales/LocalerSettings.json"))
        << "the last style deletes the file";
}

TEST_F(LocalizedTextConfigTest, AnUnreadableSettingsFileGivesNoStyles) {
    log.ExpectError(std::string(rw::core::LocalizedTextConfig::UnreadableText));
    WriteTable("English", {{"Title", "Title"}});
    // The outer dictionary parses; the fault is in the string stored for Title. One unreadable
    // inner value is enough for both labels to go without a style.
    rwtest::WriteFile(temp->path() / "Locales/LocalerSettings.json",
                      R"({"DictList":[{"Key":"Title","Value":"{oops"}]})");
    Localer::Init();
    eng::Text* a = Label("A", "Title");
    eng::Text* b = Label("B", "Title");
    Styled(a);
    Styled(b);
    Step();
    EXPECT_EQ(a->fontSize, 14);
    EXPECT_EQ(log.Count("LocalerSettings.json could not be read"), 1) << "read once, not per label";
}

TEST_F(LocalizedTextConfigTest, AutomaticSizingEndsWhateverTheStyleSays) {
    // A float minus 1 past 2^24 is the same float: a size search counting down from such a
    // largest size never ended.
    WriteTable("English", {{"Huge", "A long title"}});
    // A largest size of 1e30 is far beyond 2^24, which is 16777216, so the search has to begin no
    // higher than MaxFitFont to reach a size that fits.
    WriteSettings({{"Huge",
                    {{"English", R"({"color":{"r":1,"g":1,"b":1,"a":1},"fontSize":14,"autoSize":true,)"
                                 R"("minFont":12,"maxFont":1e30})"}}}});
    Localer::Init();
    eng::Text* fitted = Label("Huge", "Huge");
    Styled(fitted);
    Step();
    EXPECT_GE(fitted->fontSize, 12);
    EXPECT_LE(fitted->fontSize, rw::core::LocalizedTextConfig::MaxFitFont);
    EXPECT_LE(eng::FontMetrics::Current().MeasureWidth(fitted->font, fitted->fontSize, fitted->text), 300.5f);
}

// --- the shipped tables

// The "{n...}" placeholders, "[...]" tokens and "{ct}" of a text, sorted.
std::vector<std::string> Placeholders(const std::string& text) {
    // A placeholder is taken with its format, so "{0:00}" and "{0}" count as different. "{1} of
    // {0} [x]" yields "[x]", "{0}", "{1}".
    static const std::regex token(R"(\{[0-9]+[^}]*\}|\{ct\}|\[[^\]]*\])");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator();
         ++it) {
        out.push_back(it->str());
    }
    // Sorting lets a translation move its placeholders around, while repeated ones remain in the
    // list and so must occur equally often.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LocaleContent, EveryLanguageHasEveryEnglishIdWithTheSamePlaceholders) {
    const fs::path folder = fs::path(RUNEWICK_SOURCE_ASSETS) / "Data/Locales";
    // Parses one shipped table straight from the source assets, without going through Localer. A
    // missing field throws and ends the test, while the checks inside are not fatal and let one
    // run report many faults.
    auto read = [&](const std::string& language) {
        std::map<std::string, std::string> texts;
        const auto json = nlohmann::json::parse(rwtest::ReadFile(folder / (language + ".json")));
        const auto& keys = json.at("Texts").at("keys");
        const auto& values = json.at("Texts").at("values");
        EXPECT_EQ(json.at("Language"), language);
        EXPECT_EQ(keys.size(), values.size()) << language;
        // Stops at the shorter array, so a difference in length is reported above and does not
        // lead to a read past the end.
        for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
            const std::string id = keys[i].get<std::string>();
            // emplace refuses an id that is already present, which exposes duplicates; the first
            // text stays in the map.
            EXPECT_TRUE(texts.emplace(id, values[i].get<std::string>()).second)
                << language << ": duplicate " << id;
            EXPECT_FALSE(values[i].get<std::string>().empty()) << language << ": empty " << id;
            // Every carriage return is a break of its own: a table saved with CR LF would show
            // each break twice.
            EXPECT_EQ(values[i].get<std::string>().find('\r'), std::string::npos)
                << language << ": CR in " << id;
        }
        return texts;
    };
    const auto english = read("English");
    for (std::string_view language : Localer::existingLanguagesList) {
        // Only English is checked for the language names here; the comparison of ids further down
        // carries the requirement over to the other tables.
        EXPECT_TRUE(english.contains("lang." + std::string(language))) << language;
    }
    // The intro and outro show "<name>_<n>" for all but the last line of their timings.
    pugi::xml_document timings;
    ASSERT_TRUE(
        timings.load_file((fs::path(RUNEWICK_SOURCE_ASSETS) / "Data/Dialogs/introoutrodata.xml").c_str()));
    for (const auto& node : timings.select_nodes("//subtitles")) {
        const std::string name = node.node().attribute("name").value();
        const auto lines = std::distance(node.node().begin(), node.node().end());
        // With three child nodes the ids ending in _0 and _1 are required; with one or none,
        // nothing is.
        for (long n = 0; n + 1 < lines; ++n) {
            EXPECT_TRUE(english.contains(name + "_" + std::to_string(n))) << name << "_" << n;
        }
    }

    for (std::string_view name : Localer::existingLanguagesList) {
        const std::string language(name);
        if (language == "English") {
            continue;
        }
        const auto texts = read(language);
        for (const auto& [id, text] : english) {
            auto it = texts.find(id);
            if (it == texts.end()) {
                // Records the failure and carries on, so that one run lists every missing id.
                ADD_FAILURE() << language << " lacks " << id;
                continue;
            }
            EXPECT_EQ(Placeholders(it->second), Placeholders(text))
                << language << " " << id << ": " << it->second;
        }
        // The reverse direction: the loop above starts from the English ids and would not notice
        // one that exists only in the translation.
        for (const auto& [id, text] : texts) {
            EXPECT_TRUE(english.contains(id)) << language << " has an id English lacks: " << id;
        }
    }
}

} // namespace
