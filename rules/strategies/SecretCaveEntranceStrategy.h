#pragma once
// Secret cave entrances and the way into and back from a cave.
//
// Each map layer "SecretCaveEntry-n" is one entrance (id n) drawn on a normal area
// ("EntryAreaIndex") and leading to a cave area ("LinkedAreaIndex"). An entrance starts Locked
// (its art grey), is Unlocked by a treasure map from the obstacle items while the player is in
// its entry area, and turns Used once its cave is dug to the bottom; it never goes back.
//
// Entering (a tap on an opened entrance): the fade to black starts (OnStartFadeToCaveTransition:
// black at 1 s, clear at 2.2 s), the camera zooms into the entrance for 1 s, and at the end of
// the zoom the cave area becomes active; the cave level strategy takes over. The way back
// (BVT_CaveLevelFinished) runs the same fade and makes the entry area active 1 s later, with the
// screen dark.
//
// Counting: a cave counts once. The level's CavesClered is the number of completed cave areas and
// the entry area's the number of its used entrances, each capped at the level's CavesTotal, so a
// finish seen twice (the cave's bottom, then the way back) or a restored finished cave never
// counts again.
//
// The entrance used for the way back is the live _activeCaveIndex (set on entering, put back
// from the snapshot on a restore); only when it is -1 is the entrance leading to the cave being
// left looked up.
//
// Lifetime: created with the board; subscribes in OnInit and unsubscribes in OnUnInit and its
// destructor. Timed steps run on its own runner (stepped first in Update, so they wait while the
// board pauses its strategies and end with the strategy); the zoom tween is bound to the board's
// effects container and checks the strategy's life before it reports.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "profile/SavedLevelData.h"

namespace eng {
class GameObject;
}

namespace rw::rules {

using SecretCaveEntranceDataState = rw::profile::SecretCaveEntranceData::SecretCaveEntranceDataState;

struct SecretCaveEntranceData {
    int Id = -1;
    int LinkedAreaIndex = -1;
    int EntryAreaIndex = -1;
    SecretCaveEntranceDataState State = SecretCaveEntranceDataState::Locked;
    std::vector<eng::Handle<rw::board::Cell>> Cells;
};

using DictSecretCaveEntranceData = std::map<int, SecretCaveEntranceData>;

class SecretCaveEntranceStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr float CAVE_ALPHA_AT_START = 0.5f;
    static constexpr std::string_view LayerName = "SecretCaveEntry";
    static constexpr std::string_view ArtPrefix = "Secret";
    static constexpr std::string_view EffectLocked = "CaveEffectLocked";
    static constexpr std::string_view EffectUnlocked = "CaveEffectUnlocked";
    static constexpr std::string_view UsedAtlas = "obstacles_sheet_1_fixed";
    static constexpr std::string_view EffectsSortingLayer = "Obstacles_1";
    static constexpr int EffectsSortingOrder = 7000;
    static constexpr float MirroredEffectX = -0.262f;
    static constexpr float UnlockDelay = 1.0f;
    static constexpr float ArrivalUnlockDelay = 1.05f;
    static constexpr float LightUpTime = 0.75f;
    static constexpr float ZoomTime = 1.0f;
    static constexpr float ZoomSize = 0.5f;
    static constexpr float WayBackDelay = 1.0f;
    static constexpr float UsedLookFadeTime = 0.35f;
    static constexpr int EnterCaveAnalyticsLevel = 10;

    SecretCaveEntranceStrategy() = default;
    ~SecretCaveEntranceStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void UnlockEntry(SecretCaveEntranceData& entrance);
    void UnlockEntryReal(SecretCaveEntranceData& entrance, bool force);
    void SwapUnlockedTexture(SecretCaveEntranceData& entrance, bool animated);
    void AddLockedParticlesToCave(SecretCaveEntranceData& entrance);
    void AddUnlockedParticlesToCave(SecretCaveEntranceData& entrance);
    void AddParticlesToCave(SecretCaveEntranceData& entrance, std::string_view effectName);
    void RemoveAllParticlesFromCave(SecretCaveEntranceData& entrance);

    // --- what the tests and the HUD read
    const DictSecretCaveEntranceData& Entrances() const { return _entrances; }
    SecretCaveEntranceData* Find(int id);
    int ActiveCaveIndex() const { return _activeCaveIndex; }
    bool Zooming() const { return _zooming; }

private:
    void Subscribe();
    void Unsubscribe();
    void BuildEntrances();
    SecretCaveEntranceData* EntranceOfActiveArea();
    void EnterCave(SecretCaveEntranceData& entrance, rw::board::Cell& cell);
    void CaveLevelFinished(bool finished);
    void ShowUsedLook(SecretCaveEntranceData& entrance, bool animated);
    void CountCave(int entryArea);
    void SaveLevel();
    void RestoreLevel();
    void PlayUseItemAnimation(rw::board::Cell& cell);
    void SendAnalyticsEnterOnCave();
    void After(float seconds, std::function<void()> step);
    eng::GameObject* EntranceArt(const SecretCaveEntranceData& entrance) const;

    void OnTryUnlockCave(const rw::core::EventDataPtr& data);
    void OnChangeBoardUI(const rw::core::EventDataPtr& data);
    void OnCaveFinish(const rw::core::EventDataPtr& data);

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    DictSecretCaveEntranceData _entrances;
    int _activeCaveIndex = -1;
    bool _isFlipped = false;
    bool _subscribed = false;
    bool _zooming = false;
    eng::TextureId _usedTexture;
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

} // namespace rw::rules
