// Treasure chests played on the game's own board (the board harness) with a small map: a silver
// chest anchored at (3,1) and a gold one at (9,1) over one area (tests/data/maps/chests). The
// pop-up's side is played by raising the events the pop-up raises.

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/TiledAtlasScriptableObject.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserData.h"
#include "rules/strategies/TreasureChestStrategy.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"

namespace {

namespace fs = std::filesystem;
namespace Keys = rw::core::EventKeys;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::profile::BoardPos;
using rw::profile::ItemType;
using rw::profile::PowerUpType;
using rw::profile::TreasureChestType;
using rw::rules::TreasureChestStrategy;
using rw::tools::BoardSim;
using rw::tools::BoardSimOptions;

constexpr int Silver = 0;
constexpr int Gold = 1;

class TreasureChestsTest : public rwtest::OwnEngineTest {
protected:
    void SetUp() override {
        OwnEngineTest::SetUp();
        BoardSimOptions options;
        options.mapFile = (fs::path(RUNEWICK_TEST_DATA) / "maps" / "chests" / "two_chests.tmx").string();
        options.fast = false;
        sim = std::make_unique<BoardSim>(options);
        ASSERT_TRUE(sim->Start()) << sim->Error();
        for (const auto& strategy : Board().Strategies()) {
            if (auto* own = dynamic_cast<TreasureChestStrategy*>(strategy.get())) {
                chests = own;
            }
        }
        ASSERT_NE(chests, nullptr);
        for (auto* channel : {&EventManager::OnShowTreasureChestPopupEvent, &EventManager::OnHideTreasureChestPopupEvent}) {
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const EventDataPtr& data) {
                bus.push_back({name, data});
            });
        }
        // The chest's own item is known, so a reward is told apart from the bomb.
        At(3, 1).HiddenItem = ItemType::gold_nugget;
        At(9, 1).HiddenItem = ItemType::diamond;
    }
    void TearDown() override {
        chests = nullptr;
        sim.reset();
        OwnEngineTest::TearDown();
    }

    rw::board::MatchBoard& Board() { return *sim->Board(); }
    rw::profile::UserData& Player() { return *Board().Session().Player(); }
    rw::profile::MatchLevelData& Level() { return Board().MatchBoardData(); }
    rw::profile::TreasureChest& Chest(int id) { return Level().TreasureChestsData.at(static_cast<size_t>(id)); }
    Cell& At(int x, int y) { return *Board().GetCell(x, y); }
    void Wait(float seconds) { ASSERT_TRUE(sim->Play("wait " + std::to_string(seconds))) << sim->Error(); }
    int Shown() const {
        int n = 0;
        for (const auto& [channel, data] : bus) {
            n += channel == "OnShowTreasureChestPopupEvent";
        }
        return n;
    }
    // The pointer this many screen pixels right of the chest's anchor, as the match manager
    // keeps it (from the bottom left of the screen).
    void PointAt(int chestId, float dx) {
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        const eng::Vec2 pixel =
            Board().GetCamera()->WorldToScreenPoint(At(Chest(chestId).Pos.x, Chest(chestId).Pos.y).transform().position(),
                                                   screen);
        Board().MousePos = {pixel.x + dx, screen.y - pixel.y, 0};
    }
    void PointAway() {
        Board().MousePos = rw::board::MatchBoard::NoMousePos;
        Wait(0.05f);
        EventManager::Current().CallOnHideTreasureChestPopupEvent(nullptr); // as the pop-up's own hide
    }
    void UseKey(int chestId, ItemType key) {
        auto data = std::make_shared<EventData>("OnChestKeyUsedEvent");
        data->Set(Keys::chestId, chestId).Set(Keys::itemType, static_cast<int>(key));
        EventManager::Current().CallOnChestKeyUsedEvent(data);
    }
    bool LooksOpened(int chestId) {
        const auto atlas = rw::board::ActionTools::PrefabsCache()->GetAtlas(TreasureChestStrategy::OpenedAtlas);
        EXPECT_TRUE(atlas);
        const auto* art = At(Chest(chestId).Pos.x, Chest(chestId).Pos.y).ChestObject.Get();
        return atlas && art && art->GetComponent<eng::SpriteRenderer>()->sprite.texture == atlas->AtlasTexture;
    }
    // The items the board items strategy was asked to hand over, from the board's trace.
    int Collected(ItemType item, BoardPos at) const {
        const std::string line = "event BVT_CollectItem id " + std::to_string(static_cast<int>(item)) + " at " +
                                 std::to_string(at.x) + "," + std::to_string(at.y);
        int n = 0;
        for (size_t i = sim->Trace().find(line); i != std::string::npos; i = sim->Trace().find(line, i + 1)) {
            ++n;
        }
        return n;
    }

    std::unique_ptr<BoardSim> sim;
    TreasureChestStrategy* chests = nullptr;
    std::vector<std::pair<std::string, EventDataPtr>> bus;
};

TEST_F(TreasureChestsTest, ChestsAreBuiltFromTheirLayerWithTheirCellsAndArea) {
    ASSERT_EQ(Level().TreasureChestsData.size(), 2u);
    EXPECT_EQ(Chest(Silver).Type, TreasureChestType::TCT_ItemSilver);
    EXPECT_EQ(Chest(Gold).Type, TreasureChestType::TCT_ItemGold);
    EXPECT_EQ(Chest(Silver).Pos, (BoardPos{3, 1}));
    EXPECT_EQ(Chest(Gold).Pos, (BoardPos{9, 1}));
    for (int id : {Silver, Gold}) {
        EXPECT_EQ(Chest(id).Id, id);
        EXPECT_EQ(Chest(id).Cells.size(), 15u);
        EXPECT_EQ(Chest(id).AreaIndex, 0) << "from the cells it stands on";
        EXPECT_FALSE(Chest(id).IsOpened);
        EXPECT_TRUE(At(Chest(id).Pos.x, Chest(id).Pos.y).ChestObject.Get()->activeSelf());
    }
    EXPECT_EQ(Level().BadgeStatistic.TrasureChestsTotal, 2);
    EXPECT_EQ(Level().AreaData[0].BadgeStatistic.TrasureChestsTotal, 2);
    EXPECT_FALSE(Level().IsChestWorks);
}

// The hot zone: closer than 60 to the anchor projected to the screen, its depth in front of the
// camera counting with the two screen axes (the pointer's depth is 0), so sideways it reaches a
// little less than 60 pixels. The pop-up waits 0.2 s.
TEST_F(TreasureChestsTest, PointingWithinSixtyPixelsForAFifthOfASecondShowsThePopup) {
    const float depth = At(3, 1).transform().position().z - Board().GetCamera()->transform().position().z;
    ASSERT_GT(depth, 1.0f) << "the board lies in front of its camera";
    const float reach = std::sqrt(60.0f * 60.0f - depth * depth);
    struct Case {
        float dx;
        bool shows;
    };
    for (const Case c : {Case{0, true}, Case{reach - 0.25f, true}, Case{reach + 0.25f, false}, Case{60, false},
                         Case{-61, false}}) {
        bus.clear();
        PointAt(Silver, c.dx);
        Wait(0.15f);
        EXPECT_EQ(Shown(), 0) << c.dx << ": not before 0.2 s";
        Wait(0.1f);
        EXPECT_EQ(Shown(), c.shows ? 1 : 0) << c.dx;
        EXPECT_EQ(chests->PopupVisible(), c.shows) << c.dx;
        if (c.shows) {
            const EventDataPtr show = bus.back().second;
            EXPECT_EQ(show->Get<int>(Keys::chestId), Silver);
            EXPECT_FALSE(show->Get<bool>(Keys::flipped));
            const eng::Vec3 anchor = Board().ConvertPositionFromLocalToScreenSpace(At(3, 1).transform().position());
            EXPECT_FLOAT_EQ(show->Get<float>(Keys::finalX), anchor.x);
            EXPECT_FLOAT_EQ(show->Get<float>(Keys::finalY), anchor.y);
        }
        PointAway();
    }
    // An opened chest shows nothing.
    Chest(Gold).IsOpened = true;
    bus.clear();
    PointAt(Gold, 0);
    Wait(0.5f);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(TreasureChestsTest, AKeyFliesForTwoPointFourSecondsThenTheChestScoresOpensAndRewards) {
    Player().AddItem(ItemType::silver_treasure_chest_key, 2);
    Player().AddItem(ItemType::gold_treasure_chest_key, 1);
    Player().AddPowerup(PowerUpType::Bomb, 1); // an owner of a bomb never finds one in a chest
    Level().SilverTreasureChestKeysAvailable = 1;
    const int score = sim->Score();
    UseKey(Silver, ItemType::silver_treasure_chest_key);
    // Counted at once, so a second use of the same chest can be refused.
    EXPECT_EQ(Player().GetItemsCount(ItemType::silver_treasure_chest_key), 1);
    EXPECT_EQ(Player().GetItemsCount(ItemType::gold_treasure_chest_key), 1);
    EXPECT_EQ(Level().SilverTreasureChestKeysAvailable, 0);
    EXPECT_EQ(Level().BadgeStatistic.TrasureChestsOpened, 1);
    EXPECT_EQ(Level().AreaData[0].BadgeStatistic.TrasureChestsOpened, 1);
    EXPECT_TRUE(Chest(Silver).IsOpened);
    EXPECT_TRUE(Level().IsChestWorks);
    EXPECT_EQ(Level().TempQuestRequirements[rw::profile::QuestsSO::QuestRequirement::Open_X_TreasureChests], 1);

    Wait(2.3f);
    EXPECT_EQ(sim->Score(), score) << "the key is still flying";
    EXPECT_FALSE(LooksOpened(Silver));
    Wait(0.2f);
    EXPECT_EQ(sim->Score(), score + TreasureChestStrategy::SCORE_FOR_OPEN_TC);
    EXPECT_TRUE(LooksOpened(Silver));
    EXPECT_EQ(Collected(ItemType::gold_nugget, {3, 1}), 0);
    Wait(1.0f);
    EXPECT_EQ(Collected(ItemType::gold_nugget, {3, 1}), 1);
    EXPECT_TRUE(Level().IsChestWorks);
    Wait(4.2f);
    EXPECT_FALSE(Level().IsChestWorks);
    EXPECT_FALSE(LooksOpened(Gold));
}

// The bomb in the chest is a draw of 1 to 100 from the rules' stream, at most 50 for a bomb.
TEST_F(TreasureChestsTest, WithoutABombTheChestHoldsOneOnASeededDrawOfFiftyOrLess) {
    eng::Random random;
    chests->SetRandom(random);
    int bombs = 0;
    int plain = 0;
    for (uint64_t seed = 1; seed <= 8 && (bombs == 0 || plain == 0); ++seed) {
        SCOPED_TRACE(seed);
        // Each case a fresh chest: the test closes the one the last case opened.
        Chest(Gold).IsOpened = false;
        At(9, 1).HiddenItem = ItemType::diamond;
        Player().PowerUpCounter.Set(PowerUpType::Bomb, 0); // a bomb found last time is not owned now
        random.Seed(seed);
        eng::Random copy = random;
        const bool bomb = copy.Range(1, 101) <= TreasureChestStrategy::CHANCE_TO_PUT_BOMN_INTO_CHEST;
        (bomb ? bombs : plain)++;
        const int before = Collected(ItemType::Insta_bomb, {9, 1});
        const int diamonds = Collected(ItemType::diamond, {9, 1});
        Player().AddItem(ItemType::gold_treasure_chest_key, 1);
        UseKey(Gold, ItemType::gold_treasure_chest_key);
        Wait(5.0f);
        EXPECT_EQ(Collected(ItemType::Insta_bomb, {9, 1}) - before, bomb ? 1 : 0);
        EXPECT_EQ(Collected(ItemType::diamond, {9, 1}) - diamonds, bomb ? 0 : 1);
    }
    EXPECT_GT(bombs, 0);
    EXPECT_GT(plain, 0);
}

// A key used on no chest, or on a chest already opened, changes nothing: no busy board, no
// second count of the chest or the key.
TEST_F(TreasureChestsTest, AKeyOnNoChestOrOnAnOpenedChestIsIgnored) {
    log.ExpectWarning(std::string(TreasureChestStrategy::NoChestText) + "7");
    log.ExpectWarning(std::string(TreasureChestStrategy::OpenedChestText) + "0");
    Player().AddItem(ItemType::silver_treasure_chest_key, 3);
    UseKey(7, ItemType::silver_treasure_chest_key);
    Board().SetBoardValue(BoardValueType::BVT_UnlockTreasureChest, 9, 0, rw::board::BoardPosZero);
    EXPECT_FALSE(Level().IsChestWorks);
    EXPECT_EQ(Player().GetItemsCount(ItemType::silver_treasure_chest_key), 3);

    const int score = sim->Score();
    UseKey(Silver, ItemType::silver_treasure_chest_key);
    UseKey(Silver, ItemType::silver_treasure_chest_key);
    Board().SetBoardValue(BoardValueType::BVT_UnlockTreasureChest, Silver, 0, rw::board::BoardPosZero);
    EXPECT_EQ(Player().GetItemsCount(ItemType::silver_treasure_chest_key), 2);
    EXPECT_EQ(Level().BadgeStatistic.TrasureChestsOpened, 1);
    EXPECT_EQ(Level().AreaData[0].BadgeStatistic.TrasureChestsOpened, 1);
    Wait(8.0f);
    EXPECT_EQ(sim->Score(), score + TreasureChestStrategy::SCORE_FOR_OPEN_TC);
    EXPECT_EQ(Collected(ItemType::gold_nugget, {3, 1}) + Collected(ItemType::Insta_bomb, {3, 1}), 1)
        << "one reward";
    EXPECT_FALSE(Level().IsChestWorks);
}

// A silver key found on the board counts two seconds later; while one is held, the closed chests
// of the active area sparkle.
TEST_F(TreasureChestsTest, AFoundSilverKeyCountsLaterAndMakesTheClosedChestsSparkle) {
    At(6, 4).HiddenItem = ItemType::silver_treasure_chest_key;
    Board().SetBoardValue(BoardValueType::BVT_HiddenItemFound, static_cast<int>(ItemType::silver_treasure_chest_key),
                          1, BoardPos{6, 4});
    Wait(1.9f);
    EXPECT_EQ(Level().SilverTreasureChestKeysAvailable, 0);
    Wait(0.2f);
    EXPECT_EQ(Level().SilverTreasureChestKeysAvailable, 1);
    EXPECT_EQ(Level().GoldTreasureChestKeysAvailable, 0);
    EXPECT_EQ(chests->SparklesShown(), 0u) << "placed on the next camera move";
    EventManager::Current().CallOnMoveToBoardEvent(nullptr);
    EXPECT_EQ(chests->SparklesShown(), 2u);

    // Opening the gold chest leaves the silver key: the silver chest alone sparkles on.
    Player().AddItem(ItemType::gold_treasure_chest_key, 1);
    UseKey(Gold, ItemType::gold_treasure_chest_key);
    EXPECT_EQ(chests->SparklesShown(), 1u);
    EXPECT_EQ(Level().SilverTreasureChestKeysAvailable, 1);
    // Opening the silver one spends the level's silver key: no sparkles at all.
    Player().AddItem(ItemType::silver_treasure_chest_key, 1);
    UseKey(Silver, ItemType::silver_treasure_chest_key);
    EXPECT_EQ(chests->SparklesShown(), 0u);
}

TEST_F(TreasureChestsTest, AResumedLevelShowsItsOpenedChestsOpenedAtOnce) {
    Player().SavedLevel = Player().CurrentLevelNumber;
    Player().SavedLevelData.BoardData.OpenedTreasureChests = {Gold, 9}; // 9: no such chest
    chests->OnInit(Board());
    EXPECT_TRUE(Chest(Gold).IsOpened);
    EXPECT_FALSE(Chest(Silver).IsOpened);
    EXPECT_TRUE(LooksOpened(Gold));
    for (const eng::GameObject* child : At(9, 1).gameObject().children()) {
        EXPECT_NE(child->name(), "cloneObj") << "no fade on a restore";
    }
    Player().SavedLevel = -1;
}

} // namespace
