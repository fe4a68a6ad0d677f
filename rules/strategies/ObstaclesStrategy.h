#pragma once
// Obstacles that lock areas of the board: built from the map's "Obstacle-n" and "Portal-n"
// layers and the data file "Data/Obstacles" (ObstaclesData.h), kept in the level's
// ObstaclesData, opened by an item (then, for some types, a minigame) or at the portal rules'
// request, and the board side of the obstacle pop-up, the move button and the camera moves
// between areas. The window, the dock and the move button are HUD widgets: this strategy only
// raises their requests and reads their answers on the bus.
//
// Lifetime: created with the board, subscribes in OnInit, unsubscribes in OnUnInit and its
// destructor. Every timed step runs on its own action queue (_actionWorker, stepped first in
// Update), so steps wait while the board pauses its strategies and die with the strategy. The
// padlocks and effects are scene objects under the board's effects container or the obstacle's
// art; they are held by weak handle and go with the board.
//
// Opening (an item used on the pop-up): the obstacle and its area are unlocked in the level
// data at once (its cells flagged visible, not redrawn), one item is spent and the camera goes
// to the obstacle; the dock then flies the item and answers OnPlayObstacleUnlockAnimEvent, on
// which the padlock fades and either a minigame is asked for or the obstacle finishes: the art
// turns to its opened look and the area is shown, with the camera moving into it. The
// minigames are not built yet: a kind with no level left (every kind, today) finishes at once.
// While the camera goes to the obstacle, the interface's clicks are off for UiClicksOffTime;
// they come back then, or when the board is torn down first. Clicks that were already off (a
// tutorial step's) are left as they are.
//
// A tutorial step that holds the obstacles (TutorialGate::obstaclesIsBlocked) keeps the pop-up
// and the move button from showing.
//
// Mistakes the map or the data file can make are logged as warnings and skipped: an obstacle
// cell whose layer registered no obstacle, an item name no item kind has (the obstacle gets
// no padlock and cannot be opened with an item), an obstacle that joins no area.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "core/SimpleArrow.h"
#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "profile/BoardRecords.h"

namespace eng {
class GraphicRaycaster;
class ParticleSystem;
} // namespace eng

namespace rw::rules {

class ObstaclesStrategy : public rw::board::IBoardStrategy {
public:
    using Obstacle = rw::profile::ObstacleUnlockingData;

    // Raised as the form id type every window request carries (its readers take it as such).
    static constexpr rw::core::UIConsts::FORM_ID MINIGAME_WINDOW = rw::core::UIConsts::FORM_ID::MINIGAME_WINDOW;
    static constexpr int PortalIdBase = 1000;
    static constexpr std::string_view LockTemplate = "ObstacleLock";
    static constexpr std::string_view OpenedAtlas = "obstacles_sheet_1_fixed";
    static constexpr std::string_view ArtLayerPrefix = "Obstacle";
    static constexpr std::string_view EffectsSortingLayer = "Obstacles_1";
    // Seconds of the steps of an opening.
    static constexpr float MoveToObstacleTime = 0.85f;
    // The item dock's flight to the obstacle, played here when no dock listens.
    static constexpr float ItemFlightTime = 0.9f;
    static constexpr float PadlockFadeTime = 0.2f;
    static constexpr float PadlockAnimationTime = 0.5f;
    static constexpr float PopupsAgainDelay = 0.5f;
    static constexpr float CameraIntoAreaDelay = 0.5f;
    static constexpr float PadlockShowDelay = 1.0f;
    static constexpr float UiClicksOffTime = 2.0f;
    static constexpr float BlinkPeriod = 3.0f;
    static constexpr float MoveButtonPauseAfterEye = 1.0f;
    static constexpr float MoveButtonPauseAfterOpen = 0.5f;
    static constexpr float OpenedArtFadeTime = 0.35f;
    // Pointer arrows at the padlocks of obstacles the player can open, up to this level.
    static constexpr int ArrowLastLevel = 10;
    static constexpr std::string_view ArrowTemplate = "SimpleArrow";
    // Up at the padlock from one scene unit below it.
    static constexpr eng::Vec3 ArrowOffset{0, 1, 0};
    // Warnings, followed by what was skipped.
    static constexpr std::string_view StrayArtText = "Obstacles: no obstacle registered for the art at ";
    static constexpr std::string_view UnknownItemText = "Obstacles: no item kind named '";
    static constexpr std::string_view NoAreaText = "Obstacles: joins no area, no padlock: obstacle ";
    static constexpr std::string_view NoArrowTemplateText =
        "Obstacles: no SimpleArrow template in the scene's template cache; no pointer arrow at obstacle ";

    explicit ObstaclesStrategy(eng::GameObject* boardObject);
    ~ObstaclesStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // --- areas and obstacles
    void UnlockLockedArea(int obstacleId, int areaId, bool animated, bool dontUpdateMinimap, bool visible);
    void CheckUnlockedAreaForObstacles(int areaIndex);
    std::set<int> GetObstaclesInArea(int areaIndex) const;
    int GetObstacleIdByCell(const rw::board::Cell* cell) const;
    void SwapUnlockedTexture(Obstacle& obstacle, bool animated);
    void AddLockedParticles(Obstacle& obstacle);
    void AddUnlockedParticles(Obstacle& obstacle, bool force);
    void AddParticles(Obstacle& obstacle, bool locked);
    void RemoveUnNeadedLockedParticles(Obstacle& obstacle, bool force);
    eng::Vec3 GetBestVisibleOBCellForLock(rw::board::MatchBoard& board, int obstacleId,
                                          rw::board::BoardPos areaCentre) const;
    rw::board::BoardPos GetCellToShowMoveButton(const Obstacle& obstacle, rw::board::BoardPos corner) const;
    bool IsNeighbourCellsObstacles(rw::board::MatchBoard& board, const rw::board::Cell& cell) const;

    // --- opening
    void UpdateUnclokedObstacleData(int id);
    void MoveBoardToObstacle(int id);
    void CreateUnlockingSequence(int id);
    float PlayUnlockObstacleAnimation(int id);
    void PlayUnlockObstacleSound(int id);
    // showArea false: the minigame was closed without winning (the art opens, the area stays
    // hidden).
    void UnlockObstacleNeeded(int id, bool moveCamera, bool showArea);
    void UnlockObstacle(int id, bool moveCamera);
    void SkipObstacle(int id);
    // The index of the last level of a minigame kind (its level count - 1); -2 for a kind
    // without a level list. The lists belong to the minigames, above the rules: their module
    // sets MinigameLevelsCount (kind -> level count) at start-up; unset, every kind has none.
    static int GetMinigameLevelsCount(int kind);
    static inline std::function<int(int kind)> MinigameLevelsCount;
    // The minigame kind of an obstacle type: pipes 0, spot the difference 1, gears 2,
    // nonogram 3, none -1.
    static int GetMinigameTypeByObstacle(const std::string& type);
    void CheckUnlockAnim(bool showArrow);
    void ObstacleItemCanBeUsedShow(bool showArrow);
    void BlinkObstacleLockButton(Obstacle& obstacle);

    // --- pop-up, move button, area moves
    void ShowPopup(int id);
    void ClosePopup();
    void ObstacleEyeButtonPress(int id);
    eng::Vec3 GetBestVisibleOBCell(int id) const;
    // The area the move button (and the eye press) takes the camera to: the first area the
    // obstacle joins other than the active one; -1 when there is none.
    static int MoveTargetArea(const rw::profile::MatchLevelData& level, const Obstacle& obstacle);
    // Which way the move button's arrow points: from the obstacle's centre toward the centre of
    // MoveTargetArea; none for an unknown obstacle or one with nowhere to go.
    static std::optional<rw::core::UIConsts::ArrowType> MoveButtonDirection(const rw::profile::MatchLevelData& level,
                                                                           int obstacleId);
    void EnablePopupShowing();
    void MoveIntoArea(int area);

    // --- what the tests read
    bool PopupVisible() const { return _popupVisible; }
    bool MoveButtonVisible() const { return _moveButtonVisible; }
    // The pointer arrow at an obstacle's padlock, or none.
    rw::core::ISimpleArrow* ArrowOf(int id) const;
    bool PopupBlocked() const { return _popupBlocked; }
    int CurrentPopupId() const { return currentOBPopUpId; }

private:
    void Subscribe();
    void Unsubscribe();
#if RUNEWICK_DEV_TOOLS
    void DeveloperKeys();
#endif
    void BuildObstacles();
    void RestoreSaved();
    void ShowPadlocksOfShownObstacles();
    void ShowPadlocksOpenedFrom(int area);
    void DestroyPadlock(Obstacle& obstacle);
    void MakeArrow(Obstacle& obstacle);
    void ShowArrow(int id);
    // A shown arrow fades out and goes; one not shown yet goes at once.
    void RemoveArrow(int id);
    void OnCellMouseEnter(rw::board::BoardPos pos);
    static bool ObstaclesBlockedByTutorial();
    // The board canvas's clicks off (when they are on), or back on when this strategy took them.
    void SwitchUiClicks(bool on);
    void After(float seconds, std::function<void()> step);
    void Queue(std::function<void()> step);
    Obstacle* Find(int id);
    const Obstacle* Find(int id) const;
    eng::GameObject* CentreArt(const Obstacle& obstacle) const;
    bool IsPortal(const Obstacle& obstacle) const;
    int NextMinigameLevel(int kind) const;
    bool HasMinigameList() const;
    void SetMinigameLevel(int kind, int level);

    // Bus handlers.
    void OnCompletePuzzleEvent(const rw::core::EventDataPtr& data);
    void OnObstacleItemUsedEvent(const rw::core::EventDataPtr& data);
    void OnHideObstaclePopupEvent(const rw::core::EventDataPtr& data);
    void OnPlayObstacleUnlockAnimEvent(const rw::core::EventDataPtr& data);
    void OnObstacleMoveButtonClickedEvent(const rw::core::EventDataPtr& data);
    void OnAreaClicked(const rw::core::EventDataPtr& data);
    void OnMinigameCanceled(const rw::core::EventDataPtr& data);
    void OnObstacleItemCollected(const rw::core::EventDataPtr& data);
    void OnObstacleItemSaveLoad(const rw::core::EventDataPtr& data);
    void OnShowLevelTilesClearedNotify(const rw::core::EventDataPtr& data);
    void OnHideObstacleMoveButtonEvent(const rw::core::EventDataPtr& data);
    void OnAllGoldTilesCleared(const rw::core::EventDataPtr& data);
    void OnGoldClearedAnimationFinishedEvent(const rw::core::EventDataPtr& data);
    void OnTutorialStarted(const rw::core::EventDataPtr& data);
    void OnTutorialsCompleted(const rw::core::EventDataPtr& data);

    eng::Handle<eng::GameObject> _boardObject;
    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    std::map<int, eng::Handle<eng::ParticleSystem>> _effects;
    std::map<int, eng::Handle<eng::GameObject>> _arrows;
    eng::TextureId _openedObstaclesTexture;
    bool _isFlipped = false;
    bool _subscribed = false;
    bool _tutorialSubscribed = false;
    bool _popupVisible = false;
    eng::Handle<rw::board::Cell> _overCell;
    bool _moveButtonVisible = false;
    float _lockedBlinkTimer = 0.0f;
    float _dontShowMoveButtonTimer = 0.0f;
    bool _popupBlocked = false;
    bool _cameraMoving = false;
    bool _blinkPadlock = false;
    int currentOBPopUpId = 0;
    bool tutorial = false;
    eng::Handle<eng::GraphicRaycaster> _clicksTakenFrom;
    // Lives as long as the strategy; tweens that call back check it first.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

} // namespace rw::rules
