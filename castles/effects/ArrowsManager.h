#pragma once
// The castle scene's hint arrows: once the main menu's start-up chain has ended, point the
// player at one thing to do next. The manager chooses one hint at a time and announces it
// (OnArrowShowNeeded with its "priority"); the owner of the target shows it and, when its arrow
// or pop-up goes, raises OnArrowShowingFinished, after which the manager chooses again.
//
//   priority 1  the donkey panel (feed or look after the donkey)
//   priority 4  the castle switcher: a finished castle (not the current one) whose zone decayed
//   priority 2  the restoration panel: an element of the current group that the gold covers
//   priority 3  ButtonPlayNextArrowScript: the play-next button
//
// The tests run in that order, the first that holds wins; none holding announces nothing.
// Nothing is chosen before StartManager, while a hint is showing, while a named pop-up is open
// or while a tutorial runs. A finish carrying "stopArrows" leaves the manager idle until the
// next finish without it. An announcement no one acts on leaves the manager waiting for any
// later finish (every window closing in the scene raises one).
//
// The decay test answers true at most once per scene: it points at the first finished castle
// (id at most CASTLES_AMOUNT, not the current one) with a zone at 0 ("redMessage"), else at the
// first with a zone at 50 or less.
//
// The donkey hint needs the donkey panel; until the scene has one (`donkeyPanel` unset) the
// donkey test is skipped, and StartManager says so once in the log, so that a new player, who
// has never seen the donkey pop-up, is not left waiting for a hint nobody shows.
//
// One manager per castle scene (object "ArrowsManager", made by the castle scene); subscribed
// from Awake to OnDestroy.

#include <string_view>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::castles {

class ArrowsManager : public eng::Component {
public:
    static constexpr std::string_view ObjectName = "ArrowsManager";
    static constexpr std::string_view NoDonkeyPanelText =
        "ArrowsManager: no donkey panel in the scene; the donkey hint is skipped";

    int _currentPriority = 0;
    bool _isArrowShowing = false;
    bool _canStart = false;
    int _castleId = -1;
    bool _redMessage = false;
    bool _castleArrowShowed = false;

    // The scene's donkey panel, which shows priority 1; set by the panel when it is built.
    eng::Handle<eng::Component> donkeyPanel;

    void StartManager();
    void ShowNextArrow();
    bool CheckZonesDerelict();
    void OnArrowShowingFinished(const rw::core::EventDataPtr& e);

    // The castle controller's test: an element of the current group is available and the
    // player's gold covers its price. False without a controller or profile.
    static bool CheckAvailableUpgrades();
    // The manager of the scene, or null.
    static ArrowsManager* Find();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The priority the tests choose now, or -1 for none.
    int ChoosePriority();
};

} // namespace rw::castles
