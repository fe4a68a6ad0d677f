/*
 * Saves records as XML files in a temporary folder, loads them back and compares the result with
 * what was saved. Scene and Part between them hold the kinds of value under test: text, numbers,
 * an enum, a fixed array, nested records, flags and a dictionary. Load is held to three outcomes:
 * a value, nullopt for an absent file, and a logged XMLSaverError for a file it cannot use. A test
 * that provokes an error announces it to the log first, because the fixture checks for unexpected
 * messages at the end.
 */
#include "profile/XmlSaver.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/SerializableDictionary.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using rw::profile::XMLSaver;
using rw::profile::XMLSaverError;

// The values have a gap at 2, so code that confuses an enumerator's position with its value does
// not bring Cube back.
enum class Shape { Sphere = 0, Capsule = 1, Cube = 3 };

struct Part {
    std::string objectName;
    Shape objectType = Shape::Sphere;
    std::array<float, 4> color{1, 1, 1, 1};
    RW_FIELDS(objectName, objectType, color)
    bool operator==(const Part&) const = default;
};

struct Scene {
    static constexpr std::string_view XmlName = "Scene";
    std::string title;
    bool visible = false;
    int64_t createdTicks = 0;
    double scale = 0;
    std::vector<Part> parts;
    std::vector<bool> flags;
    rw::core::SerializableDictionary<std::string, int> counts;
    RW_FIELDS(title, visible, createdTicks, scale, parts, flags, counts)
    bool operator==(const Scene& o) const {
        // Keys and values are compared as two separate lists, so the order of the entries counts
        // as well as their content.
        return title == o.title && visible == o.visible && createdTicks == o.createdTicks &&
               scale == o.scale && parts == o.parts && flags == o.flags && counts.Keys() == o.counts.Keys() &&
               counts.Values() == o.counts.Values();
    }
};

struct Other {
    static constexpr std::string_view XmlName = "Other";
    int value = 0;
    RW_FIELDS(value)
};

class XmlSaver : public ::testing::Test {
protected:
    void TearDown() override { log.CheckUnexpected(); }
    fs::path File(const char* name) const { return temp.path() / name; }

    rwtest::LogCapture log;
    rwtest::TempDir temp;
};

Scene SampleScene() {
    Scene scene;
    // Leading spaces, a trailing tab and a CR LF pair are what XML reading tends to trim or
    // normalise; a bare CR LF in a file reaches the program as LF.
    scene.title = "  <Keep> & \"quote\"\r\nnext line\t";
    scene.visible = true;
    // Doubles of this size are 128 apart, so the odd last digits are lost if the number ever
    // passes through one.
    scene.createdTicks = 638'000'000'000'000'123;
    // 0.1 has no exact binary form: the text needs enough digits to lead back to the same double.
    scene.scale = 0.1;
    scene.parts = {{"Capsule1", Shape::Capsule, {0.6f, 0.25f, 1e-7f, 1}}, {"", Shape::Cube, {0, 0, 0, 0.5f}}};
    scene.flags = {true, false, true};
    scene.counts.Add("cubes", 2);
    scene.counts.Add("   ", -7);
    return scene;
}

TEST_F(XmlSaver, RecordRoundTripsExactly) {
    const Scene scene = SampleScene();
    XMLSaver<Scene>::Save(scene, File("scene.xml"));
    std::optional<Scene> loaded = XMLSaver<Scene>::Load(File("scene.xml"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, scene);
    EXPECT_EQ(loaded->title, scene.title) << "spaces, markup characters and line endings survive";
    EXPECT_EQ(loaded->counts.Keys()[1], "   ") << "a text of spaces only survives";

    // A list of records as the top object, as a scene's worth of shapes is saved.
    XMLSaver<std::vector<Part>>::Save(scene.parts, File("parts.xml"));
    EXPECT_EQ(XMLSaver<std::vector<Part>>::Load(File("parts.xml")), scene.parts);
    EXPECT_FALSE(fs::exists(File("parts.xml.tmp")));
}

TEST_F(XmlSaver, SavingAgainReplacesTheContent) {
    XMLSaver<Scene>::Save(SampleScene(), File("scene.xml"));
    // This scene has no parts and a short title, so remains of the longer first file would break
    // the load or the comparison.
    Scene small;
    small.title = "small";
    XMLSaver<Scene>::Save(small, File("scene.xml"));
    std::optional<Scene> loaded = XMLSaver<Scene>::Load(File("scene.xml"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, small);
}

TEST_F(XmlSaver, MissingFileIsNoneAndLogsNothing) {
    EXPECT_EQ(XMLSaver<Scene>::Load(File("absent.xml")), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(XmlSaver, MembersAbsentFromTheFileKeepTheirDefaults) {
    // The unknown element has to be skipped, not refused, and the members left out stay as Scene
    // declares them.
    rwtest::WriteFile(File("partial.xml"), "<Scene><title>only</title><unknown>1</unknown></Scene>");
    std::optional<Scene> loaded = XMLSaver<Scene>::Load(File("partial.xml"));
    ASSERT_TRUE(loaded);
    Scene expected;
    expected.title = "only";
    EXPECT_EQ(*loaded, expected);
}

TEST_F(XmlSaver, UnreadableFilesAreLoggedAndThrown) {
    struct Case {
        const char* what;
        const char* content;
        const char* reason;
    };
    // A reason gives the path from the top element, with list positions counted from 0 in
    // brackets. For broken XML just the file name is checked.
    const Case cases[] = {
        {"another type", "<Other><value>3</value></Other>", "the file holds a 'Other', not a 'Scene'"},
        {"not XML", "<Scene><title>", "scene.xml: "},
        {"bad number", "<Scene><createdTicks>12a</createdTicks></Scene>",
         "Scene/createdTicks is not a number"},
        {"bad flag", "<Scene><flags><item>yes</item></flags></Scene>", "Scene/flags[0] is not true or false"},
        {"short colour", "<Scene><parts><item><color><item>1</item></color></item></parts></Scene>",
         "Scene/parts[0]/color has 1 entries, not 4"},
        {"unpaired dictionary", "<Scene><counts><keys><item>a</item></keys></counts></Scene>",
         "Scene/counts has 1 keys and 0 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rwtest::WriteFile(File("scene.xml"), c.content);
        log.ExpectError("Failed to deserialize. Reason: ");
        // Drops the lines of the previous case, so the checks below can match this load's message
        // alone.
        log.Clear();
        EXPECT_THROW(XMLSaver<Scene>::Load(File("scene.xml")), XMLSaverError);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, eng::Cat("Failed to deserialize. Reason: ")));
        EXPECT_TRUE(log.Contains(c.reason)) << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

TEST_F(XmlSaver, AFileThatCannotBeWrittenIsLoggedAndThrown) {
    log.ExpectError("Failed to serialize. Reason: ");
    EXPECT_THROW(XMLSaver<Other>::Save(Other{}, File("no/such/folder/other.xml")), XMLSaverError);
    // An empty path must fail the same way as a missing folder, which makes two logged errors in
    // all.
    EXPECT_THROW(XMLSaver<Other>::Save(Other{}, fs::path()), XMLSaverError);
    EXPECT_EQ(log.Count("Failed to serialize. Reason: "), 2);
}

} // namespace
