/*
 * Covers the screen with a picture, a tip and a turning spinner while scenes change. Show and hide
 * events drive it: showing chooses the content from the previous scene and the player's level,
 * then switches the controls on; hiding fades the group out and switches them off. The object
 * survives scene loads. Scene, level, text and analytics access go through the functions in
 * context, so the choosing code does not reach for the game objects itself.
 */
#include "ui/LoaderSplash.h"

#include "core/EventController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"

namespace rw::ui {

namespace {

using core::EventManager;
using core::MethodContainer;

core::GameManager* RootObject() {
    return eng::Engine::HasCurrent() ? eng::Engine::Current().FindObjectOfType<core::GameManager>() : nullptr;
}

// The search resumes after the inserted text, so a replacement that contains the placeholder is
// not replaced again. An empty placeholder would match at every position and never finish, hence
// the early return.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) {
        return;
    }
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

} // namespace

// Each function looks up the game manager when called and keeps no pointer to it. Without an
// engine or manager the answers are NONE for scenes and 0 for the level, and the analytics call
// does nothing.
LoaderSplash::Context LoaderSplash::Context::Game() {
    Context c;
    c.previousScene = [] {
        core::GameManager* root = RootObject();
        return root && root->GameFlow ? root->GameFlow->PreviousScene : SCENE_ID::NONE;
    };
    c.currentScene = [] {
        core::GameManager* root = RootObject();
        return root && root->GameFlow ? root->GameFlow->CurrentScene() : SCENE_ID::NONE;
    };
    c.currentLevelNumber = [] {
        core::GameManager* root = RootObject();
        return root ? root->Player().CurrentLevelNumber : 0;
    };
    c.getText = [](std::string_view id) { return core::Localer::GetText(id); };
    c.addWelcomeLoadingEvent = [] {
        if (core::GameManager* root = RootObject()) {
            root->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0000_040_welcome_loading, false,
                                             false);
        }
    };
    return c;
}

LoaderSplash::LoaderSplash() : context(Context::Game()) {}

void LoaderSplash::Awake() {
    // The splash has to outlive the scene it covers, since it stays up while the next one loads.
    eng::Engine::Current().DontDestroyOnLoad(&gameObject());
    if (eng::UiImage* spinner = m_Image.Get()) {
        _imageTransform = eng::RectTransform::Of(spinner->gameObject());
    }
}

void LoaderSplash::OnEnable() {
    EventManager::OnShowLoaderEvent += MethodContainer(this, &LoaderSplash::OnShowLoader);
    EventManager::OnHideLoaderEvent += MethodContainer(this, &LoaderSplash::OnHideLoader);
    // The callback holds a handle, so a scene load reported after the splash is destroyed does
    // nothing.
    eng::Handle<LoaderSplash> self(this);
    _sceneLoadedListener = eng::Engine::Current().AddSceneLoadedListener([self](const std::string& scene) {
        if (LoaderSplash* live = self.Get()) {
            live->OnSceneLoaded(scene);
        }
    });
}

void LoaderSplash::OnDisable() {
    EventManager::OnShowLoaderEvent -= MethodContainer(this, &LoaderSplash::OnShowLoader);
    EventManager::OnHideLoaderEvent -= MethodContainer(this, &LoaderSplash::OnHideLoader);
    // Zero stands for no listener, so disabling again does not remove one twice.
    if (_sceneLoadedListener != 0) {
        eng::Engine::Current().RemoveSceneLoadedListener(_sceneLoadedListener);
        _sceneLoadedListener = 0;
    }
}

void LoaderSplash::Update() {
    if (!_inTransition) {
        return;
    }
    if (eng::RectTransform* spinner = _imageTransform.Get()) {
        // Rotation is about z only; the axis' z says which way (and how much) it turns.
        spinner->transform().localRotation += Speed * Axis.z * eng::Time::deltaTime();
    }
}

void LoaderSplash::OnShowLoader(const core::EventDataPtr& /*ob*/) {
    Show();
}

void LoaderSplash::OnHideLoader(const core::EventDataPtr& /*ob*/) {
    Hide();
}

void LoaderSplash::Show() {
    if (_inTransition) {
        return; // a second show during a change keeps the first picture
    }
    _inTransition = true;
    // Content is chosen before the controls go on, because EnableControls looks at whether the
    // picture has a sprite.
    EnableLoadingContent();
    EnableControls(true);
    if (eng::CanvasGroup* group = m_CanvasGroup.Get()) {
        // The group may still be transparent from an earlier hide.
        group->alpha = 1;
    }
}

void LoaderSplash::EnableControls(bool state) {
    if (eng::UiImage* spinner = m_Image.Get()) {
        spinner->SetEnabled(state);
    }
    if (eng::UiImage* blocker = m_UIBlocker.Get()) {
        blocker->SetEnabled(state);
    }
    if (eng::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->gameObject().SetActive(state);
    }
    if (state) {
        eng::UiImage* content = contentImage.Get();
        // Without a sprite both picture and tip are switched off, so a tip does not appear alone.
        // When the state is false this step is skipped, as the group's object is already inactive.
        const bool hasPicture = content && content->hasSprite();
        if (content) {
            content->SetEnabled(hasPicture);
        }
        if (eng::Text* tip = _loadingText.Get()) {
            tip->SetEnabled(hasPicture);
        }
    }
}

void LoaderSplash::EnableLoadingContent() {
    // Leaving the start scene shows what is there: on the first showing, no picture at all.
    if (context.previousScene() == SCENE_ID::STARTSCENE) {
        return;
    }
    const int level = context.currentLevelNumber();
    // Levels below 4 may get a picture made for that level; from level 4 on the choice is random.
    const LoadingFonStruct* element = level < 4 ? GetContentSequenceElement() : RandomElement();
    // With no content data the method stops here, so the picture and tip keep what they had.
    if (!element) {
        return;
    }
    if (eng::UiImage* content = contentImage.Get()) {
        content->color.a = 1;
        content->sprite = element->sprite;
        // Brings the rect back to the sprite's own size, so the limits below start from this
        // picture and not from the size left by the previous one.
        content->SetNativeSize();
        eng::RectTransform* rect = eng::RectTransform::Of(content->gameObject());
        const eng::Rect native = rect->rect();
        eng::Vec2 size{native.width, native.height};
        auto scaleTo = [&](float width) {
            // Shrinks but never enlarges, and keeps the proportions: 1000 by 500 with a limit of
            // 800 becomes 800 by 400. Both limits are applied in turn, so the narrower one
            // decides.
            if (size.x > width && size.x > 0) {
                size = size * (width / size.x);
            }
        };
        scaleTo(MaxContentWidth);
        scaleTo(element->maxWidth);
        rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, size.y);
        eng::Vec3 scale{1, 1, 1};
        if (element->needFlip) {
            // 1 - 2 gives -1, which mirrors the picture left to right. The scale is built from 1
            // each time, so a flip does not carry over to the next picture.
            scale.x -= 2;
        }
        content->transform().localScale = scale;
    }
    if (eng::Text* tip = _loadingText.Get()) {
        tip->text = context.getText(element->TextID);
        if (level == 1) {
            SendAnalyticsWelcomeLoading(*element);
            // Only the level 1 tip has its placeholder filled in, with a text that is looked up in
            // the current language too.
            ReplaceAll(tip->text, CtPlaceholder, context.getText(TapTextId));
        }
    } else if (level == 1) {
        // Without a tip object the analytics event is still offered, so it does not depend on the
        // label being there.
        SendAnalyticsWelcomeLoading(*element);
    }
}

const LoadingFonStruct* LoaderSplash::GetContentSequenceElement() {
    const SCENE_ID previous = context.previousScene();
    const int level = context.currentLevelNumber();
    // The level's own picture is used when coming from the main menu, or at level 1 with no
    // previous scene. Level 2 with no previous scene, or a replay straight from a match, gets a
    // random one.
    if ((previous == SCENE_ID::NONE && level == 1) || previous == SCENE_ID::MAINMENU) {
        return GetLoadingFonContentByLevel(level);
    }
    return RandomElement();
}

const LoadingFonStruct* LoaderSplash::GetLoadingFonContentByLevel(int level) {
    if (LoadingFonData) {
        for (const LoadingFonStruct& element : LoadingFonData->elements) {
            if (element.Level == level) {
                // The first element with this level wins. The pointer leads into the shared data,
                // so it holds only while that list is unchanged.
                return &element;
            }
        }
    }
    return RandomElement();
}

int LoaderSplash::GetContentID() {
    const int count = LoadingFonData ? static_cast<int>(LoadingFonData->elements.size()) : 0;
    if (count == 0) {
        return -1;
    }
    // Uses the cosmetic generator, so choosing a picture draws nothing from other random
    // sequences.
    eng::Random& random = eng::Random::Cosmetic();
    const auto& elements = LoadingFonData->elements;
    // One draw, then up to count + 2 more, for an element that is not showOnce.
    for (int draw = 0; draw < count + 3; ++draw) {
        // The result is used as an index directly, so the upper bound count must itself never be
        // drawn.
        const int index = random.Range(0, count);
        if (!elements[static_cast<size_t>(index)].showOnce) {
            return index;
        }
    }
    // Reached when the draws gave only showOnce elements. With 3 elements that is after 6 draws,
    // and the seventh is taken whatever it is, so the search ends even if the whole list is
    // showOnce.
    return random.Range(0, count);
}

const LoadingFonStruct* LoaderSplash::RandomElement() {
    const int index = GetContentID();
    if (index < 0) {
        // Shipped data always has elements; without them the overlay shows what it had.
        eng::Log::Warning(std::string(NoElementsText));
        return nullptr;
    }
    return &LoadingFonData->elements[static_cast<size_t>(index)];
}

// Searches from the back, so the last of several elements with the same name wins. It returns a
// copy, and a default element when the name is not found.
LoadingFonStruct LoaderSplash::GetLoadingFonContentByName(std::string_view name) const {
    if (LoadingFonData) {
        const auto& elements = LoadingFonData->elements;
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            if (it->LoadingContentName == name) {
                return *it;
            }
        }
    }
    return {};
}

// True only in a match entered from another match or from the main menu.
bool LoaderSplash::IsNeedHelper() const {
    const SCENE_ID previous = context.previousScene();
    return context.currentScene() == SCENE_ID::MATCH3 &&
           (previous == SCENE_ID::MATCH3 || previous == SCENE_ID::MAINMENU);
}

void LoaderSplash::SendAnalyticsWelcomeLoading(const LoadingFonStruct& element) {
    // Both the content name and the text must match, so other pictures shown at level 1 send
    // nothing. The function in context may be left empty.
    if (element.LoadingContentName == WelcomeContentName && element.TextID == WelcomeTextId &&
        context.addWelcomeLoadingEvent) {
        context.addWelcomeLoadingEvent();
    }
}

void LoaderSplash::Hide() {
    // A hide without a running show is ignored, and so is a second one once the routine has
    // cleared the flag.
    if (_inTransition) {
        StartCoroutine(HideRoutine());
    }
}

eng::Routine LoaderSplash::HideRoutine() {
    _inTransition = false; // the spinner stops
    Helpers::FadeOutCanvasGroup(&gameObject(), m_CanvasGroup.Get(), HideFadeTime, false);
    // Waits as long as the fade lasts, since switching the group off earlier would cut the fade
    // short.
    co_await eng::WaitSeconds{HideFadeTime};
    EnableControls(false);
    _inTransition = false;
}

// Hides at once, without the fade. A missing group or tip is logged and the remaining steps still
// run.
void LoaderSplash::HideForce() {
    if (eng::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->alpha = 0;
    } else {
        eng::Log::Error(std::string(CanvasGroupMissingText));
    }
    if (eng::Text* tip = _loadingText.Get()) {
        tip->color = {0, 0, 0, 0};
    } else {
        eng::Log::Error(std::string(LoadingTextMissingText));
    }
    EnableControls(false);
}

} // namespace rw::ui
