#pragma once
// Portals: obstacles of type "portal" that open once the player has brought a set number of
// portal gems down to the bottom of the portal's area. They come in linked pairs: an open
// portal, clicked, flies the camera to its partner's area and opens the partner on the way.
//
// Built from the map's "Portal-n" layers (integer properties LinkedAreaIndex, GemsCount,
// GemsAreaIndex; id = GemsAreaIndex + 1000, the id of the portal's obstacle record, which the
// obstacle strategy builds from the same layer). At level start the gems are scattered at
// random (the rules' random stream) over the ordinary pieces of the gem area that are free of
// ice and chains and not already resting on the bottom. A gem is collected when it comes to
// rest on the bottom (a disabled, empty cell below it that is no blocker) or when a blast
// takes it; it flies into the portal's next free slot. One second after the last gem the
// portal opens through the obstacle strategy, together with its partner's destination area.
//
// Map mistakes are logged and the portal does what it can: a layer without its obstacle
// record is skipped; an area with fewer cells for gems than the portal wants gets a gem on
// every cell it has, and the portal then needs only those (so it can still open); a gem taken
// in an area where no portal waits for gems is left alone.
//
// Lifetime: created with the board; every timed step runs on its own action queue
// (_actionWorker, stepped first in Update), so steps wait while the board pauses its
// strategies and die with the strategy. The slots and the effects are scene objects under the
// portal's art and the cells; they go with the board.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/QActionWorker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace rw::board {
class PortalSlots;
}

namespace rw::rules {

struct PortalData {
    int Id = 0;
    int LinkedAreaIndex = 0;
    int GemsAreaIndex = 0;
    int SlotsCount = 0;
    int CollectedGems = 0;
    rw::board::BoardPos CenterCell{0, 0};
    eng::Handle<eng::GameObject> Slots;
};

class PortalStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr int PortalIdBase = 1000;
    static constexpr std::string_view LayerName = "Portal";
    static constexpr std::string_view SlotsTemplate = "PortalSlots";
    static constexpr std::string_view SlotsFlippedTemplate = "PortalSlotsFlipped";
    static constexpr std::string_view OpenedTemplate = "Portal";
    static constexpr std::string_view ArrowTemplate = "Arrow_fall";
    static constexpr std::string_view UseSound = "portal_use";
    static constexpr std::string_view ActivateSound = "portal_activate";
    // The level whose tutorial waits for the first portal to open.
    static constexpr int TutorialLevel = 15;
    // Seconds.
    static constexpr float OpenDelay = 1.0f;
    static constexpr float RefreshDelay = 0.1f;
    static constexpr float ExtenderDelay = 10.0f;
    static constexpr float SlotsShowTime = 0.5f;
    static constexpr float SlotsOpenTime = 1.0f;
    static constexpr float OpenedFadeTime = 0.5f;
    static constexpr float FlyTime = 1.0f;
    static constexpr float ShineDelay = 2.0f;
    static constexpr float ArrowLifeTime = 5.0f;
    static constexpr float ArrowFadeTime = 2.0f;
    static constexpr float ArrowsPeriod = 3.0f;
    // How far a falling-arrow hint reaches below a gem, and how far up a hinted cell looks for
    // a gem still coming: the area's height.
    static constexpr int ArrowRows = 12;
    // Warnings, followed by what was done.
    static constexpr std::string_view NoRecordText = "Portals: no obstacle record with id ";
    static constexpr std::string_view FewCellsText = "Portals: too few cells for gems in area ";
    static constexpr std::string_view SavedCountText = "Portals: the saved gem count of portal ";

    PortalStrategy() = default;
    ~PortalStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    PortalData* GetPortalDataFromObstacle(int obstacleId);
    PortalData* GetLinkedPortal(const PortalData& portal);
    PortalData* GetPortalForCell(const rw::board::Cell* cell);
    bool IsGemCellBottom(const rw::board::Cell& cell) const;
    void CollectPortalGem(rw::board::Cell* cell, PortalData* portal, bool forceCollect);
    void UnlockPortal(int portalId, bool quiet);
    void CreateUnlockedPortalEffect(const PortalData& portal);
    void CreateEffectForGem(const rw::board::Cell& gem);
    void RemoveCellWithEffect(const rw::board::Cell* cell);
    void CheckEffects();

    // --- what the tests read
    const std::vector<PortalData>& Portals() const { return _portals; }
    size_t HintedCells() const { return _cellsWithEffects.size(); }
    bool IsHinted(const rw::board::Cell& cell) const { return _cellsWithEffects.contains(&cell); }

private:
    void ReadPortals();
    void MakeSlots(PortalData& portal, const rw::profile::ObstacleUnlockingData& record);
    void ScatterGems(PortalData& portal);
    void RestoreSaved();
    void OnMouseDown();
    void FlyUsingPortal(int id);
    void ShowSlots(const PortalData& portal, float seconds);
    void UpdateGemHints(float dt);
    rw::profile::ObstacleUnlockingData* Record(int id);
    void After(float seconds, std::function<void()> step);

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    std::vector<PortalData> _portals;
    std::map<const rw::board::Cell*, eng::Handle<eng::GameObject>> _cellsWithEffects;
    float _gemsEffectTimer = 0.0f;
    float GEMS_EFFECT_DELAY = 0.0f;
    bool _isFlipped = false;
    // Lives as long as the strategy; tweens that call back check it first.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

} // namespace rw::rules
