#pragma once
// The level summary window (form STATISTIC_WINDOW): it closes a won level.
//
// Opening settles the whole result at once, in this order: the stars, the two reward chests'
// points (a chest found full is granted silently first), the star and badge gold, the badge
// stage, the donkey's bonus, the sold items, the quests' progress, the level gold into the
// wallet, the minigame levels, the level in progress dropped and the win recorded
// (UserData::OnWinLevel, which advances CurrentLevelNumber); then the profile is saved, once.
// Settling and recording the win together means a game that ends during the ten-second
// display can never keep the gold with the level not advanced (which would replay the level
// and pay it again). The display sequence that follows only shows what was settled; the steps
// that depend on the level read the won level, kept in WonLevel().
//
// Once per won level: the settlement marks the level's record Settled, and a later opening for
// that record pays, sells and records nothing again (it only brings the window back to the
// front until OK). Items a quest took in full are not listed as sold.
//
// The window is a template-cache window of the board scene, built hidden under the UI canvas
// by the level HUD and opened directly (OpenForm) by the statistic strategy once the level is
// won, or by the developer win button. OK (StatisticWindowOkButtonOnClick) is accepted once
// the display has ended and no reward pop-up is up: it applies the donkey's wear and goes to
// the main menu after level 1, or opens the double-gold offer ("DoubleGoldOfferWindow" from
// the scene's template cache) after every later level.
//
// Template parts, by path below the window root (each may be missing; what is missing is not
// shown): "Panel/LevelName"; the counters "Panel/Counters/<Name>/Value" for TreasureChests,
// Caves, Battles, Rocks, Crates, Chains, IronBars; "Panel/LevelGold/Value",
// "Panel/TotalGold/Value"; "Panel/Badge" with "Panel/Badge/Icon"; "Panel/StarsRow"
// (hud::StarsController); the chests "Panel/StarChest" and "Panel/BadgeChest", each with
// "ClosedTop", "OpenedTop", "RewardImage", "Counter"; "Panel/DonkeyReward"
// (DonkeyRewardScript); "Panel/SellingItems_Fon" with "Scroll/Row0".."Row3" (each a text with
// a child "GoldCount"), "NoItemsFound", "ItemsFound", "ButtonUp", "ButtonDown";
// "Panel/Zizavo" with "Panel/Zizavo/Bubble/Text"; the button "StatisticWindowOkButton"; the
// reward pop-up "RewardPopup" (SlotsRewardWindowUIController).
//
// Everything runs on the main thread: the display sequence and the chest routines are waiting
// routines of this component, ordered by _animatingStatisticWorking, _badgeRewardNeeded and
// the reward pop-up's showing flag; the badge chest's pop-up always comes before the star
// chest's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "profile/GameDataEnums.h"
#include "ui/BaseUIController.h"

namespace rw::profile {
struct MatchLevelData;
class UserData;
} // namespace rw::profile

namespace rw::hud {
class StarsController;
}

namespace rw::economy {

class DonkeyRewardScript;
class SlotsRewardWindowUIController;

class StatisticWindowUIController : public ui::BaseUIController {
public:
    static constexpr int STARS_FOR_FIRST_REWARD = 9;
    static constexpr int STARS_FOR_REWARD = 35;
    static constexpr int BADGES_FOR_FIRST_REWARD = 7;
    static constexpr int BADGES_FOR_REWARD = 20;
    static constexpr int SCROLL_SIZE_ITEMS = 4;
    static constexpr float DELAY_TIME = 1.0f;
    static constexpr float EXTRA_MOVE_TIME = 0.12f;
    static constexpr int PraiseTextCount = 30;
    static constexpr const char* CountingSound = "level_summary_counting";
    static constexpr const char* PointsLogText = "Statistic window points: ";
    static constexpr const char* OfferTemplateName = "DoubleGoldOfferWindow";
    static constexpr const char* BadgeAnimationTemplate =
        "Prefabs/UI/match_3_main_menu/BadgeCompleteAnimation";

    StatisticWindowUIController();

    bool OpenForm(const core::EventDataPtr& data) override;

    // 0 to 3 from the level's score, the moves bonus (20 per move left, not in relaxed mode)
    // and the badge bonus (250, not in relaxed mode), against the level's three thresholds.
    static int CountStars(const profile::MatchLevelData& data, bool relaxedMode);
    int CountStars() const;
    static int GetLevelBattlesCount(const profile::MatchLevelData& data, bool finished);
    // How many of the collected items are sold: the part an accepted quest's item task does
    // not need (the task is credited with the whole count).
    static int CheckSaleItemsForQuest(profile::UserData& player, profile::ItemType type, int count);
    // Advances MinigamesLevels of every minigame obstacle's kind on the level.
    static void CheckMinigameLevels(const profile::MatchLevelData& data, profile::UserData& player);
    // The kind of minigame behind an obstacle type name (-1: none): pipes 0, spot the
    // difference 1, gears 2, nonogram 3.
    static int GetMinigameTypeByObstacle(const std::string& obstacleType);

    // --- buttons (by name)
    void StatisticWindowOkButtonOnClick();
    void ButtonUpOnClick();
    void ButtonDownOnClick();
    void BubbleOnClick();

    // --- what the opening settled
    int WonLevel() const { return _wonLevel; }
    int Stars() const { return _stars; }
    int AllGold() const { return _allGold; }
    int DonkeyReward() const { return _donkeyReward; }
    int TotalItemsValue() const { return _totalItemsValue; }
    bool CanClose() const { return _canClose; }
    bool AnimatingStatistic() const { return _animatingStatisticWorking; }
    SlotsRewardWindowUIController* RewardPopup() const;
    // The text of a template part (tests and tools read what the player sees).
    std::string TextAt(const std::string& path) const;

    // The change to the main menu; the flow's scene change unless a test puts its own here.
    std::function<void()> changeToMainMenu;
    // Where the offer window's template finds its component types; the global registry when
    // null (tests give their own).
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    // The settlement: every profile change of a won level, then the one save.
    void Settle(profile::UserData& player);
    void Sell(profile::UserData& player);
    bool DonkeyBonusApplies(const profile::UserData& player) const;
    void GoToMainMenu();

    eng::Routine StartAnimatingStatistic(int stars, int allGold);
    eng::Routine WaitOrSkip(float delay);
    eng::Routine CountCounter(const std::string& name, int done, int total);
    eng::Routine CountValue(const std::string& path, int to, int soundStep);
    eng::Routine UpdateGoldChestCount(int stars);
    eng::Routine ShowStarsReward();
    eng::Routine BadgeChestRoutine();
    eng::Routine ShowOpenChestAnim(const std::string& chest, bool starsReward);
    void ShowCloseChestAnim(const std::string& chest);
    void StartMovesCountdown();

    void OnStatisticWindowChestCountersUpdateNeeded(const core::EventDataPtr& data);
    void OnRewardTypeForStatisticWindowGenerated(const core::EventDataPtr& data);

    void WriteChestCounter(bool stars, int points);
    void SetText(const std::string& path, const std::string& text) const;
    void SetActive(const std::string& path, bool on) const;
    eng::GameObject* Part(const std::string& path) const;
    void ShowItemsPage();
    DonkeyRewardScript* Donkey() const;
    hud::StarsController* StarsRow() const;

    std::shared_ptr<profile::MatchLevelData> _data;
    bool _isRelaxedMode = false;
    std::vector<std::pair<profile::ItemType, int>> _inventoryItemsForSale;
    int _totalItemsValue = 0;
    int _currentItem = 0;
    int _donkeyReward = 0;
    int _starsForReward = STARS_FOR_FIRST_REWARD;
    int _badgesForReward = BADGES_FOR_FIRST_REWARD;
    bool _skippedAnimation = false;
    bool _canClose = false;
    bool _animatingStatisticWorking = false;
    bool _badgeRewardNeeded = false;
    bool _badge = false;
    bool _okPressed = false;
    // Chests opened or about to open whose pop-up has not been claimed: OK waits for them.
    int _chestsPending = 0;
    int _wonLevel = 0;
    int _stars = 0;
    int _allGold = 0;
    int _levelGold = 0;
    std::vector<std::string> levelCompleteTexts;
};

} // namespace rw::economy
