#pragma once
// The loading overlay that covers the screen while a scene changes. It is made once, in the
// start scene, from the template "Prefabs/UI/LoaderSplash" (a root object: it survives every
// scene change), and is driven only by the event bus: OnShowLoaderEvent shows it,
// OnHideLoaderEvent fades it out. While shown it swallows input, turns its spinner and shows a
// picture with a localised tip from its LoadingFonData: the element fixed for the player's
// level when coming from the main menu at levels 1 to 3, a random one otherwise, nothing new
// when leaving the start scene.
//
// States: hidden (_inTransition false, controls off) -> shown (show event) -> fading (hide
// event: 0.5 s, spinner stopped) -> hidden. A second show while shown keeps the first picture;
// a hide while hidden does nothing. A show during the fade switches the overlay on with a new
// picture, but the running fade keeps lowering the alpha and its end still switches the
// controls off: the overlay then stays hidden until the next show.
//
// The canvas group must sit on a child of the overlay's object: EnableControls deactivates
// the group's object, and the overlay itself must stay enabled to keep its subscriptions
// (made in OnEnable, removed in OnDisable).
//
// What it reads of the flow, the profile and the localiser goes through `context`, which
// reads the root object and Localer unless a test replaces it. Random choices draw from
// eng::Random::Cosmetic(). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/EventData.h"
#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/LoadingFonData.h"

namespace rw::ui {

class LoaderSplash : public eng::Component {
public:
    using SCENE_ID = core::UIConsts::SCENE_ID;

    static constexpr float HideFadeTime = 0.5f;
    // The widest picture, before the element's own maxWidth.
    static constexpr float MaxContentWidth = 510;
    static constexpr std::string_view CtPlaceholder = "{ct}";
    static constexpr std::string_view TapTextId = "tap";
    static constexpr std::string_view WelcomeContentName = "1";
    static constexpr std::string_view WelcomeTextId = "LoadingTip_1";
    static constexpr std::string_view CanvasGroupMissingText = "m_CanvasGroup is null"; // error
    static constexpr std::string_view LoadingTextMissingText = "_loadingText is null";  // error
    // warning, once per choice: the data has no element to choose.
    static constexpr std::string_view NoElementsText = "LoaderSplash: LoadingFonData has no elements";

    struct Context {
        std::function<SCENE_ID()> previousScene;
        std::function<SCENE_ID()> currentScene;
        std::function<int()> currentLevelNumber;
        std::function<std::string(std::string_view)> getText;
        // Records yy_0000_040_welcome_loading in the player's profile (once per player).
        std::function<void()> addWelcomeLoadingEvent;

        // The root object's flow and profile and Localer; NONE, level 0 and no event while no
        // root object runs.
        static Context Game();
    };

    LoaderSplash();

    // --- fields (the references are set in the overlay's template)
    std::shared_ptr<const ::rw::ui::LoadingFonData> LoadingFonData;
    eng::Handle<eng::CanvasGroup> m_CanvasGroup;
    eng::Handle<eng::UiImage> m_Image;     // the spinner
    eng::Handle<eng::UiImage> m_UIBlocker; // full-screen, swallows input
    eng::Handle<eng::UiImage> contentImage;
    eng::Handle<eng::Text> _loadingText;
    float fakeTiming = 0.04f; // not consulted
    float Speed = -100;       // spinner degrees per second (negative: clockwise)
    eng::Vec3 Axis{0, 0, 1};
    Context context;

    bool InTransition() const { return _inTransition; }

    // --- operations
    void Show();
    void Hide();
    void HideForce();
    void EnableControls(bool state);
    void EnableLoadingContent();
    // The element the loader shows for the current scenes and level (see the .cpp); nullptr
    // when the data has no element.
    const LoadingFonStruct* GetContentSequenceElement();
    // A random index, avoiding showOnce elements when the draws allow; -1 without elements.
    int GetContentID();
    const LoadingFonStruct* GetLoadingFonContentByLevel(int level);
    // The last element of that name, else a new default element.
    LoadingFonStruct GetLoadingFonContentByName(std::string_view name) const;
    bool IsNeedHelper() const;
    void SendAnalyticsWelcomeLoading(const LoadingFonStruct& element);

    void OnShowLoader(const core::EventDataPtr& ob);
    void OnHideLoader(const core::EventDataPtr& ob);
    void OnSceneLoaded(const std::string& /*sceneName*/) {}
    void OnLocalizationLoaded(const core::EventDataPtr& /*ob*/) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    eng::Routine HideRoutine();
    const LoadingFonStruct* RandomElement();

    bool _inTransition = false;
    eng::Handle<eng::RectTransform> _imageTransform;
    int _sceneLoadedListener = 0;
};

} // namespace rw::ui
