// The remote tuning answer: the bytes are what the stand-in's server holds (remote_tuning.json
// in the data folder, as it comes over the network). In a fresh headless engine the answer is
// fetched and every value read as each Get* reads it and as the tuning holder parses the shop
// and timed-sale values; then a new run reads the cache the fetch left.
//
// The promise checked: a fetch that succeeded serves the next run the same values from its
// cache (RemoteConfigService.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/QRemoteTuningVariables.h"
#include "engine/core/Engine.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceHost.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using eng::services::RemoteConfigService;

std::vector<std::pair<std::string, std::string>> ReadEverything(RemoteConfigService& tuning) {
    std::vector<std::pair<std::string, std::string>> all = tuning.AllValues();
    for (const auto& [key, text] : all) {
        tuning.GetInt(key, 0);
        tuning.GetLong(key, 0);
        tuning.GetBool(key, false);
        rw::core::RS_ShopItem item;
        std::string error;
        rw::core::QRemoteTuningVariables::ParseShopItem(text, item, error);
        std::vector<std::string> errors;
        rw::core::QRemoteTuningVariables::ParseTimedSales(text, errors);
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    eng::Engine engine;
    eng::services::BeginEngine();
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    std::error_code ec;
    std::filesystem::remove(tuning.CacheFile(), ec);
    std::filesystem::create_directories(tuning.RemoteFile().parent_path(), ec);
    if (!eng::services::WriteTextFileAtomic(tuning.RemoteFile(), rwfuzz::Text(data, size))) {
        rwfuzz::Broken("cannot write the server file");
    }

    bool ended = false;
    bool completed = false;
    tuning.Fetch([&](const RemoteConfigService::FetchResponse& response) {
        ended = true;
        completed = response.end == RemoteConfigService::FetchEnd::Completed;
    });
    for (int frame = 0; frame < 30 && !ended; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    if (!ended) {
        rwfuzz::Broken("the fetch never ended");
    }
    const auto fetched = ReadEverything(tuning);

    eng::services::ResetAll(); // the next run: memory goes, the cache stays
    const auto cached = ReadEverything(tuning);
    if (completed && cached != fetched) {
        rwfuzz::Broken("the cache does not serve what the fetch served");
    }
    eng::services::ResetAll();
    return 0;
}
