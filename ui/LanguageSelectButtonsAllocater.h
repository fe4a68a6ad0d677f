#pragma once
// Lays out one button per language on the panel it sits on, in the localisation service's
// order (English first), rows filled left to right and a short last row spread over the whole
// width. The panel's child "Button_English" (or _etalonButton) is the template and doubles as
// the first language's button; the others are new instances of ButtonTemplatePath (the
// template the panel placed its first button from) named "Button_<Language>" with the
// label "lang.<Language>". The current language's button gets LIGHT_LANGUAGE_BUTTON_COLOR and
// the tick "Prefabs/UI/language_select_window/CheckImage".
//
// The buttons are laid out once, when the component is created (Awake). GetAllButtons gives
// the buttons of the panel laid out last; they are weak handles, so a destroyed panel leaves
// dead entries, never dangling ones. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace rw::ui {

class LanguageSelectButtonsAllocater : public eng::Component {
public:
    static constexpr int BUTTONS_EXTERN_MARGINS_MIN = 10;
    static constexpr float BUTTONS_INTERNAL_MARGINS_PART_MIN = 0.25f;
    static constexpr eng::Color LIGHT_LANGUAGE_BUTTON_COLOR{200, 200, 200, 1};
    static constexpr const char* CheckImagePath = "Prefabs/UI/language_select_window/CheckImage";
    static constexpr const char* CheckImageName = "CheckImage";
    static constexpr const char* TemplateButtonName = "Button_English";
    static constexpr const char* TooSmallText =
        "Language select Panel is too small to allocate all language buttons";

    static constexpr const char* DefaultButtonTemplate = "Prefabs/UI/language_select_window/Button_English";

    // The registry the buttons and ticks are built with; null is the global one (tests set
    // their own and put it back).
    static void SetTemplateRegistry(const eng::ComponentTypeRegistry* registry);
    static const eng::ComponentTypeRegistry& TemplateRegistry();

    std::string ButtonTemplatePath = DefaultButtonTemplate;

    void Init();
    static std::vector<eng::Handle<eng::Button>>& GetAllButtons();
    // Moves the service's default language to the front (swapping it with the first entry).
    static void SetDefaultLanguageFirst(std::vector<std::string>& languages);

    eng::Handle<eng::RectTransform> _etalonButton;
    int rowsCount() const { return _buttonRowsCount; }
    int columnsCount() const { return _buttonColumnsCount; }

protected:
    void Awake() override;

private:
    int _languageCount = 0;
    std::vector<std::string> _languageList;
    int _allocateAreaWidth = 0;
    int _allocateAreaHeight = 0;
    int _buttonWidth = 0;
    int _buttonHeight = 0;
    int _buttonRowsCount = 0;
    int _buttonColumnsCount = 0;
    int _buttonRowsMarginMin = 0;
    int _buttonColumnsMarginMin = 0;
    eng::Vec2 _centerPos;
};

} // namespace rw::ui
