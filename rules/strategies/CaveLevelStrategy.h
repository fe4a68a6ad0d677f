#pragma once
// Cave areas of a level: an area of board type Cave below the normal board, reached through a
// secret cave entrance and dug down line by line.
//
// While the active area is the cave (BVT_CameraMovesToBoard), clearing dirt (a BVT_TileGet of a
// TT_Dirt or TT_TopDirt tile) on a row deeper than any before moves the camera down to follow it
// and the depth meter on (OnCaveMarkerPositionChangedEvent, depth = rows below the top / rows of
// the cave). Reaching the bottom row finishes the cave: the camera goes to the cave's bottom, the
// confirm window shows the reward 4 s later, its button pays GOLD_NUGGETS_PER_CAVE gold nuggets
// and offers one more for an ad (ICaveRewardOffer), the reward flies and, 3 s later, the player
// goes back to the entrance (BVT_CaveLevelFinished 1; 0 when the player leaves early by the HUD's
// back button, OnCaveExitEvent).
//
// The cave's progress lives in its area's CaveData (the deepest cleared row, the lantern's place,
// Completed), which the level snapshot carries, so a restored cave resumes where it was left.
// The level's CavesClered counts completed cave areas, each once, capped at CavesTotal.
//
// Lifetime: created with the board; subscribes in OnInit, unsubscribes in OnUnInit and its
// destructor. Timed steps run on its own runner (stepped first in Update: they wait while the
// board pauses its strategies and end with the strategy). The runner is stepped while it has
// steps, not only while the cave is active, so the way back still turns the cave off after the
// entry area has become active. The cave bottom and the lantern are scene objects under the
// board's effects container, held by weak handle.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace eng {
class GameObject;
}

namespace rw::rules {

// Offers the player a second reward for a finished cave (the economy's double-reward window);
// calls onClosed once when the offer has gone, whatever the answer. Set by app/ at start-up.
class ICaveRewardOffer {
public:
    virtual ~ICaveRewardOffer() = default;
    // False when no offer could be shown; onClosed is then not called.
    virtual bool Offer(eng::GameObject* uiCanvas, std::function<void()> onClosed) = 0;
};

class CaveLevelStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr float CAMERA_DY = 0.47f;
    static constexpr std::string_view CaveBottomTemplate = "Cave_bottom";
    static constexpr std::string_view ChestOpenedName = "ChestOpened";
    static constexpr const char* FinalPlant = "hemlock_dew";
    static constexpr const char* RewardSound = "rewarding sound of the cave";
    // Warning when no reward offer is set: the reward is then paid without it.
    static constexpr std::string_view NoOfferText =
        "Cave: no double-reward offer is set; the cave's reward goes on without it";
    static constexpr float BottomCameraTime = 4.0f;
    static constexpr float BottomCameraDy = -2.0f;
    static constexpr float FinishedMessageDelay = 4.0f;
    static constexpr float WayBackDelay = 3.0f;
    static constexpr float CaveWindowDelay = 1.0f;
    static constexpr float FaderDelay = 0.1f;
    static constexpr float FaderTime = 0.1f;
    static constexpr float MeterDelay = 0.11f;
    static constexpr float LanternOffDelay = 1.0f;
    static constexpr float GoalsAgainDelay = 3.0f;

    static void SetRewardOffer(std::shared_ptr<ICaveRewardOffer> offer);
    static ICaveRewardOffer* RewardOffer();

    CaveLevelStrategy() = default;
    ~CaveLevelStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void TurnOnCaveBoard();
    void TurnOffCaveBoard();
    void UpdateMeter(bool animated);
    void MoveCameraToCaveBottom(rw::board::BoardPos position);
    void ShowWindowBeforeCave();
    void ShowFader();
    void MoveBackOnBoard(bool finished);
    void GiveReward();

    // --- what the tests read
    int CaveAreaIndex() const { return _caveAreaIndex; }
    bool Active() const { return _active; }
    int LastBlowingLine() const { return _lastBlowingLine; }
    int TotalLines() const { return _totalLines; }

private:
    void Subscribe();
    void Unsubscribe();
    rw::profile::FieldAreaData* CaveArea();
    void EnterCave(rw::profile::FieldAreaData& cave);
    void Dig(int row);
    void FollowLine(int row, bool animated);
    void SetCaveCellsVisible(bool visible);
    void SetLanternAlpha(float from, float to);
    void OpenBottomChest();
    void After(float seconds, std::function<void()> step);

    void OnCaveExitEvent(const rw::core::EventDataPtr& data);
    void OnCaveFinishedMessageShowedEvent(const rw::core::EventDataPtr& data);

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    int _caveAreaIndex = -1;
    bool _active = false;
    bool _subscribed = false;
    bool _rewardPaid = false;
    int _cameraStartLine = 0;
    int _groundStartLine = 0;
    int _groundEndLine = 0;
    int _lastBlowingLine = 0;
    int _totalLines = 0;
    eng::Handle<eng::GameObject> _caveBottom;
    eng::Handle<eng::GameObject> _lanternFader;
    eng::Vec3 _lanternStartPosition{0, 0, 0};
    eng::Vec3 _cameraStartPosition{0, 0, 0};
};

} // namespace rw::rules
