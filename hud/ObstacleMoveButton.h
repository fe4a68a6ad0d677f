#pragma once
// The button beside an open obstacle that moves the camera to the area behind it. The obstacles
// strategy shows it (OnShowObstacleMoveButtonEvent {"x", "y", "obstacleId"}: canvas units from
// the window's centre, y up) and hides it (OnHideObstacleMoveButtonEvent); a click raises
// OnObstacleMoveButtonClickedEvent {"obstacleId"} unless the level is won, a window is open, no
// moves are left or no obstacle is remembered.
//
// The button is kept clear of the obstacle yet on screen (ClampPositionIntoScreen): pushed 150
// sideways when more than 200 off the centre, 100 up or down when more than 100 off, each push
// undone when it would leave the canvas. The board tutorials place it with the same rule.
//
// The button's arrow turns toward the area the click moves to (ObstaclesStrategy::
// MoveButtonDirection, read from the running level when it is shown); it points right when
// the level has no such area.
//
// Life cycle: handlers subscribed in Awake and removed in OnDestroy; Start parks it above the
// screen, transparent and hidden. Its fades are tweens bound to its object. Main thread only.

#include "core/EventData.h"
#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace rw::hud {

class ObstacleMoveButton : public eng::Component {
public:
    static constexpr float HIDE_SHOW_BUTTON_TIME = 0.2f;
    static constexpr eng::Vec3 STARTING_POSITION{0, 1080, 0};

    void OnShowObstacleMoveButtonEvent(const core::EventDataPtr& ob);
    void OnHideObstacleMoveButtonEvent(const core::EventDataPtr& ob);
    void OnButtonClicked();
    // The anchored position the button takes for a request at (x, y); the third coordinate is
    // not used.
    eng::Vec3 ClampPositionIntoScreen(float x, float y, float z = 0);

    int lastShownObstacleId() const { return _lastShownObstacleId; }
    // The button's rotation, in degrees counter-clockwise, for an arrow pointing that way.
    static float ArrowRotation(core::UIConsts::ArrowType direction);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FadeTo(float alpha, bool thenPark);
    void PointToward(int obstacleId);

    eng::Handle<eng::UiImage> _image;
    int _lastShownObstacleId = -1;
    eng::Handle<eng::RectTransform> _rectTransform;
    eng::Handle<eng::Canvas> _canva;
    bool _subscribed = false;
    int _clickListener = -1;
};

} // namespace rw::hud
