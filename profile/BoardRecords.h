#pragma once
// The board vocabulary and the level records that reach the profile: the level in progress
// stores them (SavedLevelData) and the profile rules and the statistics read the running
// level's data (UserData::MatchBoardData). They live here, below the board, because the
// profile stores them; the board builds on them. The running level's chests, veins and
// obstacles name the board's cells and buttons: the profile holds those by weak handle to a
// declared-only type and never resolves them, so it needs nothing of the board's code.
//
// Every enumeration is stored by number, so the numbers are part of the save format.
// A save may hold a number no member has: EnumName and IsKnown are total, and nothing indexes
// a table by a stored value without checking it first.

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "engine/core/Object.h"
#include "profile/GameDataEnums.h"
#include "profile/QuestsSO.h"
#include "profile/RecordEnum.h"

namespace eng {
class GameObject;
class Random;
} // namespace eng
namespace rw::board {
class Cell;
}

namespace rw::profile {

class UserData;

// clang-format off
#define RW_CELL_TYPE(X) \
    X(CT_Empty, 0) X(CT_Normal, 1) X(CT_Obstacle, 2) X(CT_ResourceVein, 3) X(CT_TreasureChest, 4) \
    X(CT_Border, 5) X(CT_Embelishment, 6) X(CT_DrawTileAboveCell, 7) X(CT_ItemInRock, 8) X(CT_Crate, 9) \
    X(CT_GemBlocker, 10) X(CT_SecretCaveEntrance, 11) X(CT_IronBars, 12) X(CT_Fog, 13) X(CT_SpiderWeb, 14)

#define RW_TILE_TYPE(X) \
    X(TT_None, -1) X(TT_Normal_1, 0) X(TT_Normal_2, 1) X(TT_Ground, 2) X(TT_Grass, 3) X(TT_Sand, 4) \
    X(TT_Crate, 5) X(TT_Dirt, 6) X(TT_TopDirt, 7) X(TT_LevelTile, 8) X(TT_ItemRock, 9) X(TT_GemBlocker, 10) \
    X(TT_IronBars, 11)

#define RW_CHIP_TYPE(X) \
    X(Reserved, -1) X(None, 0) X(Food, 1) X(Wood, 2) X(Stone, 3) X(BluePotion, 4) X(Shield, 5) X(Skull, 6) \
    X(Gargulia, 7) X(Helmet, 8) X(Eye, 9) X(Crow, 10) X(Morningstar, 11) X(WhiteOwl, 12) X(GreenBottle, 13) \
    X(Amphora, 14) X(Bomb, 15) X(PortalGem, 16) X(BlueGemBlocker, 17) X(OrangeGemBlocker, 18) \
    X(RedGemBlocker, 19) X(GreenGemBlocker, 20) X(AvailableForPlacement, 999)

#define RW_BOARD_TYPE(X) X(Normal, 0) X(Challenge, 1) X(Cave, 2) X(Battle, 3) X(None, 4)

#define RW_ECAVE_STATE(X) X(NotVisited, 0) X(Visited, 1) X(Completed, 2)

#define RW_BATTLE_PLAYER(X) X(None, 0) X(Player, 1) X(Enemy, 2)

#define RW_BATTLE_ENEMY_LOGIC_DIFFICULT(X) \
    X(None, -1) X(Stupid, 0) X(Easy, 1) X(Medium, 2) X(Normal, 3) X(Strong, 4) X(Hardest, 5)

#define RW_ALLOW_EXIT_TYPE(X) X(Allow, 0) X(NotAllow, 1) X(PlayerMovesAgain, 2)

#define RW_EMATCH_TYPE(X) X(Unknown, 0) X(Match4, 1) X(Match5, 2) X(Match3, 3)
// clang-format on

RW_RECORD_ENUM(CellType, RW_CELL_TYPE)
RW_RECORD_ENUM(TileType, RW_TILE_TYPE)
RW_RECORD_ENUM(ChipType, RW_CHIP_TYPE)
RW_RECORD_ENUM(BoardType, RW_BOARD_TYPE)
RW_RECORD_ENUM(ECaveState, RW_ECAVE_STATE)
RW_RECORD_ENUM(BattlePlayer, RW_BATTLE_PLAYER)
RW_RECORD_ENUM(BattleEnemyLogicDifficult, RW_BATTLE_ENEMY_LOGIC_DIFFICULT)
RW_RECORD_ENUM(AllowExitType, RW_ALLOW_EXIT_TYPE)
RW_RECORD_ENUM(EMatchType, RW_EMATCH_TYPE)

RW_RECORD_ENUM_NAMES(CellType, RW_CELL_TYPE)
RW_RECORD_ENUM_NAMES(TileType, RW_TILE_TYPE)
RW_RECORD_ENUM_NAMES(ChipType, RW_CHIP_TYPE)
RW_RECORD_ENUM_NAMES(BoardType, RW_BOARD_TYPE)
RW_RECORD_ENUM_NAMES(ECaveState, RW_ECAVE_STATE)
RW_RECORD_ENUM_NAMES(BattlePlayer, RW_BATTLE_PLAYER)
RW_RECORD_ENUM_NAMES(BattleEnemyLogicDifficult, RW_BATTLE_ENEMY_LOGIC_DIFFICULT)
RW_RECORD_ENUM_NAMES(AllowExitType, RW_ALLOW_EXIT_TYPE)
RW_RECORD_ENUM_NAMES(EMatchType, RW_EMATCH_TYPE)

#define RW_TREASURE_CHEST_TYPE(X) X(TCT_ItemGold, 0) X(TCT_ItemSilver, 1)
RW_RECORD_ENUM(TreasureChestType, RW_TREASURE_CHEST_TYPE)
RW_RECORD_ENUM_NAMES(TreasureChestType, RW_TREASURE_CHEST_TYPE)

// Integer board coordinates: column x from the left, row y from the top. Its arithmetic and
// text are the board's (board/model/BoardPos.h).
struct BoardPos {
    int x = 0;
    int y = 0;
    RW_FIELDS(x, y)

    friend bool operator==(const BoardPos&, const BoardPos&) = default;
};

// Score and stars of a level; StarPointsNeeded holds the thresholds of stars 1, 2 and 3.
struct ScoresData {
    // The target score of a level whose row or map names none (0 or less).
    static constexpr int DefaultTargetScore = 2000;

    int Stars = 0;
    int StarPoints = 0;
    std::array<int, 3> StarPointsNeeded{};
    RW_FIELDS(Stars, StarPoints, StarPointsNeeded)

    ScoresData() = default;
    // Thresholds at 65 % and 80 % of the target, rounded down to tens, and the target itself.
    // A small target collapses the lower bands (10 gives 0, 0, 10). A band that does not rise
    // above the previous threshold has no width to fill by: the score dock shows it empty below
    // its threshold and full once the score reaches it, and counts its star from then on.
    explicit ScoresData(int scores);
};

// The goal counters of a level or an area; all zero when new.
struct BadgeStatistic {
    int TrasureChestsTotal = 0;
    int TrasureChestsOpened = 0;
    int TotalDirt = 0;
    int ClearedCratesAndDirt = 0;
    int TotalCratesAndDirt = 0;
    int ClearedLevelTiles = 0;
    int TotalLevelTiles = 0;
    int TotalItems = 0;
    int TotalCollectibleItems = 0;
    int CollectedItems = 0;
    int ItemsInStonesTotal = 0;
    int ItemsInStonesCollected = 0;
    int CavesTotal = 0;
    int TotalChains = 0;
    int ClearedChains = 0;
    int TotalIronBars = 0;
    int ClearedIronBars = 0;
    int GroundTilesTotal = 0;
    int GroundTilesCollected = 0;
    int CavesClered = 0;
    bool Badge = false;
    bool AllCleared = false;
    bool TriggeredBadge = false;
    bool Finished = false;
    bool TriggeredLevelTilesCleared = false;
    ECaveState CaveState = ECaveState::NotVisited;
    int TotalSand = 0;
    int TotalGrass = 0;
    int totalFogTiles = 0;
    int clearedFogTiles = 0;
    RW_FIELDS(TrasureChestsTotal, TrasureChestsOpened, TotalDirt, ClearedCratesAndDirt, TotalCratesAndDirt,
              ClearedLevelTiles, TotalLevelTiles, TotalItems, TotalCollectibleItems, CollectedItems,
              ItemsInStonesTotal, ItemsInStonesCollected, CavesTotal, TotalChains, ClearedChains,
              TotalIronBars, ClearedIronBars, GroundTilesTotal, GroundTilesCollected, CavesClered, Badge,
              AllCleared, TriggeredBadge, Finished, TriggeredLevelTilesCleared, CaveState, TotalSand,
              TotalGrass, totalFogTiles, clearedFogTiles)

    // Clears the level's goal counters and flags for a new start; the cave totals and the sand
    // and grass counts are kept, and the cave state becomes Completed.
    void InitData();

    // Whether the goals are met: every gold tile cleared, every chest opened, every buried item
    // freed, every crate and dirt gone and, then, the board itself cleared (asked of the board
    // only when the counters allow a badge). Sets Badge and AllCleared; raises TriggeredBadge
    // when the result changes, or when a level-wide check (global) finds it still set while the
    // level is not finished. TriggeredBadge is only ever cleared by whoever reacts to it.
    void CheckBadge(const std::function<bool(bool global)>& isClearedAll, bool global, bool levelFinished);

    bool GetResultOfClearedGoldTiles() const { return ClearedLevelTiles == TotalLevelTiles; }
    bool ContainsLevelTile() const { return ClearedLevelTiles < TotalLevelTiles; }

    int GetTotalSpecialTilesAmount() const {
        return TotalChains + TotalIronBars + ItemsInStonesTotal + totalFogTiles;
    }
    int GetSpecialClearedTilesAmount() const {
        return ClearedChains + ClearedIronBars + ItemsInStonesCollected + clearedFogTiles;
    }
};

// A chip sequence of the sequence docks: the kinds to match in order and the index of the one
// to match next. None of its members is stored, so a saved level holds it as an empty object
// (a battle keeps saved copies of its two sequences in its BattleData).
struct SequenceData {
    std::vector<ChipType> Sequence;
    int Activated = 0;

    // The kind to match next; None when nothing is drawn or every kind is matched.
    ChipType Next() const {
        if (Activated < 0 || static_cast<size_t>(Activated) >= Sequence.size()) {
            return ChipType::None;
        }
        return Sequence[static_cast<size_t>(Activated)];
    }

    template <typename RwVisitor> void VisitFields(RwVisitor&) {}
    template <typename RwVisitor> void VisitFields(RwVisitor&) const {}
};

// The battle state of an area. The plain record is "not a battle": no active side, meters 0,
// exit allowed and the activated counts at -1 until the sequence docks first write them.
//
// The exit permission tells the parts that move the camera away (the obstacle move button, the
// mini-map, the super map) whether the player may leave the battle board now: only during the
// player's turn with nothing resolving. PlayerMovesAgain is kept as a stored value; the battle
// rules treat it as a permission the next match turns into NotAllow.
struct BattleData {
    static constexpr float FullMeter = 100.0f;
    // The level that teaches battles: a Stupid opponent and the player's best move outlined.
    static constexpr int BattleTutorialLevel = 13;

    bool IsBattle = false;
    BattlePlayer ActiveBattlePlayer = BattlePlayer::None;
    float PlayerMeter = 0.0f;
    float EnemyMeter = 0.0f;
    float PlayerMeterFull = 0.0f;
    float EnemyMeterFull = 0.0f;
    bool OpponentSkipsNextMove = false;
    // The live sequences of the two battle docks, and the saved copies that follow them.
    SequenceData SequencePlayer;
    std::vector<ChipType> SeqPlayer;
    int ActivatedPlayer = -1;
    SequenceData SequenceEnemy;
    std::vector<ChipType> SeqEnemy;
    int ActivatedEnemy = -1;
    BattleEnemyLogicDifficult EnemySkill = BattleEnemyLogicDifficult::Stupid;
    bool Finished = false;
    AllowExitType _allowExit = AllowExitType::Allow;
    bool needHints = false;
    RW_FIELDS(IsBattle, ActiveBattlePlayer, PlayerMeter, EnemyMeter, PlayerMeterFull, EnemyMeterFull,
              OpponentSkipsNextMove, SequencePlayer, SeqPlayer, ActivatedPlayer, SequenceEnemy, SeqEnemy,
              ActivatedEnemy, EnemySkill, Finished, _allowExit, needHints)

    // The record of an area built from a map layer whose board type is "battle": full meters,
    // the player moves first, hints only on the level that teaches battles. The opponent's
    // skill comes from GetEnemySkillByLevel (the board asks it when it builds the area).
    static BattleData ForBattleArea(int levelNumber, BattleEnemyLogicDifficult enemySkill);

    bool IsAllowExit() const { return _allowExit == AllowExitType::Allow; }
    bool IsPlayerMovesAgain() const { return _allowExit == AllowExitType::PlayerMovesAgain; }
    bool IsNotAllowExit() const { return _allowExit == AllowExitType::NotAllow; }
    void AllowExit() { _allowExit = AllowExitType::Allow; }
    void NotAllowExit() { _allowExit = AllowExitType::NotAllow; }
    void AllowMoveAgainExit() { _allowExit = AllowExitType::PlayerMovesAgain; }

    // Both meters full again and exit allowed: a replay after a lost battle. The turn, the stun,
    // Finished and the sequences stay (the docks reset their sequences on the restart notice).
    void Restart();

    // The opponent of a battle made now for the player's current level: the saved battle's
    // opponent when the level has a snapshot; the fixed opponents of levels 13, 18, 21, 25 and
    // 30; otherwise a draw by the level's band, never the previous opponent again from level 31
    // on. The result becomes the player's PreviousEnemy. Draws come from `random`.
    static BattleEnemyLogicDifficult GetEnemySkillByLevel(UserData& player, eng::Random& random);
    // One draw of r in 0..100: r <= low Normal, <= middle Medium, <= high Strong, else Hardest.
    static BattleEnemyLogicDifficult GetEnemySkillRandom(int low, int middle, int high, eng::Random& random);
};

// The cave state of an area.
struct CaveData {
    bool IsCave = false;
    bool isVisited = false;
    bool Completed = false;
    int LastBlowingLine = -1;
    float LanternFaderPositionX = 0.0f;
    float LanternFaderPositionY = 0.0f;
    float LanternFaderPositionZ = 0.0f;
    // Set at the bottom, cleared when the nugget is paid: a level saved in between pays it on
    // its restore. Saves from before it read false, so a paid cave is never paid twice.
    bool RewardPending = false;
    RW_FIELDS(IsCave, isVisited, Completed, LastBlowingLine, LanternFaderPositionX, LanternFaderPositionY,
              LanternFaderPositionZ, RewardPending)
};

// One board area: the part of the board played at one time.
struct FieldAreaData {
    rw::profile::BattleData BattleData;
    rw::profile::CaveData CaveData;
    rw::profile::BoardType BoardType = rw::profile::BoardType::Normal;
    int Index = 0;
    BoardPos Center;
    BoardPos BoundRectTL;
    BoardPos BoundRectRB;
    rw::profile::BadgeStatistic BadgeStatistic;
    bool PlayedLevelTilesClearedSound = false;
    bool PlayedBoardClearedSound = false;
    int PortalGems = 0;
    int GemBlockerKeys = 0;
    int ChipsSet = 0;
    bool Active = false;
    RW_FIELDS(BattleData, CaveData, BoardType, Index, Center, BoundRectTL, BoundRectRB, BadgeStatistic,
              PlayedLevelTilesClearedSound, PlayedBoardClearedSound, PortalGems, GemBlockerKeys, ChipsSet,
              Active)

    // The middle cell of the bounds, rounded toward the top-left; called whenever the board
    // widens the bounds.
    void CalcCenter();
};

// One decorative effect of an obstacle, from the obstacles' data file.
struct ObstaclesParticlesData {
    std::string Name; // the board-effect template
    float X = 0.0f;   // local position under the obstacle's art
    float Y = 0.0f;
    float Xf = 0.0f; // read and kept
    float Yf = 0.0f;
    bool Locked = false;   // shows while the obstacle is locked
    bool Unlocked = false; // shows once it is open
    RW_FIELDS(Name, X, Y, Xf, Yf, Locked, Unlocked)
};

// The records below belong to the running board and are never stored: the level in progress
// keeps only their ids and counts (MatchBoardSaveData). Their cells and buttons are objects of
// the board scene, held by weak handle; the profile never resolves them, only the board does.
using CellHandles = std::vector<eng::Handle<rw::board::Cell>>;

// A treasure chest on the board.
struct TreasureChest {
    int Id = -1;
    TreasureChestType Type = TreasureChestType::TCT_ItemSilver;
    CellHandles Cells;
    BoardPos Pos;
    bool IsOpened = false;
    int AreaIndex = -1;
    bool Flipped = false;
};

// A resource vein and the gold it still holds.
struct ResourceVein {
    // Cells covered by a vein's art (MatchConsts::ResourceVeinSize, checked against it there).
    static constexpr BoardPos VeinSize{6, 4};

    int Id = -1;
    CellHandles Cells;
    BoardPos Pos;
    float ShakeStrength = 0.0f;
    float ShakeTime = 0.0f;
    int Capacity = 0; // gold left; the vein rules fill it
    bool Flipped = false;
    int AreaIndex = -1;

    bool IsEmpty() const { return Capacity <= 0; }
    // The cell the vein's effects aim at: a third into its art.
    BoardPos CenterPos() const;
};

// An obstacle (or a portal) that an item opens.
struct ObstacleUnlockingData {
    static constexpr std::string_view PortalType = "portal";

    int Id = -1;
    int MinimapIconId = 0;
    int ResourceCount = 0;
    int UnlockedFromArea = -1;
    bool Flipped = false;
    std::string Type; // lower case, "portal" for portals
    std::string Item; // the name of the item that opens it
    std::string Required = "Item";
    std::string UnlockSound;
    CellHandles Cells;
    BoardPos Center;
    BoardPos CellPosWithType;
    bool Unlocked = false;
    bool Unlocking = false;
    eng::Handle<eng::GameObject> LockedButton;
    std::set<int> ConnectedAreas;
    bool BlinkingLock = false;
    std::vector<ObstaclesParticlesData> ParticlesData;
    bool BlockedByMinigame = false;

    // A portal never opens with an item; anything else opens once the player holds at least
    // one of its item in this level. An item name no item has opens nothing.
    bool CouldBeUnlocked(const UserData& player) const;
};

// The data of the level on the board, held by the profile as MatchBoardData and never stored
// with it (the level in progress copies what it needs into MatchBoardSaveData). A new record
// is blank (no areas, MoveCount 0, Initialized false) until the board set-up calls InitData.
struct MatchLevelData {
    struct DictAreaData : rw::core::SerializableDictionary<int, FieldAreaData> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictObstaclesData : rw::core::SerializableDictionary<int, ObstacleUnlockingData> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictInventoryItems : rw::core::SerializableDictionary<ItemType, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictQuestRequirements : rw::core::SerializableDictionary<QuestsSO::QuestRequirement, int> {
        using SerializableDictionary::SerializableDictionary;
    };

    bool FlyingItemToInventory = false;
    bool RestoreLevelFromSavedState = false;
    DictAreaData AreaData;
    DictObstaclesData ObstaclesData;
    std::vector<TreasureChest> TreasureChestsData;
    std::vector<ResourceVein> ResourceVeinsData;
    std::vector<PowerUpType> UsedPowerupsHistory;
    // A power-up, the portal gems' flight or a chest opening is under way: input waits.
    bool IsPowerupWorks = false;
    bool IsGemsWorks = false;
    bool IsChestWorks = false;
    ScoresData Scores;
    int ExtraMoveCount = 0;
    int MoveCount = 0; // moves left; 1000 until the board sets the level's limit
    int MovesUsedCave = 0;
    int MovesUsedBattle = 0;
    int MovesUsed = 0;
    int MovesToClearGoldTiles = 0;
    int PrevArea = 0;
    int ActiveArea = 0;
    int GoldTreasureChestKeysAvailable = 0;
    int SilverTreasureChestKeysAvailable = 0;
    rw::profile::BadgeStatistic BadgeStatistic;
    int Match3 = 0;
    int Match4 = 0;
    int Match5 = 0;
    int Match6 = 0;
    int Match7 = 0;
    int FewestMoves = 0;
    bool CaveWasVisited = false;
    bool BattleWasVisited = false;
    bool Initialized = false;
    int Match3Gold = 0;
    int TotalGoldCollected = 0;
    // The level summary has settled this won level: its gold is in the wallet and the win is
    // recorded. Set once, so another opening of the summary pays nothing again, and the gold
    // counters stop adding Match3Gold to the wallet's gold.
    bool Settled = false;
    rw::profile::SequenceData SequenceData;
    DictInventoryItems BattleStolenItems;
    bool FinishLevelPanelShowed = false;
    int ResurrectionsWithAds = 0;
    DictQuestRequirements TempQuestRequirements;
    bool CheckClearedChips = false;
    bool GoldTilesClearedAnimShowed = false;
    int ResurrectionsWithGems = 0;

    // Moves left before the board has set the level's limit.
    static constexpr int UnsetMoveCount = 1000;

    // Starts the record afresh for a new level with its target score (0 or less: the default).
    // checkClearedChips is the profile's answer to whether a current quest counts cleared
    // chips. PrevArea, the gold counts and the sequence counters are left as they were.
    void InitData(int scores, bool checkClearedChips);

    // The area being played, or null when ActiveArea names no area.
    FieldAreaData* ActiveAreaData();
    const FieldAreaData* ActiveAreaData() const;

    // The badge rule on the level's own counters (level-wide when global).
    void CheckBadge(const std::function<bool(bool global)>& isClearedAll, bool global);

    // False while some cave area has not been entered; true otherwise, also with no cave.
    bool CavesWereVisited() const;
};

} // namespace rw::profile
