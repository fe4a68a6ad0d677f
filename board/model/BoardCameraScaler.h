#pragma once
// Fits the board camera to the screen's shape. The board is laid out for five screen shapes;
// when the board scene starts, the profile whose width-to-height ratio is nearest the screen's
// is chosen, the main camera's zoom set from it, and its cave and lantern offsets published in
// CAVE_RECT_MODIFIER for the board's areas, the move search's lantern circle and the cave
// lantern.
//
// The profile's zoom shows a board of up to FULL_VIEW_COLUMNS columns between the HUD's side
// panels; a level with a wider area is shown further out (CameraSizeForColumns), so that its
// widest area, with a column to spare, takes the room a board of FULL_VIEW_COLUMNS takes at
// the profile's zoom. The
// board chooses that once when it is built, before the background is fitted to the camera.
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
};

class BoardCameraScaler : public eng::Component {
public:
    static constexpr float DEFAULT_SCALE = 3.8f;
    static constexpr int FULL_VIEW_COLUMNS = 9;
    static constexpr float DEFAULT_CAMERA_SIZE =
        rw::core::UIConsts::DESIGN_RESOLUTION.x / rw::core::UIConsts::DESIGN_RESOLUTION.y * 2.0f;

    // The chosen profile; readable (and writable, as the cave rules tune the lantern) anywhere.
    static CaveRectModifier& CAVE_RECT_MODIFIER();

    // The profiles in their order of preference on a tie.
    static std::array<CaveRectModifier, 5> Profiles();
    // The profile nearest a screen of this size; the first for a screen without height.
    static CaveRectModifier ChooseProfile(eng::Vec2 screenSize);

    // Publishes the first profile until the screen is measured: its lantern's horizontal offset
    // is left as it was and its vertical one is 0.
    BoardCameraScaler();

    // The camera's half height for a level whose widest area has this many columns: the
    // chosen profile's size; above FULL_VIEW_COLUMNS, grown by (columns + 1) / FULL_VIEW_COLUMNS.
    static float CameraSizeForColumns(int columns);

    // Chooses the profile for the current screen, publishes it and zooms the main camera.
    void RescaleBoardCamera();

protected:
    void Awake() override;
};

} // namespace rw::board
