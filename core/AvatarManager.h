#pragma once
// Avatar pictures looked up by user name. The list lives as long as the running engine (a new
// engine, as every test builds, starts with none); it exists only once a picture was added.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace rw::core {

// A texture with the name it is found by; the engine's texture store keeps names fixed, so
// the name given to a picture lives here.
struct AvatarTexture {
    eng::TextureId texture;
    std::string name;
};

class AvatarManager {
public:
    // Appends the picture under that name, even when the name is already listed.
    static void addAvatarToArray(const std::string& userName, eng::TextureId texture);
    // The first picture added under exactly this name, or nothing.
    static std::optional<eng::TextureId> getAvatarByName(const std::string& userName);

    // Null until the first picture is added.
    static std::vector<AvatarTexture>* avatarArr();
};

} // namespace rw::core
