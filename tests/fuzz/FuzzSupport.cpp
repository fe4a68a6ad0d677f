/*
 * Gives the fuzz targets one temporary folder per process, made when first needed, which holds the
 * redirected user folders and the asset root. WriteAsset goes through AssetRoot, so the store's
 * root is set before a file is written. The state lives in function-local statics, so repeated
 * calls reuse it.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rwfuzz {

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    if (!Folder().empty()) {
        fs::remove_all(Folder(), ec);
    }
}

const fs::path& MakeFolder() {
    fs::path& folder = Folder();
    if (folder.empty()) {
        // mkdtemp writes the final name over the X's, so it needs a string it may change.
        std::string pattern = (fs::temp_directory_path() / "runewick-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            Broken("cannot make a temporary folder");
        }
        folder = pattern;
        // Registered after the static path was built, so it runs before that path is destroyed.
        std::atexit(RemoveFolder);
    }
    return folder;
}

} // namespace

void Setup() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const char* verbose = std::getenv("RUNEWICK_FUZZ_LOG");
    // Unset, empty or starting with '0' keeps the log muted.
    eng::Log::SetStderrEnabled(verbose && *verbose && *verbose != '0');
    const fs::path& folder = MakeFolder();
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
}

const fs::path& AssetRoot() {
    static const fs::path root = [] {
        fs::path path = MakeFolder() / "assets";
        fs::create_directories(path);
        eng::Assets::SetRoot(path);
        return path;
    }();
    return root;
}

void WriteAsset(std::string_view path, std::string_view bytes) {
    const fs::path file = AssetRoot() / path;
    fs::create_directories(file.parent_path());
    {
        // The inner scope closes the stream before the cache is emptied.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Broken("cannot write an asset");
        }
    }
    eng::Assets::ClearCache();
}

void Broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace rwfuzz
