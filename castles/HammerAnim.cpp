/*
 * Collects a numbered run of sprites from the prefab cache once, then picks the one to show from
 * the time elapsed since the start. The clock runs whether or not sprites were found. When it
 * reaches Duration() the component destroys its own object.
 */
#include "castles/HammerAnim.h"

#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::castles {

namespace {

// The object lookup by name is used only when the manager, its helper or the helper's loader gives
// no cache. The result may be null, and Start then counts the first frame as missing.
rw::core::UIPrefabCache* SceneCache() {
    auto* gm = rw::core::GameManager::Instance();
    rw::core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    if (rw::core::UIPrefabCache* cache = helper ? helper->prefabCacheLoader.Get() : nullptr) {
        return cache;
    }
    eng::GameObject* o = eng::Engine::HasCurrent() ? eng::Engine::Current().Find("UIPrefabCache") : nullptr;
    return o ? o->GetComponent<rw::core::UIPrefabCache>() : nullptr;
}

} // namespace

void HammerAnimation::Start() {
    const rw::core::UIPrefabCache* cache = SceneCache();
    for (int n = 1; n <= frameCount; ++n) {
        const std::string name = framePrefix + std::to_string(n);
        const rw::core::CachedAsset* asset = cache ? cache->GetSprite(name) : nullptr;
        if (!asset) {
            rw::core::MissingArt::Report(rw::core::MissingArt::SceneSprite, name);
            // Drops the frames already loaded, so the animation is either whole or empty.
            _frames.clear();
            break;
        }
        _frames.push_back(eng::Sprite::FromTexture(asset->path));
    }
}

void HammerAnimation::Update() {
    _time += eng::Time::deltaTime();
    if (_time >= Duration()) {
        eng::Engine::Current().Destroy(&gameObject());
        return;
    }
    if (_frames.empty()) {
        return;
    }
    // With six frames of 0.08 seconds, a time of 0.5 gives 6, and 6 % 6 is frame 0 of the second
    // loop. The empty test above prevents a modulo by zero.
    const int frame = static_cast<int>(_time / frameTime) % static_cast<int>(_frames.size());
    if (frame != _shown) {
        _shown = frame;
        if (auto* renderer = gameObject().GetComponent<eng::SpriteRenderer>()) {
            renderer->sprite = _frames[static_cast<size_t>(frame)];
        }
    }
}

} // namespace rw::castles
