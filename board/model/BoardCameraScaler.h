#pragma once
// Fits the board camera to the screen's shape. The board is laid out for five screen shapes;
// when the board scene starts, the profile whose width-to-height ratio is nearest the screen's
// is chosen, the main camera's zoom set from it, and its cave and lantern offsets published in
// CAVE_RECT_MODIFIER for the board's areas, the move search's lantern circle and the cave
// lantern.
//
// The board HUD keeps its pieces in two side columns (HUD_LEFT_COLUMN_WIDTH and
// HUD_RIGHT_COLUMN_WIDTH canvas units in from the screen's edges); the board stands in the
// middle of the room between them, not in the screen's middle. The scaler publishes that room
// for the screen it measures (CaveRectModifier::RoomShift and RoomWidth), and every camera
// placement of the board stands off by the shift.
//
// The profile's zoom shows a board of up to FULL_VIEW_COLUMNS columns, frame included, in that
// room; a level with a wider area is shown further out (CameraSizeForColumns), so that its
// widest area, with a column to spare, takes the room a board of FULL_VIEW_COLUMNS takes at
// the profile's zoom. Where the profile's zoom is too close for the screen's room (the 5:4
// profile, for nine columns) the camera goes out as far as the widest area needs
// (CameraSizeToFit). The board chooses that once when it is built, before the background is
// fitted to the camera.
//
// CAVE_RECT_MODIFIER is class-wide state of the running engine: a new engine (every test
// builds one) starts with a zero profile until a scaler is created.

#include <array>
#include <string_view>

#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rw::board {

// One screen-shape profile of the board camera.
struct CaveRectModifier {
    std::string_view Name;       // the screen shape
    float Ratio = 0.0f;          // screen width / height it is made for
    float CameraSize = 0.0f;     // orthographic half height, scene units
    int CaveRectDyMin = 0;       // cells added to the top edge of a cave area's active rectangle
    int CaveRectDyMax = 0;       // cells added to its bottom edge
    int CaveRectCircleDy = 0;    // vertical offset, in cells, of the lantern circle of the move search
    float LanternExtraDx = 0.0f; // offset of the cave lantern's light from its anchor
    float LanternExtraDy = 0.0f;
    float LanternScale = 0.0f;
    // The room between the HUD's side columns on the measured screen, in scene units per unit
    // of camera size (an orthographic half height): how far right of the screen's middle its
    // middle lies, and its width. Both 0 until a scaler has measured the screen.
    float RoomShift = 0.0f;
    float RoomWidth = 0.0f;
};

// The room between the HUD's side columns, as CaveRectModifier holds it.
struct HudRoom {
    float Shift = 0.0f;
    float Width = 0.0f;
};

class BoardCameraScaler : public eng::Component {
public:
    static constexpr float DEFAULT_SCALE = 3.8f;
    static constexpr int FULL_VIEW_COLUMNS = 9;
    // The board HUD's side columns (assets/UiXml/match_3_main_menu.xml), in canvas units in
    // from the screen's left and right edges; the HUD's pieces stay inside them.
    static constexpr float HUD_LEFT_COLUMN_WIDTH = 600.0f;
    static constexpr float HUD_RIGHT_COLUMN_WIDTH = 430.0f;
    // The HUD's bottom row between the columns (the completion bar, up while a level's gold is
    // left), in canvas units up from the screen's bottom edge: the board stays above it.
    static constexpr float HUD_BOTTOM_ROW_HEIGHT = 126.0f;
    // The frame the edge pieces draw beside the board's outer cells, in scene units (12 of
    // their 62 pixels): it must stay clear of the side columns too.
    static constexpr float BOARD_FRAME_WIDTH = 0.12f;
    static constexpr float DEFAULT_CAMERA_SIZE =
        rw::core::UIConsts::DESIGN_RESOLUTION.x / rw::core::UIConsts::DESIGN_RESOLUTION.y * 2.0f;

    // The chosen profile; readable (and writable, as the cave rules tune the lantern) anywhere.
    static CaveRectModifier& CAVE_RECT_MODIFIER();

    // The profiles in their order of preference on a tie.
    static std::array<CaveRectModifier, 5> Profiles();
    // The profile nearest a screen of this size; the first for a screen without height.
    static CaveRectModifier ChooseProfile(eng::Vec2 screenSize);

    // The room between the HUD's side columns on a screen of this size; none (zeros) for a
    // screen without size. The HUD's canvas fits the design width on a screen narrower than
    // the design's shape and the design height on a wider one, so the columns' widths scale
    // with it.
    static HudRoom HudRoomFor(eng::Vec2 screenSize);
    // The height of the HUD's bottom row on a screen of this size, in pixels; 0 for a screen
    // without size.
    static float HudBottomRowFor(eng::Vec2 screenSize);

    // Publishes the first profile until the screen is measured: its lantern's horizontal offset
    // is left as it was and its vertical one is 0.
    BoardCameraScaler();

    // The camera's half height for a level whose widest area has this many columns: the
    // chosen profile's size; above FULL_VIEW_COLUMNS, grown by (columns + 1) / FULL_VIEW_COLUMNS.
    static float CameraSizeForColumns(int columns);
    // The least half height at which an area of this many columns, frame included, fits the
    // published room; 0 while no room is published.
    static float CameraSizeToFit(int columns);

    // Chooses the profile for the current screen, publishes it with the screen's room and zooms
    // the main camera.
    void RescaleBoardCamera();

protected:
    void Awake() override;
};

} // namespace rw::board
