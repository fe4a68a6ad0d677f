#include "meta/DialoguesViewer.h"

#include "meta/MapBlur.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraBlur.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"

namespace rw::meta {

void DialoguesViewer::InitDialogsViewer() {
    queue.clear();
    speeches.clear();
    currentSpeech = -1;
    _canClick = false;
    _isShowing = false;
    currentDialogue = lastDialogue = DialoguesNames::none;
    if (eng::Button* skip = SkipButton.Get()) {
        skip->SetInteractable(false);
    }
    if (eng::CanvasGroup* group = SkipButtonGroup.Get()) {
        group->alpha = 0;
    }
    for (const auto& image : {Haze, Back, Frame}) {
        if (eng::UiImage* i = image.Get()) {
            i->color.a = 0;
        }
    }
    eng::CanvasGroup* own = gameObject().GetComponent<eng::CanvasGroup>();
    if (!own) {
        own = gameObject().AddComponent<eng::CanvasGroup>();
    }
    own->blocksRaycasts = false;
    // The viewer keeps the main camera's blur, switched off until it plays (a "UICamera" of its
    // own is not part of this game's scenes).
    MapBlur = eng::Handle<eng::CameraBlur>(::rw::meta::MapBlur::Current());
    if (eng::CameraBlur* blur = MapBlur.Get()) {
        blur->SetEnabled(false);
    }
}

TestDialogsScript::TestDialogsScript() {
    // The show step of the test scene: deliberately empty.
    RegisterCall("ShowDialog", [] {});
}

void TestDialogsScript::Start() {
    if (DialoguesViewer* viewer = m_Viewer.Get()) {
        viewer->InitDialogsViewer();
    }
    Invoke("ShowDialog", 0.5f);
}

} // namespace rw::meta
