#pragma once
// Gem blockers and their keys. A gem blocker is a locked cell of one of four colours (the map's
// "gemblocker" tile, Cell::GemBlockerType 1 to 4); its key is a coloured gem hidden among the
// pieces of an area that falls like any piece. A key standing above a hole (or hit by a blast)
// drops off the board, rises on the HUD, flies into the obstacle-item dock and, from there, to
// the nearest blocker of its colour in the active area; every blocker of that colour in the
// area then opens, nearest first, 0.1 s apart.
//
//   key item = GemBlockerType + 43 = key piece + 27
//   triangle_gem 44 / BlueGemBlocker 17 .. oval_gem 47 / GreenGemBlocker 20
//
// Placement (OnInit): the "putgemblockerkey" properties of the base layers ("Main", "New-<n>",
// "HiddenArea"); the value is the key's shape (triangle, diamond, circle, oval) and a name
// ending in "[x,y]" fixes the cell (mirrored on a mirrored level). Other keys take random
// ordinary pieces of their layer's area that are not above a hole. On level 12 the first
// layer's key always goes to (13, 16), where the tutorial shows it. A restored level gets its
// keys back from the snapshot's cells, which are put back over this placement.
//
// A key's road, and who holds it on the way:
//   collected      UserData::GemBlockerItems gets it; the cell keeps the key's art for 2 s
//                  (locked, so nothing falls in over it), then the area refreshes;
//   2 s later      it enters the dock (UserData::ObstacleItems, OnObstacleItemCollectedEvent);
//   2 s after that the active area's blockers are looked up (also whenever the camera arrives
//                  at an area, unless a key is still on its way to the dock);
//   used           OnGemBlockerKeyUsedEvent: the dock flies it to the blocker and sets
//                  MatchLevelData::IsGemsWorks; the key leaves GemBlockerItems;
//   flight's end   OnUnlockGemLockersEvent from the dock: the blockers of its colour open.
// Only keys that have reached the dock are used. A colour that has a key on its way or
// blockers opening gets no second key: the spare key stays in the dock for blockers of that
// colour elsewhere. Every flight's end clears IsGemsWorks 0.5 s later (when no other key is
// still flying or opening), whether or not it found blockers to open, so a key can never leave
// the level refusing area moves.
//
// Saving mid-way (BVT_SaveLevel, after the save strategy and the dock have written theirs): a
// key flying to its blockers goes back to the saved dock, since its blockers are still shut in
// the snapshot; a key that has left its cell but is not yet in the dock (the dock saves it with
// the held keys) leaves its cell saved free and no longer counted in its area.
//
// Timing: the collection and dock steps are engine-time delayed calls bound to the key's cell,
// as the HUD's rise and flight are; the openings are actions on the board's runner, and the
// falling-arrow hints run on the strategy's own runner, both of which wait while the board
// pauses. Delayed calls check that the strategy is still alive and initialised before they
// touch it. The bus handler is subscribed in OnInit and removed in OnUnInit and the destructor.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"
#include "rules/strategies/BoardItemsStrategy.h"

namespace rw::rules {

class GemBlockerStrategy : public rw::board::IBoardStrategy {
public:
    using ItemType = rw::profile::ItemType;
    using ChipType = rw::profile::ChipType;
    using Cell = rw::board::Cell;

    static constexpr std::string_view PutGemBlockerKeyPrefix = "putgemblockerkey";
    static constexpr std::string_view KeyNameSuffix = "_gem";
    static constexpr int HiddenAreaIndex = BoardItemsStrategy::HiddenAreaIndex;
    // The tutorial level whose first key stands where the tutorial points.
    static constexpr int TutorialLevel = 12;
    static constexpr rw::board::BoardPos TutorialKeyCell{13, 16};
    // From a key's collection to its cell letting the key go (and to its flight to the dock).
    static constexpr float KeyLeavesCellDelay = 2.0f;
    static constexpr float COLLECT_ANIMATION_TIME = BoardItemsStrategy::COLLECT_ANIMATION_TIME;
    // From a key's arrival in the dock to the look-up of the active area's blockers.
    static constexpr float DockArrivalCheckDelay = 2.0f;
    // Blocker i of an opening opens at 0.1 + 0.1 i s; its key shows in the lock at 0.08 i s.
    static constexpr float FirstBlowDelay = 0.1f;
    static constexpr float BlowInterval = 0.1f;
    static constexpr float SpawnKeyInterval = 0.08f;
    static constexpr float BlowRefreshDelay = 0.2f;
    // From a flight's end to IsGemsWorks being cleared.
    static constexpr float UnlockCompletedDelay = 0.5f;
    // Falling-arrow hints: the cycle after the first, how long a hint lasts, how far it reaches,
    // and its fade-out.
    static constexpr float HintCycle = 3.0f;
    static constexpr float HintLife = 5.0f;
    static constexpr int HintReach = 12;
    static constexpr float HintFadeSpeedUp = 5.0f;
    static constexpr float HintFadeTime = 2.0f;
    static constexpr std::string_view HintEffect = "Arrow_fall";
    // The opening look of the gem blockers, at the cells sheet's rectangles.
    static constexpr std::string_view OpeningAtlas = "gemblockers_sheet_opening";
    static constexpr std::string_view PlaceErrorText = "GemBlockerStrategy: ItemPlacingBatchData error item name <";
    static constexpr std::string_view NotEnoughCellsText = "ITEMS: cannot place gem - PutItemData, not enough cells.";

    GemBlockerStrategy() = default;
    ~GemBlockerStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // The random source of the placement (the rules' stream unless a test sets one).
    void SetRandom(eng::Random& random) { _random = &random; }

    // --- the colours
    // The key that opens a blocker cell; None unless the cell is a gem blocker of type 1 to 4.
    static ItemType GetKeyForBlocker(const Cell& blocker);
    // The piece of a key item; blue for anything that is not one of the other three keys.
    static ChipType GetChipTypeFromKey(ItemType key);
    // The key item of a key piece; None for any other piece.
    static ItemType GetKeyItemFromCell(const Cell& cell);
    // Whether the key stands above a hole it can leave the board through.
    static bool IsGemCellBottom(const rw::board::MatchBoard& board, const Cell& cell);

    // --- placement
    // The batches the map's layers ask for (no candidates yet); bad names are logged and skipped.
    static std::vector<ItemPlacingBatchData> ReadPlacementBatches(const rw::board::Mapweave::Map& map);
    void ProcessPlacementBatch(ItemPlacingBatchData& batch);

    // --- the key's road
    void CollectGemBlockerKey(Cell* cell, bool forced);
    // The blockers of the active area that a key in the dock can open get it, one key per colour.
    void OnCheckGemBlockers();
    // Opens every blocker of the key's colour in the active area, nearest to the start first.
    void TryUnlockBlockersWithKey(ItemType key, Cell* startCell);

    // --- state for the HUD and the tests
    bool IsKeyOnItsWayToDock() const { return _keysOnWayToDock > 0; }
    // Keys sent to their blockers whose opening has not yet completed.
    const std::vector<ItemType>& KeysAtWork() const { return _keysAtWork; }
    size_t HintCount() const { return _cellsWithEffects.size(); }
    bool HasHint(const Cell& cell) const;

private:
    struct Hint {
        eng::Handle<Cell> cell;
        eng::Handle<eng::GameObject> effect;
    };

    void Subscribe();
    void Unsubscribe();
    void OnUnlockGemLockersEvent(const rw::core::EventDataPtr& data);
    void PlaceKeys(rw::board::MatchBoard& board);
    void StartFlyItemToPanel(Cell* cell, ItemType item, eng::Vec3 position, int count);
    void UnlockBlocker(ItemType key, Cell& blocker);
    void BlowBlocker(Cell& blocker);
    void SpawnKeyInBlocker(ChipType keyPiece, Cell& blocker);
    void OnGemsUnlockCompleted(ItemType key);
    void SaveKeysOnTheirWay();
    // Whether a key of this kind has reached the dock and is not yet spent.
    bool HasKeyInDock(ItemType key) const;
    bool IsOpening(const Cell& blocker) const;
    void CreateEffectForGem(Cell& keyCell);
    void RemoveCellWithEffect(Cell& cell);
    void CheckEffects();
    void SendAnalyticsDropGemOffBoard();
    void SendAnalyticsUnlockGemBlocker();
    rw::profile::UserData* Player() const;
    rw::profile::FieldAreaData* AreaOf(const Cell& cell) const;
    // A timed step on engine time bound to the host object; it runs only while the strategy is
    // alive and initialised.
    void After(eng::GameObject* host, float seconds, std::function<void()> step);

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    eng::Random* _random = &eng::Random::Rules();
    std::vector<ItemPlacingBatchData> _placingJobs;
    std::vector<Hint> _cellsWithEffects;
    float GEMS_EFFECT_DELAY = 0.0f;
    float _gemsEffectTimer = 0.0f;
    // Keys collected and not yet in the dock (the flag of the same meaning, counted).
    int _keysOnWayToDock = 0;
    std::vector<ItemType> _keysRising;
    // Cells a collected key has left and not yet let go.
    std::vector<eng::Handle<Cell>> _leavingCells;
    // Keys sent to their blockers, from the use until 0.5 s after their flight's end; those of
    // them still in the air.
    std::vector<ItemType> _keysAtWork;
    std::vector<ItemType> _keysInFlight;
    // Blockers whose opening is queued: looked past when the blockers are looked up.
    std::vector<eng::Handle<Cell>> _openingBlockers;
    eng::TextureId _openingTexture;
    bool _subscribed = false;
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

} // namespace rw::rules
