#include "board/model/BoardCameraScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "board/model/MatchConsts.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace rw::board {

namespace {

struct ScalerState {
    uint64_t engineSerial = 0;
    CaveRectModifier modifier;
};

ScalerState& State() {
    static ScalerState state;
    if (eng::Engine::HasCurrent() && state.engineSerial != eng::Engine::Current().Serial()) {
        state.engineSerial = eng::Engine::Current().Serial();
        state.modifier = {};
    }
    return state;
}

// Screen pixels per canvas unit, as the HUD's canvas scaler has it: the design width on a
// screen narrower than the design's shape, the design height on a wider one.
float CanvasPixels(eng::Vec2 screen) {
    const float designW = rw::core::UIConsts::DESIGN_RESOLUTION.x;
    const float designH = rw::core::UIConsts::DESIGN_RESOLUTION.y;
    return screen.x * designH >= screen.y * designW ? screen.y / designH : screen.x / designW;
}

} // namespace

CaveRectModifier& BoardCameraScaler::CAVE_RECT_MODIFIER() {
    return State().modifier;
}

std::array<CaveRectModifier, 5> BoardCameraScaler::Profiles() {
    constexpr float designRatio =
        rw::core::UIConsts::DESIGN_RESOLUTION.x / rw::core::UIConsts::DESIGN_RESOLUTION.y;
    return {{
        {"1366x768", designRatio, DEFAULT_CAMERA_SIZE, -1, 0, -2, 0.15f, 0.2f, DEFAULT_SCALE},
        {"4x3", 1.3333334f, 4.746702f, -3, 0, -1, 0.1f, -0.25f, DEFAULT_SCALE},
        {"5x4", 1.25f, 4.84f, -3, 0, -1, 0.1f, -0.2f, DEFAULT_SCALE},
        {"3x2", 1.5f, 4.218108f, -2, 0, -1, 0.1f, -0.3f, DEFAULT_SCALE},
        {"16x10", 1.6f, 4.2f, -2, 0, -1, 0.15f, -0.4f, DEFAULT_SCALE},
    }};
}

CaveRectModifier BoardCameraScaler::ChooseProfile(eng::Vec2 screenSize) {
    const std::array<CaveRectModifier, 5> profiles = Profiles();
    if (!(screenSize.y > 0.0f) || !std::isfinite(screenSize.x)) {
        return profiles[0];
    }
    const float ratio = screenSize.x / screenSize.y;
    size_t best = 0;
    for (size_t i = 1; i < profiles.size(); ++i) {
        // Strictly nearer only: on a tie the earlier profile stays.
        if (std::fabs(profiles[i].Ratio - ratio) < std::fabs(profiles[best].Ratio - ratio)) {
            best = i;
        }
    }
    return profiles[best];
}

HudRoom BoardCameraScaler::HudRoomFor(eng::Vec2 screenSize) {
    const float w = screenSize.x;
    const float h = screenSize.y;
    if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(w) || !std::isfinite(h)) {
        return {};
    }
    const float pixels = CanvasPixels(screenSize);
    const float left = HUD_LEFT_COLUMN_WIDTH * pixels;
    const float right = HUD_RIGHT_COLUMN_WIDTH * pixels;
    // Scene units per pixel are 2 * size / h: per unit of camera size, 2 / h.
    const float perPixel = 2.0f / h;
    return {(left - right) * 0.5f * perPixel, std::max(0.0f, w - left - right) * perPixel};
}

float BoardCameraScaler::HudBottomRowFor(eng::Vec2 screenSize) {
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f) || !std::isfinite(screenSize.x) ||
        !std::isfinite(screenSize.y)) {
        return 0.0f;
    }
    return HUD_BOTTOM_ROW_HEIGHT * CanvasPixels(screenSize);
}

BoardCameraScaler::BoardCameraScaler() {
    CaveRectModifier& current = CAVE_RECT_MODIFIER();
    const float lanternExtraDx = current.LanternExtraDx;
    current = Profiles()[0];
    current.LanternExtraDx = lanternExtraDx;
    current.LanternExtraDy = 0.0f;
}

void BoardCameraScaler::Awake() {
    RescaleBoardCamera();
}

float BoardCameraScaler::CameraSizeForColumns(int columns) {
    const float base = CAVE_RECT_MODIFIER().CameraSize > 0 ? CAVE_RECT_MODIFIER().CameraSize : DEFAULT_CAMERA_SIZE;
    if (columns <= FULL_VIEW_COLUMNS) {
        return base;
    }
    // One column more than the area: an even-width area's camera stands on the cell left of
    // its middle, which pushes the board half a cell toward one panel.
    return base * static_cast<float>(columns + 1) / static_cast<float>(FULL_VIEW_COLUMNS);
}

float BoardCameraScaler::CameraSizeToFit(int columns) {
    const float room = CAVE_RECT_MODIFIER().RoomWidth;
    if (!(room > 0.0f) || columns <= 0) {
        return 0.0f;
    }
    // A hundredth to spare on either side: camera targets are rounded to whole hundredths.
    const float width =
        static_cast<float>(columns) * MatchConsts::CELL_SIZE.x / 100.0f + 2.0f * (BOARD_FRAME_WIDTH + 0.01f);
    return width / room;
}

void BoardCameraScaler::RescaleBoardCamera() {
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    CaveRectModifier chosen = ChooseProfile(screen);
    const HudRoom room = HudRoomFor(screen);
    chosen.RoomShift = room.Shift;
    chosen.RoomWidth = room.Width;
    CAVE_RECT_MODIFIER() = chosen;
    if (eng::Camera* camera = eng::Camera::main()) {
        camera->orthographicSize = chosen.CameraSize;
    }
}

} // namespace rw::board
