// The level map reader: encodings, failures, layer names, properties, flip flags, the build
// into cells and the scene's map loader.

#include "board/model/Mapweave.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/Cell.h"
#include "board/model/MapLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"
#include "tests/support/MapEncoding.h"

namespace {

namespace mw = rw::board::Mapweave;
using rw::board::Cell;
using rw::board::MapLoader;

// A fixture that cannot be opened gives empty text, which then shows up as a failed load in the
// test that asked for it.
std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::filesystem::path(RUNEWICK_TEST_DATA) / "maps" / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A map of the given size around the given children; one set of 8 tiles (ids 1..8) unless the
// children bring their own.
std::string MapXml(const std::string& children, int width = 3, int height = 2,
                   const std::string& extra = "") {
    std::ostringstream out;
    // Several tests edit this text: they replace orthogonal, right-down or width="3" by searching
    // for them, and one cuts off the XML declaration by its length of 38 characters. Changing the
    // wording here breaks them. The children are inserted as they are, without escaping.
    out << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" renderorder="right-down" )"
        << "width=\"" << width << "\" height=\"" << height << R"(" tilewidth="62" tileheight="62" )" << extra
        << ">" << children << "</map>";
    return out.str();
}

// The picture is 248 by 124 with tiles of 62, so the grid is 4 columns by 2 rows, which gives the
// ids 1 to 8.
const std::string kTileSet = R"(<tileset firstgid="1" name="tiles" tilewidth="62" tileheight="62">)"
                             R"(<image source="tiles_test.png" width="248" height="124"/></tileset>)";

std::string LayerXml(const std::string& name, const std::string& data, int width = 3, int height = 2,
                     const std::string& inner = "") {
    // The size is the layer's own and may differ from the map's, which the tests of larger layers
    // and of tiles without a cell rely on. The name is not escaped.
    std::ostringstream out;
    out << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height << "\">" << inner
        << data << "</layer>";
    return out.str();
}

std::string Csv(const std::vector<uint32_t>& ids) {
    std::string out = R"(<data encoding="csv">)";
    for (size_t i = 0; i < ids.size(); ++i) {
        // The comma goes before every id but the first, so an empty list gives an empty data
        // element and no stray entry.
        out += (i ? "," : "") + std::to_string(ids[i]);
    }
    return out + "</data>";
}

std::vector<uint8_t> LittleEndian(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> bytes;
    for (uint32_t id : ids) {
        // Lowest byte first, as the map format stores ids: 0x80000003 becomes 03 00 00 80.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(id >> shift));
        }
    }
    return bytes;
}

using rwtest::Base64;

// Parse-only; checks that the load reported exactly once, inside the constructor.
std::unique_ptr<mw::Map> Parse(const std::string& text) {
    // The callback refers to this local, which works only because a parse-only load reports before
    // its constructor returns. A report arriving later would write to a variable that is gone.
    int reports = 0;
    auto map = std::make_unique<mw::Map>("test", text, true, [&](mw::Map&) { ++reports; });
    EXPECT_EQ(reports, 1);
    return map;
}

// Goes row by row, like the raw data, and writes 0 for an empty position. Flip flags are not part
// of OriginalID, so tests that care about them compare Data as well.
std::vector<uint32_t> TileIds(const mw::TileLayer& layer) {
    std::vector<uint32_t> ids;
    for (int y = 0; y < layer.Height; ++y) {
        for (int x = 0; x < layer.Width; ++x) {
            const mw::Tile* tile = layer.Tiles(x, y);
            ids.push_back(tile ? tile->OriginalID : 0);
        }
    }
    return ids;
}

class MapweaveTest : public rwtest::EngineTest {
protected:
    // Builds on the running engine and steps until the build reports.
    std::unique_ptr<mw::Map> Build(const std::string& text, mw::Map::PlayerView player = {}) {
        // The counter is a member because the build reports frames after the constructor has
        // returned. It is reset here so that one test can build more than once.
        _reports = 0;
        // The parent's name matters: a test looks the object up as Board after a failed build to
        // see that nothing is left under it.
        eng::GameObject* parent = engine().CreateGameObject("Board");
        auto map = std::make_unique<mw::Map>(
            "level", text, "Levels", parent, nullptr, nullptr, 0, true, [this](mw::Map&) { ++_reports; },
            player);
        EXPECT_EQ(_reports, 0) << "the build reports from a routine, never from its constructor";
        // A failed build reports too, so this wait ends either way and the caller checks Failed
        // itself. The frame limit turns a build that never reports into a test failure instead of
        // a hang.
        RunUntil([&] { return _reports > 0; }, 600, "map build");
        EXPECT_EQ(_reports, 1);
        return map;
    }

    int _reports = 0;
};

// --- encodings

TEST_F(MapweaveTest, AllEncodingsOfTheEditorReadToTheSameLayers) {
    // The plain XML form serves as the reference that the other four files are held against, layer
    // by layer.
    auto reference = Parse(ReadFixture("encodings/encoding_xml.tmx"));
    ASSERT_FALSE(reference->Failed()) << reference->Error();
    ASSERT_EQ(reference->Layers.size(), 4u);
    for (const char* file : {"encoding_csv.tmx", "encoding_base64.tmx", "encoding_base64-zlib.tmx",
                             "encoding_base64-gzip.tmx"}) {
        SCOPED_TRACE(file);
        auto map = Parse(ReadFixture(std::string("encodings/") + file));
        ASSERT_FALSE(map->Failed()) << map->Error();
        ASSERT_EQ(map->Layers.size(), reference->Layers.size());
        for (size_t i = 0; i < map->Layers.size(); ++i) {
            // Casting to a reference throws if a layer is of another kind, so such a mismatch
            // fails the test instead of being skipped.
            const auto& a = dynamic_cast<const mw::TileLayer&>(*reference->Layers[i]);
            const auto& b = dynamic_cast<const mw::TileLayer&>(*map->Layers[i]);
            EXPECT_EQ(a.Name, b.Name);
            // The raw ids are compared with their flag bits; the line after the next compares the
            // tiles they were resolved to, where the flags no longer show.
            EXPECT_EQ(a.Data, b.Data);
            EXPECT_EQ(TileIds(a), TileIds(b));
        }
    }
    // The editor's empty <tile/> cells are gid 0, and the first row of "Main" is as drawn.
    const auto& main = dynamic_cast<const mw::TileLayer&>(*reference->GetLayer("Main"));
    EXPECT_EQ(std::vector<uint32_t>(main.Data.begin(), main.Data.begin() + 10),
              (std::vector<uint32_t>{1, 1, 2, 1, 1, 1, 2, 2, 1, 0}));
    // In rows of five, column 4 of row 1 is entry 1 * 5 + 4 = 9, the last of the ten ids above,
    // which is 0. An id of 0 gives no tile.
    EXPECT_EQ(main.Tiles(4, 1), nullptr);
}

TEST_F(MapweaveTest, EveryWayTheIdsMayBeWrittenReadsTheSameIds) {
    // The list holds an empty position, the largest 32-bit value and an id with its top bit set,
    // which is 2147483651 in decimal. A reader that went through a signed int would lose the last
    // two.
    const std::vector<uint32_t> ids = {1, 0, 2, 4294967295u, 7, 0x80000003u};
    // Six ids are 24 bytes and so 32 characters without padding. The case broken across lines
    // splits them after 5 and after 14 characters, both inside a group of four, so a decoder that
    // handles each line for itself would go wrong.
    const std::string base64 = Base64(LittleEndian(ids));
    // Between them the cases hold CSV with blanks around entries, empty entries that are skipped
    // and not read as 0, wrapped base64, and tile elements that vary in quotes, blanks, attributes
    // and neighbouring text. Each one must give the same six ids.
    const std::pair<const char*, std::string> cases[] = {
        {"csv with spaces and line breaks",
         "<data encoding=\"csv\">\n 1 ,0,\t2\r\n,4294967295 ,7,\n2147483651\n</data>"},
        {"csv with empty entries and leading zeros",
         "<data encoding=\"csv\">,,001,,0,0002,4294967295,,7,2147483651,</data>"},
        {"base64 wrapped by the editor", "<data encoding=\"base64\">\n   " + base64 + "\n  </data>"},
        {"base64 broken across lines", "<data encoding=\"base64\">" + base64.substr(0, 5) + "\n" +
                                           base64.substr(5, 9) + " \t" + base64.substr(14) + "</data>"},
        {"tile elements as the editor writes them",
         "<data>\n   <tile gid=\"1\"/>\n   <tile/>\n   <tile gid=\"2\"/>\n   <tile gid=\"4294967295\"/>\n"
         "   <tile gid=\"7\"/>\n   <tile gid=\"2147483651\"/>\n  </data>"},
        {"tile elements spaced and single-quoted",
         "<data ><tile gid = '1' /><tile\n/><tile\tgid='2'/> <tile gid='4294967295'/><tile gid=\"7\"/>"
         "<tile gid='2147483651'/></data>"},
        {"tile elements among text and comments",
         R"(<data> <tile gid="1"/><tile/><!-- a note --><tile gid=" 2 "/>text<tile gid="4294967295"/>)"
         R"(<tile flag="x" gid="7"/><tile gid="2147483651"/></data>)"},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        auto map = Parse(MapXml(kTileSet + LayerXml("Main", data)));
        ASSERT_FALSE(map->Failed()) << map->Error();
        EXPECT_EQ(std::vector<uint32_t>(map->GetTileLayer("Main")->Data.begin(),
                                        map->GetTileLayer("Main")->Data.end()),
                  ids);
    }
}

// Plain tile elements are read from the text before the XML parser sees it; what the parser
// makes of the rest of the map must not change.
TEST_F(MapweaveTest, TileElementsReadBeforeTheParseLeaveTheRestOfTheMapAsWritten) {
    // A tile element without a gid stands for 0, so these six elements read as 1, 0, 2, 0, 0, 3.
    const std::string ids =
        R"(<data><tile gid="1"/><tile/><tile gid="2"/><tile/><tile/><tile gid="3"/></data>)";
    // Layer data appears here in three places where it is only text: a comment, a CDATA section
    // and a quoted attribute value. A search of the text for data elements must pass over all
    // three, or the properties would lose their content.
    const std::string noted =
        R"(<tileset firstgid="1" name="tiles" tilewidth="62" tileheight="62"><!-- <data><tile/></data> -->)"
        R"(<image source="tiles_test.png" width="248" height="124"/><tile id="0"><properties>)"
        R"(<property name="note"><![CDATA[<data><tile gid="9"/></data>]]></property>)"
        R"(<property name="quoted" value='<data><tile gid="9"/></data>'/></properties></tile></tileset>)";
    auto map = Parse(MapXml(noted + LayerXml("Main", ids)));
    ASSERT_FALSE(map->Failed()) << map->Error();
    EXPECT_EQ(TileIds(*map->GetTileLayer("Main")), (std::vector<uint32_t>{1, 0, 2, 0, 0, 3}));
    // The tile's local id 0 plus the set's first id 1 makes it tile 1 of the map.
    EXPECT_EQ(map->Tiles.at(1)->GetPropertyAsString("note"), R"(<data><tile gid="9"/></data>)");
    EXPECT_EQ(map->Tiles.at(1)->GetPropertyAsString("quoted"), R"(<data><tile gid="9"/></data>)");

    // A text the parser converts (Latin-1 here) is read by the parser alone.
    const std::string latin1 = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" +
                               MapXml(kTileSet + LayerXml("Caf\xE9", ids)).substr(38);
    // The converted text gets a Latin-1 declaration in place of the 38 characters of the UTF-8
    // one. The layer name's single byte E9 then has to come out as the two UTF-8 bytes C3 A9.
    auto converted = Parse(latin1);
    ASSERT_FALSE(converted->Failed()) << converted->Error();
    EXPECT_EQ(TileIds(*converted->GetTileLayer("Caf\xC3\xA9")), (std::vector<uint32_t>{1, 0, 2, 0, 0, 3}));

    // A broken text is judged by the parser as written: the offset is the written one.
    log.ExpectError(std::string(mw::Map::FailedText));
    // The unfinished element comes after a layer of plain tile elements. If the reader shortened
    // that layer's text before parsing, the reported offset would fall short of the one in the
    // written text.
    const std::string broken = MapXml(kTileSet + LayerXml("Main", ids) + "<layer");
    pugi::xml_document reference;
    // The expected offset is taken from pugixml itself, run on the same text, so no number needs
    // to be kept in step with the XML above.
    const pugi::xml_parse_result expected = reference.load_string(broken.c_str());
    ASSERT_FALSE(expected);
    auto failed = Parse(broken);
    EXPECT_NE(failed->Error().find(" at offset " + std::to_string(expected.offset)), std::string::npos)
        << failed->Error();
}

TEST_F(MapweaveTest, Base64SkipsWhitespaceAnywhereAndRefusesAnythingElse) {
    // Five ids: 20 bytes, so the text ends in one padding character.
    const std::vector<uint32_t> ids = {1, 2, 0x40000005u, 0, 8};
    const std::string text = Base64(LittleEndian(ids));
    ASSERT_EQ(text.back(), '=');
    log.ExpectError(std::string(mw::Map::FailedText));
    // Twenty bytes make 28 characters, so this tries 29 places, from before the first character to
    // after the padding.
    for (size_t at = 0; at <= text.size(); ++at) {
        SCOPED_TRACE(at);
        std::string spaced = text;
        // Odd positions get a line break and a blank, even ones a tab, so runs of several
        // characters are tried as well as single ones.
        spaced.insert(at, at % 2 ? "\r\n " : "\t");
        // The layer is 5 by 1 in a map 3 wide; a parse accepts a layer wider than its map.
        auto map = Parse(
            MapXml(kTileSet + LayerXml("Main", "<data encoding=\"base64\">" + spaced + "</data>", 5, 1)));
        ASSERT_FALSE(map->Failed()) << map->Error();
        const auto& data = map->GetTileLayer("Main")->Data;
        EXPECT_EQ(std::vector<uint32_t>(data.begin(), data.end()), ids);
        std::string broken = text;
        // The asterisk is outside the base64 alphabet. At the very end a letter from the alphabet
        // is used instead, which shows that nothing but blanks may follow the padding.
        broken.insert(at, at < text.size() ? "*" : "A"); // past the padding, a letter is refused too
        auto bad = Parse(
            MapXml(kTileSet + LayerXml("Main", "<data encoding=\"base64\">" + broken + "</data>", 5, 1)));
        EXPECT_TRUE(bad->Failed()) << "inserted at " << at;
    }
}

TEST_F(MapweaveTest, CompressedLayersMustInflateToExactlyTheLayer) {
    log.ExpectError(std::string(mw::Map::FailedText));
    const std::vector<uint32_t> ids = {1, 2, 3, 4, 5, 0x20000006u};
    const std::vector<uint8_t> raw = LittleEndian(ids);
    for (const bool gzip : {false, true}) {
        // One byte over makes 25 where the layer takes 24. It is not a multiple of four, so a
        // check that counted whole ids would miss it.
        std::vector<uint8_t> longer = raw;
        longer.push_back(0);
        std::vector<uint8_t> badCheck = rwtest::Deflate(raw, gzip);
        // One bit of the stored checksum is changed. A zlib stream ends with its 4-byte checksum,
        // so the last byte is taken; a gzip stream ends with a 4-byte checksum and a 4-byte
        // length, so the checksum starts eight bytes from the end.
        badCheck[badCheck.size() - (gzip ? 8 : 1)] ^= 1;
        std::vector<uint8_t> withJunk = rwtest::Deflate(raw, gzip);
        // The bytes follow a complete stream. Decoding ends where the stream says it ends, and
        // what comes after is ignored.
        withJunk.insert(withJunk.end(), {'j', 'u', 'n', 'k'});
        const std::vector<uint8_t> whole = rwtest::Deflate(raw, gzip);
        struct Case {
            const char* what;
            std::vector<uint8_t> stream;
            int width, height;
            std::string_view error; // empty when the layer loads
        };
        // The size must match exactly, and a stream must be complete even when its data is.
        // Cutting the last four bytes takes away zlib's checksum or gzip's length field, after all
        // the ids, and still has to fail. A 0 by 0 layer with an empty stream is valid.
        const Case cases[] = {
            {"exact", whole, 3, 2, {}},
            {"bytes after the stream's end", withJunk, 3, 2, {}},
            {"an empty layer", rwtest::Deflate({}, gzip), 0, 0, {}},
            {"one byte too many", rwtest::Deflate(longer, gzip), 3, 2, mw::Map::DecodedSizeText},
            {"a whole id too many", rwtest::Deflate(LittleEndian({1, 2, 3, 4, 5, 6, 7}), gzip), 3, 2,
             mw::Map::DecodedSizeText},
            {"cut before its check", std::vector<uint8_t>(whole.begin(), whole.end() - 4), 3, 2,
             mw::Map::DecompressText},
            {"a wrong check", badCheck, 3, 2, mw::Map::DecompressText},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (gzip ? "gzip, " : "zlib, ") << c.what);
            // The compression named in the attribute always matches the one used for the stream; a
            // mismatch is one of the failure cases further down.
            const std::string data = std::string("<data encoding=\"base64\" compression=\"") +
                                     (gzip ? "gzip" : "zlib") + "\">" + Base64(c.stream) + "</data>";
            auto map = Parse(MapXml(kTileSet + LayerXml("Main", data, c.width, c.height)));
            if (c.error.empty()) {
                ASSERT_FALSE(map->Failed()) << map->Error();
                const auto& layer = *map->GetTileLayer("Main");
                // The empty layer has width 0 and must give no ids at all; the other cases that
                // load must give the original six.
                EXPECT_EQ(std::vector<uint32_t>(layer.Data.begin(), layer.Data.end()),
                          c.width ? ids : std::vector<uint32_t>{});
            } else {
                EXPECT_NE(map->Error().find(std::string(c.error) + " in layer Main"), std::string::npos)
                    << map->Error();
            }
        }
    }
}

// --- failures

struct FailureCase {
    // Names the case in the test output; it takes no part in the check.
    const char* what;
    // The complete map text handed to the parser.
    std::string text;
    // Only a fragment is matched, so a case can leave out the parts of the message it does not
    // care about, such as the layer name.
    std::string reason; // a fragment of Error()
};

// Each entry breaks one thing in an otherwise readable map, or two things where the order of the
// checks matters. The layers are 3 by 2 unless stated otherwise, so six ids or 24 bytes are
// expected.
std::vector<FailureCase> FailureCases() {
    const std::string b64_5 = R"(<data encoding="base64">AQAAAAEAAAABAAAAAQAAAAEAAAA=</data>)"; // 5 ids
    const std::string b64_7 =
        R"(<data encoding="base64">AQAAAAEAAAABAAAAAQAAAAEAAAABAAAAAQAAAA==</data>)"; // 7 ids
    // zlib and gzip of four zero ids (a 3 x 2 layer needs six).
    const std::string zlib4 = R"(<data encoding="base64" compression="zlib">eJxjYEAFAAAQAAE=</data>)";
    const std::string gzip4 =
        R"(<data encoding="base64" compression="gzip">H4sIAAAAAAACA2NgQAUAVUu77BAAAAA=</data>)";
    // Puts the data into a layer called Main behind the usual tile set, which is why so many
    // reasons end in that name.
    auto layer = [](const std::string& data) { return kTileSet + LayerXml("Main", data); };
    // Seven tiles are one more than the layer holds. The list is also reused without its closing
    // tag, the last 7 characters, to put a chunk behind the surplus tile.
    std::string sevenTiles = "<data>";
    for (int i = 0; i < 7; ++i)
        sevenTiles += R"(<tile gid="1"/>)";
    sevenTiles += "</data>";
    // Some cases fix which reason wins. A chunk is reported even after too many tiles or a bad
    // gid. A seventh CSV id is reported before the junk behind it, while junk right after the
    // sixth is reported as a bad number. A long bad entry is shown cut to 32 characters. Tile
    // width 4 with spacing -4 makes a step of 0, which the column count would divide by. First id
    // 268435000 with 10000 tiles ends at 268444999, past the largest id, 268435455.
    return {
        {"base64 too short", MapXml(layer(b64_5)), std::string(mw::Map::DecodedSizeText) + " in layer Main"},
        {"base64 too long", MapXml(layer(b64_7)), std::string(mw::Map::DecodedSizeText) + " in layer Main"},
        {"base64 outside the alphabet", MapXml(layer(R"(<data encoding="base64">AQAA*AAA</data>)")),
         std::string(mw::Map::Base64Text) + " in layer Main"},
        {"zlib decodes short", MapXml(layer(zlib4)),
         std::string(mw::Map::DecodedSizeText) + " in layer Main"},
        {"gzip decodes short", MapXml(layer(gzip4)),
         std::string(mw::Map::DecodedSizeText) + " in layer Main"},
        {"gzip header on zlib data",
         MapXml(layer(R"(<data encoding="base64" compression="gzip">eJxjYEAFAAAQAAE=</data>)")),
         std::string(mw::Map::DecompressText) + " in layer Main"},
        {"csv too few", MapXml(layer(Csv({1, 2, 3, 4, 5}))),
         std::string(mw::Map::CsvCountText) + " in layer Main"},
        {"csv too many", MapXml(layer(Csv({1, 2, 3, 4, 5, 6, 7}))), std::string(mw::Map::CsvCountText)},
        {"csv not a number", MapXml(layer(R"(<data encoding="csv">1,2,x3,4,5,6</data>)")),
         std::string(mw::Map::CsvNumberText) + "x3 in layer Main"},
        {"csv negative", MapXml(layer(R"(<data encoding="csv">1,2,-3,4,5,6</data>)")),
         std::string(mw::Map::CsvNumberText) + "-3"},
        {"csv beyond 32 bits", MapXml(layer(R"(<data encoding="csv">1,2,4294967296,4,5,6</data>)")),
         std::string(mw::Map::CsvNumberText)},
        {"csv space inside an entry", MapXml(layer(R"(<data encoding="csv">1,2 3,4,5,6,7</data>)")),
         std::string(mw::Map::CsvNumberText) + "2 3 in layer Main"},
        {"csv junk after the digits", MapXml(layer(R"(<data encoding="csv">1,2,3a ,4,5,6</data>)")),
         std::string(mw::Map::CsvNumberText) + "3a in layer Main"},
        {"csv long entry shown cut",
         MapXml(layer(R"(<data encoding="csv">1,2,)" + std::string(40, 'x') + ",4,5,6</data>")),
         std::string(mw::Map::CsvNumberText) + std::string(32, 'x') + " in layer Main"},
        {"csv junk after the last id", MapXml(layer(R"(<data encoding="csv">1,2,3,4,5,6,x</data>)")),
         std::string(mw::Map::CsvNumberText) + "x"},
        {"csv an id too many before junk", MapXml(layer(R"(<data encoding="csv">1,2,3,4,5,6,7,x</data>)")),
         std::string(mw::Map::CsvCountText)},
        {"xml chunk after too many tiles",
         MapXml(layer(sevenTiles.substr(0, sevenTiles.size() - 7) + "<chunk/></data>")),
         std::string(mw::Map::ChunkedDataText)},
        {"xml chunk after a bad gid",
         MapXml(layer(R"(<data><tile gid="1"/><tile gid="x"/><tile/><chunk/></data>)")),
         std::string(mw::Map::ChunkedDataText)},
        {"xml gid not a number", MapXml(layer(R"(<data><tile gid="1"/><tile gid="2x"/></data>)")),
         std::string(mw::Map::NumberText) + "2x in layer Main"},
        {"xml too few", MapXml(layer(R"(<data><tile gid="1"/></data>)")),
         std::string(mw::Map::NotEnoughTileNodesText) + " in layer Main"},
        {"xml too many", MapXml(layer(sevenTiles)),
         std::string(mw::Map::TooManyTileNodesText) + " in layer Main"},
        {"unknown encoding", MapXml(layer(R"(<data encoding="hex">00</data>)")),
         std::string(mw::Map::UnknownEncodingText) + "hex in layer Main"},
        {"zstd", MapXml(layer(R"(<data encoding="base64" compression="zstd">AAAA</data>)")),
         std::string(mw::Map::UnknownCompressionText) + "zstd in layer Main"},
        {"compressed csv", MapXml(layer(R"(<data encoding="csv" compression="gzip">1,1,1,1,1,1</data>)")),
         std::string(mw::Map::UnknownCompressionText) + "gzip"},
        {"chunked layer",
         MapXml(layer(
             R"(<data encoding="csv"><chunk x="0" y="0" width="3" height="2">1,1,1,1,1,1</chunk></data>)")),
         std::string(mw::Map::ChunkedDataText) + " in layer Main"},
        {"infinite map", MapXml(kTileSet, 3, 2, R"(infinite="1")"), std::string(mw::Map::ChunkedDataText)},
        {"isometric", MapXml("", 3, 2, "").replace(MapXml("", 3, 2, "").find("orthogonal"), 10, "isometric"),
         std::string(mw::Map::OrientationText) + "isometric"},
        {"external tile set", MapXml(R"(<tileset firstgid="1" source="tiles.tsx"/>)"),
         std::string(mw::Map::ExternalTileSetText) + "tiles.tsx"},
        {"image collection",
         MapXml(
             R"(<tileset firstgid="1" name="pics" tilewidth="62" tileheight="62"><tile id="0"><image source="a.png" width="62" height="62"/></tile></tileset>)"),
         std::string(mw::Map::ImageCollectionText) + "pics"},
        {"tile set without image",
         MapXml(R"(<tileset firstgid="1" name="bare" tilewidth="62" tileheight="62"/>)"),
         std::string(mw::Map::NoImageText) + "bare"},
        {"tile width 0",
         MapXml(
             R"(<tileset firstgid="1" name="flat" tilewidth="0" tileheight="62"><image source="a.png" width="62" height="62"/></tileset>)"),
         std::string(mw::Map::TileSizeText) + "flat"},
        {"tile height 0",
         MapXml(
             R"(<tileset firstgid="1" name="flat" tilewidth="62" tileheight="0"><image source="a.png" width="62" height="62"/></tileset>)"),
         std::string(mw::Map::TileSizeText) + "flat"},
        {"zero spacing sum",
         MapXml(
             R"(<tileset firstgid="1" name="neg" tilewidth="4" tileheight="4" spacing="-4"><image source="a.png" width="62" height="62"/></tileset>)"),
         std::string(mw::Map::SizeText)},
        {"huge tile set",
         MapXml(
             R"(<tileset firstgid="1" name="huge" tilewidth="1" tileheight="1"><image source="a.png" width="100000" height="100000"/></tileset>)"),
         std::string(mw::Map::TileSetTooLargeText) + "huge"},
        {"ids past the id range",
         MapXml(
             R"(<tileset firstgid="268435000" name="late" tilewidth="1" tileheight="1"><image source="a.png" width="100" height="100"/></tileset>)"),
         std::string(mw::Map::TileSetTooLargeText) + "late"},
        {"first id 0",
         MapXml(
             R"(<tileset firstgid="0" name="zero" tilewidth="62" tileheight="62"><image source="a.png" width="62" height="62"/></tileset>)"),
         std::string(mw::Map::FirstIdText) + "zero"},
        {"map width 0", MapXml("", 0, 2), std::string(mw::Map::SizeText)},
        {"map wider than the field", MapXml("", 201, 2), std::string(mw::Map::SizeText)},
        {"negative height", MapXml("", 3, -2), std::string(mw::Map::SizeText)},
        {"layer larger than the field", MapXml(kTileSet + LayerXml("Main", Csv({}), 300, 300)),
         std::string(mw::Map::SizeText)},
        {"map width not a number", MapXml("").replace(MapXml("").find("width=\"3\""), 9, "width=\"3x\""),
         std::string(mw::Map::NumberText)},
        {"unknown render order", MapXml("").replace(MapXml("").find("right-down"), 10, "diagonal"),
         std::string(mw::Map::RenderOrderText) + "diagonal"},
        {"layer index not a number", MapXml(kTileSet + LayerXml("Obstacle-x", Csv({1, 1, 1, 1, 1, 1}))),
         std::string(mw::Map::LayerIndexText) + "Obstacle-x"},
        {"layer index empty", MapXml(kTileSet + LayerXml("Obstacle-", Csv({1, 1, 1, 1, 1, 1}))),
         std::string(mw::Map::LayerIndexText) + "Obstacle-"},
        {"empty property name", MapXml(R"(<properties><property name="" value="1"/></properties>)"),
         std::string(mw::PropertyCollection::EmptyNameText)},
        {"property twice with different values",
         MapXml(
             R"(<properties><property name="Scores" value="10"/><property name="scores" value="20"/></properties>)"),
         "Multiple properties of name scores exist with different values: 20 and 10"},
        {"layer opacity not a number",
         MapXml(kTileSet + R"(<layer name="Main" width="3" height="2" opacity="half">)" +
                Csv({1, 1, 1, 1, 1, 1}) + "</layer>"),
         std::string(mw::Map::NumberText) + "opacity"},
        {"not XML", "<map orientation=", std::string(mw::Map::XmlText)},
        {"no map element", "<level/>", std::string(mw::Map::XmlText) + "no map element"},
    };
}

TEST_F(MapweaveTest, EveryFailureStopsTheLoadWithItsReason) {
    // The cases share this one declaration because each failure logs the same leading text; the
    // particular reason is looked up in the log below.
    log.ExpectError(std::string(mw::Map::FailedText));
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.what);
        auto map = Parse(c.text);
        EXPECT_TRUE(map->Failed());
        EXPECT_NE(map->Error().find(c.reason), std::string::npos) << map->Error();
        // A failed load gives up what it had already read: in most layer cases the tile set was
        // fine, yet no set remains.
        EXPECT_TRUE(map->Layers.empty());
        EXPECT_TRUE(map->TileSets.empty());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, map->Error())) << "the reason is logged";
    }
}

TEST_F(MapweaveTest, EditorSavedFailuresAreRefused) {
    log.ExpectError(std::string(mw::Map::FailedText));
    // These files hold features the editor can save but the reader does not support, so they test
    // the refusals on real output and not only on handwritten XML.
    const std::pair<const char*, std::string_view> cases[] = {
        {"broken/zstd.tmx", mw::Map::UnknownCompressionText},
        {"broken/infinite.tmx", mw::Map::ChunkedDataText},
        {"broken/external_tileset.tmx", mw::Map::ExternalTileSetText},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        auto map = Parse(ReadFixture(file));
        EXPECT_NE(map->Error().find(reason), std::string::npos) << map->Error();
    }
}

TEST_F(MapweaveTest, AFailedBuildReportsAndLeavesNoBoard) {
    log.ExpectError(std::string(mw::Map::FailedText));
    // The data decodes to four bytes, one id, where the layer needs six.
    const std::string text =
        MapXml(kTileSet + LayerXml("Main", R"(<data encoding="base64">AQAAAA==</data>)"));
    // The failure takes the same route as a success: Build checks that it is reported once, from
    // the routine and not from the constructor.
    auto map = Build(text);
    EXPECT_TRUE(map->Failed());
    // Asking a failed map for a cell gives null, so callers need no separate check before they
    // ask.
    EXPECT_EQ(map->GetCell(0, 0), nullptr);
    // The map object may take until the next frame to go, so one frame passes before the children
    // are counted.
    Step(1);
    eng::GameObject* board = engine().Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->children().empty()) << "the stand-in map object is gone";
}

// --- layer names

TEST_F(MapweaveTest, LayerNamesSplitAtTheFirstDashAndRepeatsGetNumbered) {
    // Only the names matter here, so all positions are empty.
    const std::string data = Csv({0, 0, 0, 0, 0, 0});
    // The literal Edges2 stands between the two layers called Edges on purpose: the second Edges
    // cannot become Edges2 and has to move on to Edges3.
    auto map = Parse(MapXml(kTileSet + LayerXml("New-3", data) + LayerXml("Resource veins", data) +
                            LayerXml("Obstacle-12-b", data) + LayerXml("Edges", data) +
                            LayerXml("Edges2", data) + LayerXml("Edges", data) + LayerXml("", data)));
    ASSERT_FALSE(map->Failed()) << map->Error();
    struct Expected {
        const char* name;
        const char* nameWithoutIndex;
        int index;
        int depth;
    };
    // The depth starts at 1 and falls by one for each layer in the order of the file. In
    // Obstacle-12-b the index is the number between the first two dashes, 12. A renamed layer
    // keeps the base name it was written with, so Edges3 still has Edges, while the written Edges2
    // is a name of its own. An empty name becomes Layer.
    const Expected expected[] = {{"New-3", "New", 3, 1},
                                 {"Resource veins", "Resource veins", 0, 0},
                                 {"Obstacle-12-b", "Obstacle", 12, -1},
                                 {"Edges", "Edges", 0, -2},
                                 {"Edges2", "Edges2", 0, -3},
                                 {"Edges3", "Edges", 0, -4},
                                 {"Layer", "Layer", 0, -5}};
    ASSERT_EQ(map->Layers.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const mw::Layer& layer = *map->Layers[i];
        EXPECT_EQ(layer.Name, expected[i].name);
        EXPECT_EQ(layer.NameWithoutIndex, expected[i].nameWithoutIndex);
        EXPECT_EQ(layer.Index, expected[i].index);
        EXPECT_EQ(layer.LayerDepth, expected[i].depth);
        // Looking up by the final name must return this very layer, which also shows that no two
        // layers share a name.
        EXPECT_EQ(map->GetLayer(expected[i].name), &layer);
    }
    EXPECT_TRUE(log.Contains("Renamed layer Edges to Edges3 to make a unique name."));
    EXPECT_EQ(map->GetLayer("edges"), nullptr) << "layer names compare exactly";
}

TEST_F(MapweaveTest, LayersInsideGroupsAreNamedButNotApplied) {
    log.ExpectWarning(std::string(mw::Map::GroupLayerText));
    const std::string data = Csv({1, 1, 1, 1, 1, 1});
    // The map nests a group in a group and adds an object layer, so the reader has to look for
    // tile layers at more than one depth.
    auto map =
        Parse(MapXml(kTileSet + LayerXml("Main", data) + R"(<group name="Art">)" + LayerXml("Inner", data) +
                     R"(<group name="Deeper">)" + LayerXml("Deepest", data) + "</group></group>" +
                     R"(<objectgroup name="Notes"><object id="1" x="0" y="0"/></objectgroup>)"));
    ASSERT_FALSE(map->Failed()) << map->Error();
    // Just the top-level tile layer is kept; neither the grouped layers nor the object layer
    // appears in the list.
    ASSERT_EQ(map->Layers.size(), 1u);
    // Each skipped layer is warned about by name, including the one two groups down, so a designer
    // can see which art is missing.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, std::string(mw::Map::GroupLayerText) + "Inner"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, std::string(mw::Map::GroupLayerText) + "Deepest"));
}

// --- properties

TEST_F(MapweaveTest, PropertiesAreLowerCasedAndLookedUpWithoutCase) {
    auto map = Parse(ReadFixture("encodings/encoding_csv.tmx"));
    ASSERT_FALSE(map->Failed()) << map->Error();
    // Names are stored in lower case and the name asked for is folded the same way, so any
    // spelling finds the value.
    EXPECT_EQ(map->GetPropertyAsString("LevelType"), "cave");
    EXPECT_EQ(map->GetPropertyAsInt("SCORES"), 1500);
    // The value is the word cave. Reading it as a number gives 0 and does not fail, so a caller
    // cannot tell it from a real 0.
    EXPECT_EQ(map->GetPropertyAsInt("leveltype"), 0) << "not a number reads as 0";
    const mw::Tile* chest = map->Tiles.at(3);
    EXPECT_EQ(chest->GetPropertyAsString("ChestType"), "goldenkey");
    EXPECT_EQ(chest->GetPropertyAsString("chesttype"), "goldenkey");
    // A multi-line value written as element text.
    EXPECT_EQ(map->Tiles.at(2)->GetPropertyAsString("note"), "first line\nsecond line");
    // Present with an empty value still counts as present.
    EXPECT_TRUE(map->Tiles.at(9)->HasProperty("Accessible"));
    // A tile without properties carries a null collection. The accessors cope with that and answer
    // with empty text or false, but code that uses Properties directly has to check it first.
    const mw::Tile* plain = map->Tiles.at(4);
    EXPECT_EQ(plain->Properties, nullptr);
    EXPECT_EQ(plain->GetPropertyAsString("cell_type"), "");
    EXPECT_FALSE(plain->HasProperty("cell_type"));

    // The two entries differ only in case, in the name as well as in the value, and count as a
    // repeat. Values that really differ, such as 10 and 20 for scores, make the load fail.
    auto bare = Parse(
        MapXml(R"(<properties><property name="A" value="X"/><property name="a" value="x"/></properties>)"));
    ASSERT_FALSE(bare->Failed()) << bare->Error();
    EXPECT_EQ(bare->Properties->Count(), 1u) << "the same name and value counts once";
    EXPECT_EQ(Parse(MapXml(""))->Properties, nullptr);
}

// --- tile ids

TEST_F(MapweaveTest, FlipFlagsAndTheHexagonalBitLeaveTheTileId) {
    auto map = Parse(ReadFixture("encodings/encoding_base64-zlib.tmx"));
    ASSERT_FALSE(map->Failed()) << map->Error();
    const auto& layer = dynamic_cast<const mw::TileLayer&>(*map->GetLayer("Obstacle-12"));
    struct Expected {
        int x, y;
        uint32_t id;
        mw::SpriteEffects effects;
    };
    // Each row gives a position, the id left after the flags are removed and the flips expected
    // there. Bit 28 is stripped from the id as well but sets no flip, so that tile looks like a
    // plain one.
    const Expected expected[] = {
        {1, 1, 9, {true, false, false}},  {3, 1, 9, {true, false, true}},
        {2, 2, 10, {false, true, false}}, {0, 3, 9, {false, false, false}}, // bit 28 only
        {4, 3, 11, {true, true, true}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        const mw::Tile* tile = layer.Tiles(e.x, e.y);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->OriginalID, e.id);
        // CurrentID counts from the set's first id, which is 9 here: tile 9 is 0 and tile 11 is 2.
        EXPECT_EQ(tile->CurrentID, static_cast<int>(e.id) - 9);
        EXPECT_EQ(tile->SpriteEffects, e.effects);
    }
    // In rows of five, position 0,3 is entry 3 * 5 + 0 = 15. The data keeps what the file said,
    // and only the tile made from it has a clean id.
    EXPECT_EQ(layer.Data[15], 0x10000009u) << "the raw id keeps its bits";
    // Each placed tile is its own copy; the set's tile stays unflipped.
    EXPECT_NE(layer.Tiles(1, 1), map->Tiles.at(9));
    // Flips belong to the placed copy. Writing them to the set's tile would turn every other use
    // of that id.
    EXPECT_EQ(map->Tiles.at(9)->SpriteEffects, mw::SpriteEffects{});
}

TEST_F(MapweaveTest, UnknownIdsAreEmptyPositionsAndFirstSetKeepsSharedIds) {
    // The second set has two tiles, ids 5 and 6, and both already belong to the first set, which
    // covers 1 to 8.
    const std::string second = R"(<tileset firstgid="5" name="late" tilewidth="62" tileheight="62">)"
                               R"(<image source="late.png" width="124" height="62"/></tileset>)";
    auto map = Parse(MapXml(kTileSet + second + LayerXml("Main", Csv({5, 7, 9, 4000, 0x0FFFFFFF, 1}))));
    ASSERT_FALSE(map->Failed()) << map->Error();
    const auto& layer = dynamic_cast<const mw::TileLayer&>(*map->GetLayer("Main"));
    EXPECT_EQ(layer.Tiles(0, 0)->TileSet->Name, "tiles") << "id 5 is in both sets; the first keeps it";
    EXPECT_EQ(layer.Tiles(1, 0)->TileSet->Name, "tiles");
    // Ids 9 and 4000 and the largest possible id belong to no set. They leave their position empty
    // and do not fail the load.
    EXPECT_EQ(layer.Tiles(2, 0), nullptr);
    EXPECT_EQ(layer.Tiles(0, 1), nullptr);
    EXPECT_EQ(layer.Tiles(1, 1), nullptr);
    // Positions outside the layer give null on either side, so callers may probe neighbours
    // without checking bounds.
    EXPECT_EQ(layer.Tiles(-1, 0), nullptr);
    EXPECT_EQ(layer.Tiles(3, 0), nullptr);
}

// Random layers of small and large ids, flipped ids and ids no set defines, read and built:
// every position holds the tile its id names, with its flags; a parse-only layer shares one
// copy among the positions of the same raw id, a built one gives each position its own.
TEST_F(MapweaveTest, EveryPositionHoldsTheTileItsIdNames) {
    // The small set covers ids 1 to 200 (20 by 10) and the large one 300 to 1899 (40 by 40). That
    // leaves gaps from 201 to 299 and from 1900 up, which the random ids also hit.
    const std::string sets = R"(<tileset firstgid="1" name="small" tilewidth="1" tileheight="1">)"
                             R"(<image source="small.png" width="20" height="10"/></tileset>)"
                             R"(<tileset firstgid="300" name="large" tilewidth="1" tileheight="1">)"
                             R"(<image source="large.png" width="40" height="40"/></tileset>)";
    constexpr int W = 24, H = 18;
    // The fixed seed gives the same layer on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint32_t> ids(W * H);
    for (uint32_t& id : ids) {
        const uint32_t pick = random() % 10;
        // About three in ten positions are empty, three use ids 1 to 6, two use the large set, and
        // the rest take anything from 0 to 2999, gaps included. The small range makes the same raw
        // id turn up often, which the check on shared copies needs.
        id = pick < 3 ? 0 : pick < 6 ? 1 + random() % 6 : pick < 8 ? 300 + random() % 1600 : random() % 3000;
        if (random() % 5 == 0) {
            // The flag may land on an id of 0, giving a raw value that is not zero but still names
            // no tile.
            id |= mw::Gid::FlippedHorizontally >> (random() % 4); // one of the four flag bits
        }
    }
    // Read by rows, the first set met is "small"; read by columns, "large".
    ids[0] = 0;
    // These entries overwrite random ones and so must come after the loop. Position 1,0 holds an
    // id of the small set and position 0,1 one of the large set, so the order in which the layer
    // is walked decides which set is met first.
    ids[1] = 5;
    ids[W] = 305;
    const std::string text = MapXml(sets + LayerXml("Main", Csv(ids), W, H), W, H);
    // Both modes read the same text, so a difference between them comes from the build and not
    // from the input.
    auto parsed = Parse(text);
    auto built = Build(text);
    for (const mw::Map* map : {parsed.get(), built.get()}) {
        SCOPED_TRACE(map->ParseDataOnly ? "parse-only" : "built");
        ASSERT_FALSE(map->Failed()) << map->Error();
        const mw::TileLayer& layer = *map->GetTileLayer("Main");
        // The two tables are filled as the layer is walked and test the link between raw ids and
        // tile copies in both directions.
        std::map<uint32_t, const mw::Tile*> byRaw;
        std::map<const mw::Tile*, uint32_t> rawOf;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const uint32_t raw = ids[static_cast<size_t>(y * W + x)];
                const mw::Tile* tile = layer.Tiles(x, y);
                const auto known = map->Tiles.find(mw::Gid::IdOf(raw));
                // The id is tested after its flags are taken off, so a flagged 0 counts as empty,
                // just like an id that no set defines.
                if (mw::Gid::IdOf(raw) == 0 || known == map->Tiles.end()) {
                    EXPECT_EQ(tile, nullptr);
                    continue;
                }
                ASSERT_NE(tile, nullptr);
                EXPECT_EQ(tile->OriginalID, mw::Gid::IdOf(raw));
                EXPECT_EQ(tile->TileSet, known->second->TileSet);
                EXPECT_EQ(tile->SpriteEffects, mw::SpriteEffects::FromGid(raw));
                EXPECT_NE(tile, known->second) << "the set's own tile is never placed";
                if (map->ParseDataOnly) {
                    // The insertion does nothing when the key is already there and returns the
                    // earlier entry, so the first tile seen for a raw id is compared with every
                    // later one. The next line does the same the other way round.
                    EXPECT_EQ(byRaw.emplace(raw, tile).first->second, tile) << "one copy per raw id";
                    EXPECT_EQ(rawOf.emplace(tile, raw).first->second, raw) << "a copy stands for one raw id";
                } else {
                    // The insertion succeeds only for a tile not seen before, so a copy shared by
                    // two positions fails here. Each position needs its own because its tile
                    // points to its own art object.
                    EXPECT_TRUE(rawOf.emplace(tile, raw).second)
                        << "each built position has a copy of its own";
                    EXPECT_NE(tile->ArtObject.Get(), nullptr);
                }
            }
        }
        ASSERT_EQ(layer.LayerTileSets.size(), 2u);
        EXPECT_EQ(layer.LayerTileSets[0]->Name, "large")
            << "sets are listed as a column-by-column read meets them";
        EXPECT_EQ(layer.LayerTileSets[1]->Name, "small");
    }
}

// Checks how the picture is cut into tiles when there is a border around the grid and a gap
// between the tiles.
TEST_F(MapweaveTest, TileSetGridUsesMarginAndSpacing) {
    log.ExpectWarning("outside tile set");
    // (140 - 2*4 + 2) div (30 + 2) = 4 columns, (76 - 8 + 2) div 32 = 2 rows.
    auto map = Parse(
        MapXml(R"(<tileset firstgid="1" name="s" tilewidth="30" tileheight="30" spacing="2" margin="4">)"
               R"(<image source="s.png" width="140" height="76"/>)"
               R"(<tile id="8"><properties><property name="x" value="1"/></properties></tile></tileset>)"));
    ASSERT_FALSE(map->Failed()) << map->Error();
    ASSERT_EQ(map->TileSets.size(), 1u);
    EXPECT_EQ(map->TileSets[0]->Tiles.size(), 8u);
    // Tile 6 is the sixth of the set, column 1 and row 1 in four columns. Its corner is the margin
    // of 4 plus one step of 32, the tile size and its gap, on each axis.
    EXPECT_EQ(map->Tiles.at(6)->Source, (eng::Rect{4 + 32, 4 + 32, 30, 30}));
    // Eight tiles have the local ids 0 to 7, so the entry for 8 fits none. It is skipped with a
    // warning and the load goes on.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Tile id 8 is outside tile set s"));
}

// --- build mode

TEST_F(MapweaveTest, BuildMakesOneCellPerPositionUnderCells) {
    // No layers are needed: cells come from the map's size alone, 9 * 12 = 108.
    auto map = Build(MapXml(kTileSet, 9, 12));
    ASSERT_FALSE(map->Failed()) << map->Error();
    eng::GameObject* cells = map->CellsObject.Get();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->parent(), map->MapObject.Get());
    EXPECT_EQ(map->MapObject->name(), "level");
    ASSERT_EQ(cells->children().size(), 108u);
    EXPECT_EQ(cells->children().front()->name(), "Cell [0,0]");
    EXPECT_EQ(cells->children().back()->name(), "Cell [8,11]");
    // Beyond the last column or row, or below zero, there is no cell and the answer is null.
    EXPECT_EQ(map->GetCell(9, 0), nullptr);
    EXPECT_EQ(map->GetCell(0, -1), nullptr);
    EXPECT_EQ(map->GetCell(0, 12), nullptr);
    Cell* cell = map->GetCell(2, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->BoardPos, (rw::profile::BoardPos{2, 3}));
    const eng::Vec3 at = cell->transform().localPosition;
    // A cell is 0.62 units wide, from 62 pixels. Column 2 lies at 2 * 0.62 = 1.24. Rows run
    // downwards and lie one step lower than their number, so row 3 is at -4 * 0.62 = -2.48.
    EXPECT_NEAR(at.x, 1.24f, 1e-5f);
    EXPECT_NEAR(at.y, -2.48f, 1e-5f);
    EXPECT_EQ(at.z, 0.0f);
}

TEST_F(MapweaveTest, SortingOrderFollowsTheRenderOrder) {
    auto map = Parse(MapXml("", 9, 4));
    // The position is 3,2 on a map 9 wide and 4 high. The Right orders both come to 21 and the
    // Left orders both to 19.
    const std::pair<mw::RenderOrder, int> cases[] = {{mw::RenderOrder::Right_Down, 9 * 2 + 3},
                                                     {mw::RenderOrder::Right_Up, 9 * (4 - 2) + 3},
                                                     {mw::RenderOrder::Left_Down, 9 * 2 - 3 + 4},
                                                     {mw::RenderOrder::Left_Up, 9 * (4 - 2) + (4 - 3)}};
    for (const auto& [order, value] : cases) {
        // The order is worked out on each call from the current setting, so a single parsed map
        // serves all four cases.
        map->MapRenderOrder = order;
        EXPECT_EQ(map->GetSortingOrder(3, 2), value);
    }
    // The attribute is read without regard to case: Left-Up is accepted like left-up.
    EXPECT_EQ(Parse(MapXml("").replace(MapXml("").find("right-down"), 10, "Left-Up"))->MapRenderOrder,
              mw::RenderOrder::Left_Up);
}

TEST_F(MapweaveTest, FlipFlagsSetTheArtObjectsScaleAndTurn) {
    constexpr uint32_t H = mw::Gid::FlippedHorizontally, V = mw::Gid::FlippedVertically,
                       D = mw::Gid::FlippedAntiDiagonally;
    // The flags of a raw id and the scale and turn in degrees that the art object must end up
    // with.
    struct Pose {
        uint32_t flags;
        float sx, sy, turn;
    };
    // Without the diagonal flag, each flip just negates its own axis. The diagonal flag adds a
    // quarter turn, and the scales and the direction of that turn then depend on the other two
    // flags, so all eight combinations are listed.
    const Pose poses[] = {{0, 1, 1, 0},   {H, -1, 1, 0},      {V, 1, -1, 0},     {H | V, -1, -1, 0},
                          {D, -1, 1, 90}, {H | D, 1, 1, -90}, {V | D, 1, 1, 90}, {H | V | D, 1, -1, 90}};
    std::vector<uint32_t> ids;
    for (const Pose& p : poses) {
        // Every position uses tile 5, so nothing but the flags differs from one column to the
        // next.
        ids.push_back(5 | p.flags);
    }
    auto map = Build(MapXml(kTileSet + LayerXml("Deco", Csv(ids), 8, 1), 8, 1));
    ASSERT_FALSE(map->Failed()) << map->Error();
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        // Art hangs below its cell under the layer's name, which is how the tests find it.
        eng::GameObject* art = map->GetCell(x, 0)->gameObject().FindChild("Deco");
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->transform().localScale, eng::Vec3(poses[x].sx, poses[x].sy, 1));
        EXPECT_EQ(art->transform().localRotation, poses[x].turn);
        auto* renderer = art->GetComponent<eng::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        // In the default right-down order, the sorting order on row 0 is the column itself.
        EXPECT_EQ(renderer->sortingOrder, x);
        // The sorting layer comes from the picture tiles_test.png, without its extension and with
        // a capital first letter, not from the names of the set or the layer.
        EXPECT_EQ(renderer->sortingLayerName, "Tiles_test") << "the set's picture names the layer";
        EXPECT_EQ(map->GetTileLayer("Deco")->Tiles(x, 0)->ArtObject.Get(), art);
    }
}

TEST_F(MapweaveTest, MirroredLevelPutsColumnZeroOnTheLastCell) {
    std::vector<uint32_t> ids(9, 0);
    // Only column 0 holds a tile, so it is easy to see which cell received it.
    ids[0] = 2;
    auto map = Build(MapXml(kTileSet + LayerXml("Deco", Csv(ids), 9, 1), 9, 1), {7, true});
    ASSERT_FALSE(map->Failed()) << map->Error();
    // With nine columns, column 0 goes to cell 9 - 1 - 0 = 8.
    Cell* last = map->GetCell(8, 0);
    EXPECT_NE(last->gameObject().FindChild("Deco"), nullptr);
    EXPECT_EQ(map->GetCell(0, 0)->gameObject().FindChild("Deco"), nullptr);
    EXPECT_EQ(last->transform().localScale, eng::Vec3(-1, 1, 1));
    // The cell keeps its mirrored scale in a field as well as in its transform, and the two have
    // to agree.
    EXPECT_EQ(last->FlippedScale, eng::Vec3(-1, 1, 1));
}

TEST_F(MapweaveTest, TilesOutsideTheCellsAreSkippedWithAnError) {
    log.ExpectError(std::string(mw::Map::NoParentCellText));
    // The layer is 4 by 2 and the map 3 by 2. The one tile, the eighth entry, is at 3,1, a column
    // without cells.
    auto map = Build(MapXml(kTileSet + LayerXml("Deco", Csv({0, 0, 0, 0, 0, 0, 0, 3}), 4, 2), 3, 2));
    // A tile without a cell is logged and left out; it does not make the map fail.
    ASSERT_FALSE(map->Failed()) << map->Error();
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "Tile at 3,1 of layer Deco could not find parent cell object!"));
}

TEST_F(MapweaveTest, EdgeTilesTakeARandomVariantOfTheirFamily) {
    // Ids 82.. are the edge pieces; 83..86 are one family, 82 and 106 a pair.
    const std::string edges = R"(<tileset firstgid="82" name="edges" tilewidth="62" tileheight="62">)"
                              R"(<image source="edges.png" width="310" height="434"/></tileset>)";
    // Row 0 asks for id 83 throughout and row 1 for 82. The set is 5 by 7 tiles, ids 82 to 116, so
    // the partner 106 exists.
    std::vector<uint32_t> ids(40, 83);
    for (size_t i = 20; i < 40; ++i)
        ids[i] = 82;
    // The same ids go into two layers, so the layer's name alone decides whether variants are
    // drawn.
    auto map = Parse(
        MapXml(edges + LayerXml("Edges-1", Csv(ids), 20, 2) + LayerXml("Deco", Csv(ids), 20, 2), 20, 2));
    ASSERT_FALSE(map->Failed()) << map->Error();
    // Twenty draws are collected per row. The sets must show each member of the family and nothing
    // from outside it.
    std::set<uint32_t> family, pair;
    const auto& layer = *map->GetTileLayer("Edges-1");
    for (int x = 0; x < 20; ++x) {
        family.insert(layer.Tiles(x, 0)->OriginalID);
        pair.insert(layer.Tiles(x, 1)->OriginalID);
    }
    EXPECT_EQ(family, (std::set<uint32_t>{83, 84, 85, 86}));
    EXPECT_EQ(pair, (std::set<uint32_t>{82, 106}));
    EXPECT_EQ(map->GetTileLayer("Deco")->Tiles(5, 0)->OriginalID, 83u) << "other layers keep their ids";
}

TEST_F(MapweaveTest, LargeTileSetsSpreadOverFramesAndCellsExistMeanwhile) {
    // 400 tiles at 0.02 s per tile and 0.8 s per frame: ten frames of work.
    const std::string big = R"(<tileset firstgid="1" name="big" tilewidth="10" tileheight="10">)"
                            R"(<image source="big.png" width="200" height="200"/></tileset>)";
    int reports = 0;
    // The map is made here directly because the Build helper would wait for the report, and this
    // test looks at the time before it. Without a parent, the map object stands on its own.
    mw::Map map("level", MapXml(big + LayerXml("Deco", Csv({1, 2, 3, 400, 0, 0}))), "Levels", nullptr,
                nullptr, nullptr, 0, true, [&](mw::Map&) { ++reports; });
    // Cells are made in the constructor, so they can be used at once, while the layers wait until
    // the tile sets are done.
    EXPECT_NE(map.GetCell(2, 1), nullptr);
    // At 40 tiles a frame, five frames handle about half of the 400 tiles.
    Step(5);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(map.Layers.empty());
    RunUntil([&] { return reports > 0; }, 30, "tile sets built");
    EXPECT_EQ(reports, 1);
    // The fourth id belongs to position 0,1 in a layer 3 wide. It is the last tile of the set, so
    // finding it shows that the set was built to its end.
    EXPECT_EQ(map.GetTileLayer("Deco")->Tiles(0, 1)->OriginalID, 400u);
}

TEST_F(MapweaveTest, DestroyedMapObjectEndsTheBuildAsAFailure) {
    log.ExpectError(std::string(mw::Map::HostDestroyedText));
    const std::string big = R"(<tileset firstgid="1" name="big" tilewidth="10" tileheight="10">)"
                            R"(<image source="big.png" width="200" height="200"/></tileset>)";
    int reports = 0;
    std::string error;
    // The reason is copied inside the callback, which proves that it is already set when the
    // report is made.
    mw::Map map("level", MapXml(big), "Levels", nullptr, nullptr, nullptr, 0, true, [&](mw::Map& m) {
        ++reports;
        error = m.Error();
    });
    // Two frames leave the work of about ten well under way, so the object is destroyed in the
    // middle of the build.
    Step(2);
    engine().Destroy(map.MapObject.Get());
    Step(1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(error, mw::Map::HostDestroyedText);
    // Twenty further frames are more than the build had left. A routine still running would report
    // a second time by then.
    Step(20);
    EXPECT_EQ(reports, 1);
}

TEST_F(MapweaveTest, DroppingTheMapMidBuildSilencesIt) {
    const std::string big = R"(<tileset firstgid="1" name="big" tilewidth="10" tileheight="10">)"
                            R"(<image source="big.png" width="200" height="200"/></tileset>)";
    int reports = 0;
    // The map is held by pointer so that it can be destroyed while its routine is under way.
    auto map = std::make_unique<mw::Map>("level", MapXml(big), "Levels", nullptr, nullptr, nullptr, 0, true,
                                         [&](mw::Map&) { ++reports; });
    Step(2);
    // Destroying the map has to stop its routine, which would otherwise go on working on freed
    // memory.
    map.reset();
    // These frames would have been enough to finish the build, so a count of 0 means it was
    // stopped and not just late.
    Step(20);
    EXPECT_EQ(reports, 0);
}

// --- the scene's loader

class MapLoaderTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // The base comes first because the temporary folder, the engine and the log used below are
        // set up there.
        EngineTest::SetUp();
        // The asset root is global to the process, so it is saved here and put back in TearDown.
        // Otherwise later tests would look in a folder that is gone.
        _savedRoot = eng::Assets::Root();
        std::filesystem::create_directories(temp->path() / "assets" / "Levels");
        eng::Assets::SetRoot(temp->path() / "assets");
        // The three maps can be told apart by their results: good is 3 wide, other is 2 wide, and
        // broken has one id where six are needed.
        Write("good", MapXml(kTileSet + LayerXml("Deco", Csv({1, 0, 0, 0, 0, 2}))));
        Write("other", MapXml(kTileSet, 2, 2));
        Write("broken", MapXml(kTileSet + LayerXml("Main", Csv({1}))));
        loader = engine().CreateGameObject("Map")->AddComponent<MapLoader>();
    }
    void TearDown() override {
        // The root is restored before the base takes down what the old setting points to.
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any load opens it.
        std::ofstream(temp->path() / "assets" / "Levels" / (name + ".tmx")) << text;
    }

    // Owned by its game object in the engine, not by the fixture.
    MapLoader* loader = nullptr;
    // One entry per report, null for a failure. The size therefore tells how often the loader
    // called back. The pointers are not owned and are good only until the loader replaces its map.
    std::vector<mw::Map*> results;
    MapLoader::MapCallback Record() {
        return [this](mw::Map* map) { results.push_back(map); };
    }

private:
    std::filesystem::path _savedRoot;
};

TEST_F(MapLoaderTest, LoadsByNameAndReportsTheMap) {
    loader->LoadMap("good", Record());
    // Even when the file is there, the callback waits for a later frame, so callers can finish
    // their own setup after LoadMap returns.
    EXPECT_TRUE(results.empty());
    RunUntil([&] { return !results.empty(); }, 60, "map loaded");
    ASSERT_EQ(results.size(), 1u);
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(loader->TiledMap, results[0]);
    EXPECT_EQ(loader->LevelName, "good");
    // The map object is placed under the loader's own object, so it comes and goes with the
    // scene's map node.
    EXPECT_EQ(results[0]->MapObject->parent(), &loader->gameObject());
    EXPECT_NE(results[0]->GetCell(0, 0)->gameObject().FindChild("Deco"), nullptr);
}

TEST_F(MapLoaderTest, FailedLoadsReportNullWithTheReason) {
    // A missing file is logged twice, as a warning from the assets and as an error from the
    // loader. The third expectation is for the broken map in the second half.
    log.ExpectWarning(std::string(eng::Assets::NotFoundText));
    log.ExpectError(std::string(MapLoader::NotFoundText));
    log.ExpectError(std::string(mw::Map::FailedText));
    loader->LoadMap("missing", Record());
    EXPECT_TRUE(results.empty()) << "never inside LoadMap";
    RunUntil([&] { return !results.empty(); }, 60, "missing map reported");
    // Comparing the whole list checks two things at once: there was one report, and it carried
    // null.
    EXPECT_EQ(results, std::vector<mw::Map*>{nullptr});
    EXPECT_EQ(loader->LoadError, "Level map not found: Levels/missing");

    // The list is emptied because the wait below ends as soon as it holds anything.
    results.clear();
    loader->LoadMap("broken", Record());
    RunUntil([&] { return !results.empty(); }, 60, "broken map reported");
    EXPECT_EQ(results, std::vector<mw::Map*>{nullptr});
    // A file that exists but cannot be read leaves the loader without a map, and LoadError passes
    // on the map's own reason.
    EXPECT_EQ(loader->TiledMap, nullptr);
    EXPECT_NE(loader->LoadError.find(mw::Map::CsvCountText), std::string::npos) << loader->LoadError;
    // The failed map's object needs a frame to go before the loader's children are counted.
    Step(1);
    EXPECT_TRUE(loader->gameObject().children().empty());
}

TEST_F(MapLoaderTest, ANewLoadReplacesTheOldOneAndMayStartFromTheCallback) {
    // This load is replaced before any frame has run, so its callback must never be called.
    loader->LoadMap("good", Record());
    loader->LoadMap("other", [this](mw::Map* map) {
        results.push_back(map);
        // Only the first report starts another load. Without this check a callback that reloads on
        // every report would never come to rest.
        if (results.size() == 1) {
            loader->LoadMap("good", Record());
        }
    });
    RunUntil([&] { return results.size() == 2; }, 60, "reload from the callback");
    // A late report from a replaced load would arrive in these frames and change the count checked
    // next.
    Step(3);
    ASSERT_EQ(results.size(), 2u) << "the replaced first load never reports";
    // Only the second pointer is looked at, because the reload replaced the map that the first one
    // referred to.
    EXPECT_EQ(results[1], loader->TiledMap);
    // A width of 3 identifies good, the map asked for last, as other is only 2 wide.
    EXPECT_EQ(loader->TiledMap->Width, 3);
    // Three loads were started, but the loader keeps just the object of the current map.
    ASSERT_EQ(loader->gameObject().children().size(), 1u) << "earlier maps' objects are gone";
    EXPECT_EQ(loader->gameObject().children()[0], loader->TiledMap->MapObject.Get());
}

} // namespace
