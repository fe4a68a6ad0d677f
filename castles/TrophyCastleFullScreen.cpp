/*
 * Fills the canvas with the finished picture and localized description of one castle, both looked
 * up by the same date string. Awake binds the parts by child name and moves the view to its start
 * position; ShowCastle then fills and sizes them, activates the object and calls Show. Closing
 * runs through Hide, which starts the slide-out, and OnHided destroys the object, so an instance
 * lasts until its first completed close.
 */
#include "castles/TrophyCastleFullScreen.h"

#include <algorithm>
#include <string>

#include "castles/TrophyCastleInfoScript.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/WindowFlow.h"

namespace rw::castles {

namespace {

// The canvas the view covers; the design resolution when there is none to measure.
eng::Vec2 CanvasSize() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvasObject() : nullptr;
    eng::RectTransform* rect = canvas ? canvas->GetComponent<eng::RectTransform>() : nullptr;
    // A rect with no area counts as no canvas: a zero size would give a cover factor of 0 and
    // shrink the picture to nothing.
    if (rect && rect->rect().width > 0 && rect->rect().height > 0) {
        return {rect->rect().width, rect->rect().height};
    }
    return {rw::core::UIConsts::DESIGN_RESOLUTION.x, rw::core::UIConsts::DESIGN_RESOLUTION.y};
}

} // namespace

TrophyCastleFullScreen::TrophyCastleFullScreen() {
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RootUIController = false;
    NeedRescale = false;
}

void TrophyCastleFullScreen::Awake() {
    BaseUIController::Awake();
    BindParts();
    if (eng::RectTransform* rect = CurrentRectTransform()) {
        rect->SetAnchoredPosition3D(rw::core::UIConsts::START_POSITION);
    }
}

void TrophyCastleFullScreen::BindParts() {
    // ShowCastle tests the picture, text and background handles before using them, so a template
    // without one of these children still opens.
    eng::GameObject& root = gameObject();
    if (eng::GameObject* picture = root.FindChild("Image")) {
        image = picture->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* back = root.FindChild("DescriptionBackground")) {
        descriptionBackground = back->GetComponent<eng::RectTransform>();
    }
    if (eng::GameObject* text = root.FindChild("DescriptionBackground/DescriptionText")) {
        descriptionText = text->GetComponent<eng::Text>();
    }
    if (eng::GameObject* close = root.FindChild("ButtonClose")) {
        buttonClose = close->GetComponent<eng::Button>();
    }
}

void TrophyCastleFullScreen::ShowCastle(std::string_view appearingDate) {
    const std::string date(appearingDate);
    const eng::Vec2 canvas = CanvasSize();
    if (eng::UiImage* picture = image.Get()) {
        picture->sprite = TrophyCastleInfoScript::CachedSprite("Castle" + date + "Finished");
        // No picture: nothing drawn, rather than a white sheet over the scene.
        picture->SetEnabled(picture->sprite.IsValid());
        eng::RectTransform& rect = *picture->gameObject().GetComponent<eng::RectTransform>();
        // The native size has to be set before sizeDelta is read, because the cover factor is
        // worked out from it.
        if (picture->sprite.IsValid()) {
            picture->SetNativeSize();
        }
        const eng::Vec2 size = rect.sizeDelta();
        if (size.x > 0 && size.y > 0) {
            // The larger ratio fills both axes and lets the other overhang: a 1000x500 picture on
            // a 1000x1000 canvas gives max(1, 2) = 2, so 2000x1000 at an initial scale of 1.
            const float cover = std::max(canvas.x / size.x, canvas.y / size.y);
            eng::Vec3& scale = picture->gameObject().transform().localScale;
            scale = {scale.x * cover, scale.y * cover, scale.z};
        }
    }
    if (eng::Text* text = descriptionText.Get()) {
        text->text = rw::core::Localer::GetText("CastleDescr" + date);
    }
    if (eng::RectTransform* back = descriptionBackground.Get()) {
        const eng::Vec3 viewScale = transform().localScale;
        // Dividing by the view's own scale cancels it: at 0.5 a 1000-wide canvas needs a width of
        // 2000. A zero scale counts as 1 to avoid dividing by zero.
        const float sx = viewScale.x != 0 ? viewScale.x : 1;
        const float sy = viewScale.y != 0 ? viewScale.y : 1;
        back->SetSizeDelta({canvas.x / sx, back->sizeDelta().y / sy});
    }
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
}

void TrophyCastleFullScreen::Show() {
    // A view already sliding out ends in OnHided and is destroyed, so it is not shown again.
    if (isHiding()) {
        return;
    }
    BaseUIController::Show();
}

void TrophyCastleFullScreen::ButtonCloseOnClick() {
    Hide();
}

void TrophyCastleFullScreen::Hide() {
    // A repeated close during the slide neither replays the sound nor starts a second slide.
    if (isHiding() || !gameObject().activeInHierarchy()) {
        return;
    }
    rw::ui::PlayUiSound(SlideSound);
    SlideOut();
}

void TrophyCastleFullScreen::OnHided() {
    BaseUIController::OnHided();
    eng::Engine::Current().Destroy(&gameObject());
}

} // namespace rw::castles
