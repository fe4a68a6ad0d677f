#pragma once
// The sequence docks: five chip kinds in a column that the player (or, in a battle, either side)
// matches in the shown order, one reported match after another.
//
// Three docks exist on a board: the HUD's own (PlayerDependency None, in the board window's
// layout) and, made by the battle overlay from "Prefabs/UI/match_3_main_menu/BattleSequenceDock",
// one for each side of a battle (Player, Enemy). The matched kinds arrive with OnMatchSwapEvent
// {"typeA", "typeB"} from the signals strategy, which decides which matches count.
//
// Records. The HUD dock keeps its sequence in the running level's MatchLevelData.SequenceData; a
// battle dock keeps its side's record in the battle area's BattleData (SequencePlayer or
// SequenceEnemy) and mirrors it into the saved copies (SeqPlayer / ActivatedPlayer, SeqEnemy /
// ActivatedEnemy) after every change, so a saved battle restores its sequences. The dock never
// holds a pointer into those records: it finds them again through the running level each time,
// since the level's record and its area table may be rebuilt under it.
//
// Rules:
// - A completed HUD sequence pays a pot of SEQUENCE_REWARD_MIN..MAX gold (SequenceRewardAnim adds
//   it to the level's gold 0.25 s after it shows) and locks the dock; a completed battle sequence
//   raises OnAttackInBattle {"x", "y", "stun" false, "damage" DAMAGE_SEQUENCE}. Either way a new
//   sequence is drawn 1.5 s later.
// - A mismatch starts the HUD dock over (same kinds, nothing lit); a battle dock keeps its
//   progress. On a battle board the HUD dock ignores every match and a battle dock counts only
//   the matches of the side on turn; every dock forbids leaving the battle while a match resolves.
// - The kinds of a normal board come from a pool: the active area's set and the sets of the other
//   normal areas already opened, each set taken for as many leading columns as the board spawns
//   kinds (the rules' chip count), so a sequence never asks for a kind that cannot come. A battle
//   sequence draws from the battle area's set the same way.
// - OnUpdateBattleProgress with "isrestart" starts a battle dock's sequence over.
//
// Life cycle: handlers subscribed in Awake, removed in OnDestroy. Start waits (0.1 s steps) for
// the level record to be initialised, then builds the slots and, for the HUD dock, binds its
// record. A battle dock binds on OnChangeBoardUIEvent {"UpdateBoardUI", "BoardType" Battle,
// "areaIndex"} and lets go on any other board type. Delayed draws are tweens bound to the dock's
// object. The developer key S (builds with the developer tools only) matches the next kind.
// Main thread only.

#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/BoardRecords.h"

namespace rw::hud {

class SequenceDock : public eng::Component {
public:
    static constexpr int SEQUENCE_LENGTH = 5;
    static constexpr float SLOTS_DX = 58.0f;
    static constexpr float NewSequenceDelay = 1.5f;
    static constexpr float GlowTime = 0.2f;
    static constexpr float RetryTime = 0.1f;
    static constexpr float CompleteTextFade = 0.25f;
    static constexpr float CompleteTextHold = 1.8f;
    static constexpr float CompleteEffectLife = 4.0f;
    static constexpr eng::Vec3 IconPosition{6, 0, 0};
    static constexpr eng::Vec3 IconScale{0.65f, 0.65f, 1};
    static constexpr eng::Vec3 RewardPosition{-100, 0, 0};
    static constexpr const char* SlotTemplatePath = "Prefabs/UI/match_3_main_menu/SequenceSlot";
    static constexpr const char* RewardTemplatePath = "Prefabs/UI/match_3_main_menu/SequenceRewardAnim";
    static constexpr const char* CompleteEffectName = "SequenceCompleteEffect";
    static constexpr const char* CompleteSound = "sequence_complete";
    static constexpr const char* MatchSoundPrefix = "sequence_match_";
    static constexpr const char* CompleteTextId = "SequenceComplete";
    // Error: "SequenceDock: a sequence of <n> kinds (5 expected)".
    static constexpr const char* LongSequenceText = "SequenceDock: a sequence of ";

    // --- template data
    eng::Handle<eng::GameObject> SlotsPlace;
    eng::Handle<eng::CanvasGroup> SequenceCompleteText;
    eng::Handle<eng::GameObject> sequenceParticle;
    profile::BattlePlayer PlayerDependency = profile::BattlePlayer::None;

    // The slot objects in creation order: Slots[0] is the lowest slot (named "4") and shows the
    // first kind to match.
    std::vector<eng::Handle<eng::GameObject>> Slots;

    // --- operations
    void OnMatchEvent(const core::EventDataPtr& data);
    void OnMatch(profile::ChipType a, profile::ChipType b);
    void OnChangeBoardUIEvent(const core::EventDataPtr& data);
    void OnUpdateBattleProgress(const core::EventDataPtr& data);
    // Draws five new kinds into the bound record and shows them (the glows fade in 0.2 s when
    // animated); unlocks the dock.
    void InitSequence(bool animated);
    // Shows the bound record as it stands: its kinds, the matched ones lit, the marker on the
    // slot to match next (the first slot when none or every kind is matched).
    void RestoreSequence();
    void RestoreNormalSequence();
    // Back to the first kind, nothing lit; the kinds stay.
    void ResetSequence();
    void BindData();
    void TryBindData();
    void TryInit();
    void Init();
    void ReInit();
    static int GetResourceCountForPot();

    // The bound record, looked up through the running level; null while unbound.
    profile::SequenceData* Data() const;
    // The battle record a battle dock is bound to; null for the HUD dock or while unbound.
    profile::BattleData* ABattleData() const;
    bool initialized() const { return _initialized; }
    bool lockedForResetting() const { return _lockedForResetting; }
    // The slot the marker stands on.
    int markerSlot() const { return _markerSlot; }
    // The kind a slot shows.
    profile::ChipType shownKind(int slot) const;
    // The glow alpha a slot is heading for (its fade's end).
    float glowTarget(int slot) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsBattleDock() const { return PlayerDependency != profile::BattlePlayer::None; }
    // The saved copies of a battle dock's side follow its record.
    void SyncSaved();
    void ShowKind(int slot, profile::ChipType kind);
    void SetGlow(int slot, float alpha, bool animated);
    void AddGlowToSlot(int slot);
    void PlaceMarker(int slot);
    void GiveReward();
    void Complete();
    std::vector<profile::ChipType> DrawPool() const;
    void DrawLater(float seconds);

    std::vector<profile::ChipType> _shownKinds;
    std::vector<float> _glowTargets;
    int _battleAreaIndex = -1;
    bool _bound = false;
    bool _initialized = false;
    bool _lockedForResetting = false;
    int _markerSlot = 0;
};

// The pot's picture and amount beside the HUD dock: it pops in over 0.25 s, rises 100 in 3.3 s
// and pays the amount into the level's gold as it starts to rise (prize type 0 is gold), then
// fades out in 0.5 s and goes. Bound to its own object: a scene change mid-way pays nothing more.
class SequenceRewardAnim : public eng::Component {
public:
    static constexpr float PopTime = 0.25f;
    static constexpr float RiseTime = 3.3f;
    static constexpr float RiseHeight = 100.0f;
    static constexpr float HoldTime = 2.5f;
    static constexpr float FadeTime = 0.5f;

    std::vector<std::string> IconsSprites; // sprite paths by prize type; 0 is gold

    void ShowAnim(int prizeType, int amount);
    bool paid() const { return _paid; }

private:
    bool _paid = false;
};

} // namespace rw::hud
