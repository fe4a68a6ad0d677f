/*
 * Compares two maps keyed by the same (x, y): the pieces a level file asks for, stored when the
 * solver is built, and the pieces on screen, gathered afresh in each step. Both sides go through
 * one table of openings, so they are matched by open sides and not by raw angle. A step puts
 * pieces into their holes before it turns any, and ends at its first gesture, so the caller
 * repeats it and the next call reads the board anew.
 */
#include "tools/gamebot/minigames/PipesSolver.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rw::gamebot::minigames {

namespace {

// What a piece's picture shows at angle 0; a turn of +90 degrees turns the picture a quarter
// counter-clockwise on the screen.
std::set<char> OpeningsAt(const std::string& kind, float angle) {
    static const std::map<std::string, std::string> atZero = {
        {"Start", "D"}, {"End", "U"}, {"Line", "LR"}, {"Corner", "LU"}, {"Cross", "LRUD"}, {"Triple", "LRU"}};
    const auto it = atZero.find(kind);
    if (it == atZero.end()) {
        return {};
    }
    // Rounding absorbs small float errors: 89.9 still counts as one quarter. 450 gives 5, which
    // leaves 1; -90 gives -1, since the remainder keeps its sign, and the next test makes that 3.
    int quarters = static_cast<int>(std::lround(angle / 90.0f)) % 4;
    if (quarters < 0) {
        quarters += 4;
    }
    std::set<char> out(it->second.begin(), it->second.end());
    // One quarter takes a Corner from L and U to D and L.
    for (int k = 0; k < quarters; ++k) {
        std::set<char> turned;
        for (char d : out) {
            turned.insert(d == 'R' ? 'U' : d == 'U' ? 'L' : d == 'L' ? 'D' : 'R');
        }
        out = turned;
    }
    return out;
}

// Start and End have openings in the table but are left out here, so they are never stored as
// wanted, dragged or tapped.
bool Movable(const std::string& kind) { return kind == "Line" || kind == "Corner" || kind == "Cross" || kind == "Triple"; }

// Depth first, an object before its children, and the first match wins. The parent's name must fit
// too, so a namesake elsewhere in the scene is passed over.
eng::GameObject* FindNamed(const std::vector<eng::GameObject*>& roots, const std::string& name,
                           const std::string& parentName) {
    std::function<eng::GameObject*(eng::GameObject*)> walk = [&](eng::GameObject* o) -> eng::GameObject* {
        if (o->activeInHierarchy() && o->name() == name && o->parent() && o->parent()->name() == parentName) {
            return o;
        }
        for (eng::GameObject* child : o->children()) {
            if (eng::GameObject* found = walk(child)) {
                return found;
            }
        }
        return nullptr;
    };
    for (eng::GameObject* root : roots) {
        if (eng::GameObject* found = walk(root)) {
            return found;
        }
    }
    return nullptr;
}

eng::Vec2 Centre(eng::GameObject& object) {
    const eng::Rect r = eng::RectTransform::Of(object)->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Borrowed pointers into the scene, kept for one step only. A null piece marks a hole.
struct Seen {
    eng::GameObject* cell = nullptr;
    eng::GameObject* piece = nullptr;
    std::string kind;
    float angle = 0;
};

} // namespace

std::optional<PipesSolver> PipesSolver::FromFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) {
            *error = "cannot read " + path;
        }
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), error);
}

std::optional<PipesSolver> PipesSolver::FromText(const std::string& text, std::string* error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test refuses.
    const nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
    if (level.is_discarded() || !level.contains("Slots") || !level["Slots"].is_array()) {
        if (error) {
            *error = "not a pipes level";
        }
        return std::nullopt;
    }
    PipesSolver solver;
    for (const nlohmann::json& slot : level["Slots"]) {
        const std::string kind = slot.value("SlotType", "Empty");
        if (!Movable(kind) || !slot.contains("BoardPos")) {
            continue;
        }
        const int x = slot["BoardPos"][0].get<int>();
        const int y = slot["BoardPos"][1].get<int>();
        // A slot without a Rotation counts as angle 0, and a repeated position keeps the last slot
        // read.
        solver._wanted[{x, y}] = Wanted{kind, OpeningsAt(kind, slot.value("Rotation", 0.0f))};
    }
    return solver;
}

bool PipesSolver::Step(eng::Engine& engine, Finger& finger) {
    eng::GameObject* container = FindNamed(engine.RootObjects(), "SlotsContainer", "Pipesminigame");
    if (!container) {
        return false;
    }
    std::map<std::pair<int, int>, Seen> cells;
    for (eng::GameObject* cell : container->children()) {
        int x = 0;
        int y = 0;
        if (!cell->activeInHierarchy() || std::sscanf(cell->name().c_str(), "Slot [%d,%d]", &x, &y) != 2) {
            continue;
        }
        Seen seen;
        seen.cell = cell;
        for (eng::GameObject* child : cell->children()) {
            // Finding the prefix at position 0 means the name starts with it; "PipeCorner" then
            // leaves "Corner".
            if (child->activeInHierarchy() && child->name().rfind("Pipe", 0) == 0) {
                seen.piece = child;
                seen.kind = child->name().substr(4);
                seen.angle = child->transform().localRotation;
                const eng::Vec2 at = eng::RectTransform::Of(*child)->anchoredPosition();
                // Distance to the nearest quarter turn: 89.7 gives 0.3 and counts as at rest, 45
                // gives 45 and does not.
                const float quarter = std::fabs(std::remainder(seen.angle, 90.0f));
                // One moving piece holds back the whole step, before any gesture, because its
                // angle or cell can't be relied on yet.
                if (quarter > 0.5f || std::fabs(at.x) > 0.5f || std::fabs(at.y) > 0.5f) {
                    return true; // still turning or sliding
                }
            }
        }
        // Cells without a piece are stored as well: the drag below looks for them.
        cells[{x, y}] = seen;
    }
    // A loose piece first: into a hole that wants its kind.
    for (auto& [place, seen] : cells) {
        if (!seen.piece || !Movable(seen.kind)) {
            continue;
        }
        const auto home = _wanted.find(place);
        // The right kind in its place stays, even at a wrong angle; the second loop turns it.
        if (home != _wanted.end() && home->second.kind == seen.kind) {
            continue;
        }
        for (const auto& [target, wanted] : _wanted) {
            const auto there = cells.find(target);
            // Only an empty cell that is on screen will do. If there is none for this piece, the
            // next loose one is tried.
            if (wanted.kind == seen.kind && there != cells.end() && !there->second.piece) {
                finger.Drag(Centre(*seen.piece), Centre(*there->second.cell));
                ++_gestures;
                return true;
            }
        }
    }
    // Then a turn for every piece whose openings differ from the file's.
    for (auto& [place, seen] : cells) {
        const auto home = _wanted.find(place);
        if (!seen.piece || home == _wanted.end() || home->second.kind != seen.kind) {
            continue;
        }
        // A Line wanted at 0 and seen at 180 has the same openings, so it gets no tap; a Cross
        // never needs one.
        if (OpeningsAt(seen.kind, seen.angle) != home->second.openings) {
            finger.Tap(Centre(*seen.cell));
            ++_gestures;
            return true;
        }
    }
    return false;
}

} // namespace rw::gamebot::minigames
