#pragma once
// The nonogram's board (type InvisiblePainting): a square field of cells hiding a picture, with
// the clue numbers of each row to its left and of each column above it. The rules (marks, the
// drag cross, clue looks, the win) are InvisiblePaintingModel's; this component builds and
// pools the cells and clue places from the level, turns pointer input on a cell into the
// model's calls and plays what changed: marks growing and shrinking, the clue looks, the flash
// of a line that has just come right, and the final reveal (clues and unpainted cells fade,
// the painted picture remains). It plays no sound of its own.
//
// Layout, local to the board (x right, y up), pitch SLOTS_DX_DY: with N cells a side, D clue
// places a line, h = (N - D) x 30, X0 = CenterX + Dx - h + 30 and Y0 = CenterY + h - Dy - 30,
// the cell [i, j] stands at (X0 + 60 i, Y0 - 60 j), row j's clue place k at
// (X0 + 60 (k - D), Y0 - 60 j) and column i's clue place k at (X0 + 60 i, Y0 + 60 (D - k)):
// the block of N + D places each way is centred on (CenterX + Dx, CenterY - Dy). The "Frame"
// child, when the template has one, is sized to that block. A small field is zoomed up (the
// board's own scale, FitPlaces and MaxZoom), so that a 5 x 5 picture is not played on a
// corner of the window with cells too small for a finger.
//
// Pools: the cells and clue places of the grids now built stay children of the board; a level
// of another N or D deactivates them all into their pools (_field_slots_pool,
// _digit_slots_pool) and takes the new grids from the pools' ends before creating new pieces
// from the templates (named "slot" and "digit"). A board that shows level after level so
// never creates more pieces than its largest level needs.
//
// The board's template sets CenterX, CenterY, the two piece templates (asset paths), the three
// number looks (sprite lists, entry n shows the number n) and the window's ButtonsPos and
// SkipButtonPos. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "minigames/MinigameBase.h"
#include "minigames/nonogram/InvisiblePaintingLevelData.h"
#include "minigames/nonogram/InvisiblePaintingModel.h"
#include "minigames/nonogram/InvisiblePaintingSlot.h"

namespace rw::minigames {

class InvisiblePaintingBoard : public MinigameBase {
public:
    static constexpr int SLOTS_DX_DY = 60;
    // The frame's rim stands this far outside the block of places.
    static constexpr int FrameMargin = 24;
    // Log line (warning), followed by the level number, when a level lies outside the list.
    static constexpr const char* NoSuchLevelText = "nonogram: no level ";

    std::vector<eng::Sprite> NotEnoughDigits;
    std::vector<eng::Sprite> ToManyDigits;
    std::vector<eng::Sprite> CorrectDigits;
    int CenterX = 0;
    int CenterY = 0;
    int FIELD_SIZE = 0;
    int DIGITS_SIZE = 0;
    InvisiblePaintingLevelData LevelData;
    // The pieces' templates, by asset path.
    std::string FieldSlotTemplate;
    std::string DigitSlotTemplate;
    // The number pictures' pixels per canvas unit times 100 (drawn larger than shown, for the
    // zoom below); set before the looks.
    float NumberPixelsPerUnit = eng::Sprite::kDefaultPixelsPerUnit;
    // A field of fewer places a side (N + D) than FitPlaces is zoomed up to fill as much room,
    // by at most MaxZoom; 0 keeps every field at the template's scale.
    int FitPlaces = 0;
    float MaxZoom = 1;
    // The registry the pieces are built with (the global one unless a test sets its own).
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    void ReloadFromData(int level) override;
    // Builds the grids from LevelData (every mark cleared) and computes the clues.
    void ReloadFromData();
    void RestartMinigame() override;
    void SkipMinigame() override;

    void UpdateDigits(int i, int j);
    void EndDrag();
    void CheckWinCondition();
    InvisiblePaintingFieldSlot* CreateFieldSlot();
    InvisiblePaintingDigitSlot* CreateDigitSlot();

    // A cell's pointer hooks.
    void SlotPointerDown(int i, int j);
    void SlotPointerEnter(int i, int j);
    void SlotPointerUp();

    const InvisiblePaintingModel& Model() const { return _model; }
    InvisiblePaintingFieldSlot* FieldSlotAt(int i, int j) const;
    // row clue place k of row j, column clue place k of column i
    InvisiblePaintingDigitSlot* RowDigitAt(int k, int j) const;
    InvisiblePaintingDigitSlot* ColumnDigitAt(int i, int k) const;
    // Pieces created so far, in use or pooled.
    int CreatedPieces() const { return _created; }

protected:
    void Awake() override;

private:
    void BuildGrids();
    void PlaceAt(eng::GameObject& piece, int x, int y) const;
    // Plays the marks the model changed and refreshes their lines' clue looks.
    void PlayChangedCells();
    void RefreshAllDigits();
    void UpdateLine(bool column, int line);
    void FinalAnimation();
    void Win();
    const std::vector<eng::Sprite>& LookSprites(InvisiblePaintingLook look) const;
    const eng::ComponentTypeRegistry& Registry() const;

    InvisiblePaintingModel _model;
    std::vector<eng::Handle<InvisiblePaintingFieldSlot>> _slots;   // [i * N + j]
    std::vector<eng::Handle<InvisiblePaintingDigitSlot>> _hd_slots; // [k * N + j]
    std::vector<eng::Handle<InvisiblePaintingDigitSlot>> _vd_slots; // [i * D + k]
    std::vector<eng::Handle<InvisiblePaintingFieldSlot>> _field_slots_pool;
    std::vector<eng::Handle<InvisiblePaintingDigitSlot>> _digit_slots_pool;
    int _created = 0;
    float _baseScale = 1; // the template's scale, before the zoom
};

// Registers the board's and its pieces' component types (once per registry).
void RegisterInvisiblePaintingBoardComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::minigames
