#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace eng {

namespace {

struct State {
    std::vector<std::string> names = SortingLayers::DefaultList();
    std::set<std::string, std::less<>> warned;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

const std::vector<std::string>& SortingLayers::DefaultList() {
    // The board's layers, back to front: the map's floor cells and goal tiles, the grid
    // embellishments and board edges under the chips, falling chips over settled ones, ice
    // chains and blockers over chips, the resource veins' rock (the vein tile set's sheet), the
    // obstacles' art (the obstacle tile set's sheet) and the second obstacle layer over
    // blockers, the treasure chests, effects over everything but the UI; then "UnderUIEffects",
    // the board's highlight layer (hint outlines, and what a board tutorial lifts above its
    // fader, which draws on "TopEffects"), under the UI; "UITutorials" lifts UI elements above a
    // tutorial's fader.
    static const std::vector<std::string> names = {
        "Default",     "Cells",      "Tiles",          "Grid_embelishments",
        "Edges",       "Grid_embelishments_overlay",   "Chips",          "NewFallingCells",
        "IceChain",    "Blockers",   "Veins",          "Obstacles_1",    "Obstacles_2",
        "Chests",      "TopEffects", "UnderUIEffects", "UI",             "UITutorials",
    };
    return names;
}

void SortingLayers::Set(std::vector<std::string> names) {
    std::vector<std::string> unique;
    for (std::string& name : names) {
        if (std::find(unique.begin(), unique.end(), name) == unique.end()) {
            unique.push_back(std::move(name));
        }
    }
    if (std::find(unique.begin(), unique.end(), DefaultLayer) == unique.end()) {
        unique.insert(unique.begin(), std::string(DefaultLayer));
    }
    State& s = TheState();
    s.names = std::move(unique);
    s.warned.clear();
}

void SortingLayers::Reset() {
    Set(DefaultList());
}

const std::vector<std::string>& SortingLayers::Names() {
    return TheState().names;
}

bool SortingLayers::Has(std::string_view name) {
    const auto& names = TheState().names;
    return std::find(names.begin(), names.end(), name) != names.end();
}

int SortingLayers::Order(std::string_view name) {
    State& s = TheState();
    auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it != s.names.end()) {
        return static_cast<int>(it - s.names.begin());
    }
    if (s.warned.insert(std::string(name)).second) {
        Log::Warning(Cat(UnknownLayerText, name, "', drawn as Default"));
    }
    return Order(DefaultLayer);
}

} // namespace eng
