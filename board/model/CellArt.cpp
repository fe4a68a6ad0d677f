#include "board/model/CellArt.h"

#include <cstdint>

#include "board/model/MatchAnimFabrik.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace rw::board::CellArt {

namespace {

// The root object if one exists; a cell never creates it. The look-up walks every component,
// and a board asks for art once per piece, so the answer is kept while the root lives, and a
// miss is kept for the rest of the frame.
rw::core::GameManager* Root() {
    if (!eng::Engine::HasCurrent() || rw::core::GameManager::IsQuitting())
        return nullptr;
    struct Memo {
        uint64_t engineSerial = 0;
        eng::Handle<rw::core::GameManager> root;
        long long missFrame = -1;
    };
    static Memo memo;
    eng::Engine& engine = eng::Engine::Current();
    if (memo.engineSerial != engine.Serial())
        memo = Memo{engine.Serial(), {}, -1};
    if (rw::core::GameManager* root = memo.root.Get())
        return root;
    const long long frame = engine.time().frameCount;
    if (memo.missFrame == frame)
        return nullptr;
    memo.root = engine.FindObjectOfType<rw::core::GameManager>(true);
    if (!memo.root)
        memo.missFrame = frame;
    return memo.root.Get();
}

} // namespace

MatchPrefabsCache* Cache() {
    rw::core::GameManager* gm = Root();
    return gm ? gm->PrefabsCache.Get() : nullptr;
}

int CurrentLevelNumber() {
    rw::core::GameManager* gm = Root();
    return gm && gm->hooks.currentLevelNumber ? gm->hooks.currentLevelNumber() : 0;
}

eng::GameObject* InstantiateInventoryItem(rw::profile::ItemType item, eng::GameObject* parent) {
    return MatchAnimFabrik::InstantiateInventoryItem(item, parent);
}

} // namespace rw::board::CellArt
