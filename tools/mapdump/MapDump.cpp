/*
 * Loads a map text with the game's loader, copies the loaded fields into an ordered JSON tree and
 * writes that tree with a printer of its own. MapDumpMain parses the arguments, reads the file and
 * picks one of two paths: DumpMap looks at the map as soon as it is constructed, while DumpBoard
 * steps an engine until the board build reports. Text from the map passes through Shown on both
 * paths, because the JSON library throws on strings that are not UTF-8. Both paths return a
 * DumpResult and print nothing; files, standard streams and exit codes are left to MapDumpMain and
 * its ReadFile helper.
 */
#include "tools/mapdump/MapDump.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "board/model/Cell.h"
#include "board/model/CellAttributes.h"
#include "board/model/Mapweave.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rw::tools {

namespace {

using Json = nlohmann::ordered_json;
namespace mw = rw::board::Mapweave;

// Length of the well-formed UTF-8 sequence at the start of text, or 0 when its first byte does
// not begin one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8SequenceLength(std::string_view text) {
    // The cast matters where char is signed: byte 0xE2 would be negative there and compare as
    // below 0x80. Index 0 is read without a test, so the caller must pass a text that is not
    // empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // Two leads narrow the second byte. After 0xE0 it starts at 0xA0, since E0 9F BF would be
        // U+07FF, which fits in two bytes; after 0xED it ends at 0x9F, since higher values give
        // surrogates.
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // The same idea for four bytes: F0 with a second byte below 0x90 would be overlong, and F4
        // 90 would start at U+110000, past the last code point.
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Leads 0x80 to 0xC1 and 0xF5 to 0xFF end here; 0xC0 and 0xC1 could start nothing but
        // overlong forms.
        return 0;
    }
    // The size is tested first, so byte(1) is not read past the end when a sequence is cut off.
    // For E2 82 AC the length is 3, 0x82 lies in the default range, and the loop below accepts
    // 0xAC.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Text from the map as JSON can hold it. The loader keeps names as the file's bytes, and JSON
// strings are UTF-8 only (dumping one that is not throws), so a byte that is not part of
// well-formed UTF-8 is shown as the four characters \xNN; the rest is kept as written.
std::string Shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            // One byte is consumed per failure, and the scan resumes at the next. A text ending in
            // the cut-off pair E2 82 therefore gives two escapes, \xE2 and \x82. For 0xE2 the high
            // half, 14, picks 'E' and the low half picks '2'. The JSON writer later escapes the
            // backslash itself, so a parser gets the four characters back.
            const auto b = static_cast<unsigned char>(text.front());
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

// A null pointer and an empty set both give {}, so readers find an object either way. Two names
// that Shown turns into the same text share one key, and the later value replaces the earlier.
Json PropertiesJson(const mw::PropertiesPtr& properties) {
    Json out = Json::object();
    if (properties) {
        for (const auto& [name, value] : *properties) {
            out[Shown(name)] = Shown(value);
        }
    }
    return out;
}

// There is no default case, so a compiler that checks enum switches can point out a new
// enumerator; a value outside the four yields an empty string.
const char* RenderOrderName(mw::RenderOrder order) {
    switch (order) {
    case mw::RenderOrder::Right_Down:
        return "right-down";
    case mw::RenderOrder::Right_Up:
        return "right-up";
    case mw::RenderOrder::Left_Down:
        return "left-down";
    case mw::RenderOrder::Left_Up:
        return "left-up";
    }
    return "";
}

// Keys appear in the output in the order they are assigned here, because Json is the ordered
// variant; moving a line changes the dump and whatever compares dumps as text. The orientation is
// written as a constant and not read from the map.
Json MapJson(const mw::Map& map) {
    Json out;
    out["name"] = Shown(map.MapName());
    out["version"] = Shown(map.Version);
    out["orientation"] = "orthogonal";
    out["renderorder"] = RenderOrderName(map.MapRenderOrder);
    out["width"] = map.Width;
    out["height"] = map.Height;
    out["tilewidth"] = map.TileWidth;
    out["tileheight"] = map.TileHeight;
    out["properties"] = PropertiesJson(map.Properties);
    Json sets = Json::array();
    for (const auto& set : map.TileSets) {
        Json s;
        s["firstgid"] = set->FirstId;
        s["name"] = Shown(set->Name);
        s["tilewidth"] = set->TileWidth;
        s["tileheight"] = set->TileHeight;
        s["spacing"] = set->Spacing;
        s["margin"] = set->Margin;
        s["image"] = Shown(set->Image);
        s["imagewidth"] = set->SourceImageWidth;
        s["imageheight"] = set->SourceImageHeight;
        s["columns"] = set->Columns;
        s["tilecount"] = set->Columns * set->Rows;
        Json tiles = Json::object();
        for (const auto& [gid, properties] : set->TileProperties) {
            // The loader keys tile properties by global id, and the dump shows them by position in
            // the set: with FirstId 101, gid 105 becomes "4". The number is turned into a string
            // because JSON object keys are strings.
            tiles[std::to_string(gid - set->FirstId)] = PropertiesJson(properties);
        }
        s["tiles"] = std::move(tiles);
        sets.push_back(std::move(s));
    }
    out["tilesets"] = std::move(sets);
    Json layers = Json::array();
    for (const auto& layer : map.Layers) {
        Json l;
        l["name"] = Shown(layer->Name);
        l["index"] = layer->Index;
        l["depth"] = layer->LayerDepth;
        l["width"] = layer->Width;
        l["height"] = layer->Height;
        l["properties"] = PropertiesJson(layer->Properties);
        // A layer of another kind fails the cast and gets no "data" key, while its common fields
        // are still printed.
        if (const auto* tiles = dynamic_cast<const mw::TileLayer*>(layer.get())) {
            // One array per row keeps the dump readable; ids keep their flag bits.
            Json rows = Json::array();
            for (int y = 0; y < tiles->Height; ++y) {
                Json row = Json::array();
                for (int x = 0; x < tiles->Width; ++x) {
                    // Data is stored row by row: with Width 10, x 3 and y 2 the index is 23.
                    // Widening before the multiplication keeps a large layer from overflowing int.
                    row.push_back(tiles->Data[static_cast<size_t>(y) * static_cast<size_t>(tiles->Width) +
                                              static_cast<size_t>(x)]);
                }
                rows.push_back(std::move(row));
            }
            l["data"] = std::move(rows);
        }
        layers.push_back(std::move(l));
    }
    out["layers"] = std::move(layers);
    return out;
}

Json AttributesJson(const rw::board::CellAttributes& attributes) {
    using rw::board::CellAttribute;
    // The output follows the order of this table, so equal attribute sets print equally. An
    // attribute that is missing from the table is left out without notice; add new enumerators
    // here.
    static constexpr std::pair<CellAttribute, const char*> kNames[] = {
        {CellAttribute::CA_Normal, "CA_Normal"},
        {CellAttribute::CA_DontMove, "CA_DontMove"},
        {CellAttribute::CA_Key, "CA_Key"},
        {CellAttribute::CA_SpecialChecked, "CA_SpecialChecked"},
        {CellAttribute::CA_DontDelete, "CA_DontDelete"},
        {CellAttribute::CA_GlowingPiece7, "CA_GlowingPiece7"},
        {CellAttribute::CA_GlowingPieceX, "CA_GlowingPieceX"},
        {CellAttribute::CA_OB_OpenOnRepair, "CA_OB_OpenOnRepair"},
        {CellAttribute::CA_TC_Start, "CA_TC_Start"},
        {CellAttribute::CA_OB_Accessible, "CA_OB_Accessible"},
        {CellAttribute::CA_RV_Accessible, "CA_RV_Accessible"},
        {CellAttribute::CA_NoPopup, "CA_NoPopup"},
    };
    Json out = Json::array();
    for (const auto& [attribute, name] : kNames) {
        if (attributes.ContainsAttr(attribute)) {
            out.push_back(name);
        }
    }
    return out;
}

Json BoardJson(const mw::Map& map, int levelNumber) {
    Json out;
    out["name"] = Shown(map.MapName());
    out["level"] = levelNumber;
    out["width"] = map.Width;
    out["height"] = map.Height;
    Json cells = Json::array();
    for (int y = 0; y < map.Height; ++y) {
        for (int x = 0; x < map.Width; ++x) {
            const rw::board::Cell* cell = map.GetCell(x, y);
            // Positions without a cell are skipped, so the array can hold fewer than width times
            // height entries. Find a cell by its x and y, not by its place in the array.
            if (!cell) {
                continue;
            }
            Json c;
            c["x"] = x;
            c["y"] = y;
            c["cellType"] = rw::profile::EnumName(cell->CellType);
            c["tileType"] = rw::profile::EnumName(cell->TileType);
            c["chipType"] = rw::profile::EnumName(cell->ChipType);
            c["area"] = cell->AreaIndex;
            c["enabled"] = cell->Enabled;
            c["locked"] = cell->Locked;
            c["visible"] = cell->Visible;
            c["obstacleId"] = cell->Obstacleid;
            c["attributes"] = AttributesJson(cell->TileAttributes);
            cells.push_back(std::move(c));
        }
    }
    out["cells"] = std::move(cells);
    return out;
}

// Indented like dump(2), but a container that fits on one short line stays on it, so rows of
// ids and cells read as one line each.
void PrintTo(const Json& json, int indent, std::string& out) {
    constexpr size_t kInlineWidth = 220;
    // Scalars and empty containers have nothing to break over lines, so they are written whole
    // whatever their length.
    if (!json.is_structured() || json.empty()) {
        out += json.dump();
        return;
    }
    const std::string compact = json.dump();
    // The width is measured before the spaces are added and without the key in front, so a printed
    // line can exceed the limit. At indent 4 a compact text of 216 characters stays on one line
    // and one of 217 is broken up.
    if (compact.size() + static_cast<size_t>(indent) <= kInlineWidth) {
        // dump() writes no spaces; one after each separator reads better.
        bool inString = false;
        // Separators inside strings must stay untouched, so the loop tracks quotes and escapes. In
        // "a\",b" the backslash sets the flag, the quote after it only clears the flag, and the
        // comma is still seen as part of the string.
        bool escaped = false;
        for (const char c : compact) {
            out += c;
            if (inString) {
                if (escaped) {
                    escaped = false;
                } else if (c == '\\') {
                    escaped = true;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == ',' || c == ':') {
                out += ' ';
            }
        }
        return;
    }
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    const bool object = json.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first) {
            out += ",\n";
        }
        first = false;
        out += pad;
        if (object) {
            // Sending the key through a JSON string gives it the quotes and escapes that it needs.
            out += Json(it.key()).dump() + ": ";
        }
        // Each child decides anew, two columns deeper, whether it fits on a line, so a long array
        // can hold rows that are each printed on one.
        PrintTo(*it, indent + 2, out);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (object ? "}" : "]");
}

std::string Print(const Json& json) {
    std::string out;
    PrintTo(json, 0, out);
    return out + "\n";
}

bool ReadFile(const std::string& path, std::string& text) {
    // Binary mode keeps line ends and other bytes as they are in the file, so the loader gets the
    // file's own bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts nothing and leaves text empty, yet the function returns true; judging
    // empty input is left to the loader.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

DumpResult DumpMap(std::string_view mapName, std::string_view mapText) {
    DumpResult result;
    mw::Map map(std::string(mapName), mapText, true, nullptr);
    // The constructor has done its parsing by now, so the result can be tested at once and no
    // frame is stepped.
    if (map.Failed()) {
        result.error = map.Error();
        return result;
    }
    result.ok = true;
    result.json = Print(MapJson(map));
    return result;
}

DumpResult DumpBoard(std::string_view mapName, std::string_view mapText, int levelNumber) {
    // Declared before the map, so an engine made here is destroyed after it. The code below relies
    // on a newly made engine becoming the current one.
    std::unique_ptr<eng::Engine> ownEngine;
    if (!eng::Engine::HasCurrent()) {
        ownEngine = std::make_unique<eng::Engine>();
    }
    eng::Engine& engine = eng::Engine::Current();
    DumpResult result;
    // The build's callback writes this flag by reference, so it must be declared before the map
    // that holds the callback.
    bool reported = false;
    auto map = std::make_unique<mw::Map>(
        std::string(mapName), mapText, "Levels", nullptr, nullptr, nullptr, 0, true,
        [&](mw::Map&) { reported = true; }, mw::Map::PlayerView{levelNumber, false});
    // Tile sets spread over frames; a 200 x 200 board with large sets needs a few hundred.
    constexpr int kMaxFrames = 100000;
    // If the build reports during construction, no frame is stepped. Each step gets the engine's
    // fixed delta and not measured time, and the frame limit turns a build that never reports into
    // an error instead of an endless loop.
    for (int frame = 0; frame < kMaxFrames && !reported; ++frame) {
        engine.Step(engine.time().fixedDeltaTime);
    }
    if (!reported) {
        result.error = "the board build did not finish";
    } else if (map->Failed()) {
        result.error = map->Error();
    } else {
        result.ok = true;
        result.json = Print(BoardJson(*map, levelNumber));
    }
    // This runs on success and on failure alike, so a shared engine is not left with the board's
    // object. The object is reached through the map, so it must be destroyed before the map is
    // reset.
    if (eng::GameObject* object = map->MapObject.Get()) {
        engine.Destroy(object);
    }
    map.reset();
    return result;
}

int MapDumpMain(int argc, char** argv) {
    const char* usage = "usage: mapdump FILE\n       mapdump --board FILE --level N\n";
    std::string file;
    bool board = false;
    std::optional<int> level;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--board") {
            // Options and the file may come in any order. A second file name, an unknown option,
            // or --level as the last argument falls through to the usage text and exit code 2.
            board = true;
        } else if (arg == "--level" && i + 1 < argc) {
            try {
                size_t used = 0;
                // stoi stops at the first character that is not part of the number, so "12x" gives
                // 12 with used at 2; the test on the next line sees the 'x' and rejects it. Text
                // without digits and numbers too large for int throw and are caught below.
                level = std::stoi(argv[++i], &used);
                if (argv[i][used] != '\0') {
                    level.reset();
                }
            } catch (const std::exception&) {
                level.reset();
            }
            if (!level) {
                std::cerr << "mapdump: --level needs a number\n";
                return 2;
            }
        } else if (!arg.empty() && arg.front() != '-' && file.empty()) {
            file = arg;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    // --board and --level belong together: either one without the other is a usage error, as is a
    // missing file.
    if (file.empty() || (board && !level) || (!board && level)) {
        std::cerr << usage;
        return 2;
    }
    std::string text;
    if (!ReadFile(file, text)) {
        std::cerr << "mapdump: cannot read " << file << "\n";
        return 1;
    }
    // The map is named after the file without folder and last extension: "maps/level_7.txt" gives
    // "level_7".
    const std::string name = std::filesystem::path(file).stem().string();
    DumpResult result;
    try {
        result = board ? DumpBoard(name, text, *level) : DumpMap(name, text);
    } catch (const std::exception& e) {
        // A fault of the tool or the loader that escaped as an exception is still a failed
        // dump with a reason, not an abort.
        std::cerr << "mapdump: " << file << ": " << e.what() << "\n";
        return 1;
    }
    if (!result.ok) {
        std::cerr << "mapdump: " << file << ": " << result.error << "\n";
        return 1;
    }
    // Reached on success only, so standard output holds either a complete dump or nothing; the
    // text already ends with a newline.
    std::cout << result.json;
    return 0;
}

} // namespace rw::tools
