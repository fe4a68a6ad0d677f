#pragma once
// The part of the screen that is safe from notches and rounded corners. One SafeArea lives on
// the root object for the whole run (GameManager::safeAreaManager), added and initialised at
// start-up. The rectangle comes from the data asset "Data/SafeAreaData" when it lists the
// screen's exact size, else from the platform's own safe-area report (kept as a new row). It
// is fixed after its first read: a later Refresh only reapplies a changed rectangle.
//
// On a desktop the platform's safe area is the whole window; platformSafeArea can be replaced
// (tests inject notched screens through it).
//
// "Data/SafeAreaData" (XML; numbers use a point; the root's name is not read):
//   <SafeAreaSO>
//     <SafeAreaData screenSize="2400,1080" safeAreaSize="2300,1080">
//       <SafeAreaDeviceData deviceName="...">
//         <NotchedScreenDeviceData modelName="..." moveTopElement="true"/>
//       </SafeAreaDeviceData>
//     </SafeAreaData>
//   </SafeAreaSO>
// Every SafeAreaData child of the root is one row, in file order; screenSize and safeAreaSize
// ("width,height" in pixels) are required. The device lists are kept, not consulted. A row
// missing a size or with one that does not parse stops the table with one error line "Data
// error in Data/SafeAreaData: <row>: <what>; the rest of the table is skipped".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rw::ui {

struct NotchedScreenDeviceData {
    std::string modelName;
    bool moveTopElement = false;
};

struct SafeAreaDeviceData {
    std::string deviceName;
    std::vector<NotchedScreenDeviceData> notchedScreenDeviceData;
};

struct SafeAreaData {
    eng::Vec2 screenSize;   // the screen, in pixels, the row applies to
    eng::Vec2 safeAreaSize; // the safe width and height on that screen
    std::vector<SafeAreaDeviceData> devicesData;
};

struct SafeAreaSO {
    std::vector<SafeAreaData> safeAreaDatas;

    // Reads the asset; nullptr when it is missing or malformed XML (the asset store logs it).
    static std::shared_ptr<SafeAreaSO> Load(std::string_view path);
    static std::shared_ptr<SafeAreaSO> Parse(std::string_view path, const std::string& xml);
};

class SafeArea : public eng::Component {
public:
    enum class SimDevice { None = 0, iPhoneX = 1 };

    static constexpr std::string_view AssetPath = "Data/SafeAreaData";
    // Info lines, followed by the rectangle.
    static constexpr std::string_view FromAssetText = "Safe area positioned by Data/SafeAreaData: ";
    static constexpr std::string_view FromPlatformText = "Safe area positioned by the platform: ";

    // The root object's SafeArea, else the first one alive; nullptr when there is none.
    static SafeArea* Current();

    // A simulated device and its normalised safe areas (upright, sideways); kept for the
    // tools, not consulted by the rules here.
    SimDevice Sim = SimDevice::iPhoneX;
    eng::Rect NSA_iPhoneX[2] = {{0, 0, 1, 1}, {0, 0, 1, 1}};
    eng::Rect LastSafeArea{0, 0, 0, 0};
    // Keep the safe area's horizontal / vertical extent; otherwise the whole screen's.
    bool ConformX = true;
    bool ConformY = false;
    std::shared_ptr<SafeAreaSO> safeAreaSO;
    std::optional<SafeAreaData> currentSafeAreaData;
    // Vertical offsets are applied (CheckScreenSafeArea); nothing in the game sets it.
    bool Is_Y_OffsetActivated = false;

    // The platform's safe area in pixels; the whole screen by default.
    std::function<eng::Rect()> platformSafeArea;

    SafeArea();

    void Initialization();
    // The first row for the screen's exact size, or nothing.
    std::optional<SafeAreaData> GetSafeAreaData() const;
    // Determines the rectangle on first use.
    eng::Rect SafeAreaRect();
    void SetSafeAreaRect(eng::Rect rect) { safeAreaRect = rect; }
    bool identified() const { return identifiedSafeArea; }
    void Refresh();
    eng::Rect GetSafeArea();
    void ApplySafeArea(eng::Rect r);

private:
    // The row for the screen's current size: the asset's, else the platform's report.
    void ChooseRow();

    eng::Rect safeAreaRect;
    bool identifiedSafeArea = false;
};

} // namespace rw::ui
