// The board's sprite factory: the piece picture a player's upgrades select, the item and rock
// sprite objects (named, placed and parented), and the big-text template's path before the
// name.

#include "board/model/MatchAnimFabrik.h"

#include <fstream>
#include <gtest/gtest.h>

#include "board/model/MatchPrefabsCache.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiTemplates.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {
namespace {

using rw::board::MatchAnimFabrik;
using rw::board::MatchPrefabsCache;
using rw::board::MatchPrefabsCacheSO;
using rw::profile::ItemType;

// Each test gets its own GameManager, whose player profile feeds the upgrade lookups, and the
// source assets as asset root. The root is process-wide state, so it is saved and put back; a test
// may therefore move it again without touching the next one.
class MatchAnimFabrikTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
    }
    void TearDown() override {
        // The base tear-down runs before the root is restored, so it still sees the root the test
        // ended with.
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // Nothing hands the cache to the factory: putting the component on an object in the scene is
    // enough for its lookups to find it.
    MatchPrefabsCache* ShippedCache() {
        auto so = MatchPrefabsCacheSO::Load();
        EXPECT_NE(so, nullptr);
        return engine().CreateGameObject("PrefabsCache")->AddComponent<MatchPrefabsCache>(so);
    }

    rw::core::GameManager* root = nullptr;

private:
    std::filesystem::path _savedRoot;
};

TEST_F(MatchAnimFabrikTest, ChipSpriteFollowsThePlayersUpgrades) {
    auto& upgrades = root->Player().ChipUpgrades;
    upgrades.Clear();
    // The profile counts from zero and the pictures from one, in both numbers: key 3 with level 2
    // names piece 4, step 3, so "chip_4_3". Key 13 belongs to piece 14, whose name leaves the
    // level out.
    upgrades.Set(3, 2);
    upgrades.Set(13, 5);
    EXPECT_EQ(MatchAnimFabrik::ChipSpriteName(4), "chip_4_3");
    EXPECT_EQ(MatchAnimFabrik::ChipSpriteName(14), "chip_14") << "special pieces have no upgrades";
    EXPECT_EQ(MatchAnimFabrik::ChipSpriteName(1), "chip_1_1")
        << "a kind missing from the profile is not upgraded";

    // This check has to come before ShippedCache(): a name needs only the profile, while a picture
    // needs the cache as well.
    EXPECT_FALSE(MatchAnimFabrik::GetChipSprite(4).has_value()) << "no cache outside the board scene";
    ShippedCache();
    auto sprite = MatchAnimFabrik::GetChipSprite(4);
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->name, "chip_4_3");
    EXPECT_TRUE(MatchAnimFabrik::GetChipSprite(15).has_value());
    // Key 0 is piece 1, so level 40 asks for step 41. The result is an empty optional, not the
    // nearest picture.
    upgrades.Set(0, 40);
    EXPECT_FALSE(MatchAnimFabrik::GetChipSprite(1).has_value())
        << "an upgrade beyond the pictures finds none";
}

TEST_F(MatchAnimFabrikTest, ItemAndRockSpritesSitOnTheirParent) {
    ShippedCache();
    eng::GameObject* cell = engine().CreateGameObject("Cell");
    cell->transform().localPosition = {2, -3, 0};

    eng::GameObject* item = MatchAnimFabrik::InstantiateInventoryItem(ItemType::treasure_map, cell);
    eng::GameObject* rock = MatchAnimFabrik::InstantiateRockItem("rune_4", cell);
    EXPECT_EQ(item->name(), "Item:treasure_map");
    EXPECT_EQ(rock->name(), "Rock: rune_4");
    for (eng::GameObject* o : {item, rock}) {
        EXPECT_EQ(o->parent(), cell);
        EXPECT_EQ(o->transform().position(), eng::Vec3(2, -3, 0));
    }
    // Moving the cell after creation shows that the rock follows its parent and did not just copy
    // the position once.
    cell->transform().localPosition = {0, 1, 0};
    EXPECT_EQ(rock->transform().position(), eng::Vec3(0, 1, 0));

    auto* rockArt = rock->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(rockArt, nullptr);
    EXPECT_EQ(rockArt->sprite.name, "rune_4") << "cut from the cells atlas";
    auto* itemArt = item->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(itemArt, nullptr);
    EXPECT_TRUE(itemArt->sprite.IsValid());
    EXPECT_EQ(itemArt->sprite.name, "treasure_map") << "the item's own icon, not the white square";
}

TEST_F(MatchAnimFabrikTest, BigTextComesFromItsPathBeforeTheName) {
    // The type registry is global and outlives a test, so each set is registered only if one of
    // its types is not there yet.
    if (!eng::ComponentTypeRegistry::Global().Find("SpriteRenderer")) {
        eng::RegisterRenderComponents(eng::ComponentTypeRegistry::Global());
    }
    if (!eng::ComponentTypeRegistry::Global().Find("Image")) {
        eng::RegisterUiComponents(eng::ComponentTypeRegistry::Global());
    }
    eng::GameObject* hud = engine().CreateGameObject("Hud");
    hud->transform().localPosition = {4, 0, 0};
    // The object's name comes from the template, not from the name asked for. With the last
    // argument false it lands on the parent; the later call passes true and keeps (1,1,0) as its
    // world position, not (5,1,0).
    eng::GameObject* text = MatchAnimFabrik::InstantiateObjectWithName("BattleText", hud, true, false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name(), "BigTextConfirm");
    EXPECT_EQ(text->parent(), hud);
    EXPECT_EQ(text->transform().position(), eng::Vec3(4, 0, 0));

    // Without the big text the name is tried as a path; with neither, nothing is made.
    eng::Assets::SetRoot(temp->path());
    std::filesystem::create_directories(temp->path() / "Prefabs");
    // The stream is a temporary, so the file is closed and flushed at the end of this statement,
    // before the factory reads it.
    std::ofstream(temp->path() / "Prefabs" / "Other.xml")
        << R"(<template><object name="Other"><transform position="1,1,0"/></object></template>)";
    eng::GameObject* other = MatchAnimFabrik::InstantiateObjectWithName("Prefabs/Other", hud, true, true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->name(), "Other");
    EXPECT_EQ(other->transform().position(), eng::Vec3(1, 1, 0)) << "the template's own position";

    // Neither the big text nor "Missing" exists under the temporary root. The failure shows as a
    // logged error and a null result, which callers have to check.
    log.ExpectError("Prefab - Missing is not in PrefabsCache list or Resources folder!!!!!");
    EXPECT_EQ(MatchAnimFabrik::InstantiateObjectWithName("Missing", nullptr, false, false), nullptr);
}

} // namespace
} // namespace rwtest
