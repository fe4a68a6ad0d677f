#pragma once
// The scene template cache: one UIPrefabCache component per scene that has windows, configured
// with the scene's UIPrefabsCacheSO (window templates, other templates, sprites and sounds).
// Windows, pop-ups, rewards and effects of every subsystem create their objects from these
// templates through GameManager::Instance()->projectHelper->prefabCacheLoader.
//
// When the component is created (Awake) it registers itself and its asset with the root
// object's ProjectCoreHelper, replacing the previous scene's, then has the sound player load
// the scene's sounds (which reads them through the registration, hence that order), then
// indexes the asset. Give it its asset when adding it (the constructor takes it), so the asset
// is there when Awake runs. Lookups that find nothing give nullptr, with no log.
//
// The asset file (XML, e.g. "Data/UIPrefabs/MainMenu"):
//   <UIPrefabsCache>
//     <staticWindow template="Prefabs/UI/Windows/LanguageSelectWindow"/>
//     <prefab template="Prefabs/UI/QuestWindow"/>
//     <sprite name="gold" path="Sprites/UI/gold"/>
//     <sound name="button_click" path="Sounds/button_click"/>
//   </UIPrefabsCache>
// A template's name is the last segment of its path. A static window is indexed under the
// form id of its window controller; a template without one is skipped.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace rw::core {

// A picture or a sound clip of the cache, by name and asset path (the render and audio
// libraries load them by path).
struct CachedAsset {
    std::string name;
    std::string path;
};

struct UIPrefabsCacheSO {
    std::vector<std::shared_ptr<const eng::Template>> staticWindows;
    std::vector<std::shared_ptr<const eng::Template>> prefabs;
    std::vector<CachedAsset> sprites;
    std::vector<CachedAsset> sounds;

    // Reads the asset file; nullptr when it is missing or malformed (the asset store logs it).
    // A listed template that cannot be loaded is left out (the template store logs it).
    static std::shared_ptr<UIPrefabsCacheSO> Load(std::string_view path);
};

// Named frame sequences of the tutorial animations.
struct TutorialsSOAnimate {
    struct Entry {
        std::string name;
        std::vector<std::string> frames; // sprite asset paths
    };
    std::vector<Entry> tutorials_name;
};

class UIPrefabCache : public eng::Component {
public:
    // The form id of a template's window controller, or nothing when it carries none. The
    // default takes the first component (root first, then its descendants in order) that sets
    // a "FormID" property, read as a number or a FORM_ID member name; the window library may
    // install a stricter one.
    using FormIdResolver = std::function<std::optional<UIConsts::FORM_ID>(const eng::Template&)>;
    static void SetWindowFormIdResolver(FormIdResolver resolver);
    static std::optional<UIConsts::FORM_ID> DefaultWindowFormId(const eng::Template& tmpl);

    explicit UIPrefabCache(std::shared_ptr<const UIPrefabsCacheSO> asset = nullptr,
                           std::shared_ptr<const TutorialsSOAnimate> frames = nullptr)
        : prefabsCache(std::move(asset)), tutorialFrames(std::move(frames)) {}

    std::shared_ptr<const UIPrefabsCacheSO> prefabsCache;
    std::shared_ptr<const TutorialsSOAnimate> tutorialFrames;

    // The template named by the path's last segment (text after the last "/").
    std::shared_ptr<const eng::Template> Load(std::string_view path) const;
    std::shared_ptr<const eng::Template> GetStaticWindowPrefab(UIConsts::FORM_ID id) const;
    const CachedAsset* GetSprite(std::string_view name) const;
    const CachedAsset* GetSound(std::string_view name) const;
    const std::vector<std::string>* GetTutorialFrames(std::string_view framesId) const;

    static std::string_view LastSegment(std::string_view path);

protected:
    void Awake() override;

private:
    void Index();

    std::map<std::string, std::shared_ptr<const eng::Template>, std::less<>> _resourceCache;
    std::map<UIConsts::FORM_ID, std::shared_ptr<const eng::Template>> _staticWindows;
    std::map<std::string, CachedAsset, std::less<>> _sprites;
    std::map<std::string, CachedAsset, std::less<>> _sounds;
};

} // namespace rw::core
