/*
 * Starts a background scene load from Start and runs a coroutine that redraws the progress once a
 * frame until the operation reports that it is done.
 */
#include "ui/LoadingScene.h"

#include "engine/core/Log.h"

namespace rw::ui {

void LoadingScene::Start() {
    StartCoroutine(LoadAsynk());
}

void LoadingScene::ShowProgress(float progress) {
    if (eng::Text* text = ProgressText.Get()) {
        // The cast drops the fraction, so a progress of 0.999 reads "99%".
        text->text = eng::Cat(static_cast<int>(progress * 100), "%");
    }
    if (eng::Slider* slider = Progress.Get()) {
        slider->SetValue(progress);
    }
}

eng::Routine LoadingScene::LoadAsynk() {
    ShowProgress(0);
    if (SceneToTransit.empty()) {
        co_return;
    }
    _async = eng::Engine::Current().LoadSceneAsync(SceneToTransit);
    // Held by value: the operation outlives this screen when the new scene replaces it.
    const std::shared_ptr<eng::AsyncOperation> operation = _async;
    while (!operation->isDone) {
        ShowProgress(operation->progress);
        co_await eng::NextFrame{};
    }
}

void LoadingScene::TransitEnable() {
    // Before a load has started there is nothing to release, and the call is ignored.
    if (_async) {
        _async->allowSceneActivation = true;
    }
}

} // namespace rw::ui
