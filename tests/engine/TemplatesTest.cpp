/*
 * Builds object trees from XML templates and checks the result from the parsing of a single
 * property text up to whole nested trees and their clones. The first fixture registers a small
 * recording component and reads test data or files written on the spot; the second uses the
 * engine's own render and UI types. Both change the asset root and the template cache, which are
 * shared by the whole process, so they save the root and put it back. Faults are part of the
 * contract: a test announces the log lines it expects, then checks that the rest of the tree still
 * stands.
 */
#include "engine/core/Templates.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiTemplates.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Templates give the name, while the parse table prints the number, so Angry appears there as 1.
enum class Mood { Calm, Angry };

// Records what it saw when it woke, to prove that the tree was complete by then.
class Probe : public eng::Component {
public:
    std::string label;
    int count = 0;
    float speed = 0;
    Mood mood = Mood::Calm;
    eng::Color tint;
    eng::Handle<eng::GameObject> target;
    // Links to a component, where target links to an object, so both kinds of reference are
    // covered.
    Probe* peer = nullptr;
    bool applied = false; // set by the AfterProperties hook
    int bonus = 0;        // set by a setter method, copied by the Copy hook

    void SetBonus(int value) { bonus = value; }

    bool awoken = false;
    std::string labelAtAwake;
    std::string peerLabelAtAwake;
    bool targetAtAwake = false;
    bool appliedAtAwake = false;

protected:
    // Copies the fields as they are at this moment. Reading them after Instantiate returns could
    // not tell whether they were filled in before or after waking.
    void Awake() override {
        awoken = true;
        labelAtAwake = label;
        // A missing peer leaves a visible mark, so a failed comparison shows that the link was
        // null and not that the label was empty.
        peerLabelAtAwake = peer ? peer->label : "<none>";
        targetAtAwake = target.IsAlive();
        appliedAtAwake = applied;
    }
};

// A type without a copy step: Clone must leave it out.
class Plain : public eng::Component {};

std::string Show(float f) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
    return buffer;
}

class TemplatesTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before SetRoot, or the root to restore would be lost.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(fs::path(RUNEWICK_TEST_DATA) / "templates");
        // Drops templates parsed by an earlier test, which would otherwise hide both the files and
        // the fault lines expected here.
        eng::Templates::ClearCache();
        registry.RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        registry.Register<Probe>("Probe")
            .Property("label", &Probe::label)
            .Property("count", &Probe::count)
            .Property("speed", &Probe::speed)
            .Property("mood", &Probe::mood)
            .Property("tint", &Probe::tint)
            .Property("bonus", &Probe::SetBonus)
            .Property("upper",
                      [](Probe& p, const eng::PropertyValue& v) {
                          // Returning false refuses the value: the label keeps what it had and the
                          // fault is logged as a bad value. A text such as "set" is accepted and
                          // becomes "set!", which shows that the function ran and not a plain
                          // field assignment.
                          if (v.text().empty()) {
                              return false;
                          }
                          p.label = std::string(v.text()) + "!";
                          return true;
                      })
            .Property("target", &Probe::target)
            .Property("peer", &Probe::peer)
            .AfterProperties([](Probe& p) { p.applied = true; })
            .Copy([](const Probe& from, Probe& to, const eng::CloneMap&) { to.bonus = from.bonus; });
        registry.Register<Plain>("Plain");
    }
    // Undoes SetUp before the engine goes down, so that the next test finds the old root and no
    // templates from this one.
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        eng::Templates::ClearCache();
        EngineTest::TearDown();
    }

    // An empty path means the root itself. The result is null both when the path leads nowhere and
    // when the object there has no Probe, so a caller that needs to tell these apart has to look
    // up the object first.
    static Probe* ProbeAt(eng::GameObject* root, std::string_view path) {
        eng::GameObject* o = path.empty() ? root : root->FindChild(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    // One registry for each test, handed to every Instantiate and Clone call, so these types never
    // mix with those of another test.
    eng::ComponentTypeRegistry registry;

private:
    fs::path _savedRoot;
};

TEST_F(TemplatesTest, PropertyTextParsesEachTypeAndRefusesWhatItIsNot) {
    struct Case {
        const char* type;
        const char* text;
        std::optional<std::string> expected; // nullopt: refused
    };
    // Numbers have to use up the whole text apart from the spaces around it: " -7 " passes, "12x"
    // does not. 99999999999 is refused because it doesn't fit a 32-bit int, instead of being cut
    // down. Lists need the exact number of parts, so "1," fails as surely as "1,2,3" does for a
    // Vec2. A string is the exception: nothing is trimmed and even an empty text is a value.
    const Case cases[] = {
        {"int", "42", "42"},
        {"int", " -7 ", "-7"},
        {"int", "", std::nullopt},
        {"int", "12x", std::nullopt},
        {"int", "1.5", std::nullopt},
        {"int", "99999999999", std::nullopt},
        {"float", "2.5", "2.5"},
        {"float", "-1e3", "-1000"},
        {"float", ".5", "0.5"},
        {"float", "1,5", std::nullopt}, // a comma is never a decimal separator
        {"float", "nan", std::nullopt},
        {"float", "inf", std::nullopt},
        {"float", "abc", std::nullopt},
        {"bool", "true", "true"},
        {"bool", "FaLsE", "false"},
        {"bool", "yes", std::nullopt},
        {"bool", "1", std::nullopt},
        {"string", "", ""},
        {"string", " kept as written ", " kept as written "},
        {"Vec2", "1,2", "1,2"},
        {"Vec2", " 1.5 , -2 ", "1.5,-2"},
        {"Vec2", "1", std::nullopt},
        {"Vec2", "1,2,3", std::nullopt},
        {"Vec2", "1,", std::nullopt},
        {"Vec3", "1,2,3", "1,2,3"},
        {"Vec3", "1,,3", std::nullopt},
        {"Vec3", "1,2", std::nullopt},
        {"Color", "1,0.5,0,1", "1,0.5,0,1"},
        {"Color", "#FF00337f", "1,0,0.2,0.498"},
        {"Color", "#FF0000", std::nullopt},
        {"Color", "#GG000000", std::nullopt},
        {"Color", "1,0,0", std::nullopt},
        {"Mood", "Angry", "1"},
        {"Mood", "angry", std::nullopt}, // enum names match exactly
        {"Mood", "1", std::nullopt},
    };
    // Turns each result back into text, so that one table can hold all types and a refusal is
    // simply nullopt. A type name that matches no branch falls through to Mood, so a new type
    // needs its own branch before the end.
    auto parse = [&](std::string_view type, std::string_view text) -> std::optional<std::string> {
        // The registry is passed along because the names of Mood are known only there; the
        // built-in types could be read without it.
        eng::PropertyValue v(text, &registry);
        if (type == "int") {
            auto r = v.As<int>();
            return r ? std::optional(std::to_string(*r)) : std::nullopt;
        }
        if (type == "float") {
            auto r = v.As<float>();
            return r ? std::optional(Show(*r)) : std::nullopt;
        }
        if (type == "bool") {
            auto r = v.As<bool>();
            return r ? std::optional<std::string>(*r ? "true" : "false") : std::nullopt;
        }
        if (type == "string") {
            return v.As<std::string>();
        }
        if (type == "Vec2") {
            auto r = v.As<eng::Vec2>();
            return r ? std::optional(Show(r->x) + "," + Show(r->y)) : std::nullopt;
        }
        if (type == "Vec3") {
            auto r = v.As<eng::Vec3>();
            return r ? std::optional(Show(r->x) + "," + Show(r->y) + "," + Show(r->z)) : std::nullopt;
        }
        if (type == "Color") {
            auto r = v.As<eng::Color>();
            if (!r) {
                return std::nullopt;
            }
            // Three digits are enough to compare hex colours, whose parts are bytes over 255: 33
            // is 51 / 255 = 0.2, and 7f is 127 / 255, printed as 0.498.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.3g,%.3g,%.3g,%.3g", r->r, r->g, r->b, r->a);
            return std::string(buffer);
        }
        auto r = v.As<Mood>();
        return r ? std::optional(std::to_string(static_cast<int>(*r))) : std::nullopt;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.type, c.text), c.expected) << c.type << " '" << c.text << "'";
    }
}

TEST_F(TemplatesTest, NestedInstancesAndReferencesBuildUnderTheParentInFileOrder) {
    eng::GameObject* canvas = engine().CreateGameObject("Canvas");
    // Takes sibling index 0, so the window's index of 1 below shows that it was added after what
    // was already there.
    engine().CreateGameObject("Existing", canvas);

    eng::GameObject* window = eng::Templates::Instantiate("Prefabs/Test/Window", canvas, registry);

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Path(), "Canvas/Window");
    EXPECT_EQ(window->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(window->tag, "UI");
    EXPECT_EQ(window->layer, 5);
    EXPECT_EQ(window->transform().localPosition, eng::Vec3(10, 20, 0));
    EXPECT_EQ(window->transform().localScale, eng::Vec3(2, 2, 1));
    EXPECT_EQ(window->transform().localRotation, 90);

    // Collects the direct children only, in sibling order, so a comparison checks the names, their
    // number and the order at once.
    auto names = [](eng::GameObject* o) {
        std::vector<std::string> out;
        for (auto* c : o->children()) {
            out.push_back(c->name());
        }
        return out;
    };
    EXPECT_EQ(names(window), (std::vector<std::string>{"Panel", "Hidden"}));
    eng::GameObject* panel = window->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    // The renamed instance and the one that keeps its template's root name.
    EXPECT_EQ(names(panel), (std::vector<std::string>{"OK", "Button"}));
    // The two instances must keep separate positions, here (5, 6) and (1, 1), and not share one
    // from a template.
    EXPECT_EQ(window->FindChild("Panel/OK")->transform().localPosition, eng::Vec3(5, 6, 0));
    EXPECT_EQ(window->FindChild("Panel/Button")->transform().localPosition, eng::Vec3(1, 1, 0));
    EXPECT_EQ(window->FindChild("Panel/OK")->layer, 5);
    EXPECT_EQ(ProbeAt(panel, "")->label, "a long text, with commas & an ampersand");

    Probe* root = ProbeAt(window, "");
    Probe* ok = ProbeAt(window, "Panel/OK");
    // Stops the test here on a null, since both pointers are used below.
    ASSERT_TRUE(root && ok);
    EXPECT_EQ(root->count, 3);
    EXPECT_EQ(root->bonus, 4);
    EXPECT_EQ(root->tint, eng::Color(1, 0, 0, 128.0f / 255.0f));
    // Compared by address: the link must lead to the very component in this tree, not to one that
    // merely has equal values.
    EXPECT_EQ(root->peer, ok);
    EXPECT_EQ(root->target.Get(), panel);
    // A nested template's references are read from its own root.
    EXPECT_EQ(ok->target.Get(), window->FindChild("Panel/OK/Label"));
    EXPECT_EQ(ProbeAt(window, "Panel/Button")->target.Get(), window->FindChild("Panel/Button/Label"));
    EXPECT_EQ(ProbeAt(window, "Hidden")->target.Get(), window); // "@" is the template's root
}

TEST_F(TemplatesTest, AwakeSeesEveryPropertyReferenceAndHookOfTheWholeTree) {
    eng::GameObject* window = eng::Templates::Instantiate("Prefabs/Test/Window", nullptr, registry);
    ASSERT_NE(window, nullptr);

    Probe* root = ProbeAt(window, "");
    // Only possible if waking is part of Instantiate itself, as no frame is stepped in between.
    ASSERT_TRUE(root->awoken);
    EXPECT_EQ(root->labelAtAwake, "root");
    EXPECT_EQ(root->peerLabelAtAwake, "button"); // the peer lies later in the file, in a nested template
    EXPECT_TRUE(root->targetAtAwake);
    // The AfterProperties hook runs ahead of Awake, so a component may finish its setup there and
    // rely on it when it wakes.
    EXPECT_TRUE(root->appliedAtAwake);
    EXPECT_TRUE(ProbeAt(window, "Panel/OK/Label")->awoken);

    // Inactive objects, and everything under an inactive instance, stay inactive and asleep.
    eng::GameObject* hidden = window->FindChild("Hidden");
    eng::GameObject* button = window->FindChild("Panel/Button");
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    // The label's own flag is untouched; it sleeps only because its parent is inactive. Code that
    // asks whether an object is live can't go by activeSelf alone.
    EXPECT_TRUE(window->FindChild("Panel/Button/Label")->activeSelf());
    EXPECT_FALSE(ProbeAt(hidden, "")->awoken);
    EXPECT_FALSE(ProbeAt(button, "Label")->awoken);

    // Waking happens inside SetActive, without a frame in between, and the properties set at build
    // time are there when it does.
    hidden->SetActive(true);
    EXPECT_TRUE(ProbeAt(hidden, "")->awoken);
    EXPECT_EQ(ProbeAt(hidden, "")->labelAtAwake, "hidden");
}

TEST_F(TemplatesTest, RootMarkedInactiveIsBuiltWithItsPropertiesButDoesNotWake) {
    auto tmpl = eng::Templates::Parse("Inline", R"(<template>
        <object name="Sleeper" active="false"><component type="Probe" upper="set"/></object>
    </template>)");
    ASSERT_TRUE(tmpl);
    // Takes a template already parsed, so neither a file nor the cache has a part in this test.
    eng::GameObject* sleeper = eng::Templates::Instantiate(*tmpl, nullptr, registry);
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->activeSelf());
    EXPECT_FALSE(ProbeAt(sleeper, "")->awoken);
    sleeper->SetActive(true);
    // The value was set while the object slept, and it must be in place for the late Awake:
    // upper="set" went through the function that adds the mark.
    EXPECT_EQ(ProbeAt(sleeper, "")->labelAtAwake, "set!");
}

TEST_F(TemplatesTest, FaultsAreLoggedOnceWithTheirLineAndTheRestIsBuilt) {
    const char* where = " in Prefabs/Test/Broken at line ";
    const std::string expected[] = {
        std::string(eng::Templates::BadValueText) + "'five' for 'layer'" + where + "2",
        std::string(eng::Templates::UnknownTypeText) + "'NoSuchType'" + where + "3",
        std::string(eng::Templates::UnknownPropertyText) + "'Probe.colour'" + where + "4",
        std::string(eng::Templates::BadValueText) + "'many' for 'Probe.count'" + where + "4",
        std::string(eng::Templates::BadValueText) + "'' for 'Probe.upper'" + where + "4",
        std::string(eng::Templates::BadReferenceText) + "'@Nowhere' for 'Probe.peer'" + where + "5",
        std::string(eng::Templates::BadValueText) + "'Panel' for 'Probe.target'" + where + "5",
        std::string(eng::Templates::NotFoundText) + "Prefabs/Test/Missing (instance" + where + "6)",
        std::string(eng::Templates::MalformedText) + "unexpected element <widget> in <object>" + where + "7",
        std::string(eng::Templates::MalformedText) + "a second 'type' on <component>" + where + "8",
    };
    // A missing template is only a warning; every other fault in the list is an error. The test
    // for position 0 asks whether the line starts with that text.
    for (const auto& line : expected) {
        log.Expect(line.find("Template not found") == 0 ? eng::LogLevel::Warning : eng::LogLevel::Error,
                   line);
    }

    eng::GameObject* broken = eng::Templates::Instantiate("Prefabs/Test/Broken", nullptr, registry);
    // The second build meets the same faults again but must not log them again: the counts below
    // stay at 1 after both.
    eng::GameObject* again = eng::Templates::Instantiate("Prefabs/Test/Broken", nullptr, registry);

    for (const auto& line : expected) {
        EXPECT_EQ(log.Count(line), 1) << line;
    }
    // Both trees are checked alike, since the quiet second build has to skip and keep exactly what
    // the first one did.
    for (eng::GameObject* o : {broken, again}) {
        ASSERT_NE(o, nullptr);
        auto probes = o->GetComponents<Probe>();
        // The component of an unknown type adds nothing, while those with a bad property, a bad
        // reference or a doubled type are still built.
        ASSERT_EQ(probes.size(), 3u);
        EXPECT_EQ(probes[0]->label, "kept");
        EXPECT_EQ(probes[0]->speed, 2.5f); // the property after the bad ones
        // A reference that can't be resolved leaves the pointer null, and the component has to
        // cope with that.
        EXPECT_EQ(probes[1]->peer, nullptr);
        EXPECT_EQ(probes[2]->label, "first type wins");
        EXPECT_EQ(o->children().size(), 1u); // the missing instance is skipped
        Probe* after = ProbeAt(o, "After");
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->mood, Mood::Angry);
        EXPECT_TRUE(after->awoken);
    }
}

TEST_F(TemplatesTest, ATemplateThatIncludesItselfIsCutAtTheRepeat) {
    // The message spells out the chain from the outermost template to the repeat, then the place
    // of the instance that closed it. A template that includes itself gives the shortest chain,
    // with the same name twice.
    log.ExpectError(
        std::string(eng::Templates::CycleText) +
        "Prefabs/Test/CycleA -> Prefabs/Test/CycleB -> Prefabs/Test/CycleA in Prefabs/Test/CycleB at line 4");
    log.ExpectError(std::string(eng::Templates::CycleText) +
                    "Prefabs/Test/Self -> Prefabs/Test/Self in Prefabs/Test/Self at line 4");

    eng::GameObject* a = eng::Templates::Instantiate("Prefabs/Test/CycleA", nullptr, registry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->FindChild("B"), nullptr);
    // B is built, and only the instance in it that would start CycleA again is left out.
    EXPECT_TRUE(a->FindChild("B")->children().empty());
    // The cut doesn't cost B its own properties.
    EXPECT_EQ(ProbeAt(a, "B")->label, "b");

    eng::GameObject* self = eng::Templates::Instantiate("Prefabs/Test/Self", nullptr, registry);
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->FindChild("Child")->children().empty());
    // Counts by the common start of the text: one line for each of the two cycles, so neither was
    // followed round a second time.
    EXPECT_EQ(log.Count(eng::Templates::CycleText), 2);
}

TEST_F(TemplatesTest, MissingOrMalformedTemplatesGiveNothing) {
    log.ExpectWarning("Template not found: Prefabs/Test/Nope");
    log.ExpectError(std::string(eng::Assets::XmlParseErrorText) + "Prefabs/Test/BadXml");
    log.ExpectError(std::string(eng::Templates::MalformedText) + "root element <object> is not <template>");
    log.ExpectError(std::string(eng::Templates::MalformedText) + "no <object> in <template>");

    // Taken before the attempts, to show that a failed one leaves no half-built object behind.
    size_t before = engine().ObjectCount();
    EXPECT_EQ(eng::Templates::Instantiate("Prefabs/Test/Nope", nullptr, registry), nullptr);
    EXPECT_EQ(eng::Templates::Instantiate("Prefabs/Test/BadXml", nullptr, registry), nullptr);
    // Well-formed XML, yet refused: an object can't stand as the root without <template> around
    // it.
    EXPECT_EQ(eng::Templates::Parse("Inline", "<object name='x'/>"), nullptr);
    EXPECT_EQ(eng::Templates::Parse("Inline", "<template/>"), nullptr);
    EXPECT_EQ(engine().ObjectCount(), before);
    // One line per missing template, and not the asset store's own on top of it.
    EXPECT_EQ(log.Count("not found"), 1);
}

// A chain of nested objects L1 > L2 > ..., one per line (level k on line k + 1), with inner
// text placed inside the deepest.
std::string Chain(int levels, const std::string& inner = "") {
    std::string xml = "<template>\n";
    for (int i = 1; i <= levels; ++i) {
        xml += "<object name='L" + std::to_string(i) + "'>\n";
    }
    // Lands on line levels + 2, because the <template> line and each opening tag end with a line
    // break.
    xml += inner;
    // The closing tags share one line, so they don't disturb the numbering of the lines above
    // them.
    for (int i = 0; i < levels; ++i) {
        xml += "</object>";
    }
    return xml + "</template>\n";
}

TEST_F(TemplatesTest, NestingPastTheDepthBoundIsRefusedWithOneClearLine) {
    const int max = eng::Templates::MaxDepth;
    const std::string tooDeep = eng::Cat(eng::Templates::TooDeepText, max, " levels of objects");
    // The first object past the bound is level max + 1, and level k stands on line k + 1, which
    // makes line max + 2.
    log.ExpectError(eng::Cat(tooDeep, " in Prefabs/Deep at line ", max + 2));
    // Reaches the same number another way. The max - 1 levels of Outer end on line max, Single
    // follows on line max + 1 and Pair on line max + 2. The line is that of the instance in the
    // outer file, not one inside Pair.
    log.ExpectError(eng::Cat(tooDeep, " with Prefabs/Pair in Prefabs/Outer at line ", max + 2));
    eng::Assets::SetRoot(temp->path());
    rwtest::WriteFile(temp->path() / "Prefabs/Deep.xml", Chain(20000));
    // Exactly max levels, with a Probe in the last one to show that the bottom is reached and
    // woken.
    rwtest::WriteFile(temp->path() / "Prefabs/Deepest.xml", Chain(max, "<component type='Probe'/>"));
    rwtest::WriteFile(temp->path() / "Prefabs/Pair.xml", Chain(2));
    rwtest::WriteFile(temp->path() / "Prefabs/Single.xml", Chain(1));
    rwtest::WriteFile(temp->path() / "Prefabs/Outer.xml",
                      Chain(max - 1, "<instance template='Prefabs/Single'/>\n<instance template='Prefabs/Pair'/>"));

    // Twenty thousand levels: the file is refused whole, before anything is built.
    const size_t before = engine().ObjectCount();
    EXPECT_EQ(eng::Templates::Instantiate("Prefabs/Deep", nullptr, registry), nullptr);
    // Nothing was built and then thrown away within the call, as far as the object count can tell.
    EXPECT_EQ(engine().ObjectCount(), before);

    // At the bound the whole tree is built, and it wakes at the bottom.
    eng::GameObject* deepest = eng::Templates::Instantiate("Prefabs/Deepest", nullptr, registry);
    ASSERT_NE(deepest, nullptr);
    // The root counts as level 1, so a chain of max objects ends with levels equal to max.
    int levels = 1;
    while (!deepest->children().empty()) {
        deepest = deepest->children().front();
        ++levels;
    }
    EXPECT_EQ(levels, max);
    ASSERT_NE(deepest->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(deepest->GetComponent<Probe>()->awoken);

    // Nested instances count: the one that fits is placed, the one that would pass the bound
    // is left out and the rest of the tree stands.
    eng::GameObject* outer = eng::Templates::Instantiate("Prefabs/Outer", nullptr, registry);
    ASSERT_NE(outer, nullptr);
    // The search starts at L2 because outer is itself L1. The loop then goes down to L(max - 1),
    // the last level of the outer file, and stops early on a null so that the assertion below
    // reports it.
    eng::GameObject* inner = outer->FindChild("L2");
    for (int i = 3; inner && i < max; ++i) {
        inner = inner->FindChild("L" + std::to_string(i));
    }
    ASSERT_NE(inner, nullptr);
    // Single adds one level and ends exactly at max. Pair would need max + 1, and it is left out
    // whole instead of being trimmed to its first object.
    ASSERT_EQ(inner->children().size(), 1u) << "only the single-level instance is placed";
    EXPECT_EQ(inner->children().front()->name(), "L1");
    EXPECT_EQ(log.Count(eng::Templates::TooDeepText), 2);
}

TEST_F(TemplatesTest, LoadParsesOnceUntilTheCacheIsClearedOrTheRootChanges) {
    eng::Assets::SetRoot(temp->path());
    // Writes the same file each time with another object name, so the name that comes back tells
    // which version was parsed.
    auto write = [&](const char* name) {
        rwtest::WriteFile(temp->path() / "T.xml",
                          std::string("<template><object name='") + name + "'/></template>");
    };
    write("First");
    auto first = eng::Templates::Load("T");
    ASSERT_TRUE(first);

    write("Second");
    eng::Assets::ClearCache(); // the text would be read again; the parsed template is kept
    auto again = eng::Templates::Load("T");
    // Compares the pointers, not the contents: the second call must hand out the very same parsed
    // template.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->root().name, "First");

    // The stored text was dropped above, so emptying this cache too makes the next Load go back to
    // the file. With only one of the two emptied, the old content could come back.
    eng::Templates::ClearCache();
    EXPECT_EQ(eng::Templates::Load("T")->root().name, "Second");

    rwtest::TempDir other;
    rwtest::WriteFile(other.path() / "T.xml", "<template><object name='Elsewhere'/></template>");
    // No cache is cleared this time: changing the root alone must keep the old T from being found
    // under the same name.
    eng::Assets::SetRoot(other.path());
    EXPECT_EQ(eng::Templates::Load("T")->root().name, "Elsewhere");
}

TEST_F(TemplatesTest, CloneCopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
    log.ExpectError(std::string(eng::Templates::NotClonableText) + "Plain on List/Row");
    eng::GameObject* list = engine().CreateGameObject("List");
    eng::GameObject* outside = engine().CreateGameObject("Outside");
    eng::GameObject* row = eng::Templates::Instantiate("Prefabs/Test/Window", list, registry);
    row->SetName("Row");
    // Registered without a copy step, so the clone lacks it and the log names the type and the
    // object it was on.
    row->AddComponent<Plain>();
    // Changed after the build, so the copy must take the live value 7; the template's own value is
    // 4.
    ProbeAt(row, "")->bonus = 7;
    // Points out of the tree being cloned. There is no copy of that object to redirect to, so the
    // link must stay as it is, unlike those that point inside.
    ProbeAt(row, "Panel")->target = outside;

    eng::GameObject* copy = eng::Templates::Clone(*row, list, registry);

    ASSERT_NE(copy, nullptr);
    // The copy keeps the name unchanged, so it shares its path with the original. For that reason
    // the checks below start from the pointer and not from a search by path.
    EXPECT_EQ(copy->Path(), "List/Row");
    EXPECT_EQ(copy->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(copy->transform().localScale, eng::Vec3(2, 2, 1));
    Probe* probe = ProbeAt(copy, "");
    EXPECT_EQ(probe->bonus, 7);
    // A link left on the original's button would show the same label, so only the address proves
    // that it was redirected.
    EXPECT_EQ(probe->peer, ProbeAt(copy, "Panel/OK"));
    EXPECT_EQ(probe->target.Get(), copy->FindChild("Panel"));
    EXPECT_EQ(ProbeAt(copy, "Panel")->target.Get(), outside);
    EXPECT_TRUE(probe->awoken);
    // As with a fresh build, links between copies are in place before any of them wakes.
    EXPECT_EQ(probe->peerLabelAtAwake, "button");
    EXPECT_FALSE(copy->FindChild("Hidden")->activeSelf());
    EXPECT_FALSE(ProbeAt(copy, "Hidden")->awoken);

    // Cloning an object under itself copies what it held before.
    eng::GameObject* inner = eng::Templates::Clone(*copy, copy, registry);
    EXPECT_EQ(inner->Path(), "List/Row/Row");
    // Panel and Hidden, and no more. A third child would mean that the new copy had been put under
    // its source before the children were listed, and was then copied into itself.
    EXPECT_EQ(inner->children().size(), 2u);
}

// The engine's own component types, through the registration the game uses.
constexpr eng::Vec2 kScreenCentre{uitest::kScreen.x / 2, uitest::kScreen.y / 2};

class UiTemplatesTest : public uitest::UiTest {
protected:
    // Saves the root but doesn't change it, since the tests below need different ones and each
    // sets its own.
    void SetUp() override {
        UiTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Templates::ClearCache();
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
    }
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        eng::Templates::ClearCache();
        UiTest::TearDown();
    }

    eng::ComponentTypeRegistry registry;

private:
    fs::path _savedRoot;
};

TEST_F(UiTemplatesTest, TheCommonButtonBuildsClicksAndClones) {
    // Uses the assets the program itself is built with, so a change to the common button's
    // template can make this test fail.
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    eng::GameObject* ok = eng::Templates::Instantiate("Prefabs/UI/Common/Button", canvasObject, registry);
    ASSERT_NE(ok, nullptr);

    auto* button = ok->GetComponent<eng::Button>();
    auto* image = ok->GetComponent<eng::UiImage>();
    ASSERT_TRUE(button && image);
    EXPECT_EQ(button->targetGraphic(), image);
    // The image and the button add a rect for themselves; the template's is that same one.
    EXPECT_EQ(ok->GetComponents<eng::RectTransform>().size(), 1u);
    EXPECT_EQ(eng::RectTransform::Of(*ok)->sizeDelta(), eng::Vec2(240, 80));
    auto* label = ok->FindChild("Text")->GetComponent<eng::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(label->alignment, eng::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Goes by screen position and not by calling onClick, so the button also has to be in the
    // middle of the canvas and be hit there.
    Click(kScreenCentre);
    EXPECT_EQ(clicks, 1);

    ok->SetActive(false); // the copy alone under the pointer
    eng::GameObject* copy = eng::Templates::Clone(*ok, canvasObject, registry);
    // The source was switched off before it was cloned, and the copy takes over that state, so it
    // has to be switched on before it can be clicked.
    copy->SetActive(true);
    auto* copied = copy->GetComponent<eng::Button>();
    // The link leads to the copy's own image; one left on the original would tint the wrong
    // button.
    EXPECT_EQ(copied->targetGraphic(), copy->GetComponent<eng::UiImage>());
    EXPECT_EQ(copy->FindChild("Text")->GetComponent<eng::Text>()->text, "OK");
    EXPECT_EQ(eng::RectTransform::Of(*copy)->sizeDelta(), eng::Vec2(240, 80));
    int copiedClicks = 0;
    copied->onClick.AddListener([&] { ++copiedClicks; });
    Click(kScreenCentre);
    EXPECT_EQ(copiedClicks, 1);
    EXPECT_EQ(clicks, 1); // listeners stay with the object they were added to
}

TEST_F(UiTemplatesTest, WidgetPropertiesAndLinksReachTheirComponents) {
    eng::Assets::SetRoot(fs::path(RUNEWICK_TEST_DATA) / "templates");
    eng::GameObject* options = eng::Templates::Instantiate("Prefabs/Test/Widgets", canvasObject, registry);
    ASSERT_NE(options, nullptr);
    Step();

    auto* group = options->GetComponent<eng::CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->interactable);
    auto* layout = options->GetComponent<eng::VerticalLayoutGroup>();
    EXPECT_EQ(layout->padding.left, 10);
    EXPECT_EQ(layout->padding.bottom, 40);
    EXPECT_EQ(layout->spacing, 8);
    EXPECT_EQ(layout->childAlignment, eng::TextAnchor::UpperCenter);
    EXPECT_FALSE(layout->childForceExpandHeight);

    auto* toggle = options->FindChild("Music")->GetComponent<eng::Toggle>();
    EXPECT_TRUE(toggle->isOn());
    // The group sits on the parent object, so this link has to be resolved across objects and not
    // only within the toggle.
    EXPECT_EQ(toggle->group(), options->GetComponent<eng::ToggleGroup>());
    EXPECT_TRUE(toggle->group()->allowSwitchOff);
    EXPECT_EQ(toggle->graphic.Get(), options->FindChild("Music/Check")->GetComponent<eng::UiImage>());
    EXPECT_EQ(toggle->toggleTransition, eng::Toggle::ToggleTransition::None);
    EXPECT_EQ(toggle->colors.pressedColor, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(toggle->navigation.mode, eng::Navigation::Mode::None);
    auto* music = options->FindChild("Music")->GetComponent<eng::UiImage>();
    EXPECT_EQ(music->type, eng::UiImage::Type::Sliced);
    EXPECT_FALSE(music->fillCenter);

    auto* slider = options->FindChild("Volume")->GetComponent<eng::Slider>();
    EXPECT_EQ(slider->direction(), eng::SliderDirection::BottomToTop);
    // The limits have to be applied ahead of the value, as it is checked against them when it is
    // set.
    EXPECT_EQ(slider->minValue(), 1);
    EXPECT_EQ(slider->maxValue(), 5);
    EXPECT_EQ(slider->value(), 3); // whole numbers, written before the value
    EXPECT_EQ(slider->fillRect(), eng::RectTransform::Of(*options->FindChild("Volume/Fill")));
    EXPECT_EQ(slider->handleRect(), eng::RectTransform::Of(*options->FindChild("Volume/Handle")));

    auto* field = options->FindChild("Name")->GetComponent<eng::InputField>();
    EXPECT_EQ(field->text(), "Runew"); // the limit, written first, applies to the text
    auto* text = options->FindChild("Name/Text")->GetComponent<eng::Text>();
    EXPECT_EQ(field->textComponent.Get(), text);
    EXPECT_EQ(text->text, "Runew");
    EXPECT_EQ(text->horizontalOverflow, eng::Text::HorizontalWrapMode::Overflow);
    // Asks about the component and not the object: the hint remains in the tree and only its text
    // is switched off, as the field already holds some.
    EXPECT_FALSE(options->FindChild("Name/Hint")->GetComponent<eng::Text>()->enabled());

    // The placing template's position wins over the nested template's anchored position.
    auto* apply = eng::RectTransform::Of(*options->FindChild("Name/Apply"));
    // Position comes from the placing template, while the size below is still the one the nested
    // rect was given.
    EXPECT_EQ(apply->anchoredPosition(), eng::Vec2(100, 50));
    EXPECT_EQ(apply->sizeDelta(), eng::Vec2(120, 40));
}

// A whole-texture sprite has no slices of its own: the template gives them after the sprite,
// and a copy keeps them. Before any sprite they would be lost, so they are refused.
TEST_F(UiTemplatesTest, ASlicedImageTakesItsBorderAfterItsSprite) {
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    // The whole text is given with its value, so it can only match the image whose border comes
    // first, not the one that is right.
    const std::string early = std::string(eng::Templates::BadValueText) + "'4,3,2,1' for 'Image.border'";
    log.Expect(eng::LogLevel::Error, early);
    // XML gives no meaning to the order of attributes, but here they are applied as written, and
    // the two images differ in just that. Panel names its sprite and then the border; Early does
    // the reverse. The type is set by a <property> element, the longer form of the same thing.
    auto tmpl = eng::Templates::Parse("Inline", R"(<template>
        <object name="Panel">
          <component type="Image" sprite="Sprites/UI/Skin/panel" border="12,16.5,12,8">
            <property name="type" value="Sliced"/>
          </component>
          <object name="Early"><component type="Image" border="4,3,2,1" sprite="Sprites/UI/Skin/panel"/></object>
        </object>
    </template>)");
    ASSERT_TRUE(tmpl);
    eng::GameObject* panel = eng::Templates::Instantiate(*tmpl, canvasObject, registry);
    ASSERT_NE(panel, nullptr);
    // Counted before the clone is made, so the one line belongs to the build alone.
    EXPECT_EQ(log.Count(early), 1);
    eng::GameObject* copy = eng::Templates::Clone(*panel, canvasObject, registry);
    for (eng::GameObject* o : {panel, copy}) {
        auto* image = o->GetComponent<eng::UiImage>();
        EXPECT_EQ(image->type, eng::UiImage::Type::Sliced);
        EXPECT_EQ(image->sprite.border, (eng::SpriteBorder{12, 16.5f, 12, 8}));
        // The refused border costs only itself: the image is still there and its sprite has zero
        // borders, both in the original and in the copy.
        EXPECT_TRUE(o->FindChild("Early")->GetComponent<eng::UiImage>()->sprite.border.IsZero());
    }
    // Calls the registered setter directly, so the bad texts below come back as false without a
    // log line to announce for each.
    const auto& setBorder = registry.Find("Image")->properties.at("border").set;
    // Too few parts, too many, a negative width and parts that aren't numbers. Panel already has
    // its sprite, so a refusal here can only be due to the text.
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "1,-2,3,4", "a,b,c,d"}) {
        EXPECT_FALSE(setBorder(*panel->GetComponent<eng::UiImage>(), eng::PropertyValue(bad))) << bad;
    }
}

TEST_F(UiTemplatesTest, RenderComponentsTakeTheirProperties) {
    auto tmpl = eng::Templates::Parse("Inline", R"(<template>
        <object name="Stage">
          <component type="Camera" orthographicSize="5.4" backgroundColor="#000000FF"/>
          <component type="SpriteMask" size="2,3" offset="0.5,0"/>
          <object name="Gem">
            <component type="SpriteRenderer" flipX="true" sortingLayerName="Board" sortingOrder="4"
                       maskInteraction="VisibleInsideMask" color="1,1,1,0.5"/>
          </object>
        </object>
    </template>)");
    ASSERT_TRUE(tmpl);
    // Needs no canvas, so the tree is built at the top level.
    eng::GameObject* stage = eng::Templates::Instantiate(*tmpl, nullptr, registry);
    ASSERT_NE(stage, nullptr);

    auto* camera = stage->GetComponent<eng::Camera>();
    // An exact comparison is right here: reading "5.4" must give the same nearest float as the
    // literal does.
    EXPECT_EQ(camera->orthographicSize, 5.4f);
    EXPECT_EQ(camera->backgroundColor, eng::Color(0, 0, 0, 1));
    EXPECT_EQ(stage->GetComponent<eng::SpriteMask>()->size, eng::Vec2(2, 3));
    auto* gem = stage->FindChild("Gem")->GetComponent<eng::SpriteRenderer>();
    EXPECT_TRUE(gem->flipX);
    EXPECT_EQ(gem->sortingLayerName, "Board");
    EXPECT_EQ(gem->sortingOrder, 4);
    // Enum values are written by name in the template, as with Mood above, but the names come from
    // the engine's own registration.
    EXPECT_EQ(gem->maskInteraction, eng::SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(gem->color.a, 0.5f);
}

} // namespace
