// The quest rules and the profile's quest lists: lookups, levels and gating of the special
// quests, which quests start, crediting a won level, completing a quest, random quests.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "profile/GameData.h"
#include "profile/Quest.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

using rw::profile::ItemType;
using rw::profile::Quest;
using rw::profile::QuestsSO;
using Name = QuestsSO::QuestName;
using Giver = QuestsSO::QuestGiver;
using Req = QuestsSO::QuestRequirement;
using Reward = QuestsSO::QuestReward;
using Type = QuestsSO::QuestType;

// Builds a scripted quest with a single requirement and a reward of 500 gold. Unless told
// otherwise the requirement is to complete 3 levels, and QuestType keeps its default.
QuestsSO::Quest Definition(Name name, Giver giver, int level, Req kind = Req::CompleteLevels, int amount = 3,
                           ItemType item = ItemType::None) {
    QuestsSO::Quest quest;
    quest.Name = name;
    quest.Giver = giver;
    quest.Level = level;
    QuestsSO::QuestRequiredTask task;
    task.RequirementType = kind;
    task.ItemType = item;
    task.Amount = amount;
    quest.Requirements = {task};
    quest.RewardItem = Reward::Gold;
    quest.RewardAmount = 500;
    return quest;
}

// A template has one kind of requirement and a range for the amount, not a finished list of tasks.
// The weight steers how readily it is drawn, and with 0 it cannot be drawn.
QuestsSO::RandomizedQuest Template(Name name, Giver giver, Req kind, int weight, int min, int max) {
    QuestsSO::RandomizedQuest t;
    t.Name = name;
    t.Giver = giver;
    t.Requirements = kind;
    t.QuestType = Type::Random;
    t.RandomQuestWeight = weight;
    t.MinRequiredItemsCount = min;
    t.MaxRequiredItemsCount = max;
    return t;
}

// Keeps the order of the quests, so comparing the result also checks how the list is sorted.
std::vector<Name> Names(const std::vector<Quest>& quests) {
    std::vector<Name> names;
    for (const Quest& quest : quests) {
        names.push_back(quest.QuestData.Name);
    }
    return names;
}

// A root object with a small quests asset; the profile under test is its current profile.
class QuestRules : public rwtest::EngineTest {
protected:
    void SetUp() override {
        rwtest::EngineTest::SetUp();
        root = rw::core::GameManager::Instance();
        // Has to come before the first use of Asset(), which goes through this pointer. A new
        // object per test also keeps changes to the definitions out of the next test.
        root->GameData = std::make_shared<rw::profile::GameData>();
        QuestsSO& asset = root->GameData->QuestsData;
        asset.Quests = {
            Definition(Name::QuestTitle_1, Giver::Roslyn, 4),
            Definition(Name::QuestTitle_2, Giver::Nicholai, 5, Req::Create_X_Match4),
            Definition(Name::QuestTitle_3, Giver::Roslyn, 5), // same giver as QuestTitle_1
            Definition(Name::QuestTitle_4, Giver::Harlan, 8),
            Definition(Name::QuestTitle_62, Giver::Thelia, 1), // bingo: level from remote tuning
            Definition(Name::QuestTitle_59, Giver::Viggo, 1),  // mine cart: level from remote tuning
        };
        // Three templates with three different givers. Tests rule templates out by keeping a giver
        // busy, by marking one as completed or by the gold the mine has dug.
        asset.RandomizedQuests = {
            Template(Name::QuestTitle_50, Giver::Thelia, Req::Destroy_X_Crates, 50, 5, 15),
            Template(Name::QuestTitle_51, Giver::Viggo, Req::CollectItems, 30, 2, 6),
            Template(Name::QuestTitle_61, Giver::Harlan, Req::WinBattles, 100, 2, 2),
        };
        // Points at the root object's own player, so static quest functions called without a
        // profile work on the same data as the tests.
        user = &root->Player();
    }
    void TearDown() override {
        // Tests subscribe lambdas that capture their own locals and do not remove them, so the
        // channels are emptied here before another test can raise an event into them.
        rw::core::EventManager::ClearAllSubscriptions();
        rwtest::EngineTest::TearDown();
    }

    QuestsSO& Asset() { return root->GameData->QuestsData; }
    rw::core::QRemoteTuningVariables& Tuning() {
        // Until the first call the root object gets no tuning holder from this fixture, and the
        // quest code works with its built-in values, such as level 15 for QuestTitle_59.
        if (_tuning == nullptr) {
            _tuning = engine().CreateGameObject("tuning")->AddComponent<rw::core::QRemoteTuningVariables>();
            root->RemoteTuningVariables = _tuning;
        }
        return *_tuning;
    }
    // Writes the names straight into the list without going through CompleteQuest(), so
    // AllRegularQuestsUsed does not change. Tests that need the flag set it themselves.
    void CompleteAllRegular() {
        for (const auto& definition : Asset().Quests) {
            user->CompletedQuests.push_back(definition.Name);
        }
    }
    // Returns a copy that is ready to be completed. For a quest the player does not have, GetQuest
    // builds one from its definition, which lets a test hand over a quest that is not in the list.
    Quest Current(Name name) {
        Quest quest = Quest::GetQuest(name, user);
        quest.RewardAchieved = true;
        return quest;
    }

    rw::core::GameManager* root = nullptr;
    rw::profile::UserData* user = nullptr;

private:
    rw::core::QRemoteTuningVariables* _tuning = nullptr;
};

// --- lookups

TEST_F(QuestRules, GetQuestPrefersTheCurrentCopyAndAdjustsANewOneOnce) {
    Tuning().gems_get_quests_reward = 3;
    Asset().Quests[0].RewardItem = Reward::Gem;
    Asset().Quests[0].RewardAmount = 5;
    Asset().Quests[0].Requirements[0].CurrentAmount = 2; // the asset's own record is never shared

    // The gem reward is multiplied by the tuning value, 5 * 3 = 15, and the progress starts at 0
    // although the definition's own record says 2.
    Quest fresh = Quest::GetQuest(Name::QuestTitle_1, user);
    EXPECT_EQ(fresh.QuestData.RewardAmount, 15);
    EXPECT_EQ(fresh.QuestData.Requirements.at(0).CurrentAmount, 0);
    EXPECT_FALSE(fresh.Accepted || fresh.isAlreadyShown || fresh.RewardAchieved);

    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_1, false));
    // Marks the running copy with a progress of 1, so it can be told apart from the copy pushed
    // below, which still has 0.
    user->CurrentQuests[0].QuestData.Requirements[0].CurrentAmount = 1;
    // A stale copy among the drawn quests does not hide the running one's progress.
    user->CurrentRandomQuests.push_back(fresh);
    Quest again = Quest::GetQuest(Name::QuestTitle_1);
    // Still 15: the running copy was adjusted when it was given, and multiplying again on lookup
    // would give 45.
    EXPECT_EQ(again.QuestData.RewardAmount, 15);
    EXPECT_EQ(again.QuestData.Requirements.at(0).CurrentAmount, 1);
}

TEST_F(QuestRules, GetQuestWithoutProfileOrDefinitionLogsAndStandsIn) {
    log.ExpectWarning("QuestData QuestTitle_5 not found");
    // Without a profile an unknown name gives an empty quest with no requirements and no reward,
    // so the caller gets an object to work with in either case.
    Quest empty = Quest::GetQuest(Name::QuestTitle_5, nullptr);
    EXPECT_TRUE(empty.QuestData.Requirements.empty());
    EXPECT_EQ(empty.QuestData.RewardAmount, 0);

    log.ExpectWarning("QuestsData not found; QuestTitle_40");
    Quest standIn = Quest::GetQuest(Name::QuestTitle_40, user);
    EXPECT_EQ(standIn.QuestData.Name, Name::QuestTitle_1);
    EXPECT_EQ(log.Count("QuestsData not found; QuestTitle_40"), 1);
}

TEST_F(QuestRules, LevelsAndGatingOfTheSpecialQuests) {
    // QuestTitle_30 has no definition here, and its expected level 13 is one above this 12, so a
    // quest that is not defined stays just out of the player's reach.
    user->CurrentLevelNumber = 12;
    struct Case {
        Name name;
        int level;
    };
    // The first five come from the tuning defaults, not from the asset, which says 1 for
    // QuestTitle_59 and QuestTitle_62. QuestTitle_4 takes its level 8 from the asset.
    for (const Case& c :
         {Case{Name::QuestTitle_59, 15}, Case{Name::QuestTitle_60, 30}, Case{Name::QuestTitle_62, 22},
          Case{Name::QuestTitle_63, 28}, Case{Name::QuestTitle_64, 36}, Case{Name::QuestTitle_4, 8},
          Case{Name::QuestTitle_30, 13}}) {
        EXPECT_EQ(Quest::GetQuestLevel(c.name, user), c.level) << rw::profile::EnumName(c.name);
    }
    Tuning().BingoStartLevel = 40; // the remote value, not the asset's 1
    EXPECT_EQ(Quest::GetQuestLevel(Name::QuestTitle_62), 40);

    EXPECT_TRUE(Quest::CanUseQuest(Name::QuestTitle_59));
    // Switching the mine cart off blocks QuestTitle_59 and QuestTitle_60, while QuestTitle_61
    // stays usable.
    Tuning().MineCartFeatureActive = false;
    EXPECT_FALSE(Quest::CanUseQuest(Name::QuestTitle_59));
    EXPECT_FALSE(Quest::CanUseQuest(Name::QuestTitle_60));
    EXPECT_TRUE(Quest::CanUseQuest(Name::QuestTitle_61));

    // Goes through the enum's numbers and not its names, so adding a name in the middle of the
    // enum would shift the range this check expects.
    for (int value = 0; value < 64; ++value) {
        const auto name = static_cast<Name>(value);
        EXPECT_EQ(Quest::IsMineQuest(name), value >= 58 && value <= 60) << value;
    }
}

TEST_F(QuestRules, FeatureQuestsAreCountedApartAndSortedLast) {
    // QuestTitle_62 to _64 are feature quests whatever the asset says; others by their flag.
    Asset().Quests[3].NewFeatureQuest = true;
    EXPECT_TRUE(Quest::IsNewFeatureQuest(Name::QuestTitle_64, user));
    EXPECT_TRUE(Quest::IsNewFeatureQuest(Name::QuestTitle_4, user));
    EXPECT_FALSE(Quest::IsNewFeatureQuest(Name::QuestTitle_1, user));

    // The feature quest is added first on purpose; sorting has to move it behind the others.
    for (Name name : {Name::QuestTitle_62, Name::QuestTitle_2, Name::QuestTitle_1}) {
        ASSERT_TRUE(user->AddQuest(name, false));
    }
    EXPECT_TRUE(user->IsNewFeatureQuestInCurrent());
    // Three quests are running but the feature quest is left out of the count, so it takes no
    // place from the regular ones.
    EXPECT_EQ(user->GetCurrentQuestsCount(), 2);
    user->SortQuests();
    // The two regular quests keep the order in which they were added; only the feature quest
    // moves.
    EXPECT_EQ(Names(user->CurrentQuests),
              (std::vector{Name::QuestTitle_2, Name::QuestTitle_1, Name::QuestTitle_62}));
}

// --- giving and queueing

TEST_F(QuestRules, AddQuestAndQueueRefuseDuplicates) {
    EXPECT_TRUE(user->AddQuestToQueue(Name::QuestTitle_2));
    EXPECT_FALSE(user->AddQuestToQueue(Name::QuestTitle_2));
    EXPECT_FALSE(user->AddQuest(Name::QuestTitle_2, false)); // waiting in the queue
    // The second argument decides about a waiting quest: with false it is refused while it stands
    // in the queue, with true it is given all the same. A quest that is already running is refused
    // in both cases.
    EXPECT_TRUE(user->AddQuest(Name::QuestTitle_2, true));
    EXPECT_FALSE(user->AddQuest(Name::QuestTitle_2, true)); // current already
    EXPECT_FALSE(user->AddQuestToQueue(Name::QuestTitle_2));
    EXPECT_EQ(user->CurrentQuests.size(), 1u);
}

TEST_F(QuestRules, GivingTheMineBlockSlowsTheMine) {
    // Counts the raised events through a reference to this local; TearDown clears the
    // subscription.
    int raised = 0;
    rw::core::EventManager::OnChangeMiningSpeed +=
        rw::core::MethodContainer(this, [&](const rw::core::EventDataPtr&) { ++raised; });
    // An ordinary quest comes first, to show that the mine is not slowed by just any quest.
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_2, false));
    EXPECT_FALSE(user->MiningSpeedReduced);
    EXPECT_EQ(raised, 0);

    // The mine block comes as a random quest: drawn first, then given by its name.
    Quest drawn;
    drawn.QuestData.Name = Name::QuestTitle_61;
    drawn.QuestData.QuestType = Type::Random;
    user->CurrentRandomQuests.push_back(drawn);
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_61, false));
    // QuestTitle_61 is not among the scripted definitions. The type Random shows that the given
    // quest was copied from the drawn one.
    EXPECT_EQ(user->CurrentQuests.back().QuestData.QuestType, Type::Random);
    EXPECT_TRUE(user->MiningSpeedReduced);
    EXPECT_EQ(raised, 1);
}

TEST_F(QuestRules, CheckForNewQuestsStartsOneRegularAndOneFeatureQuestPerCall) {
    // Brings the bingo quest within reach, since its built-in level 22 would keep it from starting
    // at player level 6.
    Tuning().BingoStartLevel = 5;
    user->CurrentLevelNumber = 6;

    user->CheckForNewQuests();
    // Queued: every definition at or below level 5; started: the first regular one whose level
    // has passed, and the feature quest, sorted last.
    EXPECT_EQ(Names(user->CurrentQuests), (std::vector{Name::QuestTitle_1, Name::QuestTitle_62}));
    // QuestTitle_59 is queued by the asset's level 1 but starts by its tuning level 15, so it
    // keeps waiting. QuestTitle_4 has level 8 and is not even queued.
    EXPECT_EQ(user->QuestsQueue, (std::vector{Name::QuestTitle_2, Name::QuestTitle_3, Name::QuestTitle_59}));

    // QuestTitle_2 starts now: its level 5 lies below the player's 6, and its giver has no other
    // quest running.
    user->CheckForNewQuests();
    EXPECT_EQ(Names(user->CurrentQuests),
              (std::vector{Name::QuestTitle_1, Name::QuestTitle_2, Name::QuestTitle_62}));

    // QuestTitle_3's giver is busy and the mine-cart quest's level (15) has not passed.
    user->CheckForNewQuests();
    EXPECT_EQ(user->CurrentQuests.size(), 3u);
    EXPECT_EQ(user->QuestsQueue, (std::vector{Name::QuestTitle_3, Name::QuestTitle_59}));

    // Once Roslyn's quest is done her next one follows.
    user->CurrentQuests[0].RewardAchieved = true;
    // Passes a reference to the entry that the call removes, and frees Roslyn for QuestTitle_3.
    user->CompleteQuest(user->CurrentQuests[0]);
    user->CheckForNewQuests();
    EXPECT_EQ(Names(user->CurrentQuests),
              (std::vector{Name::QuestTitle_2, Name::QuestTitle_3, Name::QuestTitle_62}));
    EXPECT_EQ(user->QuestsQueue, (std::vector{Name::QuestTitle_59}));
}

TEST_F(QuestRules, CheckForNewQuestsStopsAtThreeRegularQuests) {
    user->CurrentLevelNumber = 20;
    // Rivive has no other quest and level 2 has long passed, so only the limit of three can hold
    // QuestTitle_5 back.
    Asset().Quests.push_back(Definition(Name::QuestTitle_5, Giver::Rivive, 2));
    // Three quests of three different givers, none of them a feature quest, fill the limit.
    for (Name name : {Name::QuestTitle_1, Name::QuestTitle_2, Name::QuestTitle_4}) {
        ASSERT_TRUE(user->AddQuest(name, false));
    }
    user->CheckForNewQuests();
    EXPECT_EQ(user->GetCurrentQuestsCount(), 3);
    // The quest is not lost: it waits in the queue until a place is free.
    EXPECT_TRUE(std::find(user->QuestsQueue.begin(), user->QuestsQueue.end(), Name::QuestTitle_5) !=
                user->QuestsQueue.end());
}

TEST_F(QuestRules, RandomQuestsStartFromLevel66OnceEveryScriptedQuestIsDone) {
    struct Case {
        int level;
        size_t started;
    };
    for (const Case& c : {Case{65, 0}, Case{66, 1}}) {
        SCOPED_TRACE(c.level);
        *user = rw::profile::UserData{};
        CompleteAllRegular();
        // Set by hand, because CompleteAllRegular() fills the list without switching the player to
        // random quests.
        user->AllRegularQuestsUsed = true;
        user->CurrentLevelNumber = c.level;
        // The same seed for both cases, so the only difference between them is the player's level.
        eng::Random random(7);
        user->CheckForNewQuests(random);
        // A drawn quest is entered twice, among the running quests and in the list of random ones.
        // Completing it has to clear both.
        ASSERT_EQ(user->CurrentQuests.size(), c.started);
        EXPECT_EQ(user->CurrentRandomQuests.size(), c.started);
        EXPECT_TRUE(user->QuestsQueue.empty());
        if (c.started == 1) {
            const Quest& drawn = user->CurrentQuests[0];
            EXPECT_EQ(drawn.QuestData.QuestType, Type::Random);
            EXPECT_EQ(drawn.QuestData.Level, 66);
            // Not a second one on the same level.
            user->CheckForNewQuests(random);
            EXPECT_EQ(user->CurrentQuests.size(), 1u);
        }
    }
}

TEST_F(QuestRules, AScriptedQuestLeftToDoEndsTheRandomQuests) {
    // The definition of QuestTitle_59 is the last in the asset, so the pop_back() below takes
    // exactly that one out again.
    CompleteAllRegular();
    user->CompletedQuests.pop_back(); // the mine-cart quest, never given while the feature was off
    // The flag claims that nothing is left while one scripted quest is still open. The next check
    // has to notice this and take the flag back.
    user->AllRegularQuestsUsed = true;
    user->CurrentLevelNumber = 70;
    user->CheckForNewQuests();
    EXPECT_FALSE(user->AllRegularQuestsUsed);
    EXPECT_TRUE(user->CurrentRandomQuests.empty());
    // The open quest starts in the same call in which the flag is taken back, because its level 15
    // lies far below 70, and no random quest is drawn beside it.
    EXPECT_EQ(Names(user->CurrentQuests), (std::vector{Name::QuestTitle_59}));
}

// --- a won level and a rewarded quest

TEST_F(QuestRules, ProgressUpdateCreditsItemsAndBoardGoldWithoutCompleting) {
    // One quest with two requirements that are fed from different places: the diamonds from the
    // inventory, the gold from the level's board.
    QuestsSO::Quest collect =
        Definition(Name::QuestTitle_5, Giver::Rivive, 2, Req::CollectItems, 5, ItemType::diamond);
    // Copied from the first requirement, so only the item and the amount have to be changed.
    QuestsSO::QuestRequiredTask gold = collect.Requirements[0];
    gold.ItemType = ItemType::Gold;
    gold.Amount = 100;
    collect.Requirements.push_back(gold);
    Asset().Quests.push_back(collect);
    // A requirement of another kind takes nothing, whatever item its record names.
    Asset().Quests[1].Requirements[0].ItemType = ItemType::diamond;
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_5, false));
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_2, false));
    user->CurrentQuests[0].QuestData.Requirements[0].CurrentAmount = 2;
    // Six diamonds on top of a progress of 2 give 8, although the target is 5.
    user->InventoryItems.Set(ItemType::diamond, 6);
    // Keeps away from levels 7, 8 and 10, where the tutorial quests are finished by their level
    // alone.
    user->CurrentLevelNumber = 30;

    rw::profile::MatchLevelData level;
    level.Match3Gold = 250;
    user->QuestsProgressUpdate(level);

    const auto& tasks = user->CurrentQuests[0].QuestData.Requirements;
    EXPECT_EQ(tasks[0].CurrentAmount, 8); // past its target: the summary's merge clamps
    EXPECT_FALSE(tasks[0].Completed);
    // The whole 250 from the board is credited, not just the 100 asked for.
    EXPECT_EQ(tasks[1].CurrentAmount, 250);
    EXPECT_EQ(user->CurrentQuests[1].QuestData.Requirements[0].CurrentAmount, 0);
}

TEST_F(QuestRules, TutorialQuestsFinishOnTheirLevel) {
    // A tutorial quest is finished only when quest and level belong together: QuestTitle_2 on
    // level 7, QuestTitle_3 on 8 and QuestTitle_4 on 10. QuestTitle_2 on level 8 gets nothing.
    struct Case {
        int level;
        Name quest;
        bool finished;
    };
    for (const Case& c : {Case{7, Name::QuestTitle_2, true}, Case{8, Name::QuestTitle_2, false},
                          Case{8, Name::QuestTitle_3, true}, Case{10, Name::QuestTitle_4, true},
                          Case{10, Name::QuestTitle_1, false}}) {
        SCOPED_TRACE(c.level);
        user->CurrentQuests.clear();
        ASSERT_TRUE(user->AddQuest(c.quest, false));
        user->CurrentLevelNumber = c.level;
        // The board is empty, so any progress has to come from the level rule.
        user->QuestsProgressUpdate(rw::profile::MatchLevelData{});
        const auto& task = user->CurrentQuests[0].QuestData.Requirements[0];
        // Finishing sets the progress to the full amount, which is 3 here.
        EXPECT_EQ(task.CurrentAmount, c.finished ? task.Amount : 0);
    }
}

TEST_F(QuestRules, CompleteQuestMovesItToTheCompletedList) {
    for (Name name : {Name::QuestTitle_1, Name::QuestTitle_2}) {
        ASSERT_TRUE(user->AddQuest(name, false));
    }
    // Misuse changes nothing.
    log.ExpectWarning("Quest QuestTitle_4 not exists in CurrentQuests list");
    // This quest has its reward marked as achieved but is not running, so the first of the two
    // checks stops it.
    user->CompleteQuest(Current(Name::QuestTitle_4));
    log.ExpectWarning("QuestQuestTitle_1 reward was not achieved");
    // The opposite case: the quest is running, but its reward has not been claimed.
    user->CompleteQuest(user->CurrentQuests[0]);
    EXPECT_EQ(user->CurrentQuests.size(), 2u);

    // The caller may hand over the list's own entry.
    user->CurrentQuests[0].RewardAchieved = true;
    user->CompleteQuest(user->CurrentQuests[0]);
    EXPECT_EQ(Names(user->CurrentQuests), (std::vector{Name::QuestTitle_2}));
    // The name has to be taken from the quest before its entry is erased, because the argument
    // refers to that very entry.
    EXPECT_EQ(user->CompletedQuests, (std::vector{Name::QuestTitle_1}));
    EXPECT_FALSE(user->AllRegularQuestsUsed);

    // A regular quest completed twice is not listed twice.
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_1, false));
    log.ExpectWarning("Quest QuestTitle_1 already exists in CompletedQuests");
    user->CompleteQuest(Current(Name::QuestTitle_1));
    EXPECT_EQ(user->CompletedQuests, (std::vector{Name::QuestTitle_1}));

    // The last scripted quest switches the player to random quests.
    user->CompletedQuests = {Name::QuestTitle_1, Name::QuestTitle_3, Name::QuestTitle_4, Name::QuestTitle_62,
                             Name::QuestTitle_59};
    // The five names set above and this one make up all six definitions, which is the condition
    // for the switch to random quests.
    user->CompleteQuest(Current(Name::QuestTitle_2));
    EXPECT_TRUE(user->CurrentQuests.empty());
    EXPECT_TRUE(user->AllRegularQuestsUsed);
    EXPECT_TRUE(user->CheckQuestsCompleted(Type::Regular));
}

TEST_F(QuestRules, CompletingARandomQuestRecordsItsName) {
    CompleteAllRegular();
    user->AllRegularQuestsUsed = true;
    user->CurrentLevelNumber = 80;
    user->CheckForNewQuests();
    ASSERT_EQ(user->CurrentQuests.size(), 1u);
    // Copied before the completion, which removes the entry the name comes from.
    const Name drawn = user->CurrentQuests[0].QuestData.Name;

    user->CurrentQuests[0].RewardAchieved = true;
    user->CompleteQuest(user->CurrentQuests[0]);
    EXPECT_TRUE(user->CurrentQuests.empty());
    // Both lists have to be empty: a copy left among the random quests would still be found by
    // later lookups.
    EXPECT_TRUE(user->CurrentRandomQuests.empty());
    EXPECT_EQ(user->CompletedRandomQuests, (std::vector{drawn}));
    // The random quest's name goes into its own list. The list of scripted quests keeps its size,
    // so the check that they are all done still fits.
    EXPECT_EQ(user->CompletedQuests.size(), Asset().Quests.size());
}

TEST_F(QuestRules, NeedCheckClearedChipsForPieceKindsOnly) {
    // Starts below the first kind and runs well past the piece kinds, so both ends of the range 1
    // to 8 are checked from outside too.
    for (int kind = -1; kind <= 26; ++kind) {
        user->CurrentQuests.clear();
        // Changed in the definition before the quest is given, because AddQuest takes a copy.
        Asset().Quests[0].Requirements[0].RequirementType = static_cast<Req>(kind);
        ASSERT_TRUE(user->AddQuest(Name::QuestTitle_1, false));
        EXPECT_EQ(user->NeedCheckClearedChips(), kind >= 1 && kind <= 8) << kind;
    }
}

// --- random quests

// --- progress

TEST_F(QuestRules, ProgressIsClampedAtTheTargetAndCompletesOnlyAcceptedQuests) {
    // Progress has an upper limit only: 7 + 10 of 9 stops at 9, while 0 - 3 is kept as -3. An
    // amount of 0 is still evaluated, which turns 12 of 9 into a completed 9. A quest that was not
    // accepted stays as it was.
    struct Case {
        int before, target, amount;
        bool accepted;
        int after;
        bool completed;
    };
    for (const Case& c : {Case{7, 9, 10, true, 9, true}, Case{3, 9, 2, true, 5, false},
                          Case{12, 9, 0, true, 9, true}, // credited past the target beforehand
                          Case{9, 9, 0, true, 9, true}, Case{7, 9, 10, false, 7, false},
                          Case{0, 5, -3, true, -3, false}}) {
        user->CurrentQuests.clear();
        ASSERT_TRUE(user->AddQuest(Name::QuestTitle_1, false));
        Quest& quest = user->CurrentQuests[0];
        quest.Accepted = c.accepted;
        auto& task = quest.QuestData.Requirements[0];
        task.Amount = c.target;
        task.CurrentAmount = c.before;
        // Takes no profile and so works on the root object's player, which is the one the test
        // prepared.
        Quest::OnQuestUpdateEvent(Req::CompleteLevels, c.amount);
        EXPECT_EQ(task.CurrentAmount, c.after) << c.before << "+" << c.amount << " of " << c.target;
        EXPECT_EQ(task.Completed, c.completed) << c.before << "+" << c.amount;
        EXPECT_EQ(Quest::CheckCurrentCompletedQuests(), c.completed);
    }
    // A completed requirement takes nothing more; another kind is not touched.
    auto& task = user->CurrentQuests[0].QuestData.Requirements[0];
    user->CurrentQuests[0].Accepted = true;
    // The last case left -3 of 5, so this gives 7, stops at 5 and completes the requirement. The
    // -4 that follows must not lower it again.
    Quest::OnQuestUpdateEvent(Req::CompleteLevels, 10);
    Quest::OnQuestUpdateEvent(Req::CompleteLevels, -4);
    EXPECT_EQ(task.CurrentAmount, task.Amount);
    Quest::OnQuestUpdateEvent(Req::Create_X_Match4, 100);
    EXPECT_TRUE(task.Completed);
}

TEST_F(QuestRules, AWonLevelsCountsAndCreditedItemsCompleteTheRequirements) {
    user->CurrentLevelNumber = 20;
    // Replaces the level quest with one for 3 gold, so the CompleteLevels count added below finds
    // no requirement to go to.
    Asset().Quests[0] = Definition(Name::QuestTitle_1, Giver::Roslyn, 4, Req::CollectItems, 3, ItemType::Gold);
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_1, false));
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_2, false)); // match-4 of 3
    for (Quest& quest : user->CurrentQuests) {
        // Counts are merged into accepted quests only; without this the match-4 requirement would
        // stay at 0.
        quest.Accepted = true;
    }
    rw::profile::MatchLevelData level;
    level.Match3Gold = 40; // credited to the gold requirement, past its target
    // Counts are kept per kind of requirement during the level and handed to the quests when it is
    // over.
    level.TempQuestRequirements.Add(Req::Create_X_Match4, 2);
    level.TempQuestRequirements.Add(Req::CompleteLevels, 1);
    // The order matters: this call credits the 40 gold without a limit, and the merge after it
    // brings the 40 down to the target 3 and marks the requirement as completed.
    user->QuestsProgressUpdate(level);
    Quest::MergeLevelCounts(level.TempQuestRequirements, *user);

    const auto& gold = user->CurrentQuests[0].QuestData.Requirements[0];
    EXPECT_EQ(gold.CurrentAmount, 3);
    EXPECT_TRUE(gold.Completed);
    const auto& match4 = user->CurrentQuests[1].QuestData.Requirements[0];
    // 2 of 3, so this quest stays open while the gold quest is done.
    EXPECT_EQ(match4.CurrentAmount, 2);
    EXPECT_FALSE(match4.Completed);
    // One finished quest is enough for a yes.
    EXPECT_TRUE(Quest::CheckCurrentCompletedQuests());
}

TEST_F(QuestRules, RandomRewardAmountScalesWithTheTotal) {
    // The gold cases run from 1000 at the lower bound to 2000 at the upper: 7 lies halfway between
    // 4 and 10 and gives 1500. With equal bounds, 5 to 5, the result is 1000, so the empty range
    // must not be divided by.
    struct Case {
        Reward kind;
        int total, min, max, amount;
    };
    // Fixed here so that the expected 8 gems do not depend on the default multiplier.
    Tuning().gems_get_quests_reward = 2;
    for (const Case& c :
         {Case{Reward::Gold, 7, 4, 10, 1500}, Case{Reward::Gold, 10, 4, 10, 2000},
          Case{Reward::Gold, 5, 5, 5, 1000}, Case{Reward::Gem, 10, 0, 10, 8}, Case{Reward::Boots, 3, 2, 4, 1},
          Case{Reward::Hay, 4, 2, 4, 3}, Case{Reward::SlotToken, 4, 2, 4, 0}}) {
        EXPECT_EQ(Quest::GetRandomQuestRewardAmount(c.kind, c.total, c.min, c.max), c.amount)
            << rw::profile::EnumName(c.kind) << " " << c.total;
    }
}

TEST_F(QuestRules, RandomCollectQuestsNameDistinctItemsWithinTheBounds) {
    // Leaves a single template, so each draw has to come from it.
    Asset().RandomizedQuests = {Template(Name::QuestTitle_51, Giver::Viggo, Req::CollectItems, 1, 4, 12)};
    eng::Random random(11);
    for (int draw = 0; draw < 200; ++draw) {
        user->CompletedRandomQuests.clear();
        std::optional<Quest> quest = Quest::CreateNewRandomQuest(*user, random);
        ASSERT_TRUE(quest);
        const auto& tasks = quest->QuestData.Requirements;
        ASSERT_GE(tasks.size(), 1u);
        ASSERT_LE(tasks.size(), 4u);
        std::set<ItemType> kinds;
        int total = 0;
        for (const auto& task : tasks) {
            const int item = static_cast<int>(task.ItemType);
            // Only item numbers in these two ranges may be asked for.
            EXPECT_TRUE((item >= 6 && item <= 23) || (item >= 100 && item <= 128)) << item;
            EXPECT_GE(task.Amount, 1);
            EXPECT_LE(task.Amount, 5);
            // A set drops repeated items, so its size equals the number of tasks only when the
            // items are distinct.
            kinds.insert(task.ItemType);
            total += task.Amount;
        }
        EXPECT_EQ(kinds.size(), tasks.size());
        // The template's bounds apply to the sum over all tasks, not to the single task, which has
        // its own range of 1 to 5.
        EXPECT_GE(total, 4);
        EXPECT_LE(total, 12);
        EXPECT_FALSE(quest->Accepted);
        EXPECT_EQ(quest->QuestData.RewardSpriteID, Quest::GetRewardSpriteName(quest->QuestData.RewardItem));
    }
}

TEST_F(QuestRules, TheMineBlockIsDrawnOnlyOnceTheMineHasDugEnough) {
    eng::Random random(3);
    // Thelia and Viggo are busy, so the mine block is the only template left to draw.
    for (Name name : {Name::QuestTitle_62, Name::QuestTitle_59}) {
        ASSERT_TRUE(user->AddQuest(name, false));
    }
    log.ExpectWarning("No random quest template can be drawn now");
    // The mined total and the gold still in the carts are added up: 59000 + 999 is one short of
    // 60000, and the next gold piece reaches it.
    user->MinedGoldTotal = 59000;
    user->MiningCartsCurrentGold = 999;
    EXPECT_FALSE(Quest::CreateNewRandomQuest(*user, random));

    user->MiningCartsCurrentGold = 1000;
    std::optional<Quest> quest = Quest::CreateNewRandomQuest(*user, random);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->QuestData.Name, Name::QuestTitle_61);
    EXPECT_EQ(quest->QuestData.RewardItem, Reward::MineSpeedRestore);
    EXPECT_EQ(quest->QuestData.RewardAmount, 1);
    EXPECT_EQ(quest->QuestData.RewardSpriteID, "OB_pickaxe");

    // After the first block the remote threshold for the next ones applies.
    user->FirstMineBlockTriggered = true;
    Tuning().MineBlockDiggedGoldNeeded = 90000;
    // 60000 was enough for the first block but lies below the 90000 that now applies.
    EXPECT_FALSE(Quest::CanUseRandomQuest(Name::QuestTitle_61, *user));
    // This is true even though Thelia is busy, so a free giver is not part of this check; the
    // drawing looks at that separately.
    EXPECT_TRUE(Quest::CanUseRandomQuest(Name::QuestTitle_50, *user));
}

TEST_F(QuestRules, ThePoolOfRandomQuestsStartsOverWhenUsedUp) {
    // Three templates: two completed and one quest current leave none, so the pool refills.
    user->CompletedRandomQuests = {Name::QuestTitle_50, Name::QuestTitle_51};
    ASSERT_TRUE(user->AddQuest(Name::QuestTitle_4, false)); // Harlan, the mine block's giver
    eng::Random random(5);
    std::optional<Quest> quest = Quest::CreateNewRandomQuest(*user, random);
    ASSERT_TRUE(quest);
    // The refill shows as an empty list: the two completed names are forgotten and can be drawn
    // again.
    EXPECT_TRUE(user->CompletedRandomQuests.empty());
    // Harlan still has a quest running, and a refilled pool does not lift that rule.
    EXPECT_NE(quest->QuestData.Giver, Giver::Harlan);

    // Only completed ones are left out while the pool lasts.
    user->CurrentQuests.clear();
    user->CompletedRandomQuests = {Name::QuestTitle_50};
    for (int draw = 0; draw < 50; ++draw) {
        // QuestTitle_50 is completed and QuestTitle_61 still lacks its gold, which leaves
        // QuestTitle_51 for each of the 50 draws.
        quest = Quest::CreateNewRandomQuest(*user, random);
        ASSERT_TRUE(quest);
        EXPECT_NE(quest->QuestData.Name, Name::QuestTitle_50);
        EXPECT_NE(quest->QuestData.Name, Name::QuestTitle_61); // the mine has dug nothing
    }
}

TEST_F(QuestRules, NoDrawableTemplateStartsNothingInsteadOfDrawingForever) {
    // A template without weight, and collect bounds that four kinds of five items cannot meet.
    Asset().RandomizedQuests = {Template(Name::QuestTitle_50, Giver::Roslyn, Req::Destroy_X_Crates, 0, 1, 3),
                                Template(Name::QuestTitle_51, Giver::Viggo, Req::CollectItems, 10, 21, 30)};
    // Together with the flag and level 70 this meets the conditions for a random quest, so nothing
    // but the templates can prevent one.
    CompleteAllRegular();
    user->AllRegularQuestsUsed = true;
    user->CurrentLevelNumber = 70;

    log.ExpectWarning("No random quest template can be drawn now");
    user->CheckForNewQuests();
    EXPECT_TRUE(log.Contains("No random quest template can be drawn now"));
    EXPECT_TRUE(user->CurrentQuests.empty());
    EXPECT_TRUE(user->CurrentRandomQuests.empty());
}

// --- the shipped asset

class ShippedQuests : public QuestRules {
protected:
    void SetUp() override {
        // The base has to run first: it creates the GameData object that Asset() refers to, and
        // its small quest list is then replaced by the loaded one.
        QuestRules::SetUp();
        // The asset root is one setting for the whole program, so the old value is kept and put
        // back in TearDown.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        // A failed assertion in SetUp makes GoogleTest skip the test body, so the checks do not
        // run on the small test asset by mistake.
        ASSERT_TRUE(rw::profile::GameData::LoadDataAsset(rw::profile::GameData::QuestsPath, Asset()));
    }
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        QuestRules::TearDown();
    }

private:
    std::filesystem::path _savedRoot;
};

TEST_F(ShippedQuests, EveryQuestIsGivenOnceAndRandomQuestsFollow) {
    const QuestsSO& asset = Asset();
    // One set for both lists, so a random quest may not share its name with a scripted one either.
    std::set<Name> names;
    for (const auto& q : asset.Quests) {
        EXPECT_TRUE(names.insert(q.Name).second) << rw::profile::EnumName(q.Name);
    }
    for (const auto& t : asset.RandomizedQuests) {
        EXPECT_TRUE(names.insert(t.Name).second) << rw::profile::EnumName(t.Name);
        // A template with weight 0 could not be drawn.
        EXPECT_GT(t.RandomQuestWeight, 0);
        EXPECT_LE(t.MinRequiredItemsCount, t.MaxRequiredItemsCount);
        if (t.Requirements == Req::CollectItems) {
            // Four kinds of at most five items make 20, so a higher minimum could not be met.
            EXPECT_LE(t.MinRequiredItemsCount, 20);
        }
    }

    // A player who claims every quest at once, level after level.
    eng::Random random(2024);
    std::map<Name, int> givenOnLevel;
    for (int level = 1; level <= 160; ++level) {
        user->CurrentLevelNumber = level;
        user->CheckForNewQuests(random);
        for (const Quest& quest : user->CurrentQuests) {
            // emplace leaves an existing entry alone, so the map keeps the first level on which a
            // quest was running.
            givenOnLevel.emplace(quest.QuestData.Name, level);
        }
        // Takes the front entry until the list is empty. This ends because CompleteQuest removes a
        // quest once its reward is marked as achieved.
        while (!user->CurrentQuests.empty()) {
            user->CurrentQuests[0].RewardAchieved = true;
            user->CompleteQuest(user->CurrentQuests[0]);
        }
    }
    // The tutorial quests are running by the levels that finish them.
    EXPECT_LE(givenOnLevel.at(Name::QuestTitle_2), 7);
    // at() throws when the quest was never given, so a missing quest makes the test fail instead
    // of passing as level 0.
    EXPECT_LE(givenOnLevel.at(Name::QuestTitle_3), 8);
    EXPECT_LE(givenOnLevel.at(Name::QuestTitle_4), 10);
    EXPECT_GE(givenOnLevel.at(Name::QuestTitle_62), 23); // bingo after its remote start level
    // Each scripted quest has been completed once: a skipped one would make the list shorter than
    // the asset.
    EXPECT_EQ(user->CompletedQuests.size(), asset.Quests.size());
    EXPECT_TRUE(user->AllRegularQuestsUsed);
    EXPECT_TRUE(user->QuestsQueue.empty());
    // Shows that the random quests took over after the scripted ones within the 160 levels.
    EXPECT_FALSE(user->CompletedRandomQuests.empty());
}

} // namespace
