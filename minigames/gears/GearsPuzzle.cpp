/*
 * Reads levels from JSON and runs the gear puzzle on plain positions, without moving a picture
 * itself. A load or restart builds the gears and pins from the stored level and tests it at once;
 * after that pointer calls change a gear's `Position` and `PinId`, and a drop returns what to show
 * and when to test. The win test spreads rotation outward from the start gears through meshing
 * neighbours, and `Update` turns gears by the rotation it left behind. The completed, skipped, won
 * and input flags tie the operations together: a win or a skip stops pointer presses and releases
 * until the next restart.
 */
#include "minigames/gears/GearsPuzzle.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace rw::minigames {

namespace {

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Vec2 ReadVec2(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        throw std::runtime_error("a position is not [x, y]");
    }
    return {j[0].get<float>(), j[1].get<float>()};
}

// Only `FinalPos` is required: `at` throws when it is absent, while a missing `StartPos` falls
// back to it and the other keys take defaults. A key that is present with the wrong type still
// throws, which `ParseGearsLevels` turns into a failed read.
GearData ReadGear(const nlohmann::json& j) {
    if (!j.is_object()) {
        throw std::runtime_error("a gear is not an object");
    }
    GearData gd;
    gd.FinalPos = ReadVec2(j.at("FinalPos"));
    gd.StartPos = j.contains("StartPos") ? ReadVec2(j.at("StartPos")) : gd.FinalPos;
    gd.GearType = j.value("GearType", 0);
    gd.IsGoal = j.value("IsGoal", false);
    gd.IsStart = j.value("IsStart", false);
    gd.Scale = j.value("Scale", 1.0f);
    return gd;
}

} // namespace

// Everything is read inside one try block, so a single bad gear or pin rejects the whole file
// rather than leaving a partly read set of levels.
std::optional<GearsLevelsFile> ParseGearsLevels(const std::string& text, const std::string& source) {
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        GearsLevelsFile file;
        for (const auto& w : root.at("GearWidths")) {
            file.GearWidths.push_back(w.get<float>());
        }
        for (const auto& level : root.at("Levels")) {
            if (level.is_null()) {
                // The empty entry keeps its slot so that later levels keep their numbers.
                file.Levels.emplace_back();
                continue;
            }
            GearsLevelData data;
            for (const auto& g : level.at("Gears")) {
                data.Gears.push_back(ReadGear(g));
            }
            if (level.contains("ExtraPins")) {
                for (const auto& p : level.at("ExtraPins")) {
                    data.ExtraPins.push_back(ReadVec2(p));
                }
            }
            file.Levels.push_back(std::move(data));
        }
        return file;
    } catch (const std::exception& e) {
        eng::Log::Error(eng::Cat("Gears levels '", source, "' could not be read: ", e.what()));
        return std::nullopt;
    }
}

float GearsPuzzle::WidthOf(int gearType) const {
    if (gearType < 0 || static_cast<size_t>(gearType) >= _gearWidths.size()) {
        // A type the art does not have: the radius stays tiny, so it meshes with nothing.
        return 2.0f;
    }
    return _gearWidths[static_cast<size_t>(gearType)];
}

// Fixed gears ignore `StartPos` and stand at `FinalPos` in both modes. In authoring mode loose
// gears also get `FixedPinId`, because `TestLevel` skips any gear with a negative `PinId`. A start
// gear's rotation of 1 is the seed that the test passes on with alternating sign.
void GearsPuzzle::InitGear(GearPiece& gear, const GearData& gd, bool editor) const {
    gear = GearPiece{};
    gear._isGoal = gd.IsGoal;
    gear._isStart = gd.IsStart;
    gear._gearType = gd.GearType;
    gear.StartPos = gd.StartPos;
    gear.GoalPos = gd.FinalPos;
    if (gear.IsFixed()) {
        gear.Position = gd.FinalPos;
        gear.PinId = GearPiece::FixedPinId;
    } else {
        gear.Position = editor ? gd.FinalPos : gd.StartPos;
        if (editor) {
            gear.PinId = GearPiece::FixedPinId;
        }
    }
    gear.Scale = gd.Scale;
    gear._width = WidthOf(gd.GearType);
    gear.UpdateRadius();
    gear._rotation = gd.IsStart ? 1.0f : 0.0f;
}

// Leaves the completed, skipped, won and input flags alone; `RestartMinigame` resets those for
// play.
void GearsPuzzle::ReloadFromData(bool editor) {
    _pins.clear();
    _pins2.clear();
    _gears.clear();
    if (!_levelData) {
        eng::Log::Error("SELECT LEVEL!");
        return;
    }
    _pins = _levelData->ExtraPins;
    _isGoalMode = true;
    for (const GearData& gd : _levelData->Gears) {
        GearPiece& gear = _gears.emplace_back();
        InitGear(gear, gd, editor);
        if (!editor && gear.IsFixed()) {
            _pins2.push_back(gear.Position);
        }
    }
}

// A negative or too large number falls back to entry 0 just as an empty entry does. The level is
// copied, so `levels` need not outlive the call and a restart needs only the copy.
bool GearsPuzzle::ReloadFromData(const std::vector<std::optional<GearsLevelData>>& levels, int level) {
    _levelData.reset();
    if (level >= 0 && static_cast<size_t>(level) < levels.size()) {
        _levelData = levels[static_cast<size_t>(level)];
    }
    if (!_levelData && !levels.empty()) {
        _levelData = levels.front();
    }
    return RestartMinigame();
}

// The flags must be cleared before the test: a leftover `_won` would make it report nothing, and a
// leftover `_skipped` would force a win. Input is enabled first because a win found here turns it
// off again.
bool GearsPuzzle::RestartMinigame() {
    ReloadFromData(false);
    _completed = false;
    _skipped = false;
    _won = false;
    _inputEnabled = true;
    return CheckWinCondition();
}

// A press on a gear already carried after a tap drops it; a press on a resting loose gear picks it
// up.
std::optional<GearDrop> GearsPuzzle::PointerDown(int index, Vec2 screen, Vec2 local) {
    if (!_inputEnabled || index < 0 || static_cast<size_t>(index) >= _gears.size()) {
        return std::nullopt;
    }
    GearPiece& gear = _gears[static_cast<size_t>(index)];
    if (gear.IsFixed()) {
        return std::nullopt;
    }
    if (gear._dragging) {
        gear._dragging = false;
        gear._attached = false;
        return TrySetToPin(index);
    }
    gear._dragging = true;
    gear._attached = false;
    gear._rotation = 0.0f;
    // Frees the pin at once, so that the drop does not find the gear's own old pin taken.
    gear.PinId = -1;
    gear._downPos = screen;
    // Keeps the grab offset so the gear does not jump to the pointer. A gear at (100, 50) grabbed
    // at (110, 45) stores (-10, 5); moving the pointer to (200, 100) puts it at (190, 105).
    gear._dXdy = {gear.Position.x - local.x, gear.Position.y - local.y};
    // Drawn in front of the others: the board brings the picture to the front on a grab.
    return std::nullopt;
}

std::optional<GearDrop> GearsPuzzle::PointerUp(int index, Vec2 screen) {
    if (!_inputEnabled || index < 0 || static_cast<size_t>(index) >= _gears.size()) {
        return std::nullopt;
    }
    GearPiece& gear = _gears[static_cast<size_t>(index)];
    if (!gear._dragging || gear._attached) {
        return std::nullopt;
    }
    // A release within 10 screen units of the press is a tap, and the gear stays in hand; a longer
    // move is a drag and drops it here. The release after a dropping press does nothing, since
    // `_dragging` is already false.
    if (Distance(screen, gear._downPos) <= CLICK_CLICK_DISTANCE) {
        gear._attached = true;
        return std::nullopt;
    }
    gear._dragging = false;
    return TrySetToPin(index);
}

void GearsPuzzle::PointerMove(Vec2 local) {
    for (GearPiece& gear : _gears) {
        if (gear._dragging) {
            gear.Position = {local.x + gear._dXdy.x, local.y + gear._dXdy.y};
        }
    }
}

void GearsPuzzle::Update(float dt) {
    for (GearPiece& gear : _gears) {
        if (!gear._dragging && gear._rotation != 0.0f) {
            gear.Angle += gear._rotation * ROTATION_SPEED * dt;
        }
    }
}

// Expects a valid index and a gear whose `PinId` was reset by the grab. Pins are tried in list
// order, not by nearness, and a distance of exactly 16 is still in reach.
GearDrop GearsPuzzle::TrySetToPin(int index) {
    GearPiece& gear = _gears[static_cast<size_t>(index)];
    GearDrop drop;
    for (size_t p = 0; p < _pins.size(); ++p) {
        const float d = Distance(_pins[p], gear.Position);
        if (d > DISTANCE_TO_PIN) {
            continue;
        }
        const bool taken = std::any_of(_gears.begin(), _gears.end(),
                                       [&](const GearPiece& g) { return g.PinId == static_cast<int>(p); });
        if (taken) {
            // The first pin in reach decides, taken or not: a second pin in reach is not tried.
            drop.outcome = GearDrop::Outcome::PinTaken;
            drop.sound = GearsSound::Grab;
            // The gear stays unpinned where it fell; with `moveTime` 0 the default `target` is not
            // a place to slide to.
            return drop;
        }
        drop.outcome = GearDrop::Outcome::Pinned;
        drop.sound = GearsSound::Pin;
        drop.pinId = static_cast<int>(p);
        drop.target = _pins[p];
        drop.moveTime = d / SPEED_TO_PIN;
        // The test waits until just after the slide: a pin 10 units away gives a slide of 0.1 s
        // and a test at 0.15 s.
        drop.winTestDelay = drop.moveTime + 0.05f;
        gear.PinId = drop.pinId;
        gear.Position = _pins[p];
        return drop;
    }
    drop.outcome = GearDrop::Outcome::NoPin;
    drop.sound = GearsSound::Grab;
    // A gear dropped outside the area goes to its nearest edge: (430, -120) becomes (400, -120)
    // and slides there in 0.15 s.
    const Vec2 inside{std::clamp(gear.Position.x, -AREA_HALF_WIDTH, AREA_HALF_WIDTH),
                      std::clamp(gear.Position.y, -AREA_HALF_HEIGHT, AREA_HALF_HEIGHT)};
    if (!(inside == gear.Position)) {
        gear.Position = inside;
        drop.target = inside;
        drop.moveTime = RETURN_TIME;
    } else {
        drop.target = gear.Position;
    }
    return drop;
}

// Measures the gap between the rims, negative when they overlap. With radii 50 and 40 the gears
// mesh at centre distances from 78 to 88: 85 gives -5 and meshes, while 90 gives 0 and does not.
bool GearsPuzzle::CanRotate(const GearPiece& a, const GearPiece& b) {
    const float d = Distance(a.Position, b.Position) - (a._radius + b._radius);
    return d >= MIN_DISTANCE_DIFF && d <= MAX_DISTANCE_DIFF;
}

// Spreads rotation breadth first. With a start gear S meshing A, and A meshing B, the first pass
// gives A -1 and the second gives B +1. A gear takes its sense from the first driver found and is
// not checked against its other neighbours.
bool GearsPuzzle::TestLevel() {
    std::vector<size_t> turning;
    std::vector<size_t> idle;
    for (size_t i = 0; i < _gears.size(); ++i) {
        GearPiece& gear = _gears[i];
        if (gear.PinId < 0) {
            continue;
        }
        if (gear._isStart) {
            turning.push_back(i);
        } else {
            gear._rotation = 0.0f;
            idle.push_back(i);
        }
    }
    // Drivers of a pass are the gears that joined in the pass before (all start gears in the
    // first); a gear that joins during a pass drives only from the next one on.
    size_t passBegin = 0;
    while (!idle.empty()) {
        const size_t passEnd = turning.size();
        // No gear joined in the last pass, so the remaining idle gears cannot be reached and keep
        // rotation 0.
        if (passBegin == passEnd) {
            break;
        }
        // Walking backwards keeps the erase below harmless to the loop: only entries already
        // visited shift down.
        for (size_t k = idle.size(); k-- > 0;) {
            GearPiece& gear = _gears[idle[k]];
            for (size_t d = passEnd; d-- > passBegin;) {
                const GearPiece& driver = _gears[turning[d]];
                if (CanRotate(driver, gear)) {
                    gear._rotation = -driver._rotation;
                    turning.push_back(idle[k]);
                    idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            }
        }
        passBegin = passEnd;
    }
    return std::none_of(_gears.begin(), _gears.end(),
                        [](const GearPiece& g) { return g._isGoal && g._rotation == 0.0f; });
}

bool GearsPuzzle::Finish() {
    _completed = true;
    _won = true;
    _inputEnabled = false;
    return true;
}

bool GearsPuzzle::CheckWinCondition() {
    if (_won) {
        return false;
    }
    // Runs before `_skipped` is looked at, so that after a skip the gears still get their
    // rotations.
    const bool holds = TestLevel();
    // A paid skip always ends in the win, even when a gear's solution would not turn its goal.
    if (holds || _skipped) {
        return Finish();
    }
    return false;
}

// Leaves `_won` false so that the later `CheckWinCondition` can still report the win.
void GearsPuzzle::SkipMinigame() {
    if (_won) {
        return;
    }
    _skipped = true;
    _completed = true;
    _inputEnabled = false;
    for (GearPiece& gear : _gears) {
        gear._dragging = false;
        gear._attached = false;
        if (!gear.IsFixed()) {
            // Every loose gear takes part, also one whose solution is where it lay at the start.
            gear._rotation = 0.0f;
            // Here 0 only marks the gear as pinned so that `TestLevel` includes it; several gears
            // may share it, whatever pin they stand on.
            gear.PinId = 0;
            gear.Position = gear.GoalPos;
        }
    }
}

// `GoalPos` must be stored before `Position` is overwritten. The mode is not checked, so a second
// call in a row would store the start places as solutions; alternate it with `ToGoalMode`.
void GearsPuzzle::ToStartMode() {
    _isGoalMode = false;
    for (GearPiece& gear : _gears) {
        gear.GoalPos = gear.Position;
        if (gear.IsFixed()) {
            gear.StartPos = gear.Position;
        }
        gear.Position = gear.StartPos;
    }
}

void GearsPuzzle::ToGoalMode() {
    _isGoalMode = true;
    for (GearPiece& gear : _gears) {
        gear.StartPos = gear.Position;
        gear.Position = gear.GoalPos;
    }
}

// The reference points into `_gears` and may dangle once another gear is added. The fixed pin id
// lets the new gear take part in `TestLevel` although it is neither start nor goal.
GearPiece& GearsPuzzle::AddGear() {
    GearPiece& gear = _gears.emplace_back();
    gear.PinId = GearPiece::FixedPinId;
    gear._width = WidthOf(0);
    gear.UpdateRadius();
    return gear;
}

std::optional<GearsLevelData> GearsPuzzle::SaveToData() {
    if (!_levelData) {
        eng::Log::Error("NO LEVEL DATA SELECTED !");
        return std::nullopt;
    }
    if (!TestLevel()) {
        eng::Log::Error("LEVEL CANT BE COMPLETED!!!");
        return std::nullopt;
    }
    GearsLevelData saved;
    for (const GearPiece& gear : _gears) {
        saved.Gears.push_back(GearData{gear.StartPos, gear.GoalPos, gear._gearType, gear._isGoal, gear._isStart,
                                       gear.Scale});
    }
    saved.ExtraPins = _pins;
    // Later builds and restarts then use the saved level.
    _levelData = saved;
    return saved;
}

} // namespace rw::minigames
