/*
 * Fills one row of the trophy list from a castle record, keeps its countdown current and answers a
 * tap on it. Awake binds the child objects and gives the trophy its empty picture; InitCastleInfo
 * works on those handles, so it has to come after Awake, and it stores the id and month that later
 * calls use. Update and the tap read the profile and the clock afresh, so they follow changes made
 * since the row was built. The handles are tested at each use, and a template without one of the
 * children loses only that part of the row.
 */
#include "castles/TrophyCastleInfoScript.h"

#include <cstdio>

#include "castles/TrophyCastleFullScreen.h"
#include "castles/TrophyWindowUIController.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MissingArt.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "profile/UserData.h"

namespace rw::castles {

using rw::core::GameManager;
using rw::profile::CastleData;
using CastleState = rw::profile::CastleData::CastleUpgradeState;

namespace {

rw::profile::UserData* Player() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

eng::GameObject* UiCanvas() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->GameFlow ? gm->GameFlow->GetUICanvasObject() : nullptr;
}

// A missing child gives an empty handle rather than an error; users of the handle test Get()
// first.
template <typename T> eng::Handle<T> ChildComponent(eng::GameObject& root, std::string_view path) {
    eng::GameObject* child = root.FindChild(path);
    return child ? eng::Handle<T>(child->template GetComponent<T>()) : eng::Handle<T>();
}

// The label and its value with one space between, whether or not the texts bring their own.
std::string Joined(const std::string& label, const std::string& value) {
    // "Left" and "3 days" give "Left 3 days", while "Left: " and "3 days" are joined as they are.
    // An empty label returns the value alone, with no space in front.
    const bool spaced = (!label.empty() && label.back() == ' ') || (!value.empty() && value.front() == ' ');
    return spaced || label.empty() ? label + value : label + " " + value;
}

void SetTint(eng::Graphic* graphic, eng::Color tint) {
    if (graphic) {
        graphic->color = tint;
    }
}

} // namespace

TrophyCastleInfoScript::TrophyCastleInfoScript() {
    RegisterCall("ShowCastleButtonOnClick", [this] { ShowCastleOnClick(); });
}

void TrophyCastleInfoScript::Awake() {
    BindParts();
}

void TrophyCastleInfoScript::BindParts() {
    eng::GameObject& root = gameObject();
    title = ChildComponent<eng::Text>(root, "Title");
    dateText = ChildComponent<eng::Text>(root, "DateText");
    remainingTimeText = ChildComponent<eng::Text>(root, "RemainingTimeText");
    checkMark = root.FindChild("CheckMark");
    backImage = ChildComponent<eng::UiImage>(root, "BackImage");
    trophyImage = ChildComponent<eng::UiImage>(root, "TrophyImage");
    showCastleButton = ChildComponent<eng::Button>(root, "ShowCastleButton");
    // A filled sprite that is already set is kept. It is loaded here but put on the trophy only by
    // InitCastleInfo, and only for a finished castle.
    if (!trophyFilledSprite.IsValid()) {
        trophyFilledSprite = CachedSprite("trophy_filled");
    }
    if (eng::UiImage* trophy = trophyImage.Get()) {
        // Rows start with the empty trophy, and a finished one replaces it later. When the picture
        // is missing, the template's own sprite and colour stay.
        if (eng::Sprite empty = CachedSprite("trophy_empty"); empty.IsValid()) {
            trophy->sprite = empty;
            trophy->color = eng::Color(1, 1, 1, 1);
        }
    }
}

int64_t TrophyCastleInfoScript::EventNow() {
    return eng::Clock::Now().ticks;
}

eng::Sprite TrophyCastleInfoScript::CachedSprite(const std::string& name) {
    GameManager* gm = GameManager::Instance();
    // Any missing link in this chain leaves the cache null, which ends in the same report and
    // invalid sprite as an unknown name.
    rw::core::UIPrefabCache* cache = gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    if (const rw::core::CachedAsset* asset = cache ? cache->GetSprite(name) : nullptr) {
        eng::Sprite sprite = eng::Sprite::FromTexture(asset->path);
        sprite.name = name;
        return sprite;
    }
    // Pictures are content that may come later than the code: say so once, draw nothing.
    rw::core::MissingArt::Report(rw::core::MissingArt::SceneSprite, name);
    return {};
}

std::string_view TrophyCastleInfoScript::GetMonthByIndex(int month) {
    // These are text ids handed to Localer, not words to show: respelling one, "Fabruary"
    // included, asks for a different text.
    static constexpr std::string_view names[] = {"January", "Fabruary", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
    return month >= 2 && month <= 12 ? names[month - 1] : names[0];
}

std::string TrophyCastleInfoScript::GetDateText(std::string_view appearingDate) {
    // The first two characters are the year and the last two the month, so fewer than four cannot
    // hold both. "2403" gives the text of "March" followed by " 2024".
    if (appearingDate.size() < 4) {
        return {};
    }
    const std::string_view mm = appearingDate.substr(appearingDate.size() - 2);
    int month = 0;
    for (char c : mm) {
        // A character that is no digit makes the month negative, and a digit after it cannot bring
        // it back: "a3" goes from -1000 to -9997. GetMonthByIndex then falls back to its first
        // name.
        month = c >= '0' && c <= '9' ? month * 10 + (c - '0') : -1000;
    }
    return rw::core::Localer::GetText(GetMonthByIndex(month)) + " 20" + std::string(appearingDate.substr(0, 2));
}

std::string TrophyCastleInfoScript::RemainingTimeText(int64_t remainingTicks) {
    // A clock set back or an end already passed is no time left, never a negative count.
    const int64_t ticks = remainingTicks > 0 ? remainingTicks : 0;
    std::string text = rw::core::Localer::GetText("RemainingTime");
    // The test is strict: exactly two days is still shown as a clock, " 48:00:00". Two and a half
    // days divide to 2 and show as 3, so the day form never shows less than 3.
    if (ticks > 2 * eng::DateTime::TicksPerDay) {
        const int64_t days = ticks / eng::DateTime::TicksPerDay + 1;
        return Joined(text, rw::core::FormatText(rw::core::Localer::GetText("CastleDays"), days));
    }
    const int64_t seconds = ticks / eng::DateTime::TicksPerSecond;
    char clock[48];
    // Hours are not wrapped at 24: 90061 seconds give " 25:01:01". The format brings its own
    // leading space, which is why Joined is not used here. Part seconds are dropped, so the last
    // moment already reads " 00:00:00".
    std::snprintf(clock, sizeof clock, " %02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text + clock;
}

// Sets the finished look first, then the name and picture, and last what depends on the event
// times. A row is meant to be filled once: nothing here turns an earlier finished or coming look
// back.
void TrophyCastleInfoScript::InitCastleInfo(const CastleData& castleData, TrophyWindowUIController* window) {
    const rw::profile::UserData* player = Player();
    const bool finished = castleData.castleState == CastleState::finished;
    if (finished) {
        if (eng::UiImage* trophy = trophyImage.Get()) {
            trophy->sprite = trophyFilledSprite;
            // Without its picture the trophy still reads as won: a gold plate, not a grey one.
            trophy->color = trophyFilledSprite.IsValid() ? eng::Color(1, 1, 1, 1) : FilledWithoutPicture;
        }
        if (eng::GameObject* mark = checkMark.Get()) {
            mark->SetActive(true);
        }
        // The window names the row before this call, so finished castle 8 ends as
        // "TrophyCastleInfo_8_completed". Naming it afterwards would lose the suffix.
        gameObject().SetName(gameObject().name() + std::string(CompletedSuffix));
    }
    // The record itself is not kept. The id and month are stored, and Record() finds the record
    // again when a tap needs its present state.
    appearingDate = castleData.AppearingDate;
    id = castleData.Id;
    trophyWindow = window;
    if (eng::Text* label = title.Get()) {
        label->text = rw::core::Localer::GetText("CastleName" + appearingDate);
    }
    if (eng::UiImage* back = backImage.Get()) {
        // Without its picture the row keeps the template's plain background.
        if (eng::Sprite picture = CachedSprite("CastleInfoBack" + appearingDate); picture.IsValid()) {
            back->sprite = picture;
            back->color = eng::Color(1, 1, 1, 1);
        }
    }
    // Without a profile there are no event times to compare with, so the row keeps its name and
    // picture and the date text of its template.
    if (!player) {
        return;
    }
    const int64_t now = EventNow();
    const int currentId = player->CastleEventCurrentId;
    // A start of zero or less counts as no start time. The flag stays true after the event's end,
    // so the current castle still shows its plain month then, just without a countdown.
    const bool started = player->CastleEventCurrentStartDate > 0 && now > player->CastleEventCurrentStartDate;
    if (id == currentId && started) {
        if (now < player->CastleEventCurrentEndDate && !finished) {
            // The text is filled at once, before it is made visible, because Update would leave
            // the template's text there for the first second.
            needUpdateTimeText = true;
            UpdateRemainingTimeText();
            if (eng::Text* time = remainingTimeText.Get()) {
                time->gameObject().SetActive(true);
            }
        }
        if (eng::Text* date = dateText.Get()) {
            date->text = GetDateText(appearingDate);
        }
    } else if (id > currentId || (id == currentId && !started)) {
        // The current event's castle with no start time keeps the layout's date text.
        if (id > currentId || player->CastleEventCurrentStartDate > 0) {
            if (eng::Text* date = dateText.Get()) {
                date->text = rw::core::Localer::GetText("ComingCastle") + " " + GetDateText(appearingDate);
            }
        }
        // The whole trophy object is switched off, not only its picture.
        if (eng::UiImage* trophy = trophyImage.Get()) {
            trophy->gameObject().SetActive(false);
        }
        // Greyed: the picture darkened, the texts a lighter grey so the month still reads.
        SetTint(backImage.Get(), ComingTint);
        SetTint(title.Get(), ComingTextTint);
        SetTint(dateText.Get(), ComingTextTint);
    } else if (eng::Text* date = dateText.Get()) {
        date->text = GetDateText(appearingDate);
    }
}

void TrophyCastleInfoScript::Update() {
    if (!needUpdateTimeText) {
        return;
    }
    // The timer only decides when to refresh. The text is worked out from the clock each time, so
    // dropping the part of a second beyond the limit adds no error to the countdown.
    timer += eng::Time::deltaTime();
    if (timer > rw::core::UIConsts::ONE_SECOND_TIME) {
        timer = 0;
        UpdateRemainingTimeText();
    }
}

void TrophyCastleInfoScript::UpdateRemainingTimeText() {
    const rw::profile::UserData* player = Player();
    eng::Text* text = remainingTimeText.Get();
    if (!player || !text) {
        return;
    }
    // The end date is read from the profile at every refresh, so a changed date shows within about
    // a second.
    text->text = RemainingTimeText(player->CastleEventCurrentEndDate - EventNow());
}

const CastleData* TrophyCastleInfoScript::Record() const {
    const rw::profile::UserData* player = Player();
    // The id serves as an index here, so this relies on each record standing in CastlesData at the
    // position of its Id. An id outside the list gives null.
    return player && id >= 0 && id < static_cast<int>(player->CastlesData.size()) ? &player->CastlesData[id] : nullptr;
}

void TrophyCastleInfoScript::ShowCastleOnClick() {
    const rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    const int64_t now = EventNow();
    // Worked out at the moment of the tap: a row built while the event ran no longer switches
    // castles once the end has passed.
    const bool running = player->CastleEventCurrentStartDate > 0 && now > player->CastleEventCurrentStartDate &&
                         now < player->CastleEventCurrentEndDate;
    const CastleData* record = Record();
    if (id == player->CastleEventCurrentId && running && record && record->castleState == CastleState::available) {
        // The change is announced before the window hides, and the return keeps the same tap from
        // going on to the full-screen view.
        auto change = std::make_shared<rw::core::EventData>("OnChangeCastleNeeded");
        change->Set(rw::core::EventKeys::index, id);
        rw::core::EventManager::Current().CallOnChangeCastleNeeded(change);
        if (TrophyWindowUIController* window = trophyWindow.Get()) {
            window->Hide();
        }
        return;
    }
    // The check mark's own active flag stands for "finished" here, as InitCastleInfo switches it
    // on for finished castles. A template that shows the mark from the start would let other rows
    // open the view.
    eng::GameObject* mark = checkMark.Get();
    if (!mark || !mark->activeSelf()) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    rw::core::UIPrefabCache* cache = gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(FullScreenTemplate) : nullptr;
    eng::GameObject* canvas = UiCanvas();
    // Both the template and the canvas are needed before anything is created, so a failure leaves
    // a warning and the trophy window as it was.
    if (!tmpl || !canvas) {
        eng::Log::Warning(eng::Cat("Template ", FullScreenTemplate, " is missing: no full-screen view of castle ", id));
        return;
    }
    eng::GameObject* view = eng::Templates::Instantiate(*tmpl, canvas);
    if (auto* fullScreen = view ? view->GetComponent<TrophyCastleFullScreen>() : nullptr) {
        view->SetName(std::string(FullScreenTemplate));
        fullScreen->ShowCastle(appearingDate);
    }
}

} // namespace rw::castles
