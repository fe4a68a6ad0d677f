/*
 * Keeps one process-wide avatar list that each access reaches through State, which first drops a
 * list belonging to an earlier engine.
 */
#include "core/AvatarManager.h"

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"

namespace rw::core {

namespace {

struct AvatarState {
    uint64_t engineSerial = 0;
    std::unique_ptr<std::vector<AvatarTexture>> list;
};

AvatarState& State() {
    static AvatarState s;
    // With no current engine the list is left as it is; only a different serial resets it.
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s.engineSerial = eng::Engine::Current().Serial();
        s.list.reset();
    }
    return s;
}

} // namespace

void AvatarManager::addAvatarToArray(const std::string& userName, eng::TextureId texture) {
    auto& s = State();
    if (!s.list) {
        s.list = std::make_unique<std::vector<AvatarTexture>>();
    }
    s.list->push_back({texture, userName});
}

std::optional<eng::TextureId> AvatarManager::getAvatarByName(const std::string& userName) {
    auto& s = State();
    if (!s.list) {
        return std::nullopt;
    }
    // Searches in insertion order, so an earlier entry hides later ones of the same name.
    for (const auto& avatar : *s.list) {
        if (avatar.name == userName) {
            return avatar.texture;
        }
    }
    return std::nullopt;
}

// The pointer dangles once State resets the list for a new engine, so fetch it afresh.
std::vector<AvatarTexture>* AvatarManager::avatarArr() {
    return State().list.get();
}

} // namespace rw::core
