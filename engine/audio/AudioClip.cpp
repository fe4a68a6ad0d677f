/*
 * Turns asset paths into shared audio clips that hold a file's format and length, not its sound
 * data. A load strips the extension, looks in the cache, then probes the asset store for a file
 * under that name. A file that exists but cannot be read yields a generated placeholder, and a
 * missing one yields null unless the caller asked for a placeholder. The cache belongs to one
 * asset root and empties itself when it is next used under another.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <system_error>

#include "engine/audio/AudioFormats.h"
#include "engine/audio/AudioPlaceholder.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct Cache {
    fs::path root;                                            // the asset root the entries belong to
    // The transparent comparator lets a string_view be looked up without building a string first.
    std::map<std::string, ClipPtr, std::less<>> files;        // path without extension -> clip
    std::map<std::string, ClipPtr, std::less<>> placeholders; // "<kind> path"
};

Cache& TheCache() {
    static Cache cache;
    // The same relative path can name a different file under another root, so entries must not
    // outlive the root they came from.
    if (cache.root != Assets::Root()) {
        cache.files.clear();
        cache.placeholders.clear();
        cache.root = Assets::Root();
    }
    return cache;
}

// Ids start at 1, and the atomic counter keeps them distinct even when clips are made on several
// threads.
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Removes one known extension, matched case-sensitively. A path that is nothing but an extension
// is kept whole, so the key never becomes empty that way.
std::string_view StripExtension(std::string_view path) {
    for (std::string_view ext : AudioClips::Extensions) {
        if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext) {
            return path.substr(0, path.size() - ext.size());
        }
    }
    return path;
}

bool HasAudioExtension(const fs::path& file) {
    const std::string ext = file.extension().string();
    return std::any_of(AudioClips::Extensions.begin(), AudioClips::Extensions.end(),
                       [&ext](std::string_view e) { return ext == e; });
}

std::string LastPart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

float AudioClip::length() const {
    return static_cast<float>(exactLength());
}

// The channel count does not enter the division, so samples are counted per channel: 66150 at
// 44100 Hz give 1.5 seconds. A frequency of zero or less gives 0.
double AudioClip::exactLength() const {
    return _frequency > 0 ? static_cast<double>(_samples) / _frequency : 0.0;
}

ClipPtr AudioClip::Make(std::string path, fs::path file, ClipKind kind, int frequency, int channels,
                        int64_t samples) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    // The name must be taken before the next line moves the path away.
    clip->_name = LastPart(path);
    clip->_path = std::move(path);
    clip->_file = std::move(file);
    clip->_kind = kind;
    clip->_frequency = frequency;
    clip->_channels = channels;
    clip->_samples = std::max<int64_t>(0, samples);
    clip->_id = NextId();
    return clip;
}

// The cache key leaves out the kind, so a path already cached keeps the kind of its first load.
ClipPtr AudioClips::Load(std::string_view path, ClipKind kind) {
    const std::string_view key = StripExtension(path);
    Cache& cache = TheCache();
    if (auto it = cache.files.find(key); it != cache.files.end()) {
        return it->second;
    }
    // The extension the caller gave is tried first; without one, each in order.
    std::vector<std::string> tries;
    // A shorter key means the caller's path ended in a known extension.
    if (key.size() != path.size()) {
        tries.emplace_back(path);
    }
    for (std::string_view ext : Extensions) {
        tries.push_back(Cat(key, ext));
    }
    for (const std::string& candidate : tries) {
        if (!Assets::Exists(candidate)) {
            continue;
        }
        auto file = Assets::ResolvePath(candidate);
        if (!file) {
            continue;
        }
        ClipPtr clip;
        if (auto info = ReadAudioFileInfo(*file)) {
            clip = AudioClip::Make(std::string(key), *file, kind, info->frequency, info->channels,
                                   info->samples);
        } else {
            Log::Error(Cat(UnreadableText, candidate));
            clip = Placeholder(key, kind);
        }
        // A placeholder for an unreadable file is stored here too, so the error is logged once and
        // the file is not read again until the cache is emptied.
        cache.files.emplace(std::string(key), clip);
        return clip;
    }
    return nullptr; // missing clips are not cached: a file added later is found
}

// The fallback is not stored among the loaded files, so a later call probes the disk again and a
// file added meanwhile replaces the placeholder.
ClipPtr AudioClips::LoadOrPlaceholder(std::string_view path, ClipKind kind) {
    if (ClipPtr clip = Load(path, kind)) {
        return clip;
    }
    return Placeholder(path, kind);
}

ClipPtr AudioClips::Placeholder(std::string_view path, ClipKind kind) {
    const std::string_view key = StripExtension(path);
    Cache& cache = TheCache();
    // The generated length depends on the kind, so music and effect placeholders for one path are
    // separate entries.
    const std::string cacheKey = Cat(kind == ClipKind::Music ? "music " : "effect ", key);
    if (auto it = cache.placeholders.find(cacheKey); it != cache.placeholders.end()) {
        return it->second;
    }
    ClipPtr clip =
        AudioClip::Make(std::string(key), {}, kind, kPlaceholderRate, 1, PlaceholderSamples(key, kind));
    cache.placeholders.emplace(cacheKey, clip);
    return clip;
}

std::vector<ClipPtr> AudioClips::LoadFolder(std::string_view folder) {
    std::vector<ClipPtr> clips;
    std::string base(folder);
    // "sounds/" becomes "sounds", and an empty result means the asset root itself.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    // The asset store refuses unsafe paths; an asset path never climbs out of the root.
    if (base.find("..") != std::string::npos || (!base.empty() && base.front() == '/')) {
        Log::Error(Cat(Assets::UnsafePathText, folder));
        return clips;
    }
    const fs::path dir = Assets::Root() / base;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return clips;
    }
    std::vector<std::string> paths;
    // An error while walking ends the loop without throwing, and the paths gathered so far are
    // still loaded.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            if (it->is_directory(ec)) {
                // Skipping the entry alone would still let the walk descend into the hidden
                // folder.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file(ec) && HasAudioExtension(it->path())) {
            // Lexically: a root made of links to the real folders (the board harness builds
            // one) must still give paths under the root, not the links' targets.
            paths.push_back(it->path().lexically_relative(Assets::Root()).generic_string());
        }
    }
    // Directory order is unspecified, so sorting gives callers the same clip order on every
    // machine.
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) {
        if (ClipPtr clip = Load(p)) {
            clips.push_back(std::move(clip));
        }
    }
    return clips;
}

// Clips that callers still hold stay alive through their shared pointers, but the next load of the
// same path makes a new clip with a new id.
void AudioClips::ClearCache() {
    TheCache().files.clear();
    TheCache().placeholders.clear();
}

} // namespace eng
