#pragma once
// The bomb and lightning power-up tutorials of the board. The director creates one
// "PowerUpTutorialPrefab" under the HUD ("match_3_main_menu") for a BombTutorial or
// LightingTutorial step and hands it the type; the tutorial then
//   1. unlocks the power-up's dock slot (the dock plays its unlock effect),
//   2. shields the screen from touches except the power-up's dock button,
//   3. plays passes of 4.5 s: a hand carries the power-up from its slot to the world origin
//      (leaving at 0.5 s, there at 2.5 s), the power-up's effect shows at 2.9 s, the picture
//      hides at 3.0 s, the hand slides off and fades out, and a row of arrows sweeps from the
//      slot; the next pass begins at 4.5 s,
//   4. waits for the player: a press on the button stops the demonstration and lifts the shield
//      (the button stays above it), using any power-up on the board ends the tutorial, a
//      power-up returned to the dock unused starts the demonstration again at pass 1,
//   5. ends by itself after `playingTimes` passes (4) without a press.
// No power-up is given: the stock is the player's.
//
// A press also withdraws what the end of the carrier's move still has scheduled (the effect,
// the picture, the next pass), so no pass starts and no shield comes back while the player
// holds the power-up.
//
// Template parts are set by the template ("@path" references) or found by child name when it
// leaves them unset: "Hand" (HandRect, with an image), "HandWithPowerUp", "Arrows"
// (arrowsContainer; its children are the arrows in order); `bomb` and `lighting` are template
// paths of the demonstrations (a root holding "PowerUp", the picture, and "BombExplosionEffect"
// or "Lightnings"). A missing part is made plain in code, so the tutorial always runs.
//
// What the tutorial adds to the dock button (the handler with its pointer-down entry, a canvas
// layer of its own and a hit tester) and the shield go when the tutorial finishes or its object
// is destroyed; the dock button, the unlocked slot and the stock stay. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "profile/GameDataEnums.h"
#include "tutorials/BaseCustomTutorial.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::tutorials {

// Added to the dock's power-up button for the tutorial's life: reports the player's press and
// the board's answer (used or returned) to the tutorial.
class PowerUpActionsHandler : public eng::Component {
public:
    enum class PowerUpActionTypeCallback { Activated = 0, Used = 1, Returned = 2 };

    profile::PowerUpType powerUpType = profile::PowerUpType::None;
    std::function<void(PowerUpActionTypeCallback)> callBackAction;

    // Stores the type and appends a pointer-down entry (two reports of Activated) to the
    // button's pointer-event trigger, adding a trigger when the button has none.
    void Init(profile::PowerUpType _powerUpType);
    void PointerBeginDrag(eng::PointerEventData& data);
    void PointerClick(eng::PointerEventData& data);
    void OnPowerUpUsedEventHandler(const core::EventDataPtr& ob);
    void OnPowerUpDropedOnFieldEvent(const core::EventDataPtr& ob);

    // The pointer-down entry this handler added is in the button's trigger list.
    bool HasPointerEntry() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Report(PowerUpActionTypeCallback type);
    void RemovePointerEntry();

    eng::Handle<eng::EventTrigger> _trigger;
    bool _addedTrigger = false;
    // Marks the entry this handler added, so that it is found again among the others.
    std::shared_ptr<int> _entryMark;
    bool _subscribed = false;
};

class BasePowerUpsTutorial : public BaseCustomTutorial {
public:
    using PowerUpType = profile::PowerUpType;
    using CallbackType = PowerUpActionsHandler::PowerUpActionTypeCallback;

    static constexpr const char* TemplateName = "PowerUpTutorialPrefab";
    static constexpr const char* HudName = "match_3_main_menu";
    static constexpr const char* BombButtonPath = "match_3_main_menu/PowerUpsPanel/BombContainer/PowerUpBomb";
    static constexpr const char* LightningButtonPath =
        "match_3_main_menu/PowerUpsPanel/LightingContainer/PowerUpLighting";
    // The dock template names the lightning's slot "LightningContainer".
    static constexpr const char* LightningButtonDockPath =
        "match_3_main_menu/PowerUpsPanel/LightningContainer/PowerUpLighting";
    static constexpr const char* RaycastBlockerName = "TutorialRaycastBlocker";
    static constexpr const char* BombEffectName = "BombExplosionEffect";
    static constexpr const char* LightningEffectName = "Lightnings";
    static constexpr const char* PictureName = "PowerUp";
    static constexpr const char* NoButtonText = "Power-up tutorial: the dock button is missing: ";
    static constexpr int ShieldOrder = 9;
    static constexpr int ButtonOrder = 10;

    // Timings of a pass, in seconds.
    static constexpr float CarrierStartDelay = 0.5f;
    static constexpr float CarrierMoveTime = 2.0f;
    static constexpr float EffectDelay = 0.4f;
    static constexpr float PictureHideDelay = 0.5f;
    static constexpr float HandSlideTime = 0.5f;
    static constexpr float HandSlideDistance = 200.0f;
    static constexpr float HandFadeTime = 0.5f;
    static constexpr float NextPassDelay = 2.0f;
    static constexpr float ArrowStepTime = 0.05f;
    static constexpr int ArrowSweeps = 4;

    // --- set in the template
    eng::Handle<eng::GameObject> HandRect;
    eng::Handle<eng::GameObject> HandWithPowerUp;
    std::string bomb = "Prefabs/UI/Tutorials/PowerUpTutorialBomb";
    std::string lighting = "Prefabs/UI/Tutorials/PowerUpTutorialLightning";
    std::vector<eng::Handle<eng::GameObject>> arrows;
    eng::Handle<eng::GameObject> arrowsContainer;
    eng::Vec3 arrowsDirectionOffset{0.2f, 0, 0};
    std::vector<eng::Handle<eng::GameObject>> gameObjectsToDisable;
    int playingTimes = 4;

    // --- set at run time
    PowerUpType currentType = PowerUpType::None;
    int currentPlayingTimes = 0;
    eng::Handle<PowerUpActionsHandler> powerUpActionsHandler;
    eng::Handle<eng::GameObject> powerUpPicture;
    eng::Handle<eng::GameObject> particlePowerUpEffect;
    eng::Handle<eng::GraphicRaycaster> targetElementRaycaster;
    eng::Handle<eng::GameObject> raycastBlocker;
    eng::Vec3 HandStartPosition{-60, -41, 0};
    eng::Vec3 HandWithPowerUpStartPosition;
    eng::Vec3 arrowsStartPosition;

    void InitTutorial(TutorialNodeData::CustomActionType customActionType) override;
    void StartActions();
    void PowerUpCallbackHandler(CallbackType callbackType);
    void StopAnimation();
    void FinishActions();
    void ResetMainAnimation();
    void ResetArrowsAnimation();
    eng::Routine StartArrowsAnimation();
    void SetElementsState(bool state);
    static void SetOrderOfCanvasObjects(eng::Canvas* canvas, bool state, int order);
    // Ends the tutorial early and records it as shown (for a control of the template).
    void CompleteTutorial();

    // The dock button the tutorial teaches; nullptr before InitTutorial or once it is gone.
    eng::GameObject* DockButton() const { return _button.Get(); }
    eng::Canvas* ShieldCanvas() const;
    eng::Canvas* ButtonCanvas() const { return _buttonCanvas.Get(); }
    bool Finished() const { return _finished; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindParts();
    eng::GameObject* UiCanvas() const;
    eng::GameObject* FindButton(PowerUpType type) const;
    eng::GameObject* MakeDemonstration(PowerUpType type);
    void OnCarrierArrived();
    void KillPassTweens();
    void RemoveAddedParts();

    eng::Handle<eng::GameObject> _button;
    eng::Handle<eng::Canvas> _buttonCanvas;
    bool _addedButtonCanvas = false;
    eng::RoutineHandle _arrowsRoutine;
    std::vector<eng::Tween> _passTweens;
    bool _finished = false;
};

// The power-up tutorial's component types, for its template.
void RegisterPowerUpTutorialComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::tutorials
