/*
 * Turns a scene's tutorial JSON into a list of nodes. Load takes the JSON from the test source
 * when one is set, otherwise from the asset store, and passes it to FromJson, which checks the
 * outer shape and converts the entries one by one. A failure of the whole asset goes through
 * Refuse and ends in nullopt, while a bad entry costs only itself.
 */
#include "tutorials/TutorialData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::tutorials {

namespace {

MainTutorialsDataSO::Source& SourceSlot() {
    static MainTutorialsDataSO::Source source;
    return source;
}

void Refuse(std::string_view path, std::string_view why) {
    eng::Log::Error("Tutorial asset " + std::string(path) + " " +
                    std::string(MainTutorialsDataSO::BadAssetText) + ": " + std::string(why) +
                    "; the scene has no tutorials");
}

} // namespace

// The result points into the tutorials vector, so it holds only while that list is neither changed
// nor destroyed.
const TutorialNodeData* MainTutorialsDataSO::Find(TutorialNames name) const {
    for (const TutorialNodeData& node : tutorials) {
        if (node.tutorialName == name) {
            return &node;
        }
    }
    return nullptr;
}

std::optional<MainTutorialsDataSO> MainTutorialsDataSO::FromJson(const nlohmann::json& json,
                                                                 std::string_view path) {
    if (!json.is_object()) {
        Refuse(path, "it is not an object");
        return std::nullopt;
    }
    auto list = json.find("tutorials");
    if (list == json.end() || !list->is_array()) {
        Refuse(path, "it has no list \"tutorials\"");
        return std::nullopt;
    }
    MainTutorialsDataSO data;
    // Counts entries of the JSON list, left-out ones included, so a warning gives the position in
    // the asset and not in data.tutorials.
    int index = 0;
    for (const nlohmann::json& entry : *list) {
        // One broken node is left out on its own; the rest of the scene's tutorials still run.
        TutorialNodeData node;
        try {
            entry.get_to(node);
        } catch (const std::exception& e) {
            eng::Log::Warning("Tutorial asset " + std::string(path) + ": node " + std::to_string(index) +
                              " is left out: " + e.what());
            ++index;
            continue;
        }
        const int name = static_cast<int>(node.tutorialName);
        // Accepts 1 to TutorialNamesCount - 1; zero, negative numbers and numbers past the end are
        // left out.
        if (name <= 0 || name >= rw::profile::Consts::TutorialNamesCount) {
            eng::Log::Warning("Tutorial asset " + std::string(path) + ": node " + std::to_string(index) +
                              " is left out: unknown tutorial name " + std::to_string(name));
            ++index;
            continue;
        }
        data.tutorials.push_back(std::move(node));
        ++index;
    }
    return data;
}

std::optional<MainTutorialsDataSO> MainTutorialsDataSO::Load(std::string_view path) {
    std::optional<nlohmann::json> json = SourceSlot() ? SourceSlot()(path) : eng::Assets::LoadJson(path);
    if (!json) {
        Refuse(path, "it is missing or not JSON");
        return std::nullopt;
    }
    return FromJson(*json, path);
}

void MainTutorialsDataSO::SetSource(Source source) {
    SourceSlot() = std::move(source);
}

} // namespace rw::tutorials
