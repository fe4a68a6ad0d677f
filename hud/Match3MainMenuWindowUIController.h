#pragma once
// The board HUD (form MATCH3_MAIN_MENU), the background window of the board scene. Its layout
// ("match_3_main_menu") places the docks and counters; the window binds them by child name,
// adds the level-start title when it is built, asks to leave the level on the back key (when no
// window is open and nothing else answered it), hides the buttons whose windows do not exist,
// rewrites its captions when the language changes, flies collected items to
// the inventory button and the item docks, shows the caption of an item found on the board,
// runs the cave back button and starts the gold-cleared animation of the completion bar.
//
// Life cycle:
//   Awake      base Awake; OnHideFrames; the six board-event handlers subscribed.
//   Start      (first frame) ReInit; the sunburst and caption templates taken; the level
//              completion bar and the level summary window created when their templates exist;
//              the board music started (not on level 1, not under an interstitial).
//   ReInit     binds the children, writes the level name, creates "CursorController" and the
//              level-start title. The title is made once per window: a second ReInit (the flow
//              re-initialises windows) must not leave a second title waiting for a loader that
//              has already hidden, holding the intro's finished event back forever.
//   OnDestroy  the handlers removed, base OnDestroy.
// Show and Hide place the window at once (it frames the board; it never slides). Every flying
// icon and caption is a tween-driven object that destroys itself; tweens are bound to those
// objects, so a scene change mid-flight leaves nothing running. Main thread only.

#include <string>
#include <string_view>

#include "core/EventData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "ui/BaseUIController.h"

namespace rw::hud {

class Match3MainMenuWindowUIController : public ui::BaseUIController {
public:
    static constexpr float COLLECT_ANIMATION_TIME = 2.0f;
    static constexpr float MIN_ITEM_POSITION_TO_FLY = 70.0f;
    static constexpr float ITEM_MAX_SIZE = 120.0f;
    // The scale an item keeps in an item-dock slot.
    static constexpr float ITEMS_SCALE_IN_SLOT = 0.6f;
    static constexpr float IconLifeTime = 5.0f;
    static constexpr float GoldClearedDelay = 1.0f;
    static constexpr const char* InstaBomb = "Insta_bomb";
    static constexpr const char* CaptionTemplatePath = "Prefabs/Match3/Board/Effects/CollectingItemCaption";
    static constexpr const char* SunburstName = "SunburstMatch3";
    static constexpr const char* StartLevelAnimName = "StartLevelAnim";
    static constexpr const char* GoldClearedAnimName = "GoldTilesClearedAnim";
    static constexpr const char* LevelCompletionBarName = "LevelCompletionBar";
    static constexpr const char* CursorControllerName = "CursorController";
    static constexpr const char* CheatPanelName = "CheatPanel";
    static constexpr const char* MenuTextId = "UI.Match3.Menu";
    static constexpr const char* CaveBackTextId = "UI.Match3.CaveBack";
    static constexpr const char* BagTextId = "UI.Match3.Bag";
    // The confirm type of the back key's question on the board.
    static constexpr const char* LeaveQuestionType = "confirm_leave";

    Match3MainMenuWindowUIController();

    void Show() override;
    void Hide() override;
    void ReInit() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // The back key with no window open: asks whether to leave the level (the confirm window).
    bool OnBackKey() override;

    void StartGoldClearedAnim();
    eng::Vec3 TransformPositionFromScreenToLocalUI(eng::Vec3 position) const;

    // --- buttons
    void ButtonInventoryOnClick();
    void ButtonMenuOnClick();
    void CaveBackButtonOnClick();
#if RUNEWICK_DEV_TOOLS
    void ButtonSelectLevelOnClick();
    void ButtonWinLevelOnClick();
    // The test minigames scene; its button shows only while cheats are on.
    void ButtonTestMinigamesOnClick();
#endif

    // --- event handlers
    void OnInvenoryItemCollectedEvent(const core::EventDataPtr& data);
    void OnObstacleItemCollectedEvent(const core::EventDataPtr& data);
    void OnItemCollectedShowAnimaion(const core::EventDataPtr& data);
    void OnChangeBoardUIEvent(const core::EventDataPtr& data);
    void OnStartFadeToCaveTransition(const core::EventDataPtr& data);
    void OnBoardTypeSet(const core::EventDataPtr& data);
    void OnLocalizationLoadedEvent(const core::EventDataPtr& data);

    bool allowExitCave() const {
        return _allowExitCave;
    }
    eng::GameObject* goldClearedAnim() const {
        return _goldClearedAnim.Get();
    }
    eng::GameObject* startLevelAnim() const {
        return _startLevelAnim.Get();
    }
    // The caption's text for count items of that kind: the plain name, or "<count> <plural>".
    static std::string CaptionText(std::string_view itemName, int count);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Writes the HUD's own captions, and the docks' fixed ones, in the current language.
    void RefreshTexts();
    // Hides the buttons whose windows this scene cannot open (the bag, the shop's "+").
    void ShowAvailableButtons();
    void BindChildren();
    void CollectItem(const core::EventDataPtr& data, eng::Vec3 stopPosition, bool openBag);
    eng::GameObject* addTreasureImage(eng::Vec3 position, std::string_view itemName, eng::GameObject* parent);
    eng::GameObject* ItemSlot(std::string_view itemName) const;
    bool ActiveAreaIsCave() const;
    bool ActiveCaveCompleted() const;
    void ShowCaveButton(bool show);
    eng::GameObject* LayerParent() const;

    eng::Handle<eng::CanvasGroup> _caveExitButtonGroup;
    eng::Handle<eng::GameObject> _btnInventory;
    eng::Handle<eng::GameObject> _obstacleContainer;
    eng::Handle<eng::GameObject> _bombPowerUpSlot;
    eng::Handle<eng::GameObject> _scoreDock;
    eng::Handle<eng::GameObject> _goldClearedAnim;
    eng::Handle<eng::GameObject> _startLevelAnim;
    eng::Handle<eng::GameObject> _cheatPanel;
    std::shared_ptr<const eng::Template> _sunburstTemplate;
    std::shared_ptr<const eng::Template> _captionTemplate;
    bool _allowExitCave = true;
    bool _startLevelAnimCreated = false;
};

} // namespace rw::hud
