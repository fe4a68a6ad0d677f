/*
 * Turns a scene's asset list into lookup tables and answers queries from them. The XML reader
 * builds the list, Awake publishes it and then indexes it by template name, form id, sprite name
 * and sound name. Until Awake has run, the lookups into those tables find nothing. The form id of
 * a static window comes from a process-wide resolver when one applies, otherwise from a search
 * through the template's nodes.
 */
#include "core/UIPrefabCache.h"

#include <charconv>

#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace rw::core {

namespace {

// The installed resolver with the serial of the engine that was current at installation. Serial 0
// means there was no engine then, and such a resolver applies under every engine.
struct ResolverState {
    uint64_t engineSerial = 0;
    UIPrefabCache::FormIdResolver resolver;
};

ResolverState& Resolver() {
    static ResolverState s;
    return s;
}

// Accepts a number only when the whole text is consumed: "12" gives id 12, while "12a" falls
// through to the name search. That search starts at -1, so a member with that value is found too.
std::optional<UIConsts::FORM_ID> FormIdText(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc{} && end == text.data() + text.size()) {
        return static_cast<UIConsts::FORM_ID>(value);
    }
    for (int id = -1; id < UIConsts::FORM_ID_COUNT; ++id) {
        if (EnumName(static_cast<UIConsts::FORM_ID>(id)) == text) {
            return static_cast<UIConsts::FORM_ID>(id);
        }
    }
    return std::nullopt;
}

// Depth-first, the node's own components before its children. The first "FormID" property decides
// for its node: if its text can't be read, that node's children are not searched, but the caller
// goes on to the next sibling.
std::optional<UIConsts::FORM_ID> FindFormId(const eng::Template::Node& node) {
    for (const auto& component : node.components) {
        for (const auto& property : component.properties) {
            if (property.name == "FormID") {
                return FormIdText(property.value);
            }
        }
    }
    for (const auto& child : node.children) {
        if (auto id = FindFormId(child)) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace

void UIPrefabCache::SetWindowFormIdResolver(FormIdResolver resolver) {
    Resolver().engineSerial = eng::Engine::HasCurrent() ? eng::Engine::Current().Serial() : 0;
    Resolver().resolver = std::move(resolver);
}

std::optional<UIConsts::FORM_ID> UIPrefabCache::DefaultWindowFormId(const eng::Template& tmpl) {
    return FindFormId(tmpl.root());
}

std::shared_ptr<UIPrefabsCacheSO> UIPrefabsCacheSO::Load(std::string_view path) {
    auto doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return nullptr;
    }
    auto asset = std::make_shared<UIPrefabsCacheSO>();
    for (pugi::xml_node node : doc->document_element().children()) {
        const std::string_view tag = node.name();
        if (tag == "staticWindow" || tag == "prefab") {
            // A template that fails to load is dropped here, so the lists hold no null entries and
            // Index can dereference each one.
            if (auto tmpl = eng::Templates::Load(node.attribute("template").value())) {
                (tag == "prefab" ? asset->prefabs : asset->staticWindows).push_back(std::move(tmpl));
            }
        } else if (tag == "sprite" || tag == "sound") {
            (tag == "sprite" ? asset->sprites : asset->sounds)
                .push_back({node.attribute("name").value(), node.attribute("path").value()});
        }
    }
    return asset;
}

// The result is a view into the caller's text, so it lives no longer than that text.
// "Prefabs/UI/QuestWindow" gives "QuestWindow"; a path without a slash is returned whole.
std::string_view UIPrefabCache::LastSegment(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void UIPrefabCache::Awake() {
    // Registration first: the sound player reads the sounds through it.
    if (GameManager* gm = GameManager::Instance()) {
        if (ProjectCoreHelper* helper = gm->projectHelper.Get()) {
            helper->prefabCacheLoader = this;
            helper->currentUIPrefabCache = prefabsCache;
        }
        if (gm->hooks.loadSounds) {
            gm->hooks.loadSounds();
        }
    }
    Index();
}

void UIPrefabCache::Index() {
    if (!prefabsCache) {
        return;
    }
    const ResolverState& r = Resolver();
    // A resolver installed under one engine is ignored once another is current, and the default
    // search takes over.
    const bool custom =
        r.resolver && (r.engineSerial == 0 ||
                       (eng::Engine::HasCurrent() && r.engineSerial == eng::Engine::Current().Serial()));
    // emplace keeps the first entry for a key, so of two templates with the same last segment the
    // earlier one in the asset wins. The same holds for form ids, sprites and sounds below.
    for (const auto& tmpl : prefabsCache->prefabs) {
        _resourceCache.emplace(std::string(LastSegment(tmpl->path())), tmpl);
    }
    for (const auto& tmpl : prefabsCache->staticWindows) {
        auto id = custom ? r.resolver(*tmpl) : DefaultWindowFormId(*tmpl);
        if (id) {
            _staticWindows.emplace(*id, tmpl);
        }
    }
    for (const auto& sprite : prefabsCache->sprites) {
        _sprites.emplace(sprite.name, sprite);
    }
    for (const auto& sound : prefabsCache->sounds) {
        _sounds.emplace(sound.name, sound);
    }
}

std::shared_ptr<const eng::Template> UIPrefabCache::Load(std::string_view path) const {
    auto it = _resourceCache.find(LastSegment(path));
    return it == _resourceCache.end() ? nullptr : it->second;
}

std::shared_ptr<const eng::Template> UIPrefabCache::GetStaticWindowPrefab(UIConsts::FORM_ID id) const {
    auto it = _staticWindows.find(id);
    return it == _staticWindows.end() ? nullptr : it->second;
}

// The pointer refers into the map, so it is valid only while this component lives.
const CachedAsset* UIPrefabCache::GetSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

const CachedAsset* UIPrefabCache::GetSound(std::string_view name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : &it->second;
}

const std::vector<std::string>* UIPrefabCache::GetTutorialFrames(std::string_view framesId) const {
    if (!tutorialFrames) {
        return nullptr;
    }
    for (const auto& entry : tutorialFrames->tutorials_name) {
        if (entry.name == framesId) {
            return &entry.frames;
        }
    }
    return nullptr;
}

} // namespace rw::core
