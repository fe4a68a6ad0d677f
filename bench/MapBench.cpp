#include <benchmark/benchmark.h>
#include <ctime>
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
#include "tests/support/MapEncoding.h"

// Level maps: reading a 100 x 100 single-layer map (parse-only, as the level records do) in each
// encoding the editor writes should take at most 150 microseconds; loading and building a real
// level into cells is measured beside it.
//
// The loader should cost little beyond the work it cannot avoid, on the editor's mostly empty
// maps (a board of a few hundred cells on a 100 x 100 grid) and on full ones alike: a compressed
// layer (base64 with zlib or gzip) loads within 1.3 times zlib's own inflate of the same layer,
// and the XML-element layer within 3 times the CSV one. BM_SparseMapLoad and BM_DenseMapLoad
// measure each load and its reference in the same run and report the ratio
// (load_vs_reference); BM_LayerInflate times zlib's inflate of each compressed layer alone.

namespace {

namespace mw = rw::board::Mapweave;

constexpr int kSide = 100;

enum class Encoding { Xml, Csv, Base64, Base64Zlib, Base64Gzip };

using rwtest::Base64;
using rwtest::Deflate;

// A board-like layer: mostly floor tiles with some goal tiles and holes.
std::vector<uint32_t> DenseIds() {
    std::vector<uint32_t> ids(static_cast<size_t>(kSide) * kSide);
    for (size_t i = 0; i < ids.size(); ++i) {
        ids[i] = i % 17 == 0 ? 0 : (i % 5 == 0 ? 2 : 1);
    }
    return ids;
}

// An editor's map: a 15 x 12 board with a few goal tiles near the middle, the rest empty.
std::vector<uint32_t> SparseIds() {
    std::vector<uint32_t> ids(static_cast<size_t>(kSide) * kSide, 0);
    for (int y = 44; y < 56; ++y) {
        for (int x = 42; x < 57; ++x) {
            ids[static_cast<size_t>(y * kSide + x)] = (x * 7 + y * 3) % 11 == 0 ? 2 : 1;
        }
    }
    return ids;
}

// The layer's ids as the editor stores them in base64: little-endian 32-bit words.
std::vector<uint8_t> RawLayer(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> raw;
    for (uint32_t id : ids) {
        for (int b = 0; b < 4; ++b) {
            raw.push_back(static_cast<uint8_t>(id >> (8 * b)));
        }
    }
    return raw;
}

std::string MakeMap(Encoding encoding, const std::vector<uint32_t>& ids = DenseIds()) {
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
        << R"(renderorder="right-down" width="100" height="100" tilewidth="62" tileheight="62">)"
        << R"(<tileset firstgid="1" name="tiles" tilewidth="62" tileheight="62">)"
        << R"(<image source="tiles.png" width="248" height="124"/>)"
        << R"(<tile id="0"><properties><property name="cell_type" value="empty"/></properties></tile>)"
        << R"(<tile id="1"><properties><property name="cell_type" value="dirt"/></properties></tile>)"
        << R"(</tileset><layer name="Main" width="100" height="100">)";
    const std::vector<uint8_t> raw = RawLayer(ids);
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

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor time of one call, over `calls` calls after a warm-up one.
template <typename F> double SecondsPerCall(F&& call, int calls) {
    call();
    const double start = ThreadSeconds();
    for (int i = 0; i < calls; ++i) {
        call();
    }
    return (ThreadSeconds() - start) / calls;
}

bool ParseMap(const std::string& text) {
    mw::Map map("bench", text, true, nullptr);
    benchmark::DoNotOptimize(map.Layers.data());
    return !map.Failed();
}

// zlib's own one-shot inflate of a layer's compressed bytes (as uncompress does it), into a
// buffer made beforehand: what a compressed layer's load cannot do without.
bool RawInflate(const std::vector<uint8_t>& compressed, bool gzip, std::vector<uint8_t>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    benchmark::DoNotOptimize(out.data());
    return result == Z_STREAM_END;
}

enum class Density { Sparse, Dense };

std::vector<uint32_t> IdsOf(Density density) {
    return density == Density::Sparse ? SparseIds() : DenseIds();
}

// A map's load timed by the benchmark; after it, the load and its reference (zlib's inflate of
// the same layer for a compressed one, the CSV load of the same map for the XML elements) are
// timed over the same number of calls, so both see the same machine.
void MapLoadVsReference(benchmark::State& state, Density density) {
    const auto encoding = static_cast<Encoding>(state.range(0));
    const std::vector<uint32_t> ids = IdsOf(density);
    const std::string text = MakeMap(encoding, ids);
    if (!ParseMap(text)) {
        state.SkipWithError("the map did not load");
        return;
    }
    for (auto _ : state) {
        mw::Map map("bench", text, true, nullptr);
        benchmark::DoNotOptimize(map.Layers.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));

    constexpr int kCalls = 2000;
    const double load = SecondsPerCall([&] { ParseMap(text); }, kCalls);
    double reference = 0;
    if (encoding == Encoding::Xml) {
        const std::string csv = MakeMap(Encoding::Csv, ids);
        reference = SecondsPerCall([&] { ParseMap(csv); }, kCalls);
    } else if (encoding == Encoding::Base64Zlib || encoding == Encoding::Base64Gzip) {
        const std::vector<uint8_t> raw = RawLayer(ids);
        const bool gzip = encoding == Encoding::Base64Gzip;
        const std::vector<uint8_t> compressed = Deflate(raw, gzip);
        std::vector<uint8_t> out(raw.size() + 1);
        reference = SecondsPerCall([&] { RawInflate(compressed, gzip, out); }, kCalls);
    }
    state.counters["load_us"] = load * 1e6;
    if (reference > 0) {
        state.counters["reference_us"] = reference * 1e6;
        state.counters["load_vs_reference"] = load / reference;
    }
}

// range(0): the encoding of a sparse 100 x 100 map.
void BM_SparseMapLoad(benchmark::State& state) {
    MapLoadVsReference(state, Density::Sparse);
}
BENCHMARK(BM_SparseMapLoad)
    ->ArgName("encoding")
    ->Arg(static_cast<int>(Encoding::Xml))
    ->Arg(static_cast<int>(Encoding::Csv))
    ->Arg(static_cast<int>(Encoding::Base64Zlib))
    ->Arg(static_cast<int>(Encoding::Base64Gzip))
    ->Unit(benchmark::kMicrosecond);

// range(0): the encoding of a full 100 x 100 board.
void BM_DenseMapLoad(benchmark::State& state) {
    MapLoadVsReference(state, Density::Dense);
}
BENCHMARK(BM_DenseMapLoad)
    ->ArgName("encoding")
    ->Arg(static_cast<int>(Encoding::Xml))
    ->Arg(static_cast<int>(Encoding::Csv))
    ->Arg(static_cast<int>(Encoding::Base64))
    ->Arg(static_cast<int>(Encoding::Base64Zlib))
    ->Arg(static_cast<int>(Encoding::Base64Gzip))
    ->Unit(benchmark::kMicrosecond);

// range(0): sparse or dense; range(1): 1 for gzip, 0 for zlib. zlib's own inflate of the layer
// the load rows read, as its own row.
void BM_LayerInflate(benchmark::State& state) {
    const std::vector<uint8_t> raw = RawLayer(IdsOf(static_cast<Density>(state.range(0))));
    const bool gzip = state.range(1) != 0;
    const std::vector<uint8_t> compressed = Deflate(raw, gzip);
    std::vector<uint8_t> out(raw.size() + 1);
    for (auto _ : state) {
        if (!RawInflate(compressed, gzip, out)) {
            state.SkipWithError("the layer did not inflate");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_LayerInflate)
    ->ArgNames({"dense", "gzip"})
    ->ArgsProduct({{static_cast<int>(Density::Sparse), static_cast<int>(Density::Dense)}, {0, 1}})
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
