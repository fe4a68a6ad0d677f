// The sequence docks built from their shipped templates: the HUD dock starting over on a
// mismatch while a battle dock keeps its progress, the seeded pot paid into the level's gold,
// a battle completion's single attack, the kinds drawn only from what the board spawns, a
// restored battle lighting its slots, and the developer key.

#include "hud/SequenceDock.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "hud/BattleHudTemplates.h"
#include "profile/Consts.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::hud::SequenceDock;
using rw::profile::BattleData;
using rw::profile::BattlePlayer;
using rw::profile::BoardType;
using rw::profile::ChipType;
using rw::profile::Consts;
namespace Keys = rw::core::EventKeys;

// Builds sequence docks from their prefab templates and drives them through the global event
// manager, checking both what the docks show and what they write into the level record. A test
// first fills the level's areas and saved sequence, then instantiates a dock, because the dock
// takes over the state it finds. Battle docks also need the board change event that BattleDock
// raises before they have data. After that the tests raise match events, which the docks answer at
// once, and advance time in steps of kDt for the parts that are delayed. Random draws come from
// one seeded rules stream, so results repeat from run to run.
constexpr float kDt = 0.01f;
// Five different kinds, one per slot, so a match can light at most the one slot that is due. Skull
// is left out and serves as the kind that fits nowhere. The length has to equal SEQUENCE_LENGTH,
// since tests index this list by slot.
const std::vector<ChipType> kSequence = {ChipType::Food, ChipType::Wood, ChipType::Stone, ChipType::Shield,
                                         ChipType::Eye};

class SequenceDockTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the registry contents and the session
        // that Level() reaches into below.
        ScoreFixture::SetUp();
        rw::hud::RegisterBattleHudComponents(registry);
        // This is a process-wide pointer to a member of the fixture, so TearDown has to clear it
        // before the registry is destroyed.
        rw::hud::SetBattleHudTemplateRegistry(&registry);
        // The handler is tied to the address of attacks and is not removed by hand. The base
        // TearDown clears all subscriptions while the vector still exists.
        EventManager::OnAttackInBattle += rw::core::MethodContainer(
            &attacks, [this](const rw::core::EventDataPtr& data) { attacks.push_back(data); });
        AddArea(0, BoardType::Normal, 0);
        Level().ActiveArea = 0;
        Level().Initialized = true;
        eng::Random::Rules().Seed(23);
    }
    void TearDown() override {
        rw::hud::SetBattleHudTemplateRegistry(nullptr);
        ScoreFixture::TearDown();
    }

    // The battle record is built from the player's current level number, so a test that cares
    // about the level has to set it before adding a battle area. Other board types get no battle
    // data.
    void AddArea(int index, BoardType type, int chipsSet) {
        rw::profile::FieldAreaData area;
        area.Index = index;
        area.BoardType = type;
        area.ChipsSet = chipsSet;
        if (type == BoardType::Battle) {
            area.BattleData = BattleData::ForBattleArea(Player().CurrentLevelNumber,
                                                        rw::profile::BattleEnemyLogicDifficult::Normal);
        }
        Level().AreaData.Set(index, area);
    }
    // Adding 0.5 rounds to the nearest whole step, because a float quotient a hair under the whole
    // number would otherwise lose a step. Wait(1.3f) gives 130 steps.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    // The side is assigned after instantiation but before the two steps, so the dock's first
    // frames already see it. A template that fails to load is reported here and returned as null,
    // and callers have to assert on the result.
    SequenceDock* MakeDock(const char* path, BattlePlayer side) {
        eng::GameObject* object = eng::Templates::Instantiate(path, window, registry);
        EXPECT_NE(object, nullptr) << path;
        if (!object) {
            return nullptr;
        }
        auto* dock = object->GetComponent<SequenceDock>();
        dock->PlayerDependency = side;
        Step(2, kDt);
        return dock;
    }
    SequenceDock* HudDock() {
        return MakeDock("Prefabs/UI/match_3_main_menu/SequenceDock", BattlePlayer::None);
    }
    // A battle on area 1, active, with the camera just arrived; the docks bound to it.
    void StartBattle(BattlePlayer onTurn) {
        // Area 1 gets chip set 2, the row KindsComeOnlyFromWhatTheBoardSpawns reads for its battle
        // cases. The turn is written last because AddArea stores a new battle record.
        AddArea(1, BoardType::Battle, 2);
        Level().ActiveArea = 1;
        Level().AreaData[1].BattleData.ActiveBattlePlayer = onTurn;
    }
    // Needs StartBattle first, since the event names area 1. It is raised after the dock exists
    // because the dock gets its data by hearing it. The event is global, so docks built earlier
    // hear it again when a second one is made.
    SequenceDock* BattleDock(BattlePlayer side) {
        SequenceDock* dock = MakeDock("Prefabs/UI/match_3_main_menu/BattleSequenceDock", side);
        auto data = std::make_shared<EventData>("OnChangeBoardUIEvent");
        data->Set(Keys::UpdateBoardUI, true).Set(Keys::BoardType, BoardType::Battle).Set(Keys::areaIndex, 1);
        EventManager::Current().CallOnChangeBoardUIEvent(data);
        Step(1, kDt);
        return dock;
    }
    static void Match(ChipType a, ChipType b) {
        auto data = std::make_shared<EventData>("OnMatchSwapEvent");
        data->Set(Keys::typeA, a).Set(Keys::typeB, b);
        EventManager::Current().CallOnMatchSwapEvent(data);
    }
    // Reads the glow each slot is heading for, not what is drawn at the moment, so a test can
    // check it right after Match without stepping time. Indices come out in ascending order.
    static std::vector<int> Lit(const SequenceDock* dock) {
        std::vector<int> lit;
        for (int i = 0; i < SequenceDock::SEQUENCE_LENGTH; ++i) {
            if (dock->glowTarget(i) > 0.5f) {
                lit.push_back(i);
            }
        }
        return lit;
    }
    int Attacks() const { return static_cast<int>(attacks.size()); }

    // Holds the event data itself, so damage and stun can be read after the attack was raised. The
    // vector's address also identifies the subscription made in SetUp.
    std::vector<rw::core::EventDataPtr> attacks;
};

TEST_F(SequenceDockTest, AMismatchStartsTheHudDockOverWhileABattleDockKeepsItsProgress) {
    // Food, Wood, then Eye out of turn: the HUD dock is back at the first kind with the same
    // five, a battle dock still has its two lit.
    Level().SequenceData.Sequence = kSequence;
    // The saved sequence is filled before the dock is made, and the dock adopts it instead of
    // drawing its own. The HUD dock stays alive through the battle half of the test, which is what
    // lets the last checks prove that it ignores those matches.
    SequenceDock* hud = HudDock();
    ASSERT_TRUE(hud && hud->initialized());
    EXPECT_EQ(hud->shownKind(0), ChipType::Food) << "the first kind in the lowest slot";
    // Slot index and object name do not agree: index 0 is the object named 4.
    EXPECT_EQ(hud->Slots[0]->name(), "4");
    Match(ChipType::Skull, ChipType::Food); // either kind of a match counts
    Match(ChipType::Wood, ChipType::Wood);
    EXPECT_EQ(Level().SequenceData.Activated, 2);
    EXPECT_EQ(Lit(hud), (std::vector<int>{0, 1}));
    EXPECT_EQ(hud->markerSlot(), 2);
    // Stone is due as the third kind, so Eye, the fifth, is a mismatch: the count falls from 2 to
    // 0 while the five kinds stay.
    Match(ChipType::Eye, ChipType::Eye);
    EXPECT_EQ(Level().SequenceData.Activated, 0);
    EXPECT_EQ(Level().SequenceData.Sequence, kSequence);
    EXPECT_TRUE(Lit(hud).empty());
    EXPECT_EQ(hud->markerSlot(), 0);
    EXPECT_EQ(Count("sound sequence_match_1"), 1);
    EXPECT_EQ(Count("sound sequence_match_2"), 1);

    StartBattle(BattlePlayer::Player);
    // The saved fields have to be in place before BattleDock, because binding copies them into the
    // live sequence.
    Level().AreaData[1].BattleData.SeqPlayer = kSequence;
    Level().AreaData[1].BattleData.ActivatedPlayer = 0;
    SequenceDock* battle = BattleDock(BattlePlayer::Player);
    ASSERT_TRUE(battle && battle->Data());
    Match(ChipType::Food, ChipType::Food);
    Match(ChipType::Wood, ChipType::Wood);
    Match(ChipType::Eye, ChipType::Eye);
    const BattleData& record = Level().AreaData[1].BattleData;
    EXPECT_EQ(record.SequencePlayer.Activated, 2);
    EXPECT_EQ(record.ActivatedPlayer, 2) << "the saved copy follows";
    EXPECT_EQ(Lit(battle), (std::vector<int>{0, 1}));
    EXPECT_EQ(Level().SequenceData.Activated, 0) << "the HUD dock ignores a battle board's matches";
    EXPECT_FALSE(record.IsAllowExit()) << "a match resolving on a battle board keeps the player there";
}

// Covers the pot's range and repeatability first, then one completed sequence over time: no gold
// at 0.2 s, paid by 0.3 s, redrawn by 1.6 s, and still paid once at 5.6 s.
TEST_F(SequenceDockTest, ACompletedHudSequencePaysItsSeededPotAndLocksUntilTheNextDraw) {
    std::set<int> pots;
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        eng::Random::Rules().Seed(static_cast<uint64_t>(seed));
        const int pot = SequenceDock::GetResourceCountForPot();
        EXPECT_GE(pot, Consts::SEQUENCE_REWARD_MIN);
        EXPECT_LE(pot, Consts::SEQUENCE_REWARD_MAX);
        pots.insert(pot);
        eng::Random::Rules().Seed(static_cast<uint64_t>(seed));
        EXPECT_EQ(SequenceDock::GetResourceCountForPot(), pot) << "the same seed, the same pot";
    }
    EXPECT_GT(pots.size(), 2u);

    Level().SequenceData.Sequence = kSequence;
    SequenceDock* hud = HudDock();
    ASSERT_NE(hud, nullptr);
    eng::Random::Rules().Seed(4);
    // Predicts the payment by drawing the first pot of seed 4 and then seeding 4 again. This holds
    // as long as the dock's pot is the first thing taken from the rules stream after the reseed.
    // Another draw before it would shift the amount.
    const int expected = SequenceDock::GetResourceCountForPot();
    eng::Random::Rules().Seed(4);
    const int before = Level().Match3Gold;
    for (ChipType kind : kSequence) {
        Match(kind, kind);
    }
    EXPECT_EQ(Count("sound sequence_complete"), 1);
    EXPECT_TRUE(hud->lockedForResetting());
    const eng::GameObject* complete = hud->gameObject().FindChild("CompleteGroup/CompleteText");
    ASSERT_NE(complete, nullptr);
    const eng::Text* said = complete->GetComponent<eng::Text>();
    EXPECT_EQ(said->VisibleText(), said->text) << "the completion message is shown whole";
    // Food would be the kind due if the count had already restarted, so a count still at 5 shows
    // that the lock holds.
    Match(kSequence[0], kSequence[0]);
    EXPECT_EQ(Level().SequenceData.Activated, 5) << "matches before the next draw are ignored";
    Wait(0.2f);
    EXPECT_EQ(Level().Match3Gold, before) << "paid once the pot has popped in";
    Wait(0.1f);
    EXPECT_EQ(Level().Match3Gold, before + expected);
    Wait(1.3f);
    EXPECT_FALSE(hud->lockedForResetting()) << "a new sequence 1.5 s after the completion";
    EXPECT_EQ(Level().SequenceData.Activated, 0);
    EXPECT_EQ(Level().SequenceData.Sequence.size(), 5u);
    Wait(4.0f);
    EXPECT_EQ(Level().Match3Gold, before + expected) << "paid once";
    EXPECT_EQ(Attacks(), 0);
}

TEST_F(SequenceDockTest, ABattleSequenceAttacksOnceAndCountsOnlyTheSideOnTurn) {
    StartBattle(BattlePlayer::Enemy);
    // This reference points into area 1's record, so the area must not be added again while the
    // test uses it.
    BattleData& record = Level().AreaData[1].BattleData;
    record.SeqPlayer = kSequence;
    record.ActivatedPlayer = 0;
    record.SeqEnemy = kSequence;
    record.ActivatedEnemy = 0;
    SequenceDock* player = BattleDock(BattlePlayer::Player);
    SequenceDock* enemy = BattleDock(BattlePlayer::Enemy);
    ASSERT_TRUE(player && enemy);
    for (ChipType kind : kSequence) {
        Match(kind, kind);
    }
    EXPECT_EQ(record.SequenceEnemy.Activated, 5);
    EXPECT_EQ(record.SequencePlayer.Activated, 0) << "the player's dock waits for the player's turn";
    // No time has passed since the fifth match, so the attack is raised inside that match's
    // handling. The check is an assert because the next lines read element 0.
    ASSERT_EQ(Attacks(), 1);
    EXPECT_FLOAT_EQ(attacks[0]->Get<float>(Keys::damage), 20.0f);
    EXPECT_FALSE(attacks[0]->Get<bool>(Keys::stun));
    EXPECT_EQ(Count("sound sequence_complete"), 0) << "no pot in a battle";
    Wait(1.6f);
    EXPECT_EQ(record.SequenceEnemy.Activated, 0) << "drawn afresh";
    EXPECT_EQ(record.SeqEnemy.size(), 5u);
    EXPECT_EQ(record.ActivatedEnemy, 0);

    // A replay starts both over with their kinds.
    Match(record.SequenceEnemy.Next(), ChipType::None);
    // Taken as a copy, because the record itself is what the restart could change. The restart
    // drops the count from 1 to 0 and leaves the kinds alone, whereas a completion draws new ones.
    const std::vector<ChipType> kinds = record.SeqEnemy;
    auto restart = std::make_shared<EventData>("OnUpdateBattleProgress");
    restart->Set(Keys::isrestart, true);
    EventManager::Current().CallOnUpdateBattleProgress(restart);
    EXPECT_EQ(record.SequenceEnemy.Activated, 0);
    EXPECT_EQ(record.SeqEnemy, kinds);
    EXPECT_EQ(Attacks(), 1);
}

TEST_F(SequenceDockTest, KindsComeOnlyFromWhatTheBoardSpawns) {
    // Up to level 275 the boards spawn the first four kinds of a set, above it all five: a
    // sequence never asks for the kind that would not come, on a normal board (with a second
    // normal area opened) or in a battle.
    const struct {
        int level;
        bool battle;
        // How many leading entries of a chip set row count as spawned at that level.
        int columns;
    } cases[] = {{200, false, 4}, {300, false, 5}, {200, true, 4}, {300, true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.battle ? " battle" : " normal"));
        Player().CurrentLevelNumber = c.level;
        // Emptied so that areas of the previous pass, such as its battle board, do not carry over.
        Level().AreaData = {};
        AddArea(0, BoardType::Normal, 0);
        AddArea(2, BoardType::Normal, 1);
        AddArea(1, BoardType::Normal, 3);
        rw::profile::ObstacleUnlockingData opened;
        opened.Id = 1;
        opened.Unlocked = true;
        // The unlocked obstacle with id 1 opens area 1, so chip set 3 joins set 0. Area 2 has no
        // such record and stays closed, which keeps set 1 out of the allowed kinds.
        Level().ObstaclesData.Set(1, opened);
        std::set<ChipType> allowed;
        SequenceDock* dock = nullptr;
        if (c.battle) {
            StartBattle(BattlePlayer::Player);
            for (int col = 0; col < c.columns; ++col) {
                allowed.insert(static_cast<ChipType>(Consts::CHIPS_SETS[2][static_cast<size_t>(col)]));
            }
            dock = BattleDock(BattlePlayer::Player);
        } else {
            Level().ActiveArea = 0;
            for (int set : {0, 3}) {
                for (int col = 0; col < c.columns; ++col) {
                    allowed.insert(static_cast<ChipType>(
                        Consts::CHIPS_SETS[static_cast<size_t>(set)][static_cast<size_t>(col)]));
                }
            }
            Level().SequenceData = {};
            dock = HudDock();
        }
        ASSERT_TRUE(dock && dock->Data());
        std::set<ChipType> seen;
        // Sixty draws of five give 300 kinds, enough for each of the four to ten allowed ones to
        // turn up, and the seed from SetUp keeps the outcome the same on each run.
        for (int draw = 0; draw < 60; ++draw) {
            dock->InitSequence(false);
            for (ChipType kind : dock->Data()->Sequence) {
                EXPECT_TRUE(allowed.contains(kind)) << "kind " << static_cast<int>(kind);
                seen.insert(kind);
            }
        }
        EXPECT_EQ(seen, allowed) << "every spawned kind turns up, the closed area's never";
        // The old dock has to be gone before the next pass, or it would go on hearing the events
        // meant for the new one. The step lets the removal finish.
        eng::Engine::Current().Destroy(&dock->gameObject());
        Step(1, kDt);
    }
}

// A level resumed on its battle board draws the HUD's sequence there: it must still ask for the
// first board's kinds, since it counts no match in the battle and keeps its kinds until completed.
TEST_F(SequenceDockTest, TheHudDockDrawnOnABattleBoardAsksForTheFirstBoardsKinds) {
    Player().CurrentLevelNumber = 13;
    // The battle board, with chip set 2, is active before the dock is made. The allowed kinds
    // below still come from row 0, the set of area 0.
    StartBattle(BattlePlayer::Player);
    Level().SequenceData = {};
    SequenceDock* dock = HudDock();
    ASSERT_TRUE(dock && dock->Data());
    std::set<ChipType> allowed;
    for (int col = 0; col < 4; ++col) {
        allowed.insert(static_cast<ChipType>(Consts::CHIPS_SETS[0][static_cast<size_t>(col)]));
    }
    for (int draw = 0; draw < 20; ++draw) {
        dock->InitSequence(false);
        for (ChipType kind : dock->Data()->Sequence) {
            EXPECT_TRUE(allowed.contains(kind)) << "kind " << static_cast<int>(kind);
        }
    }
}

TEST_F(SequenceDockTest, ARestoredBattleLightsItsMatchedSlots) {
    const struct {
        int activated;
        std::vector<int> lit;
        // The slot due next. With five matched there is none left, so the marker rests at 0, the
        // same as for a sequence not yet begun.
        int marker;
    } cases[] = {{2, {0, 1}, 2}, {5, {0, 1, 2, 3, 4}, 0}, {0, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activated);
        StartBattle(BattlePlayer::Player);
        // Taken anew in each pass, after StartBattle has put a new record on area 1.
        BattleData& record = Level().AreaData[1].BattleData;
        record.SeqPlayer = kSequence;
        record.ActivatedPlayer = c.activated;
        SequenceDock* dock = BattleDock(BattlePlayer::Player);
        ASSERT_TRUE(dock && dock->Data());
        EXPECT_EQ(record.SequencePlayer.Sequence, kSequence) << "the saved kinds, not a new draw";
        EXPECT_EQ(Lit(dock), c.lit);
        EXPECT_EQ(dock->markerSlot(), c.marker);
        for (int i = 0; i < SequenceDock::SEQUENCE_LENGTH; ++i) {
            EXPECT_EQ(dock->shownKind(i), kSequence[static_cast<size_t>(i)]);
        }
        eng::Engine::Current().Destroy(&dock->gameObject());
        Step(1, kDt);
    }
}

TEST_F(SequenceDockTest, TheDeveloperKeyMatchesTheNextKindOnlyInDeveloperBuilds) {
    Level().SequenceData.Sequence = kSequence;
    SequenceDock* hud = HudDock();
    ASSERT_NE(hud, nullptr);
    // The key is held for one frame and released in the next. A developer build has to count this
    // as a single match, not one per frame.
    engine().input().KeyDown(eng::Key::S);
    Step(1, kDt);
    engine().input().KeyUp(eng::Key::S);
    Step(1, kDt);
#if RUNEWICK_DEV_TOOLS
    EXPECT_EQ(Level().SequenceData.Activated, 1);
#else
    EXPECT_EQ(Level().SequenceData.Activated, 0) << "a player's build has no such key";
#endif
}

} // namespace
