/*
 * Turns the XML asset into a list of loading elements. Load walks the children of the document's
 * root and reads their attributes by name, passing typed values to a parser that gives an empty
 * optional for bad text. Bad text is reported and leaves the default in place, so one wrong
 * attribute costs neither its element nor the rest of the list.
 */
#include "ui/LoadingFonData.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace rw::ui {

namespace {

// Accepts the enumerator's name or its number, so "AfterLevel" and "1" give the same value. The
// match is exact: "afterlevel" gives nullopt.
std::optional<TypeOfLoading> ParseTypeOfLoading(std::string_view text) {
    if (text == "BeforeLevel" || text == "0") {
        return TypeOfLoading::BeforeLevel;
    }
    if (text == "AfterLevel" || text == "1") {
        return TypeOfLoading::AfterLevel;
    }
    if (text == "Standard" || text == "2") {
        return TypeOfLoading::Standard;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<LoadingFonData> LoadingFonData::Load(std::string_view path) {
    auto doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return nullptr;
    }
    auto data = std::make_shared<LoadingFonData>();
    for (pugi::xml_node node : doc->document_element().children()) {
        // Comments and loose text can be children of the root too; without this test they would
        // become default elements.
        if (node.type() != pugi::node_element) {
            continue;
        }
        LoadingFonStruct element;
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name();
            const std::string_view value = a.value();
            // Stays true for the plain text attributes and for unknown names, so an unknown
            // attribute is ignored without a message.
            bool ok = true;
            if (name == "LoadingContentName") {
                element.LoadingContentName = value;
            } else if (name == "TextID") {
                element.TextID = value;
            } else if (name == "sprite") {
                if (!value.empty()) {
                    element.sprite = eng::Sprite::FromTexture(value);
                }
            } else if (name == "typeOfLoading") {
                auto v = ParseTypeOfLoading(value);
                ok = v.has_value();
                element.typeOfLoading = v.value_or(element.typeOfLoading);
            } else if (name == "Level") {
                auto v = eng::ParsePropertyText<int>(value);
                ok = v.has_value();
                element.Level = v.value_or(element.Level);
            } else if (name == "maxWidth") {
                auto v = eng::ParsePropertyText<float>(value);
                ok = v.has_value();
                element.maxWidth = v.value_or(element.maxWidth);
            } else if (name == "needFlip" || name == "showOnce") {
                auto v = eng::ParsePropertyText<bool>(value);
                ok = v.has_value();
                (name == "needFlip" ? element.needFlip : element.showOnce) = v.value_or(false);
            }
            if (!ok) {
                eng::Log::Error(eng::Cat(BadValueText, value, "' for '", name, "' in ", path));
            }
        }
        data->elements.push_back(std::move(element));
    }
    return data;
}

} // namespace rw::ui
