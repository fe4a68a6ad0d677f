/*
 * Turns the screen's pixel size into one cached safe rectangle. An XML table is parsed into rows
 * and the row that matches the screen exactly is chosen; without a match, a row is made up from
 * the platform's report. The chosen size becomes the rectangle, and an axis whose Conform flag is
 * off is then stretched to the whole screen. SafeAreaRect is the read that drives this: it
 * computes once and again when the screen no longer matches the chosen row. Initialization has to
 * run first for the table to take part; before it there is no row and the platform function is
 * asked directly.
 */
#include "ui/SafeArea.h"

#include <pugixml.hpp>

#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiSystem.h"

namespace rw::ui {

namespace {

std::string RectText(eng::Rect r) {
    return eng::Cat(r.x, ", ", r.y, ", ", r.width, ", ", r.height);
}

// The result is never null: a bad row ends the loop but the rows before it are kept, and a root
// without rows gives an empty table.
std::shared_ptr<SafeAreaSO> FromDocument(std::string_view path, const pugi::xml_document& doc) {
    auto so = std::make_shared<SafeAreaSO>();
    int index = 0;
    for (pugi::xml_node row : doc.document_element().children("SafeAreaData")) {
        SafeAreaData data;
        std::string problem;
        // Only the first problem of a row is kept, so a row lacking both sizes is reported as "no
        // screenSize".
        auto size = [&](const char* name, eng::Vec2& out) {
            pugi::xml_attribute a = row.attribute(name);
            auto parsed = a ? eng::ParsePropertyText<eng::Vec2>(a.value()) : std::nullopt;
            if (!parsed && problem.empty()) {
                problem =
                    a ? eng::Cat(name, " '", a.value(), "' is not width,height") : eng::Cat("no ", name);
            }
            if (parsed) {
                out = *parsed;
            }
        };
        size("screenSize", data.screenSize);
        size("safeAreaSize", data.safeAreaSize);
        if (!problem.empty()) {
            // The index counts from 0: a fault in the third row is reported as row 2, and rows 0
            // and 1 stay in use.
            eng::Log::Error(eng::Cat("Data error in ", path, ": row ", index, ": ", problem,
                                     "; the rest of the table is skipped"));
            break;
        }
        for (pugi::xml_node device : row.children("SafeAreaDeviceData")) {
            SafeAreaDeviceData d;
            d.deviceName = device.attribute("deviceName").value();
            for (pugi::xml_node model : device.children("NotchedScreenDeviceData")) {
                d.notchedScreenDeviceData.push_back(
                    {model.attribute("modelName").value(),
                     eng::ParsePropertyText<bool>(model.attribute("moveTopElement").value())
                         .value_or(false)});
            }
            data.devicesData.push_back(std::move(d));
        }
        so->safeAreaDatas.push_back(std::move(data));
        ++index;
    }
    return so;
}

} // namespace

std::shared_ptr<SafeAreaSO> SafeAreaSO::Load(std::string_view path) {
    auto doc = eng::Assets::LoadXml(path);
    return doc ? FromDocument(path, *doc) : nullptr;
}

std::shared_ptr<SafeAreaSO> SafeAreaSO::Parse(std::string_view path, const std::string& xml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_string(xml.c_str());
    if (!result) {
        eng::Log::Error(eng::Cat(eng::Assets::XmlParseErrorText, path, ": ", result.description(),
                                 " at offset ", result.offset));
        return nullptr;
    }
    return FromDocument(path, doc);
}

SafeArea* SafeArea::Current() {
    // Asked first so that a caller running before an engine exists gets null.
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    auto& engine = eng::Engine::Current();
    if (auto* manager = engine.FindObjectOfType<core::GameManager>(true)) {
        if (SafeArea* area = manager->safeAreaManager.Get()) {
            return area;
        }
    }
    return engine.FindObjectOfType<SafeArea>(true);
}

SafeArea::SafeArea() {
    // The size is read at each call and not captured here, so the default follows a resized
    // window.
    platformSafeArea = [] {
        const eng::Vec2 screen = eng::UiSystem::ScreenSize();
        return eng::Rect{0, 0, screen.x, screen.y};
    };
}

void SafeArea::Initialization() {
    safeAreaSO = SafeAreaSO::Load(AssetPath);
    ChooseRow();
}

void SafeArea::ChooseRow() {
    currentSafeAreaData = GetSafeAreaData();
    if (!currentSafeAreaData) {
        const eng::Rect platform = platformSafeArea();
        SafeAreaData row;
        row.safeAreaSize = {platform.width, platform.height};
        // Storing the present screen size makes the made-up row pass the size check in
        // SafeAreaRect, so the platform is not asked again until the screen changes.
        row.screenSize = eng::UiSystem::ScreenSize();
        currentSafeAreaData = std::move(row);
    }
}

std::optional<SafeAreaData> SafeArea::GetSafeAreaData() const {
    if (!safeAreaSO) {
        return std::nullopt;
    }
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    for (const SafeAreaData& row : safeAreaSO->safeAreaDatas) {
        // Both sides must be equal, so a 2400 x 1080 row does not serve a 1080 x 2400 screen.
        if (row.screenSize == screen) {
            return row;
        }
    }
    return std::nullopt;
}

eng::Rect SafeArea::SafeAreaRect() {
    // A desktop window is resized (or opens at its final size only after start-up): a row
    // chosen for another screen size says nothing about this one, so the choice is made again.
    if (currentSafeAreaData && !(currentSafeAreaData->screenSize == eng::UiSystem::ScreenSize())) {
        ChooseRow();
        // A new row alone leaves the cached rectangle as it was; clearing the flag is what
        // triggers the Refresh below.
        identifiedSafeArea = false;
    }
    if (!identifiedSafeArea) {
        Refresh();
    }
    return safeAreaRect;
}

void SafeArea::Refresh() {
    const eng::Rect r = GetSafeArea();
    if (!(r == LastSafeArea)) {
        ApplySafeArea(r);
    }
}

eng::Rect SafeArea::GetSafeArea() {
    eng::Rect r;
    if (currentSafeAreaData) {
        r = {0, 0, currentSafeAreaData->safeAreaSize.x, currentSafeAreaData->safeAreaSize.y};
        eng::Log::Info(eng::Cat(FromAssetText, RectText(r)));
    } else {
        r = platformSafeArea();
        eng::Log::Info(eng::Cat(FromPlatformText, RectText(r)));
    }
    identifiedSafeArea = true;
    return r;
}

void SafeArea::ApplySafeArea(eng::Rect r) {
    // Kept before the axes are overridden, because Refresh compares it with the raw result of
    // GetSafeArea. On a 2400 x 1080 screen with a 2300 x 1000 row and the default flags, this
    // holds 2300 x 1000 while safeAreaRect becomes 2300 x 1080.
    LastSafeArea = r;
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    if (!ConformX) {
        r.x = 0;
        r.width = screen.x;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = screen.y;
    }
    safeAreaRect = r;
}

} // namespace rw::ui
