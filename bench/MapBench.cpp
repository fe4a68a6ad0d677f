#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "bench/ShippedLevels.h"
#include "board/model/Mapweave.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Level maps: reading a 100 x 100 single-layer map (parse-only, as the level records do) in each
// encoding the editor writes should take at most 150 microseconds; loading and building a real
// level into cells is measured beside it.

namespace {

namespace mw = rw::board::Mapweave;

constexpr int kSide = 100;

enum class Encoding { Xml, Csv, Base64, Base64Zlib, Base64Gzip };

std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(raw.size())) + 32);
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A board-like layer: mostly floor tiles with some goal tiles and holes.
std::string MakeMap(Encoding encoding) {
    std::vector<uint32_t> ids(static_cast<size_t>(kSide) * kSide);
    for (size_t i = 0; i < ids.size(); ++i) {
        ids[i] = i % 17 == 0 ? 0 : (i % 5 == 0 ? 2 : 1);
    }
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
        << R"(renderorder="right-down" width="100" height="100" tilewidth="62" tileheight="62">)"
        << R"(<tileset firstgid="1" name="tiles" tilewidth="62" tileheight="62">)"
        << R"(<image source="tiles.png" width="248" height="124"/>)"
        << R"(<tile id="0"><properties><property name="cell_type" value="empty"/></properties></tile>)"
        << R"(<tile id="1"><properties><property name="cell_type" value="dirt"/></properties></tile>)"
        << R"(</tileset><layer name="Main" width="100" height="100">)";
    std::vector<uint8_t> raw;
    for (uint32_t id : ids) {
        for (int b = 0; b < 4; ++b) {
            raw.push_back(static_cast<uint8_t>(id >> (8 * b)));
        }
    }
    switch (encoding) {
    case Encoding::Xml:
        out << "<data>";
        for (uint32_t id : ids) {
            if (id == 0) {
                out << "<tile/>";
            } else {
                out << "<tile gid=\"" << id << "\"/>";
            }
        }
        out << "</data>";
        break;
    case Encoding::Csv:
        out << R"(<data encoding="csv">)";
        for (size_t i = 0; i < ids.size(); ++i) {
            out << (i ? (i % kSide == 0 ? ",\n" : ",") : "") << ids[i];
        }
        out << "</data>";
        break;
    case Encoding::Base64:
        out << R"(<data encoding="base64">)" << Base64(raw) << "</data>";
        break;
    case Encoding::Base64Zlib:
        out << R"(<data encoding="base64" compression="zlib">)" << Base64(Deflate(raw, false)) << "</data>";
        break;
    case Encoding::Base64Gzip:
        out << R"(<data encoding="base64" compression="gzip">)" << Base64(Deflate(raw, true)) << "</data>";
        break;
    }
    out << "</layer></map>";
    return out.str();
}

void BM_MapParse100x100(benchmark::State& state) {
    const std::string text = MakeMap(static_cast<Encoding>(state.range(0)));
    for (auto _ : state) {
        mw::Map map("bench", text, true, nullptr);
        if (map.Failed()) {
            state.SkipWithError(map.Error().c_str());
            break;
        }
        benchmark::DoNotOptimize(map.Layers.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MapParse100x100)
    ->ArgName("encoding")
    ->Arg(static_cast<int>(Encoding::Xml))
    ->Arg(static_cast<int>(Encoding::Csv))
    ->Arg(static_cast<int>(Encoding::Base64))
    ->Arg(static_cast<int>(Encoding::Base64Zlib))
    ->Arg(static_cast<int>(Encoding::Base64Gzip))
    ->Unit(benchmark::kMicrosecond);

// The largest shipped level, read and built into cells on a headless engine (no asset cache, so
// no art is made beyond the tile objects), stepping frames until the map reports.
void BM_LevelLoadAndBuild(benchmark::State& state) {
    const std::string text = rwbench::LargestShippedLevelText();
    if (text.empty()) {
        state.SkipWithError("no levels in assets/Levels");
        return;
    }
    eng::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        eng::Engine engine;
        bool done = false;
        mw::Map map(
            "bench", text, "Levels", nullptr, nullptr, nullptr, 0, true, [&](mw::Map&) { done = true; },
            mw::Map::PlayerView{1, false});
        for (int frame = 0; frame < 1000 && !done; ++frame) {
            engine.Step(engine.time().fixedDeltaTime);
        }
        if (!done || map.Failed()) {
            state.SkipWithError("the level did not build");
            break;
        }
        benchmark::DoNotOptimize(map.GetCell(0, 0));
    }
    eng::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LevelLoadAndBuild)->Unit(benchmark::kMicrosecond);

} // namespace
