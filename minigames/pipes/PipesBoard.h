#pragma once
// The pipes puzzle's board: the component at the root of the "Pipesminigame" template, over the
// rules of PipesModel. The model decides what a tap or a drop does and when the puzzle is won;
// the board builds the cells and pieces of the level as UI objects, maps the pointer onto the
// model, and plays the turns, the slides, the water and the sounds.
//
// Objects: under SlotsContainer one cell per grid place ("Slot [x,y]", pivot at its top-left
// corner, anchored at (76 x, -76 y) from the grid's top-left), each with its background under
// SlotsBackContainer so that no background covers a neighbour's piece; a cell's piece is a child
// of the cell, centred, with its water picture in a child group ("Water") that shows on the win.
// The container is centred on the board for each level's size, and the frame behind it is
// sized to the grid.
//
// Pooling: cells and pieces are kept for the board's life. A load hands every cell and piece
// back to the pools (inactive, under the pool object) and takes what the level needs, so that
// loading again and again, or loading a bigger level after a smaller one, makes no more objects
// than the biggest level needs. A piece keeps its kind: the pools are per kind.
//
// A turn or a slide runs as a tween bound to the piece; a load first kills them, so nothing of
// the previous level finishes on the new one. The win stops the input (MinigameBase::_completed),
// tells the window ("DisableUI"), and reports OnWinMinigame 2 s later by name, cancelled by a
// load or a close. Main thread only.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "minigames/MinigameBase.h"
#include "minigames/pipes/PipesModel.h"

namespace rw::minigames {

class PipesBoard;

// The component on a piece.
class Pipe : public eng::Component {
public:
    PipeSlotType Type = PipeSlotType::Empty;
    // The water look: alpha 0 while the puzzle runs, up to 1 on the win.
    eng::Handle<eng::CanvasGroup> HighlightGroup;

    void PlayFinalAnimation();
};

// The component on a cell: its place on the grid and its pointer handlers.
class PipeSlot : public eng::Component,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
public:
    int X = 0;
    int Y = 0;
    PipesBoard* board = nullptr;
    // The cell's background, which lives under the board's SlotsBackContainer.
    eng::Handle<eng::UiImage> SlotImage;
    eng::Handle<eng::GameObject> PipeObject;
    eng::Handle<Pipe> _pipeScript;

    void OnPointerClick(eng::PointerEventData& data) override;
    void OnBeginDrag(eng::PointerEventData& data) override;
    void OnDrag(eng::PointerEventData& data) override;
    void OnEndDrag(eng::PointerEventData& data) override;
};

class PipesBoard : public MinigameBase {
public:
    // Cell pitch, and a drop cell's background alpha.
    static constexpr float PIPE_ITEM_SIZE = 76.0f;
    static constexpr float SLOT_DRAGABLE_OPACITY = 0.3f;
    static constexpr float RotationSeconds = 0.2f;
    static constexpr float SlideSpeed = 1000.0f;  // units per second
    static constexpr float WaterSeconds = 0.5f;
    static constexpr float WinDelaySeconds = 2.0f;
    static constexpr const char* RotateSound = "pipes_rotate";
    static constexpr const char* WaterSound = "pipes_water";
    // The bundle's pictures, by asset path.
    static constexpr const char* PictureFolder = "Bundles/pipesminigame/";

    eng::Handle<eng::GameObject> SlotsContainer;
    eng::Handle<eng::GameObject> SlotsBackContainer;
    // Sized to the grid at each load (the grid plus FrameMargin on every side).
    eng::Handle<eng::GameObject> Frame;
    float FrameMargin = 26.0f;
    // The level shown; the level lists come from MiniGamesLevelsContainer::Shipped() unless a
    // test hands the board its own.
    std::optional<PipesLevelData> LevelData;
    const std::vector<std::optional<PipesLevelData>>* levels = nullptr;
    // The turns and the scatter; the game's rules source unless a test sets its own.
    eng::Random* random = nullptr;

    void ReloadFromData(int level) override;
    void RestartMinigame() override;
    void SkipMinigame() override;
    void OnClose() override;

    // Builds LevelData anew: new turns and a new scatter.
    void ReloadFromData();

    const PipesModel& model() const { return _model; }
    PipeSlot* SlotAt(int x, int y) const;
    int level() const { return _level; }
    // Cell and piece objects made so far (in use or pooled).
    int CreatedObjects() const { return _createdCells + _createdPipes; }

    // The cells' pointer handlers.
    void OnSlotClick(PipeSlot& slot);
    void OnSlotBeginDrag(PipeSlot& slot);
    void OnSlotDrag(PipeSlot& slot, eng::Vec2 screenPoint);
    void OnSlotEndDrag(PipeSlot& slot);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReleaseAll();
    PipeSlot* TakeCell(int x, int y);
    eng::GameObject* TakePipe(PipeSlotType type);
    void ShowSlot(PipeSlot& slot);
    void ShowPipe(PipeSlot& slot, const PipeSlot* from);
    void WinReached();
    void OnWinDelayed();
    eng::GameObject& Pool();
    eng::Random& Source();

    PipesModel _model;
    std::vector<PipeSlot*> _slots;                 // build order: column by column, rows down
    std::vector<std::vector<PipeSlot*>> _slotsMap; // [x][y]
    std::vector<eng::Handle<PipeSlot>> _freeCells;
    std::array<std::vector<eng::Handle<eng::GameObject>>, 8> _freePipes; // by PipeSlotType
    eng::Handle<eng::GameObject> _pool;
    int _createdCells = 0;
    int _createdPipes = 0;
    int _level = -1;
    bool _winPending = false;
};

void RegisterPipesBoardComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::minigames
