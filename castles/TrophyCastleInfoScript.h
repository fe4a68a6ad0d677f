#pragma once
// One row of the trophy window: an event castle's name, month, background picture and trophy.
//
// Three kinds of row, decided once by InitCastleInfo from the castle's record and the profile's
// event times:
//   finished  the trophy filled and the check mark shown (the object's name gets "_completed");
//             a tap opens the full-screen view of the restored castle.
//   running   the castle of the current event while its event has started: the month text and,
//             until the event ends (and while the castle is unfinished), the time left, refreshed
//             once a second; a tap while the event runs and the record is available switches the
//             castle scene to it (OnChangeCastleNeeded with "index") and closes the window.
//   coming    a later event (or the current one before it starts): "ComingCastle" and the month,
//             no trophy, background darkened, title and month greyed; a tap does nothing.
// Anything else is an older castle showing its month.
//
// Event times are the profile's ticks on the local clock (the base the remote schedule and the
// castle controller use); a remaining time below zero shows as zero.
//
// Template parts, by child name: "BackImage" (image), "Title", "DateText", "RemainingTimeText"
// (texts), "CheckMark" (object), "TrophyImage" (image), "ShowCastleButton" (its UIButton calls
// ShowCastleButtonOnClick here). Pictures come from the scene's template cache by name; a
// missing one is logged once and its image shows nothing. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/CastleData.h"

namespace rw::profile {
class UserData;
}

namespace rw::castles {

class TrophyWindowUIController;

class TrophyCastleInfoScript : public eng::Component {
public:
    static constexpr std::string_view CompletedSuffix = "_completed";
    static constexpr std::string_view FullScreenTemplate = "TrophyCastleFullScreen";
    // A coming castle's background is darkened to this; its title and month are greyed lighter,
    // so that they still read on it.
    static constexpr eng::Color ComingTint{0.3f, 0.3f, 0.3f, 1};
    static constexpr eng::Color ComingTextTint{0.62f, 0.62f, 0.62f, 1};
    static constexpr eng::Color FilledWithoutPicture{0.93f, 0.74f, 0.24f, 1};

    TrophyCastleInfoScript();

    eng::Handle<eng::Text> title;
    eng::Handle<eng::Text> dateText;
    eng::Handle<eng::Text> remainingTimeText;
    eng::Handle<eng::GameObject> checkMark;
    eng::Handle<eng::UiImage> backImage;
    eng::Handle<eng::UiImage> trophyImage;
    eng::Sprite trophyFilledSprite;
    eng::Handle<eng::Button> showCastleButton;
    eng::Handle<TrophyWindowUIController> trophyWindow;
    std::string appearingDate;
    int id = 0;
    bool needUpdateTimeText = false;
    float timer = 0;

    void InitCastleInfo(const rw::profile::CastleData& castleData, TrophyWindowUIController* window);
    void UpdateRemainingTimeText();
    void ShowCastleOnClick();

    // The localised month name of the YYMM date's month, " 20" and its year; empty for an empty
    // (or too short) date.
    static std::string GetDateText(std::string_view appearingDate);
    // The text id of a month's name; 1 and any number outside 2..12 give "January".
    static std::string_view GetMonthByIndex(int month);
    // "RemainingTime" and the time left: "CastleDays" with whole days + 1 above two days (one
    // space between the two unless a text brings its own), else " hh:mm:ss" with the total
    // hours. Negative times count as zero.
    static std::string RemainingTimeText(int64_t remainingTicks);
    // The time the event dates are compared with.
    static int64_t EventNow();
    // The scene's cached sprite of that name; an invalid sprite (missing art, one warning per
    // name) when the cache has none.
    static eng::Sprite CachedSprite(const std::string& name);

protected:
    void Awake() override;
    void Update() override;

private:
    void BindParts();
    const rw::profile::CastleData* Record() const;
};

} // namespace rw::castles
