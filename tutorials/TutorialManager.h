#pragma once
// The older, script-driven level tutorials: per level, a list of steps read from the asset
// "Data/TutorialsData", each turned into a visual (a sliding text panel, a pointer arrow over a
// dimmed screen with holes, a fader over the cells of a move, an outline on a power-up's target
// cell) or a board setting, shown when a board happening occurs. The game's own tutorials are
// run by the node-based director (MainTutorialsManager); nothing in the game creates this
// manager yet.
//
// The asset (JSON; keys are the record members' names, enumerations their integers, a missing
// key keeps its default):
//
//   {"Levels": [
//     {"LevelName": "RW_T01",                 // a level's file name, or a scene's name
//      "Tutorials": [
//        {"Type": 3,                          // TutorialData::TutorialType (ForceMatch)
//         "TextAnimationCondition": 0,        // TextAnimationShowCondition (LevelStart)
//         "ForceMatchCondition": 0,           // ForceMatchChipCondition (Any)
//         "FrameType": 0, "ImageOnRightSide": false,
//         "TextAnimationConditionInt": 0, "TextAnimationConditionString": "",
//         "PrevTutorialId": "", "TextId": "", "FrameAnimationPath": "", "powerUpType": 0}]}]}
//
// An asset that is missing, is not JSON, is not an object or has no "Levels" list gives one
// error line ("Scripted tutorials asset Data/TutorialsData could not be read: <why>; no
// scripted tutorials run") and no script for any level.
//
// Life: a single instance. When it is created it reads the asset and subscribes its entry
// points to the bus: the scene-loaded event loads the scene's script (LoadTutorialsForScene,
// only for a player past level 0 with the profile's Tutorials flag on), and the fourteen board
// and window happenings fire the hooks of the same names, which the processed steps listen to.
// RunScript processes every step of the loaded script in order (ProcessGameBoardTutorial);
// tutorialsList then holds one entry per step, the step's visual or null. Loading a scene's
// script clears the hooks and the list; the visuals of the last script go with their scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "core/Record.h"
#include "core/Singleton.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "profile/GameDataEnums.h"
#include "rules/MatchStrategy.h"
#include "tutorials/BaseTutorial.h"

namespace eng {
class ComponentTypeRegistry;
class GameObject;
} // namespace eng
namespace rw::board {
class MatchBoard;
}

namespace rw::tutorials {

class ArrowScript;
class TutorialFaderCreator;

// One step of a level's script.
struct TutorialData {
    enum class TutorialType : uint8_t {
        TextAnimation = 0,
        DeactivateMoves = 1,
        DeactivateBombs = 2,
        ForceMatch = 3,
        TextImage = 4,
        ArrowLeft = 5,
        ArrowUp = 6,
        ArrowRight = 7,
        ArrowDown = 8,
        TextOnly = 9,
        UnlockBomb = 10,
        UnlockBoots = 11,
        UnlockLightning = 12,
        ForcePowerUp = 13,
        PowerUpPrice = 14,
        CustomTutorialTemplate = 15,
        ScriptSameChips = 16,
    };
    enum class TextAnimationShowCondition : uint8_t {
        LevelStart = 0,
        AfterTutorial = 1,
        NMovesWithoutGoldTiles = 2,
        NMoves = 3,
        FinishLevelAnimShowed = 4,
        NMovesWithoutGridTiles = 5,
        ObstacleItemCollected = 6,
        MoveToBoard = 7,
        FinlayDialogEnded = 8,
        AfterLightningPowerUp = 9,
        OnWindowOpened = 10,
        OnBattleIntroClosed = 11,
    };
    // Handed to the board's match search as it is.
    using ForceMatchChipCondition = rw::rules::MatchStrategy::ForceMatchChipCondition;
    enum class TutorialFrameType : uint8_t { Empty = 0, Filled = 1, Remove = 2 };

    TutorialType Type = TutorialType::TextAnimation;
    TextAnimationShowCondition TextAnimationCondition = TextAnimationShowCondition::LevelStart;
    ForceMatchChipCondition ForceMatchCondition = ForceMatchChipCondition::Any;
    TutorialFrameType FrameType = TutorialFrameType::Empty;
    bool ImageOnRightSide = false;
    int TextAnimationConditionInt = 0;
    std::string TextAnimationConditionString;
    std::string PrevTutorialId; // not read
    std::string TextId;
    // Object names, cell coordinates or a template name, by step kind.
    std::string FrameAnimationPath;
    rw::profile::PowerUpType powerUpType = rw::profile::PowerUpType::None;
    RW_FIELDS(Type, TextAnimationCondition, ForceMatchCondition, FrameType, ImageOnRightSide,
              TextAnimationConditionInt, TextAnimationConditionString, PrevTutorialId, TextId,
              FrameAnimationPath, powerUpType)
};

// The member name of a value ("" for a value outside the enumeration).
std::string EnumName(TutorialData::TutorialType value);
std::string EnumName(TutorialData::TextAnimationShowCondition value);

struct LevelTutorialData {
    std::string LevelName = "RW_R";
    std::vector<TutorialData> Tutorials;
    RW_FIELDS(LevelName, Tutorials)
};

struct TutorialsSO {
    static constexpr std::string_view Path = "Data/TutorialsData";
    // "Scripted tutorials asset <path> could not be read: <why>; no scripted tutorials run" (error)
    static constexpr std::string_view BadAssetText = "could not be read";

    std::vector<LevelTutorialData> Levels;
    RW_FIELDS(Levels)

    // The first entry of that name, or null.
    const LevelTutorialData* Find(std::string_view levelName) const;

    static std::optional<TutorialsSO> FromJson(const nlohmann::json& json, std::string_view path);
    // The asset from the store (or the source a test set); nullopt, logged once, when it is
    // missing or broken.
    static std::optional<TutorialsSO> Load(std::string_view path = Path);
    // Where Load reads the asset's text from instead of the store (tests); nullopt is a missing
    // asset; null goes back to the store.
    using Source = std::function<std::optional<std::string>(std::string_view path)>;
    static void SetSource(Source source);
};

// A multicast action of the script: every handler added runs, in order, with the payload. A
// handler added while it runs waits for the next call.
class TutorialHook {
public:
    using Handler = std::function<void(const rw::core::EventDataPtr&)>;
    TutorialHook& operator+=(Handler handler);
    void Invoke(const rw::core::EventDataPtr& data) const;
    void Clear() { _handlers.clear(); }
    size_t Count() const { return _handlers.size(); }

private:
    std::vector<std::shared_ptr<Handler>> _handlers;
};

class TutorialManager : public rw::core::Singleton<TutorialManager> {
public:
    static constexpr const char* TemplateFolder = "Prefabs/UI/Tutorials/Scripted/";
    static constexpr const char* ArrowUITemplate = "ArrowUI";
    static constexpr const char* ArrowSceneTemplate = "ArrowScene";
    static constexpr std::string_view FramesPath = "Data/TutorialsFrames";
    static constexpr const char* CanvasName = "UICanvas";
    static constexpr const char* BoardSceneName = "GameBoardScene";
    static constexpr const char* MainMenuSceneName = "MainMenu";
    // The fader, arrow fader and power-up step objects all carry this name.
    static constexpr const char* StepObjectName = "Tutorial ForceNotGoldMatch";
    static constexpr float ForceMatchFaderAlpha = 0.65f;
    static constexpr float ArrowFaderAlpha = 1.0f;
    static constexpr float BattleIntroShowDelay = 1.0f;
    // Mirrored targets (scale x -1) draw one unit to the left of their box.
    static constexpr float MirroredArrowShift = 1.0f;
    static constexpr int LightningPowerUpType = 3;
    static constexpr int SuperMapActiveArea = 1;
    static constexpr const char* ArrowNotFoundText = "TutorialManager.ProcessArrow() cant find obj";
    static constexpr const char* ArrowNoCloseText =
        "TutorialManager.ProcessArrow(). Cant find Button or EventTrigger, unable to close tutorial";
    static constexpr const char* SameChipsParseText = "Cant parse SameChips condition ";
    // The payload of a custom arrow request.
    static constexpr const char* CustomArrowNameKey = "tutorialName";
    static constexpr const char* CustomArrowObjectKey = "obj";
    static constexpr const char* CustomArrowRotationKey = "rotation";
    // "Scripted tutorial: no template <name>" (warning): a step whose template is missing.
    static constexpr const char* MissingTemplateText = "Scripted tutorial: no template ";
    // "Scripted tutorial: step type <n> is unknown" (warning).
    static constexpr const char* UnknownStepText = "Scripted tutorial: step type ";

    std::optional<TutorialsSO> tutorialsData;
    std::shared_ptr<const rw::core::TutorialsSOAnimate> tutorialsAnimate; // loaded, not read
    std::vector<TutorialData> usedTutorials;
    eng::Handle<eng::GameObject> canvas;
    std::vector<eng::Handle<BaseTutorial>> tutorialsList;

    TutorialHook ShowOnStartLevelAnimationFinishedEvent;
    TutorialHook ShowOnFinishLevelAnimShowedEvent;
    TutorialHook CallOnMatchSwapEvent;
    TutorialHook CallOnBlowSpecialChipEvent;
    TutorialHook CallOnGetTileActionEvent;
    TutorialHook CallOnIronBarsBrokeEvent;
    TutorialHook CallOnObstacleItemCollectedEvent;
    TutorialHook CallOnShowObstaclePopupEvent;
    TutorialHook CallOnMoveToBoardEvent;
    TutorialHook CallOnFinlayDialogEndedEvent;
    TutorialHook CallOnPowerUpUsedEvent;
    TutorialHook CallOnShowWindowEvent;
    TutorialHook CallOnShowTreasureChestPopupEvent;
    TutorialHook CallOnBattleIntroClosedEvent;

    // --- entry points
    void LoadTutorialsData();
    void LoadTutorialsSpriteData();
    void OnSceneLoadedEvent(const rw::core::EventDataPtr& data);
    void LoadTutorialsForScene();
    void ProcessGameBoardTutorial(const TutorialData& data);
    void ProcessScriptSameChipsOnly();
    // {"tutorialName": "arrow", "obj": a UI object, "rotation": "left", "up", "right" or "down"}
    void ShowCustomArrow(const rw::core::EventDataPtr& data);
    void CreateTutorials() {}
    // Processes every step of usedTutorials in order, from an empty tutorialsList.
    void RunScript();
    // Shows the visual (or runs `show`) at the step's condition.
    void AttachShowCondition(const TutorialData& data, BaseTutorial& visual, std::function<void()> show = {});
    // Where the steps find the board; unset, the scene's match manager's.
    std::function<rw::board::MatchBoard*()> BoardSource;

    void OnStartLevelAnimationFinishedEvent(const rw::core::EventDataPtr& data);
    void OnFinishLevelAnimShowedEvent(const rw::core::EventDataPtr& data);
    void OnMatchSwapEvent(const rw::core::EventDataPtr& data);
    void OnBlowSpecialChipEvent(const rw::core::EventDataPtr& data);
    void OnGetTileActionEvent(const rw::core::EventDataPtr& data);
    void OnIronBarsBrokeEvent(const rw::core::EventDataPtr& data);
    void OnObstacleItemCollectedEvent(const rw::core::EventDataPtr& data);
    void OnShowObstaclePopupEvent(const rw::core::EventDataPtr& data);
    void OnMoveToBoardEvent(const rw::core::EventDataPtr& data);
    void OnFinlayDialogEndedEvent(const rw::core::EventDataPtr& data);
    void OnPowerUpUsedEvent(const rw::core::EventDataPtr& data);
    void OnShowWindowEvent(const rw::core::EventDataPtr& data);
    void OnShowTreasureChestPopupEvent(const rw::core::EventDataPtr& data);
    void OnBattleIntroClosedEvent(const rw::core::EventDataPtr& data);

    // The script's name in the running scene: the level's file name on the board, else the
    // scene's name.
    std::string ScriptName() const;
    // "RW_R" and the level in three digits; "RW_T" and the level in two digits.
    static std::string ConvertToLevelName(int level);
    static std::string ConvertToTutorLevelName(int level);
    // The step visual's id: the names of its type and condition, its condition text, the name
    // of its power-up and its text id, run together.
    static std::string StepId(const TutorialData& data);
    // "[x,y]" pairs separated by blanks; unreadable pairs are logged and left out.
    static std::vector<rw::board::BoardPos> ParseSameChips(std::string_view text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ClearHooks();
    void Subscribe(bool on);
    std::shared_ptr<const eng::Template> PanelTemplate(const std::string& name);
    BaseTutorial* CreatePanel(const TutorialData& data);
    BaseTutorial* CreateCustom(const TutorialData& data);
    BaseTutorial* CreateForceMatch(const TutorialData& data);
    BaseTutorial* CreateArrow(const TutorialData& data);
    BaseTutorial* CreateForcePowerUp(const TutorialData& data);
    void AtLevelStart(const TutorialData& data);
    TutorialFaderCreator* NewFader(float alpha);
    std::vector<eng::GameObject*> FindArrowTargets(const std::string& path) const;
    rw::board::MatchBoard* Board() const;

    std::vector<std::pair<std::string, std::shared_ptr<const eng::Template>>> _templates;
    bool _subscribed = false;
};

// The component types of the scripted tutorials' templates.
void RegisterScriptedTutorialComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::tutorials
