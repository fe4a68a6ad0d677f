/*
 * Handles a click on a language button: it reports the choice to a receiver, then clears the mark
 * from the buttons in the allocater's shared list and puts a new tick on itself. The message goes
 * out first, and the marks change only if this button still exists afterwards.
 */
#include "ui/LanguageSelectUIButton.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "ui/LanguageSelectButtonsAllocater.h"

namespace rw::ui {

void LanguageSelectUIButton::SendMessageOnClick(eng::GameObject* par) {
    using Allocater = LanguageSelectButtonsAllocater;
    if (!par) {
        eng::Log::Error(eng::Cat("LanguageSelectUIButton ", gameObject().Path(), ": no receiver"));
        return;
    }
    // The receiver may re-initialise the texts or start hiding; the button itself outlives it.
    const eng::Handle<eng::GameObject> self(&gameObject());
    // The object's name is all that tells the receiver which language was chosen, so the "Button_"
    // names given by the allocater matter here.
    par->SendMessage("LanguageButtonOnClick", std::string(gameObject().name()));
    if (!self.Get()) {
        return;
    }
    // The loop also covers this button when it is listed, so clicking the current language again
    // replaces its tick instead of adding another.
    for (const auto& handle : Allocater::GetAllButtons()) {
        eng::Button* button = handle.Get();
        if (!button) {
            continue;
        }
        if (eng::GameObject* tick = button->gameObject().FindChild(Allocater::CheckImageName)) {
            eng::Engine::Current().Destroy(tick);
        }
        button->colors.normalColor = DISABLED_LANGUAGE_BUTTON_COLOR;
    }
    if (eng::GameObject* tick = eng::Templates::Instantiate(Allocater::CheckImagePath, &gameObject(),
                                                            Allocater::TemplateRegistry())) {
        tick->SetName(Allocater::CheckImageName);
    }
}

} // namespace rw::ui
