#pragma once
// The rules of the gears puzzle, with no sprite and no engine object: the level's data as read
// from its file, the gears and pins with their places, the player's operations (grab, drag,
// drop, pin), the mesh and win tests, restart, skip and the authoring save. The board component
// owns one `GearsPuzzle`, forwards the pointer to it in the gear container's local units, and
// plays what each operation returns (sounds, slides, the delayed win test).
//
// Positions are local to the gear container; screen points are used only to tell a tap from a
// drag. A gear's place in the model changes at once; the board tweens the picture there over the
// time the operation returns, and runs `CheckWinCondition` after the delay it returns.

#include <optional>
#include <string>
#include <vector>

namespace rw::minigames {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct GearData {
    Vec2 StartPos;
    Vec2 FinalPos;
    int GearType = 0;
    bool IsGoal = false;
    bool IsStart = false;
    float Scale = 1.0f;
    friend bool operator==(const GearData&, const GearData&) = default;
};

struct GearsLevelData {
    std::vector<GearData> Gears;
    std::vector<Vec2> ExtraPins;
    friend bool operator==(const GearsLevelData&, const GearsLevelData&) = default;
};

// The level file: the width of each gear type's picture at scale 1 (the art fixes which gears
// mesh, so it travels with the levels it was measured for) and the levels, index = level
// number. An empty (null) entry stands for "use level 0".
struct GearsLevelsFile {
    std::vector<float> GearWidths;
    std::vector<std::optional<GearsLevelData>> Levels;
};

// Reads the level file; on a malformed file logs an error naming `source` and returns nothing.
std::optional<GearsLevelsFile> ParseGearsLevels(const std::string& text, const std::string& source);

// One gear on the board.
struct GearPiece {
    static constexpr int FixedPinId = 777;
    static constexpr float MIN_SCALE = 0.1f;
    static constexpr float MAX_SCALE = 1.0f;
    static constexpr float SCALE_STEP = 0.05f;

    int _gearType = 0;
    bool _isGoal = false;
    bool _isStart = false;
    float Scale = 1.0f;
    Vec2 StartPos;
    Vec2 GoalPos;
    Vec2 Position;
    float _radius = 1.0f;
    float _rotation = 0.0f;
    float Angle = 0.0f; // degrees, counter-clockwise
    bool _dragging = false;
    // Picked up by a tap: follows the pointer until the next pointer down drops it.
    bool _attached = false;
    Vec2 _dXdy;
    Vec2 _downPos;
    int PinId = -1;

    // The picture's width at scale 1: the radius follows the scale.
    float _width = 2.0f;

    bool IsFixed() const { return _isGoal || _isStart; }
    void UpdateRadius() { _radius = Scale * _width / 2.0f; }
    // Authoring: the scale in SCALE_STEP steps, kept within MIN_SCALE..MAX_SCALE.
    void MakeSmaller() { SetScale(Scale - SCALE_STEP); }
    void MakeBigger() { SetScale(Scale + SCALE_STEP); }
    void MakeSmallest() { SetScale(MIN_SCALE); }
    void MakeBiggest() { SetScale(MAX_SCALE); }
    void SetScale(float scale) {
        Scale = scale < MIN_SCALE ? MIN_SCALE : (scale > MAX_SCALE ? MAX_SCALE : scale);
        UpdateRadius();
    }
    void SetGoal(bool goal) {
        _isGoal = goal;
        _rotation = 0.0f;
    }
    void SetStart(bool start) {
        _isStart = start;
        if (start) {
            _rotation = 1.0f;
        }
    }
    bool IsRotation() const { return _rotation != 0.0f; }
    float GetRadius() const { return _radius; }
};

enum class GearsSound { None, Grab, Pin };

// What a drop did, for the board to play.
struct GearDrop {
    enum class Outcome { Pinned, PinTaken, NoPin };
    Outcome outcome = Outcome::NoPin;
    GearsSound sound = GearsSound::Grab;
    int pinId = -1;
    // Where the gear's picture slides and in how long (0: it stays where it fell).
    Vec2 target;
    float moveTime = 0.0f;
    // When the board runs the win test after a pin; negative: no test.
    float winTestDelay = -1.0f;
};

class GearsPuzzle {
public:
    static constexpr float CLICK_CLICK_DISTANCE = 10.0f;
    static constexpr float ROTATION_SPEED = 180.0f;
    static constexpr float DISTANCE_TO_PIN = 16.0f;
    static constexpr float SPEED_TO_PIN = 100.0f;
    static constexpr float MIN_DISTANCE_DIFF = -12.0f;
    static constexpr float MAX_DISTANCE_DIFF = -2.0f;
    static constexpr float AREA_HALF_WIDTH = 400.0f;
    static constexpr float AREA_HALF_HEIGHT = 300.0f;
    static constexpr float RETURN_TIME = 0.15f;
    static constexpr float SKIP_MOVE_TIME = 0.4f;
    static constexpr float SKIP_TEST_DELAY = 0.5f;

    explicit GearsPuzzle(std::vector<float> gearWidths) : _gearWidths(std::move(gearWidths)) {}

    // Loads a level of `levels` (an empty entry gives entry 0), builds it in play mode, takes
    // input again and runs the win test; true when the level is already won (the board then
    // plays the final animation at once).
    bool ReloadFromData(const std::vector<std::optional<GearsLevelData>>& levels, int level);
    // Builds the board from `LevelData`; authoring mode stands every gear at its solution.
    void ReloadFromData(bool editor);
    // Same as a load of the level shown.
    bool RestartMinigame();

    // Pointer on gear `index`: `screen` for the tap distance, `local` in container units.
    // A drop returns what the pin attempt did.
    std::optional<GearDrop> PointerDown(int index, Vec2 screen, Vec2 local);
    std::optional<GearDrop> PointerUp(int index, Vec2 screen);
    void PointerMove(Vec2 local);
    // Turns the gears that are not carried.
    void Update(float dt);

    GearDrop TrySetToPin(int index);
    // The two gears' teeth overlap within the mesh band.
    static bool CanRotate(const GearPiece& a, const GearPiece& b);
    // Recomputes the sense of every pinned gear; true when every goal gear turns.
    bool TestLevel();
    // The delayed test after a pin or a skip: true when the puzzle is won now (the board plays
    // the final animation and, after its sound, reports the win).
    bool CheckWinCondition();

    // A paid skip: every gear slides to its solution in SKIP_MOVE_TIME; the board calls
    // `CheckWinCondition` SKIP_TEST_DELAY later, which then always reports the win.
    void SkipMinigame();

    // Authoring: start mode shows every gear where it lies at the start (its present place
    // becomes its solution; a fixed gear's start follows it), goal mode at its solution (its
    // present place becomes its start).
    void ToStartMode();
    void ToGoalMode();
    bool IsGoalMode() const { return _isGoalMode; }
    // Authoring: a loose gear of type 0 at the origin, shown in the present mode.
    GearPiece& AddGear();
    void RemoveLastGear() {
        if (!_gears.empty()) {
            _gears.pop_back();
        }
    }
    void ClearAll() {
        _gears.clear();
        _pins.clear();
        _pins2.clear();
    }
    bool HasGears() const { return !_gears.empty(); }
    void CreateExtraPinAtPos(Vec2 pos) { _pins.push_back(pos); }

    // Authoring: the level as the gears stand, written only while the win test holds; logs
    // "NO LEVEL DATA SELECTED !" or "LEVEL CANT BE COMPLETED!!!" otherwise.
    std::optional<GearsLevelData> SaveToData();

    const std::vector<GearPiece>& Gears() const { return _gears; }
    std::vector<GearPiece>& Gears() { return _gears; }
    const std::vector<Vec2>& Pins() const { return _pins; }
    // Pins under fixed gears: drawn, never snapped to, never saved.
    const std::vector<Vec2>& FixedPins() const { return _pins2; }
    bool IsCompleted() const { return _completed; }
    bool IsSkipped() const { return _skipped; }
    bool TakesInput() const { return _inputEnabled; }
    const std::optional<GearsLevelData>& LevelData() const { return _levelData; }
    void SetLevelData(std::optional<GearsLevelData> data) { _levelData = std::move(data); }

private:
    void InitGear(GearPiece& gear, const GearData& gd, bool editor) const;
    float WidthOf(int gearType) const;
    bool Finish();

    std::vector<float> _gearWidths;
    std::optional<GearsLevelData> _levelData;
    std::vector<GearPiece> _gears;
    std::vector<Vec2> _pins;
    std::vector<Vec2> _pins2;
    bool _completed = false;
    bool _skipped = false;
    // The win was reported: a later delayed test reports nothing more.
    bool _won = false;
    bool _inputEnabled = true;
    bool _isGoalMode = true;
};

} // namespace rw::minigames
