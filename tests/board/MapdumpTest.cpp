// mapdump: the map and the board as JSON, against golden files, and its failures.

#include "tools/mapdump/MapDump.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/Mapweave.h"
#include "tests/support/Harness.h"

namespace {

// The golden files and the encoded maps sit side by side under this folder; RUNEWICK_TEST_DATA is
// set by the build.
const std::filesystem::path kMaps = std::filesystem::path(RUNEWICK_TEST_DATA) / "maps";

// Binary mode keeps line endings as stored, because dumps are compared byte for byte. A file that
// cannot be opened reads as an empty string, not as an error.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kEncodings[] = {"encoding_xml.tmx", "encoding_csv.tmx", "encoding_base64.tmx",
                                  "encoding_base64-zlib.tmx", "encoding_base64-gzip.tmx"};

using MapdumpTest = rwtest::EngineTest;

TEST_F(MapdumpTest, EveryEncodingDumpsTheGoldenMap) {
    const std::string golden = Read(kMaps / "golden" / "encoding_map.json");
    // A missing golden file would read as empty text, so it is ruled out before anything is
    // compared with it.
    ASSERT_FALSE(golden.empty());
    for (const char* file : kEncodings) {
        SCOPED_TRACE(file);
        // Each file is dumped under the same name, so only the encoding of the layer data could
        // make two dumps differ.
        const rw::tools::DumpResult result = rw::tools::DumpMap("encoding", Read(kMaps / "encodings" / file));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.json, golden);
    }
}

TEST_F(MapdumpTest, BoardDumpMatchesTheGoldenBoard) {
    // The level passed here, 3, belongs to the golden file's name; changing one means regenerating
    // the other.
    const rw::tools::DumpResult result =
        rw::tools::DumpBoard("encoding", Read(kMaps / "encodings" / "encoding_base64-gzip.tmx"), 3);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.json, Read(kMaps / "golden" / "encoding_board_level3.json"));
    // One frame runs before the roots are counted, so the board's objects may go with that frame
    // and need not vanish inside DumpBoard.
    Step(1);
    EXPECT_TRUE(engine().RootObjects().empty()) << "the board is taken down after the dump";
}

TEST_F(MapdumpTest, NamesThatAreNotUtf8AreAcceptedAndPrintedEscaped) {
    // Latin-1 names (the loader lowers property names), a stray 0xFF, a sequence cut off by the
    // end of the name, an overlong form and a surrogate: each bad byte shows as \xNN, and the
    // well-formed text around it is kept.
    const std::filesystem::path file = kMaps / "names" / "latin1_names.tmx";
    const rw::tools::DumpResult result = rw::tools::DumpMap("latin1_names", Read(file));
    ASSERT_TRUE(result.ok) << result.error;
    // The parser throws on ill-formed UTF-8, so getting past this line already shows that no bad
    // byte reached the output raw.
    const auto json = nlohmann::json::parse(result.json);
    const auto& properties = json["properties"];
    // The doubled backslash is one literal backslash: byte 0xE9 comes back as the four characters
    // \xE9. The value mixes an escaped 0xE8 with a well-formed é, which must stay as it is.
    EXPECT_EQ(properties.value("caf\\xE9", ""), "cr\\xE8me \u00e9") << properties.dump();
    EXPECT_EQ(properties.value("overlong", ""), "\\xC0\\xAF");
    // All three bytes of the encoded surrogate are escaped one by one, while the exclamation mark
    // after them survives.
    EXPECT_EQ(properties.value("surrogate", ""), "\\xED\\xA0\\x80!");
    EXPECT_EQ(json["tilesets"][0]["name"], "tiles_\\xFF");
    EXPECT_EQ(json["layers"][0]["name"], "Main\\xC3");

    // The tool prints the same and exits normally.
    const std::string path = file.string();
    // The argument array points into the path string, which must therefore outlive the call.
    std::vector<char*> argv = {const_cast<char*>("mapdump"), const_cast<char*>(path.c_str())};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = rw::tools::MapDumpMain(static_cast<int>(argv.size()), argv.data());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
    // Standard output has to be the JSON and nothing else, not even an extra line end.
    EXPECT_EQ(out, result.json);
}

TEST_F(MapdumpTest, FailuresGiveTheReasonAndANonZeroExit) {
    log.ExpectError(std::string(rw::board::Mapweave::Map::FailedText));
    const rw::tools::DumpResult map = rw::tools::DumpMap("zstd", Read(kMaps / "broken" / "zstd.tmx"));
    EXPECT_FALSE(map.ok);
    EXPECT_TRUE(map.json.empty());
    EXPECT_EQ(map.error, "Unknown compression: zstd in layer Main");
    const rw::tools::DumpResult board =
        rw::tools::DumpBoard("infinite", Read(kMaps / "broken" / "infinite.tmx"), 1);
    EXPECT_FALSE(board.ok);
    // The whole error is compared: an infinite map is refused as a map, so no layer name follows
    // the text.
    EXPECT_EQ(board.error, rw::board::Mapweave::Map::ChunkedDataText);

    const std::string broken = (kMaps / "broken" / "external_tileset.tmx").string();
    const std::string missing = (kMaps / "broken" / "no_such_map.tmx").string();
    // In order: a map that is refused, a file that does not exist, no arguments, a board without a
    // level, a level that is not a number, and a level without a board.
    const std::vector<std::vector<std::string>> commands = {
        {"mapdump", broken},
        {"mapdump", missing},
        {"mapdump"},
        {"mapdump", "--board", broken},
        {"mapdump", "--board", broken, "--level", "x"},
        {"mapdump", broken, "--level", "2"},
    };
    for (const auto& command : commands) {
        std::vector<char*> argv;
        for (const std::string& arg : command) {
            // The pointers stay valid because the command list is constant and outlives the call.
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = rw::tools::MapDumpMain(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // The first argument labels a failure; the size check keeps the bare command from indexing
        // past its end.
        SCOPED_TRACE(command.size() > 1 ? command[1] : "no arguments");
        EXPECT_NE(code, 0);
        // A failed run leaves standard output empty, so a caller that redirects it never gets half
        // a document.
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_FALSE(err.empty());
    }
}

} // namespace
