#pragma once
// The tutorial window: the panel that slides in from above with an explanation (a text and a
// picture, an animated picture, several pictures or a character with a speech bubble) and
// sometimes a button. It reports its opening and closing to the one callback set with
// SetCallbackAction, which is how tutorial steps wait for it.
//
// Made from the template "TutorialWindowPrefab" (assets/Prefabs/UI/Tutorials), whose parts are
// bound by name in Awake: "Form" (the moving panel), "Form/Content" (the picture), "Form/Frame"
// (the frame around the animated picture), "Form/Animated" (the animated picture with its
// TutorFramedAnimator), "Form/Text", "Form/TapToContinue", "Form/Button" (with "Label"),
// "Form/Tap" (a button over the whole screen, sized from the canvas on each showing: a tap
// closes) and "EffectImage" (the flying gem).
// The standard picture and text positions of the left-side layout come from the template.
//
// Timeline of one show:
//   ShowWindow   the content is laid out anew from the record (what the last show made is
//                removed first) and Show runs by name after the record's openingDelay.
//   Show         the panel slides from START_POSITION to STOP_POSITION (SHOW_TWEEN_TIME,
//                SHOW_EASE); taps do nothing meanwhile. Slide done: Opened to the callback.
//                GameFlow.showingTutorialWindow turns on 0.45 s after the slide starts.
//   tap          Hide, unless a slide runs or the layout has a button (blockClosing).
//   ButtonOnClick once per show: ends the battle turn, goes on to the level's finish or grants
//                the power-up tutorial's gems (the gem flies to the HUD's counter); the window
//                closes after the button's delay.
//   Hide         off the flow's opened list, OnHideWindowEvent {"activeClicksCatcher": true},
//                "menu_slide_in", the slide back up; showingTutorialWindow turns off 0.45 s after
//                the slide starts. Slide done: the content goes, then Closed to the callback.
// The callback stays set after a report; SetCallbackAction(false, ...) clears it.
//
// Pictures are found by name: the scene cache's sprite of that name, else the drawn tutorial
// picture "Sprites/UI/Tutorials/<name>", else the name as a sprite path. Frame packs come from
// the scene cache's tutorial frames. A missing picture or pack is logged and the window shows
// its text without it. Main thread only; tweens and routines are bound to this object.

#include <string>
#include <string_view>
#include <vector>

#include "core/UIConsts.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tutorials/TutorFramedAnimator.h"
#include "tutorials/TutorialData.h"
#include "ui/BaseUIController.h"

namespace rw::tutorials {

class TutorialWindowController : public ui::BaseUIController {
public:
    using FormData = TutorialNodeData::TutorialUIFormData;
    using ContentType = FormData::ContentType;
    using ContentPosition = FormData::ContentPosition;
    using ActionType = TutorialNodeData::MainTutorialDataContainer::AdditionalActionType;

    static constexpr std::string_view TemplateName = "TutorialWindowPrefab";
    static constexpr std::string_view AdditionalTextTemplate = "AdditionalImageText";
    static constexpr std::string_view BubbleTemplate = "DialogueTextForm";
    static constexpr std::string_view PicturesFolder = "Sprites/UI/Tutorials/";
    static constexpr std::string_view GemSprite = "icon_gem";
    static constexpr std::string_view GemIconPath = "match_3_main_menu/RightUIPanel/Top/GemsPanelMatch3Menu/GemsIcon";
    static constexpr std::string_view ContentImageName = "ContentImg{0}";
    static constexpr std::string_view AdditionalImageName = "additionalImage";
    static constexpr std::string_view EffectsLayer = "UIEffects";
    static constexpr std::string_view ButtonSound = "button_click";
    // Captions: the battle-turn and finish buttons, the claim button.
    static constexpr std::string_view OkCaption = "ok";
    static constexpr std::string_view ContinueCaption = "continue";
    static constexpr std::string_view ClaimCaption = "UI.DR_Claim";
    // Log lines.
    static constexpr const char* IncorrectPowerUpText = "Incorrect powerup type in tutorial";
    static constexpr const char* MissingPackText = "Tutorial frame pack not found, the window shows its text alone: ";
    static constexpr const char* MissingPictureText = "Tutorial picture not found: ";
    static constexpr const char* MissingTemplateText = "Tutorial window template not found: ";

    static constexpr float ShowingFlagDelay = core::UIConsts::SHOW_TWEEN_TIME + core::UIConsts::SHOW_DELAY_TIME;
    static constexpr float ButtonCloseDelay = 0.5f;
    static constexpr float FinishLevelDelay = 1.0f;
    static constexpr float GemsCloseDelay = 2.0f;
    static constexpr float GemFlyDelay = 1.0f;
    static constexpr float MaxAnimatedWidth = 200.0f;
    static constexpr float FrameMargin = 21.86f;
    static constexpr int UnknownPowerUpGems = 8;

    TutorialWindowController();

    // --- the record shown now, and the template's parts
    FormData formData;
    eng::Handle<eng::RectTransform> form;
    eng::Handle<eng::UiImage> content;
    std::vector<eng::Handle<eng::GameObject>> multipleImages;
    eng::Handle<eng::UiImage> frame;
    eng::Handle<eng::Text> descriptionText;
    eng::Handle<eng::GameObject> additionalTextForImage;
    eng::Vec2 contentStandardPosition{-150, 0};
    eng::Vec2 textStandardPosition{150, 0};
    eng::Handle<TutorFramedAnimator> tutorFramedAnimator;
    bool activatedAnimation = false;
    bool autoClosing = true;
    bool blockClosing = false;
    eng::Handle<eng::GameObject> tapToContinueText;
    eng::Handle<eng::GameObject> button;
    eng::Handle<eng::Text> buttonText;
    eng::Handle<eng::UiImage> effectImage;
    eng::Vec3 startPositionOfEffectImage{};
    float timeForDisplaying = 5;
    bool anticlick = false;

    // Lays the window out from the record and shows it after the record's openingDelay.
    void ShowWindow(const FormData& data);
    // Slides the window out; the callback hears Closed once it has hidden.
    void HideWindow() { Hide(); }
    void Show() override;
    void Hide() override;
    void ButtonOnClick();

    eng::RectTransform* CurrentRectTransform() override;
    void SetCurrentRectTransform(eng::RectTransform* rect) override { form = rect; }

    // The gems a power-up tutorial's claim button grants.
    int GemsAmount() const;
    // A picture by name as the window finds it; an invalid sprite (logged) when there is none.
    static eng::Sprite FindPicture(std::string_view name);
    // The animation frames of a pack, ready to play: the first sets the picture's size (at most
    // MaxAnimatedWidth wide), then sorted by the number after the last "_" of their names.
    std::vector<eng::Sprite> PrepareFrames(std::string_view packName);
    // The speech bubble and the extra image of the character layout, while shown.
    eng::GameObject* bubble() const { return _bubble.Get(); }
    eng::GameObject* characterImage() const { return _characterImage.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeData();
    void ClearContent();
    void PlaceByContentPosition(eng::RectTransform* picture);
    void LayButton();
    eng::GameObject* MakeImage(std::string_view name, std::string_view sprite, eng::Vec2 size);
    void MakeSmallPictures(const std::vector<std::string>& names, size_t count);
    std::string Localized(const std::string& text) const;
    void CloseAfter(float seconds);
    void FlyGem();
    void SetShowingFlagLater(bool value);
    eng::Routine ShowingFlagRoutine(bool value);

    eng::Handle<eng::RectTransform> _rectTransform;
    eng::Handle<eng::RectTransform> _tap;
    eng::Handle<eng::GameObject> _animated;
    eng::Handle<eng::GameObject> _bubble;
    eng::Handle<eng::GameObject> _characterImage;
    eng::RoutineHandle _showingFlag;
    bool _effectStartKnown = false;
};

// "TutorialWindowController" and "TutorFramedAnimator" for templates.
void RegisterTutorialWindowComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::tutorials
