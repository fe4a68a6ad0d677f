#pragma once
// Slides a piece of the board HUD (a dock, a meter, the mini-map) onto the screen on the board
// types it belongs to and off it on the others, following the camera from area to area.
//
// Life cycle: the window factory places the piece, then calls AfterUIInitialized, which records
// the visible position and parks the piece at its hidden one. The first OnChangeBoardUIEvent
// after that jumps (the HUD is just built, nothing should slide in from nowhere); later ones
// slide for SlideTime. The subscription lasts from Awake to OnDestroy. The slide is a tween
// bound to the piece, so a piece destroyed mid-slide simply stops. Main thread only.

#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "profile/BoardRecords.h"
#include "ui/UICreator.h"

namespace rw::hud {

enum class BoardUIResponderMovementType { HorizontalMovement = 0, VerticalMovement = 1 };

class BoardUIResponder : public eng::Component, public ui::IBoardUIResponder {
public:
    static inline float HIDE_WIDTH = 300;
    static constexpr float SlideTime = 1.0f;
    static constexpr const char* ShowMessage = "BoardUIResponderShow";
    static constexpr const char* HideMessage = "BoardUIResponderHide";

    BoardUIResponderMovementType Movement = BoardUIResponderMovementType::HorizontalMovement;
    std::vector<profile::BoardType> VisibleOnBoard;
    // A slide is running; the super map waits for it.
    bool isMoving = false;

    void AfterUIInitialized() override;
    void ChangeBoardUIEvent(const core::EventDataPtr& data);
    void ShowMeter(bool animated);
    void HideMeter(bool animated);

    eng::Vec3 visiblePosition() const { return _visiblePosition; }
    eng::Vec3 notVisiblePosition() const { return _notVisiblePosition; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MoveTo(eng::Vec3 target, bool animated);

    eng::Vec3 _visiblePosition;
    eng::Vec3 _notVisiblePosition;
    bool _justInitialized = false;
};

} // namespace rw::hud
