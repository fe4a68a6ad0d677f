#pragma once
// Asset bundles shipped with the game, and the package that fetches them.
//
// A bundle is a folder "<base>/<name>/" of the asset store (the base is "Bundles"); its assets
// are the regular files directly inside it, addressed by file name without the extension
// (docs/data-formats.md). Bundle names on disk are lower case, because the loader above asks
// for lower-cased names.
//
// The package works as a platform service would: Initialize and FetchBundle answer one frame
// later through an AssetTask, so callers that ask in the same frame see each other's pending
// work. Its routines run on a host component and end with it; an AssetTask whose routine was
// ended that way stays not done.
//
// Unloading a bundle with its objects drops the bundle's own references to what it loaded and
// makes later loads from it give nothing; objects a caller still holds stay valid (they are
// shared), so nothing is freed under a caller.
//
// Main thread only.

#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace rw::core {

// The result of an operation that completes in a later frame. Copies share one state.
template <typename T> class AssetTask {
public:
    AssetTask() : _state(std::make_shared<State>()) {}

    bool IsDone() const { return _state->done; }
    bool IsFaulted() const { return _state->done && _state->error != nullptr; }
    // The value; rethrows the error the operation ended with.
    const T& Result() const {
        if (_state->error) {
            std::rethrow_exception(_state->error);
        }
        return _state->value;
    }
    // For a routine: co_await task.Wait();
    eng::WaitUntil Wait() const {
        auto state = _state;
        return eng::WaitUntil{[state] { return state->done; }};
    }

    void SetResult(T value) const {
        _state->value = std::move(value);
        _state->done = true;
    }
    void SetError(std::exception_ptr error) const {
        _state->error = std::move(error);
        _state->done = true;
    }

private:
    struct State {
        bool done = false;
        T value{};
        std::exception_ptr error;
    };
    std::shared_ptr<State> _state;
};

// A template held by a bundle; instantiate it like any template.
struct BundleTemplate {
    std::string path; // asset-store path of the template file
    eng::GameObject* Instantiate(eng::GameObject* parent = nullptr) const;
};

enum class SceneLoadMode { Single, Additive };

class AssetBundle {
public:
    AssetBundle(std::string name, std::string folder, std::map<std::string, std::vector<std::string>> files);

    const std::string& name() const { return _name; }
    // Asset-store path of the bundle's folder.
    const std::string& folder() const { return _folder; }
    bool IsLoaded() const { return _loaded; }
    bool Contains(std::string_view assetName) const { return _files.find(assetName) != _files.end(); }

    // The asset of that name and type, or null when the bundle holds none (or was unloaded).
    // Types: std::string (text), nlohmann::json, pugi::xml_document, eng::Sprite (a whole
    // ".png"), BundleTemplate (an ".xml" template). A second load gives the same object.
    template <typename T> std::shared_ptr<T> LoadAsset(std::string_view assetName);

private:
    friend class AssetBundlePackage;
    void Unload(bool unloadAllObjects);
    // File name of the asset in the bundle: the ".png" for an image, else the first text file
    // in the asset store's extension order. Empty when there is none.
    std::string FileFor(std::string_view assetName, bool image) const;
    std::shared_ptr<std::string> ReadText(std::string_view assetName) const;
    template <typename T> std::shared_ptr<T> Build(std::string_view assetName) const;

    std::string _name;
    std::string _folder;
    std::map<std::string, std::vector<std::string>, std::less<>> _files; // asset name -> files
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> _objects;
    bool _loaded = true;
};

template <> std::shared_ptr<std::string> AssetBundle::Build<std::string>(std::string_view) const;
template <> std::shared_ptr<nlohmann::json> AssetBundle::Build<nlohmann::json>(std::string_view) const;
template <>
std::shared_ptr<pugi::xml_document> AssetBundle::Build<pugi::xml_document>(std::string_view) const;
template <> std::shared_ptr<eng::Sprite> AssetBundle::Build<eng::Sprite>(std::string_view) const;
template <> std::shared_ptr<BundleTemplate> AssetBundle::Build<BundleTemplate>(std::string_view) const;

template <typename T> std::shared_ptr<T> AssetBundle::LoadAsset(std::string_view assetName) {
    if (!_loaded) {
        return nullptr;
    }
    auto key = std::make_pair(std::string(assetName), std::type_index(typeid(T)));
    if (auto it = _objects.find(key); it != _objects.end()) {
        return std::static_pointer_cast<T>(it->second);
    }
    std::shared_ptr<T> object = Build<T>(assetName);
    if (object) {
        _objects.emplace(std::move(key), object);
    }
    return object;
}

// The package's manager object: set a base location, initialise, fetch a bundle by name,
// unload bundles with their objects, load a scene from a bundle, dispose.
class AssetBundlePackage {
public:
    // Info lines; tests count them to see how often the package was asked.
    // "[Bundles] Package initialised: <n> bundles in <base>"
    static constexpr std::string_view InitialisedText = "[Bundles] Package initialised: ";
    // "[Bundles] Fetching bundle <name>"
    static constexpr std::string_view FetchingText = "[Bundles] Fetching bundle ";
    // Error: "[Bundles] Scene <scene> not found in bundle <bundle>"
    static constexpr std::string_view SceneNotFoundText = "not found in bundle";

    // host runs the package's routines; baseLocation is a folder of the asset store.
    AssetBundlePackage(eng::Component* host, std::string baseLocation);

    const std::string& baseLocation() const { return _shared->baseLocation; }

    // Gives whether the base folder exists; fetches made before it completes give nothing.
    AssetTask<bool> Initialize();
    // Gives the bundle of exactly this name, or null (no such folder, a name that is not a
    // single plain folder name, not initialised, disposed). A bundle already loaded is given
    // again as the same object.
    AssetTask<std::shared_ptr<AssetBundle>> FetchBundle(std::string name);
    void UnloadBundle(const std::shared_ptr<AssetBundle>& bundle, bool unloadAllObjects);
    void UnloadAllBundles(bool unloadAllObjects);
    // Single: the engine's registered scene of that name, loaded in the background.
    // Additive: the bundle's template of that name, built into the current scene.
    // Gives the scene-loading operation, or null (logged) when the bundle or scene is missing.
    AssetTask<std::shared_ptr<eng::AsyncOperation>> LoadScene(std::string bundleName, std::string sceneName,
                                                              SceneLoadMode mode);
    void Dispose();
    bool IsDisposed() const { return _shared->disposed; }

private:
    struct Shared {
        std::string baseLocation;
        bool initialised = false;
        bool disposed = false;
        std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> loaded;
    };
    static eng::Routine InitializeRoutine(std::shared_ptr<Shared> shared, AssetTask<bool> out);
    static eng::Routine FetchRoutine(std::shared_ptr<Shared> shared, std::string name,
                                     AssetTask<std::shared_ptr<AssetBundle>> out);
    static eng::Routine LoadSceneRoutine(std::shared_ptr<Shared> shared, std::string bundleName,
                                         std::string sceneName, SceneLoadMode mode,
                                         AssetTask<std::shared_ptr<eng::AsyncOperation>> out);
    static std::shared_ptr<AssetBundle> Open(const Shared& shared, const std::string& name);

    eng::Handle<eng::Component> _host;
    std::shared_ptr<Shared> _shared;
};

} // namespace rw::core
