/*
 * Hands out texture ids from one process-wide store. Get, Placeholder and FromPixels each build a
 * TextureInfo and pass it to Add, which issues the id; the first two look in their own map
 * beforehand, so a repeated request returns the id already made. Info turns an id back into its
 * record, and Clear empties the store while moving the id base forward.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

struct Store {
    // Index = id value - 1 - base: ids keep growing across Clear, so a stale id never names a
    // texture loaded later.
    std::deque<TextureInfo> textures; // a deque keeps Info pointers valid as textures are added
    uint32_t base = 0;
    std::map<std::string, TextureId, std::less<>> byPath;       // Get
    std::map<std::string, TextureId, std::less<>> placeholders; // "name WxH"
    uint64_t generation = 1;
};

Store& TheStore() {
    static Store store;
    return store;
}

TextureId Add(TextureInfo info) {
    Store& s = TheStore();
    s.textures.push_back(std::move(info));
    // Taken after the push, so the first id is base + 1 and 0 stays free for no texture. With
    // three textures the ids are 1 to 3; after Clear the base is 3 and the next id is 4.
    return TextureId{s.base + static_cast<uint32_t>(s.textures.size())};
}

// The dot must come after the last slash: "a/b.jpg" has an extension, "a.b/c" has none.
bool HasExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

} // namespace

TextureId Textures::Get(std::string_view path) {
    Store& s = TheStore();
    // "x.png" and "x" are one texture.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png") {
        path.remove_suffix(4);
    }
    if (auto it = s.byPath.find(path); it != s.byPath.end()) {
        return it->second;
    }
    std::string file = HasExtension(path) ? std::string(path) : Cat(path, ".png");
    TextureInfo info;
    info.name = std::string(path);
    if (Assets::Exists(file)) {
        if (auto resolved = Assets::ResolvePath(file)) {
            int w = 0, h = 0;
            if (ReadPngSize(*resolved, w, h)) {
                info.file = *resolved;
                info.width = w;
                info.height = h;
            } else {
                Log::Error(Cat(UnreadableText, path));
            }
        }
    } else {
        Log::Warning(Cat(MissingText, path));
    }
    // An empty file marks a failed lookup. The placeholder is stored under the path like a real
    // texture, so the next Get finds it and logs nothing.
    if (info.file.empty()) {
        info.placeholder = true;
        info.width = info.height = kPlaceholderSize;
    }
    TextureId id = Add(std::move(info));
    s.byPath.emplace(std::string(path), id);
    return id;
}

TextureId Textures::Placeholder(std::string_view name, int width, int height) {
    Store& s = TheStore();
    // Clamped before the key is built, so requests for 0 x 0 and 1 x 1 share one entry.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::string key = Cat(name, ' ', width, 'x', height);
    if (auto it = s.placeholders.find(key); it != s.placeholders.end()) {
        return it->second;
    }
    TextureInfo info;
    info.name = std::string(name);
    info.width = width;
    info.height = height;
    info.placeholder = true;
    TextureId id = Add(std::move(info));
    s.placeholders.emplace(key, id);
    return id;
}

TextureId Textures::FromPixels(std::string_view name, Image pixels) {
    if (pixels.empty()) {
        pixels = Image(1, 1);
    }
    TextureInfo info;
    info.name = std::string(name);
    // The size is read before the pixels are moved into the shared image.
    info.width = pixels.width;
    info.height = pixels.height;
    info.pixels = std::make_shared<const Image>(std::move(pixels));
    return Add(std::move(info));
}

const TextureInfo* Textures::Info(TextureId id) {
    const Store& s = TheStore();
    // Rejects 0, ids from before the last Clear and ids not yet issued.
    if (id.value <= s.base || id.value - s.base > s.textures.size()) {
        return nullptr;
    }
    return &s.textures[id.value - s.base - 1];
}

int Textures::Count() {
    return static_cast<int>(TheStore().textures.size());
}

void Textures::Clear() {
    Store& s = TheStore();
    // Must come before the clear, while the deque still knows how many ids were used.
    s.base += static_cast<uint32_t>(s.textures.size());
    s.textures.clear();
    s.byPath.clear();
    s.placeholders.clear();
    ++s.generation;
}

uint64_t Textures::Generation() {
    return TheStore().generation;
}

} // namespace eng
