/*
 * Shows a nonogram level as a square of cells with clue numbers beside it, and ties pointer input
 * to a model that holds the rules. Loading a level by number or restarting fills the model, builds
 * or reuses the pieces, then refreshes the clue looks and checks for a win, in that order. A press
 * or an entered cell goes to the model, and the cells it lists as changed are replayed on the
 * pieces along with their clue lines. A win and a skip both run the final animation and then
 * OnWinMinigame.
 */
#include "minigames/nonogram/InvisiblePaintingBoard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamesLevelsContainer.h"

namespace rw::minigames {

// Taken before a build applies its zoom; BuildGrids multiplies this value and not the current
// scale, so zooms do not pile up from level to level.
void InvisiblePaintingBoard::Awake() { _baseScale = transform().localScale.x; }

void InvisiblePaintingBoard::ReloadFromData(int level) {
    _completed = false;
    _skipped = false;
    const auto& levels = MiniGamesLevelsContainer::Shipped().paintingLevelsData;
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        eng::Log::Warning(eng::Cat(NoSuchLevelText, level, " among ", levels.size(), "; level 0 is shown"));
        level = 0;
    }
    // An entry in the list can be empty: the asked level gives way to the first one, and that to a
    // blank level.
    if (static_cast<size_t>(level) < levels.size() && levels[static_cast<size_t>(level)]) {
        LevelData = *levels[static_cast<size_t>(level)];
    } else if (!levels.empty() && levels.front()) {
        LevelData = *levels.front();
    } else {
        LevelData = {};
    }
    ReloadFromData();
    RefreshAllDigits();
    CheckWinCondition();
}

// Works on LevelData as it stands. The win flags, the clue looks and the win check are left to the
// caller, as the overload with a level number shows.
void InvisiblePaintingBoard::ReloadFromData() {
    _model.ReloadFromData(LevelData);
    BuildGrids();
}

void InvisiblePaintingBoard::RestartMinigame() {
    _completed = false;
    _skipped = false;
    _model.RestartMinigame();
    BuildGrids();
    RefreshAllDigits();
    CheckWinCondition();
}

void InvisiblePaintingBoard::SkipMinigame() {
    _skipped = true;
    _completed = true;
    _model.SkipMinigame();
    // The final animation paints the picture itself; the model's list of changes is spent.
    _model.TakeChangedCells();
    FinalAnimation();
    OnWinMinigame();
}

void InvisiblePaintingBoard::BuildGrids() {
    const int n = _model.FieldSize();
    const int d = _model.DigitsSize();
    if (n != FIELD_SIZE || d != DIGITS_SIZE) {
        for (auto& slot : _slots) {
            if (InvisiblePaintingFieldSlot* s = slot.Get()) {
                s->gameObject().SetActive(false);
                _field_slots_pool.push_back(slot);
            }
        }
        for (auto* grid : {&_hd_slots, &_vd_slots}) {
            for (auto& slot : *grid) {
                if (InvisiblePaintingDigitSlot* s = slot.Get()) {
                    s->gameObject().SetActive(false);
                    _digit_slots_pool.push_back(slot);
                }
            }
        }
        _slots.clear();
        _hd_slots.clear();
        _vd_slots.clear();
        // Set before the placing below, because the lookups compute their indexes from these two
        // fields.
        FIELD_SIZE = n;
        DIGITS_SIZE = d;
        // The order of pushing has to match the index formulas in FieldSlotAt, RowDigitAt and
        // ColumnDigitAt. A piece that could not be made still takes an entry, so the ones after it
        // keep their index.
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                _slots.emplace_back(CreateFieldSlot());
            }
        }
        for (int k = 0; k < d; ++k) {
            for (int j = 0; j < n; ++j) {
                _hd_slots.emplace_back(CreateDigitSlot());
            }
        }
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < d; ++k) {
                _vd_slots.emplace_back(CreateDigitSlot());
            }
        }
    }
    // Placed on every build: the same N and D may come with another offset.
    const int h = (n - d) * SLOTS_DX_DY / 2;
    // With N = 5, D = 3, centre 0 and no offsets, h is 60, x0 is -30 and y0 is 30: cells run from
    // x = -30 to 210 and row clues from -210 to -90, so the block spans -240 to 240 with half a
    // pitch at each end.
    const int x0 = CenterX + LevelData.Dx - h + SLOTS_DX_DY / 2;
    const int y0 = CenterY + h - LevelData.Dy - SLOTS_DX_DY / 2;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (InvisiblePaintingFieldSlot* slot = FieldSlotAt(i, j)) {
                PlaceAt(slot->gameObject(), x0 + SLOTS_DX_DY * i, y0 - SLOTS_DX_DY * j);
                slot->InitSlot(_model.IsPicture(i, j), i, j);
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        const std::vector<int>& row = _model.RowClues(j);
        const std::vector<int>& column = _model.ColumnClues(j);
        // Place 0 is farthest from the field and place d - 1 is next to it. Places past the end of
        // a clue list get 0, which replaces a number left by an earlier level.
        for (int k = 0; k < d; ++k) {
            if (InvisiblePaintingDigitSlot* slot = RowDigitAt(k, j)) {
                PlaceAt(slot->gameObject(), x0 + SLOTS_DX_DY * (k - d), y0 - SLOTS_DX_DY * j);
                slot->SetNumber(static_cast<size_t>(k) < row.size() ? row[static_cast<size_t>(k)] : 0);
            }
            if (InvisiblePaintingDigitSlot* slot = ColumnDigitAt(j, k)) {
                PlaceAt(slot->gameObject(), x0 + SLOTS_DX_DY * j, y0 + SLOTS_DX_DY * (d - k));
                slot->SetNumber(static_cast<size_t>(k) < column.size() ? column[static_cast<size_t>(k)] : 0);
            }
        }
    }
    float zoom = 1;
    if (FitPlaces > 0 && n + d > 0) {
        // With FitPlaces 12 and MaxZoom 1.5, 8 places give 1.5, 10 give 1.2 and 15 stay at 1. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow.
        zoom = std::clamp(static_cast<float>(FitPlaces) / static_cast<float>(n + d), 1.0f, std::max(1.0f, MaxZoom));
    }
    transform().localScale = eng::Vec3{_baseScale * zoom, _baseScale * zoom, 1};
    if (eng::GameObject* frame = gameObject().FindChild("Frame")) {
        if (eng::RectTransform* rect = eng::RectTransform::Of(*frame)) {
            const float side = static_cast<float>((n + d) * SLOTS_DX_DY + 2 * FrameMargin);
            rect->SetAnchoredPosition({static_cast<float>(CenterX + LevelData.Dx),
                                       static_cast<float>(CenterY - LevelData.Dy)});
            rect->SetSizeDelta({side, side});
        }
    }
}

void InvisiblePaintingBoard::PlaceAt(eng::GameObject& piece, int x, int y) const {
    if (eng::RectTransform* rect = eng::RectTransform::Of(piece)) {
        rect->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
    }
}

// Takes the last pooled cell that still exists, dropping handles whose piece is gone, and
// instantiates the template only when the pool runs out. Gives null when the template cannot be
// built or has no such component.
InvisiblePaintingFieldSlot* InvisiblePaintingBoard::CreateFieldSlot() {
    while (!_field_slots_pool.empty()) {
        eng::Handle<InvisiblePaintingFieldSlot> slot = _field_slots_pool.back();
        _field_slots_pool.pop_back();
        if (InvisiblePaintingFieldSlot* s = slot.Get()) {
            s->gameObject().SetActive(true);
            return s;
        }
    }
    eng::GameObject* object = eng::Templates::Instantiate(FieldSlotTemplate, &gameObject(), Registry());
    if (!object) {
        return nullptr;
    }
    ++_created;
    object->SetName("slot");
    object->SetActive(true);
    auto* slot = object->GetComponent<InvisiblePaintingFieldSlot>();
    if (slot) {
        slot->Board = eng::Handle<InvisiblePaintingBoard>(this);
    }
    return slot;
}

// Works like CreateFieldSlot with its own pool and template, but gives the piece no link to the
// board.
InvisiblePaintingDigitSlot* InvisiblePaintingBoard::CreateDigitSlot() {
    while (!_digit_slots_pool.empty()) {
        eng::Handle<InvisiblePaintingDigitSlot> slot = _digit_slots_pool.back();
        _digit_slots_pool.pop_back();
        if (InvisiblePaintingDigitSlot* s = slot.Get()) {
            s->gameObject().SetActive(true);
            return s;
        }
    }
    eng::GameObject* object = eng::Templates::Instantiate(DigitSlotTemplate, &gameObject(), Registry());
    if (!object) {
        return nullptr;
    }
    ++_created;
    object->SetName("digit");
    object->SetActive(true);
    return object->GetComponent<InvisiblePaintingDigitSlot>();
}

// Both coordinates are tested, not just the index: with N = 5, [0, 5] would give index 5, which is
// cell [1, 0].
InvisiblePaintingFieldSlot* InvisiblePaintingBoard::FieldSlotAt(int i, int j) const {
    const size_t index = static_cast<size_t>(i * FIELD_SIZE + j);
    return i >= 0 && j >= 0 && i < FIELD_SIZE && j < FIELD_SIZE && index < _slots.size() ? _slots[index].Get() : nullptr;
}

InvisiblePaintingDigitSlot* InvisiblePaintingBoard::RowDigitAt(int k, int j) const {
    const size_t index = static_cast<size_t>(k * FIELD_SIZE + j);
    return k >= 0 && j >= 0 && k < DIGITS_SIZE && j < FIELD_SIZE && index < _hd_slots.size() ? _hd_slots[index].Get()
                                                                                           : nullptr;
}

InvisiblePaintingDigitSlot* InvisiblePaintingBoard::ColumnDigitAt(int i, int k) const {
    const size_t index = static_cast<size_t>(i * DIGITS_SIZE + k);
    return k >= 0 && i >= 0 && k < DIGITS_SIZE && i < FIELD_SIZE && index < _vd_slots.size() ? _vd_slots[index].Get()
                                                                                           : nullptr;
}

const std::vector<eng::Sprite>& InvisiblePaintingBoard::LookSprites(InvisiblePaintingLook look) const {
    switch (look) {
    case InvisiblePaintingLook::CorrectDigits:
        return CorrectDigits;
    case InvisiblePaintingLook::ToManyDigits:
        return ToManyDigits;
    case InvisiblePaintingLook::NotEnoughDigits:
        break;
    }
    return NotEnoughDigits;
}

// The look belongs to the whole line, so all its numbers switch picture list together.
void InvisiblePaintingBoard::UpdateLine(bool column, int line) {
    const InvisiblePaintingLook look = column ? _model.ColumnLook(line) : _model.RowLook(line);
    const bool correct = look == InvisiblePaintingLook::CorrectDigits;
    for (int k = 0; k < DIGITS_SIZE; ++k) {
        if (InvisiblePaintingDigitSlot* slot = column ? ColumnDigitAt(line, k) : RowDigitAt(k, line)) {
            slot->UpdateNumber(LookSprites(look), correct);
        }
    }
}

void InvisiblePaintingBoard::UpdateDigits(int i, int j) {
    UpdateLine(false, j);
    UpdateLine(true, i);
}

void InvisiblePaintingBoard::RefreshAllDigits() {
    for (int j = 0; j < FIELD_SIZE; ++j) {
        UpdateLine(false, j);
    }
    for (int i = 0; i < FIELD_SIZE; ++i) {
        UpdateLine(true, i);
    }
}

void InvisiblePaintingBoard::PlayChangedCells() {
    for (const auto& [i, j] : _model.TakeChangedCells()) {
        if (InvisiblePaintingFieldSlot* slot = FieldSlotAt(i, j)) {
            slot->SetChecked(_model.IsChecked(i, j));
        }
        UpdateDigits(i, j);
    }
}

void InvisiblePaintingBoard::SlotPointerDown(int i, int j) {
    if (_completed) {
        return;
    }
    if (_model.PointerDown(i, j)) {
        PlayChangedCells();
    }
}

// Passes on each entry without asking whether a drag is running; the model's answer decides if
// there is anything to play.
void InvisiblePaintingBoard::SlotPointerEnter(int i, int j) {
    if (_model.PointerEnter(i, j)) {
        PlayChangedCells();
    }
}

void InvisiblePaintingBoard::SlotPointerUp() {
    if (_completed) {
        return;
    }
    EndDrag();
}

// Asks the model for its verdict on the release; marks changed during the drag do not end the game
// by themselves.
void InvisiblePaintingBoard::EndDrag() {
    if (_model.PointerUp()) {
        Win();
    }
}

// The second test catches a model that is already complete while the board has not shown it;
// _completed keeps that case from playing the win twice.
void InvisiblePaintingBoard::CheckWinCondition() {
    if (_model.CheckWinCondition() || (_model.Completed() && !_completed)) {
        Win();
    }
}

void InvisiblePaintingBoard::Win() {
    // Set first, so presses and releases on cells are ignored from here on.
    _completed = true;
    FinalAnimation();
    OnWinMinigame();
}

// Hide goes to the picture's cells as well; each was told by InitSlot whether it belongs to the
// picture.
void InvisiblePaintingBoard::FinalAnimation() {
    for (auto* grid : {&_hd_slots, &_vd_slots}) {
        for (auto& slot : *grid) {
            if (InvisiblePaintingDigitSlot* s = slot.Get()) {
                s->Hide();
            }
        }
    }
    for (auto& slot : _slots) {
        if (InvisiblePaintingFieldSlot* s = slot.Get()) {
            s->Hide();
        }
    }
}

const eng::ComponentTypeRegistry& InvisiblePaintingBoard::Registry() const {
    return templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
}

namespace {

// A number look: asset paths separated by ';', entry n showing the number n; "-" leaves an
// entry without a picture (the number 0 is never shown).
bool ParseLook(std::vector<eng::Sprite>& look, float pixelsPerUnit, const eng::PropertyValue& value) {
    // The text "-;a;b" leaves 0 without a picture and gives a to 1 and b to 2. Clearing first lets
    // a later value replace the list.
    look.clear();
    for (std::string_view path : eng::SplitPropertyList(value.text(), ';')) {
        look.push_back(path == "-" ? eng::Sprite{} : eng::Sprite::FromTexture(path, pixelsPerUnit));
    }
    return true;
}

} // namespace

// The three types are registered together, so finding the board's name stands for all of them.
void RegisterInvisiblePaintingBoardComponents(eng::ComponentTypeRegistry& registry) {
    if (registry.Find("InvisiblePaintingBoard")) {
        return;
    }
    // The looks read NumberPixelsPerUnit at the moment they are parsed, so changing it later does
    // not rescale sprites already in the lists.
    registry.Register<InvisiblePaintingBoard>("InvisiblePaintingBoard")
        .Property("CenterX", &InvisiblePaintingBoard::CenterX)
        .Property("CenterY", &InvisiblePaintingBoard::CenterY)
        .Property("ButtonsPos", &InvisiblePaintingBoard::ButtonsPos)
        .Property("SkipButtonPos", &InvisiblePaintingBoard::SkipButtonPos)
        .Property("FieldSlotTemplate", &InvisiblePaintingBoard::FieldSlotTemplate)
        .Property("DigitSlotTemplate", &InvisiblePaintingBoard::DigitSlotTemplate)
        .Property("NumberPixelsPerUnit", &InvisiblePaintingBoard::NumberPixelsPerUnit)
        .Property("FitPlaces", &InvisiblePaintingBoard::FitPlaces)
        .Property("MaxZoom", &InvisiblePaintingBoard::MaxZoom)
        .Property("NotEnoughDigits",
                  [](InvisiblePaintingBoard& b, const eng::PropertyValue& v) { return ParseLook(b.NotEnoughDigits, b.NumberPixelsPerUnit, v); })
        .Property("ToManyDigits",
                  [](InvisiblePaintingBoard& b, const eng::PropertyValue& v) { return ParseLook(b.ToManyDigits, b.NumberPixelsPerUnit, v); })
        .Property("CorrectDigits",
                  [](InvisiblePaintingBoard& b, const eng::PropertyValue& v) { return ParseLook(b.CorrectDigits, b.NumberPixelsPerUnit, v); });
    registry.Register<InvisiblePaintingFieldSlot>("InvisiblePaintingFieldSlot")
        .Property("Back", &InvisiblePaintingFieldSlot::Back)
        .Property("Checkmark", &InvisiblePaintingFieldSlot::Checkmark);
    registry.Register<InvisiblePaintingDigitSlot>("InvisiblePaintingDigitSlot")
        .Property("Back", &InvisiblePaintingDigitSlot::Back)
        .Property("Digit", &InvisiblePaintingDigitSlot::Digit)
        .Property("Highlight", &InvisiblePaintingDigitSlot::Highlight);
}

} // namespace rw::minigames
