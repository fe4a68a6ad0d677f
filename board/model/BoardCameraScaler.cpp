#include "board/model/BoardCameraScaler.h"

#include <cmath>
#include <cstdint>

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

void BoardCameraScaler::RescaleBoardCamera() {
    const CaveRectModifier chosen = ChooseProfile(eng::UiSystem::ScreenSize());
    CAVE_RECT_MODIFIER() = chosen;
    if (eng::Camera* camera = eng::Camera::main()) {
        camera->orthographicSize = chosen.CameraSize;
    }
}

} // namespace rw::board
