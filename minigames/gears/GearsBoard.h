#pragma once
// The gears puzzle's board: the component at the root of the "Gearsminigame" template, over one
// GearsPuzzle that holds every rule. The board creates and pools the engine objects (gears and
// pins under GearsContainer), maps the pointer onto the model in the container's local units,
// and plays what the model's operations return: sounds, slides, the delayed win test and the
// final animation.
//
// Objects: every gear is a copy of `gearTemplate` (a Gear with its picture and hub mark), every
// pin a copy of `pinTemplate`, both children of GearsContainer; pins are kept first among the
// container's children so that they draw under the gears. A build sends the present gears and
// pins to the pools (deactivated) and takes them back from there, so loading level after level
// creates no more objects than the largest level needs. Gear i of the board shows gear i of
// the model (`Gear::Index`).
//
// Timing: the win test after a pin and after a skip, and the win after the final sound, are
// calls by name ("CheckWinCondition", "Win") scheduled on the board; a build cancels them, so a
// test scheduled for the last level never runs on the next one. The background sound is a
// waiting routine that runs while the board is shown: OnClose ends it (and every sound), and so
// does the hiding after a win, since the window keeps the board between openings.
//
// Input: pointer down and up reach the Gear under the finger (its picture is the hit area, on
// for loose gears only); the board's Update moves a carried gear with the pointer and turns the
// gears. While `Group` does not block raycasts (after a win, until the next load or restart)
// no gear sees the pointer. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "minigames/MinigameBase.h"
#include "minigames/gears/GearsPuzzle.h"

namespace rw::minigames {

class GearsBoard;

class Gear final : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    eng::Handle<eng::UiImage> AImage;
    // The hub mark over a fixed gear: the driver's on a start gear, the target's on a goal gear.
    eng::Handle<eng::UiImage> Mark;
    // Picture paths by gear type, of loose and of fixed gears.
    std::vector<std::string> MovableSprites;
    std::vector<std::string> ImmovableSprites;
    std::string StartMarkSprite;
    std::string GoalMarkSprite;

    // Shows gear `index` of the board's model: picture of its type and kind, its size (the
    // type's width at scale 1, times its scale), its place, its hit area (loose gears only).
    void InitGear(GearsBoard& board, int index);
    int Index() const { return _index; }

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;

private:
    eng::Handle<GearsBoard> _board;
    int _index = -1;
};

class GearsBoard final : public MinigameBase {
public:
    static constexpr const char* GrabSound = "gears_grab";
    static constexpr const char* PinSound = "gears_pin";
    static constexpr const char* BackSound = "gears_back";
    static constexpr const char* FinalSound = "gears_final";

    // Set in the template.
    eng::Handle<eng::GameObject> GearsContainer;
    eng::Handle<eng::CanvasGroup> Group;
    std::string gearTemplate;
    std::string pinTemplate;
    // Where the gears and pins are built from; the global registry when unset (a test sets its own).
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    GearsBoard();

    void ReloadFromData(int level) override;
    void RestartMinigame() override;
    void SkipMinigame() override;
    void OnClose() override;

    // Builds the board from the model's level data (authoring mode when `editor` is true).
    void ReloadFromData(bool editor);
    // Runs the delayed win test and, when it holds, the final animation.
    void CheckWinCondition();

    GearsPuzzle& Puzzle() { return _puzzle; }
    const std::vector<eng::Handle<Gear>>& Gears() const { return _gears; }
    size_t PooledObjects() const { return _gearsPool.size() + _pinsPool.size(); }

    // From a Gear under the pointer.
    void GearPointerDown(const Gear& gear, eng::Vec2 screen);
    void GearPointerUp(const Gear& gear, eng::Vec2 screen);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Shows what the model holds: the present gears and pins go to the pools, the model's
    // pins and gears are taken from there (or made).
    void BuildObjects();
    eng::GameObject* CreatePin(eng::Vec2 localPos, const char* name);
    Gear* AddGear();
    bool ScreenToContainer(eng::Vec2 screen, Vec2& local) const;
    void PlayDrop(const Gear& gear, const GearDrop& drop);
    void SetInput(bool on);
    void Loaded(bool won);
    void FinalAnimation();
    eng::Routine BackgroundSound();
    const eng::ComponentTypeRegistry& Registry() const;

    GearsPuzzle _puzzle;
    std::vector<eng::Handle<Gear>> _gears;
    std::vector<eng::Handle<Gear>> _gearsPool;
    std::vector<eng::Handle<eng::GameObject>> _pins;
    std::vector<eng::Handle<eng::GameObject>> _pinsPool;
    eng::RoutineHandle _backRoutine;
};

// The board's component types, once per registry.
void RegisterGearsBoardComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::minigames
