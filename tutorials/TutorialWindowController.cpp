/*
 * Runs a reusable tutorial window that slides in, shows one record of text, pictures or animated
 * frames, and slides out again. ShowWindow stores the record, lays it out through InitializeData
 * and LayButton, and schedules Show; a tap or the button's action ends in Hide, which clears the
 * content and reports Closed. Two flags guard closing: activatedAnimation holds during either
 * slide, and blockClosing holds while the record's button must be used. Delayed work reaches the
 * window through handles, so a window destroyed in the meantime is skipped. Missing template parts
 * are tolerated: the layout then goes on without them.
 */
#include "tutorials/TutorialWindowController.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>
#include <utility>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "hud/LevelCompletionBar.h"
#include "profile/UserData.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::tutorials {

namespace {

using core::UIConsts;

// Asks for the instance just while the game is not quitting, so callers must handle null during
// shutdown as well as at other times.
core::GameManager* Root() {
    return core::GameManager::IsQuitting() ? nullptr : core::GameManager::Instance();
}

// Tries the project helper's cache first and a scene object second, and returns null when neither
// exists. Callers look it up on each use instead of keeping the pointer.
core::UIPrefabCache* SceneCache() {
    core::GameManager* gm = Root();
    core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    if (core::UIPrefabCache* cache = helper ? helper->prefabCacheLoader.Get() : nullptr) {
        return cache;
    }
    // A bare scene (tools, tests) keeps its cache on an object of that name.
    eng::GameObject* o = eng::Engine::HasCurrent() ? eng::Engine::Current().Find("UIPrefabCache") : nullptr;
    return o ? o->GetComponent<core::UIPrefabCache>() : nullptr;
}

core::GameFlow* Flow() {
    core::GameManager* gm = Root();
    return gm ? gm->GameFlow.get() : nullptr;
}

// Null in gives null out, which lets Place and Resize take the result of a failed lookup without a
// check at the call.
eng::RectTransform* RectOf(eng::GameObject* o) {
    return o ? eng::RectTransform::Of(*o) : nullptr;
}

void Place(eng::GameObject* o, eng::Vec2 position) {
    if (eng::RectTransform* r = RectOf(o)) {
        r->SetAnchoredPosition(position);
    }
}

void Resize(eng::GameObject* o, eng::Vec2 size) {
    if (eng::RectTransform* r = RectOf(o)) {
        r->SetSizeDelta(size);
    }
}

// Accepts a handle to either a game object or a component; a component is shown or hidden through
// the object it sits on. An empty handle is ignored.
template <typename T> void SetShown(const eng::Handle<T>& part, bool shown) {
    if (T* p = part.Get()) {
        if constexpr (std::is_same_v<T, eng::GameObject>) {
            p->SetActive(shown);
        } else {
            p->gameObject().SetActive(shown);
        }
    }
}

// The whole number after the last "_" of a frame's name; frames without one sort first.
int FrameNumber(const eng::Sprite& sprite) {
    const std::string& name = sprite.name;
    const size_t underscore = name.rfind('_');
    if (underscore == std::string::npos) {
        return 0;
    }
    // The whole tail must be a number: "walk_12" gives 12, while "walk_12b" stops before the end
    // and "walk_" has no digits, so both give 0. A number too large for int also gives 0.
    int number = 0;
    const char* begin = name.data() + underscore + 1;
    const char* end = name.data() + name.size();
    auto [last, ec] = std::from_chars(begin, end, number);
    return ec == std::errc{} && last == end ? number : 0;
}

// The name pattern must contain "{0}": without it find returns npos and replace throws. The three
// characters of the marker are swapped for the number.
std::string ImageName(size_t number) {
    std::string name(TutorialWindowController::ContentImageName);
    return name.replace(name.find("{0}"), 3, std::to_string(number));
}

} // namespace

// Binds the names the template uses to this object's methods, so renaming one here needs the same
// change in the template. The tap and "Hide" both go through Hide and so obey the same closing
// guards.
TutorialWindowController::TutorialWindowController() {
    // The template's button reaches its action by name (ui/UIButton.h), and so does the tap.
    RegisterCall("ButtonOnClick", [this] { ButtonOnClick(); });
    RegisterCall("TapOnClick", [this] { Hide(); });
    RegisterCall("Hide", [this] { Hide(); });
}

// Finds the template's parts by path and stores them as handles. A path that is not found leaves
// its handle empty, and the later code tests for that, so a reduced template still works.
void TutorialWindowController::Awake() {
    BaseUIController::Awake();
    eng::GameObject& root = gameObject();
    auto part = [&root](const char* path) { return root.FindChild(path); };
    if (eng::GameObject* f = part("Form")) {
        form = eng::RectTransform::Of(*f);
    }
    if (eng::GameObject* c = part("Form/Content")) {
        content = c->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* f = part("Form/Frame")) {
        frame = f->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* a = part("Form/Animated")) {
        _animated = a;
        tutorFramedAnimator = a->GetComponent<TutorFramedAnimator>();
    }
    if (eng::GameObject* t = part("Form/Text")) {
        descriptionText = t->GetComponent<eng::Text>();
    }
    if (eng::GameObject* t = part("Form/Tap")) {
        _tap = eng::RectTransform::Of(*t);
    }
    tapToContinueText = part("Form/TapToContinue");
    button = part("Form/Button");
    if (eng::GameObject* label = part("Form/Button/Label")) {
        buttonText = label->GetComponent<eng::Text>();
    }
    // The effect image is looked up beside Form, not under it, so it does not move with the
    // sliding panel. It stays inactive until FlyGem needs it.
    if (eng::GameObject* e = part("EffectImage")) {
        effectImage = e->GetComponent<eng::UiImage>();
        e->SetActive(false);
    }
    if (eng::RectTransform* r = form.Get()) {
        r->SetAnchoredPosition3D(UIConsts::START_POSITION);
    }
}

void TutorialWindowController::OnDestroy() {
    BaseUIController::OnDestroy();
}

// Looks the sliding rectangle up on first use and keeps it: the form when the template has one,
// otherwise the window's own rectangle.
eng::RectTransform* TutorialWindowController::CurrentRectTransform() {
    if (!_rectTransform) {
        _rectTransform = form ? form.Get() : eng::RectTransform::Of(gameObject());
    }
    return _rectTransform.Get();
}

// ------------------------------------------------------------------ showing

void TutorialWindowController::ShowWindow(const FormData& data) {
    // The record is copied because the layout, the button's action and the gem count read it long
    // after this call returns.
    formData = data;
    gameObject().SetActive(true);
    InitializeData();
    // A second ShowWindow before the delay has run out replaces the pending Show, so the window
    // opens once with the newer record. A negative delay counts as zero.
    CancelInvoke("Show");
    Invoke("Show", std::max(0.0f, formData.openingDelay));
}

// Slides the panel from START_POSITION to STOP_POSITION and reports Opened at the end. While
// activatedAnimation is set Hide returns at once, so a tap during the slide does nothing.
void TutorialWindowController::Show() {
    activatedAnimation = true;
    eng::RectTransform* rect = CurrentRectTransform();
    // The tween may outlive the window, so its end goes through a handle and does nothing once the
    // window is gone.
    const eng::Handle<TutorialWindowController> self(this);
    auto done = [self] {
        if (TutorialWindowController* w = self.Get()) {
            w->activatedAnimation = false;
            w->SendCallbackResponse(ui::WindowCallbackData::WindowAction::Opened);
        }
    };
    SetShowingFlagLater(true);
    // With nothing to slide the show is finished at once; otherwise activatedAnimation would stay
    // set and Hide would refuse for good.
    if (!rect) {
        done();
        return;
    }
    // The tap catcher rides on the panel, which stops at the screen's centre; it is sized from the
    // canvas the window fills, so it covers a 4:3 screen's height and a wide screen's width too.
    if (eng::RectTransform* tap = _tap.Get()) {
        if (const eng::RectTransform* whole = eng::RectTransform::Of(gameObject())) {
            tap->SetSizeDelta({whole->rect().width, whole->rect().height});
        }
    }
    // The panel is put at the start explicitly, so it does not depend on where an earlier slide
    // left it or on when the tween takes its first step.
    rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    eng::Tweens::Value<eng::Vec3>(UIConsts::START_POSITION, UIConsts::STOP_POSITION, UIConsts::SHOW_TWEEN_TIME,
                                  [r = eng::Handle<eng::RectTransform>(rect)](eng::Vec3 p) {
                                      if (eng::RectTransform* rt = r.Get()) {
                                          rt->SetAnchoredPosition3D(p);
                                      }
                                  })
        .SetEase(UIConsts::SHOW_EASE)
        .SetTarget(&gameObject())
        .OnComplete(done);
}

// Starts the closing slide; clearing and the Closed report wait for its end, so the content stays
// visible while the panel moves. A call during a slide, or while the button must be used, is
// dropped and not queued.
void TutorialWindowController::Hide() {
    if (activatedAnimation || blockClosing) {
        return;
    }
    // Set before the events below, so a listener that calls Hide again is turned away by the guard
    // above.
    activatedAnimation = true;
    if (core::GameFlow* flow = Flow()) {
        flow->RemoveWindowFromOpenedList(gameObject().name());
    }
    auto data = std::make_shared<core::EventData>(HideEventId);
    data->Set(core::EventKeys::activeClicksCatcher, true);
    core::EventManager::Current().CallOnHideWindowEvent(data);
    ui::PlayUiSound(SlideSound);
    SetShowingFlagLater(false);
    const eng::Handle<TutorialWindowController> self(this);
    auto done = [self] {
        TutorialWindowController* w = self.Get();
        if (!w) {
            return;
        }
        // The content is cleared and the flag released before the callback, which leaves the
        // window ready for a new show from inside that callback.
        w->ClearContent();
        w->activatedAnimation = false;
        // The receiver may show the window again at once: only this show's label goes.
        const eng::Handle<eng::GameObject> label = w->additionalTextForImage;
        w->additionalTextForImage = {};
        // Out of sight it must catch no taps: its full-screen tap area would cover what lies
        // below. ShowWindow brings it back.
        w->gameObject().SetActive(false);
        // Comes after the window was switched off: a receiver that calls ShowWindow here switches
        // it on again, and nothing below undoes that. The old label is destroyed through the local
        // handle, so a label made by the new show survives.
        w->SendCallbackResponse(ui::WindowCallbackData::WindowAction::Closed);
        if (eng::GameObject* old = label.Get()) {
            eng::Engine::Current().Destroy(old);
        }
    };
    eng::RectTransform* rect = CurrentRectTransform();
    // Without a rectangle the window closes at once, with the same clearing and the same Closed
    // report.
    if (!rect) {
        done();
        return;
    }
    eng::Tweens::Value<eng::Vec3>(UIConsts::STOP_POSITION, UIConsts::START_POSITION, UIConsts::HIDE_TWEEN_TIME,
                                  [r = eng::Handle<eng::RectTransform>(rect)](eng::Vec3 p) {
                                      if (eng::RectTransform* rt = r.Get()) {
                                          rt->SetAnchoredPosition3D(p);
                                      }
                                  })
        .SetEase(UIConsts::HIDE_EASE)
        .SetDelay(UIConsts::HIDE_DELAY_TIME)
        .SetTarget(&gameObject())
        .OnComplete(done);
}

void TutorialWindowController::SetShowingFlagLater(bool value) {
    // Only the latest slide decides: a flag change still pending from an earlier slide goes.
    if (_showingFlag.IsRunning()) {
        StopCoroutine(_showingFlag);
    }
    _showingFlag = StartCoroutine(ShowingFlagRoutine(value));
}

// Waits ShowingFlagDelay seconds and then writes the flag. The game flow is looked up after the
// wait, since it may have gone or changed by then.
eng::Routine TutorialWindowController::ShowingFlagRoutine(bool value) {
    co_await eng::WaitSeconds{ShowingFlagDelay};
    if (core::GameFlow* flow = Flow()) {
        flow->showingTutorialWindow = value;
    }
}

// Takes down what a show made: the pictures made for it, the character's bubble, the button.
void TutorialWindowController::ClearContent() {
    SetShown(content, false);
    SetShown(button, false);
    if (TutorFramedAnimator* animator = tutorFramedAnimator.Get()) {
        animator->Hide();
    }
    eng::Engine& engine = eng::Engine::Current();
    for (const eng::Handle<eng::GameObject>& picture : multipleImages) {
        if (eng::GameObject* o = picture.Get()) {
            engine.Destroy(o);
        }
    }
    // The layouts index this list from 0, so a handle left over from the last show would shift the
    // next show's pictures.
    multipleImages.clear();
    // The reused window would otherwise pile up one bubble and one image per character show.
    for (eng::Handle<eng::GameObject>* made : {&_bubble, &_characterImage}) {
        if (eng::GameObject* o = made->Get()) {
            engine.Destroy(o);
        }
        *made = {};
    }
}

// ------------------------------------------------------------------ laying out

std::string TutorialWindowController::Localized(const std::string& text) const {
    return formData.textType == FormData::TextType::localized ? core::Localer::GetText(text) : text;
}

// Tries the cache, then the pictures folder, then the bare name as a path. The existence checks
// add ".png", while FromTexture is given the path without it. A miss is logged and gives an empty
// sprite, which callers detect with hasSprite; an empty name means no picture was asked for and
// logs nothing.
eng::Sprite TutorialWindowController::FindPicture(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    if (core::UIPrefabCache* cache = SceneCache()) {
        if (const core::CachedAsset* sprite = cache->GetSprite(name)) {
            return eng::Sprite::FromTexture(sprite->path);
        }
    }
    const std::string drawn = std::string(PicturesFolder) + std::string(name);
    if (eng::Assets::Exists(drawn + ".png")) {
        return eng::Sprite::FromTexture(drawn);
    }
    if (eng::Assets::Exists(std::string(name) + ".png")) {
        return eng::Sprite::FromTexture(name);
    }
    eng::Log::Warning(std::string(MissingPictureText) + std::string(name));
    return {};
}

// Turns a pack name into sprites in playing order. A listed frame whose file is missing is logged
// and skipped, so the animation runs with the rest. The result is empty when there is no cache, no
// such pack or no usable file.
std::vector<eng::Sprite> TutorialWindowController::PrepareFrames(std::string_view packName) {
    std::vector<eng::Sprite> frames;
    core::UIPrefabCache* cache = SceneCache();
    const std::vector<std::string>* paths = cache ? cache->GetTutorialFrames(packName) : nullptr;
    if (paths) {
        for (const std::string& path : *paths) {
            if (eng::Assets::Exists(path + ".png")) {
                frames.push_back(eng::Sprite::FromTexture(path));
            } else {
                eng::Log::Warning(std::string(MissingPictureText) + path);
            }
        }
    }
    if (frames.empty()) {
        // A record that names no pack wants its text alone; only a named pack that is missing
        // is a fault of the data.
        if (!packName.empty()) {
            eng::Log::Warning(std::string(MissingPackText) + std::string(packName));
        }
        return frames;
    }
    // The animator's picture takes its size from the first frame in the pack's own order, before
    // the sort below.
    if (eng::UiImage* image = tutorFramedAnimator ? tutorFramedAnimator->Image() : nullptr) {
        image->sprite = frames.front();
        image->SetNativeSize();
        eng::RectTransform* rect = RectOf(&image->gameObject());
        const eng::Vec2 size = rect ? rect->sizeDelta() : eng::Vec2{};
        // Too wide a frame is scaled down with its proportions kept: at twice MaxAnimatedWidth,
        // both width and height are halved. Narrower frames keep their native size.
        if (rect && size.x > MaxAnimatedWidth) {
            rect->SetSizeDelta({MaxAnimatedWidth, size.y * MaxAnimatedWidth / size.x});
        }
    }
    // Sorts by number and not by text, so "walk_2" comes before "walk_10". The sort is stable:
    // frames with equal numbers, including those that have none and count as 0, keep the order of
    // the pack.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const eng::Sprite& a, const eng::Sprite& b) { return FrameNumber(a) < FrameNumber(b); });
    return frames;
}

// Places the picture and the text by the record's side, then fits the frame around the animated
// picture. The picture may be null, in which case just the text and the frame are set.
void TutorialWindowController::PlaceByContentPosition(eng::RectTransform* picture) {
    eng::Vec2 picturePosition = contentStandardPosition;
    eng::Vec2 textPosition = textStandardPosition;
    switch (formData.contentPosition) {
    case ContentPosition::leftSide:
        break;
    // The right side is the standard layout with both axes negated: a standard position of {-150,
    // 10} becomes {150, -10}.
    case ContentPosition::rightSide:
        picturePosition = {-picturePosition.x, -picturePosition.y};
        textPosition = {-textPosition.x, -textPosition.y};
        break;
    case ContentPosition::custom:
        picturePosition = {formData.imagePosition.x, formData.imagePosition.y};
        textPosition = {formData.textPosition.x, formData.textPosition.y};
        break;
    }
    if (picture) {
        picture->SetAnchoredPosition(picturePosition);
    }
    if (eng::Text* text = descriptionText.Get()) {
        Place(&text->gameObject(), textPosition);
    }
    // Must follow the move above, because the picture passed in may be the animated one. The
    // margin is added once to each dimension, so it is the total of both sides, not the margin per
    // side.
    eng::RectTransform* animated = RectOf(_animated.Get());
    eng::RectTransform* frameRect = frame ? RectOf(&frame->gameObject()) : nullptr;
    if (frameRect && animated) {
        frameRect->SetAnchoredPosition(animated->anchoredPosition());
        const eng::Vec2 size = animated->sizeDelta();
        frameRect->SetSizeDelta({size.x + FrameMargin, size.y + FrameMargin});
    }
}

// Makes a picture under the form, so that it slides with the panel, and returns it even when the
// sprite is missing; it is then inactive. The caller must keep the handle where ClearContent finds
// it, or the object stays on the reused window.
eng::GameObject* TutorialWindowController::MakeImage(std::string_view name, std::string_view sprite,
                                                     eng::Vec2 size) {
    eng::GameObject* parent = form ? &form->gameObject() : &gameObject();
    eng::GameObject* o = eng::Engine::Current().CreateGameObject(std::string(name), parent);
    o->layer = gameObject().layer;
    eng::RectTransform::Of(*o)->SetSizeDelta(size);
    o->transform().localScale = {1, 1, 1};
    auto* image = o->AddComponent<eng::UiImage>();
    image->preserveAspect = true;
    // The picture must not take the tap meant for the window's tap area.
    image->raycastTarget = false;
    image->sprite = FindPicture(sprite);
    if (!image->hasSprite()) {
        // No picture: an empty image would draw a plain rectangle.
        o->SetActive(false);
    }
    return o;
}

// Makes up to count pictures from the non-empty names. Empty names use up no number: {"", "a",
// "b"} with a count of 2 gives pictures 1 and 2 for "a" and "b". A name whose file is missing
// still takes its slot with an inactive object, so the later indices hold.
void TutorialWindowController::MakeSmallPictures(const std::vector<std::string>& names, size_t count) {
    size_t made = 0;
    for (const std::string& name : names) {
        if (made == count) {
            break;
        }
        if (name.empty()) {
            continue;
        }
        ++made;
        multipleImages.emplace_back(MakeImage(ImageName(made), name, {85, 85}));
    }
}

// Resets what the last show left, lays out the parts for the record's content type, fills in the
// text and finishes with the button. The order matters: the layouts hide the button, and LayButton
// may then show it again.
void TutorialWindowController::InitializeData() {
    ClearContent();
    // The label hangs under the content image, which is reused, so it must be removed here when
    // the last show did not end through Hide.
    if (additionalTextForImage) {
        eng::Engine::Current().Destroy(additionalTextForImage.Get());
        additionalTextForImage = {};
    }
    // Every show starts from the layout without a button; the button layouts below block the tap.
    blockClosing = false;
    autoClosing = true;
    anticlick = false;
    SetShown(tapToContinueText, true);
    eng::RectTransform* textRect = descriptionText ? RectOf(&descriptionText->gameObject()) : nullptr;
    eng::RectTransform* contentRect = content ? RectOf(&content->gameObject()) : nullptr;
    eng::RectTransform* animatedRect = RectOf(_animated.Get());
    TutorFramedAnimator* animator = tutorFramedAnimator.Get();
    auto showAnimated = [&](bool shown) {
        SetShown(_animated, shown);
        SetShown(frame, shown);
    };
    // The animated picture with the record's pack; without frames the window keeps the text alone.
    auto loadFrames = [&]() {
        std::vector<eng::Sprite> frames = PrepareFrames(formData.framesAnimationPackName);
        if (animator) {
            animator->Frames = std::move(frames);
        }
        // True also tells the callers that the animator exists, so they may call Show on it
        // without another check.
        return animator && !animator->Frames.empty();
    };
    auto setContent = [&](std::string_view name) {
        if (eng::UiImage* image = content.Get()) {
            image->sprite = FindPicture(name);
            image->preserveAspect = true;
            // Without a sprite the image is hidden, as it would otherwise draw a plain rectangle.
            SetShown(content, image->hasSprite());
        }
    };

    const ContentType type = formData.contentType;
    if (type == ContentType::onlyText) {
        if (textRect) {
            textRect->SetSizeDelta({530, 245});
            textRect->SetAnchoredPosition3D({0, 15, 0});
        }
        showAnimated(false);
        SetShown(content, false);
    } else {
        // Picture layouts give the text a narrow column of 296 to leave room beside it, against
        // 530 for text alone. The position is set later, by PlaceByContentPosition or by the
        // layout itself.
        SetShown(button, false);
        if (textRect) {
            textRect->SetSizeDelta({296, 300});
        }
    }
    switch (type) {
    case ContentType::onlyText:
        break;
    case ContentType::framesTip: {
        SetShown(content, false);
        // Frames are loaded before placing, because loading can resize the animated picture and
        // the frame takes its size from it.
        const bool hasFrames = loadFrames();
        showAnimated(hasFrames);
        PlaceByContentPosition(animatedRect);
        if (hasFrames) {
            animator->Show();
        }
        break;
    }
    case ContentType::staticImage: {
        setContent(formData.imageName);
        showAnimated(false);
        PlaceByContentPosition(contentRect);
        // The label is made as a child of the content image, so it needs that image to exist.
        if (formData.addTextToImage && content) {
            std::shared_ptr<const eng::Template> tmpl;
            if (core::UIPrefabCache* cache = SceneCache()) {
                tmpl = cache->Load(AdditionalTextTemplate);
            }
            eng::GameObject* label = tmpl ? eng::Templates::Instantiate(*tmpl, &content->gameObject()) : nullptr;
            if (!label) {
                eng::Log::Warning(std::string(MissingTemplateText) + std::string(AdditionalTextTemplate));
            } else {
                additionalTextForImage = label;
                eng::Text* text = label->GetComponent<eng::Text>();
                // The template may carry its text on the root or on a child named "Text"; the root
                // is tried first.
                if (!text) {
                    eng::GameObject* child = label->FindChild("Text");
                    text = child ? child->GetComponent<eng::Text>() : nullptr;
                }
                if (text) {
                    // For a gem reward the label shows the number computed by GemsAmount, which
                    // the button also pays out, so the two agree while the tuning values are
                    // unchanged. A result of 30 is shown as "+30".
                    text->text = formData.additionalActionType == ActionType::AddGems
                                     ? "+" + std::to_string(GemsAmount())
                                     : Localized(formData.imageText);
                }
            }
        }
        break;
    }
    case ContentType::lotsOfImages: {
        // Counts non-empty names only, matching how MakeSmallPictures skips them, so n picks the
        // layout for the pictures really asked for. Three entries of which one is empty use the
        // layout for two.
        const size_t n = static_cast<size_t>(std::count_if(formData.additionalImages.begin(),
                                                           formData.additionalImages.end(),
                                                           [](const std::string& s) { return !s.empty(); }));
        MakeSmallPictures(formData.additionalImages, n);
        // An index past the end gives null, which Place and Resize ignore. Without a size the
        // picture keeps the 85 x 85 it was made with.
        auto at = [this](size_t index, eng::Vec2 position, std::optional<eng::Vec2> size = std::nullopt) {
            eng::GameObject* o = index < multipleImages.size() ? multipleImages[index].Get() : nullptr;
            Place(o, position);
            if (size) {
                Resize(o, *size);
            }
        };
        if (n == 4) {
            at(0, {-200, 35}, eng::Vec2{75, 85});
            at(1, {-115, -15}, eng::Vec2{75, 95});
            at(2, {-185, -70});
            at(3, {-100, 85}, eng::Vec2{95, 75});
        } else if (n == 2) {
            at(0, {-100, 55});
            at(1, {-190, -70});
        }
        PlaceByContentPosition(nullptr);
        SetShown(content, false);
        showAnimated(false);
        break;
    }
    case ContentType::twoImagesFramesTip: {
        MakeSmallPictures(formData.additionalImages, 2);
        if (!multipleImages.empty()) {
            Place(multipleImages[0].Get(), {120, -55});
        }
        if (multipleImages.size() > 1) {
            Place(multipleImages[1].Get(), {120, 55});
        }
        SetShown(content, false);
        const bool hasFrames = loadFrames();
        SetShown(_animated, hasFrames);
        SetShown(frame, false);
        PlaceByContentPosition(animatedRect);
        // Comes after PlaceByContentPosition, which would otherwise overwrite this fixed position.
        // The call is still needed for the text.
        if (animatedRect) {
            animatedRect->SetAnchoredPosition3D({225, 0, 0});
        }
        if (hasFrames) {
            animator->Show();
        }
        break;
    }
    case ContentType::imageAndFramedImage: {
        // Called first because it also fits the frame to the animated picture; the two records
        // below then replace that frame with their own measures. For other texts the fitted frame
        // stays.
        PlaceByContentPosition(contentRect);
        MakeSmallPictures(formData.additionalImages, 2);
        eng::GameObject* first = multipleImages.size() > 0 ? multipleImages[0].Get() : nullptr;
        eng::GameObject* second = multipleImages.size() > 1 ? multipleImages[1].Get() : nullptr;
        eng::GameObject* frameObject = frame ? &frame->gameObject() : nullptr;
        // The comparison uses the record's raw text ID, not the translated text, so it holds in
        // every language.
        if (formData.textID == "T_21") {
            Resize(first, {198, 134});
            Place(first, {163.7f, -41.1f});
            Resize(second, {94, 102});
            Place(second, {124, 56});
            Resize(frameObject, {201.43f, 203.36f});
            Place(frameObject, {154.5f, -0.33f});
        } else if (formData.textID == "T_12") {
            Resize(first, {157.5f, 157.5f});
            Place(first, {-155.3f, 59});
            Resize(second, {102, 102});
            Place(second, {-135, -92});
            Resize(frameObject, {176.7f, 176.7f});
            Place(frameObject, {-156, 58});
        }
        SetShown(content, false);
        SetShown(_animated, false);
        SetShown(frame, true);
        break;
    }
    case ContentType::characterWithDialogueBuble: {
        showAnimated(false);
        setContent(formData.imageName);
        if (contentRect) {
            contentRect->SetAnchoredPosition({-205, 2.4f});
            contentRect->SetSizeDelta({169, 339});
        }
        if (textRect) {
            textRect->SetAnchoredPosition({75, -55});
            textRect->SetSizeDelta({370, 190});
        }
        eng::GameObject* extra = MakeImage(AdditionalImageName, formData.additionalImage, {1, 1});
        // A 1 x 1 picture would not be seen: the extra image takes its sprite's own size.
        if (auto* image = extra->GetComponent<eng::UiImage>(); image && image->hasSprite()) {
            image->SetNativeSize();
        }
        Place(extra, {70, 93.8f});
        // Kept apart from multipleImages so that ClearContent can destroy it by its own handle.
        _characterImage = extra;
        std::shared_ptr<const eng::Template> tmpl;
        if (core::UIPrefabCache* cache = SceneCache()) {
            tmpl = cache->Load(BubbleTemplate);
        }
        eng::GameObject* parent = form ? &form->gameObject() : &gameObject();
        eng::GameObject* bubbleObject = tmpl ? eng::Templates::Instantiate(*tmpl, parent) : nullptr;
        if (!bubbleObject) {
            eng::Log::Warning(std::string(MissingTemplateText) + std::string(BubbleTemplate));
        } else {
            _bubble = bubbleObject;
            Place(bubbleObject, {-166, 263});
            if (eng::GameObject* t = bubbleObject->FindChild("Text")) {
                if (auto* text = t->GetComponent<eng::Text>()) {
                    text->text = Localized(formData.characterText);
                    text->alignment = eng::TextAnchor::MiddleCenter;
                }
            }
        }
        break;
    }
    }
    if (eng::Text* text = descriptionText.Get()) {
        text->text = Localized(formData.textID);
    }
    LayButton();
}

// Sets the button up for the record's action and makes it the sole way out by blocking the tap.
// Actions without a button return early and leave the tap and its hint as InitializeData set them.
void TutorialWindowController::LayButton() {
    eng::GameObject* b = button.Get();
    auto* selectable = b ? b->GetComponent<eng::Button>() : nullptr;
    auto caption = [this](std::string_view id) {
        if (eng::Text* t = buttonText.Get()) {
            t->text = core::Localer::GetText(id);
        }
    };
    switch (formData.additionalActionType) {
    case ActionType::ChangeBattleTurn:
    case ActionType::ShowFinishWindow:
        blockClosing = true;
        caption(formData.additionalActionType == ActionType::ChangeBattleTurn ? OkCaption : ContinueCaption);
        Resize(b, {200, 50});
        Place(b, {0, 60});
        break;
    case ActionType::AddGems:
        blockClosing = true;
        caption(ClaimCaption);
        break;
    case ActionType::None:
    case ActionType::ShowChestReward:
        return;
    }
    if (!b) {
        // Nothing could ever close the window: the tap stays allowed.
        blockClosing = false;
        return;
    }
    b->SetActive(true);
    SetShown(tapToContinueText, false);
    autoClosing = false;
    // Arms the button again: the window is reused, and the click of an earlier show left the
    // button disabled and anticlick set.
    anticlick = false;
    if (selectable) {
        selectable->SetInteractable(true);
        if (formData.additionalActionType == ActionType::AddGems) {
            ui::Helpers::PulsatingEffect(selectable);
        }
    }
}

// ------------------------------------------------------------------ the button

int TutorialWindowController::GemsAmount() const {
    core::GameManager* gm = Root();
    const core::QRemoteTuningVariables defaults;
    const core::QRemoteTuningVariables* remote = gm ? gm->RemoteTuningVariables.Get() : nullptr;
    const core::QRemoteTuningVariables& t = remote ? *remote : defaults;
    switch (formData.additionalActionPowerupType) {
    case profile::PowerUpType::Bomb:
        return t.FirstBombCost * t.gems_use_buy_powerup;
    case profile::PowerUpType::Lightning:
        return t.FirstLightningCost * t.gems_use_buy_powerup;
    default:
        eng::Log::Error(IncorrectPowerUpText);
        return UnknownPowerUpGems;
    }
}

// Carries out the record's action once per show, then closes the window after a delay. anticlick
// turns later clicks away until LayButton clears it, which keeps a quick double click from paying
// the gems twice.
void TutorialWindowController::ButtonOnClick() {
    if (anticlick) {
        return;
    }
    ui::PlayUiSound(ButtonSound);
    eng::GameObject* b = button.Get();
    auto* selectable = b ? b->GetComponent<eng::Button>() : nullptr;
    if (selectable) {
        selectable->SetInteractable(false);
    }
    anticlick = true;
    switch (formData.additionalActionType) {
    case ActionType::ChangeBattleTurn:
        if (b) {
            eng::Tweens::Kill(b);
        }
        CloseAfter(ButtonCloseDelay);
        core::EventManager::Current().CallOnEndBattleTurn(nullptr);
        break;
    case ActionType::ShowFinishWindow:
        CloseAfter(ButtonCloseDelay);
        // The bar is searched for when the delay ends, not now, so one that has disappeared by
        // then is simply skipped.
        eng::Tweens::DelayedCall(FinishLevelDelay, [] {
            if (auto* bar = eng::Engine::Current().FindObjectOfType<hud::LevelCompletionBar>()) {
                bar->ButtonFinishLvlOnClick();
            }
        }).SetTarget(&gameObject());
        break;
    case ActionType::AddGems: {
        const int gems = GemsAmount();
        // The gems are added at once and do not depend on the flight, which is just for show; if
        // the effect image or the icon is missing, the player is still paid.
        if (core::GameManager* gm = Root(); gm && gm->Settings) {
            gm->Player().AddGems(gems, true);
        }
        if (selectable) {
            ui::Helpers::CancelPulsatingEffect(selectable);
        }
        const eng::Handle<TutorialWindowController> self(this);
        eng::Tweens::DelayedCall(GemFlyDelay, [self] {
            if (TutorialWindowController* w = self.Get()) {
                w->FlyGem();
            }
        }).SetTarget(&gameObject());
        CloseAfter(GemsCloseDelay);
        break;
    }
    case ActionType::None:
    case ActionType::ShowChestReward:
        break;
    }
}

// Lifts the block right before Hide, which would otherwise refuse. Until the delay ends the block
// stays, so a tap cannot close the window ahead of the button's action.
void TutorialWindowController::CloseAfter(float seconds) {
    const eng::Handle<TutorialWindowController> self(this);
    eng::Tweens::DelayedCall(seconds, [self] {
        if (TutorialWindowController* w = self.Get()) {
            w->blockClosing = false;
            w->Hide();
        }
    }).SetTarget(&gameObject());
}

// Flies the gem from its place in the window to the gem icon on the UI canvas, then hides it.
// Without an effect image or an icon there is no flight.
void TutorialWindowController::FlyGem() {
    eng::UiImage* image = effectImage.Get();
    if (!image) {
        return;
    }
    eng::GameObject& gem = image->gameObject();
    gem.SetActive(true);
    // The counter's own picture when the scene has it; the template's gem otherwise.
    if (core::UIPrefabCache* cache = SceneCache()) {
        if (const core::CachedAsset* sprite = cache->GetSprite(GemSprite)) {
            image->sprite = eng::Sprite::FromTexture(sprite->path);
        }
    }
    if (image->hasSprite()) {
        image->SetNativeSize();
    }
    // Its own canvas with a sorting override lets the gem be drawn on the effects layer instead of
    // in the window's order. It is added on the first flight and found again on later ones.
    auto* canvas = gem.GetComponent<eng::Canvas>();
    if (!canvas) {
        canvas = gem.AddComponent<eng::Canvas>();
    }
    canvas->overrideSorting = true;
    canvas->sortingLayerName = std::string(EffectsLayer);
    // The start is remembered on the first flight, because each flight leaves the gem at the icon;
    // a later one must begin from the original place.
    if (!_effectStartKnown) {
        startPositionOfEffectImage = gem.transform().position();
        _effectStartKnown = true;
    }
    gem.transform().SetPosition(startPositionOfEffectImage);
    core::GameFlow* flow = Flow();
    eng::GameObject* ui = flow ? flow->GetUICanvasObject() : nullptr;
    eng::GameObject* icon = ui ? ui->FindChild(GemIconPath) : nullptr;
    // The gem was switched on above, so it must be switched off again here or it would stay on
    // screen.
    if (!icon) {
        gem.SetActive(false);
        return;
    }
    // The tween holds a handle to the gem, since the gem can be destroyed with the window while
    // still in flight.
    const eng::Handle<eng::GameObject> handle(&gem);
    eng::Tweens::Value<eng::Vec3>(startPositionOfEffectImage, icon->transform().position(),
                                  UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME,
                                  [handle](eng::Vec3 p) {
                                      if (eng::GameObject* g = handle.Get()) {
                                          g->transform().SetPosition(p);
                                          g->transform().localScale = {1, 1, 1};
                                      }
                                  })
        .SetEase(UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
        .SetDelay(UIConsts::EFFECTS_FLY_OBSTACLE_DELAY_TIME)
        .SetTarget(&gameObject())
        .OnComplete([handle] {
            if (eng::GameObject* g = handle.Get()) {
                g->SetActive(false);
            }
        });
}

// ------------------------------------------------------------------ registration

void RegisterTutorialWindowComponents(eng::ComponentTypeRegistry& registry) {
    auto window = registry.Register<TutorialWindowController>("TutorialWindowController");
    ui::WindowProperties(window);
    window.Property("contentStandardPosition", &TutorialWindowController::contentStandardPosition)
        .Property("textStandardPosition", &TutorialWindowController::textStandardPosition);
    registry.Register<TutorFramedAnimator>("TutorFramedAnimator")
        .Property("ResizeOnEachImage", &TutorFramedAnimator::ResizeOnEachImage);
}

} // namespace rw::tutorials
