#pragma once
// The castle half of the main-menu scene: the world camera the castle is drawn by, the sky
// behind it, the castle controller with its outline manager, and the castle templates the
// controller creates castles from. Also the scene-template look-up the castle and its elements
// make their effects with, and the registration of the castle's template components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "castles/CastleUpgradesSO.h"

namespace eng {
class ComponentTypeRegistry;
class Engine;
class GameObject;
class Template;
} // namespace eng

namespace rw::castles {

class CastlesUpgradesController;

// One entry of the castle template list: the template's path and what its RestoreScript says,
// read from the parsed file without building it.
struct CastleTemplateRef {
    std::string path;
    int CastleId = -1;
    bool isEventCastle = false;
    std::string upgradesData; // the catalogue's asset path; empty for an empty (retired) castle
};

struct CastleTemplateList {
    static constexpr std::string_view AssetPath = "Data/Castles/CastleTemplates";

    std::vector<CastleTemplateRef> restoreScripts;
    // The catalogues of the templates, by castle id: the rules and the drawing read the same.
    CastleCatalogues catalogues;

    // A missing list or template is logged by the asset and template stores and left out.
    static CastleTemplateList Load(std::string_view path = AssetPath);
};

// The template of that name in the current scene's template cache, or null (silently: the
// castle's effects are cosmetic, and a scene may not have them).
std::shared_ptr<const eng::Template> SceneTemplate(std::string_view name);
// Builds that template under parent; null when the cache has none.
eng::GameObject* InstantiateSceneTemplate(std::string_view name, eng::GameObject* parent);

// RestoreScript, ZoneClick, CastleDerelictOutline and UpgradeElement with the properties the
// shipped castle templates set (docs/castles.md).
void RegisterCastleSceneComponents(eng::ComponentTypeRegistry& registry);

// The main-menu scene's castle: camera, sky, then the controller (before the interface, so the
// restoration panel finds it), which creates the profile's castle and saves.
CastlesUpgradesController* BuildMainMenuCastle(eng::Engine& engine);

} // namespace rw::castles
