/*
 * Implements the rules behind the level records: star thresholds, the badge check, battle
 * opponents, obstacle unlocking and the reset of the running level. MatchLevelData::InitData
 * blanks the record first; the board then fills the areas and counters that ActiveAreaData,
 * CheckBadge and CavesWereVisited read. Battles reach into the player's profile, because the
 * opponent drawn last is remembered there for the next draw.
 */
#include "profile/BoardRecords.h"

#include "engine/core/Random.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::profile {

// A target of 1500 gives 970, 1200 and 1500; 0 or a negative one falls back to 2000 and gives
// 1300, 1600 and 2000.
ScoresData::ScoresData(int scores) {
    const int s = scores > 0 ? scores : DefaultTargetScore;
    // Single precision with the product first, so that the thresholds land on the same tens
    // as the balance designers' sheet (1234 gives 800 and 980).
    const auto roundedDownToTens = [](float value) { return static_cast<int>(value / 10.0f) * 10; };
    const float target = static_cast<float>(s);
    // The last threshold uses the integer, not the float, so a large target stays exact and is not
    // rounded to tens.
    StarPointsNeeded = {roundedDownToTens(target * 0.65f), roundedDownToTens(target * 0.8f), s};
}

void BadgeStatistic::InitData() {
    TrasureChestsTotal = 0;
    TrasureChestsOpened = 0;
    TotalDirt = 0;
    ClearedCratesAndDirt = 0;
    TotalCratesAndDirt = 0;
    ClearedLevelTiles = 0;
    TotalLevelTiles = 0;
    TotalItems = 0;
    TotalCollectibleItems = 0;
    CollectedItems = 0;
    ItemsInStonesTotal = 0;
    ItemsInStonesCollected = 0;
    Badge = false;
    AllCleared = false;
    TriggeredBadge = false;
    Finished = false;
    TriggeredLevelTilesCleared = false;
    TotalChains = 0;
    ClearedChains = 0;
    TotalIronBars = 0;
    ClearedIronBars = 0;
    GroundTilesTotal = 0;
    GroundTilesCollected = 0;
    totalFogTiles = 0;
    clearedFogTiles = 0;
    // Differs from the NotVisited of a newly made record, so resetting and default construction
    // are not interchangeable.
    CaveState = ECaveState::Completed;
}

void BadgeStatistic::CheckBadge(const std::function<bool(bool)>& isClearedAll, bool global,
                                bool levelFinished) {
    const bool wasAllCleared = AllCleared;
    // Totals of zero pass, so a level without chests is not held back by them.
    bool badge = ClearedLevelTiles >= TotalLevelTiles && TrasureChestsOpened >= TrasureChestsTotal &&
                 ItemsInStonesCollected >= ItemsInStonesTotal && ClearedCratesAndDirt >= TotalCratesAndDirt;
    if (badge) {
        // An empty callback counts as not cleared; calling it would throw.
        badge = isClearedAll && isClearedAll(global);
    }
    Badge = badge;
    AllCleared = badge;
    // Losing the badge triggers as well as gaining it. With the badge held and unfinished, every
    // global check raises the flag again, while an area check does not.
    if (badge != wasAllCleared || (wasAllCleared && global && !levelFinished)) {
        TriggeredBadge = true;
    }
}

// Fields not set here keep their defaults, so the sequences start empty and the activated counts
// at -1.
BattleData BattleData::ForBattleArea(int levelNumber, BattleEnemyLogicDifficult enemySkill) {
    BattleData data;
    data.IsBattle = true;
    data.Finished = false;
    data._allowExit = AllowExitType::Allow;
    data.PlayerMeter = FullMeter;
    data.EnemyMeter = FullMeter;
    data.PlayerMeterFull = FullMeter;
    data.EnemyMeterFull = FullMeter;
    data.ActiveBattlePlayer = BattlePlayer::Player;
    data.OpponentSkipsNextMove = false;
    data.needHints = levelNumber == BattleTutorialLevel;
    data.EnemySkill = enemySkill;
    return data;
}

void BattleData::Restart() {
    // Refills from the record's own full values, so it relies on ForBattleArea having set them; in
    // a plain record they are 0.
    PlayerMeter = PlayerMeterFull;
    EnemyMeter = EnemyMeterFull;
    _allowExit = AllowExitType::Allow;
}

BattleEnemyLogicDifficult BattleData::GetEnemySkillRandom(int low, int middle, int high,
                                                          eng::Random& random) {
    // The limits are cumulative and must rise. With 40, 70 and 90, the values 0 to 40 give Normal,
    // 41 to 70 Medium, 71 to 90 Strong and 91 to 100 Hardest.
    const int r = random.Range(0, 101);
    if (r <= low) {
        return BattleEnemyLogicDifficult::Normal;
    }
    if (r <= middle) {
        return BattleEnemyLogicDifficult::Medium;
    }
    if (r <= high) {
        return BattleEnemyLogicDifficult::Strong;
    }
    return BattleEnemyLogicDifficult::Hardest;
}

BattleEnemyLogicDifficult BattleData::GetEnemySkillByLevel(UserData& player, eng::Random& random) {
    // A restored battle keeps the opponent it was saved with.
    if (player.IsCurrentLevelSaved()) {
        // Returns before any draw, so the random sequence and PreviousEnemy stay untouched.
        return player.PreviousEnemy;
    }
    // From level 31 on two battles in a row never meet the same opponent.
    constexpr int NoRepeatFromLevel = 31;
    const int n = player.CurrentLevelNumber;
    BattleEnemyLogicDifficult skill = BattleEnemyLogicDifficult::Normal;
    for (;;) {
        if (n == BattleTutorialLevel) {
            skill = BattleEnemyLogicDifficult::Stupid;
        } else if (n == 18 || n == 25) {
            skill = BattleEnemyLogicDifficult::Easy;
        } else if (n == 21 || n == 30) {
            skill = BattleEnemyLogicDifficult::Normal;
        } else if (n >= 31 && n <= 60) {
            skill = GetEnemySkillRandom(40, 70, 90, random);
        } else if (n >= 61 && n <= 90) {
            skill = GetEnemySkillRandom(20, 50, 80, random);
        } else {
            // Takes every level not matched above, so levels below 31 without a fixed opponent
            // draw here too.
            skill = GetEnemySkillRandom(10, 30, 60, random);
        }
        // The fixed levels all lie below 31, so the redraw always draws.
        if (n < NoRepeatFromLevel || skill != player.PreviousEnemy) {
            break;
        }
    }
    // Fixed opponents are remembered too: after level 30's Normal, a first battle from level 31 on
    // redraws until it gets something else.
    player.PreviousEnemy = skill;
    return skill;
}

void FieldAreaData::CalcCenter() {
    const auto middle = [](int from, int to) {
        // The cast drops the half: bounds 2 and 7 give 4.5, hence 4.
        return static_cast<int>(static_cast<float>(to - from) * 0.5f + static_cast<float>(from));
    };
    Center = {middle(BoundRectTL.x, BoundRectRB.x), middle(BoundRectTL.y, BoundRectRB.y)};
}

BoardPos ResourceVein::CenterPos() const {
    // Wraps like the board's position arithmetic: a damaged position stays defined.
    const auto add = [](int a, int b) {
        // Signed overflow would be undefined, whereas unsigned addition wraps.
        return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
    };
    // Integer division makes the offset 2 columns and 1 row, so a vein at (3, 5) aims at (5, 6).
    return {add(Pos.x, VeinSize.x / 3), add(Pos.y, VeinSize.y / 3)};
}

bool ObstacleUnlockingData::CouldBeUnlocked(const UserData& player) const {
    // An exact comparison, which relies on Type being stored in lower case.
    if (Type == PortalType) {
        return false;
    }
    const ItemType item = GameData::GetInventoryItemByString(Item);
    if (item == ItemType::None) {
        return false;
    }
    int owned = 0;
    // An entry with a count of 0 does not open it. Unlocked and Unlocking are not looked at here.
    return player.ObstacleItems.TryGetValue(item, owned) && owned > 0;
}

void MatchLevelData::InitData(int scores, bool checkClearedChips) {
    FlyingItemToInventory = false;
    BadgeStatistic = {};
    // The fresh record above starts as NotVisited, so this must follow it.
    BadgeStatistic.CaveState = ECaveState::Completed;
    Scores = ScoresData(scores);
    AreaData.Clear();
    ObstaclesData.Clear();
    TreasureChestsData.clear();
    ResourceVeinsData.clear();
    UsedPowerupsHistory.clear();
    BattleStolenItems.Clear();
    // With the areas just cleared, ActiveAreaData returns null until area 0 is added.
    ActiveArea = 0;
    GoldTreasureChestKeysAvailable = 0;
    SilverTreasureChestKeysAvailable = 0;
    MovesUsedCave = 0;
    MovesUsedBattle = 0;
    MovesUsed = 0;
    MovesToClearGoldTiles = 0;
    Match3 = Match4 = Match5 = Match6 = Match7 = 0;
    FewestMoves = 0;
    ExtraMoveCount = 0;
    ResurrectionsWithAds = 0;
    ResurrectionsWithGems = 0;
    MoveCount = UnsetMoveCount;
    IsPowerupWorks = false;
    IsGemsWorks = false;
    IsChestWorks = false;
    RestoreLevelFromSavedState = false;
    CaveWasVisited = false;
    BattleWasVisited = false;
    FinishLevelPanelShowed = false;
    GoldTilesClearedAnimShowed = false;
    Initialized = true;
    TempQuestRequirements = {};
// Gives every quest requirement an entry at zero, whether or not a current quest uses it.
#define RW_ADD_QUEST_REQUIREMENT(name, value) TempQuestRequirements.Add(QuestsSO::QuestRequirement::name, 0);
    RW_QUEST_REQUIREMENT(RW_ADD_QUEST_REQUIREMENT)
#undef RW_ADD_QUEST_REQUIREMENT
    CheckClearedChips = checkClearedChips;
}

FieldAreaData* MatchLevelData::ActiveAreaData() {
    // The cast to const selects the other overload; without it this would call itself forever.
    // Dropping const again is valid because the object here is not const.
    return const_cast<FieldAreaData*>(static_cast<const MatchLevelData&>(*this).ActiveAreaData());
}

const FieldAreaData* MatchLevelData::ActiveAreaData() const {
    // Below the number of areas is not enough on its own: a negative index, or a gap in the
    // indexes, names no area either.
    if (ActiveArea < 0 || ActiveArea >= AreaData.Count() || !AreaData.ContainsKey(ActiveArea)) {
        return nullptr;
    }
    // Points into AreaData, so do not keep it across InitData, which clears the areas.
    return &AreaData[ActiveArea];
}

void MatchLevelData::CheckBadge(const std::function<bool(bool)>& isClearedAll, bool global) {
    // Works on the level's counters alone; the areas' own BadgeStatistic records are not touched.
    BadgeStatistic.CheckBadge(isClearedAll, global, BadgeStatistic.Finished);
}

bool MatchLevelData::CavesWereVisited() const {
    for (const FieldAreaData& area : AreaData.Values()) {
        // Reads each area's own flag, not the level's CaveWasVisited, so one unvisited cave among
        // several is enough for false.
        if (area.CaveData.IsCave && !area.CaveData.isVisited) {
            return false;
        }
    }
    return true;
}

} // namespace rw::profile
