// Level maps: the parse-only reader, as the level summary reader and the tools use it.
// A map that loads must hold what its header promises: a size inside the board's field, layers
// of exactly Width x Height ids, and tiles that belong to a tile set of the map.

#include <cstddef>
#include <cstdint>

#include "board/model/Mapweave.h"
#include "tests/fuzz/FuzzSupport.h"

namespace mw = rw::board::Mapweave;

namespace {

void CheckLoaded(const mw::Map& map) {
    if (map.Width < 1 || map.Height < 1 || map.Width > mw::Map::MaxSide || map.Height > mw::Map::MaxSide) {
        rwfuzz::Broken("a loaded map has a size out of range");
    }
    for (const auto& layer : map.Layers) {
        const auto* tiles = dynamic_cast<const mw::TileLayer*>(layer.get());
        if (!tiles) {
            continue;
        }
        const size_t cells = static_cast<size_t>(tiles->Width) * static_cast<size_t>(tiles->Height);
        if (tiles->Data.size() != cells || tiles->Tiles.Width() != tiles->Width ||
            tiles->Tiles.Height() != tiles->Height) {
            rwfuzz::Broken("a tile layer's ids do not fill its size");
        }
        for (int y = 0; y < tiles->Height; ++y) {
            for (int x = 0; x < tiles->Width; ++x) {
                if (const mw::Tile* tile = tiles->Tiles(x, y)) {
                    if (!tile->TileSet) {
                        rwfuzz::Broken("a placed tile has no tile set");
                    }
                    // What the level summary and the cells read of a tile.
                    if (tile->Properties) {
                        for (const auto& [name, value] : *tile->Properties) {
                            (void)tile->GetPropertyAsInt(name);
                        }
                    }
                }
            }
        }
        // Outside positions answer nothing.
        if (tiles->Tiles(-1, 0) || tiles->Tiles(0, tiles->Height) || tiles->Tiles(tiles->Width, 0)) {
            rwfuzz::Broken("a tile layer answers a position outside it");
        }
    }
    if (map.Properties) {
        for (const auto& [name, value] : *map.Properties) {
            (void)map.GetPropertyAsInt(name);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    int reports = 0;
    {
        mw::Map map("fuzz", rwfuzz::Text(data, size), true, [&](mw::Map& loaded) {
            ++reports;
            if (!loaded.Failed()) {
                CheckLoaded(loaded);
            } else if (!loaded.Layers.empty()) {
                rwfuzz::Broken("a failed map holds layers");
            }
        });
    }
    if (reports != 1) {
        rwfuzz::Broken("a parse-only map did not report exactly once");
    }
    return 0;
}
