/*
 * Walks the shipped castle data from the template list down to single textures and texts. For
 * event castles 30 to 42 it checks the catalogue, the item pictures and the built template, and
 * meanwhile gathers picture names and text ids in two vectors. After that loop the names are
 * resolved through the main menu's sprite cache to a path and then a texture, and the ids through
 * the English locale. The fixture registers the component types before a template is built and
 * clears the textures at the end.
 */
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "castles/CastleScene.h"
#include "castles/RestoreScript.h"
#include "castles/effects/EffectsTemplates.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "tests/support/Harness.h"

namespace {

using rw::castles::CastleTemplateList;
using rw::castles::RestoreScript;

// The shipped castle world's content: the event castles load as event castles with their
// catalogues, and every picture and text the castle world's code asks for by name is shipped.
class CastleWorldContent : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rwtest::RegisterShippedComponentTypes();
        auto& types = eng::ComponentTypeRegistry::Global();
        if (!types.Find("SpriteOutlineManager")) {
            rw::castles::RegisterCastleEffectsComponents(types);
        }
        if (!types.Find("RestoreScript")) {
            rw::castles::RegisterCastleSceneComponents(types);
        }
    }
    void TearDown() override {
        // Drops the textures that the picture checks pulled in, before the base fixture's own
        // teardown runs.
        eng::Textures::Clear();
        EngineTest::TearDown();
    }

    // A picture on disk (a missing one would log a warning and be a placeholder).
    static bool Shipped(const std::string& path) {
        // Get is not enough as a test, because a missing file still yields a placeholder. Null
        // info counts as not shipped too.
        const eng::TextureInfo* info = eng::Textures::Info(eng::Textures::Get(path));
        return info && !info->placeholder;
    }
};

TEST_F(CastleWorldContent, EveryEventCastleLoadsWithItsCatalogueAndEveryNamedPictureAndTextIsShipped) {
    const CastleTemplateList list = CastleTemplateList::Load();
    auto cache = rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/MainMenu");
    ASSERT_NE(cache, nullptr);
    std::map<std::string, std::string> sprites;
    for (const auto& sprite : cache->sprites) {
        // emplace keeps the first path when two sprites share a name, so a later duplicate is
        // ignored.
        sprites.emplace(sprite.name, sprite.path);
    }
    std::optional<nlohmann::json> locale = eng::Assets::LoadJson("Data/Locales/English");
    ASSERT_TRUE(locale.has_value());
    std::map<std::string, std::string> texts;
    const auto& keys = locale->at("Texts").at("keys");
    const auto& values = locale->at("Texts").at("values");
    // Keys and values are parallel arrays matched by index. A key beyond the end of the values
    // gets no entry and fails the text check below if its id is asked for.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        texts.emplace(keys[i].get<std::string>(), values[i].get<std::string>());
    }
    std::vector<std::string> pictures;
    // The month names (the id of February is "Fabruary"), then the switcher's, trophy window's,
    // repair pop-up's and hints' texts.
    std::vector<std::string> textIds = {"January", "Fabruary", "March", "April", "May", "June"};
    for (const char* id : {"July", "August", "September", "October", "November", "December"}) {
        textIds.push_back(id);
    }
    for (const char* id : {"ComingCastle", "RemainingTime", "CastleDays", "CompleteCastle", "T_43", "T_44",
                           "Moves_restore", "NoMoveBonus", "DonkeyMessage", "DonkeyTutorialText_3"}) {
        textIds.push_back(id);
    }
    // These ids spell the zone Outer_Wall, while the zone pictures further down use OuterWallZone;
    // the two lists can't share their strings.
    for (const char* zone : {"Entrance", "Outer_Wall", "Residence", "Towers"}) {
        textIds.push_back(std::string("UI.DER_ZoneType_") + zone);
    }

    // Castle 0 is the regular castle whose catalogue length the event castles are measured
    // against.
    const rw::castles::CastleTemplate* first = list.catalogues.Find(0);
    ASSERT_NE(first, nullptr);
    struct EventCastle {
        int id;
        const char* month; // YYMM
    };
    // Id and month advance together: 30 is 2612, 31 is 2701 and 42 is 2712. A castle added to the
    // data needs a row here and a higher count after the loop.
    for (const EventCastle c :
         {EventCastle{30, "2612"}, EventCastle{31, "2701"}, EventCastle{32, "2702"}, EventCastle{33, "2703"},
          EventCastle{34, "2704"}, EventCastle{35, "2705"}, EventCastle{36, "2706"}, EventCastle{37, "2707"},
          EventCastle{38, "2708"}, EventCastle{39, "2709"}, EventCastle{40, "2710"}, EventCastle{41, "2711"},
          EventCastle{42, "2712"}}) {
        SCOPED_TRACE(c.id);
        // The id doubles as an index into restoreScripts, so the range is asserted before the
        // access; the next check proves that position and CastleId agree.
        ASSERT_LT(static_cast<size_t>(c.id), list.restoreScripts.size());
        const auto& ref = list.restoreScripts[c.id];
        EXPECT_EQ(ref.CastleId, c.id);
        EXPECT_TRUE(ref.isEventCastle);
        // Its catalogue: whole groups of four, shorter than a regular castle's, every look shipped.
        const rw::castles::CastleTemplate* castle = list.catalogues.Find(c.id);
        ASSERT_NE(castle, nullptr);
        EXPECT_TRUE(castle->isEventCastle);
        const auto& items = castle->upgradesData.castleUpgradeItems;
        ASSERT_FALSE(items.empty());
        // Twelve items pass, ten would leave a remainder of two and fail.
        EXPECT_EQ(items.size() % 4, 0u);
        EXPECT_LT(items.size(), first->upgradesData.castleUpgradeItems.size());
        for (const auto& item : items) {
            EXPECT_GT(item.price, 0) << item.upgradeName;
            EXPECT_TRUE(Shipped(item.upgradeIcon)) << item.upgradeIcon;
            // Asserted, not just expected, because element 0 of both lists is read right below.
            ASSERT_EQ(item.startStateSprite.size(), 1u) << item.upgradeName;
            ASSERT_EQ(item.finishStateSprite.size(), 1u) << item.upgradeName;
            EXPECT_TRUE(Shipped(item.startStateSprite[0].sprite)) << item.startStateSprite[0].sprite;
            EXPECT_TRUE(Shipped(item.finishStateSprite[0].sprite)) << item.finishStateSprite[0].sprite;
        }
        // Its template builds as an event castle with the four zones of a regular one.
        eng::GameObject* built = eng::Templates::Instantiate(ref.path);
        ASSERT_NE(built, nullptr);
        auto* script = built->GetComponent<RestoreScript>();
        ASSERT_NE(script, nullptr);
        EXPECT_TRUE(script->isEventCastle);
        EXPECT_NE(script->TowersZone.Get(), nullptr);
        EXPECT_EQ(script->areasOutline.size(), 4u);

        const std::string month = c.month;
        // The button picture goes by id, the other two by month: castle 30 needs
        // castle_button_start_30, CastleInfoBack2612 and Castle2612Finished.
        pictures.push_back("castle_button_start_" + std::to_string(c.id));
        pictures.push_back("CastleInfoBack" + month);
        pictures.push_back("Castle" + month + "Finished");
        textIds.push_back("CastleName" + month);
        textIds.push_back("CastleDescr" + month);
    }
    // Ids 0 to 42 make 43 entries.
    EXPECT_EQ(list.restoreScripts.size(), 43u) << "one template per id up to the last shipped event castle";

    for (int id = 0; id <= 6; ++id) {
        pictures.push_back("castle_button_" + std::to_string(id) + "_restored");
        pictures.push_back("castle_button_" + std::to_string(id) + "_ruined");
        for (const char* zone : {"TowersZone", "ResidenceZone", "OuterWallZone", "EntranceZone"}) {
            // Zone pictures count castles from 1, buttons from 0, so id 0 needs
            // castle_button_0_ruined and castle1_TowersZone.
            pictures.push_back("castle" + std::to_string(id + 1) + "_" + zone);
        }
    }
    for (const char* name :
         {"trophy_empty", "trophy_filled", "weather_rain_drop", "weather_bolt", "weather_cloud"}) {
        pictures.push_back(name);
    }
    for (const auto& name : pictures) {
        auto it = sprites.find(name);
        // A missing name ends the test here, since the iterator is dereferenced on the next line.
        ASSERT_NE(it, sprites.end()) << name << " is not in the main menu's template cache";
        EXPECT_TRUE(Shipped(it->second)) << name << ": " << it->second;
    }
    for (const auto& id : textIds) {
        auto it = texts.find(id);
        EXPECT_TRUE(it != texts.end() && !it->second.empty()) << "no English text " << id;
    }
    // The day count is formatted into this placeholder. If the id were missing, operator[] would
    // insert an empty text and the search would fail cleanly.
    EXPECT_NE(texts["CastleDays"].find("{0}"), std::string::npos);
    Step(2); // the built castles wake without a log line (the fixture fails on one)
}

} // namespace
