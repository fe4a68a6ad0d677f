/*
 * Plays a one-time banner as a timed routine: wait, fly in, hold, fly out, then report that it is
 * over. Start binds the parts, parks the texts off to the side and subscribes; the event handler
 * unsubscribes, starts the routine and records an analytics event for early levels. A tap and the
 * end of the hold both lead to Hide, and _couldSkip and _skipped make sure that only one of them
 * gets there. The flight itself is done by the banner helpers, which receive the parts and
 * durations through Parts.
 */
#include "hud/GoldTilesClearedAnim.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "hud/RunningLevel.h"
#include "online/AnalyticsDataSO.h"
#include "online/AnalyticsHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

core::GameManager* Root() {
    return core::GameManager::Instance();
}

} // namespace

GoldTilesClearedAnim::GoldTilesClearedAnim() {
    RegisterCall(ClickedCall, [this] { OnGoldTilesClearedAnimClicked(); });
}

// An empty name means there is nothing to record, and RecordAnalytics stops on it.
std::string GoldTilesClearedAnim::AllGoldClearedEventName(int level, const core::AnalyticsDataSO* data) {
    if (level < 1 || level > LastAnalyticsLevel || !data) {
        return {};
    }
    return core::AnalyticsHolder::GetformattedLvlName(level) + "_" + data->GetAllGoldTIlesIndex(level) +
           "_all_gold_cleared";
}

void GoldTilesClearedAnim::BindParts() {
    // The group is the one part that must exist, as Start writes its alpha unchecked, so it is
    // added when the object has none. The texts container and labels may stay empty.
    if (!CanvasGroup) {
        CanvasGroup = gameObject().GetComponent<eng::CanvasGroup>();
        if (!CanvasGroup) {
            CanvasGroup = gameObject().AddComponent<eng::CanvasGroup>();
        }
    }
    if (!TextsContainer) {
        if (eng::GameObject* texts = gameObject().FindChild("TextsContainer")) {
            TextsContainer = eng::RectTransform::Of(*texts);
        }
    }
    const auto label = [this](eng::Handle<eng::Text>& part, std::string_view path) {
        if (!part) {
            if (eng::GameObject* object = gameObject().FindChild(path)) {
                part = object->GetComponent<eng::Text>();
            }
        }
    };
    label(Text, "TextsContainer/Text");
    label(OutlineText, "TextsContainer/OutlineText");
}

void GoldTilesClearedAnim::Start() {
    BindParts();
    core::EventManager::OnAllGoldTilesCleared +=
        core::MethodContainer(this, &GoldTilesClearedAnim::OnAllGoldTilesCleared);
    _subscribed = true;
    if (auto* button = gameObject().GetComponent<eng::Button>()) {
        // The listener holds a handle and checks it, so a click that comes after the component is
        // gone does nothing.
        const eng::Handle<GoldTilesClearedAnim> self(this);
        button->onClick.AddListener([self] {
            if (self) {
                self->OnGoldTilesClearedAnimClicked();
            }
        });
    }
    // The board's template cache puts its copies at their parent's world position, which on
    // a canvas is an offset, not a place: the banner covers its parent.
    eng::RectTransform::Of(gameObject())->SetAnchoredPosition3D({0, 0, 0});
    _skipped = false;
    // The resting place is 1.2 design widths to the side: a width of 1000 would give an offset of
    // 1200. Hide uses the same distance for the way out.
    _moveDelta = core::UIConsts::DESIGN_RESOLUTION.x * 1.2f;
    // Hidden by alpha and not by deactivating the object, so the banner can still run its routine
    // when the event comes.
    CanvasGroup->alpha = 0;
    if (TextsContainer) {
        TextsContainer->SetAnchoredPosition3D({_moveDelta, 0, 0});
    }
    const std::string text = core::Localer::GetText(TextId);
    for (eng::Text* label : {Text.Get(), OutlineText.Get()}) {
        if (label) {
            label->text = text;
        }
    }
}

void GoldTilesClearedAnim::OnDestroy() {
    Unsubscribe();
}

void GoldTilesClearedAnim::Unsubscribe() {
    if (_subscribed) {
        core::EventManager::OnAllGoldTilesCleared -=
            core::MethodContainer(this, &GoldTilesClearedAnim::OnAllGoldTilesCleared);
        _subscribed = false;
    }
}

void GoldTilesClearedAnim::OnAllGoldTilesCleared(const core::EventDataPtr& /*data*/) {
    // Done first, so a repeated event cannot start a second routine. The later call from OnDestroy
    // then finds the flag cleared and does nothing.
    Unsubscribe();
    // Only a playing banner holds the board's taps; until then the board stays playable.
    if (CanvasGroup) {
        CanvasGroup->blocksRaycasts = true;
    }
    StartCoroutine(ShowSequence());
    RecordAnalytics();
}

void GoldTilesClearedAnim::RecordAnalytics() {
    core::GameManager* gm = Root();
    if (!gm) {
        return;
    }
    const int level = gm->Player().CurrentLevelNumber;
    if (level < 1 || level > LastAnalyticsLevel) {
        return;
    }
    core::AnalyticsHolder* holder = core::AnalyticsHolder::Instance();
    // Without a holder the table is null, which yields an empty name and ends the recording below.
    const std::string name = AllGoldClearedEventName(level, holder ? holder->data.get() : nullptr);
    if (name.empty()) {
        return;
    }
    if (auto event = profile::ParseAnalyticsEvent(name)) {
        gm->Player().AddAnalyticsEvent(*event);
    } else {
        // The level table names a code the event list does not know: nothing can be recorded.
        eng::Log::Warning(eng::Cat("GoldTilesClearedAnim: unknown analytics event ", name));
    }
}

// Counted from the event, the flight in starts at 0.5 s and has landed at 1.0 s, when taps begin
// to count; with no tap the banner leaves at 4.0 s.
eng::Routine GoldTilesClearedAnim::ShowSequence() {
    _couldSkip = false;
    co_await eng::WaitSeconds{StartDelay};
    FlyBannerIn(Parts());
    co_await eng::WaitSeconds{MOVE_TIME};
    _couldSkip = true;
    co_await eng::WaitSeconds{HoldTime};
    // A tap does not stop this routine, which still wakes after the hold; the check keeps it from
    // hiding the banner a second time.
    if (!_skipped) {
        Hide();
    }
}

void GoldTilesClearedAnim::OnGoldTilesClearedAnimClicked() {
    // Taps before the landing are ignored, not remembered, so an early tap does not shorten the
    // hold.
    if (_couldSkip && !_skipped) {
        Hide();
    }
}

BannerParts GoldTilesClearedAnim::Parts() {
    return {this, CanvasGroup, TextsContainer, MOVE_TIME, FadeTime};
}

// Does not check the flags itself, so callers have to. Both are set before the flight starts,
// which shuts out a tap or the waking routine while the banner is leaving.
void GoldTilesClearedAnim::Hide() {
    _couldSkip = false;
    _skipped = true;
    FlyBannerOut(Parts(), _moveDelta, DestroyDelay, [] {
        // The level is looked up when the callback runs, not when the hide begins. It is marked
        // before the event is raised, so handlers already see the mark; with no level the event is
        // still raised.
        if (profile::MatchLevelData* level = CurrentMatchLevelData()) {
            level->GoldTilesClearedAnimShowed = true;
        }
        core::EventManager::Current().CallOnGoldClearedAnimationFinishedEvent(
            std::make_shared<core::EventData>("OnGoldClearedAnimationFinishedEvent"));
    });
}

} // namespace rw::hud
