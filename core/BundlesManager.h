#pragma once
// Loads the bundles that ship in "Bundles/" of the game's data (AssetBundlePackage) and keeps
// one table of loaded bundles and one of fetches in progress, both keyed by the lower-cased
// bundle name: requests for one bundle that overlap share a single fetch, and UnloadBundle
// accepts the name in any letter case, as GetBundle does.
//
// The first GetBundle, LoadAsset or LoadLevelAsync initialises the package. An operation that
// starts while that initialisation runs waits for it rather than starting another, so the
// package is set up once. All operations run as routines on this component (main thread);
// their tasks complete in a later frame, or end with the error raised inside the package.
// A loaded bundle stays loaded until UnloadBundle names it or Dispose; Dispose keeps the
// loader initialised, and later fetches then fail one by one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/AssetBundle.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"

namespace rw::core {

class BundlesManager : public Singleton<BundlesManager> {
public:
    // Error lines.
    static constexpr std::string_view FailedAssetBundleText = "Failed to load AssetBundle! Name="; // + name
    static constexpr std::string_view FailedBundleText = "Failed to load bundle";
    // The asset-store folder the bundles ship in.
    static constexpr const char* BundlesFolder = "Bundles";

    using BundleTask = AssetTask<std::shared_ptr<AssetBundle>>;

    // Gives the bundle, or null after logging FailedAssetBundleText with the name as given.
    BundleTask GetBundle(std::string bundleName);
    // Gives the bundle's asset of that name and type (see AssetBundle::LoadAsset), or null.
    template <typename T>
    AssetTask<std::shared_ptr<T>> LoadAsset(std::string bundleName, std::string assetName);
    void UnloadBundle(std::string_view bundleName);
    // Gives the package's scene-loading operation (null when the scene cannot be loaded).
    AssetTask<std::shared_ptr<eng::AsyncOperation>> LoadLevelAsync(std::string bundleName,
                                                                   std::string sceneName, SceneLoadMode mode);
    void Dispose();

    bool IsInitialized() const { return _init; }
    // Whether a bundle is held under this exact key.
    bool IsLoaded(std::string_view key) const { return _assetBundles.count(std::string(key)) != 0; }

private:
    AssetTask<bool> Init();
    eng::Routine InitRoutine(AssetTask<bool> out);
    eng::Routine GetBundleRoutine(std::string bundleName, BundleTask out);
    template <typename T>
    eng::Routine LoadAssetRoutine(std::string bundleName, std::string assetName,
                                  AssetTask<std::shared_ptr<T>> out);
    eng::Routine LoadLevelRoutine(std::string bundleName, std::string sceneName, SceneLoadMode mode,
                                  AssetTask<std::shared_ptr<eng::AsyncOperation>> out);

    std::unordered_map<std::string, std::shared_ptr<AssetBundle>> _assetBundles;
    std::unordered_map<std::string, BundleTask> _loadingAssetBundles;
    bool _init = false;
    std::unique_ptr<AssetBundlePackage> _package;
    std::optional<AssetTask<bool>> _initTask; // the initialisation running now, if any
};

template <typename T>
AssetTask<std::shared_ptr<T>> BundlesManager::LoadAsset(std::string bundleName, std::string assetName) {
    AssetTask<std::shared_ptr<T>> out;
    StartCoroutine(LoadAssetRoutine<T>(std::move(bundleName), std::move(assetName), out));
    return out;
}

template <typename T>
eng::Routine BundlesManager::LoadAssetRoutine(std::string bundleName, std::string assetName,
                                              AssetTask<std::shared_ptr<T>> out) {
    try {
        if (!_init) {
            AssetTask<bool> init = Init();
            co_await init.Wait();
            init.Result();
        }
        BundleTask bundleTask = GetBundle(bundleName);
        co_await bundleTask.Wait();
        std::shared_ptr<AssetBundle> bundle = bundleTask.Result();
        if (!bundle) {
            eng::Log::Error(FailedBundleText);
            out.SetResult(nullptr);
            co_return;
        }
        out.SetResult(bundle->LoadAsset<T>(assetName));
    } catch (...) {
        out.SetError(std::current_exception());
    }
}

} // namespace rw::core
