/*
 * Turns folders of the asset store into bundle objects and hands them out through tasks that a
 * coroutine completes after waiting a frame. The package starts each routine on its host. The
 * routines work on a shared state block holding the flags and the map of loaded bundles, so that
 * state outlives the package while a routine still holds it. Opening a bundle only indexes its
 * file names. Contents are read when LoadAsset misses its object cache and calls the Build
 * specialisation for the requested type. Initialize has to complete before a bundle can be opened,
 * and disposing is final.
 */
#include "core/AssetBundle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace rw::core {

namespace fs = std::filesystem;

namespace {

// A bundle name comes from game code or data; only a plain folder name may reach the disk.
bool IsPlainName(std::string_view name) {
    // The NUL test matters because the system ends a path at the first NUL, so a name such as "a",
    // NUL, "b" would otherwise open folder "a".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The comparison is case-sensitive: "icon.png" counts as an image, "icon.PNG" does not.
bool IsImage(const std::string& file) {
    return fs::path(file).extension() == ".png";
}

} // namespace

eng::GameObject* BundleTemplate::Instantiate(eng::GameObject* parent) const {
    return eng::Templates::Instantiate(path, parent);
}

// The member map has a transparent comparator, so it is a different type from the parameter and is
// filled by copying the range. That comparator lets lookups take a string_view without building a
// string.
AssetBundle::AssetBundle(std::string name, std::string folder,
                         std::map<std::string, std::vector<std::string>> files)
    : _name(std::move(name)), _folder(std::move(folder)), _files(files.begin(), files.end()) {}

// LoadAsset tests _loaded before it looks at _objects, so loads give null afterwards even when the
// objects are kept. Keeping them only prolongs their lifetime. Nothing sets the flag back; a new
// fetch makes a new bundle.
void AssetBundle::Unload(bool unloadAllObjects) {
    _loaded = false;
    if (unloadAllObjects) {
        _objects.clear();
    }
}

std::string AssetBundle::FileFor(std::string_view assetName, bool image) const {
    auto it = _files.find(assetName);
    if (it == _files.end()) {
        return {};
    }
    if (image) {
        for (const auto& file : it->second) {
            if (IsImage(file)) {
                return file;
            }
        }
        return {};
    }
    // The extension loop is the outer one, so the store's order decides and not the order of the
    // file list. With "a.json" and "a.xml", the winner is whichever extension comes first in
    // Extensions.
    for (std::string_view ext : eng::Assets::Extensions) {
        for (const auto& file : it->second) {
            if (fs::path(file).extension() == ext) {
                return file;
            }
        }
    }
    return {};
}

// Null means that no text file matched (silent) or that it could not be opened (logged). An empty
// file still gives a non-null, empty string.
std::shared_ptr<std::string> AssetBundle::ReadText(std::string_view assetName) const {
    std::string file = FileFor(assetName, false);
    if (file.empty()) {
        return nullptr;
    }
    // Read past the asset store's cache: an unloaded bundle should not leave its text behind.
    std::ifstream in(eng::Assets::Root() / _folder / file, std::ios::binary);
    if (!in) {
        eng::Log::Error(eng::Cat(eng::Assets::ReadFailedText, _folder, "/", file));
        return nullptr;
    }
    return std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
}

template <> std::shared_ptr<std::string> AssetBundle::Build<std::string>(std::string_view assetName) const {
    return ReadText(assetName);
}

// Calls ReadText rather than LoadAsset<std::string>, so the raw text is not kept in _objects
// beside the parsed value. A parse exception becomes a logged null, which LoadAsset does not
// cache, so the next load reads the file again.
template <>
std::shared_ptr<nlohmann::json> AssetBundle::Build<nlohmann::json>(std::string_view assetName) const {
    auto text = ReadText(assetName);
    if (!text) {
        return nullptr;
    }
    try {
        return std::make_shared<nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Error(eng::Cat(eng::Assets::JsonParseErrorText, _folder, "/", assetName, ": ", e.what()));
        return nullptr;
    }
}

template <>
std::shared_ptr<pugi::xml_document> AssetBundle::Build<pugi::xml_document>(std::string_view assetName) const {
    auto text = ReadText(assetName);
    if (!text) {
        return nullptr;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer parses a private copy of the bytes, so the document stays usable after text is
    // released on return.
    pugi::xml_parse_result result = doc->load_buffer(text->data(), text->size());
    if (!result) {
        eng::Log::Error(eng::Cat(eng::Assets::XmlParseErrorText, _folder, "/", assetName, ": ",
                                 result.description(), " at offset ", result.offset));
        return nullptr;
    }
    return doc;
}

template <> std::shared_ptr<eng::Sprite> AssetBundle::Build<eng::Sprite>(std::string_view assetName) const {
    std::string file = FileFor(assetName, true);
    if (file.empty()) {
        return nullptr;
    }
    // The texture path keeps its ".png" extension, unlike the template path built below.
    return std::make_shared<eng::Sprite>(eng::Sprite::FromTexture(eng::Cat(_folder, "/", file)));
}

template <>
std::shared_ptr<BundleTemplate> AssetBundle::Build<BundleTemplate>(std::string_view assetName) const {
    std::string file = FileFor(assetName, false);
    // FileFor gives the first text file in extension order, so the asset counts as a template only
    // when that first file is the ".xml" one.
    if (file.empty() || fs::path(file).extension() != ".xml") {
        return nullptr;
    }
    return std::make_shared<BundleTemplate>(BundleTemplate{eng::Cat(_folder, "/", assetName)});
}

// ------------------------------------------------------------------------- package

AssetBundlePackage::AssetBundlePackage(eng::Component* host, std::string baseLocation)
    : _host(host), _shared(std::make_shared<Shared>()) {
    _shared->baseLocation = std::move(baseLocation);
}

namespace {

// Without a host no routine could ever complete the task, so it is faulted at once: IsDone is true
// and Result rethrows. Setting the error through this reference reaches the caller because copies
// of a task share one state.
template <typename T> bool StartOn(eng::Component* host, eng::Routine routine, const AssetTask<T>& out) {
    if (!host) {
        out.SetError(std::make_exception_ptr(std::runtime_error("asset bundle package has no host")));
        return false;
    }
    host->StartCoroutine(std::move(routine));
    return true;
}

} // namespace

AssetTask<bool> AssetBundlePackage::Initialize() {
    AssetTask<bool> out;
    StartOn(_host.Get(), InitializeRoutine(_shared, out), out);
    return out;
}

// Static, with its parameters held by value: they live in the coroutine frame, so nothing here
// depends on the package object after the wait.
eng::Routine AssetBundlePackage::InitializeRoutine(std::shared_ptr<Shared> shared, AssetTask<bool> out) {
    co_await eng::NextFrame{};
    std::error_code ec;
    fs::path base = eng::Assets::Root() / shared->baseLocation;
    bool exists = fs::is_directory(base, ec);
    size_t count = 0;
    if (exists) {
        // Errors go to ec instead of being thrown. A failed is_directory adds nothing to the
        // count, and the following increment overwrites ec, so only a failed increment ends the
        // walk early.
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            count += it->is_directory(ec) ? 1 : 0;
        }
    }
    // Set even when the base folder is missing. Fetches then still complete with null, because
    // Open finds no directory.
    shared->initialised = true;
    eng::Log::Info(eng::Cat(InitialisedText, count, " bundles in ", shared->baseLocation));
    out.SetResult(exists);
}

AssetTask<std::shared_ptr<AssetBundle>> AssetBundlePackage::FetchBundle(std::string name) {
    AssetTask<std::shared_ptr<AssetBundle>> out;
    StartOn(_host.Get(), FetchRoutine(_shared, std::move(name), out), out);
    return out;
}

// Builds a new object on every call and does not register it; the callers check the loaded map
// first and store the result.
std::shared_ptr<AssetBundle> AssetBundlePackage::Open(const Shared& shared, const std::string& name) {
    if (!shared.initialised || shared.disposed || !IsPlainName(name)) {
        return nullptr;
    }
    std::string folder = eng::Cat(shared.baseLocation, "/", name);
    fs::path dir = eng::Assets::Root() / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return nullptr;
    }
    std::map<std::string, std::vector<std::string>> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (file.empty() || file.front() == '.' || !it->is_regular_file(ec)) {
            continue;
        }
        // Files sharing a stem form one asset: "icons.json" and "icons.png" both land under
        // "icons".
        files[it->path().stem().string()].push_back(file);
    }
    // Directory iteration order is unspecified; sorting makes the lists the same on every run.
    for (auto& [asset, list] : files) {
        std::sort(list.begin(), list.end());
    }
    return std::make_shared<AssetBundle>(name, std::move(folder), std::move(files));
}

eng::Routine AssetBundlePackage::FetchRoutine(std::shared_ptr<Shared> shared, std::string name,
                                              AssetTask<std::shared_ptr<AssetBundle>> out) {
    eng::Log::Info(eng::Cat(FetchingText, name));
    co_await eng::NextFrame{};
    // The lookup has to follow the wait. When two fetches of one name are made in the same frame,
    // the first to resume opens and stores the bundle and the second finds it here. Looking before
    // the wait would give each caller its own object.
    if (auto it = shared->loaded.find(name); it != shared->loaded.end() && !shared->disposed) {
        out.SetResult(it->second);
        co_return;
    }
    auto bundle = Open(*shared, name);
    // A failed open is not remembered, so a later fetch looks at the disk again.
    if (bundle) {
        shared->loaded[name] = bundle;
    }
    out.SetResult(std::move(bundle));
}

void AssetBundlePackage::UnloadBundle(const std::shared_ptr<AssetBundle>& bundle, bool unloadAllObjects) {
    if (!bundle) {
        return;
    }
    bundle->Unload(unloadAllObjects);
    auto it = _shared->loaded.find(bundle->name());
    // Compares the object as well as the name. If bundle "a" is unloaded, fetched again as a new
    // object and the old one is then unloaded a second time, the new entry stays.
    if (it != _shared->loaded.end() && it->second == bundle) {
        _shared->loaded.erase(it);
    }
}

void AssetBundlePackage::UnloadAllBundles(bool unloadAllObjects) {
    // The map is emptied before any bundle is unloaded. The clear is needed because a moved-from
    // map is only guaranteed to be valid, not empty.
    auto loaded = std::move(_shared->loaded);
    _shared->loaded.clear();
    for (auto& [name, bundle] : loaded) {
        bundle->Unload(unloadAllObjects);
    }
}

AssetTask<std::shared_ptr<eng::AsyncOperation>>
AssetBundlePackage::LoadScene(std::string bundleName, std::string sceneName, SceneLoadMode mode) {
    AssetTask<std::shared_ptr<eng::AsyncOperation>> out;
    StartOn(_host.Get(), LoadSceneRoutine(_shared, std::move(bundleName), std::move(sceneName), mode, out),
            out);
    return out;
}

eng::Routine AssetBundlePackage::LoadSceneRoutine(std::shared_ptr<Shared> shared, std::string bundleName,
                                                  std::string sceneName, SceneLoadMode mode,
                                                  AssetTask<std::shared_ptr<eng::AsyncOperation>> out) {
    co_await eng::NextFrame{};
    std::shared_ptr<AssetBundle> bundle;
    if (auto it = shared->loaded.find(bundleName); it != shared->loaded.end()) {
        bundle = it->second;
    } else {
        // Opens and registers the bundle just as a fetch does, so a later FetchBundle of that name
        // gives this same object.
        bundle = Open(*shared, bundleName);
        if (bundle) {
            shared->loaded[bundleName] = bundle;
        }
    }
    std::shared_ptr<eng::AsyncOperation> operation;
    // The bundle must open in this mode too, although the scene itself comes from the engine's
    // registry.
    if (bundle && mode == SceneLoadMode::Single && eng::Engine::Current().HasScene(sceneName)) {
        operation = eng::Engine::Current().LoadSceneAsync(sceneName);
    } else if (bundle && mode == SceneLoadMode::Additive) {
        if (auto tmpl = bundle->LoadAsset<BundleTemplate>(sceneName); tmpl && tmpl->Instantiate()) {
            // The template has been built by this point, so the operation is handed out already
            // finished, with full progress.
            operation = std::make_shared<eng::AsyncOperation>();
            operation->sceneName = sceneName;
            operation->isDone = true;
            operation->progress = 1;
        }
    }
    if (!operation) {
        eng::Log::Error(eng::Cat("[Bundles] Scene ", sceneName, " ", SceneNotFoundText, " ", bundleName));
    }
    // Completes the task on failure as well, with null, so a waiting caller is always released.
    out.SetResult(std::move(operation));
}

void AssetBundlePackage::Dispose() {
    UnloadAllBundles(true);
    // Routines still waiting share this flag: when they resume, Open refuses and they complete
    // with null. Initialize does not clear it.
    _shared->disposed = true;
}

} // namespace rw::core
