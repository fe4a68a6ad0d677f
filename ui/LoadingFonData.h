#pragma once
// The pictures and tips of the loading overlay: a data asset, "Data/LoadingFonData" (XML).
//
//   <LoadingFonData>
//     <element LoadingContentName="1" typeOfLoading="BeforeLevel" Level="1"
//              TextID="LoadingTip_1" sprite="Sprites/Loading/loading_1"
//              needFlip="false" maxWidth="510" showOnce="false"/>
//   </LoadingFonData>
//
// Every attribute is optional and keeps its default when absent; a value that does not parse
// is logged (BadValueText) and keeps the default too. "sprite" is a texture's asset path (a
// missing picture is drawn as its placeholder). Elements keep the file's order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace rw::ui {

// The kind of loading a picture was made for; the overlay does not consult it.
enum class TypeOfLoading { BeforeLevel = 0, AfterLevel = 1, Standard = 2 };

struct LoadingFonStruct {
    static constexpr float DefaultMaxWidth = 510;

    std::string LoadingContentName;
    TypeOfLoading typeOfLoading = TypeOfLoading::BeforeLevel;
    int Level = 0;      // the player level at which this element is the fixed choice
    std::string TextID; // the tip's text id
    eng::Sprite sprite;
    bool needFlip = false;
    float maxWidth = DefaultMaxWidth;
    bool showOnce = false; // avoided by the random choice
};

struct LoadingFonData {
    static constexpr std::string_view DefaultPath = "Data/LoadingFonData";
    // error: "LoadingFonData: bad value '<text>' for '<attribute>' in <path>"
    static constexpr std::string_view BadValueText = "LoadingFonData: bad value '";

    std::vector<LoadingFonStruct> elements;

    // nullptr when the asset is missing or not XML (the asset store logs it).
    static std::shared_ptr<LoadingFonData> Load(std::string_view path);
};

} // namespace rw::ui
