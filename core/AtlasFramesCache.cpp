/*
 * Parses XML frame lists into cached atlases and makes sprites from their frames. Every public
 * lookup goes through GetAtlas, which calls LoadAtlas and then searches the map, so a failed load
 * shows up simply as a missing entry. LoadAtlas flips each frame's y to count from the bottom
 * edge, and CreateSpriteFromAtlas flips it back; the two formulas must stay inverse to each other.
 */
#include "core/AtlasFramesCache.h"

#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::core {

namespace {

// Accepts only a complete decimal int. from_chars skips no leading spaces and takes no plus sign,
// and the end check rejects trailing text: "-3" passes, while "12px", "1.5", an empty value or one
// too large for int throws. LoadAtlas catches the exception for each sprite.
int ReadInt(const pugi::xml_node& node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        throw std::runtime_error(eng::Cat("missing attribute '", attribute, "'"));
    }
    std::string_view text = a.value();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw std::runtime_error(eng::Cat("attribute '", attribute, "' is not an integer: \"", text, "\""));
    }
    return value;
}

} // namespace

// Pivots are fractions of the frame with y pointing up, so the top edge is 1. Custom has no case
// of its own and falls to the default, the bottom-left corner.
eng::Vec2 AtlasFramesCache::GetPivotValue(SpriteAlignment alignment) {
    switch (alignment) {
    case SpriteAlignment::Center:
        return {0.5f, 0.5f};
    case SpriteAlignment::TopLeft:
        return {0.0f, 1.0f};
    case SpriteAlignment::TopCenter:
        return {0.5f, 1.0f};
    case SpriteAlignment::TopRight:
        return {1.0f, 1.0f};
    case SpriteAlignment::LeftCenter:
        return {0.0f, 0.5f};
    case SpriteAlignment::RightCenter:
        return {1.0f, 0.5f};
    case SpriteAlignment::BottomLeft:
        return {0.0f, 0.0f};
    case SpriteAlignment::BottomCenter:
        return {0.5f, 0.0f};
    case SpriteAlignment::BottomRight:
        return {1.0f, 0.0f};
    default:
        return {0.0f, 0.0f};
    }
}

void AtlasFramesCache::LoadAtlas(const std::string& path, SpriteAlignment alignment) {
    // The first successful load fixes the pivots; a later call with another alignment returns here
    // without changing them.
    if (_atlases.count(path)) {
        return;
    }
    // Missing or malformed text is logged by the asset store; the atlas is simply not kept.
    std::shared_ptr<pugi::xml_document> doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return;
    }
    // Filled locally and moved into the map only at the end, so an early return or a bad frame
    // never leaves a partial atlas in the cache.
    AtlasData atlas;
    pugi::xml_node root = doc->document_element();
    // Without a root element the node is empty and its name is "", so that case is caught here
    // too.
    if (std::string_view(root.name()) != "TextureAtlas") {
        eng::Log::Info(BadRootText);
        return;
    }
    atlas.texture = eng::Textures::Get(path);
    const eng::TextureInfo* info = eng::Textures::Info(atlas.texture);
    if (!info || info->placeholder) {
        return; // frames cut from a placeholder would show the wrong picture
    }
    const int height = info->height;
    const eng::Vec2 pivot = GetPivotValue(alignment);
    bool failed = false;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "sprite") {
            // A foreign child is logged and skipped without setting failed, so it does not keep
            // the atlas out of the cache.
            eng::Log::Info(BadChildText);
            continue;
        }
        try {
            const int w = ReadInt(node, "w");
            const int h = ReadInt(node, "h");
            const int x = ReadInt(node, "x");
            const int y = ReadInt(node, "y");
            pugi::xml_attribute n = node.attribute("n");
            if (!n) {
                throw std::runtime_error("missing attribute 'n'");
            }
            SpriteFrameData frame;
            frame.name = n.value();
            frame.pivot = pivot;
            // With a texture 256 high, y = 10 and h = 32 give 256 - 32 - 10 = 214, the distance
            // from the bottom edge to the frame's lower side.
            frame.rect = {static_cast<float>(x), static_cast<float>(height - h - y), static_cast<float>(w),
                          static_cast<float>(h)};
            // emplace keeps the first frame of a name; a duplicate throws and so rejects the whole
            // atlas.
            if (!atlas.frames.emplace(frame.name, frame).second) {
                throw std::runtime_error(eng::Cat("frame name \"", frame.name, "\" is already present"));
            }
        } catch (const std::exception& e) {
            eng::Log::Info(eng::Cat("AtlasFramesCache: ", path, ": sprite ", e.what()));
            // The loop goes on after a bad sprite, so one load logs a problem for every faulty
            // sprite.
            failed = true;
        }
    }
    if (!failed) {
        _atlases.emplace(path, std::move(atlas));
    }
}

const AtlasData* AtlasFramesCache::GetAtlas(const std::string& path) {
    LoadAtlas(path, SpriteAlignment::Center);
    auto it = _atlases.find(path);
    if (it == _atlases.end()) {
        eng::Log::Info(eng::Cat(LoadErrorText, path, "> atlas!"));
        return nullptr;
    }
    // Pointers to unordered_map elements survive rehashing, and no entry is erased, so loading
    // further atlases does not invalidate this one.
    return &it->second;
}

std::shared_ptr<eng::Sprite> AtlasFramesCache::CreateSpriteFromAtlas(const std::string& path,
                                                                     const std::string& frameName) {
    const AtlasData* atlas = GetAtlas(path);
    if (!atlas) {
        return nullptr;
    }
    auto it = atlas->frames.find(frameName);
    if (it == atlas->frames.end()) {
        eng::Log::Info(eng::Cat("AtlasFramesCache: atlas <", path, MissingFrameText, frameName, "> sprite!"));
        return nullptr;
    }
    const SpriteFrameData& frame = it->second;
    const eng::TextureInfo* info = eng::Textures::Info(atlas->texture);
    const float height = info ? static_cast<float>(info->height) : 0.0f;
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->texture = atlas->texture;
    // Back to the engine's top-left rectangles, so the same pixels are drawn.
    sprite->rect = {frame.rect.x, height - frame.rect.y - frame.rect.height, frame.rect.width,
                    frame.rect.height};
    sprite->pivot = frame.pivot;
    sprite->name = frame.name;
    return sprite;
}

// May load the atlas as a side effect. Unlike CreateSpriteFromAtlas, it logs nothing when only the
// frame is missing.
bool AtlasFramesCache::ContainsFrame(const std::string& path, const std::string& frameName) {
    const AtlasData* atlas = GetAtlas(path);
    return atlas && atlas->frames.count(frameName) != 0;
}

void AtlasFramesCache::PreloadAtlasFrames(const std::string& /*path*/) {}

} // namespace rw::core
