#pragma once
// The finish window (form FINISHLEVEL_WINDOW): offered once the level's gold tiles are cleared,
// it shows the level's progress (FinishLevelWindowStatistic, child "FinishLevelBack") and lets
// the player finish the level or keep playing for the badge.
//
// Built once with the board scene and deactivated at Start; the flow opens it on request.
// Buttons, by name: FinishLevelButtonOnClick, KeepPlayButtonOnClick, ButtonCloseOnClick; the
// back key hides it too.
//
// Finish: one press counts (btnFinishClicked and MultiClick hold off repeats and a Close that
// follows); the window hides with "levelFinishing" in its hide event, and SHOW_TWEEN_TIME later
// OnFinishLevelButtonPressed is raised. Hide: one at a time (MultiClick, cleared when the slide
// ends). When the slide ends after a keep-playing hide, OnNeedOpenRESURRECTEvent lets the
// statistic strategy offer extra moves if none are left; after Finish it is not raised, since
// the level is ending and extra moves would open over its summary. The delayed finish notice
// is bound to the window, so a scene change before it fires drops it. Main thread only.

#include "core/EventData.h"
#include "ui/BaseUIController.h"

namespace rw::hud {

class FinishLevelWindowStatistic;

class FinishLevelWindowController : public ui::BaseUIController {
public:
    static constexpr const char* ClickSound = "button_click";
    static constexpr const char* StatisticName = "FinishLevelBack";

    // Finish was pressed and the finish notice is pending.
    bool btnFinishClicked = false;
    // A hide is under way; further hides are ignored.
    bool MultiClick = false;

    FinishLevelWindowController();

    bool OpenForm(const core::EventDataPtr& data) override;
    void Hide() override;
    void OnHided() override;

    void FinishLevelButtonOnClick();
    void KeepPlayButtonOnClick();
    void ButtonCloseOnClick();

    FinishLevelWindowStatistic* Statistic();

protected:
    void Start() override;
    void Update() override;

private:
    bool _finishing = false;
};

} // namespace rw::hud
