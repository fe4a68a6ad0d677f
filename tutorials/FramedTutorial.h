#pragma once
// The sliding text panels of the scripted tutorials: a backdrop, a localised text, an optional
// framed picture and a full-screen click catcher. A panel waits above the screen
// (UIConsts::START_POSITION) from its creation; Show slides it in and starts the auto-close
// (timeForDisplaying); Hide, from the catcher, the auto-close or a caller, slides it out, runs
// NextTutorial when it is out and destroys the panel 1.1 s after Hide. A panel hides once: a
// second Hide (a click during the slide-out, the auto-close after a click) changes nothing, so
// what follows it starts once.
//
// Kinds: TutorialTextAnimationController (an animated picture), TutorialTextImageController
// (a picture), TutorialTextOnlyController (text only), TutorialPowerupController (a picture
// and the gems of a power-up, given once when it shows).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "profile/GameDataEnums.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/TutorialManager.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
class UiImage;
} // namespace eng

namespace rw::tutorials {

class TutorFramedAnimator;
class TutorTextChanger;

class FramedTutorial : public BaseTutorial {
public:
    using FrameType = TutorialData::TutorialFrameType;

    static constexpr float PictureMaxWidth = 200;
    static constexpr float FramePadding = 21.86f;
    static constexpr float FilledFrameGrowth = 20;
    static constexpr float FilledFrameBelow = 150;
    static constexpr eng::Vec2 RightLayoutTextPosition{-121, 0};
    static constexpr eng::Vec2 RightLayoutPicturePosition{157, 0};
    static constexpr float DestroyDelay = 1.1f;
    static constexpr const char* SlideSound = "menu_slide_in";

    eng::Handle<eng::UiImage> TutorialFon;
    eng::Handle<eng::UiImage> Frame;
    eng::Handle<eng::GameObject> ClickCatcher;
    eng::Handle<TutorTextChanger> Text;
    eng::Handle<eng::RectTransform> TextRect;
    eng::Handle<eng::RectTransform> rect;
    float timeForDisplaying = 5;

    void Show() override;
    void Hide() override;
    virtual void SetCallbackAction(std::function<void()> action) { _callback = std::move(action); }
    virtual void SendCallback();
    // The panel's picture, or null for a panel without one.
    virtual eng::UiImage* Image() = 0;
    virtual void SetData(std::string_view textId, const std::vector<eng::Sprite>& sprites);
    virtual void SwitchToRightLayout();
    void SetFrameType(FrameType type);

    void ClickCatcherOnClick() { Hide(); }
    bool IsHiding() const { return _hiding; }

protected:
    void Awake() override;
    // The slide-in or the slide-out has ended.
    virtual void OnShowed() {}
    virtual void OnHided() {}

private:
    eng::Routine AutoClosing();
    void SetPosition(eng::Vec3 position);

    std::function<void()> _callback;
    eng::RoutineHandle _autoClosing;
    bool _hiding = false;
    int _catcherListener = -1;
};

class TutorialTextAnimationController : public FramedTutorial {
public:
    eng::Handle<eng::UiImage> _Image;
    // Made on the picture when the template carries none.
    eng::Handle<TutorFramedAnimator> animator;

    eng::UiImage* Image() override;
    // The frames play in the order of the number after the last "_" of their names.
    void SetData(std::string_view textId, const std::vector<eng::Sprite>& sprites) override;
    void SwitchToRightLayout() override;

protected:
    void Awake() override;
    void OnShowed() override;
    void OnHided() override;
};

class TutorialTextImageController : public FramedTutorial {
public:
    eng::Handle<eng::UiImage> _Image;

    eng::UiImage* Image() override { return _Image.Get(); }
    void SwitchToRightLayout() override;
};

class TutorialTextOnlyController : public FramedTutorial {
public:
    eng::UiImage* Image() override { return nullptr; }
};

class TutorialPowerupController : public FramedTutorial {
public:
    eng::Handle<eng::UiImage> _Image;
    eng::Handle<eng::Text> TextPrice;
    rw::profile::PowerUpType type = rw::profile::PowerUpType::None;

    eng::UiImage* Image() override { return _Image.Get(); }
    // Gives the power-up's gem cost once, shows it as "+<amount>", then slides in.
    void Show() override;
    // The gem cost of `type` from the power-up data; 0 without data.
    int GemsAmount() const;

private:
    bool _rewarded = false;
};

// The frame number of a sprite name: the number after its last "_" (0 without one).
int FrameNumber(std::string_view spriteName);

} // namespace rw::tutorials
