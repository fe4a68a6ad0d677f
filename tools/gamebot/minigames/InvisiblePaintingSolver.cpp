/*
 * Compares the picture wanted by a level file with the marks on the live board and hands out
 * finger actions that bring the two together. Load comes first, as it sets the field size and the
 * picture that the other methods index as column * size + row. Next finishes a stroke under way
 * before it looks at the board again; with none left it reads the cells and plans another. Painted
 * uses the same reading of the cells to tell whether the work is finished.
 */
#include "tools/gamebot/minigames/InvisiblePaintingSolver.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ui/RectTransform.h"

namespace rw::gamebot {

namespace {

std::filesystem::path LevelFile(const std::filesystem::path& root, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    return root / "Data" / "Minigames" / "Nonogram" / name;
}

// Sorted distinct values, within a pixel of each other counting as one.
std::vector<float> Distinct(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    std::vector<float> out;
    // Each value is compared with the last one kept, not with its neighbour: 10, 10.4 and 11.2
    // give 10 and 11.2.
    for (float v : values) {
        if (out.empty() || v - out.back() > 1.0f) {
            out.push_back(v);
        }
    }
    return out;
}

// Cells looks up only values that went into Distinct, each within a pixel of one that was kept, so
// it does not meet the -1.
int IndexOf(const std::vector<float>& values, float v) {
    for (size_t k = 0; k < values.size(); ++k) {
        if (v - values[k] <= 1.0f && values[k] - v <= 1.0f) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

} // namespace

bool InvisiblePaintingSolver::Load(const std::filesystem::path& assetsRoot, int level) {
    // Actions left from an earlier level would otherwise be played first on the new board, as Next
    // empties the stroke before anything else.
    _stroke.clear();
    _size = 0;
    _picture.clear();
    std::filesystem::path file = LevelFile(assetsRoot, level);
    if (!std::filesystem::exists(file)) {
        file = LevelFile(assetsRoot, 0);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || root.is_discarded() || !root.is_object() || !root.contains("FieldSize")) {
        _error = "cannot read " + file.string();
        return false;
    }
    _size = root["FieldSize"].get<int>();
    // Cells that the file does not list stay unmarked in the picture.
    _picture.assign(static_cast<size_t>(_size * _size), false);
    for (const nlohmann::json& slot : root.value("Slots", nlohmann::json::array())) {
        const int x = slot.value("X", -1);
        const int y = slot.value("Y", -1);
        // A missing coordinate reads as -1 and is dropped here. The upper bounds matter as well:
        // in a field of 5, x 1 with y 5 would give index 10, which belongs to column 2.
        if (x >= 0 && y >= 0 && x < _size && y < _size) {
            _picture[static_cast<size_t>(x * _size + y)] = slot.value("Checked", false);
        }
    }
    return true;
}

std::vector<InvisiblePaintingSolver::Cell> InvisiblePaintingSolver::Cells(const eng::GameObject& board) const {
    std::vector<Cell> found;
    std::vector<float> xs, ys;
    for (eng::GameObject* child : board.children()) {
        eng::GameObject& object = *child;
        const eng::RectTransform* rect = object.GetComponent<eng::RectTransform>();
        if (object.name() != "slot" || !object.activeInHierarchy() || !rect) {
            continue;
        }
        const eng::Rect r = rect->GetScreenRect();
        Cell cell;
        cell.centre = {r.x + r.width / 2, r.y + r.height / 2};
        const eng::GameObject* mark = object.FindChild("Checkmark");
        if (mark && mark->activeSelf()) {
            // A mark that is active but below full scale is still animating, so it counts as
            // neither on nor off.
            cell.mark = mark->transform().localScale.x >= 1.0f ? Mark::On : Mark::Moving;
        }
        xs.push_back(cell.centre.x);
        ys.push_back(cell.centre.y);
        found.push_back(cell);
    }
    const std::vector<float> columns = Distinct(xs);
    const std::vector<float> rows = Distinct(ys);
    // The counts must fit before any index is worked out: a field of 5 needs 5 columns, 5 rows and
    // 25 slots. Otherwise the empty result tells Next and Painted that the board is not ready.
    if (static_cast<int>(columns.size()) != _size || static_cast<int>(rows.size()) != _size ||
        static_cast<int>(found.size()) != _size * _size) {
        return {};
    }
    std::vector<Cell> cells(found.size());
    for (const Cell& cell : found) {
        const int i = IndexOf(columns, cell.centre.x);
        const int j = IndexOf(rows, cell.centre.y);
        cells[static_cast<size_t>(i * _size + j)] = cell;
    }
    return cells;
}

bool InvisiblePaintingSolver::Painted(const eng::GameObject& board) const {
    const std::vector<Cell> cells = Cells(board);
    if (cells.empty()) {
        return false;
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        // A moving mark equals neither value, so the picture does not count as painted until the
        // last animation has ended.
        if (cells[k].mark != (_picture[k] ? Mark::On : Mark::Off)) {
            return false;
        }
    }
    return true;
}

std::optional<InvisiblePaintingSolver::FingerAction> InvisiblePaintingSolver::Next(const eng::GameObject& board) {
    // The rest of a stroke is played without reading the board. The marks it has just set may
    // still be growing, and the wait for moving marks below would then hold the finger down in
    // mid-stroke.
    if (!_stroke.empty()) {
        const FingerAction next = _stroke.front();
        _stroke.erase(_stroke.begin());
        return next;
    }
    const std::vector<Cell> cells = Cells(board);
    if (cells.empty() || std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.mark == Mark::Moving; })) {
        return std::nullopt;
    }
    auto at = [&](int i, int j) -> const Cell& { return cells[static_cast<size_t>(i * _size + j)]; };
    auto picture = [&](int i, int j) { return _picture[static_cast<size_t>(i * _size + j)]; };
    // Rows go from the top down, and within a row unwanted marks are cleared before anything is
    // painted. Each call returns at the first thing to do, so the search starts again from the top
    // row after every stroke.
    for (int j = 0; j < _size; ++j) {
        for (int i = 0; i < _size; ++i) {
            if (!picture(i, j) && at(i, j).mark == Mark::On) {
                // The press is returned now and the lift waits in the stroke for the next call,
                // which together make a tap.
                _stroke = {{Action::Up, at(i, j).centre}};
                return FingerAction{Action::Down, at(i, j).centre};
            }
        }
        for (int i = 0; i < _size; ++i) {
            if (!picture(i, j) || at(i, j).mark == Mark::On) {
                continue;
            }
            // A stroke from here to the end of the run: the cells it slides over take the
            // press's new mark, and those already marked keep theirs.
            int end = i;
            // With picture cells in columns 1 to 3 and none marked, the stroke is down at 1, move
            // to 2, move to 3, up at 3. If column 1 is already marked, it starts at 2; a run of
            // one cell gets no moves.
            while (end + 1 < _size && picture(end + 1, j)) {
                ++end;
            }
            for (int k = i + 1; k <= end; ++k) {
                _stroke.push_back({Action::Move, at(k, j).centre});
            }
            _stroke.push_back({Action::Up, at(end, j).centre});
            return FingerAction{Action::Down, at(i, j).centre};
        }
    }
    return std::nullopt;
}

} // namespace rw::gamebot
