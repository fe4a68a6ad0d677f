/*
 * Turns a level's solution into a list of drags between screen points and plays them one pointer
 * event per call. Begin builds the list by matching the file's loose gears to live objects by
 * position, and it must succeed before Step is used. Step keeps its place in two counters, the
 * current drag and the frame within it, and relies on the caller to run an engine frame between
 * calls. The screen points are fixed in Begin, so the board must already have come to rest by
 * then.
 */
#include "tools/gamebot/minigames/GearsSolver.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rw::tools {

namespace {

constexpr int MoveFrames = 6;
// After the release: the slide onto the pin (at most 0.16 s) and the win test 0.05 s later.
constexpr int SettleFrames = 20;

eng::Vec2 Read(const nlohmann::json& p) {
    return {p.at(0).get<float>(), p.at(1).get<float>()};
}

// Climbs to the top of the hierarchy and keeps the last canvas met, so with nested canvases the
// outermost one is returned. The object's own canvas counts too.
const eng::Canvas* RootCanvas(const eng::GameObject& object) {
    const eng::Canvas* found = nullptr;
    for (const eng::Transform* t = &object.transform(); t; t = t->parent()) {
        if (const auto* canvas = t->gameObject().GetComponent<eng::Canvas>()) {
            found = canvas;
        }
    }
    return found;
}

} // namespace

GearsSolver::GearsSolver(std::string levelsText) : _levelsText(std::move(levelsText)) {}

bool GearsSolver::Begin(eng::GameObject& boardRoot, int level) {
    _drags.clear();
    // Both counters go back to zero with the list, so one solver can be started again on another
    // level.
    _next = 0;
    _frame = 0;
    _error.clear();
    eng::GameObject* container = boardRoot.FindChild("GearsContainer");
    const eng::Canvas* canvas = RootCanvas(boardRoot);
    if (!container || !canvas) {
        _error = "no GearsContainer under a canvas";
        return false;
    }
    const nlohmann::json root = nlohmann::json::parse(_levelsText, nullptr, false);
    if (root.is_discarded() || !root.contains("Levels") || !root["Levels"].is_array()) {
        _error = "the level file cannot be read";
        return false;
    }
    const nlohmann::json& levels = root["Levels"];
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        _error = "no level " + std::to_string(level);
        return false;
    }
    // An empty entry shows level 0.
    const nlohmann::json& data =
        levels[static_cast<size_t>(level)].is_null() ? levels[0] : levels[static_cast<size_t>(level)];
    std::vector<eng::GameObject*> used;
    // The file's positions are local to the container, as are the gears' localPosition values, so
    // they pass through its transform to world space and then through the canvas to the screen.
    auto toScreen = [&](eng::Vec2 local) {
        const eng::Vec3 world = container->transform().TransformPoint({local.x, local.y, 0});
        return eng::RectTransformUtility::WorldToScreenPoint(canvas, world);
    };
    for (const nlohmann::json& g : data.at("Gears")) {
        // The start and goal gears are not dragged, so they need no match among the live objects.
        if (g.value("IsStart", false) || g.value("IsGoal", false)) {
            continue;
        }
        const eng::Vec2 finalPos = Read(g.at("FinalPos"));
        const eng::Vec2 startPos = g.contains("StartPos") ? Read(g.at("StartPos")) : finalPos;
        // The live gear lying where this one starts.
        eng::GameObject* found = nullptr;
        for (int i = 0; i < container->transform().childCount() && !found; ++i) {
            eng::GameObject& child = container->transform().GetChild(i)->gameObject();
            const eng::Vec3 p = child.transform().localPosition;
            // The distance must be under one unit: for a start at (100, 50), a gear at (100.6,
            // 50.6) is about 0.85 away and matches. The used list keeps two file gears with the
            // same start from claiming one object.
            if (child.activeSelf() && child.name() == "gear" &&
                std::hypot(p.x - startPos.x, p.y - startPos.y) < 1.0f &&
                std::find(used.begin(), used.end(), &child) == used.end()) {
                found = &child;
            }
        }
        if (!found) {
            _error = "no loose gear at its start place";
            return false;
        }
        used.push_back(found);
        _drags.push_back({toScreen(startPos), toScreen(finalPos)});
    }
    return true;
}

// One gear takes 28 calls, frames 0 to 27: press at 0, moves at 1 to 6, release at 7, then no
// input until 27, when the next drag is selected.
bool GearsSolver::Step(eng::Engine& engine) {
    if (_next >= _drags.size()) {
        return false;
    }
    const Drag& drag = _drags[_next];
    eng::Input& input = engine.input();
    if (_frame == 0) {
        input.PointerMove(drag.from);
        input.PointerDown(0, drag.from);
    } else if (_frame <= MoveFrames) {
        // The cast avoids integer division: frame 3 gives 0.5, and frame 6 gives 1, which puts the
        // pointer on the target before the release.
        const float t = static_cast<float>(_frame) / MoveFrames;
        input.PointerMove(
            {drag.from.x + (drag.to.x - drag.from.x) * t, drag.from.y + (drag.to.y - drag.from.y) * t});
    } else if (_frame == MoveFrames + 1) {
        input.PointerUp(0, drag.to);
    } else if (_frame >= MoveFrames + 1 + SettleFrames) {
        ++_next;
        _frame = 0;
        // For the last gear false comes only here, after its settling frames, so the caller does
        // not stop right at the release.
        return _next < _drags.size();
    }
    ++_frame;
    return true;
}

} // namespace rw::tools
