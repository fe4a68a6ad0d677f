// The level summary: the settlement of a won level (wallet, chests, badge stage, quests,
// minigame levels, the level in progress, the level advanced) in one save together with the
// win, the star count, the reward chests with their silent settlement and first-chest flags,
// and the way on to the main menu or the double-gold offer.

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "economy/SlotsRewardWindowUIController.h"
#include "economy/StatisticWindowUIController.h"
#include "profile/Quest.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::economy::SlotsRewardWindowUIController;
using rw::economy::StatisticWindowUIController;
using rw::profile::ItemType;
using Requirement = rw::profile::QuestsSO::QuestRequirement;

class LevelSummary : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Player().CurrentLevelNumber = 12;
        Player().Gold = 1000;
        Player().Gem = 5;
        // Out of the way unless a test wants the donkey.
        Player().ShowDonkeyPanel = false;
        SetScores(1500, 0);
    }

    // An accepted quest that wants `amount` of an item.
    void AddItemQuest(ItemType item, int amount, int collected) {
        rw::profile::Quest quest;
        quest.Accepted = true;
        rw::profile::QuestsSO::QuestRequiredTask task;
        task.RequirementType = Requirement::CollectItems;
        task.ItemType = item;
        task.Amount = amount;
        task.CurrentAmount = collected;
        quest.QuestData.Requirements.push_back(task);
        Player().CurrentQuests.push_back(quest);
    }
    void SellableItem(ItemType item, int cost) {
        rw::profile::CollectibleItemData data;
        data.ItemType = item;
        data.IsCanSell = true;
        data.Cost = cost;
        root->GameData->XMLItemsData.ItemsData.Set(item, data);
    }
    void AddObstacle(int id, const std::string& type) {
        rw::profile::ObstacleUnlockingData obstacle;
        obstacle.Id = id;
        obstacle.Type = type;
        Level().ObstaclesData.Set(id, obstacle);
    }
};

TEST_F(LevelSummary, SettlesTheWholeLevelWithTheWinInOneSave) {
    // Level 12 with 2 stars (1950 points + 3 moves x 20 = 2010), 400 gold collected on the
    // board, the donkey along (food 80, health 55), three gold nuggets of which a quest takes
    // two, two pipe obstacles and one that is no minigame, a level in progress.
    SetScores(1950, 3);
    Level().Match3Gold = 400;
    Player().ShowDonkeyPanel = true;
    Player().DonkeyFood = 80;
    Player().DonkeyHealth = 55;
    Player().GoldChestPointsCount = 3;
    Player().SilverChestPointsCount = 2;
    Player().BadgesStage = 4;
    SellableItem(ItemType::gold_nugget, 50);
    Player().InventoryItems.Set(ItemType::gold_nugget, 3);
    Player().InventoryItems.Set(ItemType::TradeTicket, 2); // not in the items table: kept
    AddItemQuest(ItemType::gold_nugget, 2, 0);
    AddObstacle(1, "holewithwater");
    AddObstacle(2, "holewithwater");
    AddObstacle(3, "boulder");
    Player().MinigamesLevels = {0, 0, 0, 0, 0};
    Player().SavedLevel = 12;

    Summary().OpenForm(nullptr);

    // Star gold 150 -> level gold 550; donkey: half of 550 is 275, 80 % is 220, 55 % is 151;
    // one nugget sold for 50. Everything is in the wallet at once.
    const int levelGold = 550, donkey = 220 + 151, items = 50;
    EXPECT_EQ(Summary().Stars(), 2);
    EXPECT_EQ(Level().Match3Gold, levelGold);
    EXPECT_EQ(Summary().DonkeyReward(), donkey);
    EXPECT_EQ(Level().TotalGoldCollected, items + levelGold);
    EXPECT_EQ(Summary().AllGold(), items + donkey + levelGold);
    EXPECT_EQ(Player().Gold, 1000 + items + donkey + levelGold);
    EXPECT_EQ(Player().GoldChestPointsCount, 5);
    EXPECT_EQ(Player().SilverChestPointsCount, 2) << "no badge, no badge point";
    EXPECT_EQ(Player().BadgesStage, 4);
    EXPECT_EQ(Player().InventoryItems[ItemType::gold_nugget], 0);
    EXPECT_EQ(Player().InventoryItems[ItemType::TradeTicket], 2);
    const auto& task = Player().CurrentQuests[0].QuestData.Requirements[0];
    EXPECT_TRUE(task.Completed);
    EXPECT_GE(task.CurrentAmount, 3);
    EXPECT_EQ(Player().MinigamesLevels, (std::vector<int>{2, 0, 0, 0, 0}));
    EXPECT_EQ(Player().SavedLevel, -1) << "the level in progress is dropped";
    EXPECT_EQ(Player().CurrentLevelNumber, 13) << "the win is recorded with the settlement";
    EXPECT_EQ(Summary().WonLevel(), 12);

    // The one save holds the gold and the advanced level together: a quit now can neither
    // replay the level nor pay it twice.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Gold, Player().Gold);
    EXPECT_EQ(saves[0].CurrentLevelNumber, 13);
    EXPECT_EQ(saves[0].SavedLevel, -1);
    EXPECT_EQ(saves[0].GoldChestPointsCount, 5);

    // The display shows what was settled and saves nothing more.
    ASSERT_TRUE(RunUntil([this] { return Summary().CanClose(); }, 40 * 60, "the end of the display"));
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(Player().CurrentLevelNumber, 13);
    EXPECT_EQ(Summary().TextAt("Panel/LevelGold/Value"), "550");
    EXPECT_EQ(Summary().TextAt("Panel/TotalGold/Value"), std::to_string(items + donkey + levelGold));
    EXPECT_EQ(Summary().TextAt("Panel/DonkeyReward/FoodCount"), "220");
    EXPECT_EQ(Summary().TextAt("Panel/DonkeyReward/HealthCount"), "151");
    EXPECT_EQ(Summary().TextAt("Panel/StarChest/Counter"), "Stars 5/9");
    EXPECT_EQ(Summary().TextAt("Panel/SellingItems_Fon/Scroll/Row0/GoldCount"), "50");
}

TEST_F(LevelSummary, ASecondOpeningOfTheSameLevelPaysAndRecordsNothingAgain) {
    // Opened again while the display runs (the developer button over the strategy's opening)
    // and again once it has ended: one settlement, one win, one save.
    SetScores(2000, 0);
    Level().Match3Gold = 100;
    Player().MinigamesLevels = {0, 0, 0, 0, 0};
    AddObstacle(1, "magicmirror");
    Summary().OpenForm(nullptr);
    const int gold = Player().Gold;
    EXPECT_EQ(gold, 1000 + 100 + 150);
    ASSERT_EQ(saves.size(), 1u);

    Step(30);
    Summary().OpenForm(nullptr);
    ASSERT_TRUE(RunUntil([this] { return Summary().CanClose(); }, 40 * 60, "the end of the display"));
    Summary().OpenForm(nullptr);
    Step(60);
    EXPECT_EQ(Player().Gold, gold);
    EXPECT_EQ(Player().CurrentLevelNumber, 13);
    EXPECT_EQ(Player().GoldChestPointsCount, 2);
    EXPECT_EQ(Player().MinigamesLevels, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(Summary().TextAt("Panel/TotalGold/Value"), "250") << "the display is not restarted";
    EXPECT_TRUE(Summary().gameObject().activeSelf());
    EXPECT_TRUE(Summary().CanClose());
}

struct QuestItemsCase {
    const char* name;
    int tickets;      // sold beside the nuggets a quest takes
    std::string row0; // the first row's gold; empty: no rows and "NoItemsFound"
};

class QuestItems : public LevelSummary, public ::testing::WithParamInterface<QuestItemsCase> {};

TEST_P(QuestItems, ItemsAQuestTakesInFullAreNotListedAsSold) {
    const QuestItemsCase& c = GetParam();
    // A quest needs 5 nuggets, has 2 and takes the 3 collected; tickets are sold.
    SellableItem(ItemType::gold_nugget, 50);
    SellableItem(ItemType::TradeTicket, 20);
    AddItemQuest(ItemType::gold_nugget, 5, 2);
    Player().InventoryItems.Set(ItemType::gold_nugget, 3);
    if (c.tickets > 0) {
        Player().InventoryItems.Set(ItemType::TradeTicket, c.tickets);
    }
    Summary().OpenForm(nullptr);
    EXPECT_EQ(Summary().TotalItemsValue(), c.tickets * 20);
    EXPECT_EQ(Player().InventoryItems[ItemType::gold_nugget], 0) << "the quest has them";
    auto shown = [this](const std::string& part) {
        eng::GameObject* o = Summary().gameObject().FindChild("Panel/SellingItems_Fon/" + part);
        return o && o->activeSelf();
    };
    EXPECT_EQ(shown("NoItemsFound"), c.row0.empty());
    EXPECT_EQ(shown("ItemsFound"), !c.row0.empty());
    EXPECT_EQ(shown("Scroll/Row0"), !c.row0.empty());
    EXPECT_FALSE(shown("Scroll/Row1"));
    EXPECT_FALSE(shown("ButtonDown"));
    if (!c.row0.empty()) {
        EXPECT_EQ(Summary().TextAt("Panel/SellingItems_Fon/Scroll/Row0/GoldCount"), c.row0);
    }
}

INSTANTIATE_TEST_SUITE_P(Summaries, QuestItems,
                         ::testing::Values(QuestItemsCase{"OnlyTheQuestsItems", 0, ""},
                                           QuestItemsCase{"WithASoldItem", 2, "40"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StarGoldCase {
    const char* name;
    int starPoints;
    int movesLeft;
    bool badge;
    bool relaxed;
    int stars;
    int gold; // level gold added (stars and badge)
};

class StarGold : public LevelSummary, public ::testing::WithParamInterface<StarGoldCase> {};

TEST_P(StarGold, FollowsTheStarsAndTheClearedBoard) {
    const StarGoldCase& c = GetParam();
    SetScores(c.starPoints, c.movesLeft);
    Player().RelaxedMode = c.relaxed;
    Level().BadgeStatistic.Badge = c.badge;
    Level().Match3Gold = 0;
    Summary().OpenForm(nullptr);
    EXPECT_EQ(Summary().Stars(), c.stars);
    EXPECT_EQ(Level().Match3Gold, c.gold);
    EXPECT_EQ(Player().Gold, 1000 + c.gold);
    EXPECT_EQ(Player().BadgesStage, c.badge ? 1 : 0);
    EXPECT_EQ(Player().SilverChestPointsCount, c.badge ? 1 : 0);
    int finishSteps = 0;
    Level().TempQuestRequirements.TryGetValue(Requirement::FinishLevelComplete, finishSteps);
    EXPECT_EQ(finishSteps, c.badge ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Summaries, StarGold,
    ::testing::Values(StarGoldCase{"NoStar", 900, 0, false, false, 0, 0},
                      StarGoldCase{"OneStar", 1000, 0, false, false, 1, 50},
                      StarGoldCase{"MovesLiftToTwoStars", 1950, 3, false, false, 2, 150},
                      StarGoldCase{"RelaxedModeHasNoMovesBonus", 1950, 3, false, true, 1, 50},
                      StarGoldCase{"ThreeStars", 3000, 0, false, false, 3, 300},
                      StarGoldCase{"ABadgeIsThreeStarsWhateverTheScore", 100, 0, true, false, 3, 300 + 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSummaryStars, CountStarsAgainstTheThresholds) {
    struct Case {
        const char* name;
        std::array<int, 3> thresholds;
        int points;
        int moves;
        bool badge;
        bool relaxed;
        int stars;
    };
    const Case cases[] = {
        {"Nothing", {100, 200, 300}, 0, 0, false, false, 0},
        {"BelowTheFirst", {100, 200, 300}, 99, 0, false, false, 0},
        {"AtTheFirst", {100, 200, 300}, 100, 0, false, false, 1},
        {"AtTheThird", {100, 200, 300}, 300, 0, false, false, 3},
        // 230 + 2 moves x 20 = 270: two stars; relaxed mode counts the score alone.
        {"MovesBonus", {100, 200, 300}, 230, 2, false, false, 2},
        {"MovesBonusNotRelaxed", {100, 200, 300}, 230, 2, false, true, 2},
        {"MovesBonusReachesTheThird", {100, 200, 300}, 260, 2, false, false, 3},
        // The badge's 250 points count in the star count too.
        {"BadgeBonus", {1000, 2000, 3000}, 1800, 0, true, false, 2},
        {"BadgeBonusNotRelaxed", {1000, 2000, 3000}, 1800, 0, true, true, 1},
        // A threshold that does not rise above the one before it is never reached.
        {"FlatThirdThreshold", {100, 200, 200}, 500, 0, false, false, 2},
        {"NoThresholds", {0, 0, 0}, 500, 0, false, false, 0},
    };
    rwtest::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rw::profile::MatchLevelData data;
        data.Scores.StarPointsNeeded = c.thresholds;
        data.Scores.StarPoints = c.points;
        data.MoveCount = c.moves;
        data.BadgeStatistic.Badge = c.badge;
        EXPECT_EQ(StatisticWindowUIController::CountStars(data, c.relaxed), c.stars);
    }
    EXPECT_TRUE(log.Contains("Statistic window points: 270"));
    log.CheckUnexpected();
}

TEST_F(LevelSummary, TheFirstStarChestOpensAfterTheDisplayAndIsFlaggedOnlyWhenClaimed) {
    // 7 stored and 3 won: 10 of 9.
    SetScores(3000, 0);
    Player().GoldChestPointsCount = 7;
    OpenAndRun();
    EXPECT_EQ(Summary().TextAt("Panel/StarChest/Counter"), "Stars 10/9");
    SlotsRewardWindowUIController* popup = Summary().RewardPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RunUntil([popup] { return popup->IsShowing(); }, 300, "the star chest's pop-up"));
    EXPECT_EQ(popup->Reward().RewardType2, rw::profile::DailyRewardType::DRT_Gold);
    EXPECT_EQ(popup->Reward().Amount2, 1000);
    EXPECT_EQ(popup->gameObject().FindChild("Panel/Title")->GetComponent<eng::Text>()->text,
              "9 stars gathered!");
    EXPECT_FALSE(Player().FirstStarsRewardClaimed) << "a quit now must still owe the first chest";
    Summary().StatisticWindowOkButtonOnClick();
    EXPECT_EQ(Count("main menu"), 0) << "OK waits for the chest";

    const int gold = Player().Gold;
    popup->ButtonClaimOnClick();
    popup->ButtonClaimOnClick();
    EXPECT_EQ(Player().Gold, gold + 1000) << "one claim, however many taps";
    EXPECT_TRUE(Player().FirstStarsRewardClaimed);
    EXPECT_EQ(Player().GoldChestPointsCount, 1);
    ASSERT_TRUE(RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 120, "the pop-up hidden"));
    EXPECT_EQ(Summary().TextAt("Panel/StarChest/Counter"), "Stars 1/9");
}

TEST_F(LevelSummary, AChestLeftFullIsGrantedSilentlyWithARecordOfItsOwn) {
    // The game ended with the first star chest's pop-up up: points at 9, flag unset. The
    // pop-up meanwhile holds a drawn gift (the badge chest's, say): the star chest still pays
    // its own 1000 gold, nothing else.
    Player().GoldChestPointsCount = 9;
    Player().CurrentLevelNumber = 12;
    SetScores(0, 0);
    Summary();
    auto request = std::make_shared<rw::core::EventData>("OnRewardTypeForStatisticWindowNeeded");
    request->Set(rw::core::EventKeys::needRewardType, true).Set(rw::core::EventKeys::starsReward, false);
    rw::core::EventManager::Current().CallOnRewardTypeForStatisticWindowNeeded(request);
    ASSERT_TRUE(Summary().RewardPopup()->HasReward());
    const int gems = Player().Gem;
    const auto powerups = Player().PowerUpCounter;
    const auto donkeyItems = Player().DonkeyItems;

    Summary().OpenForm(nullptr);
    EXPECT_EQ(Player().Gold, 1000 + 1000);
    EXPECT_EQ(Player().Gem, gems);
    EXPECT_EQ(Player().PowerUpCounter.Values(), powerups.Values());
    EXPECT_EQ(Player().DonkeyItems.Values(), donkeyItems.Values());
    EXPECT_TRUE(Player().FirstStarsRewardClaimed);
    EXPECT_EQ(Player().GoldChestPointsCount, 0);
    EXPECT_EQ(Summary().TextAt("Panel/StarChest/Counter"), "Stars 0/35");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].FirstStarsRewardClaimed);
    EXPECT_EQ(saves[0].Gold, 2000);
}

TEST_F(LevelSummary, ABadgeChestLeftFullIsGrantedAndCountedAgainstTwenty) {
    Player().SilverChestPointsCount = 8;
    Player().FirstBadgesRewardClaimed = false;
    Level().BadgeStatistic.Badge = true;
    Summary().OpenForm(nullptr);
    EXPECT_TRUE(Player().FirstBadgesRewardClaimed);
    EXPECT_EQ(Player().SilverChestPointsCount, 2) << "8 - 7, then this level's badge";
    EXPECT_EQ(Summary().TextAt("Panel/BadgeChest/Counter"), "Badges 1/20");
}

TEST_F(LevelSummary, WithBothChestsFullTheBadgeChestComesFirst) {
    // A cleared board: 3 stars and a badge; 6 badges and 7 stars stored, both first chests due.
    Level().BadgeStatistic.Badge = true;
    Player().SilverChestPointsCount = 6;
    Player().GoldChestPointsCount = 7;
    OpenAndRun();
    SlotsRewardWindowUIController* popup = Summary().RewardPopup();
    ASSERT_NE(popup, nullptr);
    auto title = [popup] {
        return popup->gameObject().FindChild("Panel/Title")->GetComponent<eng::Text>()->text;
    };
    ASSERT_TRUE(RunUntil([popup] { return popup->IsShowing(); }, 300, "the first chest's pop-up"));
    EXPECT_EQ(title(), "7 badges gathered!");
    popup->ButtonClaimOnClick();
    EXPECT_TRUE(Player().FirstBadgesRewardClaimed);
    EXPECT_FALSE(Player().FirstStarsRewardClaimed);
    EXPECT_EQ(Player().SilverChestPointsCount, 0);
    ASSERT_TRUE(RunUntil([popup] { return !popup->IsShowing(); }, 120, "the badge pop-up hidden"));
    ASSERT_TRUE(RunUntil([popup] { return popup->IsShowing(); }, 300, "the star chest's pop-up"));
    EXPECT_EQ(title(), "9 stars gathered!");
    EXPECT_EQ(popup->Reward().Amount2, 1000);
    const int gold = Player().Gold;
    popup->ButtonClaimOnClick();
    EXPECT_EQ(Player().Gold, gold + 1000);
    EXPECT_EQ(Player().GoldChestPointsCount, 1);
    ASSERT_TRUE(
        RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 120, "the star pop-up hidden"));
    Summary().StatisticWindowOkButtonOnClick();
    Step(60);
    EXPECT_NE(canvas->FindChild("DoubleGoldOfferWindow"), nullptr)
        << "OK goes on once both chests are claimed";
}

class OkButton : public LevelSummary, public ::testing::WithParamInterface<int> {};

TEST_P(OkButton, GoesToTheMainMenuAfterLevelOneAndToTheOfferAfterLater) {
    const int level = GetParam();
    Player().CurrentLevelNumber = level;
    SetScores(1000, 0);
    OpenAndRun();
    EXPECT_EQ(Summary().TextAt("Panel/LevelName"), "Level " + std::to_string(level));
    Summary().StatisticWindowOkButtonOnClick();
    Summary().StatisticWindowOkButtonOnClick();
    EXPECT_EQ(Count("analytics yy_000" + std::to_string(level) + "_" + (level == 1 ? "060" : "030") +
                    "_summaryscreen_continue"),
              1);
    Step(60);
    eng::GameObject* offer = canvas->FindChild("DoubleGoldOfferWindow");
    if (level == 1) {
        EXPECT_EQ(Count("main menu"), 1);
        EXPECT_EQ(offer, nullptr);
    } else {
        EXPECT_EQ(Count("main menu"), 0);
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(WonLevels, OkButton, ::testing::Values(1, 2),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
