#pragma once
// The board scene's asset list: the eight arrays MatchPrefabsCache indexes when it is created.
//
// The data file (XML, "Data/MatchPrefabsCache"), one element per array, each entry by path:
//   <MatchPrefabsCache>
//     <Prefabs>     <template path="Prefabs/Board/Prefabs/lantern_5_board"/> ... </Prefabs>
//     <Backgrounds> <template path="..."/> </Backgrounds>
//     <Chips> ... </Chips>   <Tiles> ... </Tiles>
//     <Sprites>     <sprite path="Sprites/Board/Sprites/top_item_in_rock" name="top_item_in_rock"/>
//     </Sprites>
//     <Animations> ... </Animations>   <Particles> ... </Particles>
//     <Atlases>     <atlas path="Sprites/Board/Atlases/chips_sheet"/> </Atlases>
//   </MatchPrefabsCache>
// A template is indexed under its root object's name, an atlas under its texture's name and a
// sprite under its name (the path's last segment unless "name" says otherwise). An entry that
// cannot be loaded is left out; the template, texture or atlas reader says why in the log.
// The arrays keep the file's order, which decides which of two same-named entries wins.
// Atlases are shared between loads: one read without a problem is kept by path while the asset
// store keeps its text and the texture store its ids (templates are cached by the store).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/TiledAtlasScriptableObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"

namespace rw::board {

struct MatchPrefabsCacheSO {
    using TemplatePtr = std::shared_ptr<const eng::Template>;

    static constexpr std::string_view DefaultPath = "Data/MatchPrefabsCache";
    // "MatchPrefabsCacheSO: <path>: <reason>" (error) for an element it cannot use.
    static constexpr std::string_view BadEntryText = "MatchPrefabsCacheSO: ";

    std::vector<TemplatePtr> Prefabs;
    std::vector<TemplatePtr> Backgrounds;
    std::vector<TemplatePtr> Chips;
    std::vector<TemplatePtr> Tiles;
    std::vector<eng::Sprite> Sprites;
    std::vector<TemplatePtr> Animations;
    std::vector<TemplatePtr> Particles;
    std::vector<std::shared_ptr<const TiledAtlasScriptableObject>> Atlases;

    // Reads the data file; nullptr when it is missing or malformed (the asset store logs it).
    static std::shared_ptr<MatchPrefabsCacheSO> Load(std::string_view path = DefaultPath);
};

} // namespace rw::board
