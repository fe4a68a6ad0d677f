#pragma once
// A cache of sprite atlases, each an XML frame list (a text asset) beside its texture at the
// same asset path ("Sprites/Atlases/icons" is "icons.xml" and "icons.png"); the format is in
// docs/data-formats.md.
//
// The file counts y from the top of the texture; frames keep it from the bottom edge, so a
// frame's rect.y is H - y - h. Sprites are made with the engine's top-left rectangles again.
// An atlas is parsed once and kept for the cache's lifetime; an atlas with an unreadable
// frame, a missing text or texture, or another root element is not kept, so the next request
// reads the file again. The problems are plain log lines.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace rw::core {

// The engine's sprite alignment numbering.
enum class SpriteAlignment : int {
    Center = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    LeftCenter = 4,
    RightCenter = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    Custom = 9,
};

class SpriteFrameData {
public:
    std::array<float, 4> border{}; // always zero
    std::string name;
    eng::Vec2 pivot;
    eng::Rect rect; // texture pixels, y from the bottom edge
};

class AtlasData {
public:
    eng::TextureId texture;
    std::unordered_map<std::string, SpriteFrameData> frames;
};

class AtlasFramesCache {
public:
    static constexpr std::string_view BadRootText = "XML needs to have a 'TextureAtlas' root node!";
    static constexpr std::string_view BadChildText = "Child nodes should be named 'sprite' !";
    // "AtlasFramesCache: Error loading <path> atlas!"
    static constexpr std::string_view LoadErrorText = "AtlasFramesCache: Error loading <";
    // "AtlasFramesCache: atlas <path> doesn't contains <frame> sprite!"
    static constexpr std::string_view MissingFrameText = "> doesn't contains <";

    // The cached atlas (parsed with centred pivots when first asked), or null after a log line.
    // The pointer stays valid for the cache's lifetime.
    const AtlasData* GetAtlas(const std::string& path);
    // A new sprite of the frame on every call, or null (no atlas, or no such frame: logged).
    std::shared_ptr<eng::Sprite> CreateSpriteFromAtlas(const std::string& path, const std::string& frameName);
    bool ContainsFrame(const std::string& path, const std::string& frameName);
    void PreloadAtlasFrames(const std::string& path);

private:
    void LoadAtlas(const std::string& path, SpriteAlignment alignment);
    static eng::Vec2 GetPivotValue(SpriteAlignment alignment);

    std::unordered_map<std::string, AtlasData> _atlases;
};

} // namespace rw::core
