// Replays kept fuzz inputs through the fuzz entry points without libFuzzer, so every build
// (g++ included) checks them in the normal test run:
//
//   runewick_fuzz_replay <target> <folder or file>...
//
// Every regular file under each folder (sub-folders such as found/ included, names starting
// with '.' left out) is run once through the target's entry point, in byte order of the paths.
// A broken promise or a sanitizer report ends the process, as under the fuzzer; the file being
// run is printed first, so the failing input is named.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define RW_FUZZ_TARGET(name) extern "C" int RwFuzzEntry_##name(const uint8_t* data, size_t size);
#include "tests/fuzz/Targets.def"
#undef RW_FUZZ_TARGET

namespace {

namespace fs = std::filesystem;

using Entry = int (*)(const uint8_t*, size_t);

struct Target {
    const char* name;
    Entry entry;
};

constexpr Target kTargets[] = {
#define RW_FUZZ_TARGET(name) {#name, &RwFuzzEntry_##name},
#include "tests/fuzz/Targets.def"
#undef RW_FUZZ_TARGET
};

bool Hidden(const fs::path& path) {
    return path.filename().string().rfind('.', 0) == 0;
}

// The input files under a folder (or the file itself), or false when it does not exist.
bool Collect(const fs::path& where, std::vector<fs::path>& files) {
    std::error_code ec;
    if (fs::is_regular_file(where, ec)) {
        files.push_back(where);
        return true;
    }
    if (!fs::is_directory(where, ec)) {
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(where, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (Hidden(it->path())) {
            if (it->is_directory()) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <folder or file>...\n", argv[0]);
        return 2;
    }
    const Target* target = nullptr;
    for (const Target& t : kTargets) {
        if (std::strcmp(t.name, argv[1]) == 0) {
            target = &t;
        }
    }
    if (!target) {
        std::fprintf(stderr, "unknown fuzz target '%s'\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (!Collect(argv[i], files)) {
            std::fprintf(stderr, "no inputs at '%s'\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs for '%s'\n", target->name);
        return 2;
    }
    for (const fs::path& file : files) {
        std::printf("%s: %s\n", target->name, file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read '%s'\n", file.c_str());
            return 2;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: replayed %zu inputs\n", target->name, files.size());
    return 0;
}
