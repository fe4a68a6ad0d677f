/*
 * Builds the castle part of a scene and supplies the templates it is made from.
 * BuildMainMenuCastle drives the work: it registers missing component types, makes the camera and
 * background, then gives the controller the list from CastleTemplateList::Load before starting it
 * with Creation. Template files are first read as plain text properties, so ids and catalogues are
 * known before a castle object exists. Component types go into one global registry, which is why
 * registration is guarded by look-ups.
 */
#include "castles/CastleScene.h"

#include <charconv>

#include "castles/CastlesUpgradesController.h"
#include "castles/RestoreScript.h"
#include "castles/UpgradeElement.h"
#include "castles/ZoneClick.h"
#include "castles/effects/ArrowsManager.h"
#include "castles/effects/ButtonPlayNextArrowScript.h"
#include "castles/effects/WeatherController.h"
#include "castles/effects/SpriteOutlineManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTemplates.h"

namespace rw::castles {

namespace {

constexpr std::string_view BackgroundTemplate = "Prefabs/Castles/MainMenuBackground";

// The RestoreScript component of a parsed castle template's root, as written.
CastleTemplateRef ReadTemplate(const eng::Template& tmpl) {
    // Works on the property text of the root's components only; children are not searched. A
    // property that is not set leaves the field's default, so a root without a RestoreScript comes
    // back with CastleId -1.
    CastleTemplateRef ref;
    ref.path = tmpl.path();
    for (const auto& component : tmpl.root().components) {
        if (component.type != "RestoreScript") {
            continue;
        }
        for (const auto& property : component.properties) {
            if (property.name == "CastleId") {
                int id = -1;
                const char* end = property.value.data() + property.value.size();
                // from_chars reports an error for empty text, text that does not begin with a
                // number, or a number too large for int. The id is then not stored, and Load drops
                // a template whose id is still -1.
                if (std::from_chars(property.value.data(), end, id).ec == std::errc{}) {
                    ref.CastleId = id;
                }
            } else if (property.name == "isEventCastle") {
                // Two spellings count as true; other text, "1" or "TRUE" for instance, reads as
                // false.
                ref.isEventCastle = property.value == "true" || property.value == "True";
            } else if (property.name == "upgradesData") {
                ref.upgradesData = property.value;
            }
        }
    }
    return ref;
}

// Tries the cache held by the game manager's helper, then falls back to an object named
// UIPrefabCache, so a scene without a manager can still provide one. Each link may be null, and
// HasCurrent is asked before Current because this can run with no engine.
rw::core::UIPrefabCache* SceneCache() {
    auto* gm = rw::core::GameManager::Instance();
    rw::core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    if (rw::core::UIPrefabCache* cache = helper ? helper->prefabCacheLoader.Get() : nullptr) {
        return cache;
    }
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    eng::GameObject* o = eng::Engine::Current().Find("UIPrefabCache");
    return o ? o->GetComponent<rw::core::UIPrefabCache>() : nullptr;
}

} // namespace

CastleTemplateList CastleTemplateList::Load(std::string_view path) {
    CastleTemplateList list;
    std::optional<nlohmann::json> json = eng::Assets::LoadJson(path);
    if (!json) {
        // An unusable list yields an empty result, while a single bad entry further down is
        // skipped and the remaining ones are still read.
        return list;
    }
    if (!json->is_object() || !json->contains("restoreScripts") || !(*json)["restoreScripts"].is_array()) {
        eng::Log::Error(eng::Cat("Castle template list has no restoreScripts: ", path));
        return list;
    }
    for (const auto& entry : (*json)["restoreScripts"]) {
        if (!entry.is_string()) {
            eng::Log::Error(eng::Cat("Castle template list holds a value that is no path: ", path));
            continue;
        }
        std::shared_ptr<const eng::Template> tmpl = eng::Templates::Load(entry.get<std::string>());
        if (!tmpl) {
            continue;
        }
        CastleTemplateRef ref = ReadTemplate(*tmpl);
        // Catches an id that was absent, unreadable or written as a negative number.
        if (ref.CastleId < 0) {
            eng::Log::Error(eng::Cat("Castle template without a CastleId: ", ref.path));
            continue;
        }
        // A template without a catalogue path is still listed in restoreScripts but gets no
        // catalogue: ids 0 and 8, with 8 lacking a path, give two references and one catalogue.
        // This has to come before the push_back, which moves ref away.
        if (!ref.upgradesData.empty()) {
            list.catalogues.Add(CastleTemplate{ref.CastleId, ref.isEventCastle, CastleUpgradesSO::Load(ref.upgradesData)});
        }
        list.restoreScripts.push_back(std::move(ref));
    }
    return list;
}

std::shared_ptr<const eng::Template> SceneTemplate(std::string_view name) {
    rw::core::UIPrefabCache* cache = SceneCache();
    return cache ? cache->Load(name) : nullptr;
}

eng::GameObject* InstantiateSceneTemplate(std::string_view name, eng::GameObject* parent) {
    // The local shared pointer keeps the template alive while it is being instantiated.
    std::shared_ptr<const eng::Template> tmpl = SceneTemplate(name);
    return tmpl ? eng::Templates::Instantiate(*tmpl, parent) : nullptr;
}

void RegisterCastleSceneComponents(eng::ComponentTypeRegistry& registry) {
    using rw::profile::ZoneTypes;
    registry.RegisterEnum<ZoneTypes>({{"Entrance", ZoneTypes::Entrance},
                                      {"Outer_wall", ZoneTypes::Outer_wall},
                                      {"Residence", ZoneTypes::Residence},
                                      {"Towers", ZoneTypes::Towers},
                                      {"None", ZoneTypes::None}});
    // CastleId, isEventCastle and upgradesData are also compared by name in ReadTemplate, so
    // renaming one of them means changing both places and the templates.
    registry.Register<RestoreScript>("RestoreScript")
        .Property("CastleId", &RestoreScript::CastleId)
        .Property("isEventCastle", &RestoreScript::isEventCastle)
        .Property("IsFinal", &RestoreScript::IsFinal)
        .Property("IsWithoutFinalState", &RestoreScript::IsWithoutFinalState)
        .Property("upgradesData", &RestoreScript::upgradesDataPath)
        .Property("upgradeElementTemplate", &RestoreScript::upgradeElementTemplate)
        .Property("RestorePopupOffset", &RestoreScript::RestorePopupOffset)
        .Property("MaintenanceMark", &RestoreScript::MaintenanceMark)
        .AfterProperties([](RestoreScript& castle) { castle.BindTemplateChildren(); });
    registry.Register<ZoneClick>("ZoneClick")
        .Property("zone", &ZoneClick::zone)
        .Property("color", &ZoneClick::color)
        .Property("size", &ZoneClick::size);
    registry.Register<CastleDerelictOutline>("CastleDerelictOutline")
        .Property("zone", &CastleDerelictOutline::zone)
        .Property("popUpOffset", &CastleDerelictOutline::popUpOffset);
    registry.Register<UpgradeElement>("UpgradeElement");
}

CastlesUpgradesController* BuildMainMenuCastle(eng::Engine& e) {
    // The castle templates need their component types; the game registers them at start-up,
    // a bare scene (tools, tests) here.
    eng::ComponentTypeRegistry& types = eng::ComponentTypeRegistry::Global();
    // One type name stands for its whole group. A second scene in the same process finds it in the
    // global registry and does not register the group again.
    if (!types.Find("SpriteRenderer")) {
        eng::RegisterRenderComponents(types);
    }
    if (!types.Find("RestoreScript")) {
        RegisterCastleSceneComponents(types);
    }
    // The world camera: the castle and its sky are drawn by it, the menu's canvas over them.
    if (!eng::Camera::main()) {
        eng::GameObject* cameraObject = e.CreateGameObject("Main Camera");
        cameraObject->tag = eng::Camera::MainCameraTag;
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<eng::Camera>();
    }
    eng::Templates::Instantiate(BackgroundTemplate);

    // Outline manager first: the controller hands it to every castle it creates.
    eng::GameObject* object = e.CreateGameObject("CastlesUpgradesController");
    auto* outline = object->AddComponent<SpriteOutlineManager>();
    auto* controller = object->AddComponent<CastlesUpgradesController>();
    // The outline manager and the templates must both be set before Creation, because that call
    // creates the castle and needs them.
    controller->outlineManager = outline;
    controller->SetCastleTemplates(CastleTemplateList::Load());
    // Passes local time in 100-ns ticks, the same time base as the event start and end times it is
    // compared with.
    controller->Creation(eng::Clock::Now().ticks);

    // The scene's weather and its hint arrows (started by the menu at the end of its chain).
    if (!types.Find("WeatherController")) {
        // The look-up of WeatherController also decides whether the arrow components are
        // registered. Code that registers the weather types elsewhere must therefore register the
        // arrow types too. Both are done before the weather and arrow objects are made.
        RegisterWeatherComponents(types);
        RegisterPlayNextArrowComponents(types);
    }
    BuildCastleWeather();
    e.CreateGameObject(std::string(ArrowsManager::ObjectName))->AddComponent<ArrowsManager>();
    return controller;
}

} // namespace rw::castles
