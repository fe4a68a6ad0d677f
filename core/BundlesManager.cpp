/*
 * Each public request makes a task, starts a routine that completes it and returns the task at
 * once, so callers wait on the task and not on the call. The routines share the package, the init
 * flag and the two tables. GetBundle looks first among the fetches in progress, then among the
 * loaded bundles, and asks the package only when both miss.
 */
#include "core/BundlesManager.h"

#include <algorithm>
#include <cctype>

namespace rw::core {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes. "UI_Shop" becomes "ui_shop".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

AssetTask<bool> BundlesManager::Init() {
    // A finished task is not reused. After a failed initialisation _init is still false, so the
    // next request gets past this test and starts a new attempt.
    if (_initTask && !_initTask->IsDone()) {
        return *_initTask;
    }
    AssetTask<bool> out;
    _initTask = out;
    StartCoroutine(InitRoutine(out));
    return out;
}

eng::Routine BundlesManager::InitRoutine(AssetTask<bool> out) {
    try {
        _package = std::make_unique<AssetBundlePackage>(this, BundlesFolder);
        AssetTask<bool> ready = _package->Initialize();
        co_await ready.Wait();
        // Whether the folder was there is not examined: a missing bundle fails when fetched.
        (void)ready.Result();
        _assetBundles.clear();
        _loadingAssetBundles.clear();
        // Set before the task completes, so that a routine resumed by it already finds the manager
        // initialised.
        _init = true;
        out.SetResult(true);
    } catch (...) {
        out.SetError(std::current_exception());
    }
}

BundlesManager::BundleTask BundlesManager::GetBundle(std::string bundleName) {
    BundleTask out;
    StartCoroutine(GetBundleRoutine(std::move(bundleName), out));
    return out;
}

eng::Routine BundlesManager::GetBundleRoutine(std::string bundleName, BundleTask out) {
    try {
        if (!_init) {
            AssetTask<bool> init = Init();
            co_await init.Wait();
            // Result is called only for its throw: a failed initialisation ends this request with
            // the same error.
            init.Result();
        }
        const std::string key = Lower(bundleName);
        if (auto it = _loadingAssetBundles.find(key); it != _loadingAssetBundles.end()) {
            // The task is copied because the routine that owns the fetch erases the table entry,
            // which would leave the iterator dangling across the wait.
            BundleTask pending = it->second;
            co_await pending.Wait();
            out.SetResult(pending.Result());
            co_return;
        }
        if (auto it = _assetBundles.find(key); it != _assetBundles.end()) {
            out.SetResult(it->second);
            co_return;
        }
        BundleTask fetch = _package->FetchBundle(key);
        // Registered before the wait, since requests for the same key can start while this routine
        // is suspended.
        _loadingAssetBundles.insert_or_assign(key, fetch);
        co_await fetch.Wait();
        _loadingAssetBundles.erase(key);
        // Rethrows a fault of the package only after the pending entry is gone, so the next
        // request fetches again.
        std::shared_ptr<AssetBundle> bundle = fetch.Result();
        if (!bundle) {
            eng::Log::Error(eng::Cat(FailedAssetBundleText, bundleName));
        } else {
            _assetBundles.insert_or_assign(key, bundle);
        }
        // A null fetch stores nothing, so the lookup gives null and a later request fetches again.
        auto it = _assetBundles.find(key);
        out.SetResult(it != _assetBundles.end() ? it->second : nullptr);
    } catch (...) {
        out.SetError(std::current_exception());
    }
}

void BundlesManager::UnloadBundle(std::string_view bundleName) {
    auto it = _assetBundles.find(Lower(bundleName));
    if (it == _assetBundles.end()) {
        return;
    }
    if (_package) {
        // The package needs the bundle held by the entry, so the entry is erased only afterwards.
        _package->UnloadBundle(it->second, true);
    }
    _assetBundles.erase(it);
}

AssetTask<std::shared_ptr<eng::AsyncOperation>>
BundlesManager::LoadLevelAsync(std::string bundleName, std::string sceneName, SceneLoadMode mode) {
    AssetTask<std::shared_ptr<eng::AsyncOperation>> out;
    StartCoroutine(LoadLevelRoutine(std::move(bundleName), std::move(sceneName), mode, out));
    return out;
}

// Goes to the package directly and not through GetBundle, so neither table gains an entry for the
// bundle.
eng::Routine BundlesManager::LoadLevelRoutine(std::string bundleName, std::string sceneName,
                                              SceneLoadMode mode,
                                              AssetTask<std::shared_ptr<eng::AsyncOperation>> out) {
    try {
        if (!_init) {
            AssetTask<bool> init = Init();
            co_await init.Wait();
            init.Result();
        }
        auto load = _package->LoadScene(bundleName, sceneName, mode);
        co_await load.Wait();
        out.SetResult(load.Result());
    } catch (...) {
        out.SetError(std::current_exception());
    }
}

void BundlesManager::Dispose() {
    if (!_init || !_package) {
        return;
    }
    _package->UnloadAllBundles(true);
    _assetBundles.clear();
    _package->Dispose();
}

} // namespace rw::core
