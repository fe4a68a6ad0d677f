/*
 * Finds asset files below one root folder, reads them as text, XML or JSON, and caches the text.
 * Loads go through CachedText, which on a miss calls Resolve to check the path and search the
 * disk; ResolvePath and Exists use Resolve directly and leave the cache alone. Root, cache and
 * generation live in one static state, and SetRoot and ClearCache both empty the cache and advance
 * the generation. Failures are logged and returned as empty results.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct AssetsState {
    fs::path root;
    bool rootSet = false;
    std::unordered_map<std::string, std::string> textCache;
    // Starting at 1 lets a holder whose stored generation begins at 0 see itself as out of date on
    // its first comparison.
    uint64_t generation = 1;
};

// The state is built on the first call, so it is usable even from another static object's
// constructor.
AssetsState& State() {
    static AssetsState state;
    return state;
}

// Only paths that stay below the root are served; anything else is a broken or hostile data
// file, so it is reported as an error rather than as a missing asset.
bool IsSafe(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        return false;
    }
    if (!path.empty() && path.front() == '/') {
        return false;
    }
    size_t start = 0;
    // Whole components are compared: "a/../b" is refused, while "a..b" is an ordinary name. Using
    // <= also admits the empty component after a trailing slash, where substr at the very end is
    // still valid.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool CheckSafe(std::string_view path) {
    if (IsSafe(path)) {
        return true;
    }
    // An embedded NUL would cut the log line short, so show it.
    std::string shown;
    for (char c : path) {
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    Log::Error(Cat(Assets::UnsafePathText, shown));
    return false;
}

bool IsFile(const fs::path& p) {
    // The error_code overload makes an unreadable or broken path count as "not a file" instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Assumes a safe path; no logging.
std::optional<fs::path> Find(std::string_view path) {
    // An empty path would otherwise go on to match files named just ".xml" or ".json" in the root.
    if (path.empty()) {
        return std::nullopt;
    }
    const fs::path& root = Assets::Root();
    std::string relative(path);
    fs::path exact = root / relative;
    if (IsFile(exact)) {
        return exact;
    }
    for (std::string_view ext : Assets::Extensions) {
        // The extension is appended, not substituted, so "Maps/a.b" tries "Maps/a.b.xml" and not
        // "Maps/a.xml".
        fs::path candidate = root / (relative + std::string(ext));
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Resolve(std::string_view path, bool warnIfMissing) {
    // A refused path is logged as an error even when warnIfMissing is false, so Exists is quiet
    // only about missing files.
    if (!CheckSafe(path)) {
        return std::nullopt;
    }
    auto found = Find(path);
    if (!found && warnIfMissing) {
        Log::Warning(Cat(Assets::NotFoundText, path));
    }
    return found;
}

// The cached text of an asset, loading it on first use; null when it cannot be had (logged).
const std::string* CachedText(std::string_view path) {
    auto& cache = State().textCache;
    std::string key(path);
    // The hit comes before the path check, which is sound because only paths that passed Resolve
    // are ever inserted.
    if (auto it = cache.find(key); it != cache.end()) {
        return &it->second;
    }
    auto file = Resolve(path, true);
    if (!file) {
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error(Cat(Assets::ReadFailedText, path));
        return nullptr;
    }
    std::ostringstream read;
    read << in.rdbuf();
    std::string text = std::move(read).str();
    // Later insertions do not move map elements, so the returned pointer holds until ClearCache or
    // SetRoot empties the cache.
    return &cache.emplace(std::move(key), std::move(text)).first->second;
}

} // namespace

void Assets::SetRoot(fs::path root) {
    auto& s = State();
    s.root = std::move(root);
    s.rootSet = true;
    // Keys are relative paths, so texts kept from the old root would be served as if they came
    // from the new one.
    s.textCache.clear();
    ++s.generation;
}

const fs::path& Assets::Root() {
    auto& s = State();
    if (!s.rootSet) {
        s.root = FindDefaultRoot(nullptr);
        // The flag is separate from the path so that a search that found nothing is remembered
        // too, and not repeated on each lookup.
        s.rootSet = true;
    }
    return s.root;
}

bool Assets::IsRoot(const fs::path& folder) {
    return IsFile(folder / MarkerFile);
}

Assets::RootSearch Assets::SearchRoot(const char* argv0) {
    RootSearch search;
    // A variable set to an empty string counts as unset. Otherwise its folder is returned without
    // a marker check, and "looked" stays empty.
    if (const char* env = std::getenv(RootEnvironmentVariable); env && *env) {
        search.root = fs::path(env);
        return search;
    }
    std::error_code ec;
    fs::path exe;
    // A bare name was found through PATH and says nothing about where the file is.
    if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos) {
        // Resolving symbolic links makes the search start beside the real executable rather than
        // beside a link to it.
        fs::path p = fs::canonical(argv0, ec);
        if (!ec && IsFile(p)) {
            exe = p;
        }
    }
    if (exe.empty()) {
        fs::path p = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            exe = p;
        }
    }
    if (!exe.empty()) {
        fs::path dir = exe.parent_path();
        // Step 0 is the executable's own folder. For /opt/game/bin/run, both candidates under
        // /opt/game/bin are tried, then both under /opt/game, and so on upwards.
        for (int up = 0; up <= 4 && !dir.empty(); ++up) {
            for (const fs::path& candidate : {dir / "assets", dir / "share" / "runewick"}) {
                search.looked.push_back(candidate);
                if (IsRoot(candidate)) {
                    search.root = candidate;
                    return search;
                }
            }
            // The parent of "/" is "/" again, so without this stop the same candidates would be
            // tried and listed repeatedly.
            if (dir == dir.root_path()) {
                break;
            }
            dir = dir.parent_path();
        }
    }
#ifdef RUNEWICK_SOURCE_ASSETS
    // A developer's build also runs from wherever it was built to.
    search.looked.emplace_back(RUNEWICK_SOURCE_ASSETS);
    if (IsRoot(search.looked.back())) {
        search.root = search.looked.back();
    }
#endif
    return search;
}

fs::path Assets::FindDefaultRoot(const char* argv0) {
    return SearchRoot(argv0).root;
}

std::optional<fs::path> Assets::ResolvePath(std::string_view path) {
    return Resolve(path, true);
}

bool Assets::Exists(std::string_view path) {
    return Resolve(path, false).has_value();
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
    if (const std::string* text = CachedText(path)) {
        // The caller gets a copy, which outlives a later ClearCache.
        return *text;
    }
    return std::nullopt;
}

std::shared_ptr<pugi::xml_document> Assets::LoadXml(std::string_view path) {
    const std::string* text = CachedText(path);
    if (!text) {
        return nullptr;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer parses its own copy, so the cached text stays intact and each call yields an
    // independent document.
    pugi::xml_parse_result result = doc->load_buffer(text->data(), text->size());
    if (!result) {
        Log::Error(Cat(XmlParseErrorText, path, ": ", result.description(), " at offset ", result.offset));
        return nullptr;
    }
    return doc;
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view path) {
    const std::string* text = CachedText(path);
    if (!text) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(Cat(JsonParseErrorText, path, ": ", e.what()));
        return std::nullopt;
    }
}

std::vector<std::string> Assets::List(std::string_view folder) {
    std::vector<std::string> names;
    if (!CheckSafe(folder)) {
        return names;
    }
    fs::path dir = Root() / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Warning(Cat(NotFoundText, folder));
        return names;
    }
    // A read error part way ends the loop; the names gathered so far are still sorted and
    // returned, after one logged error.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name.front() != '.') {
            names.push_back(std::move(name));
        }
    }
    if (ec) {
        Log::Error(Cat(ReadFailedText, folder));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Assets::ClearCache() {
    State().textCache.clear();
    ++State().generation;
}

uint64_t Assets::CacheGeneration() {
    return State().generation;
}

} // namespace eng
