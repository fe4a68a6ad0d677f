/*
 * Keeps a short sequence of chip kinds that matches must hit in order, shown as slots with glows
 * and a marker. Init builds the slots; the normal dock then restores or draws its sequence, while
 * a battle dock waits for a board event to bind it to an area. OnMatch advances the count in the
 * record that Data() returns, and a full count leads to Complete, which pays a pot or sends an
 * attack and schedules the next draw. SequenceRewardAnim shows the pot and pays its gold.
 */
#include "hud/SequenceDock.h"

#include <algorithm>
#include <memory>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "hud/BattleHudTemplates.h"
#include "hud/RunningLevel.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

using core::EventData;
using core::EventManager;
using core::MethodContainer;
using profile::BattleData;
using profile::BattlePlayer;
using profile::BoardType;
using profile::ChipType;
using profile::Consts;
namespace Keys = core::EventKeys;

// Null event data, an absent key and a value of another type all give the fallback, so the
// handlers can read optional fields without checks of their own.
int ReadInt(const core::EventDataPtr& data, const char* key, int fallback) {
    const core::EventValue* value = data ? data->Find(key) : nullptr;
    return value ? value->TryAs<int32_t>().value_or(fallback) : fallback;
}

int CurrentLevelNumber() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? gm->Player().CurrentLevelNumber : 0;
}

// How many leading kinds of a set the board spawns: the rules' own count when a board runs,
// else the count the rules start with for this level.
int SpawnedKinds() {
    core::GameManager* gm = core::GameManager::Instance();
    board::MatchManager* manager = gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
    board::MatchBoard* board = manager ? manager->GetBoard() : nullptr;
    if (board) {
        if (const auto* rules = dynamic_cast<const rules::MatchStrategy*>(board->MatchCore.get())) {
            // The clamp matters because callers use the count as a column bound in a CHIPS_SETS
            // row and as the upper end of a random range, which needs at least one value. Rules of
            // another type fall through to the estimate by level number below.
            return std::clamp(rules->ChipTypesCount(), 1, Consts::CHIPS_TYPES_ON_BOARD);
        }
    }
    // The limit itself still counts as early: a level number equal to the sum of the two constants
    // spawns one kind fewer, and the next level spawns them all.
    const bool early =
        CurrentLevelNumber() <= board::MatchConsts::LEVELS_COUNT + board::MatchConsts::TUTOR_LEVELS_AMOUNT;
    return Consts::CHIPS_TYPES_ON_BOARD - (early ? 1 : 0);
}

// An index outside the table, negative ones included, falls back to row 0, so the returned
// reference can be used without a check.
const std::array<int, 8>& SetRow(int chipsSet) {
    if (chipsSet < 0 || static_cast<size_t>(chipsSet) >= Consts::CHIPS_SETS.size()) {
        chipsSet = 0;
    }
    return Consts::CHIPS_SETS[static_cast<size_t>(chipsSet)];
}

void SetAlpha(eng::GameObject* object, float alpha) {
    if (!object) {
        return;
    }
    if (auto* image = object->GetComponent<eng::UiImage>()) {
        image->color.a = alpha;
    }
}

} // namespace

// ---------------------------------------------------------------- life cycle

void SequenceDock::Awake() {
    // The handlers are live before Start has built any slots. Early events do no harm to the slots
    // because Data() returns null until the dock is bound, and TryBindData waits for _initialized.
    EventManager::OnMatchSwapEvent += MethodContainer(this, &SequenceDock::OnMatchEvent);
    EventManager::OnChangeBoardUIEvent += MethodContainer(this, &SequenceDock::OnChangeBoardUIEvent);
    EventManager::OnUpdateBattleProgress += MethodContainer(this, &SequenceDock::OnUpdateBattleProgress);
}

void SequenceDock::OnDestroy() {
    // Each removal names the same object and method as its subscription in Awake. The events
    // outlive the dock, so a handler added there needs its counterpart here.
    EventManager::OnMatchSwapEvent -= MethodContainer(this, &SequenceDock::OnMatchEvent);
    EventManager::OnChangeBoardUIEvent -= MethodContainer(this, &SequenceDock::OnChangeBoardUIEvent);
    EventManager::OnUpdateBattleProgress -= MethodContainer(this, &SequenceDock::OnUpdateBattleProgress);
}

void SequenceDock::Start() {
    // A marker already set from the template is kept. A new one goes under the same parent as the
    // slots, because PlaceMarker copies a slot's anchored position to it.
    if (!sequenceParticle) {
        eng::GameObject* place = SlotsPlace ? SlotsPlace.Get() : &gameObject();
        sequenceParticle = InstantiateBattleHud("Prefabs/UI/match_3_main_menu/SequenceMarker", place);
    }
    TryInit();
}

void SequenceDock::Update() {
#if RUNEWICK_DEV_TOOLS
    if (eng::Engine::Current().input().GetKeyDown(eng::Key::S)) {
        if (profile::SequenceData* data = Data()) {
            // The development key feeds the expected kind through OnMatch, so the reset lock and
            // the battle turn check still apply to it.
            const ChipType next = data->Next();
            OnMatch(next, next);
        }
    }
#endif
}

void SequenceDock::TryInit() {
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    if (!level || !level->Initialized) {
        // The level may not be ready when the dock starts, so the check repeats every RetryTime
        // seconds until it is. The callback holds a handle instead of a bare pointer, since the
        // dock can be destroyed while the call is pending.
        const eng::Handle<SequenceDock> self(this);
        eng::Tweens::DelayedCall(RetryTime, [self] {
            if (self) {
                self->TryInit();
            }
        }).SetTarget(&gameObject());
        return;
    }
    Init();
}

void SequenceDock::Init() {
    if (_initialized) {
        return;
    }
    eng::GameObject* place = SlotsPlace ? SlotsPlace.Get() : &gameObject();
    Slots.clear();
    // Slots are created from the highest k down, so a slot's index in the vector runs against its
    // name. With a length of 5, Slots[0] is named "4" and stands at -4 x SLOTS_DX, while Slots[4]
    // is named "0" and stands at 0. Sequence positions, glows and the marker use the vector index,
    // not the name.
    for (int k = SEQUENCE_LENGTH - 1; k >= 0; --k) {
        eng::GameObject* slot = InstantiateBattleHud(SlotTemplatePath, place);
        if (!slot) {
            slot = eng::Engine::Current().CreateGameObject("slot", place);
        }
        slot->SetName(std::to_string(k));
        if (eng::RectTransform* rect = eng::RectTransform::Of(*slot)) {
            rect->SetAnchoredPosition({0.0f, -SLOTS_DX * static_cast<float>(k)});
        }
        Slots.emplace_back(slot);
    }
    // Both arrays must have their full size before the restore below, because SetGlow and ShowKind
    // write into them after checking the index against Slots only.
    _glowTargets.assign(SEQUENCE_LENGTH, 0.0f);
    _shownKinds.assign(SEQUENCE_LENGTH, ChipType::None);
    ReInit();
    if (!IsBattleDock()) {
        RestoreNormalSequence();
    }
    // Set last, as it releases a waiting TryBindData, which needs the finished slots. A battle
    // dock leaves Init with empty slots and gets its kinds in BindData.
    _initialized = true;
}

void SequenceDock::ReInit() {
    if (eng::GameObject* text =
            ui::HelperFunctions::GetChildGameObject(&gameObject(), "CompleteText", true)) {
        if (auto* label = text->GetComponent<eng::Text>()) {
            label->text = core::Localer::GetText(CompleteTextId);
        }
    }
}

// ---------------------------------------------------------------- records

profile::SequenceData* SequenceDock::Data() const {
    // The single gate to the sequence record: while the dock is unbound the result is null, and
    // matching, drawing and resetting all stop there. The record is looked up on each call and not
    // kept, so it follows a change of level or battle area.
    if (!_bound) {
        return nullptr;
    }
    if (!IsBattleDock()) {
        profile::MatchLevelData* level = CurrentMatchLevelData();
        return level ? &level->SequenceData : nullptr;
    }
    BattleData* battle = ABattleData();
    if (!battle) {
        return nullptr;
    }
    return PlayerDependency == BattlePlayer::Player ? &battle->SequencePlayer : &battle->SequenceEnemy;
}

profile::BattleData* SequenceDock::ABattleData() const {
    if (!_bound || !IsBattleDock()) {
        return nullptr;
    }
    profile::MatchLevelData* level = CurrentMatchLevelData();
    // The key is tested before the index operator is used, so a stale or missing area index, such
    // as the -1 taken from an event without one, gives null here.
    if (!level || !level->AreaData.ContainsKey(_battleAreaIndex)) {
        return nullptr;
    }
    return &level->AreaData[_battleAreaIndex].BattleData;
}

// Copies the live sequence and count into the fields that BindData reads back. It must follow each
// change of either, or a later bind would bring back old progress. For the normal dock ABattleData
// is null and nothing is copied.
void SequenceDock::SyncSaved() {
    BattleData* battle = ABattleData();
    profile::SequenceData* data = Data();
    if (!battle || !data) {
        return;
    }
    if (PlayerDependency == BattlePlayer::Player) {
        battle->SeqPlayer = data->Sequence;
        battle->ActivatedPlayer = data->Activated;
    } else {
        battle->SeqEnemy = data->Sequence;
        battle->ActivatedEnemy = data->Activated;
    }
}

void SequenceDock::RestoreNormalSequence() {
    if (SequenceCompleteText) {
        SequenceCompleteText->alpha = 0.0f;
    }
    // Must come before Data(), which returns null for an unbound dock.
    _bound = true;
    profile::SequenceData* data = Data();
    if (!data) {
        return;
    }
    if (!data->Sequence.empty()) {
        RestoreSequence();
    } else {
        *data = profile::SequenceData{};
        InitSequence(false);
    }
}

void SequenceDock::OnChangeBoardUIEvent(const core::EventDataPtr& data) {
    if (!IsBattleDock() || !data || !data->Has(Keys::UpdateBoardUI)) {
        return;
    }
    // An event without a board type reads as Normal and so unbinds the dock. From then on matches
    // and restarts leave the battle's record alone until another battle board is announced.
    const auto type =
        static_cast<BoardType>(ReadInt(data, Keys::BoardType, static_cast<int>(BoardType::Normal)));
    if (type != BoardType::Battle) {
        _bound = false;
        return;
    }
    _battleAreaIndex = ReadInt(data, Keys::areaIndex, -1);
    gameObject().SetActive(true);
    TryBindData();
}

// The board event can come before Init has run, as Init itself waits for the level. The bind is
// then tried again every RetryTime seconds with the area index already stored.
void SequenceDock::TryBindData() {
    if (!_initialized) {
        const eng::Handle<SequenceDock> self(this);
        eng::Tweens::DelayedCall(RetryTime, [self] {
            if (self) {
                self->TryBindData();
            }
        }).SetTarget(&gameObject());
        return;
    }
    BindData();
}

void SequenceDock::BindData() {
    // Raised first because ABattleData returns null while unbound, and taken back if the area
    // cannot be found. Once battle is not null, Data() is not null either, since it returns a
    // member of that same record.
    _bound = true;
    BattleData* battle = ABattleData();
    if (!battle) {
        _bound = false;
        return;
    }
    profile::SequenceData* data = Data();
    const bool player = PlayerDependency == BattlePlayer::Player;
    const int saved = player ? battle->ActivatedPlayer : battle->ActivatedEnemy;
    // A negative saved count means there is nothing to bring back, and the live record stays as it
    // is. Zero is a real saved state: a drawn sequence with no hit yet. If the sequence is still
    // empty after this step, a new one is drawn below.
    if (saved >= 0) {
        data->Activated = saved;
        data->Sequence = player ? battle->SeqPlayer : battle->SeqEnemy;
    }
    if (SequenceCompleteText) {
        SequenceCompleteText->alpha = 0.0f;
    }
    if (!data->Sequence.empty()) {
        RestoreSequence();
    } else {
        InitSequence(false);
    }
}

// ---------------------------------------------------------------- drawing and showing

std::vector<ChipType> SequenceDock::DrawPool() const {
    std::vector<ChipType> pool;
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    if (!level) {
        return pool;
    }
    const int kinds = SpawnedKinds();
    // Repeats are kept on purpose of weighting: a kind found in several sets is drawn more often.
    // With 5 kinds per set and two sets, the pool has 10 entries, and a kind present in both has a
    // chance of 2 in 10.
    const auto addSet = [&](int chipsSet) {
        const auto& row = SetRow(chipsSet);
        for (int c = 0; c < kinds; ++c) {
            pool.push_back(static_cast<ChipType>(row[static_cast<size_t>(c)]));
        }
    };
    const profile::FieldAreaData* active = level->ActiveAreaData();
    if (active && active->BoardType == BoardType::Battle && !IsBattleDock()) {
        // The HUD's dock counts no match on a battle board, and what it draws there (a level
        // resumed on its battle) stays until completed on the boards it does count: it draws
        // from the level's first board, never from the battle's set.
        active = level->AreaData.ContainsKey(0) ? &level->AreaData[0] : nullptr;
    }
    if (active) {
        addSet(active->ChipsSet);
    }
    // The sets of the other normal areas already opened: their kinds fall on the board too.
    for (int index = 0; index < level->AreaData.Count(); ++index) {
        // The active area was added above, so it is skipped here to avoid doubling its weight. The
        // loop takes keys from 0 to Count() - 1 and passes over gaps.
        if (!level->AreaData.ContainsKey(index) || (active && index == active->Index)) {
            continue;
        }
        const profile::FieldAreaData& area = level->AreaData[index];
        if (area.BoardType != BoardType::Normal || !level->ObstaclesData.ContainsKey(index) ||
            !level->ObstaclesData[index].Unlocked) {
            continue;
        }
        addSet(area.ChipsSet);
    }
    return pool;
}

// Draws a new sequence over the old one, clears the progress and lifts the reset lock. The
// animated flag concerns the glows alone, which fade out instead of switching off; the icons
// change at once. Without a bound record nothing changes, the lock included.
void SequenceDock::InitSequence(bool animated) {
    profile::SequenceData* data = Data();
    if (!data) {
        return;
    }
    data->Sequence.clear();
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    const profile::FieldAreaData* active = level ? level->ActiveAreaData() : nullptr;
    const bool battle = active && active->BoardType == BoardType::Battle && IsBattleDock();
    eng::Random& random = eng::Random::Rules();
    std::vector<ChipType> pool;
    int battleSet = 0;
    if (battle) {
        // The set comes from the area this dock is bound to, so that it belongs to the same battle
        // as the record being filled.
        const bool known = level->AreaData.ContainsKey(_battleAreaIndex);
        battleSet = known ? level->AreaData[_battleAreaIndex].ChipsSet : active->ChipsSet;
    } else {
        pool = DrawPool();
    }
    const int kinds = SpawnedKinds();
    for (int i = 0; i < SEQUENCE_LENGTH; ++i) {
        ChipType kind;
        if (battle) {
            // The upper end of Range is exclusive, so 0 to kinds picks a valid column. The
            // fallback further down adds 1 to MaxChipsCount for the same reason, and starts at 1.
            kind = static_cast<ChipType>(SetRow(battleSet)[static_cast<size_t>(random.Range(0, kinds))]);
        } else if (!pool.empty()) {
            kind = pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
        } else {
            kind = static_cast<ChipType>(random.Range(1, board::MatchConsts::MaxChipsCount + 1));
        }
        data->Sequence.push_back(kind);
        ShowKind(i, kind);
        SetGlow(i, 0.0f, animated);
    }
    data->Activated = 0;
    // Saved only after both the kinds and the zeroed count are in place, so the copy never pairs
    // new kinds with old progress.
    SyncSaved();
    PlaceMarker(0);
    _lockedForResetting = false;
    if (data->Sequence.size() > static_cast<size_t>(SEQUENCE_LENGTH)) {
        eng::Log::Error(eng::Cat(LongSequenceText, data->Sequence.size(), " kinds (5 expected)"));
    }
}

void SequenceDock::RestoreSequence() {
    profile::SequenceData* data = Data();
    if (!data) {
        return;
    }
    // Limits the loop to the slots that exist, whatever length the saved sequence has. Slots below
    // Activated light up at once: with a count of 2, slots 0 and 1 glow and the marker goes to
    // slot 2.
    const int count = std::min(static_cast<int>(data->Sequence.size()), SEQUENCE_LENGTH);
    for (int i = 0; i < count; ++i) {
        ShowKind(i, data->Sequence[static_cast<size_t>(i)]);
        SetGlow(i, i < data->Activated ? 1.0f : 0.0f, false);
    }
    const bool inRange = data->Activated > 0 && data->Activated < count;
    PlaceMarker(inRange ? data->Activated : 0);
}

// Drops the progress but keeps the kinds, so the same sequence starts again from slot 0.
// InitSequence is the one that changes the kinds.
void SequenceDock::ResetSequence() {
    profile::SequenceData* data = Data();
    if (!data) {
        return;
    }
    data->Activated = 0;
    SyncSaved();
    for (int i = 0; i < static_cast<int>(Slots.size()); ++i) {
        SetGlow(i, 0.0f, true);
    }
    PlaceMarker(0);
}

void SequenceDock::ShowKind(int slot, ChipType kind) {
    if (slot < 0 || slot >= static_cast<int>(Slots.size()) || !Slots[static_cast<size_t>(slot)]) {
        return;
    }
    eng::GameObject* holder = Slots[static_cast<size_t>(slot)].Get();
    if (eng::GameObject* old = holder->FindChild("Icon")) {
        // The outgoing icon gives up its name before it is destroyed, so that a lookup of "Icon"
        // can only find its replacement.
        old->SetName("Icon (old)");
        eng::Engine::Current().Destroy(old);
    }
    core::GameManager* gm = core::GameManager::Instance();
    const board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr;
    eng::GameObject* copy = cache ? cache->InstantiateChipUIObject(kind, holder) : nullptr;
    if (!copy) {
        // Without the board's art the slot still names its kind.
        copy = eng::Engine::Current().CreateGameObject("Icon", holder);
        eng::RectTransform::Of(*copy);
        copy->AddComponent<eng::UiImage>()->raycastTarget = false;
    }
    // Recorded for art and fallback alike, so shownKind reports the kind even when the slot has no
    // picture for it.
    _shownKinds[static_cast<size_t>(slot)] = kind;
    copy->SetName("Icon");
    copy->transform().localPosition = IconPosition;
    copy->transform().localScale = IconScale;
    if (eng::RectTransform* rect = eng::RectTransform::Of(*copy)) {
        rect->SetAnchoredPosition({IconPosition.x, IconPosition.y});
    }
    copy->SetActive(true);
    copy->transform().SetAsLastSibling();
}

profile::ChipType SequenceDock::shownKind(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_shownKinds.size()) ? _shownKinds[static_cast<size_t>(slot)]
                                                                    : ChipType::None;
}

float SequenceDock::glowTarget(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_glowTargets.size()) ? _glowTargets[static_cast<size_t>(slot)]
                                                                     : 0.0f;
}

void SequenceDock::SetGlow(int slot, float alpha, bool animated) {
    if (slot < 0 || slot >= static_cast<int>(Slots.size())) {
        return;
    }
    // Stores the value the glow is heading for, not the one on screen. It is written before the
    // glow object is looked up, so glowTarget is right during a fade and also for a slot without a
    // glow.
    _glowTargets[static_cast<size_t>(slot)] = alpha;
    eng::GameObject* holder = Slots[static_cast<size_t>(slot)].Get();
    eng::GameObject* glow = holder ? holder->FindChild("BackGlow") : nullptr;
    if (!glow) {
        return;
    }
    // Ends a fade still running on this glow, which would otherwise keep writing its own alpha
    // against the new one. The new fade starts from the current alpha, so an interrupted glow does
    // not jump.
    eng::Tweens::Kill(glow);
    auto* image = glow->GetComponent<eng::UiImage>();
    if (!animated || !image) {
        SetAlpha(glow, alpha);
        return;
    }
    const eng::Handle<eng::GameObject> held(glow);
    eng::Tweens::Value(image->color.a, alpha, GlowTime, [held](float a) {
        SetAlpha(held.Get(), a);
    }).SetTarget(glow);
}

void SequenceDock::PlaceMarker(int slot) {
    // The clamp covers the step after the last slot: lighting slot 4 of 5 asks for slot 5, and the
    // marker stays on 4. The index is stored even when there is no marker object to move.
    _markerSlot = std::clamp(slot, 0, SEQUENCE_LENGTH - 1);
    eng::GameObject* marker = sequenceParticle.Get();
    if (!marker || _markerSlot >= static_cast<int>(Slots.size()) ||
        !Slots[static_cast<size_t>(_markerSlot)]) {
        return;
    }
    // The marker shares the slots' anchors and stands 4 units higher, being 8 taller.
    const eng::RectTransform* slotRect =
        eng::RectTransform::Of(*Slots[static_cast<size_t>(_markerSlot)].Get());
    if (eng::RectTransform* rect = eng::RectTransform::Of(*marker); rect && slotRect) {
        const eng::Vec2 at = slotRect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, at.y + 4.0f});
        marker->transform().SetAsLastSibling();
    }
    marker->SetActive(true);
}

void SequenceDock::AddGlowToSlot(int slot) {
    // Sound names count from 1 while slots count from 0, so slot 0 plays the prefix followed by
    // "1".
    ui::PlayUiSound(std::string(MatchSoundPrefix) + std::to_string(slot + 1));
    SetGlow(slot, 1.0f, true);
    PlaceMarker(slot + 1);
}

// ---------------------------------------------------------------- matching

void SequenceDock::OnMatchEvent(const core::EventDataPtr& data) {
    const auto a = static_cast<ChipType>(ReadInt(data, Keys::typeA, static_cast<int>(ChipType::None)));
    const auto b = static_cast<ChipType>(ReadInt(data, Keys::typeB, static_cast<int>(ChipType::None)));
    OnMatch(a, b);
}

// Takes the two kinds of a match and counts a hit if either is the expected one. On a battle board
// only the battle dock of the side whose turn it is goes on; the normal dock stops there and keeps
// its progress.
void SequenceDock::OnMatch(ChipType a, ChipType b) {
    if (_lockedForResetting) {
        return;
    }
    profile::MatchLevelData* level = CurrentMatchLevelData();
    profile::FieldAreaData* active = level ? level->ActiveAreaData() : nullptr;
    const bool battleBoard = active && active->BoardType == BoardType::Battle;
    if (battleBoard) {
        // A match resolving on a battle board: the player may not leave until it settles.
        active->BattleData.NotAllowExit();
        if (!IsBattleDock() || active->BattleData.ActiveBattlePlayer != PlayerDependency) {
            return;
        }
    }
    profile::SequenceData* data = Data();
    // A full sequence takes no more hits, which also keeps Next() from being asked for a kind past
    // the end.
    if (!data || data->Activated >= static_cast<int>(data->Sequence.size())) {
        return;
    }
    const ChipType next = data->Next();
    if (next != ChipType::None && (a == next || b == next)) {
        // The glow needs the count before it is raised, as that is the index of the slot just hit.
        // With Activated at 2, slot 2 lights up, the marker moves to slot 3 and the count becomes
        // 3.
        AddGlowToSlot(data->Activated);
        ++data->Activated;
        SyncSaved();
        if (data->Activated == SEQUENCE_LENGTH) {
            Complete();
        }
        return;
    }
    // A miss costs the normal dock its whole progress, while a battle dock keeps what it has. The
    // missed match is not tried against the first kind, so the new run starts with the next match.
    if (!IsBattleDock() && data->Activated > 0) {
        ResetSequence();
    }
}

void SequenceDock::Complete() {
    if (IsBattleDock()) {
        // The attack event carries the dock's own position, so that listeners know where it
        // starts, along with the fixed sequence damage and no stun.
        const eng::Vec3 at = gameObject().transform().position();
        auto attack = std::make_shared<EventData>("OnAttackInBattle");
        attack->Set(Keys::x, at.x).Set(Keys::y, at.y).Set(Keys::stun, false);
        attack->Set(Keys::damage, board::MatchConsts::DAMAGE_SEQUENCE);
        EventManager::Current().CallOnAttackInBattle(attack);
        // Matches made during the delay are ignored until InitSequence has drawn the new kinds and
        // lifted the lock.
        _lockedForResetting = true;
        DrawLater(NewSequenceDelay);
        return;
    }
    ui::PlayUiSound(CompleteSound);
    GiveReward();
    if (eng::CanvasGroup* group = SequenceCompleteText.Get()) {
        const eng::Handle<eng::CanvasGroup> held(group);
        eng::GameObject* owner = &group->gameObject();
        // Clears fades left from an earlier completion, whose late fade-out could hide the text
        // again. The two fades below are created together, so CompleteTextHold is counted from the
        // start of the fade-in, not from its end.
        eng::Tweens::Kill(owner);
        eng::Tweens::Value(group->alpha, 1.0f, CompleteTextFade, [held](float a) {
            if (held) {
                held->alpha = a;
            }
        }).SetTarget(owner);
        eng::Tweens::Value(1.0f, 0.0f, CompleteTextFade,
                           [held](float a) {
                               if (held) {
                                   held->alpha = a;
                               }
                           })
            .SetDelay(CompleteTextHold)
            .SetTarget(owner);
    }
    core::GameManager* gm = core::GameManager::Instance();
    if (const board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr) {
        if (eng::GameObject* effect = cache->InstantiateBoardEffect(CompleteEffectName, &gameObject())) {
            effect->transform().localPosition = {0, 0, -1};
            effect->transform().localScale = eng::Vec3::One();
            effect->transform().SetAsLastSibling();
            // The effect object can vanish before its time is up, for instance together with the
            // dock it is a child of, so the handle is tested before Destroy.
            const eng::Handle<eng::GameObject> held(effect);
            eng::Tweens::DelayedCall(CompleteEffectLife, [held] {
                if (held) {
                    eng::Engine::Current().Destroy(held.Get());
                }
            }).SetTarget(effect);
        }
    }
    _lockedForResetting = true;
    DrawLater(NewSequenceDelay);
}

void SequenceDock::DrawLater(float seconds) {
    const eng::Handle<SequenceDock> self(this);
    eng::Tweens::DelayedCall(seconds, [self] {
        if (self) {
            self->InitSequence(true);
        }
    }).SetTarget(&gameObject());
}

void SequenceDock::OnUpdateBattleProgress(const core::EventDataPtr& data) {
    // The presence of the key is what counts; its value is not read. A restarted battle keeps the
    // drawn kinds and loses only the progress.
    if (IsBattleDock() && data && data->Has(Keys::isrestart)) {
        ResetSequence();
    }
}

int SequenceDock::GetResourceCountForPot() {
    // Both ends of the reward range can be drawn, as the added 1 makes up for the exclusive upper
    // end.
    return eng::Random::Rules().Range(Consts::SEQUENCE_REWARD_MIN, Consts::SEQUENCE_REWARD_MAX + 1);
}

void SequenceDock::GiveReward() {
    const int amount = GetResourceCountForPot();
    eng::GameObject* pot = InstantiateBattleHud(RewardTemplatePath, &gameObject());
    if (!pot) {
        // Without the picture the pot is still paid.
        if (core::GameManager* gm = core::GameManager::Instance()) {
            gm->Player().AddGold(amount, profile::UserData::CurrencyBelongingType::InLevel);
        }
        return;
    }
    if (eng::RectTransform* rect = eng::RectTransform::Of(*pot)) {
        rect->SetAnchoredPosition({RewardPosition.x, RewardPosition.y});
    }
    auto* anim = pot->GetComponent<SequenceRewardAnim>();
    if (!anim) {
        anim = pot->AddComponent<SequenceRewardAnim>();
    }
    // Prize type 0 is the one ShowAnim pays out as gold. Payment is left to the animation here, so
    // adding the gold in this method as well would pay the pot twice.
    anim->ShowAnim(0, amount);
}

// ---------------------------------------------------------------- the pot

void SequenceRewardAnim::ShowAnim(int prizeType, int amount) {
    eng::GameObject* icon = gameObject().FindChild("Icon");
    // A prize type without an entry in IconsSprites keeps the picture the template came with.
    if (icon && prizeType >= 0 && static_cast<size_t>(prizeType) < IconsSprites.size()) {
        if (auto* image = icon->GetComponent<eng::UiImage>()) {
            image->sprite = eng::Sprite::FromTexture(IconsSprites[static_cast<size_t>(prizeType)]);
        }
    }
    if (eng::GameObject* text = icon ? icon->FindChild("Text") : nullptr) {
        if (auto* label = text->GetComponent<eng::Text>()) {
            label->text = "+" + std::to_string(amount);
        }
    }
    auto* group = gameObject().GetComponent<eng::CanvasGroup>();
    if (!group) {
        group = gameObject().AddComponent<eng::CanvasGroup>();
    }
    // The pot starts invisible and at zero size, then fades in and grows over PopTime. Scale z
    // stays 1 because only the flat picture grows.
    group->alpha = 0.0f;
    gameObject().transform().localScale = {0, 0, 1};
    const eng::Handle<eng::CanvasGroup> held(group);
    const eng::Handle<SequenceRewardAnim> self(this);
    eng::GameObject* owner = &gameObject();
    eng::Tweens::Value(0.0f, 1.0f, PopTime, [held](float a) {
        if (held) {
            held->alpha = a;
        }
    }).SetTarget(owner);
    eng::Tweens::Scale(owner->transform(), eng::Vec3{1, 1, 1}, PopTime).SetTarget(owner);
    const eng::Handle<eng::GameObject> heldIcon(icon);
    // The second stage begins once the pot is fully shown: it pays, lifts the icon, then fades
    // after HoldTime. The pot lives for PopTime + HoldTime + FadeTime in total.
    eng::Tweens::DelayedCall(PopTime, [self, heldIcon, held, prizeType, amount] {
        SequenceRewardAnim* anim = self.Get();
        if (!anim) {
            return;
        }
        eng::GameObject* owner = &anim->gameObject();
        if (eng::GameObject* rising = heldIcon.Get()) {
            eng::Tweens::MoveLocalY(rising->transform(), rising->transform().localPosition.y + RiseHeight,
                                    RiseTime)
                .SetTarget(owner);
        }
        // _paid belongs to the pot, so a second ShowAnim on the same object plays the animation
        // again without adding gold again.
        if (prizeType == 0 && !anim->_paid) {
            anim->_paid = true;
            if (core::GameManager* gm = core::GameManager::Instance()) {
                gm->Player().AddGold(amount, profile::UserData::CurrencyBelongingType::InLevel);
            }
        }
        eng::Tweens::Value(1.0f, 0.0f, FadeTime,
                           [held](float a) {
                               if (held) {
                                   held->alpha = a;
                               }
                           })
            .SetDelay(HoldTime)
            .SetTarget(owner);
        // The wait equals the fade's delay plus its length, so the object goes when the fade is
        // due to end. A change to either time must be made in both places.
        eng::Tweens::DelayedCall(HoldTime + FadeTime, [self] {
            if (self) {
                eng::Engine::Current().Destroy(&self->gameObject());
            }
        }).SetTarget(owner);
    }).SetTarget(owner);
}

} // namespace rw::hud
