#pragma once
// Treasure chests: board art five cells wide and three high, built from the map's
// "TreasureChests" layer (the tile with "ChestType" is the chest's anchor, its centre; the value
// "goldenkey" makes a gold chest, anything else a silver one) and kept in the level's
// TreasureChestsData in the order they are found, column by column.
//
// Pointing at a closed chest closer than POPUP_HOTZONE_RADIUS to its anchor (screen pixels and
// the anchor's depth in front of the camera, the pointer's depth being 0) for
// PopupDelay seconds asks the HUD for the chest pop-up (OnShowTreasureChestPopupEvent); the
// pop-up answers with OnChestKeyUsedEvent when the player uses a key. Opening takes the key,
// counts the chest for the level and its area at once, and then, on the strategy's own runner:
// the key's flight (KeyFlightTime), the points, the sound and the opened look (the same sprite
// rectangles cut from the atlas "openchests_sheet", the closed look fading out over it), and a
// second later the reward: the item hidden in the anchor cell, which becomes a bomb charger
// with a chance of CHANCE_TO_PUT_BOMN_INTO_CHEST per cent while the player owns no bomb. The
// level's IsChestWorks is set for the whole opening, until BusyAfterReward seconds after the
// reward, and only for a chest that exists; a key used on a chest already opened changes
// nothing.
//
// Keys found on the board are counted in the level (SilverTreasureChestKeysAvailable,
// GoldTreasureChestKeysAvailable) KeyCountDelay seconds after the find; while the level holds
// a silver key, the closed chests of the active area sparkle.
//
// Lifetime: created with the board; subscribes in OnInit and unsubscribes in OnUnInit and its
// destructor. Every delayed step is an action of _actionWorker, stepped first in Update, so the
// steps wait while the board pauses its strategies and die with the strategy. The fading
// copies of the closed look are engine tweens on scene objects held by weak handle.

#include <functional>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "profile/BoardRecords.h"

namespace rw::rules {

class TreasureChestStrategy : public rw::board::IBoardStrategy {
public:
    using TreasureChest = rw::profile::TreasureChest;

    static constexpr int SCORE_FOR_OPEN_TC = 50;
    static constexpr float POPUP_HOTZONE_RADIUS = 60.0f;
    static constexpr int CHANCE_TO_PUT_BOMN_INTO_CHEST = 50;
    static constexpr std::string_view GoldChestValue = "goldenkey";
    static constexpr std::string_view OpenedAtlas = "openchests_sheet";
    static constexpr std::string_view SparklesTemplate = "Treasure_chest_particles";
    static constexpr std::string_view UnlockSound = "treasure_chest_unlock";
    static constexpr std::string_view KeyFoundSound = "collect_item";
    static constexpr std::string_view KeyFoundUnderRockSound = "collect_chronicle_rune";
    // Seconds.
    static constexpr float PopupDelay = 0.2f;
    static constexpr float AreaSettleTime = 1.0f;
    static constexpr float KeyCountDelay = 2.0f;
    static constexpr float KeyFlightTime = 2.4f;
    static constexpr float RewardDelay = 1.0f;
    static constexpr float OpenedArtFadeTime = 0.35f;
    static constexpr float StatisticDelay = 2.0f;
    static constexpr float RefreshDelay = 4.0f;
    static constexpr float BusyAfterReward = 4.1f;
    static constexpr int AnalyticsLevel = 7;
    // Warnings, followed by the chest id.
    static constexpr std::string_view NoChestText = "Treasure chests: a key was used on no chest, id ";
    static constexpr std::string_view OpenedChestText = "Treasure chests: a key was used on a chest already opened, id ";
    static constexpr std::string_view NoKeyText = "Treasure chests: no key of the chest's kind is held; chest ";

    TreasureChestStrategy() = default;
    ~TreasureChestStrategy() override;
    TreasureChestStrategy(const TreasureChestStrategy&) = delete;
    TreasureChestStrategy& operator=(const TreasureChestStrategy&) = delete;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    TreasureChest* GetTreasureChestById(int id);
    // The chest one of whose cells lies at the cell's position.
    TreasureChest* GetTreasureChestByCell(const rw::board::Cell* cell);
    void ShowPopup(TreasureChest& chest);
    void ClosePopup();
    void SwapOpenedTextureInChestCells(TreasureChest& chest, bool animated);
    void FinishUnlockingAnimation(int chestId);
    void GiveReward(int chestId);
    void SendAnalyticstreasurechest();

    void OnChestKeyUsedEvent(const rw::core::EventDataPtr& data);
    void OnHideTreasureChestPopupEvent(const rw::core::EventDataPtr& data);
    void OnMoveToBoard(const rw::core::EventDataPtr& data);

    // The random source of the bomb in the chest (the rules' stream unless a test sets one).
    void SetRandom(eng::Random& random) { _random = &random; }

    // --- what the tests read
    bool PopupVisible() const { return _popupVisible; }
    size_t SparklesShown() const;

private:
    void Subscribe();
    void Unsubscribe();
    void OnCellMouseEnter(rw::board::BoardPos pos);
    void UnlockTreasureChest(int chestId);
    void UnlockByCheat(rw::board::BoardPos pos);
    void KeyFound(rw::board::BoardPos pos, float value);
    // One chest opening fewer under way; the busy flag goes with the last.
    void EndChestWork();
    void After(float seconds, std::function<void()> step);
    bool ActiveAreaHasChests() const;
    // The canvas position of a cell (as the HUD places pop-ups).
    eng::Vec3 CanvasPos(const rw::board::Cell& cell) const;

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _actionWorker;
    int _unlockingChest = -1;
    int _chestsOpening = 0;
    eng::TextureId _openedChestsTexture;
    eng::Handle<rw::board::Cell> _overCell;
    float _overTimer = 0.0f;
    bool _popupVisible = false;
    bool _ignoreMouseEnterUI = false;
    int _area = -1;
    float _areaChangeTimer = 0.0f;
    std::vector<eng::Handle<eng::GameObject>> _chestParticles;
    eng::Random* _random = &eng::Random::Rules();
    bool _subscribed = false;
};

} // namespace rw::rules
