#include "ui/IntroScene.h"

#include <string>

#include "core/Localer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "ui/IntroController.h"
#include "ui/UIButton.h"

namespace rw::ui {

namespace {
eng::RectTransform* Element(eng::Engine& engine, const std::string& name, eng::GameObject* parent,
                            bool stretch = true) {
    auto* object = engine.CreateGameObject(name, parent);
    auto* rect = eng::RectTransform::Of(*object);
    if (stretch) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    return rect;
}

eng::CanvasGroup* Group(eng::GameObject& object) {
    return object.AddComponent<eng::CanvasGroup>();
}
} // namespace

IntroController* BuildIntroScene(eng::Engine& engine) {
    auto* canvasObject = engine.CreateGameObject("UICanvas");
    canvasObject->AddComponent<eng::Canvas>();
    canvasObject->AddComponent<eng::GraphicRaycaster>();

    auto* animation = &Element(engine, "IntroAnimation", canvasObject)->gameObject();
    auto* art = animation->AddComponent<IntroAnimationKeeper>();
    auto* dayCastleArt = &Element(engine, "DayCastleArt", animation)->gameObject();
    auto* dayCastle = &Element(engine, "DayCastle", dayCastleArt)->gameObject();
    art->DayCastle = dayCastle;
    art->CastleBack = Element(engine, "CastleBack", dayCastle)->gameObject().AddComponent<eng::UiImage>();
    art->CastleTop = Element(engine, "CastleTop", dayCastle)->gameObject().AddComponent<eng::UiImage>();
    art->WeatherObject = &Element(engine, "Weather", animation)->gameObject();
    dayCastleArt->SetActive(false);

    auto* scene = &Element(engine, "IntroScene", canvasObject)->gameObject();
    auto* controller = scene->AddComponent<IntroController>();
    controller->_group = Group(*scene);
    controller->introAnimKeeper = art;

    auto* screen = &Element(engine, "IntroOutroScreen", scene)->gameObject();
    auto* keeper = screen->AddComponent<IntroOutroKeeper>();
    controller->_keeper = keeper;
    keeper->ASource = screen->AddComponent<eng::AudioSource>();

    auto* black = &Element(engine, "BlackFader", screen)->gameObject();
    black->AddComponent<eng::UiImage>()->color = {0, 0, 0, 1};
    keeper->BlackFaderGroup = Group(*black);

    auto* logo = &Element(engine, "Logo", screen, false)->gameObject();
    logo->AddComponent<eng::UiImage>();
    keeper->LogoGroup = Group(*logo);

    auto* subtitleRect = Element(engine, "Subtitle", screen, false);
    subtitleRect->SetAnchors({0.1f, 0.05f}, {0.9f, 0.2f});
    subtitleRect->SetSizeDelta({0, 0});
    auto* subtitle = subtitleRect->gameObject().AddComponent<eng::Text>();
    subtitle->fontSize = 40;
    subtitle->alignment = eng::TextAnchor::MiddleCenter;
    keeper->AText = subtitle;
    keeper->ATextGroup = Group(subtitleRect->gameObject());

    auto* skipRect = Element(engine, "ButtonSkip", screen, false);
    skipRect->SetAnchors({1, 1}, {1, 1});
    skipRect->SetPivot({1, 1});
    skipRect->SetSizeDelta({240, 90});
    skipRect->SetAnchoredPosition({-30, -30});
    skipRect->gameObject().AddComponent<eng::UiImage>();
    skipRect->gameObject().AddComponent<eng::Button>();
    auto* skipLabel =
        Element(engine, "Label", &skipRect->gameObject())->gameObject().AddComponent<eng::Text>();
    skipLabel->text = rw::core::Localer::GetText("Skip");
    skipLabel->fontSize = 36;
    skipLabel->alignment = eng::TextAnchor::MiddleCenter;
    keeper->SkipButton = skipRect->gameObject().AddComponent<UIButton>();
    // The skip handler plays the click itself, after it has restored the sound volume.
    keeper->SkipButton->ClickSound = false;
    return controller;
}

} // namespace rw::ui
