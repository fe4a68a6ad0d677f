/*
 * Builds a grid of language buttons on a panel with integer arithmetic: button size and minimum
 * gaps give the column count, the number of languages gives the rows, and the remaining space is
 * shared out as equal gaps. Init does this in one pass, using the existing template button for the
 * first language and instantiating the others through TemplateRegistry. It also refills one button
 * list shared by all panels, which LanguageSelectUIButton walks when a language is clicked.
 */
#include "ui/LanguageSelectButtonsAllocater.h"

#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "ui/UIButton.h"

namespace rw::ui {

namespace {
// Not owned: whoever sets a registry must keep it alive until another one, or null, replaces it.
const eng::ComponentTypeRegistry* g_registry = nullptr;
}

void LanguageSelectButtonsAllocater::SetTemplateRegistry(const eng::ComponentTypeRegistry* registry) {
    g_registry = registry;
}

const eng::ComponentTypeRegistry& LanguageSelectButtonsAllocater::TemplateRegistry() {
    return g_registry ? *g_registry : eng::ComponentTypeRegistry::Global();
}

std::vector<eng::Handle<eng::Button>>& LanguageSelectButtonsAllocater::GetAllButtons() {
    static std::vector<eng::Handle<eng::Button>> buttons;
    return buttons;
}

void LanguageSelectButtonsAllocater::SetDefaultLanguageFirst(std::vector<std::string>& languages) {
    const std::string def = core::Localer::GetDefaultLocale();
    // Starts at 1, so an empty list, a single entry or a list already led by the default stays as
    // it is. The swap does not shift the others: de, fr, en with default en becomes en, fr, de.
    for (size_t i = 1; i < languages.size(); ++i) {
        if (languages[i] == def) {
            std::swap(languages[0], languages[i]);
            return;
        }
    }
}

void LanguageSelectButtonsAllocater::Awake() {
    Init();
}

void LanguageSelectButtonsAllocater::Init() {
    _languageList = core::Localer::GetLocalerList();
    _languageCount = static_cast<int>(_languageList.size());
    auto* panel = eng::RectTransform::Of(gameObject());
    eng::RectTransform* etalon = _etalonButton.Get();
    if (!etalon) {
        if (eng::GameObject* child = gameObject().FindChild(TemplateButtonName)) {
            etalon = eng::RectTransform::Of(*child);
        }
    }
    auto& all = GetAllButtons();
    // Emptied before the early returns, so a failed layout does not leave the previous panel's
    // buttons in the list.
    all.clear();
    if (!panel || !etalon) {
        return;
    }
    // The template's entry goes in first, which keeps positions in this list equal to positions in
    // _languageList; the choice of the current button below relies on that.
    all.emplace_back(etalon->gameObject().GetComponent<eng::Button>());

    const eng::Rect panelRect = panel->rect();
    const eng::Rect buttonRect = etalon->rect();
    const int bw = static_cast<int>(buttonRect.width);
    const int bh = static_cast<int>(buttonRect.height);
    _buttonWidth = bw;
    _buttonHeight = bh;
    const int rm = static_cast<int>(bh * BUTTONS_INTERNAL_MARGINS_PART_MIN);
    const int cm = static_cast<int>(bw * BUTTONS_INTERNAL_MARGINS_PART_MIN);
    _buttonRowsMarginMin = rm;
    _buttonColumnsMarginMin = cm;
    _centerPos = {panelRect.width * 0.5f, panelRect.height * 0.5f};
    // A row of c buttons has c + 1 gaps. Taking one gap off beforehand lets the column count be a
    // plain division: a 1000 wide panel with 200 wide buttons gives cm 50, aw 930 and 930 / 250 =
    // 3 columns.
    const int aw = static_cast<int>(panelRect.width - 2 * BUTTONS_EXTERN_MARGINS_MIN - cm);
    const int ah = static_cast<int>(panelRect.height - 2 * BUTTONS_EXTERN_MARGINS_MIN - rm);
    _allocateAreaWidth = aw;
    _allocateAreaHeight = ah;
    // Not even one column fits: the template is sized so that this never happens.
    if (cm + bw <= 0 || aw / (cm + bw) <= 0) {
        return;
    }
    int c = aw / (cm + bw);
    _buttonColumnsCount = c;
    const int n = _languageCount;
    // The remainder is taken over the usable height, so a full last row still reserves one
    // more: the gaps are computed for that many rows.
    int r = (n * (rm + bh)) / ((rm + bh) * c);
    if (ah > 0 && (n * (rm + bh)) % ah > 0) {
        r += 1;
    }
    _buttonRowsCount = r;
    if (ah < rm + r * (rm + bh)) {
        eng::Log::Error(TooSmallText);
        return;
    }
    // The gap taken off earlier is added back before the free space is divided. With aw 930, cm 50
    // and three 200 wide buttons, gc is (980 - 600) / 4 = 95, which puts the button centres at
    // 205, 500 and 795.
    const int gr = (ah + rm - r * bh) / (r + 1);
    int gc = (aw + cm - c * bw) / (c + 1);
    int y = gr + bh / 2 + BUTTONS_EXTERN_MARGINS_MIN;
    int i = 0;
    int k = n;
    int current = 0;
    const std::string currentLanguage = core::Localer::GetSystemLanguage();
    while (k > 0) {
        // A short last row gets its own gap: one 200 wide button left over gives (980 - 200) / 2 =
        // 390, so its centre is at 500, the middle of the panel. Lowering c also makes k reach
        // exactly zero.
        if (k < c) {
            c = k;
            gc = (aw + cm - k * bw) / (k + 1);
            _buttonColumnsCount = k;
        }
        int x = gc + bw / 2 + BUTTONS_EXTERN_MARGINS_MIN;
        for (int col = 0; col < c; ++col) {
            eng::RectTransform* button = etalon;
            if (i != 0) {
                eng::GameObject* copy =
                    eng::Templates::Instantiate(ButtonTemplatePath, &gameObject(), TemplateRegistry());
                if (!copy) {
                    return;
                }
                copy->SetName("Button_" + _languageList[i]);
                copy->transform().localScale = eng::Vec3::One();
                if (auto* uiButton = copy->GetComponent<UIButton>()) {
                    uiButton->SetLabel(core::Localer::GetText("lang." + _languageList[i]));
                }
                all.emplace_back(copy->GetComponent<eng::Button>());
                button = eng::RectTransform::Of(*copy);
            }
            // x and y are counted from the panel's top left corner with y growing downwards, while
            // the position is set from the centre with y growing upwards. On a 1000 by 600 panel,
            // 205 and 135 become -295 and 165.
            button->SetAnchoredPosition3D(
                {static_cast<float>(x) - _centerPos.x, _centerPos.y - static_cast<float>(y), 0});
            if (_languageList[i] == currentLanguage) {
                current = i;
            }
            x += gc + bw;
            ++i;
        }
        y += gr + bh;
        k -= c;
    }
    // If the current language is not in the list, the index is still 0 and the first button is
    // marked. That entry exists even when there are no languages.
    if (eng::Button* chosen = all[static_cast<size_t>(current)].Get()) {
        chosen->colors.normalColor = LIGHT_LANGUAGE_BUTTON_COLOR;
        if (eng::GameObject* tick =
                eng::Templates::Instantiate(CheckImagePath, &chosen->gameObject(), TemplateRegistry())) {
            tick->SetName(CheckImageName);
        }
    }
}

} // namespace rw::ui
