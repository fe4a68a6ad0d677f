/*
 * Shows the running level's score as a counting number, star gauges, floating award texts and
 * flying trails. Start leads to TryInit, which retries until a level record exists, and Init then
 * resets the dock and puts back a saved score. Score events take the total from LevelSession, not
 * from their payload, and SetPoints counts the shown number towards it. Each counting step goes
 * through SetPointsForce, which writes the text, moves the gauges and reports the shown number.
 * StarsObtained lets a star's award run once until ResetScores clears it.
 */
#include "hud/ScoreDock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/LevelSession.h"
#include "board/actions/MoveSplineAction.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

namespace EventKeys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;

// Seconds in an award text's life: it fades in until 0.2, starts fading out at 0.75, is invisible
// by 0.95 and is destroyed at 1.1, after its 1.0 rise has ended. Lengthening the rise or the fade
// means raising PointsLifeTime too, or the text vanishes midway.
constexpr float PointsRiseTime = 1.0f;
constexpr float PointsFadeTime = 0.2f;
constexpr float PointsFadeOutDelay = 0.75f;
constexpr float PointsLifeTime = 1.1f;
constexpr float TrailFlightTime = 1.0f;
// Must stay longer than TrailFlightTime, because the flight action moves the trail object until it
// lands.
constexpr float TrailLifeTime = 2.0f;
constexpr float StarBurstLifeTime = 4.0f;
constexpr eng::Vec3 StarBurstScale{1.3f, 1.3f, 1};
constexpr eng::Vec3 StarPulseScale{1.1f, 1.1f, 1};
constexpr float StarPulseTime = 0.2f;

// A payload number that may come as an int or a float.
float ReadNumber(const core::EventData& ob, std::string_view key) {
    const core::EventValue* value = ob.Find(key);
    if (!value) {
        return 0;
    }
    // The int is tried first. An absent key or a value of another type reads as 0, so an award
    // without x or y pops up at 0 on that axis.
    if (auto i = value->TryAs<int32_t>()) {
        return static_cast<float>(*i);
    }
    if (auto f = value->TryAs<float>()) {
        return *f;
    }
    return 0;
}

// An absent key or a value that is not a bool reads as false.
bool ReadBool(const core::EventData& ob, std::string_view key) {
    const core::EventValue* value = ob.Find(key);
    auto b = value ? value->TryAs<bool>() : std::nullopt;
    return b.value_or(false);
}

// Thresholds never written (a default record) fill no gauge.
bool NoThresholds(const std::array<int, 3>& thresholds) {
    return std::all_of(thresholds.begin(), thresholds.end(), [](int t) { return t == 0; });
}

void SetAlpha(eng::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->color.a = alpha;
    }
}

// Picks a random chip_get_ path from the game data. A null level, absent data, an unknown name and
// an empty entry all end in the straight line below.
std::vector<eng::Vec3> TrailSpline(const board::LevelSession* level) {
    const std::string name = "chip_get_" + std::to_string(eng::Random::Cosmetic().Range(1, 4));
    const profile::GameData* gameData = level ? level->Data() : nullptr;
    std::vector<eng::Vec3> points;
    if (gameData && gameData->XMLSplineData.TryGetValue(name, points) && !points.empty()) {
        return points;
    }
    // Without the game data's splines the trail flies straight.
    return {{0, 0, 0}, {1, 0, 0}};
}

} // namespace

// Invoke finds a method by the name registered here, so the string in TryInit's retry must match
// its entry.
ScoreDock::ScoreDock() {
    RegisterCall("TryInit", [this] { TryInit(); });
    RegisterCall("ActivateTriggers", [this] { ActivateTriggers(); });
    RegisterCall("DeactivateTriggers", [this] { DeactivateTriggers(); });
}

// Forwards to the level's own rule, so the gauges and the session agree on when a star is full.
float ScoreDock::StarFill(const std::array<int, 3>& thresholds, int star, int total) {
    return board::LevelSession::StarFill(thresholds, star, total);
}

// Time grows with the distance in either direction up to MAX_TIME, so a huge award does not count
// for long; equal totals give 0.
float ScoreDock::CountTime(int from, int to) {
    return std::min(static_cast<float>(std::abs(to - from)) * CHANGE_SPEED, MAX_TIME);
}

void ScoreDock::Awake() {
    BindParts();
    // Handlers are attached before Init has run, so an award can arrive while StarsObtained is
    // still empty; UpdateStar checks its size for that reason.
    Subscribe();
    // The templates are read now so that the first award does not wait for the disk.
    eng::Templates::Load(PointsTextTemplate);
    eng::Templates::Load(TrailTemplate);
}

void ScoreDock::Start() {
    TryInit();
}

void ScoreDock::Update() {
    // The trails' spline actions advance only here, unlike the tweens, which the engine runs.
    _actionWorker.UpdateActions(eng::Time::deltaTime());
}

void ScoreDock::OnDestroy() {
    Unsubscribe();
    _actionWorker.ResetActions();
}

// Fills only the parts that are still unset, so a handle assigned beforehand wins over the search
// by name. A part that is not found stays null, and the code using it checks for that.
void ScoreDock::BindParts() {
    eng::GameObject& self = gameObject();
    const auto text = [&self](eng::Handle<eng::Text>& part, std::string_view child) {
        if (!part) {
            if (eng::GameObject* object = self.FindChild(child)) {
                part = object->GetComponent<eng::Text>();
            }
        }
    };
    text(scoreText, "ScoreText");
    text(pointsText, "PointsText");
    for (int i = 0; i < StarCount; ++i) {
        const std::string gauge = "Gauges/Gauge" + std::to_string(i);
        const auto object = [&](eng::Handle<eng::GameObject>& part, const std::string& path) {
            if (!part) {
                part = self.FindChild(path);
            }
        };
        const size_t s = static_cast<size_t>(i);
        object(Masks[s], gauge + "/Mask");
        object(Lines[s], gauge + "/Line");
        object(Stars[s], gauge + "/Star");
        object(Glows[s], gauge + "/Star/Glow");
    }
    // SetPoints and ResetScores stop the count through this object, so the dock itself stands in
    // when none was assigned.
    if (!CountTweenObject) {
        CountTweenObject = &self;
    }
}

void ScoreDock::Subscribe() {
    // A second subscription would run each award twice, with two texts and two trails.
    if (_subscribed) {
        return;
    }
    EventManager::OnAddScorePoints += MethodContainer(this, &ScoreDock::OnAddScorePoints);
    EventManager::OnPointsCountChangedEvent += MethodContainer(this, &ScoreDock::OnPointsCountChanged);
    _subscribed = true;
}

void ScoreDock::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    // The same object and method pair is built again so that the removal matches what Subscribe
    // added.
    EventManager::OnAddScorePoints -= MethodContainer(this, &ScoreDock::OnAddScorePoints);
    EventManager::OnPointsCountChangedEvent -= MethodContainer(this, &ScoreDock::OnPointsCountChanged);
    _subscribed = false;
}

void ScoreDock::TryInit() {
    if (CurrentMatchLevelData()) {
        Init();
        return;
    }
    // Checks again after InitRetry, for as long as no level is on the board.
    Invoke("TryInit", InitRetry);
}

void ScoreDock::Init() {
    board::LevelSession* level = RunningLevel();
    profile::MatchLevelData* data = level ? &level->Level() : nullptr;
    if (level && level->IsCaveLevel()) {
        ShowCaveLook();
    }
    StarsObtained.clear();
    if (scoreText) {
        scoreText->text = core::Localer::GetText(ScoreTextId);
    }
    // The reset comes before the restore because it writes 0; in the other order a saved score of
    // 500 would show as 0.
    ResetScores();
    if (data && data->RestoreLevelFromSavedState) {
        // A restored score appears at once instead of counting up from 0, and the gauges follow in
        // the same call.
        SetPointsForce(data->Scores.StarPoints);
    }
    _initialized = true;
}

void ScoreDock::ShowCaveLook() {
    // The dock is hidden on a cave level, so it stops listening to score events as well.
    Unsubscribe();
    gameObject().SetActive(false);
    eng::GameObject* parent = gameObject().parent();
    if (caveCaptionTemplate.empty() || !parent) {
        return;
    }
    // The caption hangs on the dock's parent, since a child of the dock would be hidden along with
    // it.
    if (eng::GameObject* caption = Instantiate(caveCaptionTemplate, parent)) {
        caption->transform().SetAsLastSibling();
    }
}

void ScoreDock::ResetScores() {
    // The flags are cleared before the 0 is written below: UpdateStar skips a star marked as
    // obtained, so its mask would otherwise stay full.
    StarsObtained.assign(StarCount, false);
    for (const auto& glow : Glows) {
        if (glow) {
            glow->SetActive(false);
        }
    }
    // A count still running from before the reset would write the old total back.
    if (CountTweenObject) {
        eng::Tweens::Kill(CountTweenObject);
    }
    _count = 0;
    SetPointsForce(0);
}

// The event is only a signal; its payload is ignored and the total is read from the session.
void ScoreDock::OnPointsCountChanged(const core::EventDataPtr& /*ob*/) {
    if (const board::LevelSession* level = RunningLevel()) {
        SetPoints(level->Score());
    }
}

void ScoreDock::OnAddScorePoints(const core::EventDataPtr& ob) {
    // The points are the level's already (the board adds them before it reports them): the
    // dock shows the new total.
    const board::LevelSession* level = RunningLevel();
    if (!ob || !ob->Has(EventKeys::points) || !level) {
        return;
    }
    // Used only for the label; a float payload loses its fraction, so 12.7 reads "+12".
    const int points = static_cast<int>(ReadNumber(*ob, EventKeys::points));

    eng::GameObject* text = nullptr;
    eng::Vec3 position{ReadNumber(*ob, EventKeys::x), ReadNumber(*ob, EventKeys::y), 0};
    // For dontneedanim, and for force below, the key's presence decides: a payload carrying it
    // with the value false still has the effect.
    if (!ob->Has(EventKeys::dontneedanim)) {
        // The text hangs on the dock's grandparent if there is one, else on the parent, else on
        // the dock itself.
        eng::GameObject* parent = gameObject().parent();
        if (parent && parent->parent()) {
            parent = parent->parent();
        }
        text = Instantiate(PointsTextTemplate, parent ? parent : &gameObject());
        if (text) {
            if (ReadBool(*ob, EventKeys::useOffset)) {
                position = position + DOUBLE_POINTS_OFFSET;
            }
            eng::RectTransform::Of(*text)->SetAnchoredPosition3D(position);
            if (eng::GameObject* label = text->FindChild("Text")) {
                if (auto* t = label->GetComponent<eng::Text>()) {
                    const core::EventValue* custom = ob->Find(EventKeys::popuptext);
                    auto customText = custom ? custom->TryAs<std::string>() : std::nullopt;
                    // A popuptext string replaces the number entirely; without one, 50 points show
                    // as "+50".
                    t->text = customText ? *customText : "+" + std::to_string(points);
                    // Starts invisible, so the text does not flash at full strength before the
                    // fade-in takes its first step.
                    SetAlpha(t, 0);
                }
            }
        }
    }

    // The total is updated before the check for a text, so an award without animation, or whose
    // template gave no object, still reaches the number and the gauges.
    if (ob->Has(EventKeys::force)) {
        SetPointsForce(level->Score());
    } else {
        SetPoints(level->Score());
    }

    if (!text) {
        return;
    }
    eng::Tweens::MoveLocal(text->transform(), position + POINTS_POPUP_ANIM_END_OFFSET, PointsRiseTime)
        .SetEase(eng::Ease::OutQuad);
    // Without a player, or with animations turned off, no trail flies and the text's own particles
    // are switched off; the text itself still rises and fades.
    const profile::UserData* player = level->Player();
    if (player && player->ShowAnimations) {
        // The text's place is passed in the dock's local space, which FlyTrail turns back into
        // world space with the same dock's transform.
        FlyTrail(text, gameObject().transform().InverseTransformPoint(text->transform().position()));
    } else if (eng::GameObject* particles = text->FindChild("Particle System")) {
        particles->SetActive(false);
    }
    eng::GameObject* label = text->FindChild("Text");
    // The fades hold the label by handle and SetAlpha skips null, so a step after the label is
    // gone does nothing.
    eng::Handle<eng::Text> t = label ? label->GetComponent<eng::Text>() : nullptr;
    const auto fade = [t](float a) { SetAlpha(t.Get(), a); };
    eng::Tweens::Value(0.0f, 1.0f, PointsFadeTime, fade).SetTarget(text);
    eng::Tweens::Value(1.0f, 0.0f, PointsFadeTime, fade).SetDelay(PointsFadeOutDelay).SetTarget(text);
    eng::Tweens::DelayedCall(PointsLifeTime, [text] {
        eng::Engine::Current().Destroy(text);
    }).SetTarget(text);
}

void ScoreDock::FlyTrail(eng::GameObject* /*pointsText*/, eng::Vec3 from) {
    // The spark flies in the HUD window's first place, so every panel and button of the HUD is
    // drawn over it (it slips under the dock as it lands), to the dock's score number.
    eng::GameObject* holder = gameObject().parent() ? gameObject().parent() : &gameObject();
    eng::GameObject* trail = Instantiate(TrailTemplate, holder);
    if (!trail) {
        return;
    }
    trail->transform().SetSiblingIndex(0);
    const eng::Transform& dock = transform();
    const eng::Vec3 target = pointsText ? pointsText->transform().position() : dock.position();
    // Start and end are both brought into the holder's local space, because the trail is its child
    // and the spline action works between these two points.
    const eng::Vec3 start = holder->transform().InverseTransformPoint(dock.TransformPoint(from));
    const eng::Vec3 end = holder->transform().InverseTransformPoint(target);
    eng::RectTransform::Of(*trail)->SetAnchoredPosition3D(start);
    _actionWorker.AddParalelAction(std::make_shared<board::MoveSplineAction>(
        trail, TrailSpline(RunningLevel()), start, end, TrailFlightTime));
    eng::Tweens::DelayedCall(TrailLifeTime, [trail] {
        eng::Engine::Current().Destroy(trail);
    }).SetTarget(trail);
}

// Starts from the number on screen, not from the previous target. If a count from 100 to 300 has
// reached 180 when the total becomes 400, the old count is stopped and a new one runs from 180 to
// 400.
void ScoreDock::SetPoints(int total) {
    _count = total;
    eng::GameObject* carrier = CountTweenObject ? CountTweenObject.Get() : &gameObject();
    // Must come before the new tween: two counts running together would write different numbers in
    // turn. It stops by target, so other tweens should not use the carrier as theirs.
    eng::Tweens::Kill(carrier);
    // The tween may outlive the dock, so its callback goes through a handle and checks it.
    const eng::Handle<ScoreDock> self = this;
    _countTween = eng::Tweens::Value(static_cast<float>(_currentCount), static_cast<float>(_count),
                                     CountTime(_currentCount, _count),
                                     [self](float value) {
                                         if (self) {
                                             self->SetPointsForce(static_cast<int>(value));
                                         }
                                     })
                      .SetTarget(carrier);
}

// Sets the shown number without counting. It also serves as each step of SetPoints' count, and
// keeping _currentCount current here is what lets the next count start from the right place.
void ScoreDock::SetPointsForce(int total) {
    _currentCount = total;
    if (pointsText) {
        pointsText->text = std::to_string(total);
    }
    for (int i = 0; i < StarCount; ++i) {
        UpdateStar(i, total);
    }
    // Sent at every step of a count, so listeners receive the number on screen, which can lag
    // behind the level's score.
    auto data = std::make_shared<core::EventData>("OnScoreTextUpdatedEvent");
    data->Set(EventKeys::points, static_cast<int32_t>(total));
    EventManager::Current().CallOnScoreTextUpdatedEvent(data);
}

void ScoreDock::UpdateStar(int star, int points) {
    board::LevelSession* level = RunningLevel();
    const profile::MatchLevelData* data = level ? &level->Level() : nullptr;
    // A null level makes data null too, so this check also covers the use of level further down.
    if (!data || star < 0 || star >= StarCount || NoThresholds(data->Scores.StarPointsNeeded)) {
        return;
    }
    const size_t s = static_cast<size_t>(star);
    // An obtained star is left alone, so it stays full even if a lower number is shown later, and
    // its sound and burst do not repeat.
    if (s < StarsObtained.size() && StarsObtained[s]) {
        return;
    }
    const float fill = StarFill(data->Scores.StarPointsNeeded, star, points);
    if (eng::GameObject* line = Lines[s].Get()) {
        // The line marks the edge of a partly filled gauge: at fill 0.5 it stands at half of
        // LinesStarsWidths, and at 0 or 1 it is hidden.
        line->SetActive(fill > 0 && fill < 1);
        line->transform().localPosition.x = fill * LinesStarsWidths[s];
    }
    if (fill >= 1) {
        const profile::UserData* player = level->Player();
        // A set LastLevelWinTrigger silences the star; the glow and the burst still come.
        if (!player || !player->LastLevelWinTrigger) {
            ui::PlayUiSound(StarSound);
        }
        if (StarsObtained.size() < static_cast<size_t>(StarCount)) {
            StarsObtained.resize(StarCount, false);
        }
        // The method goes on after the award, because the mask below has to be drawn at full width
        // now; the next call stops at the obtained check.
        StarsObtained[s] = true;
        if (eng::GameObject* glow = Glows[s].Get()) {
            glow->SetActive(true);
        }
        CreateEffect(star);
    }
    if (eng::GameObject* mask = Masks[s].Get()) {
        // Grown from the gauge's left edge, whatever anchors the template gave the mask.
        eng::RectTransform::Of(*mask)->SetInsetAndSizeFromParentEdge(eng::RectTransform::Edge::Left, 0,
                                                                     fill * StarsWidths[s]);
    }
}

void ScoreDock::CreateEffect(int star) {
    if (star < 0 || star >= StarCount) {
        return;
    }
    const size_t s = static_cast<size_t>(star);
    eng::GameObject* image = Stars[s].Get();
    // The burst goes behind the star (a sibling drawn first, at the star's place), so the star
    // stays on top and the burst, of the star's size, never reaches the gauge above it.
    eng::GameObject* holder = image ? image->parent() : nullptr;
    if (holder && !starEffectTemplate.empty()) {
        if (eng::GameObject* burst = Instantiate(starEffectTemplate, holder)) {
            eng::RectTransform* at = eng::RectTransform::Of(*burst);
            const eng::RectTransform* star = eng::RectTransform::Of(*image);
            // Anchors go first because size delta and anchored position are measured from them;
            // copied onto other anchors, the same values would give another place and size.
            at->SetAnchors(star->anchorMin(), star->anchorMax());
            at->SetPivot(star->pivot());
            at->SetSizeDelta(star->sizeDelta());
            at->SetAnchoredPosition(star->anchoredPosition());
            // Taking the star's own index pushes the star one place later: with the star at 2, the
            // burst gets 2 and the star 3, so the star is drawn over it.
            burst->transform().SetSiblingIndex(image->transform().GetSiblingIndex());
            burst->transform().localScale = StarBurstScale;
            eng::Tweens::DelayedCall(StarBurstLifeTime, [burst] {
                eng::Engine::Current().Destroy(burst);
            }).SetTarget(burst);
        }
    }
    if (image) {
        // Two yoyo loops grow the star to 1.1 and bring it back, 0.2 s each way, so the pulse ends
        // at the scale it began with.
        eng::Tweens::Scale(image->transform(), StarPulseScale, StarPulseTime)
            .SetLoops(2, eng::LoopType::Yoyo)
            .SetEase(eng::Ease::InOutSine);
    }
}

void ScoreDock::ActivateTriggers() {
    SwitchTriggers(true);
}

void ScoreDock::DeactivateTriggers() {
    SwitchTriggers(false);
}

void ScoreDock::SwitchTriggers(bool on) {
    // On a hidden dock, such as on a cave level, the call is dropped and not remembered: the
    // triggers keep their earlier state when the dock is shown again.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    for (PopupTrigger& trigger : PopupTriggers) {
        trigger.active = on;
    }
}

// Objects the dock creates come through here, so setting templateRegistry changes the component
// types for texts, trails, bursts and the caption together; unset, the global registry is used.
eng::GameObject* ScoreDock::Instantiate(const std::string& path, eng::GameObject* parent) const {
    return eng::Templates::Instantiate(
        path, parent, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
}

} // namespace rw::hud
