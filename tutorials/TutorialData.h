#pragma once
// The tutorial assets: one per scene that has tutorials ("Data/Tutorials/MainTutorialsData_GameBoard"
// and "Data/Tutorials/MainTutorialsData_MainMenu", JSON). An asset is a list of nodes; a node
// names a tutorial, the player levels and the start condition it may begin on, the tutorials
// that must have been shown first, its priority, and its actions in order. docs/tutorials.md
// describes the format with an example.
//
// Every record is read with the stored-record reader (core/Record.h): members are the JSON keys,
// enumerations are their integers, a missing member keeps its default and a member of the wrong
// kind keeps its default with a warning. An asset that is missing or is not a JSON object with a
// "tutorials" list gives no asset at all (logged), so the scene simply has no tutorials.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "core/UIConsts.h"
#include "profile/Consts.h"
#include "profile/GameDataEnums.h"

namespace rw::tutorials {

using TutorialNames = rw::profile::Consts::TutorialNames;
using DialoguesNames = rw::profile::Consts::DialoguesNames;

struct TutorialVector2 {
    float x = 0;
    float y = 0;
    RW_FIELDS(x, y)
};

struct TutorialVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    RW_FIELDS(x, y, z)
};

// The node header shared by every node: identity, when it may start, and its gating.
struct BaseTutorialNodeSO {
    enum class TutorialStartCondition : int {
        AtStart = 0,
        MovedToSpecificBoard = 1,
        ObstacleItemCollected = 2,
        AfterMatch3 = 3,
        AfterMatch4 = 4,
        AfterMatch5 = 5,
        BattleClicked = 6,
        BattleMatch5 = 7,
        LevelCompletionBarIsShown = 8,
        ShopIsOpened = 9,
        AfterBombAmphoraCreated = 10,
        PortalUnlocked = 11,
        DialogueFinished = 12,
        DonkeyPanelIsShown = 13,
        GoldTilesCleared = 14,
        ShownDialogue = 15,
        FinishedQuest = 16,
        MinigameOpened = 17,
        PowerUpUsed = 18,
        SignInButtonAppears = 19,
        ObstacleItemCollectedOrUsed = 20,
        DonkeyOutOfEnergy = 21,
        TreasureMapFound = 22,
        EventCastleFinished = 23,
    };
    // What ends the wait of a UI step (MainTutorialsManager::WaitForCallback).
    enum class CallBackType : int {
        ClickBtnCallback = 0,
        OpenedWindow = 1,
        ClosedWindow = 2,
        CustomAction = 3,
        TutorialWindowClosed = 4,
        CustomWindowAction = 5,
        PopUpClosed = 6,
        ShopItemPurchased = 7,
    };

    TutorialNames tutorialName = TutorialNames::none;
    // At least one of these must be saved as Shown before the node may start.
    std::vector<TutorialNames> dependsOnTutorials;
    // Player levels at which the node is considered; -1 is every level; empty is never.
    std::vector<int> levelNumbers;
    TutorialStartCondition tutorialStartCondition = TutorialStartCondition::AtStart;
    int boardID = -1;
    // A node pre-empts a running node of strictly lower priority.
    int priority = 1;
    DialoguesNames dialogueName = DialoguesNames::none;
    rw::profile::PowerUpType powerUpType = rw::profile::PowerUpType::None;
    rw::profile::ItemType neededItem = rw::profile::ItemType::PhoenixFeather;
    // Never saved as Shown: runs again whenever its condition comes back.
    bool repeatable = false;
};

struct TutorialNodeData : BaseTutorialNodeSO {
    enum class TutorialActionType : int { none = 0, ui = 1, gameBoard = 2, custom = 3 };

    enum class CustomActionType : int {
        BombTutorial = 0,
        LightingTutorial = 1,
        UpgradePurchasing = 2,
        TutorialBattle = 3,
        GemIntroduction = 4,
        GemCollected = 5,
        ShopItemPurchasing = 6,
        ShowDialogue = 7,
        IntroduceSlotMachine = 8,
        ShowCartWindowBubbleDialog = 9,
        BingoWindowTutorial = 10,
        SudokuIntroductionTutorial = 11,
        RuvureduvIntroductionTutorial = 12,
    };

    struct TutorialArrowData {
        enum class ArrowType : int { None = 0, ArrowLeft = 1, ArrowUp = 2, ArrowRight = 3, ArrowDown = 4 };
        enum class LinkedObjectType : int {
            custom = 0,
            Obstacle = 1,
            ObstacleLock = 2,
            TreasureChest = 3,
            Cave = 4,
            Portal = 5,
            Gem = 6,
            ObstacleMoveButton = 7,
        };
        enum class OffsetType : int { standard = 0, custom = 1 };

        LinkedObjectType linkedObjectType = LinkedObjectType::custom;
        std::string linkedGameObjectName;
        ArrowType arrowType = ArrowType::None;
        OffsetType offsetType = OffsetType::standard;
        TutorialVector3 offset;
        bool blockOtherUIElements = false;
        bool fader = false;
        bool blockObstacles = false;
        RW_FIELDS(linkedObjectType, linkedGameObjectName, arrowType, offsetType, offset, blockOtherUIElements,
                  fader, blockObstacles)
    };

    struct MainTutorialDataContainer {
        enum class ActionRequirement : int {
            none = 0,
            OpenedShop = 1,
            OpenedDonkeyItemsPanel = 2,
            TriggeredUpgradeUIElement = 3,
            OpenedPowerupBuyWindow = 4,
            OpenedSlotMachineWindow = 5,
            ClosedStealResultPopup = 6,
            BattleStealButtonActive = 7,
            MineCartWindowShowed = 8,
            OpenedDonkeyEnergyPopup = 9,
            BingoBallDrops = 10,
            OpenedMinigameWindow = 11,
            OpenedTrophyWindow = 12,
        };
        enum class CallbackWindowType : int { StandardGameFlowWindow = 0, SelectedAsTargetWindow = 1 };
        enum class AdditionalActionType : int {
            None = 0,
            AddGems = 1,
            ShowFinishWindow = 2,
            ShowChestReward = 3,
            ChangeBattleTurn = 4,
        };

        int actionID = 0;
        CallBackType callBack = CallBackType::ClickBtnCallback;
        CallbackWindowType callbackWindowType = CallbackWindowType::StandardGameFlowWindow;
        AdditionalActionType additionalAction = AdditionalActionType::None;
        int additionalActionNumberValue = 0;
        core::UIConsts::FORM_ID formID = core::UIConsts::FORM_ID::SHOP;
        core::UIConsts::POP_UP_ID popUpID{};
        bool fader = false;
        // GameData::ShopItemType by number; -1 is None.
        int shopItemName = -1;
        // ItemSlotUIController::SlotSaleType by number: none 0, bestDeal 1, free 2.
        int slotSaleType = 0;
        DialoguesNames dialogueName = DialoguesNames::none;
        float dialogueDelay = 0;
    };

#define RW_TUTORIAL_CONTAINER_FIELDS                                                                         \
    actionID, callBack, callbackWindowType, additionalAction, additionalActionNumberValue, formID, popUpID,  \
        fader, shopItemName, slotSaleType, dialogueName, dialogueDelay

    struct TutorialUIFormData {
        enum class ContentType : int {
            framesTip = 0,
            staticImage = 1,
            onlyText = 2,
            lotsOfImages = 3,
            twoImagesFramesTip = 4,
            imageAndFramedImage = 5,
            characterWithDialogueBuble = 6,
        };
        enum class ContentPosition : int { leftSide = 0, rightSide = 1, custom = 2 };
        enum class TextType : int { custom = 0, localized = 1 };

        std::string textID;
        std::string imageName;
        std::string additionalImage;
        std::string characterText;
        std::vector<std::string> additionalImages;
        ContentType contentType = ContentType::framesTip;
        ContentPosition contentPosition = ContentPosition::leftSide;
        std::string framesAnimationPackName;
        TutorialVector2 textPosition;
        TutorialVector2 imagePosition;
        bool containsArrow = false;
        TutorialArrowData linkedArrow;
        bool addTextToImage = false;
        std::string imageText;
        TextType textType = TextType::custom;
        float openingDelay = 0;
        MainTutorialDataContainer::AdditionalActionType additionalActionType =
            MainTutorialDataContainer::AdditionalActionType::None;
        rw::profile::PowerUpType additionalActionPowerupType = rw::profile::PowerUpType::None;
        RW_FIELDS(textID, imageName, additionalImage, characterText, additionalImages, contentType,
                  contentPosition, framesAnimationPackName, textPosition, imagePosition, containsArrow,
                  linkedArrow, addTextToImage, imageText, textType, openingDelay, additionalActionType,
                  additionalActionPowerupType)
    };

    struct TutorialPopUpData : MainTutorialDataContainer {
        enum class PopupPositioning : int { Up = 0, Down = 1, Left = 2, Right = 3 };

        std::string textID;
        PopupPositioning popupPositioning = PopupPositioning::Up;
        TutorialVector2 popupOffset;
        std::string targetName;
        std::string targetCallbackName;
        bool arrow = false;
        TutorialArrowData tutorialArrowData;
        bool clickable = true;
        bool allowCompleteActionByClick = false;
        bool closeOnAnyClick = false;
        // Not 0: the localised text is a format whose first placeholder gets this number.
        int parametrVariable = 0;
        RW_FIELDS(RW_TUTORIAL_CONTAINER_FIELDS, textID, popupPositioning, popupOffset, targetName,
                  targetCallbackName, arrow, tutorialArrowData, clickable, allowCompleteActionByClick,
                  closeOnAnyClick, parametrVariable)
    };

    struct TutorialUIData : MainTutorialDataContainer {
        enum class TutorialUIType : int { another = 0, form = 1, arrow = 2, popUp = 3 };

        TutorialUIType uiType = TutorialUIType::another;
        TutorialArrowData arrowData;
        TutorialUIFormData formData;
        TutorialPopUpData popUpData;
        std::string functionName;
        rw::profile::PowerUpType powerUpType = rw::profile::PowerUpType::None;
        RW_FIELDS(RW_TUTORIAL_CONTAINER_FIELDS, uiType, arrowData, formData, popUpData, functionName,
                  powerUpType)
    };

    struct TutorialGameBoardData : MainTutorialDataContainer {
        enum class TutorialGameBoardCondition : int {
            Match3 = 0,
            Match4 = 1,
            Match5 = 2,
            MatchGoldTiles = 3,
            MatchAmphora = 4,
            MatchBomb = 5,
            MatchChains = 6,
            MatchNearFog = 7,
            MatchRocks = 8,
            ObstaclePopUp = 9,
            ObstacleUnlock = 10,
            CollectItem = 11,
            WithoutMatchedTiles = 12,
            NotClearedGoldTilesOnSpecificArea = 13,
            WithoutGridDestroyed = 14,
            CaveUnlocked = 15,
            PortalUnlocked = 16,
            TreasureChest = 17,
            GemOnBoard = 18,
            BattleMatch4 = 19,
            WithoutClearedCells = 20,
            WithoutClearedIce = 21,
        };

        TutorialGameBoardCondition condition = TutorialGameBoardCondition::Match3;
        int obstacleID = 0;
        bool arrow = false;
        TutorialArrowData tutorialArrowData;
        rw::profile::ItemType itemType = rw::profile::ItemType::PhoenixFeather;
        // TileType and CellType of the board model, by number.
        int tilesType = 0;
        int amountWithoutMatches = 0;
        TutorialUIFormData uiForm;
        TutorialPopUpData tutorialPopUp;
        bool turnOffUIRaycast = false;
        bool turnOffObstacles = false;
        int cellType = 0;
        RW_FIELDS(RW_TUTORIAL_CONTAINER_FIELDS, condition, obstacleID, arrow, tutorialArrowData, itemType,
                  tilesType, amountWithoutMatches, uiForm, tutorialPopUp, turnOffUIRaycast, turnOffObstacles,
                  cellType)
    };

    struct CustomTutorialData : MainTutorialDataContainer {
        CustomActionType customActionType = CustomActionType::BombTutorial;
        // Which visual the step shows when it hands over to a UI step: form over arrow over pop-up.
        bool popUp = false;
        bool arrow = false;
        bool form = false;
        TutorialPopUpData tutorialPopUp;
        TutorialUIFormData formData;
        TutorialArrowData arrowData;
        std::string upgradeName;
        RW_FIELDS(RW_TUTORIAL_CONTAINER_FIELDS, customActionType, popUp, arrow, form, tutorialPopUp, formData,
                  arrowData, upgradeName)
    };

#undef RW_TUTORIAL_CONTAINER_FIELDS

    // One action: which of the three step records runs, and what must hold first.
    struct TutorialNodeSequenceData {
        TutorialActionType tutorialActionType = TutorialActionType::none;
        MainTutorialDataContainer::ActionRequirement actionRequirement =
            MainTutorialDataContainer::ActionRequirement::none;
        TutorialUIData uiData;
        TutorialGameBoardData gameBoardData;
        CustomTutorialData customTutorialData;
        RW_FIELDS(tutorialActionType, actionRequirement, uiData, gameBoardData, customTutorialData)
    };

    // An action's index in this list is the index the saved progress stores.
    std::vector<TutorialNodeSequenceData> tutorialsActions;

    // Authoring only: appends an empty action.
    void AddActionData() {
        tutorialsActions.emplace_back();
    }

    RW_FIELDS(tutorialName, dependsOnTutorials, levelNumbers, tutorialStartCondition, boardID, priority,
              dialogueName, powerUpType, neededItem, repeatable, tutorialsActions)
};

// A scene's asset: its nodes, in the order every scan and lookup walks them.
struct MainTutorialsDataSO {
    static constexpr std::string_view GameBoardPath = "Data/Tutorials/MainTutorialsData_GameBoard";
    static constexpr std::string_view MainMenuPath = "Data/Tutorials/MainTutorialsData_MainMenu";
    // "Tutorial asset <path> could not be read: <why>; the scene has no tutorials" (error)
    static constexpr std::string_view BadAssetText = "could not be read";

    std::vector<TutorialNodeData> tutorials;
    RW_FIELDS(tutorials)

    // The first node of that name, or nullptr.
    const TutorialNodeData* Find(TutorialNames name) const;

    // The asset from a JSON value; nullopt (logged as an error naming `path`) when it is not an
    // object with a "tutorials" list.
    static std::optional<MainTutorialsDataSO> FromJson(const nlohmann::json& json, std::string_view path);
    // The asset at `path` from the store (or the source a test set); nullopt when it is missing
    // or broken (logged).
    static std::optional<MainTutorialsDataSO> Load(std::string_view path);
    // Where Load reads from instead of the store (tests); null goes back to the store.
    using Source = std::function<std::optional<nlohmann::json>(std::string_view path)>;
    static void SetSource(Source source);
};

} // namespace rw::tutorials
