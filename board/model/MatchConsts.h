/*
 * Gives the board code one shared set of compile-time values, from cell geometry and scoring to
 * the strings that tie code to map data and atlases. The screen conversions scale by the cell
 * size, and the sprite builders take their atlas names and the chip limit from here. Half sizes
 * are written out as literals, not computed, so they have to be changed together with their full
 * sizes.
 */
#pragma once
// The board's fixed sizes, timings, score values and the names of map layers and properties.
// Every member is constant-initialised (string views over literals), so no other static's
// initialiser can read one before it is set.
//
// Layer names are compared exactly, case included; property names are looked up without
// regard to case and their values arrive lower-cased, which is why the value names below are
// all lower case.

#include <string_view>

#include "engine/core/Math.h"
#include "profile/BoardRecords.h"

namespace rw::board {

using rw::profile::BoardPos;

class MatchConsts {
public:
    // The class serves only as a scope for constants; deleting the constructor keeps anyone from
    // making an object of it.
    MatchConsts() = delete;

    static constexpr int FIELD_SIZE = 200;
    // Screen units per board step, used by ToVector2ScreenPos: neighbouring columns or rows lie 62
    // apart.
    static constexpr eng::Vec2 CELL_SIZE{62.0f, 62.0f};
    // Half of CELL_SIZE: 62 / 2 = 31 on both axes.
    static constexpr eng::Vec2 HALF_CELL_SIZE{31.0f, 31.0f};
    // Not half of CELL_SIZE: 34 against 31, so this extent reaches 3 units past the cell's half
    // size on each side. Do not derive one from the other.
    static constexpr eng::Vec2 HALF_TILE_SIZE{34.0f, 34.0f};
    static constexpr eng::Vec2 AREA_SIZE{15.0f, 12.0f};
    // Half of AREA_SIZE: 15 / 2 = 7.5 and 12 / 2 = 6.
    static constexpr eng::Vec2 HALF_AREA_SIZE{7.5f, 6.0f};
    static constexpr eng::Vec2 NewCellOffset{0.0f, 1.0f};
    static constexpr BoardPos TreasureChestSize{5, 3};
    static constexpr BoardPos ResourceVeinSize{6, 4};
    static constexpr int ResourceVeinCapacity = 50;
    // The highest chip type whose sprite name carries an upgrade level, itself included.
    // MatchAnimFabrik::ChipSpriteName compares against it, so raising it changes which picture
    // names are asked for.
    static constexpr int MaxChipsCount = 13;
    static constexpr float HintTime = 3.5f;
    static constexpr int SwapDist = 30;
    static constexpr int MORNING_STAR_START_HIT = 3;
    static constexpr int POINTS_FOR_MOVE_BONUS = 20;
    static constexpr int POINTS_FOR_DESTROY_COMPLETELE_ICE = 10;
    static constexpr int POINTS_FOR_CRACK_ICE = 2;
    static constexpr int POINTS_FOR_DESTROY_CHAIN = 5;
    static constexpr int POINTS_FOR_BOMBAMPHORA_PER_PIECE = 5;
    static constexpr int POINTS_FOR_POWERUP_PER_PIECE = 10;
    static constexpr int POINTS_FOR_BLOCKER = 5;
    static constexpr int POINTS_FOR_ITEM_IN_ROCK = 50;
    static constexpr int POINTS_FOR_ADDITIONAL_MATCH_LENGTH = 5;
    static constexpr int POINTS_FOR_BADGE = 250;
    // The atlas InstantiateRockItem searches, with the item name as the sprite name.
    static constexpr std::string_view CELLS_ATLAS = "cells_sheet";
    // The atlas GetChipSprite searches. Its sprites must carry the names ChipSpriteName builds,
    // such as "chip_5_1".
    static constexpr std::string_view CHIPS_ATLAS = "art/match3/board/chips_sheet";
    // The same text as CELL_TREASURECHESTS; if the layer is renamed, both have to change.
    static constexpr std::string_view TILED_LAYER_CHEST = "TreasureChests";
    static constexpr float DAMAGE_SEQUENCE = 20.0f;
    static constexpr float DAMAGE_MATCH4 = 5.0f;
    static constexpr int LEVELS_COUNT = 260;
    static constexpr int TUTOR_LEVELS_AMOUNT = 15;

    // Layer names.
    static constexpr std::string_view CELL_MAIN = "Main";
    static constexpr std::string_view CELL_NEW = "New";
    static constexpr std::string_view CELL_HIDDENAREA = "HiddenArea";
    static constexpr std::string_view CELL_TREASURECHESTS = "TreasureChests";
    static constexpr std::string_view CELL_BLOCKERS = "Blockers";
    static constexpr std::string_view CELL_PORTAL = "Portal";
    // The space and the small v are part of the name, since layer names must match exactly.
    static constexpr std::string_view CELL_RESOURCE_VEINS = "Resource veins";
    static constexpr std::string_view CELL_OBSTACLE = "Obstacle";
    static constexpr std::string_view CELL_EDGES = "Edges";
    static constexpr std::string_view CELL_EDGES_OVERLAY = "Edges Overlay";
    // Spelled with one l, whereas the value of CELL_GRID_EMBELISHMENTS has two. These are keys
    // into map data, so changing the spelling on this side alone would stop the layer from being
    // found.
    static constexpr std::string_view CELL_EDGES_EMBELISHMENTS = "Edges Embelishments";
    static constexpr std::string_view CELL_GAME_PIECES = "Game Pieces";
    static constexpr std::string_view CELL_GRID_EMBELISHMENTS = "Grid Embellishments";
    static constexpr std::string_view CELL_SECRET_CAVE_ENTRY = "SecretCaveEntry";
    static constexpr std::string_view CELL_ITEMS = "Items";

    // Tile and layer property names.
    static constexpr std::string_view CELL_TYPE = "cell_type";
    static constexpr std::string_view CELL_CHIPTYPE = "chip_type";
    // The capital is harmless: PropertyCollection stores the name as "accessible", and Find
    // ignores case when comparing.
    static constexpr std::string_view CELL_ACCESSIBLE = "Accessible";
    static constexpr std::string_view CELL_OBSTACLETYPE = "obstacletype";
    static constexpr std::string_view CELL_CHESTTYPE = "ChestType";
    static constexpr std::string_view CELL_GEM = "gem";
    static constexpr std::string_view CELL_BROKEN = "broken";
    // A different key from CELL_TYPE: names are compared whole, so looking up "type" does not find
    // "cell_type".
    static constexpr std::string_view CELL_TYPE_SIMPLE = "type";
    static constexpr std::string_view CELL_RUNE = "isRune";
    static constexpr std::string_view CELL_LAYERSUBINDEX = "LayerSubIndex";
    static constexpr std::string_view CELL_ANIMATION = "Animation";
    static constexpr std::string_view CELL_NOPOPUP = "NoPopup";
    static constexpr std::string_view CELL_UNLOCKABLE = "Unlockable";
    static constexpr std::string_view CELL_CHIPSET = "ChipsSet";
    static constexpr std::string_view CELL_GEMSAREAINDEX = "GemsAreaIndex";

    // Values of `cell_type` and `type`.
    static constexpr std::string_view CELL_GRID = "grid";
    static constexpr std::string_view CELL_CRATE = "crate";
    static constexpr std::string_view CELL_GROUND = "ground";
    static constexpr std::string_view CELL_TOPGROUND = "topground";
    static constexpr std::string_view CELL_LEVELTILE = "leveltile";
    static constexpr std::string_view CELL_EMPTY = "empty";
    static constexpr std::string_view CELL_DIRT = "dirt";
    static constexpr std::string_view CELL_GRASS = "grass";
    static constexpr std::string_view CELL_SAND = "sand";
    static constexpr std::string_view CELL_FOG = "fog";
    static constexpr std::string_view CELL_WEB = "web";
    // A map value written "GemBlocker" is stored as "gemblocker" by PropertyCollection::Add and so
    // equals this text; a capital here would break the match.
    static constexpr std::string_view GEM_GEMBLOCKER = "gemblocker";
    static constexpr std::string_view CELL_ICE = "ice";
    static constexpr std::string_view CELL_CHAIN = "chain";
    static constexpr std::string_view CELL_SINGLE = "single";
    static constexpr std::string_view CELL_DOUBLE = "double";

    // Object names.
    static constexpr std::string_view CELL_BASETILE = "BaseTile";
    // Object names are not property values, so the lower-case rule for values does not cover them.
    static constexpr std::string_view CELL_FOGTILEEFFECT = "FogTileEffect";
};

} // namespace rw::board
