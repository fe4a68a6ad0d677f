// The language window and the consent screen's language panel, built from their shipped
// templates: the grid of the 22 languages, a click that relabels every visible text at once,
// the window's own hide, and the panel's OK.

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FrameworkTemplates.h"
#include "ui/LanguageSelectButtonsAllocater.h"
#include "ui/LanguageSelectUIButton.h"
#include "ui/LanguageSelectWindowUIController.h"
#include "ui/LanguageSelectionWindow.h"

namespace {

namespace fs = std::filesystem;
using rw::core::Localer;
using rw::ui::LanguageSelectButtonsAllocater;
using rw::ui::LanguageSelectionWindow;
using rw::ui::LanguageSelectUIButton;
using rw::ui::LanguageSelectWindowUIController;

// Two levels up from the test data directory and into assets, so the tests read the shipped
// templates and texts, not test copies.
const fs::path kAssets = fs::path(RUNEWICK_TEST_DATA) / ".." / ".." / "assets";

// Each test starts with English stored and loaded, against the shipped assets. The asset root, the
// template cache and the allocater's registry pointer are static state shared with other tests, so
// whatever SetUp points elsewhere, TearDown has to put back.
class LanguageWindow : public uiframework::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Read before UseAssets replaces it; afterwards the earlier root could no longer be
        // restored.
        _savedRoot = eng::Assets::Root();
        UseAssets(kAssets);
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::core::RegisterLocalizationComponents(registry);
        rw::ui::RegisterLanguageSelectComponents(registry);
        // The allocater keeps a pointer to this fixture's registry, so every component type has to
        // be registered in it before a window is built.
        LanguageSelectButtonsAllocater::SetTemplateRegistry(&registry);
        // Stored before Init so that the tests start from a known language. The grid test expects
        // the English button to be highlighted, and the test of the current language presses it.
        eng::Prefs::SetString(Localer::SystemLanguageKey, "English");
        Localer::Init();
        // Subscribed after Init, so a load event raised during Init is not counted.
        rw::core::EventManager::OnLocalizationLoadedEvent +=
            rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr&) { ++reloads; });
    }
    void TearDown() override {
        // The registry is a member and dies with the fixture; left in place, the static pointer
        // would dangle into the next test.
        LanguageSelectButtonsAllocater::SetTemplateRegistry(nullptr);
        FrameworkTest::TearDown();
        UseAssets(_savedRoot);
    }
    // Root and caches change together, because a template cached under one root would otherwise be
    // served after the switch to another.
    static void UseAssets(const fs::path& root) {
        eng::Assets::SetRoot(root);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    // Instantiates a template of the language_select_window folder under the canvas, switches it
    // on and runs one frame. Tests read the button list straight after this call, so the grid has
    // to be laid out by the time it returns.
    eng::GameObject* Build(const std::string& name) {
        eng::GameObject* o =
            eng::Templates::Instantiate("Prefabs/UI/language_select_window/" + name, canvasObject, registry);
        o->SetActive(true); // the window waits inactive until the flow opens it
        Step();
        return o;
    }
    // Turns a language into a path, such as German into ButtonsPanel/Button_German. The window and
    // the consent panel both keep their buttons there, so one lookup serves both. Gives null when
    // there is no such button.
    eng::Button* ButtonOf(eng::GameObject* root, const std::string& language) {
        eng::GameObject* b = root->FindChild("ButtonsPanel/Button_" + language);
        return b ? b->GetComponent<eng::Button>() : nullptr;
    }

    eng::ComponentTypeRegistry registry;
    // Localisation load events since SetUp. Tests compare it with a value taken just before the
    // action, so loads from building the window do not matter.
    int reloads = 0;

private:
    fs::path _savedRoot;
};

// Walks the buttons in list order and derives the expected cell of each from its index. With 22
// languages, three to a row, indices 0 to 20 fill seven rows and index 21 stands alone.
TEST_F(LanguageWindow, GridHoldsEveryLanguageInOrderSevenFullRowsAndOneCentred) {
    eng::GameObject* root = Build("LanguageSelectWindow");
    ASSERT_NE(root, nullptr);
    const auto& buttons = LanguageSelectButtonsAllocater::GetAllButtons();
    // Fatal on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(buttons.size(), Localer::existingLanguagesList.size());
    std::vector<float> columnX;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string language(Localer::existingLanguagesList[i]);
        eng::Button* button = buttons[i].Get();
        ASSERT_NE(button, nullptr) << language;
        EXPECT_EQ(button->gameObject().name(), "Button_" + language);
        EXPECT_EQ(button, ButtonOf(root, language)) << "laid out on the window's panel";
        if (i > 0) {
            EXPECT_EQ(button->gameObject().GetComponent<LanguageSelectUIButton>()->Label(),
                      Localer::GetText("lang." + language));
        }
        const eng::Vec2 p = eng::RectTransform::Of(button->gameObject())->anchoredPosition();
        // Index 4 gives row 1, column 1; index 21 gives row 7, column 0, the short last row.
        const size_t row = i / 3, column = i % 3;
        if (row == 0) {
            // The first row records the three column positions that the later full rows must match
            // exactly.
            columnX.push_back(p.x);
        } else if (row < 7) {
            EXPECT_EQ(p.x, columnX[column]) << language;
            // The button three places back is the one directly above, and y falls going down the
            // panel.
            EXPECT_LT(p.y, eng::RectTransform::Of(buttons[i - 3].Get()->gameObject())->anchoredPosition().y);
        } else {
            EXPECT_EQ(p.x, 0) << "the short last row is spread over the whole width";
        }
    }
    ASSERT_EQ(columnX.size(), 3u);
    EXPECT_LT(columnX[0], columnX[1]);
    // The middle column sits at the panel's centre, and the outer two mirror each other around it.
    EXPECT_EQ(columnX[1], 0);
    EXPECT_EQ(columnX[2], -columnX[0]);

    eng::Button* english = buttons[0].Get();
    // English is the language in use, so its button alone of the first two has the tick, along
    // with the light colour.
    EXPECT_EQ(english->colors.normalColor, LanguageSelectButtonsAllocater::LIGHT_LANGUAGE_BUTTON_COLOR);
    EXPECT_NE(english->gameObject().FindChild("CheckImage"), nullptr);
    EXPECT_EQ(buttons[1].Get()->gameObject().FindChild("CheckImage"), nullptr);
}

// When the grid does not fit, the allocater logs an error and adds no buttons. The template's own
// button stays and is still listed, but gets no tick although English is the current language.
TEST_F(LanguageWindow, TooSmallPanelKeepsOnlyItsTemplateButton) {
    eng::RectTransform* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1200, 300});
    eng::Templates::Instantiate("Prefabs/UI/language_select_window/Button_English", &panel->gameObject(),
                                registry);
    // Announced before the component is added, since the layout runs inside AddComponent: the
    // checks below follow without a frame in between.
    log.ExpectError(LanguageSelectButtonsAllocater::TooSmallText);
    panel->gameObject().AddComponent<LanguageSelectButtonsAllocater>();
    EXPECT_EQ(panel->gameObject().children().size(), 1u);
    ASSERT_EQ(LanguageSelectButtonsAllocater::GetAllButtons().size(), 1u);
    EXPECT_EQ(panel->gameObject().FindChild("Button_English/CheckImage"), nullptr) << "no highlight";
}

// The title lies outside the language window, so its new text shows that the change reaches labels
// anywhere and not just the window's own.
TEST_F(LanguageWindow, PressingALanguageRelabelsAnotherWindowAtOnceAndCloses) {
    eng::GameObject* title = &Element("OtherWindowTitle")->gameObject();
    auto* label = title->AddComponent<eng::Text>();
    title->AddComponent<rw::core::LocalizedText>()->TextID = "UI.ChooseLanguage";
    eng::GameObject* root = Build("LanguageSelectWindow");
    // A copy, because the press rewrites the label's text.
    const std::string english = label->text;
    ASSERT_EQ(english, Localer::GetText("UI.ChooseLanguage"));
    // Drops the entries from building the window, so the counts below cover just the press and the
    // hide.
    timeline.clear();

    ButtonOf(root, "German")->Press();

    EXPECT_EQ(eng::Prefs::GetString(Localer::SystemLanguageKey), "German");
    EXPECT_EQ(Localer::GetSystemLanguage(), "German");
    EXPECT_NE(label->text, english);
    EXPECT_EQ(label->text, Localer::GetText("UI.ChooseLanguage")) << "relabelled in the same frame";
    EXPECT_TRUE(log.Contains("German button pressed"));
    Step(); // the old tick goes at the end of the frame
    for (const auto& handle : LanguageSelectButtonsAllocater::GetAllButtons()) {
        eng::Button* b = handle.Get();
        // After a choice every button is disabled, the chosen one included; only the tick tells
        // them apart.
        EXPECT_EQ(b->colors.normalColor, LanguageSelectUIButton::DISABLED_LANGUAGE_BUTTON_COLOR);
        const bool clicked = b->gameObject().name() == "Button_German";
        EXPECT_EQ(b->gameObject().FindChild("CheckImage") != nullptr, clicked) << b->gameObject().name();
    }

    auto* window = root->GetComponent<LanguageSelectWindowUIController>();
    // The press has already started the slide. This call must add nothing, which is why the sound
    // is expected exactly once below.
    window->Hide(); // a second hide while sliding out
    StepSeconds(0.5f);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(window->antiMultiClick && root->activeSelf());
    EXPECT_EQ(Count("sound menu_slide_in"), 1);
    EXPECT_TRUE(Has("remove pop-up LanguageSelectWindow"));
    EXPECT_EQ(Count("remove opened"), 0) << "the flow never put this window on its stack";
    EXPECT_EQ(Count("hide event"), 0);
}

TEST_F(LanguageWindow, CurrentLanguageOnlyClosesTheWindow) {
    eng::GameObject* root = Build("LanguageSelectWindow");
    const int before = reloads;
    ButtonOf(root, "English")->Press();
    EXPECT_EQ(reloads, before) << "no reload for the language in use";
    // Half a second is enough for the slide to end and the window to switch itself off.
    StepSeconds(0.5f);
    EXPECT_FALSE(root->activeSelf());
}

// The panel applies the language at the click and stays open. OK then only runs the callback, as
// there is nothing left to load.
TEST_F(LanguageWindow, ConsentPanelRelabelsAtOnceAndOkDoesNotReloadAgain) {
    eng::GameObject* root = Build("LanguageSelectionPanel");
    auto* panel = root->GetComponent<LanguageSelectionWindow>();
    int callbacks = 0;
    panel->InitCallback([&] { ++callbacks; });

    ButtonOf(root, "French")->Press();
    EXPECT_EQ(Localer::GetSystemLanguage(), "French");
    EXPECT_EQ(root->FindChild("ChooseLanguageText")->GetComponent<eng::Text>()->text,
              Localer::GetText("UI.ChooseLanguage"));
    EXPECT_EQ(root->FindChild("ChangeLanguageText")->GetComponent<eng::Text>()->text,
              Localer::GetText("UI.ChangeLanguage"));
    StepSeconds(0.5f);
    EXPECT_TRUE(root->activeSelf()) << "the panel stays";

    // Taken after the French press, so the reload that press caused is left out of the comparison.
    const int before = reloads;
    root->FindChild("ButtonOk")->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(reloads, before);
    EXPECT_FALSE(log.Contains("selected language"));
}

TEST_F(LanguageWindow, BackKeyClosesTheWindowOutsideTheStartSceneOnly) {
    using SCENE_ID = rw::core::UIConsts::SCENE_ID;
    struct Case {
        const char* templateName;
        SCENE_ID scene;
        bool closes;
    };
    for (const Case c : {Case{"LanguageSelectWindow", SCENE_ID::MAINMENU, true},
                         Case{"LanguageSelectWindow", SCENE_ID::STARTSCENE, false},
                         Case{"LanguageSelectionPanel", SCENE_ID::STARTSCENE, false}}) {
        SCOPED_TRACE(std::string(c.templateName) + " in " + rw::core::EnumName(c.scene));
        // Set before Build, so the window meets the right scene from its first frame.
        flow->scene = c.scene;
        eng::GameObject* root = Build(c.templateName);
        // The key is held for one full frame so that the window sees it, then released before the
        // slide is given time to run.
        engine().input().KeyDown(eng::Key::Escape);
        Step();
        engine().input().KeyUp(eng::Key::Escape);
        StepSeconds(0.5f);
        EXPECT_EQ(root->activeSelf(), !c.closes);
        // Removed before the next case, so that a window left open by this one cannot react to the
        // next Escape.
        engine().Destroy(root);
        Step();
    }
}

// Only the first underscore splits: Button_Serbo_Croatian keeps the second one and gives
// Serbo_Croatian. A name without an underscore comes back whole, and a lone underscore gives an
// empty name.
TEST_F(LanguageWindow, LanguageNameIsTheTextAfterTheFirstUnderscore) {
    auto& names = *Build("LanguageSelectWindow")->GetComponent<LanguageSelectWindowUIController>();
    const std::pair<const char*, const char*> cases[] = {{"Button_French", "French"},
                                                         {"French", "French"},
                                                         {"Button_Serbo_Croatian", "Serbo_Croatian"},
                                                         {"_", ""}};
    for (const auto& [name, language] : cases) {
        EXPECT_EQ(names.GetLanguageName(name), language) << name;
    }
}

} // namespace
