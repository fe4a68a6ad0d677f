#include "rules/strategies/ObstaclesData.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::rules {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

std::optional<float> ObstaclesData::ParseFloat(std::string_view text) {
    // from_chars ignores the C locale: a ',' decimal point in the process never changes what a
    // data file means.
    if (text.empty()) {
        return std::nullopt;
    }
    const char* first = text.data();
    if (*first == '+') {
        ++first;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<rw::profile::ObstaclesParticlesData> ObstaclesData::ParseParticles(std::string_view list) {
    std::vector<rw::profile::ObstaclesParticlesData> entries;
    if (IsBlank(list)) {
        return entries;
    }
    for (std::string_view entry : Split(list, '/')) {
        const std::vector<std::string_view> fields = Split(entry, ' ');
        std::optional<float> x, y, xf, yf;
        if (fields.size() == 6 && !fields[0].empty()) {
            x = ParseFloat(fields[1]);
            y = ParseFloat(fields[2]);
            xf = ParseFloat(fields[4]);
            yf = ParseFloat(fields[5]);
        }
        if (!x || !y || !xf || !yf) {
            eng::Log::Warning(eng::Cat(BadEntryText, "'", entry, "': six fields, four of them numbers"));
            continue;
        }
        rw::profile::ObstaclesParticlesData data;
        data.Name = std::string(fields[0]);
        data.X = *x;
        data.Y = *y;
        data.Xf = *xf;
        data.Yf = *yf;
        data.Locked = fields[3] != "u";
        data.Unlocked = fields[3] != "l";
        entries.push_back(std::move(data));
    }
    return entries;
}

std::vector<ObstacleTypeData> ObstaclesData::Parse(std::string_view text) {
    std::vector<ObstacleTypeData> types;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        eng::Log::Warning(eng::Cat(UnreadableText, parsed.description()));
        return types;
    }
    pugi::xml_node root = doc.document_element();
    int index = 0;
    for (pugi::xml_node node : root.children("Obstacle")) {
        ++index;
        const char* names[] = {"type", "required", "itemName", "unlockSound", "particles"};
        const char* missing = nullptr;
        for (const char* name : names) {
            if (!node.attribute(name)) {
                missing = name;
                break;
            }
        }
        if (missing) {
            eng::Log::Warning(eng::Cat(MissingAttributeText, "'", missing, "' (element ", index, ", type '",
                                       node.attribute("type").value(), "')"));
            continue;
        }
        ObstacleTypeData data;
        data.Type = node.attribute("type").value();
        data.Required = node.attribute("required").value();
        data.ItemName = node.attribute("itemName").value();
        data.UnlockSound = node.attribute("unlockSound").value();
        data.Particles = ParseParticles(node.attribute("particles").value());
        types.push_back(std::move(data));
    }
    return types;
}

std::vector<ObstacleTypeData> ObstaclesData::Load() {
    const std::optional<std::string> text = eng::Assets::LoadText(Path);
    if (!text) {
        return {};
    }
    return Parse(*text);
}

} // namespace rw::rules
