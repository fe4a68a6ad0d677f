/*
 * Binds the names and properties that templates may use to the framework's component types, and
 * turns a template's form id text into a FORM_ID. WindowProperties relies on ParseFormId for its
 * FormID property, so text that gives no id makes that property's setter return false.
 */
#include "ui/FrameworkTemplates.h"

#include "ui/CheckScreenSafeArea.h"
#include "ui/ClicksCatcherButton.h"
#include "ui/CorrectCanvasAspectRatio.h"
#include "ui/PowerUpUIButton.h"
#include "ui/TutorUIController.h"
#include "ui/UIButton.h"
#include "ui/UIFader.h"

namespace rw::ui {

std::optional<core::UIConsts::FORM_ID> ParseFormId(std::string_view text) {
    using FORM_ID = core::UIConsts::FORM_ID;
    // Numbers are tried first and must lie from -1 to FORM_ID_COUNT - 1. One outside that range is
    // rejected at once, without a search by name.
    if (auto number = eng::ParsePropertyText<int>(text)) {
        if (*number >= -1 && *number < core::UIConsts::FORM_ID_COUNT) {
            return static_cast<FORM_ID>(*number);
        }
        return std::nullopt;
    }
    // Text such as "TUTOR" is no number and gets here. The scan starts at -1 so that this member
    // can be named too, and the match must be exact, including case.
    for (int i = -1; i < core::UIConsts::FORM_ID_COUNT; ++i) {
        if (core::EnumName(static_cast<FORM_ID>(i)) == text) {
            return static_cast<FORM_ID>(i);
        }
    }
    return std::nullopt;
}

void RegisterWindowFrameworkComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<UIButton>("UIButton")
        .Property("ClickSound", &UIButton::ClickSound)
        .Property("CascadeLevel", &UIButton::CascadeLevel)
        .Property("_disableAfterClick", &UIButton::SetDisableAfterClick);
    registry.Register<PowerUpUIButton>("PowerUpUIButton")
        .Property("ClickSound", &PowerUpUIButton::ClickSound)
        .Property("CascadeLevel", &PowerUpUIButton::CascadeLevel);
    registry.Register<ClicksCatcherButton>("ClicksCatcherButton");
    registry.Register<UIFader>("UIFader").Property("fader", &UIFader::fader);

    registry.RegisterEnum<SafeAreaOffsetType>({{"Move_X", SafeAreaOffsetType::Move_X},
                                               {"Move_Y", SafeAreaOffsetType::Move_Y},
                                               {"Move_X_Y", SafeAreaOffsetType::Move_X_Y}});
    registry.Register<CheckScreenSafeArea>("CheckScreenSafeArea")
        .Property("offsetType", &CheckScreenSafeArea::offsetType);
    registry.Register<CorrectCanvasAspectRatio>("CorrectCanvasAspectRatio");

    // The builder is kept so that WindowProperties can add the properties shared by window
    // classes.
    auto tutor = registry.Register<TutorUIController>("TutorUIController");
    WindowProperties(tutor);
}

} // namespace rw::ui
