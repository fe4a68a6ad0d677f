/*
 * Checks the atlas, avatar and bundle lookups against real files in a temporary asset root. The
 * base fixture points the engine at that folder and supplies two writers, one for text and one for
 * PNG files; the bundle fixture adds a small minigame bundle and a helper that runs the engine
 * until a task is done. The tests tell a cached answer from a new load by comparing object
 * pointers and by counting or searching log lines. The asset root and the textures are engine-wide
 * state, so set-up replaces them and tear-down restores or clears them.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/AtlasFramesCache.h"
#include "core/AvatarManager.h"
#include "core/BundlesManager.h"
#include "engine/core/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using rw::core::AssetBundle;
using rw::core::AssetBundlePackage;
using rw::core::AtlasFramesCache;
using rw::core::BundlesManager;

// A private asset root per test, so bundles and atlases are written next to nothing else.
class AssetCachesTest : public rwtest::EngineTest {
protected:
    // The old root has to be read before SetRoot replaces it, or TearDown could not put it back.
    // Several tests use the same relative paths, such as Sprites/icons, so textures left from an
    // earlier test are cleared here.
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = eng::Assets::Root();
        root = temp->path() / "assets";
        fs::create_directories(root);
        eng::Assets::SetRoot(root);
        eng::Textures::Clear();
    }
    // The root is restored before the base class tears down, so the engine no longer points into
    // the temporary folder at that moment.
    void TearDown() override {
        eng::Assets::SetRoot(_oldRoot);
        eng::Textures::Clear();
        EngineTest::TearDown();
    }

    // The path is relative to the test root and includes the extension. The stream is a temporary,
    // so the file is flushed and closed at the end of that statement, before the cache is cleared.
    // Clearing it lets a test overwrite a file and have the new text read.
    void Write(const std::string& relative, const std::string& text) {
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        eng::Assets::ClearCache();
    }
    // ASSERT_TRUE returns from this helper only; after a failed write the calling test carries on
    // with the failure recorded.
    void WritePng(const std::string& relative, int width, int height) {
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(eng::WritePng(file, eng::Image(width, height)));
    }

    fs::path root;

private:
    fs::path _oldRoot;
};

// ------------------------------------------------------------------ atlases

const char* const kAtlas = R"(<TextureAtlas imagePath="icons.png">
  <sprite n="coin" x="10" y="20" w="30" h="40"/>
  <!-- comments are not frames -->
  <frame n="odd"/>
  <sprite n="top" x="0" y="0" w="64" h="16" extra="ignored"/>
</TextureAtlas>)";

TEST_F(AssetCachesTest, AtlasFramesFlipYFromTheTextureTop) {
    WritePng("Sprites/icons.png", 128, 256);
    Write("Sprites/icons.xml", kAtlas);
    AtlasFramesCache cache;

    const rw::core::AtlasData* atlas = cache.GetAtlas("Sprites/icons");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(log.Count(AtlasFramesCache::BadChildText), 1); // <frame>; comments are not parsed
    // The unknown <frame> element costs a log line but does not reject the atlas: the two sprites
    // around it are kept.
    ASSERT_EQ(atlas->frames.size(), 2u);
    const auto& coin = atlas->frames.at("coin");
    // The file measures y from the top edge and the stored frame from the bottom: 256 - 20 - 40 =
    // 196. The other three numbers are unchanged.
    EXPECT_EQ(coin.rect, (eng::Rect{10, 196, 30, 40}));
    EXPECT_EQ(coin.pivot, (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(coin.border, (std::array<float, 4>{}));
    // A sprite touching the top edge ends at the full height: 256 - 0 - 16 = 240, and 240 + 16 =
    // 256.
    EXPECT_EQ(atlas->frames.at("top").rect, (eng::Rect{0, 240, 64, 16}));

    // Sprites cut the same pixels the file names, in the engine's top-left rectangles.
    auto first = cache.CreateSpriteFromAtlas("Sprites/icons", "coin");
    auto second = cache.CreateSpriteFromAtlas("Sprites/icons", "coin");
    ASSERT_TRUE(first && second);
    // A new sprite object is made per call, while the texture is the one held by the atlas.
    EXPECT_NE(first.get(), second.get());
    // The flip is undone for the sprite: 256 - 196 - 40 = 20, the y written in the file.
    EXPECT_EQ(first->rect, (eng::Rect{10, 20, 30, 40}));
    EXPECT_EQ(first->texture, atlas->texture);
    EXPECT_EQ(first->pivot, (eng::Vec2{0.5f, 0.5f}));

    EXPECT_TRUE(cache.ContainsFrame("Sprites/icons", "top"));
    EXPECT_FALSE(cache.ContainsFrame("Sprites/icons", "odd"));
    // An unknown frame in a good atlas gives null and its own message, unlike an atlas that fails
    // to load.
    EXPECT_EQ(cache.CreateSpriteFromAtlas("Sprites/icons", "gem"), nullptr);
    EXPECT_TRUE(log.Contains("AtlasFramesCache: atlas <Sprites/icons> doesn't contains <gem> sprite!"));
}

TEST_F(AssetCachesTest, AtlasIsParsedOnceAndServedFromTheCache) {
    WritePng("Sprites/icons.png", 128, 256);
    Write("Sprites/icons.xml", kAtlas);
    AtlasFramesCache cache;
    const rw::core::AtlasData* atlas = cache.GetAtlas("Sprites/icons");
    ASSERT_NE(atlas, nullptr);

    // With the files gone and the engine's text cache empty, a second parse would have to fail.
    // The same pointer and the absence of a loading error therefore prove that the first result
    // was reused.
    fs::remove_all(root / "Sprites");
    eng::Assets::ClearCache();
    EXPECT_EQ(cache.GetAtlas("Sprites/icons"), atlas);
    EXPECT_TRUE(cache.ContainsFrame("Sprites/icons", "coin"));
    EXPECT_FALSE(log.Contains("Error loading"));
}

TEST_F(AssetCachesTest, BrokenAtlasIsLoggedAndNotCached) {
    struct Case {
        const char* what;
        const char* xml; // null: no text asset
        bool texture;
        const char* logged; // besides the loading error
    };
    // In the first case the bad sprite stands between two good ones, so the null result shows that
    // one bad entry rejects the whole atlas instead of leaving a partial one.
    const std::vector<Case> cases = {
        {"missing w",
         R"(<TextureAtlas><sprite n="a" x="0" y="0" w="1" h="1"/><sprite n="b" x="0" y="0" h="1"/>
                         <sprite n="c" x="1" y="1" w="1" h="1"/></TextureAtlas>)",
         true, "missing attribute 'w'"},
        {"not an integer", R"(<TextureAtlas><sprite n="a" x="1.5" y="0" w="1" h="1"/></TextureAtlas>)", true,
         "is not an integer"},
        {"duplicate name", R"(<TextureAtlas><sprite n="a" x="0" y="0" w="1" h="1"/>
                              <sprite n="a" x="1" y="0" w="1" h="1"/></TextureAtlas>)",
         true, "already present"},
        {"missing n", R"(<TextureAtlas><sprite x="0" y="0" w="1" h="1"/></TextureAtlas>)", true,
         "missing attribute 'n'"},
        {"wrong root", R"(<Atlas><sprite n="a" x="0" y="0" w="1" h="1"/></Atlas>)", true,
         "XML needs to have a 'TextureAtlas' root node!"},
        {"no texture", R"(<TextureAtlas><sprite n="a" x="0" y="0" w="1" h="1"/></TextureAtlas>)", false,
         eng::Textures::MissingText.data()},
        {"not xml", "<TextureAtlas><sprite", true, eng::Assets::XmlParseErrorText.data()},
        {"no text", nullptr, true, eng::Assets::NotFoundText.data()},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A path of its own for each case, broken0, broken1 and so on, keeps text or textures of
        // an earlier case from being found.
        const std::string path = "Sprites/broken" + std::to_string(index++);
        if (c.xml) {
            Write(path + ".xml", c.xml);
        }
        if (c.texture) {
            WritePng(path + ".png", 8, 8);
        }
        // Three cases also make the engine's own loaders log something: no texture, no text and
        // malformed XML. Those lines are announced before the lookup that causes them.
        if (!c.texture) {
            log.ExpectWarning(eng::Textures::MissingText.data());
        }
        if (!c.xml) {
            log.ExpectWarning(eng::Assets::NotFoundText.data());
        }
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (std::string_view(c.what) == "not xml") {
            log.ExpectError(eng::Assets::XmlParseErrorText.data());
        }
        AtlasFramesCache cache;
        EXPECT_EQ(cache.GetAtlas(path), nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("AtlasFramesCache: Error loading <" + path + "> atlas!"));
        EXPECT_EQ(cache.CreateSpriteFromAtlas(path, "a"), nullptr);
    }

    // A failed atlas is read again on the next request, so a fixed file is picked up.
    AtlasFramesCache cache;
    Write("Sprites/fixed.xml", R"(<TextureAtlas><sprite n="b" x="0" y="0" h="1"/></TextureAtlas>)");
    WritePng("Sprites/fixed.png", 8, 8);
    EXPECT_EQ(cache.GetAtlas("Sprites/fixed"), nullptr);
    // Write also clears the engine's text cache, so only a failure remembered by this same
    // AtlasFramesCache could still hide the corrected file.
    Write("Sprites/fixed.xml", R"(<TextureAtlas><sprite n="b" x="0" y="0" w="2" h="1"/></TextureAtlas>)");
    EXPECT_TRUE(cache.ContainsFrame("Sprites/fixed", "b"));
}

// ------------------------------------------------------------------ avatars

TEST_F(AssetCachesTest, AvatarLookupGivesTheFirstPictureOfAName) {
    // Before the first add the array is null, not empty, and a lookup still works, giving an id
    // that tests as false.
    EXPECT_EQ(rw::core::AvatarManager::avatarArr(), nullptr);
    EXPECT_FALSE(rw::core::AvatarManager::getAvatarByName("Ann"));
    const eng::TextureId first = eng::Textures::Placeholder("a1");
    const eng::TextureId second = eng::Textures::Placeholder("a2");
    rw::core::AvatarManager::addAvatarToArray("Ann", first);
    // A repeated name is stored as a second entry, not as a replacement; the lookup stops at the
    // older one.
    rw::core::AvatarManager::addAvatarToArray("Ann", second);
    EXPECT_EQ(rw::core::AvatarManager::getAvatarByName("Ann"), first);
    EXPECT_FALSE(rw::core::AvatarManager::getAvatarByName("ann"));
    EXPECT_EQ(rw::core::AvatarManager::avatarArr()->size(), 2u);
}

// ------------------------------------------------------------------ bundles

class BundlesTest : public AssetCachesTest {
protected:
    // The files are in place before the manager is asked for, one each of JSON, XML and PNG, so
    // the tests can request assets of different types from one bundle.
    void SetUp() override {
        AssetCachesTest::SetUp();
        Write("Bundles/minigame/info.json", R"({"pieces": 12})");
        Write("Bundles/minigame/board.xml", "<Template/>");
        WritePng("Bundles/minigame/logo.png", 16, 8);
        manager = BundlesManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Runs the engine until the task reports done, and only then reads the result. After one Await
    // a test may call Result() on the task directly.
    template <typename T> T Await(const rw::core::AssetTask<T>& task) {
        RunUntil([&] { return task.IsDone(); }, 20, "task done");
        return task.Result();
    }
    // Counts over the whole log so far, so a test that fetches repeatedly has to compare with an
    // earlier count.
    int Fetches() const { return log.Count(AssetBundlePackage::FetchingText); }
    int Inits() const { return log.Count(AssetBundlePackage::InitialisedText); }

    BundlesManager* manager = nullptr;
};

TEST_F(BundlesTest, RequestsDuringInitialisationShareItAndOneFetch) {
    // Nothing is awaited until three requests have been made, so they overlap while the manager is
    // still initialising. The three spellings must lead to one bundle.
    auto a = manager->GetBundle("MiniGame");
    auto b = manager->GetBundle("minigame");
    auto info = manager->LoadAsset<nlohmann::json>("MINIGAME", "info");
    auto bundle = Await(a);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(Await(b), bundle);
    ASSERT_NE(Await(info), nullptr);
    EXPECT_EQ((*info.Result())["pieces"], 12);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(Inits(), 1);
    EXPECT_EQ(Fetches(), 1);
    EXPECT_TRUE(log.Contains("Fetching bundle minigame")); // the package sees the lower-case name

    // Once initialised: two loads in one frame, no new fetch, the same object each time.
    auto board1 = manager->LoadAsset<rw::core::BundleTemplate>("MiniGame", "board");
    auto board2 = manager->LoadAsset<rw::core::BundleTemplate>("MiniGame", "board");
    ASSERT_NE(Await(board1), nullptr);
    EXPECT_EQ(Await(board2), board1.Result());
    EXPECT_EQ(board1.Result()->path, "Bundles/minigame/board");
    EXPECT_EQ(Fetches(), 1);
    EXPECT_EQ(Inits(), 1);

    // Assets of another type or name are not there, without a log line.
    EXPECT_EQ(Await(manager->LoadAsset<eng::Sprite>("MiniGame", "info")), nullptr);
    EXPECT_EQ(Await(manager->LoadAsset<std::string>("MiniGame", "rules")), nullptr);
    auto logo = Await(manager->LoadAsset<eng::Sprite>("MiniGame", "logo"));
    ASSERT_NE(logo, nullptr);
    // A plain image becomes a sprite covering its full 16 by 8 pixels.
    EXPECT_EQ(logo->rect, (eng::Rect{0, 0, 16, 8}));
}

TEST_F(BundlesTest, UnloadFindsTheBundleInAnyLetterCase) {
    manager->UnloadBundle("MiniGame"); // before initialisation: nothing to do
    auto bundle = Await(manager->LoadAsset<nlohmann::json>("MiniGame", "info"));
    ASSERT_NE(bundle, nullptr);
    auto held = Await(manager->GetBundle("minigame"));
    ASSERT_TRUE(manager->IsLoaded("minigame"));

    manager->UnloadBundle("MiniGame");
    EXPECT_FALSE(manager->IsLoaded("minigame"));
    // The holder keeps the bundle object alive, but unloading empties it: it reports not loaded
    // and gives null for an asset it had before.
    EXPECT_FALSE(held->IsLoaded());
    EXPECT_EQ(held->LoadAsset<nlohmann::json>("info"), nullptr);
    EXPECT_EQ((*bundle)["pieces"], 12); // what a caller holds stays valid

    // Loaded again on the next request: two loads in one frame share the new fetch.
    auto again1 = manager->LoadAsset<nlohmann::json>("MiniGame", "info");
    auto again2 = manager->LoadAsset<nlohmann::json>("minigame", "info");
    EXPECT_NE(Await(again1), nullptr);
    EXPECT_NE(Await(again2), nullptr);
    // One fetch for the first load and one for the reload, although two requests asked for the
    // reload.
    EXPECT_EQ(Fetches(), 2);
    EXPECT_NE(Await(manager->GetBundle("MINIGAME")), held);

    // Dispose unloads the bundles but leaves the manager marked as initialised. A later request
    // still completes, with null and an error, so IsInitialized alone does not mean that bundles
    // can be had.
    manager->Dispose();
    EXPECT_FALSE(manager->IsLoaded("minigame"));
    EXPECT_TRUE(manager->IsInitialized());
    log.ExpectError(BundlesManager::FailedAssetBundleText.data());
    EXPECT_EQ(Await(manager->GetBundle("minigame")), nullptr);
}

TEST_F(BundlesTest, MissingBundleIsLoggedAndFetchedAgain) {
    log.ExpectError(BundlesManager::FailedAssetBundleText.data());
    log.ExpectError(BundlesManager::FailedBundleText.data());
    // Names containing path parts must fail like an unknown name. The second would reach the
    // existing minigame folder if it were simply joined to the bundle path.
    for (const char* name : {"NoSuchGame", "../Bundles/minigame", "MiniGame/info", ".."}) {
        SCOPED_TRACE(name);
        const int fetches = Fetches();
        EXPECT_EQ(Await(manager->LoadAsset<nlohmann::json>(name, "info")), nullptr);
        // The message carries the name as the caller wrote it, capitals included.
        EXPECT_TRUE(
            log.Contains(eng::LogLevel::Error, std::string("Failed to load AssetBundle! Name=") + name));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed to load bundle"));
        EXPECT_EQ(Await(manager->GetBundle(name)), nullptr);
        // One fetch comes from LoadAsset and one from GetBundle, so the second request did not
        // reuse the first one's failure.
        EXPECT_EQ(Fetches(), fetches + 2); // a failure is not remembered
    }
    // Failed fetches do not start the initialisation again, even after four names.
    EXPECT_EQ(Inits(), 1);
}

} // namespace
