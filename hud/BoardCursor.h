#pragma once
// The board's own pointer pictures, drawn by the level HUD over the board.
//
// CursorController (on the HUD's "CursorController" object) shows the icon of a power-up being
// aimed, which the board's power-up side attaches and removes with OnSetMatch3Cursor and
// OnRemoveMatch3Cursor, and the morning star's swing (OnPlaySmashAnim). The icon is the
// template "Prefabs/UI/match_3_cursors/<cursor name>" under the container "Cursor", which
// follows the pointer each frame unless it is stuck (OnUpdateMatch3Cursor "stucked", with
// "posX"/"posY" placing it). A power-up icon sits 2 x CELL_SIZE (124) screen pixels above the
// finger so the finger does not hide it, scaled by the board camera's zoom; the bomb's picture
// is mirrored. It also carries the sunburst effect ("SunburstCursor" from the board template
// cache) with its show, fade and hide requests (OnDownsonRodEvent).
//
// The container takes no pointer input (a CanvasGroup that blocks no raycasts), so a cursor
// never stands between the finger and the board. "hide_original" / "show_original" set
// systemPointerHidden(); the platform pointer itself is left to the backend.
//
// BouncingArrow sways its object sideways for as long as it exists: right by
// BOUNCING_MOVE_MAX in 1 s (ease-in-sine), back in 1 s (ease-out-sine), 0.1 s after it starts.
//
// Both subscribe or start in Start and stop in OnDestroy; their tweens are bound to their
// objects. Main thread only.

#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace rw::hud {

class CursorController : public eng::Component {
public:
    static constexpr const char* CursorsFolder = "Prefabs/UI/match_3_cursors/";
    static constexpr const char* ContainerName = "Cursor";
    static constexpr const char* SunburstName = "SunburstCursor";
    static constexpr const char* MirroredCursor = "Bomb";
    static constexpr float SWING_TIME = 0.08f;
    // Added to the camera's zoom ratio for a power-up icon.
    static constexpr float POWERUP_SCALE_ADD = 0.6f;

    void OnSetMatch3Cursor(const core::EventDataPtr& ob);
    void OnUpdateMatch3Cursor(const core::EventDataPtr& ob);
    void OnRemoveMatch3Cursor(const core::EventDataPtr& ob);
    void OnPlaySmashAnim(const core::EventDataPtr& ob);
    void OnDownsonRodEvent(const core::EventDataPtr& ob);

    // Re-parents an object to the cursor container, keeping where it is on screen.
    void AttachToCursor(eng::GameObject* object);
    // Places the container where the pointer at this screen position (pixels, y down) puts it.
    void SetCursorPosition(eng::Vec2 screenPosition);

    eng::GameObject* cursorContainer() const { return _cursorContainer.Get(); }
    eng::GameObject* cursor() const { return _cursor.Get(); }
    eng::GameObject* sunburst() const { return _dowsonRod.Get(); }
    eng::Vec3 cursorDelta() const { return _cursorDelta; }
    bool cursorStucked() const { return _cursorStucked; }
    bool systemPointerHidden() const { return _systemPointerHidden; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);

    eng::Handle<eng::GameObject> _cursorContainer;
    eng::Handle<eng::GameObject> _cursor;
    eng::Handle<eng::GameObject> _dowsonRod;
    eng::Handle<eng::CanvasGroup> _dowsonRodCanvas;
    eng::Handle<eng::Canvas> _canvas;
    eng::Vec3 _cursorDelta{0, 0, 0};
    bool _cursorStucked = false;
    bool _systemPointerHidden = false;
    bool _subscribed = false;
};

class BouncingArrow : public eng::Component {
public:
    static constexpr float BOUNCING_MOVE_MAX = 20.0f;
    static constexpr float START_DELAY = 0.1f;
    static constexpr float MOVE_TIME = 1.0f;

    void MoveRight();
    void MoveLeft();

    float startPositionX() const { return _startPositionX; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float _startPositionX = 0;
};

} // namespace rw::hud
