#pragma once
// The language panel the consent screen shows at first start, before its consent text. A
// click on a language applies it at once and relabels the panel's two texts in the new
// language; the panel stays. OK applies a chosen language that is not yet current (it
// normally is, after the click) and hands back to the consent screen through callback.
//
// It never slides: creation only rescales it, its first activation starts nothing of the
// language window's, and its activation, shown, re-initialisation, reset and destruction
// steps do nothing. Main thread only.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/LanguageSelectWindowUIController.h"

namespace rw::ui {

class LanguageSelectionWindow : public LanguageSelectWindowUIController {
public:
    static constexpr const char* ChooseLanguageId = "UI.ChooseLanguage";
    static constexpr const char* ChangeLanguageId = "UI.ChangeLanguage";

    LanguageSelectionWindow();

    std::function<void()> callback;
    std::string selectedLanguage;
    eng::Handle<eng::Text> chooseLanguageText;
    eng::Handle<eng::Text> changeLanguageText;

    void LanguageButtonOnClick(const std::string& buttonNameObj) override;
    std::string GetLanguageName(std::string_view buttonName) const override;
    void OkButtonOnClick();
    void InitCallback(std::function<void()> action) { callback = std::move(action); }

    void OnActivate() override {}
    void OnShowed() override {}
    void ReInit() override {}
    void Reset() override {}

protected:
    void Awake() override;
    void OnDestroy() override {}
    void FirstActivation() override {}
    void Update() override {}
};

} // namespace rw::ui
