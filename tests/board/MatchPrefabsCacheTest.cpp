// The board asset cache: the names each operation asks for, the case-insensitive fallback and
// its failure, where copies land, the index rules, the registration with the root object, and
// the shipped asset list (every name the game asks for is there and loads cleanly).

#include "board/model/MatchPrefabsCache.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "board/effects/FrameAnimator.h"
#include "board/effects/UniqueTrailMaterial.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/PortalSlots.h"
#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTemplates.h"
#include "profile/Consts.h"
#include "tests/support/Harness.h"

namespace rwtest {
namespace {

using rw::board::MatchConsts;
using rw::board::MatchPrefabsCache;
using rw::board::MatchPrefabsCacheSO;
using rw::board::TiledAtlasScriptableObject;
using rw::profile::BoardPos;
using rw::profile::ChipType;
using rw::profile::Consts;

// A template whose root has the name and, to tell copies apart once they are renamed, one
// child called "from <name>".
std::shared_ptr<const eng::Template> Named(const std::string& name, const std::string& position = "0,0,0") {
    // name and position are spliced into the markup as they stand, so both must be plain attribute
    // text, and position must be three comma-separated numbers. The marker child is what Origin
    // later reads back.
    return eng::Templates::Parse("test/" + name,
                                 "<template><object name=\"" + name + "\"><transform position=\"" + position +
                                     "\"/><object name=\"from " + name + "\"/></object></template>");
}

std::string Origin(const eng::GameObject* copy) {
    return copy && copy->children().size() == 1 ? copy->children()[0]->name() : "(empty)";
}

// Fixture that pairs a real asset root with hand-made template lists. It owns the component
// registry that the caches build from, and it keeps a root object alive for them to register with.
// Tests either fill a MatchPrefabsCacheSO themselves or load the shipped one, then hand it to
// Make.
class MatchPrefabsCacheTest : public EngineTest {
protected:
    // The root object is created last but before any cache, because a cache made by Make puts
    // itself into root->PrefabsCache.
    void SetUp() override {
        EngineTest::SetUp();
        eng::RegisterRenderComponents(registry);
        // The shipped pieces and animations carry the board's animators and trails.
        rw::board::RegisterBoardAnimatorComponents(registry);
        rw::board::RegisterTrailComponents(registry);
        // The asset root is one setting shared by the whole process, so the old value is kept here
        // for TearDown to put back; otherwise later tests would read from the source assets.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
    }
    // The base fixture comes down while the source assets are still the root, and only then is the
    // earlier root restored.
    void TearDown() override {
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // Puts a cache on a new object of its own. The engine owns the component, so the returned
    // pointer is good only until that object is destroyed. Each call also takes over
    // root->PrefabsCache, so after two calls the root knows the second cache.
    MatchPrefabsCache* Make(std::shared_ptr<MatchPrefabsCacheSO> so) {
        auto* cache =
            engine().CreateGameObject("PrefabsCache")->AddComponent<MatchPrefabsCache>(std::move(so));
        // The cache holds a pointer to the fixture's registry, not a copy, so the component types
        // added in SetUp, and those a test adds itself, are the ones its templates are built from.
        cache->templateRegistry = &registry;
        return cache;
    }

    // Starts with the render, animator and trail components. Tests that build templates from the
    // shipped list add the UI components themselves before calling Make.
    eng::ComponentTypeRegistry registry;
    // Owned by the engine. The registration test destroys this object on purpose, after which the
    // pointer must not be used.
    rw::core::GameManager* root = nullptr;

private:
    std::filesystem::path _savedRoot;
};

// ---------------------------------------------------------------- names

TEST_F(MatchPrefabsCacheTest, EachOperationAsksForItsName) {
    auto so = std::make_shared<MatchPrefabsCacheSO>();
    for (const char* name : {"Chip_5_1", "Chip_13_1", "Chip_PortalGem", "UIChip_5_1", "UIChip_Bomb"}) {
        so->Chips.push_back(Named(name));
    }
    for (const char* name : {"IceTile_2", "ChainTile_1", "BaseTileSeamless_4_112", "BaseTileLight_9_0",
                             "BaseTileDark_12_0", "GoalTile_4_b"}) {
        so->Tiles.push_back(Named(name));
    }
    so->Backgrounds.push_back(Named("Background_3"));
    so->Animations.push_back(Named("ChipExplosion_3"));
    so->Prefabs.push_back(Named("lantern_5_board"));
    MatchPrefabsCache* cache = Make(so);
    eng::GameObject* parent = engine().CreateGameObject("Cell");

    // The copies are made while the table itself is being filled, so all of them already stand
    // under the one parent when the loop starts. Name and origin are separate columns because tile
    // copies are renamed to plain "BaseTile" and only the marker child still tells which template
    // was used. The seamless rows show that x and y are joined with no separator: 1 and 12 give
    // "112", and so do 11 and 2.
    struct Case {
        const char* what;
        eng::GameObject* copy;
        const char* name;   // the copy's object name
        const char* origin; // the template it was made from
    };
    // Chip set 3's tiles are family 4, set 16's family 9 (one variant), set 19's family 12.
    const Case cases[] = {
        {"chip 5", cache->InstantiateChipObject(ChipType::Shield, parent), "Chip_5_1", "from Chip_5_1"},
        {"chip 13, the last ordinary kind", cache->InstantiateChipObject(ChipType::GreenBottle, parent),
         "Chip_13_1", "from Chip_13_1"},
        {"portal gem, by its kind's name", cache->InstantiateChipObject(ChipType::PortalGem, parent),
         "Chip_PortalGem", "from Chip_PortalGem"},
        {"HUD twin", cache->InstantiateChipUIObject(ChipType::Shield, parent), "UIChip_5_1",
         "from UIChip_5_1"},
        {"HUD twin of a special kind", cache->InstantiateChipUIObject(ChipType::Bomb, parent), "UIChip_Bomb",
         "from UIChip_Bomb"},
        {"ice", cache->InstantiateIceObject(2, parent), "IceTile_2", "from IceTile_2"},
        {"chain", cache->InstantiateChainObject(1, parent), "ChainTile_1", "from ChainTile_1"},
        {"seamless (1, 12)", cache->InstantiateEmptySeamlessTileObject({}, parent, 3, 1, 12), "BaseTile",
         "from BaseTileSeamless_4_112"},
        {"seamless (11, 2): the same name", cache->InstantiateEmptySeamlessTileObject({}, parent, 3, 11, 2),
         "BaseTile", "from BaseTileSeamless_4_112"},
        {"light floor", cache->InstantiateEmptyTileObject({}, parent, 16), "BaseTile",
         "from BaseTileLight_9_0"},
        {"dark floor", cache->InstantiateEmptyTileObjectDark({}, parent, 19), "BaseTile",
         "from BaseTileDark_12_0"},
        {"prefix and suffix", cache->InstantiateTileObject({}, parent, 3, "GoalTile_", "_b"), "BaseTile",
         "from GoalTile_4_b"},
        {"background", cache->InstantiateBackground("Background_3", parent, true, false), "Background_3",
         "from Background_3"},
        {"board effect", cache->InstantiateBoardEffect("ChipExplosion_3", parent), "ChipExplosion_3",
         "from ChipExplosion_3"},
        {"lantern", cache->InstantiateLanternFader(parent), "lantern_5_board", "from lantern_5_board"},
    };
    // A null copy ends the test at once, since the checks after it dereference the pointer.
    for (const Case& c : cases) {
        ASSERT_NE(c.copy, nullptr) << c.what;
        EXPECT_EQ(c.copy->name(), c.name) << c.what;
        EXPECT_EQ(Origin(c.copy), c.origin) << c.what;
        EXPECT_EQ(c.copy->parent(), parent) << c.what;
    }
}

TEST_F(MatchPrefabsCacheTest, FloorVariantsCoverTheSetsCountAndNoMore) {
    auto so = std::make_shared<MatchPrefabsCacheSO>();
    for (int v = 0; v < 6; ++v) {
        so->Tiles.push_back(Named("BaseTileLight_1_" + std::to_string(v)));
        so->Tiles.push_back(Named("BaseTileDark_1_" + std::to_string(v)));
    }
    MatchPrefabsCache* cache = Make(so);
    // A fixed seed makes the picks repeatable. With 200 draws over at most five variants, the
    // chance that one never comes up is negligible.
    eng::Random::Cosmetic().Seed(11);
    // Sets drop the repeats, so one comparison proves both halves of the rule: every allowed
    // variant was drawn, and nothing outside the allowed range was.
    std::set<std::string> light, dark;
    for (int i = 0; i < 200; ++i) {
        light.insert(Origin(cache->InstantiateEmptyTileObject({}, nullptr, 0)));
        dark.insert(Origin(cache->InstantiateEmptyTileObjectDark({}, nullptr, 12)));
    }
    // Set 0 has five variants of family 1, set 12 four.
    EXPECT_EQ(light, (std::set<std::string>{"from BaseTileLight_1_0", "from BaseTileLight_1_1",
                                            "from BaseTileLight_1_2", "from BaseTileLight_1_3",
                                            "from BaseTileLight_1_4"}));
    // Dark variants 4 and 5 exist in the list but must not appear: the limit comes from the set's
    // count of four, not from the templates available, even though set 0 draws five from the same
    // family.
    EXPECT_EQ(dark, (std::set<std::string>{"from BaseTileDark_1_0", "from BaseTileDark_1_1",
                                           "from BaseTileDark_1_2", "from BaseTileDark_1_3"}));
}

// Three look-ups cover the rule. "bomb" against a lone "Bomb" falls back to it; "Bomb" against
// both "Bomb" and "BOMB" is an exact hit; "bomb" against both has two candidates and no exact one,
// so it counts as missing.
TEST_F(MatchPrefabsCacheTest, CaseInsensitiveFallbackNeedsExactlyOneMatch) {
    auto one = std::make_shared<MatchPrefabsCacheSO>();
    one->Animations.push_back(Named("Bomb"));
    MatchPrefabsCache* cache = Make(one);
    EXPECT_EQ(Origin(cache->InstantiateBoardEffect("bomb", nullptr)), "from Bomb");

    auto two = std::make_shared<MatchPrefabsCacheSO>();
    two->Animations.push_back(Named("Bomb"));
    two->Animations.push_back(Named("BOMB"));
    MatchPrefabsCache* ambiguous = Make(two);
    EXPECT_EQ(Origin(ambiguous->InstantiateBoardEffect("Bomb", nullptr)), "from Bomb")
        << "an exact name always wins";

    // The expectation is set only now, after the look-ups that should succeed, and before the one
    // call that should fail.
    log.ExpectError("InstantiateObjectWithName: can't find resourse with name bomb");
    eng::GameObject* parent = engine().CreateGameObject("Cell");
    eng::GameObject* stand_in = ambiguous->InstantiateBoardEffect("bomb", parent);
    ASSERT_NE(stand_in, nullptr);
    EXPECT_EQ(stand_in->name(), "bomb");
    EXPECT_TRUE(stand_in->children().empty());
    EXPECT_EQ(stand_in->parent(), nullptr) << "a stand-in sits at the scene root, not under the parent";
    EXPECT_EQ(log.Count("can't find resourse with name bomb"), 1);
}

TEST_F(MatchPrefabsCacheTest, MissingNamesGiveStandInsThatSayWhatWasAsked) {
    // With an empty list every request takes the failure path, so what comes back shows the name
    // that was composed.
    MatchPrefabsCache* cache = Make(std::make_shared<MatchPrefabsCacheSO>());
    log.ExpectError("can't find resourse with name");
    eng::GameObject* parent = engine().CreateGameObject("Cell");
    // Food is kind 1, an ordinary piece, so its name is the number plus "_1".
    EXPECT_EQ(cache->InstantiateChipObject(ChipType::Food, parent)->name(), "Chip_1_1");
    // 25 is neither an ordinary kind nor one with a name of its own, so the bare number is used
    // and no "_1" is added.
    EXPECT_EQ(cache->InstantiateChipObject(static_cast<ChipType>(25), parent)->name(), "Chip_25");
    EXPECT_EQ(cache->InstantiateEmptySeamlessTileObject({}, parent, 21, 3, 1)->name(), "BaseTile");
    EXPECT_TRUE(log.Contains("can't find resourse with name BaseTileSeamless_14_31"));

    // A chip set from a map's layer property may be anything: it never indexes the table.
    log.ExpectError(std::string(MatchPrefabsCache::BadChipsSetText));
    // One value below the table, the first one past its end, and one far beyond it. Each must
    // still give a usable tile object at the scene root, never null.
    for (int bad : {-1, static_cast<int>(Consts::CHIPS_SETS.size()), 1000000}) {
        eng::GameObject* tile = cache->InstantiateEmptyTileObject({}, parent, bad);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->name(), "BaseTile");
        EXPECT_EQ(tile->parent(), nullptr);
    }
    // One report for each of the three bad sets.
    EXPECT_EQ(log.Count(std::string(MatchPrefabsCache::BadChipsSetText)), 3);

    // The look-ups without creation go on with their stand-ins, and say what was missing.
    for (const char* entry : {"board-prefab Nothing", "board-animation ice_destroy_anim",
                              "board-particle Sparks", "board-sprite no_such_sprite"}) {
        // Look-ups report through the missing-art warning, made of a kind and a name, whereas the
        // failed instantiations above log errors.
        log.ExpectWarning(std::string(rw::core::MissingArt::Prefix) + entry);
    }
    EXPECT_EQ(cache->GetPrefab("Nothing")->root().name, "Nothing");
    EXPECT_EQ(cache->GetAnimation("ice_destroy_anim")->root().name, "ice_destroy_anim");
    // The count is taken right before the call, so objects made earlier in the test do not matter.
    const size_t objects = engine().ObjectCount();
    cache->GetParticle("Sparks");
    EXPECT_EQ(engine().ObjectCount(), objects) << "a look-up creates nothing in the scene";

    const eng::Sprite white = cache->GetSprite("no_such_sprite");
    EXPECT_EQ(white.rect.width, 100.0f);
    EXPECT_EQ(white.rect.height, 100.0f);
    EXPECT_EQ(white.pivot, eng::Vec2(0.5f, 0.5f));
    const eng::TextureInfo* info = eng::Textures::Info(white.texture);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->placeholder);

    // A missing atlas is answered with null, and a sprite from it with an empty optional. Neither
    // adds a missing-art warning, which is why the count below stays at four, one for each entry
    // in the list above.
    EXPECT_EQ(cache->GetAtlas("cells_sheet"), nullptr);
    EXPECT_FALSE(cache->CreateSpriteFromAtlas("cells_sheet", "cells_sheet_0").has_value());
    EXPECT_EQ(log.Count(rw::core::MissingArt::Prefix), 4);
}

// ---------------------------------------------------------------- placement

TEST_F(MatchPrefabsCacheTest, CopiesLandByTheParentAndPositionFlags) {
    // The templates sit at (1,2,0) and the parent at (5,5,0), so each result shows whether the
    // position came from the template, from the parent or from neither.
    auto so = std::make_shared<MatchPrefabsCacheSO>();
    so->Prefabs.push_back(Named("Placed", "1,2,0"));
    so->Prefabs.push_back(Named("lantern_5_board", "1,2,0"));
    so->Animations.push_back(Named("Effect", "1,2,0"));
    MatchPrefabsCache* cache = Make(so);
    eng::GameObject* parent = engine().CreateGameObject("Cell");
    parent->transform().localPosition = {5, 5, 0};

    eng::GameObject* loose = cache->InstantiateBoardEffect("Effect", nullptr);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(loose->transform().position(), eng::Vec3(0, 0, 0)) << "no parent: the origin";

    // The template's own (1,2,0) is dropped and the copy sits exactly on its parent.
    eng::GameObject* effect = cache->InstantiateBoardEffect("Effect", parent);
    EXPECT_EQ(effect->parent(), parent);
    EXPECT_EQ(effect->transform().position(), eng::Vec3(5, 5, 0));
    // The parent stays at (7,1,0) from here on, and the expectations below are worked out from
    // that position.
    parent->transform().localPosition = {7, 1, 0};
    EXPECT_EQ(effect->transform().position(), eng::Vec3(7, 1, 0)) << "it moves with its parent";

    // Keeping world position (1,2,0) under a parent at (7,1,0) means the lantern's local position
    // has to be (-6,1,0).
    EXPECT_EQ(cache->InstantiateLanternFader(parent)->transform().position(), eng::Vec3(1, 2, 0))
        << "the lantern keeps its template's world position";
    // Without transformParent the local values stay: the parent's position taken as a local one.
    EXPECT_EQ(cache->InstantiateObjectWithName("Placed", parent, false, false)->transform().localPosition,
              eng::Vec3(7, 1, 0));
    // With the last flag set, the template's (1,2,0) survives as the local position; in the call
    // before, without it, the parent's position was written over it.
    EXPECT_EQ(cache->InstantiateObjectWithName("Placed", parent, false, true)->transform().localPosition,
              eng::Vec3(1, 2, 0));
}

// ---------------------------------------------------------------- index

TEST_F(MatchPrefabsCacheTest, LaterTemplatesReplaceButDuplicateSpritesStopTheIndex) {
    // The lists treat duplicates differently. A second template of the same name takes the place
    // of the first, while a second sprite of the same name is an error that ends the building of
    // the index.
    auto so = std::make_shared<MatchPrefabsCacheSO>();
    so->Chips.push_back(Named("Chip_1_1"));
    so->Chips.push_back(eng::Templates::Parse("test/second", R"(<template><object name="Chip_1_1">
        <object name="second"/></object></template>)"));
    // Any valid sprite will do here; only the repeated name matters.
    eng::Sprite sprite = MatchPrefabsCache::WhiteSprite();
    sprite.name = "twice";
    so->Sprites = {sprite, sprite};
    auto atlas = std::make_shared<TiledAtlasScriptableObject>();
    atlas->AtlasTextureName = "cells_sheet";
    so->Atlases.push_back(atlas);

    // Set before Make, because the error is logged while the cache builds its index.
    log.ExpectError("MatchPrefabsCache: duplicate Sprites entry twice");
    MatchPrefabsCache* cache = Make(so);
    // Chips still resolve after the error because the templates were indexed before the sprites.
    // The answer is "second" since the later template replaced the first.
    EXPECT_EQ(Origin(cache->InstantiateChipObject(ChipType::Food, nullptr)), "second");
    EXPECT_EQ(cache->GetAtlas("cells_sheet"), nullptr) << "building stopped before the atlases";
}

TEST_F(MatchPrefabsCacheTest, AtlasSpritesByNameTheLaterWinning) {
    // The JSON gives no atlas name, so the name has to be derived from the texture path:
    // "Sprites/Board/cells_sheet" becomes "cells_sheet".
    auto atlas = TiledAtlasScriptableObject::FromJson("test/atlas", R"({
        "texture": "Sprites/Board/cells_sheet", "tileSize": 62,
        "sprites": [ {"name": "a", "x": 0, "y": 0, "w": 62, "h": 62},
                     {"name": "b", "x": 62, "y": 0, "w": 62, "h": 62} ] })");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->AtlasTextureName, "cells_sheet") << "the texture's file name by default";
    EXPECT_EQ(atlas->TileSize, 62);
    // Adds a second "a" that differs only in its x, 124 in place of 0, so the rect tells which of
    // the two was returned. Inside an atlas the later entry wins, unlike in the list's own
    // Sprites, where a repeat is an error.
    atlas->Sprites.push_back(atlas->Sprites[0]);
    atlas->Sprites.back().rect.x = 124;
    ASSERT_NE(atlas->GetSprite("a"), nullptr);
    EXPECT_EQ(atlas->GetSprite("a")->rect.x, 124.0f);
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);

    auto so = std::make_shared<MatchPrefabsCacheSO>();
    so->Atlases.push_back(atlas);
    MatchPrefabsCache* cache = Make(so);
    // Compares shared pointers, so the cache must hand out the very atlas from the list and not a
    // copy of it.
    EXPECT_EQ(cache->GetAtlas("cells_sheet"), atlas);
    ASSERT_TRUE(cache->CreateSpriteFromAtlas("cells_sheet", "b").has_value());
    EXPECT_EQ(cache->CreateSpriteFromAtlas("cells_sheet", "b")->rect.x, 62.0f);
    // The atlas is there but the sprite is not; the result is an empty optional, as it is for an
    // unknown atlas.
    EXPECT_FALSE(cache->CreateSpriteFromAtlas("cells_sheet", "c").has_value());

    // One expectation serves both texts. The first has a negative tile size, no texture and no
    // sprites; the second is an array where an object is needed. Both must give null rather than a
    // half-filled atlas.
    log.ExpectError("is malformed");
    EXPECT_EQ(TiledAtlasScriptableObject::FromJson("test/bad", R"({"tileSize": -3, "sprites": []})"),
              nullptr);
    EXPECT_EQ(TiledAtlasScriptableObject::FromJson("test/bad", "[1, 2]"), nullptr);
}

// Every board scene loads the list again; its atlases are read once, and again when the
// texts or the texture ids they hold are gone.
TEST_F(MatchPrefabsCacheTest, AtlasesAreSharedWhileTheirTextsAndTexturesLast) {
    // The loads are compared by atlas pointer, so equality means that both lists share one object,
    // not merely that their contents match.
    auto first = MatchPrefabsCacheSO::Load();
    auto second = MatchPrefabsCacheSO::Load();
    ASSERT_TRUE(first && second);
    ASSERT_FALSE(first->Atlases.empty());
    ASSERT_EQ(first->Atlases.size(), second->Atlases.size());
    for (size_t i = 0; i < first->Atlases.size(); ++i) {
        EXPECT_EQ(first->Atlases[i], second->Atlases[i]);
    }

    // After this the texture ids held by the first atlases no longer lead anywhere, so handing
    // those atlases out again would give sprites without a picture.
    eng::Textures::Clear();
    auto afterTextures = MatchPrefabsCacheSO::Load();
    ASSERT_EQ(afterTextures->Atlases.size(), first->Atlases.size());
    // first still holds the old atlas, so its address cannot have been reused, and a different
    // pointer really means a newly read atlas.
    EXPECT_NE(afterTextures->Atlases[0], first->Atlases[0]);
    for (const auto& atlas : afterTextures->Atlases) {
        EXPECT_NE(eng::Textures::Info(atlas->AtlasTexture), nullptr) << atlas->AtlasTextureName;
        ASSERT_FALSE(atlas->Sprites.empty());
        // Each sprite stores a texture id of its own. It has to agree with the atlas's new id, or
        // the sprites would go on pointing at the cleared texture.
        EXPECT_EQ(atlas->Sprites[0].texture, atlas->AtlasTexture);
    }

    // This time only the cached texts go. The atlases have to be read again, but the textures are
    // still loaded, so the new atlas ends up with the same texture id as the old one.
    eng::Assets::ClearCache();
    auto afterTexts = MatchPrefabsCacheSO::Load();
    ASSERT_FALSE(afterTexts->Atlases.empty());
    EXPECT_NE(afterTexts->Atlases[0], afterTextures->Atlases[0]);
    EXPECT_EQ(afterTexts->Atlases[0]->AtlasTexture, afterTextures->Atlases[0]->AtlasTexture);
}

// ---------------------------------------------------------------- registration

TEST_F(MatchPrefabsCacheTest, RegistersWithTheRootAndClearsOnlyItsOwnPlace) {
    EXPECT_FALSE(root->PrefabsCache) << "outside the board scene there is none";
    MatchPrefabsCache* first = Make(std::make_shared<MatchPrefabsCacheSO>());
    EXPECT_EQ(root->PrefabsCache.Get(), first);

    MatchPrefabsCache* second = Make(std::make_shared<MatchPrefabsCacheSO>());
    // The newest cache takes the place without the earlier one having to leave first.
    EXPECT_EQ(root->PrefabsCache.Get(), second);
    // Step follows each Destroy so that the cache's own clean-up has run before the root is looked
    // at.
    engine().Destroy(&first->gameObject());
    Step();
    EXPECT_EQ(root->PrefabsCache.Get(), second) << "a cache going away leaves a later one in place";

    engine().Destroy(&second->gameObject());
    Step();
    EXPECT_FALSE(root->PrefabsCache);
    // A handle whose object is dead also tests as empty, so the check above cannot tell the two
    // cases apart; the id can.
    EXPECT_TRUE(root->PrefabsCache.Id().IsNull()) << "the registration is cleared, not merely dead";

    // The root object may go first (at quit); the cache must not reach for it then.
    MatchPrefabsCache* last = Make(std::make_shared<MatchPrefabsCacheSO>());
    // Nothing is asserted after this point: the test passes if the last cache can be torn down
    // without its root. From here root points at a destroyed object.
    engine().Destroy(&root->gameObject());
    Step();
    engine().Destroy(&last->gameObject());
    Step();
}

// ---------------------------------------------------------------- portal slots

TEST_F(MatchPrefabsCacheTest, PortalGemsFillFreeSlotsInOrder) {
    // The shipped templates use UI components, so these types must be known before a copy is
    // built.
    eng::RegisterUiComponents(registry);
    // The shipped list is used because the test looks inside the real gem, at its "art" child.
    MatchPrefabsCache* cache = Make(MatchPrefabsCacheSO::Load());
    ASSERT_NE(cache, nullptr);
    eng::GameObject* portal = engine().CreateGameObject("Portal");
    // With the portal at (3,3,0) and the slots at local x 0, 1 and 2, slot 1 lies at world
    // (4,3,0); the flight's start is worked out from that.
    portal->transform().localPosition = {3, 3, 0};
    auto* slots = portal->AddComponent<rw::board::PortalSlots>();
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* slot = engine().CreateGameObject("Slot" + std::to_string(i), portal);
        slot->transform().localPosition = {static_cast<float>(i), 0, 0};
        slots->Slots.push_back(slot);
    }
    // Having a child is what makes a slot taken, whatever that child is.
    engine().CreateGameObject("earlier gem", slots->Slots[0].Get());
    EXPECT_EQ(slots->GetFreeSlot(), slots->Slots[1].Get()) << "a slot holding a gem is skipped";

    eng::GameObject* cellObject = engine().CreateGameObject("Cell [0,0]");
    cellObject->transform().localPosition = {1, -2, 0};
    auto* cell = cellObject->AddComponent<rw::board::Cell>();
    // The piece kind on the cell decides which gem is created.
    cell->ChipType = ChipType::PortalGem;
    eng::GameObject* flying = slots->AttachGem(*cell);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->parent(), slots->Slots[1].Get());
    EXPECT_EQ(flying->name(), "Chip_PortalGem");
    // From slot 1 at (4,3,0), the cell at (1,-2,0) is at local (-3,-5,0).
    EXPECT_EQ(flying->transform().localPosition, eng::Vec3(1, -2, 0) - eng::Vec3(4, 3, 0))
        << "it starts over the cell";
    auto* art = flying->FindChild("art")->GetComponent<eng::SpriteRenderer>();
    // While it flies, the gem's picture is moved to this layer and a high order within it.
    EXPECT_EQ(art->sortingLayerName, "Obstacles_2");
    EXPECT_EQ(art->sortingOrder, 20000);
    // 70 frames of 1/60 s are about 1.17 s, enough for the flight to end. The gem then rests
    // slightly off the slot's centre at scale 0.6.
    Step(70, 1.0f / 60.0f);
    EXPECT_NEAR(flying->transform().localPosition.x, -0.01f, 1e-4f);
    EXPECT_NEAR(flying->transform().localPosition.y, 0.03f, 1e-4f);
    EXPECT_NEAR(flying->transform().localScale.x, 0.6f, 1e-4f);

    // Slot 1 now holds the flown gem, so the next free one is slot 2. A restored gem is put
    // straight into its resting position, which is why no Step is needed before the check.
    eng::GameObject* restored = slots->AttachGemFromLoad(ChipType::PortalGem);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->parent(), slots->Slots[2].Get());
    EXPECT_EQ(restored->transform().localPosition, rw::board::PortalSlots::GemLocalPosition);
    EXPECT_EQ(slots->AttachGemFromLoad(ChipType::PortalGem), nullptr) << "every slot is full";
}

// ---------------------------------------------------------------- the shipped list

TEST_F(MatchPrefabsCacheTest, ShippedListHoldsEveryNameTheGameAsksFor) {
    auto so = MatchPrefabsCacheSO::Load();
    ASSERT_NE(so, nullptr);
    eng::RegisterUiComponents(registry);
    MatchPrefabsCache* cache = Make(so);

    // The expected names are built from the same tables and limits that the game uses, so adding a
    // chip set also extends what the list must contain.
    std::vector<std::string> chips, tiles;
    // Ordinary kinds are named by number, so 5 gives "Chip_5_1"; the kinds above MaxChipsCount use
    // their enum name, as in "Chip_PortalGem". Each kind needs a board piece and a HUD twin.
    for (int type = 1; type <= 20; ++type) {
        const std::string name = type <= MatchConsts::MaxChipsCount
                                     ? std::to_string(type) + "_1"
                                     : rw::profile::EnumName(static_cast<ChipType>(type));
        chips.push_back("Chip_" + name);
        chips.push_back("UIChip_" + name);
    }
    // In a row, column 5 is the tile family, column 6 the number of floor variants, and 1 in
    // column 7 marks a seamless set. Sets may share a family, as 0 and 12 do, so names can repeat
    // here; that does no harm, since they are only looked up.
    for (const auto& row : Consts::CHIPS_SETS) {
        const int family = row[5];
        // A seamless set needs its 4 by 2 block of tiles, "_00" to "_31", and no light or dark
        // ones, so the rest of the loop is skipped.
        if (row[7] == 1) {
            for (int x = 0; x < 4; ++x) {
                for (int y = 0; y < 2; ++y) {
                    tiles.push_back("BaseTileSeamless_" + std::to_string(family) + "_" + std::to_string(x) +
                                    std::to_string(y));
                }
            }
            continue;
        }
        // Variants count from 0, so set 0 with five variants of family 1 needs "_1_0" to "_1_4" in
        // both shades.
        for (int v = 0; v < row[6]; ++v) {
            tiles.push_back("BaseTileLight_" + std::to_string(family) + "_" + std::to_string(v));
            tiles.push_back("BaseTileDark_" + std::to_string(family) + "_" + std::to_string(v));
        }
    }
    for (const char* name : {"IceTile_1", "IceTile_2", "IceTile_3", "ChainTile_1", "ChainTile_2"}) {
        tiles.push_back(name);
    }
    // Checks one way only: every wanted name must be present, while extra templates are allowed.
    // EXPECT lets a single run report all the names that are lacking.
    auto expectAll = [](const MatchPrefabsCache::TemplateDict& dict, const std::vector<std::string>& names,
                        const char* list) {
        for (const std::string& name : names) {
            EXPECT_TRUE(dict.count(name)) << list << " lacks " << name;
        }
    };
    expectAll(cache->chips(), chips, "Chips");
    expectAll(cache->tiles(), tiles, "Tiles");
    expectAll(cache->backgrounds(),
              {"Background_3", "Background_6", "Background_7", "Background_9", "Cave_bottom"}, "Backgrounds");
    expectAll(cache->prefabs(),
              {"FreePowerupArrowNew", "GoldTilesClearedAnim", "StartLevelAnim", "BattleAttack",
               "BattleAttackEnemy", "EnemyCursor", "lantern_5_board"},
              "Prefabs");
    expectAll(cache->animations(),
              {"Arrow_fall",
               "Ash",
               "BaseTile_1_outline",
               "BaseTile_2_outline",
               "BaseTile_tutor_8_outlinr",
               "BattleBlockedEffect",
               "BootsTrail_particle",
               "Bulava_particle",
               "CellHighlighter",
               "ChipExplosion_3",
               "ComboBlowH",
               "FireAnimation",
               "LastLevelTileEffect",
               "Lightning",
               "ObstacleLock",
               "Portal",
               "ResourcesEffect1",
               "ResourcesEffect2",
               "ResourcesEffect3",
               "ResourcesEffect4",
               "SequenceCompleteEffect",
               "SpecialChipIdleEffect",
               "VeinDepleted",
               "VeinFlyingParticle",
               "WindPowerup",
               "keyRotation",
               "BadgeCompleteAnimation",
               "Bonus_unlock_particle",
               "PowerUpSlotOpen_particle",
               "PowerupBuyPlus1Anim",
               "SunburstCursor",
               "SunburstMatch3",
               "ice_destroy_anim",
               "Bomb",
               "CrossBomb",
               "FogTileEffect"},
              "Animations");
    EXPECT_NE(cache->GetSprite("top_item_in_rock").name, "white");

    // Tile sets: every local id of both maps' sets; pieces at every upgrade level drawn.
    auto cells = cache->GetAtlas("cells_sheet");
    auto edges = cache->GetAtlas("edges_sheet");
    auto pieces = cache->GetAtlas(MatchConsts::CHIPS_ATLAS);
    // All three are dereferenced below, so a missing atlas has to end the test here.
    ASSERT_TRUE(cells && edges && pieces);
    for (int id = 0; id < 81; ++id) {
        EXPECT_NE(cells->GetSprite("cells_sheet_" + std::to_string(id)), nullptr) << id;
    }
    for (int id = 0; id < 40; ++id) {
        EXPECT_NE(edges->GetSprite("edges_sheet_" + std::to_string(id)), nullptr) << id;
    }
    for (int piece = 0; piece < 9; ++piece) {
        EXPECT_NE(cells->GetSprite("rune_" + std::to_string(piece)), nullptr) << piece;
    }
    // The border numbers are not continuous: there is no 4, and 8 has a second form.
    for (const char* border : {"runeborder_1", "runeborder_2", "runeborder_3", "runeborder_5", "runeborder_6",
                               "runeborder_7", "runeborder_8", "runeborder_8_1"}) {
        EXPECT_NE(cells->GetSprite(border), nullptr) << border;
    }
    // Ordinary kinds need three pictures, such as "chip_5_1" to "chip_5_3", the others just one.
    // Here the special kinds go by number, as in "chip_14", whereas their templates go by enum
    // name.
    for (int type = 1; type <= 20; ++type) {
        for (int level = 1; level <= (type <= MatchConsts::MaxChipsCount ? 3 : 1); ++level) {
            const std::string name = type <= MatchConsts::MaxChipsCount
                                         ? "chip_" + std::to_string(type) + "_" + std::to_string(level)
                                         : "chip_" + std::to_string(type);
            EXPECT_NE(pieces->GetSprite(name), nullptr) << name;
        }
    }

    // Every template builds with its pictures on disk: no placeholder, no unknown component.
    for (const auto* dict :
         {&cache->chips(), &cache->tiles(), &cache->backgrounds(), &cache->prefabs(), &cache->animations()}) {
        // Builds each template directly from the dictionaries, so those that no operation in this
        // test asks for are covered too.
        for (const auto& [name, tmpl] : *dict) {
            eng::GameObject* copy =
                MatchPrefabsCache::InstantiateTemplate(*tmpl, nullptr, true, false, registry);
            ASSERT_NE(copy, nullptr) << name;
            // Copies are given up as soon as they are checked, so the scene does not fill with one
            // of everything; the Step after the loops lets the engine finish removing them.
            engine().Destroy(copy);
        }
    }
    Step();
}

} // namespace
} // namespace rwtest
