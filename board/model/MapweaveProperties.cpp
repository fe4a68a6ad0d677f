/*
 * Keeps map properties as lower-cased name and value pairs, and map tiles as a row-major grid of
 * pointers. Add and the getters go through Find, so names match whatever their case and the first
 * value stored under a name stays. The grid is separate: its cells hold raw pointers, while a
 * second list owns the tiles they point to.
 */
#include <algorithm>
#include <memory>

#include "board/model/Mapweave.h"
#include "board/model/MapweaveData.h"
#include "engine/core/Log.h"

namespace rw::board::Mapweave {

std::string PropertyCollection::MultipleValuesText(std::string_view name, std::string_view newValue,
                                                   std::string_view oldValue) {
    return eng::Cat("Multiple properties of name ", name, " exist with different values: ", newValue, " and ",
                    oldValue);
}

std::string PropertyCollection::Add(std::string_view name, std::string_view value) {
    if (name.empty()) {
        return std::string(EmptyNameText);
    }
    std::string lowerName = Data::ToLower(name);
    std::string lowerValue = Data::ToLower(value);
    // A repeat with the same value is accepted silently; a different one is reported and the first
    // is kept. After "Type" = "Ice", adding "type" = "ICE" returns an empty text, while "TYPE" =
    // "sand" returns the message with sand and ice.
    if (const std::string* earlier = Find(lowerName)) {
        if (*earlier == lowerValue) {
            return {};
        }
        return MultipleValuesText(lowerName, lowerValue, *earlier);
    }
    _entries.emplace_back(std::move(lowerName), std::move(lowerValue));
    return {};
}

const std::string* PropertyCollection::Find(std::string_view name) const {
    // Collections hold a handful of entries: a scan beats hashing here.
    for (const auto& [key, value] : _entries) {
        if (Data::EqualsIgnoreCase(key, name)) {
            return &value;
        }
    }
    return nullptr;
}

bool PropertyCollection::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}

std::string PropertyCollection::GetPropertyAsString(std::string_view name) const {
    const std::string* value = Find(name);
    return value ? *value : std::string();
}

int PropertyCollection::GetPropertyAsInt(std::string_view name) const {
    const std::string* value = Find(name);
    if (!value) {
        return 0;
    }
    // Text that is no whole number, such as "12a", reads as 0, as does a missing property, so
    // callers needing the difference must ask HasProperty or Find.
    return Data::ParseInt(*value).value_or(0);
}

TileGrid::TileGrid(int width, int height) : TileGrid(Unfilled(width, height)) {
    std::fill_n(_cells.get(), static_cast<size_t>(_width) * static_cast<size_t>(_height), nullptr);
}

TileGrid TileGrid::Unfilled(int width, int height) {
    TileGrid grid;
    grid._width = width > 0 ? width : 0;
    grid._height = height > 0 ? height : 0;
    // The pointers are indeterminate until written, so whoever calls this must write each cell
    // before it is read; the public sizes constructor does so with nulls.
    grid._cells = std::make_unique_for_overwrite<Tile*[]>(static_cast<size_t>(grid._width) *
                                                          static_cast<size_t>(grid._height));
    return grid;
}

void TileGrid::Set(int x, int y, std::unique_ptr<Tile> tile) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // Ownership is taken before the raw pointer is stored. A tile replaced in its cell stays in
    // _owned, so older pointers to it remain valid while the grid holds it. With a width of 10,
    // cell (3, 2) is index 23.
    _owned.push_back(std::move(tile));
    _cells[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] =
        _owned.back().get();
}

} // namespace rw::board::Mapweave
