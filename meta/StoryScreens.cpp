/*
 * Opens the story's screens under the main menu's UI canvas. The two windows take the same path:
 * CachedWindow finds or makes the window, the caller packs its event data, and Open offers that
 * data to the window before the flow shows the form. The intro skips the cache, so each call makes
 * a new one. Flow is the shared way to the game flow, and a null from it ends every path early.
 */
#include "meta/StoryScreens.h"

#include <memory>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "ui/BaseUIController.h"
#include "ui/RewardWithCallback.h"
#include "ui/UICreator.h"

namespace rw::meta {

namespace {

using rw::core::UIConsts;

// Null without a game manager or a flow. Open alone uses the result untested, as it runs only
// after CachedWindow has found a flow.
rw::core::GameFlow* Flow() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm && gm->GameFlow ? gm->GameFlow.get() : nullptr;
}

eng::GameObject* Instantiate(std::string_view path) {
    rw::core::GameFlow* flow = Flow();
    eng::GameObject* canvas = flow ? flow->GetUICanvasObject() : nullptr;
    const std::shared_ptr<const eng::Template> tmpl = rw::ui::RewardWithCallback::FindTemplate(path);
    if (!tmpl || !canvas) {
        eng::Log::Warning(eng::Cat("Story screen ", path, " cannot be made here"));
        return nullptr;
    }
    return eng::Templates::Instantiate(*tmpl, canvas);
}

// The window of that form, made from its template on the first opening.
rw::ui::BaseUIController* CachedWindow(UIConsts::FORM_ID id, std::string_view path) {
    rw::core::GameFlow* flow = Flow();
    auto* creator = flow ? dynamic_cast<rw::ui::UICreator*>(flow->UiCreator()) : nullptr;
    if (!creator) {
        eng::Log::Warning(eng::Cat("Story screen ", path, " needs the scene's window builder"));
        return nullptr;
    }
    const auto& cached = creator->PrefabCacheUIList();
    // An entry can outlive its window. Its handle then gives null, and a new window is made just
    // as for an id that was never cached.
    auto it = cached.find(id);
    eng::GameObject* window = it == cached.end() ? nullptr : it->second.Get();
    if (!window) {
        window = Instantiate(path);
        if (!window) {
            return nullptr;
        }
        window->SetName(std::string(rw::core::UIPrefabCache::LastSegment(path)));
        creator->AddFormToUIPrefabCacheList(id, window);
    }
    auto* controller = window->GetComponent<rw::ui::BaseUIController>();
    if (!controller) {
        eng::Log::Warning(eng::Cat("Story screen ", path, " has no window controller"));
    }
    return controller;
}

// The window decides first: the flow shows the form only when OpenForm accepts the data.
void Open(UIConsts::FORM_ID id, rw::ui::BaseUIController& window, const rw::core::EventDataPtr& data) {
    if (window.OpenForm(data)) {
        Flow()->OpenPrefabCacheForm(id, false);
    }
}

} // namespace

// True means that the window was there to be asked; a refusal by its OpenForm is not passed on to
// the caller.
bool StoryScreens::OpenStoryWindow(const std::string& param, std::function<void(bool)> callback) {
    constexpr UIConsts::FORM_ID id = UIConsts::FORM_ID::STORY_CHARACTER_WINDOW;
    rw::ui::BaseUIController* window = CachedWindow(id, StoryWindowTemplate);
    if (!window) {
        return false;
    }
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(rw::core::EventKeys::form, id).Set("param", param);
    if (callback) {
        // The key is set only for a real callback, and the value is a shared pointer to the
        // function, so a reader has to ask for exactly that type.
        data->Set("callback", std::make_shared<std::function<void(bool)>>(std::move(callback)));
    }
    // The window covers the castle: the menu's elements make way and come back when it hides.
    auto hide = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
    hide->Set(rw::core::EventKeys::showElements, false);
    // Sent only after the window was found, so a missing template leaves the menu as it is.
    // Without an "animated" key the sets manager animates the hide.
    rw::core::EventManager::Current().CallOnUISwitchNeededEvent(hide);
    Open(id, *window, data);
    return true;
}

bool StoryScreens::OpenOutroWindow() {
    constexpr UIConsts::FORM_ID id = UIConsts::FORM_ID::OUTRO_WINDOW;
    rw::ui::BaseUIController* window = CachedWindow(id, OutroWindowTemplate);
    if (!window) {
        return false;
    }
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(rw::core::EventKeys::form, id);
    Open(id, *window, data);
    return true;
}

bool StoryScreens::PlayNarratedIntro() {
    eng::GameObject* intro = Instantiate(IntroTemplate);
    if (!intro) {
        return false;
    }
    // Last among the canvas's children, so the intro is drawn over those already there.
    intro->transform().SetAsLastSibling();
    return true;
}

} // namespace rw::meta
