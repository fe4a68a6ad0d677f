#include "ui/IntroScene.h"

#include <string>

#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "ui/IntroController.h"
#include "ui/IntroWeather.h"
#include "ui/UIButton.h"

namespace rw::ui {

namespace {
// The castle at dusk, and its ruin by night after the storm.
constexpr const char* DayCastlePicture = "Sprites/Story/castle_day";
constexpr const char* NightCastlePicture = "Sprites/Story/castle_ruin";
constexpr const char* RainPicture = "Sprites/Story/rain";
constexpr const char* BoltPictures[] = {"Sprites/Castles/WeatherScene/bolt_1", "Sprites/Castles/WeatherScene/bolt_2"};

eng::RectTransform* Element(eng::Engine& engine, const std::string& name, eng::GameObject* parent,
                            bool stretch = true) {
    auto* object = engine.CreateGameObject(name, parent);
    auto* rect = eng::RectTransform::Of(*object);
    if (stretch) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    // A new rectangle keeps where its transform stood; under a parent whose pivot is not
    // centred that is off its anchors, so every element starts on them.
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

eng::CanvasGroup* Group(eng::GameObject& object) {
    return object.AddComponent<eng::CanvasGroup>();
}

eng::UiImage* Picture(eng::RectTransform& rect, const char* path, eng::Color color = {1, 1, 1, 1}) {
    auto* image = rect.gameObject().AddComponent<eng::UiImage>();
    if (path) {
        image->sprite = eng::Sprite::FromTexture(path);
    }
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// The rain over the castle, in two layers (the near one bigger, brighter and faster).
void BuildRain(eng::Engine& engine, eng::GameObject& weather, IntroOutroKeeper& keeper) {
    for (int layer = 0; layer < 2; ++layer) {
        auto* rainRect = Element(engine, "Rain_" + std::to_string(layer), &weather);
        auto* rain = rainRect->gameObject().AddComponent<IntroRain>();
        const bool near = layer == 1;
        rain->Speed = near ? 2300.0f : 1500.0f;
        if (near) {
            rainRect->transform().localScale = {1.6f, 1.6f, 1};
        }
        for (int i = 0; i < 2; ++i) {
            auto* sheet = Element(engine, "Sheet_" + std::to_string(i), &rainRect->gameObject());
            Picture(*sheet, RainPicture, {1, 1, 1, near ? 0.8f : 0.55f});
            (i == 0 ? rain->SheetA : rain->SheetB) = sheet;
        }
        rainRect->gameObject().SetActive(false);
        keeper.RainParticles.emplace_back(&rainRect->gameObject());
    }
}

// Two lightning flashes, each a white cover with its bolt. They strike while the black cover
// closes over the castle, so they are drawn above it: lightning in the dark.
void BuildLightning(eng::Engine& engine, eng::GameObject& screen, IntroOutroKeeper& keeper) {
    for (int i = 0; i < 2; ++i) {
        auto* flashRect = Element(engine, "Lightning_" + std::to_string(i), &screen);
        Picture(*flashRect, nullptr, {0.86f, 0.9f, 1, 0.55f});
        auto* boltRect = Element(engine, "Bolt", &flashRect->gameObject(), false);
        boltRect->SetSizeDelta({224, 768});
        boltRect->SetAnchoredPosition({i == 0 ? -420.0f : 380.0f, 130});
        Picture(*boltRect, BoltPictures[i]);
        auto* flash = flashRect->gameObject().AddComponent<IntroFlash>();
        flash->Group = Group(flashRect->gameObject());
        flashRect->gameObject().SetActive(false);
        keeper.LightningParticles.emplace_back(&flashRect->gameObject());
    }
}
} // namespace

IntroController* BuildIntroScene(eng::Engine& engine) {
    auto* canvasObject = engine.CreateGameObject("UICanvas");
    // Sized in design units from the start: the art is fitted to the canvas when the player
    // starts, before the window factory configures the canvas the same way.
    auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
    scaler->referenceResolution = {rw::core::UIConsts::DESIGN_RESOLUTION.x,
                                   rw::core::UIConsts::DESIGN_RESOLUTION.y};
    canvasObject->AddComponent<eng::Canvas>();
    canvasObject->AddComponent<eng::GraphicRaycaster>();

    auto* animation = &Element(engine, "IntroAnimation", canvasObject)->gameObject();
    auto* art = animation->AddComponent<IntroAnimationKeeper>();
    auto* dayCastleArt = &Element(engine, "DayCastleArt", animation)->gameObject();
    auto* dayCastle = &Element(engine, "DayCastle", dayCastleArt)->gameObject();
    art->DayCastle = dayCastle;
    // The sky behind the castle picture, which its fitting makes cover the whole canvas.
    auto* back = Element(engine, "CastleBack", dayCastle)->gameObject().AddComponent<eng::UiImage>();
    back->color = {0.48f, 0.66f, 0.86f, 1};
    art->CastleBack = back;
    auto* top = Element(engine, "CastleTop", dayCastle, false)->gameObject().AddComponent<eng::UiImage>();
    top->sprite = eng::Sprite::FromTexture(DayCastlePicture);
    top->SetNativeSize();
    art->CastleTop = top;
    auto* weather = &Element(engine, "Weather", animation)->gameObject();
    art->WeatherObject = weather;
    dayCastleArt->SetActive(false);

    auto* scene = &Element(engine, "IntroScene", canvasObject)->gameObject();
    auto* controller = scene->AddComponent<IntroController>();
    controller->_group = Group(*scene);
    controller->introAnimKeeper = art;

    auto* screen = &Element(engine, "IntroOutroScreen", scene)->gameObject();
    auto* keeper = screen->AddComponent<IntroOutroKeeper>();
    controller->_keeper = keeper;
    keeper->ASource = screen->AddComponent<eng::AudioSource>();
    keeper->CastleBackSprite = back->sprite;
    keeper->CastleTopSprite = eng::Sprite::FromTexture(NightCastlePicture);
    BuildRain(engine, *weather, *keeper);

    auto* black = &Element(engine, "BlackFader", screen)->gameObject();
    black->AddComponent<eng::UiImage>()->color = {0, 0, 0, 1};
    keeper->BlackFaderGroup = Group(*black);
    BuildLightning(engine, *screen, *keeper);

    auto* logoRect = Element(engine, "Logo", screen, false);
    logoRect->SetSizeDelta({1200, 260});
    auto* logo = logoRect->gameObject().AddComponent<eng::Text>();
    logo->text = "Runewick";
    logo->fontSize = 150;
    logo->alignment = eng::TextAnchor::MiddleCenter;
    logo->color = {1, 0.9f, 0.62f, 1};
    keeper->LogoGroup = Group(logoRect->gameObject());

    // A band under the subtitle keeps it readable over a bright picture.
    auto* shadeRect = Element(engine, "SubtitleShade", screen, false);
    shadeRect->SetAnchors({0, 0}, {1, 0.24f});
    shadeRect->SetSizeDelta({0, 0});
    auto* shade = shadeRect->gameObject().AddComponent<eng::UiImage>();
    shade->color = {0, 0, 0, 0.45f};
    shade->raycastTarget = false;

    auto* subtitleRect = Element(engine, "Subtitle", screen, false);
    subtitleRect->SetAnchors({0.1f, 0.05f}, {0.9f, 0.2f});
    subtitleRect->SetSizeDelta({0, 0});
    auto* subtitle = subtitleRect->gameObject().AddComponent<eng::Text>();
    subtitle->fontSize = 42;
    subtitle->alignment = eng::TextAnchor::MiddleCenter;
    subtitle->color = {1, 0.97f, 0.9f, 1};
    keeper->AText = subtitle;
    keeper->ATextGroup = Group(subtitleRect->gameObject());

    auto* skipRect = Element(engine, "ButtonSkip", screen, false);
    skipRect->SetAnchors({1, 1}, {1, 1});
    skipRect->SetPivot({1, 1});
    skipRect->SetSizeDelta({240, 90});
    skipRect->SetAnchoredPosition({-30, -30});
    skipRect->gameObject().AddComponent<eng::UiImage>()->color = {0.2f, 0.16f, 0.12f, 0.85f};
    skipRect->gameObject().AddComponent<eng::Button>();
    auto* skipLabel =
        Element(engine, "Label", &skipRect->gameObject())->gameObject().AddComponent<eng::Text>();
    skipLabel->text = rw::core::Localer::GetText("Skip");
    skipLabel->fontSize = 36;
    skipLabel->alignment = eng::TextAnchor::MiddleCenter;
    skipLabel->color = {1, 0.95f, 0.82f, 1};
    keeper->SkipButton = skipRect->gameObject().AddComponent<UIButton>();
    // The skip handler plays the click itself, after it has restored the sound volume.
    keeper->SkipButton->ClickSound = false;
    return controller;
}

} // namespace rw::ui
