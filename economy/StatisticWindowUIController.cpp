/*
 * Settles a won level once and then plays its summary over the settled numbers. OpenForm calls
 * Settle, which counts the stars, fills the chest counts, sells the inventory, pays the gold,
 * records the win and saves; after that StartAnimatingStatistic counts up to values the profile
 * already holds. Full chests are opened by side coroutines that wait for the main animation, the
 * star chest also for the badge chest, while _chestsPending keeps the OK button inert. OK updates
 * the donkey, saves again and leads to the main menu or to the double-gold offer.
 */
#include "economy/StatisticWindowUIController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/model/MatchConsts.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "economy/DonkeyRewardScript.h"
#include "economy/DoubleGoldOfferWindow.h"
#include "economy/RewardArt.h"
#include "economy/SlotsRewardWindowUIController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/UiImage.h"
#include "hud/StarsController.h"
#include "online/AnalyticsHolder.h"
#include "profile/AnalyticsEvent.h"
#include "profile/BoardRecords.h"
#include "profile/Consts.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/Quest.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

using core::EventManager;
namespace Keys = core::EventKeys;
using profile::MatchLevelData;
using profile::UserData;
using Currency = profile::UserData::CurrencyBelongingType;

namespace {

// Gives the "done/total" form of the counters, such as "3/7".
std::string Counter(int done, int total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

// For events that carry no values: the data object holds just its id.
void Raise(void (EventManager::*call)(const core::EventDataPtr&), const char* id) {
    (EventManager::Current().*call)(std::make_shared<core::EventData>(id));
}

// Adds points through the score event, with the display's own animation turned off. The force key
// is present only on request, which the end of the moves countdown makes for its leftover points.
void AddScorePoints(int points, int x = 0, int y = 0, bool force = false) {
    auto data = std::make_shared<core::EventData>("OnAddScorePoints");
    data->Set(Keys::x, x).Set(Keys::y, y).Set(Keys::points, points).Set(Keys::useOffset, false);
    if (force) {
        data->Set(Keys::force, true);
    }
    data->Set(Keys::dontneedanim, true);
    EventManager::Current().CallOnAddScorePoints(data);
}

// The once-per-player "continue" event of the summary of a level (levels 1 to 15 have one).
std::optional<profile::AnalyticsEvent> ContinueEvent(int wonLevel) {
    // The event is found by its name instead of by a table. The underscore closes the level part,
    // so a longer level name that begins with the same text does not match.
    const std::string prefix = core::AnalyticsHolder::GetformattedLvlName(wonLevel) + "_";
    const std::string suffix = "_summaryscreen_continue";
    for (int i = 0; i < profile::AnalyticsEventCount; ++i) {
        const auto event = static_cast<profile::AnalyticsEvent>(i);
        // Values without a known name are passed over before EnumName is asked.
        if (!profile::IsKnown(event)) {
            continue;
        }
        const std::string name = profile::EnumName(event);
        // The length test comes first: it keeps prefix and suffix from sharing characters and
        // keeps name.size() - suffix.size() from wrapping below zero for a short name.
        if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return event;
        }
    }
    return std::nullopt;
}

} // namespace

StatisticWindowUIController::StatisticWindowUIController() {
    FormID = FORM_ID::STATISTIC_WINDOW;
    NeedRescale = false;
    RegisterCall("StatisticWindowOkButtonOnClick", [this] { StatisticWindowOkButtonOnClick(); });
    RegisterCall("ButtonUpOnClick", [this] { ButtonUpOnClick(); });
    RegisterCall("ButtonDownOnClick", [this] { ButtonDownOnClick(); });
    RegisterCall("BubbleOnClick", [this] { BubbleOnClick(); });
    // The praise ids are numbered from 1, so the list runs from zizavo_brilliant_1 to the one
    // numbered PraiseTextCount.
    for (int i = 1; i <= PraiseTextCount; ++i) {
        levelCompleteTexts.push_back("zizavo_brilliant_" + std::to_string(i));
    }
}

void StatisticWindowUIController::Awake() {
    BaseUIController::Awake();
    EventManager::OnStatisticWindowChestCountersUpdateNeeded +=
        core::MethodContainer(this, &StatisticWindowUIController::OnStatisticWindowChestCountersUpdateNeeded);
    EventManager::OnRewardTypeForStatisticWindowGenerated +=
        core::MethodContainer(this, &StatisticWindowUIController::OnRewardTypeForStatisticWindowGenerated);
}

// Takes off the same two handlers that Awake added; the events are static and outlive the window.
void StatisticWindowUIController::OnDestroy() {
    EventManager::OnStatisticWindowChestCountersUpdateNeeded -=
        core::MethodContainer(this, &StatisticWindowUIController::OnStatisticWindowChestCountersUpdateNeeded);
    EventManager::OnRewardTypeForStatisticWindowGenerated -=
        core::MethodContainer(this, &StatisticWindowUIController::OnRewardTypeForStatisticWindowGenerated);
    BaseUIController::OnDestroy();
}

void StatisticWindowUIController::Start() {
    ReInit();
    SetText("Panel/LevelGold/Value", "0");
    SetActive("Panel/Zizavo/Bubble", false);
    if (core::GameManager* gm = core::GameManager::Instance()) {
        const UserData& player = gm->Player();
        // The first chest of each kind has its own threshold, used until that chest has been
        // claimed. Settle picks the thresholds again, because a claim may have come in between.
        const int threshold = player.FirstStarsRewardClaimed ? STARS_FOR_REWARD : STARS_FOR_FIRST_REWARD;
        const int badgeThreshold =
            player.FirstBadgesRewardClaimed ? BADGES_FOR_REWARD : BADGES_FOR_FIRST_REWARD;
        _starsForReward = threshold;
        _badgesForReward = badgeThreshold;
        int badges = player.SilverChestPointsCount;
        // The badge of the current level is left out of the label, not out of the profile. With 4
        // points stored and a badge on the level the label reads 3, and BadgeChestRoutine writes
        // the stored count when the badge is shown.
        if (player.MatchBoardData && player.MatchBoardData->BadgeStatistic.Badge) {
            badges -= 1;
        }
        WriteChestCounter(true, player.GoldChestPointsCount);
        WriteChestCounter(false, badges);
    }
    // Built with the scene, waiting for the win; an opening in the same frame keeps it up.
    if (!_animatingStatisticWorking && !_canClose) {
        gameObject().SetActive(false);
    }
}

// --- parts

eng::GameObject* StatisticWindowUIController::Part(const std::string& path) const {
    // Null when the template has no such child. The helpers below accept that, so a template may
    // leave out a label or a panel and the rest still works. The cast is needed because
    // gameObject() is not const.
    return const_cast<StatisticWindowUIController*>(this)->gameObject().FindChild(path);
}

void StatisticWindowUIController::SetText(const std::string& path, const std::string& text) const {
    if (eng::GameObject* o = Part(path)) {
        if (auto* label = o->GetComponent<eng::Text>()) {
            label->text = text;
        }
    }
}

// A missing part, a part without a text and an empty label all read as an empty string.
std::string StatisticWindowUIController::TextAt(const std::string& path) const {
    eng::GameObject* o = Part(path);
    auto* label = o ? o->GetComponent<eng::Text>() : nullptr;
    return label ? label->text : std::string();
}

void StatisticWindowUIController::SetActive(const std::string& path, bool on) const {
    if (eng::GameObject* o = Part(path)) {
        o->SetActive(on);
    }
}

SlotsRewardWindowUIController* StatisticWindowUIController::RewardPopup() const {
    eng::GameObject* o = Part("RewardPopup");
    return o ? o->GetComponent<SlotsRewardWindowUIController>() : nullptr;
}

DonkeyRewardScript* StatisticWindowUIController::Donkey() const {
    eng::GameObject* o = Part("Panel/DonkeyReward");
    return o ? o->GetComponent<DonkeyRewardScript>() : nullptr;
}

hud::StarsController* StatisticWindowUIController::StarsRow() const {
    eng::GameObject* o = Part("Panel/StarsRow");
    return o ? o->GetComponent<hud::StarsController>() : nullptr;
}

// Writes the label only. The caller decides whether the points are the stored count or a step of
// the count-up.
void StatisticWindowUIController::WriteChestCounter(bool stars, int points) {
    const std::string text = core::Localer::GetText(stars ? "Star_plural" : "Badge_plural") + " " +
                             Counter(points, stars ? _starsForReward : _badgesForReward);
    SetText(stars ? "Panel/StarChest/Counter" : "Panel/BadgeChest/Counter", text);
}

// --- rules

int StatisticWindowUIController::CountStars(const MatchLevelData& data, bool relaxedMode) {
    int points = data.Scores.StarPoints;
    if (!relaxedMode) {
        points += data.MoveCount * board::MatchConsts::POINTS_FOR_MOVE_BONUS;
        if (data.BadgeStatistic.Badge) {
            points += board::MatchConsts::POINTS_FOR_BADGE;
        }
    }
    eng::Log::Info(eng::Cat(PointsLogText, points));
    if (points <= 0) {
        return 0;
    }
    const auto& t = data.Scores.StarPointsNeeded;
    // Thresholds are totals, checked from the third star down, so the highest one reached wins.
    // With thresholds 100, 250, 250 and 260 points, star 3 has a span of 0 and is passed over;
    // star 2 has previous 100 and span 150, and 260 - 100 = 160 reaches it, so the result is 2.
    for (int k = 3; k >= 1; --k) {
        const int previous = k > 1 ? t[static_cast<size_t>(k - 2)] : 0;
        const int span = t[static_cast<size_t>(k - 1)] - previous;
        // A star whose threshold does not rise above the one before it is never reached.
        if (span > 0 && points - previous >= span) {
            return k;
        }
    }
    return 0;
}

int StatisticWindowUIController::CountStars() const {
    return _data ? CountStars(*_data, _isRelaxedMode) : 0;
}

// Answers 0 or 1, not the number of battle areas: a level with three of them still shows a total
// of 1. With finished set, one finished battle is enough for the 1.
int StatisticWindowUIController::GetLevelBattlesCount(const MatchLevelData& data, bool finished) {
    for (int i = 0; i < data.AreaData.Count(); ++i) {
        const profile::BattleData& battle = data.AreaData.GetValueAt(i).BattleData;
        if (battle.IsBattle && (!finished || battle.Finished)) {
            return 1;
        }
    }
    return 0;
}

// Accepted quests take their share of a stack before it is sold, and the rest is returned. A task
// at 8 of 10 that meets a stack of 5 goes to 13, is completed and leaves 13 - 10 = 3 to sell. At 2
// of 10 it goes to 7 and leaves 0. Without a matching open task the whole count comes back.
int StatisticWindowUIController::CheckSaleItemsForQuest(UserData& player, profile::ItemType type, int count) {
    int result = count;
    for (profile::Quest& quest : player.CurrentQuests) {
        if (!quest.Accepted) {
            continue;
        }
        for (auto& task : quest.QuestData.Requirements) {
            if (task.Completed || task.RequirementType != profile::QuestsSO::QuestRequirement::CollectItems) {
                continue;
            }
            if (task.ItemType == type) {
                task.CurrentAmount += count;
                result = std::max(task.CurrentAmount - task.Amount, 0);
            }
            if (task.CurrentAmount >= task.Amount) {
                task.Completed = true;
            }
        }
    }
    return result;
}

// The result is an index into the profile's MinigamesLevels, so the numbers must stay as they are
// for existing profiles. -1 stands for an obstacle without a minigame.
int StatisticWindowUIController::GetMinigameTypeByObstacle(const std::string& obstacleType) {
    if (obstacleType == "holewithwater") {
        return 0; // pipes
    }
    if (obstacleType == "magicmirror") {
        return 1; // spot the difference
    }
    if (obstacleType == "pulldowngate") {
        return 2; // gears
    }
    if (obstacleType == "painbrush") {
        return 3; // nonogram
    }
    return -1;
}

// Adds one per matching obstacle, so two of the same type on a level add 2. For kind 2 and a
// stored list of one entry, the list grows to three, filled with 0, before entry 2 goes up to 1.
void StatisticWindowUIController::CheckMinigameLevels(const MatchLevelData& data, UserData& player) {
    for (int i = 0; i < data.ObstaclesData.Count(); ++i) {
        const int kind = GetMinigameTypeByObstacle(data.ObstaclesData.GetValueAt(i).Type);
        if (kind < 0) {
            continue;
        }
        // An old profile may hold a short list; one entry per kind.
        if (player.MinigamesLevels.size() <= static_cast<size_t>(kind)) {
            player.MinigamesLevels.resize(static_cast<size_t>(kind) + 1, 0);
        }
        player.MinigamesLevels[static_cast<size_t>(kind)] += 1;
    }
}

// The check for the donkey part comes first, so a caller that gets true may use Donkey() without a
// null test.
bool StatisticWindowUIController::DonkeyBonusApplies(const UserData& player) const {
    return Donkey() != nullptr && player.ShowDonkeyPanel && !player.LevelWithoutDonkey;
}

void StatisticWindowUIController::Sell(UserData& player) {
    // Emptied before the early return, so without game data the sale is empty and worth 0 instead
    // of repeating an earlier one.
    _inventoryItemsForSale.clear();
    _totalItemsValue = 0;
    core::GameManager* gm = core::GameManager::Instance();
    const profile::GameData* data = gm ? gm->GameData.get() : nullptr;
    if (!data) {
        return;
    }
    auto& inventory = player.InventoryItems;
    for (int i = 0; i < inventory.Count(); ++i) {
        const profile::ItemType type = inventory.GetKeyAt(i);
        const int count = inventory.GetValueAt(i);
        profile::CollectibleItemData item;
        // TryGetValue fills item, so it must stand before the IsCanSell test. Items the data does
        // not know or does not let be sold remain in the inventory.
        if (count < 1 || !data->XMLItemsData.ItemsData.TryGetValue(type, item) || !item.IsCanSell) {
            continue;
        }
        const int sold = CheckSaleItemsForQuest(player, type, count);
        // Items a quest took in full are not sold: no row with 0 gold.
        if (sold >= 1) {
            _inventoryItemsForSale.emplace_back(type, sold);
        }
        // With 5 items, 3 of them left over by the quests and a cost of 10, this adds 30 gold.
        _totalItemsValue += sold * item.Cost;
        // The whole stack goes, both the sold part and the part the quests took. The entry is set
        // to 0 and not removed, so the index of the loop stays valid.
        inventory.SetValueAt(i, 0);
    }
}

// --- opening

bool StatisticWindowUIController::OpenForm(const core::EventDataPtr&) {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm || !gm->Player().MatchBoardData) {
        eng::Log::Warning("Level summary: no level to settle");
        return true;
    }
    UserData& player = gm->Player();
    // Settle pays gold and changes the profile, so it may run once per level. The mark lives on
    // the level data, which also covers a window that was closed and opened again.
    if (player.MatchBoardData->Settled) {
        // Opened again for the same won level (the developer button after the strategy, say):
        // its gold is paid and its win recorded; only a window still on its way to OK comes
        // back to the front.
        eng::Log::Info("Level summary: the level is settled already");
        if (_data == player.MatchBoardData && !_okPressed) {
            gameObject().SetActive(true);
            transform().SetAsLastSibling();
        }
        return true;
    }
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
    _canClose = false;
    _okPressed = false;
    // Runs before any display below: the stars row, the items page and the animation read the
    // fields it fills.
    Settle(player);

    if (hud::StarsController* row = StarsRow()) {
        if (templateRegistry) {
            row->templateRegistry = templateRegistry;
        }
        row->PlayStars(_stars);
    }
    // Hidden until the animation ends; _canClose guards the handler as well.
    SetActive("StatisticWindowOkButton", false);
    SetActive("Panel/Zizavo", _wonLevel != 1);
    ShowItemsPage();
    StartCoroutine(StartAnimatingStatistic(_stars, _allGold));
    return true;
}

void StatisticWindowUIController::Settle(UserData& player) {
    // The window works on the same level object the profile points to, so the Settled mark set
    // through data below is the one OpenForm tests through the profile.
    _data = player.MatchBoardData;
    MatchLevelData& data = *_data;
    const profile::BadgeStatistic& goals = data.BadgeStatistic;
    // Copied before CountStars runs, since that reads _data and _isRelaxedMode from the window.
    _isRelaxedMode = player.RelaxedMode;
    SetActive("Panel/Badge/Icon", false);
    _starsForReward = player.FirstStarsRewardClaimed ? STARS_FOR_REWARD : STARS_FOR_FIRST_REWARD;
    _badgesForReward = player.FirstBadgesRewardClaimed ? BADGES_FOR_REWARD : BADGES_FOR_FIRST_REWARD;
    _wonLevel = player.CurrentLevelNumber;

    SetText("Panel/LevelName", UserData::GetLevelName());
    // Counters start at 0 of their total; CountCounter raises the ones with something done.
    SetText("Panel/Counters/TreasureChests/Value", Counter(0, goals.TrasureChestsTotal));
    SetText("Panel/Counters/Caves/Value", Counter(0, goals.CavesTotal));
    SetText("Panel/Counters/Battles/Value", Counter(0, GetLevelBattlesCount(data, false)));
    SetText("Panel/Counters/Rocks/Value", Counter(0, goals.ItemsInStonesTotal));
    SetText("Panel/Counters/Crates/Value", Counter(0, goals.TotalCratesAndDirt + goals.totalFogTiles));
    SetText("Panel/Counters/Chains/Value", Counter(0, goals.TotalChains));
    SetText("Panel/Counters/IronBars/Value", Counter(0, goals.TotalIronBars));
    SetText("Panel/LevelGold/Value", "0");
    SetText("Panel/TotalGold/Value", "0");

    _badge = goals.Badge;
    if (_badge) {
        // Stays 0 when the level has no entry yet, so the first badge writes 1. The step has to be
        // in before QuestsProgressUpdate and MergeLevelCounts read the level's counts below.
        int steps = 0;
        data.TempQuestRequirements.TryGetValue(profile::QuestsSO::QuestRequirement::FinishLevelComplete,
                                               steps);
        data.TempQuestRequirements.Set(profile::QuestsSO::QuestRequirement::FinishLevelComplete, steps + 1);
        // A badge is worth three stars whatever the points say.
        _stars = 3;
    } else {
        _stars = CountStars();
    }

    // A chest left full by an earlier summary (the game ended before its claim) is granted
    // now, each chest with a record drawn for it.
    SlotsRewardWindowUIController* popup = RewardPopup();
    // The popup draws and claims the reward when the template has one. Without it the reward is
    // generated here, and its three slots are granted one after another.
    auto grantSilently = [&player, popup](bool stars) {
        if (popup) {
            popup->ClaimRewardSilent(true, stars);
            return;
        }
        const profile::DailyReward reward = SlotsRewardWindowUIController::GenerateRewardForStatisticWindow(
            player, stars, eng::Random::Rules());
        SlotsRewardWindowUIController::GetRewardSilent(player, reward.RewardType1, reward.Amount1);
        SlotsRewardWindowUIController::GetRewardSilent(player, reward.RewardType2, reward.Amount2);
        SlotsRewardWindowUIController::GetRewardSilent(player, reward.RewardType3, reward.Amount3);
    };
    // Worked on in a local copy that is written back once, after the silent grant. If the
    // threshold were 10, a stored 12 would give one chest and leave 2; three new stars then make
    // the stored count 5.
    int starPoints = player.GoldChestPointsCount;
    if (starPoints >= _starsForReward) {
        starPoints -= _starsForReward;
        grantSilently(true);
        player.FirstStarsRewardClaimed = true;
        // Must follow the subtraction: the chest just granted was filled at the old threshold, the
        // next one fills at the regular threshold.
        _starsForReward = STARS_FOR_REWARD;
    }
    // Shows the count without this level's stars; UpdateGoldChestCount adds them on screen one by
    // one.
    WriteChestCounter(true, starPoints);
    player.GoldChestPointsCount = starPoints + _stars;

    int badgePoints = player.SilverChestPointsCount;
    if (badgePoints >= _badgesForReward) {
        badgePoints -= _badgesForReward;
        grantSilently(false);
        player.FirstBadgesRewardClaimed = true;
        _badgesForReward = BADGES_FOR_REWARD;
    }

    if (_stars > 0) {
        // Each star pays more than the one before: the factor _stars * (_stars + 1) / 2 is 1, 3 or
        // 6 for one, two or three stars.
        data.Match3Gold += profile::Consts::GOLD_PER_STAR * (_stars * (_stars + 1) / 2);
    }

    // Written before the new badge is added, so that the badge animation has a step to show.
    WriteChestCounter(false, badgePoints);
    if (_badge) {
        badgePoints += 1;
    }
    player.SilverChestPointsCount = badgePoints;
    if (_badge) {
        data.Match3Gold += profile::Consts::REWARD_FOR_BADGE;
        // Counted with the settlement, not when the badge is shown: it is saved with it.
        player.BadgesStage += 1;
    }

    int bonus = 0;
    if (DonkeyBonusApplies(player)) {
        // Match3Gold already holds the star and badge gold here, so the donkey gets the level data
        // with both included.
        bonus = Donkey()->CreateReward(data, player);
        player.AddGold(bonus, Currency::Global, false, false);
    }

    Sell(player);
    player.AddGold(_totalItemsValue, Currency::Global, false, false);
    // The donkey's bonus is kept out of this total and added wherever the full sum is needed. With
    // 120 from sales, 300 from the level and a bonus of 50, TotalGoldCollected is 420 and _allGold
    // 470.
    data.TotalGoldCollected = _totalItemsValue + data.Match3Gold;

    data.BattleStolenItems.Clear();
    _donkeyReward = bonus;
    _levelGold = data.Match3Gold;
    _allGold = _totalItemsValue + bonus + data.Match3Gold;

    player.QuestsProgressUpdate(data);
    profile::Quest::MergeLevelCounts(data.TempQuestRequirements, player);
    // Marked before the gold goes in: the gold event it raises finds the counters already
    // showing the wallet alone.
    data.Settled = true;
    player.AddGold(data.Match3Gold, Currency::Global, false, false);
    Raise(&EventManager::CallOnHideLevelTilesClearedNotify, "OnHideLevelTilesClearedNotify");
    Raise(&EventManager::CallOnPointsCountChangedEvent, "OnPointsCountChangedEvent");

    CheckMinigameLevels(data, player);
    player.ClearSavedLevel();
    // The win goes with the gold it paid: both are in the one save below.
    player.OnWinLevel();

    core::GameManager* gm = core::GameManager::Instance();
    if (gm && gm->Settings) {
        // The one save for the whole settlement, so it stands after the last change to the
        // profile. A failure is logged and the summary goes on.
        gm->Settings->Save([](bool success) {
            if (!success) {
                eng::Log::Error(std::string(profile::PlayerSettings::SaveFailedCallbackText));
            }
        });
    }
}

// --- display

eng::Routine StatisticWindowUIController::WaitOrSkip(float delay) {
    // Returns at once when the skip flag is already up. The flag is not lowered between the steps,
    // so one tap cuts short all the waits of this kind that are left.
    float waited = 0;
    while (waited < delay && !_skippedAnimation) {
        co_await eng::NextFrame{};
        waited += eng::Time::deltaTime();
    }
}

eng::Routine StatisticWindowUIController::CountCounter(const std::string& name, int done, int total) {
    const std::string path = "Panel/Counters/" + name + "/Value";
    // Nothing done means nothing to count: the label keeps the 0 from Settle and the one-second
    // wait is saved.
    if (done <= 0) {
        co_return;
    }
    // -1 matches no value, so the first update writes its number too. Later updates write and
    // click only when the whole number changes, not on each frame.
    auto last = std::make_shared<int>(-1);
    eng::Handle<StatisticWindowUIController> self(this);
    eng::Tweens::Value(0.0f, static_cast<float>(done), 1.0f,
                       [self, path, total, last](float v) {
                           const int whole = static_cast<int>(std::floor(v));
                           if (whole == *last || !self) {
                               return;
                           }
                           *last = whole;
                           self->SetText(path, Counter(whole, total));
                           ui::PlayUiSound(CountingSound);
                       })
        .SetTarget(&gameObject())
        .OnComplete([self, path, done, total] {
            // Writes the exact final number, whatever the last rounded step was.
            if (self) {
                self->SetText(path, Counter(done, total));
            }
        });
    co_await eng::WaitSeconds{1.0f};
}

// Starts the count and returns without waiting for it, unlike CountCounter. The awaiting code goes
// on to its next pause while the number still climbs.
eng::Routine StatisticWindowUIController::CountValue(const std::string& path, int to, int soundStep) {
    auto next = std::make_shared<int>(soundStep);
    eng::Handle<StatisticWindowUIController> self(this);
    eng::Tweens::Value(0.0f, static_cast<float>(to), 1.0f,
                       [self, path, next, soundStep](float v) {
                           if (!self) {
                               return;
                           }
                           const int whole = static_cast<int>(std::floor(v));
                           self->SetText(path, std::to_string(whole));
                           // Sounds at most once per update. With a step of 13, a jump from 12 to
                           // 40 passes 13, 26 and 39 but clicks once, and the next click is due at
                           // (40 / 13 + 1) * 13 = 52.
                           if (whole >= *next) {
                               ui::PlayUiSound(CountingSound);
                               *next = (whole / soundStep + 1) * soundStep;
                           }
                       })
        .SetTarget(&gameObject())
        .OnComplete([self, path, to] {
            if (self) {
                self->SetText(path, std::to_string(to));
            }
        });
    co_return;
}

void StatisticWindowUIController::StartMovesCountdown() {
    // Relaxed mode gives no points for moves, so there is nothing to count down; neither is there
    // on levels up to 8 or with no moves left.
    if (_isRelaxedMode || _wonLevel <= 8 || !_data || _data->MoveCount <= 0) {
        return;
    }
    const int moves = _data->MoveCount;
    auto last = std::make_shared<int>(moves);
    // Time grows with the moves but is capped at one second.
    const float duration = std::min(static_cast<float>(moves) * EXTRA_MOVE_TIME, 1.0f);
    eng::Handle<StatisticWindowUIController> self(this);
    eng::Tweens::Value(static_cast<float>(moves), 0.0f, duration,
                       [last](float v) {
                           const int whole = static_cast<int>(std::floor(v));
                           if (whole != *last) {
                               // Pays for the moves passed since the last update, so skipped
                               // values are not lost: a step from 7 to 4 adds three bonuses at
                               // once. Over the whole run the sum is the move bonus CountStars
                               // used.
                               AddScorePoints((*last - whole) * board::MatchConsts::POINTS_FOR_MOVE_BONUS);
                               *last = whole;
                           }
                       })
        .SetTarget(&gameObject())
        .OnComplete([self, last] {
            if (!self) {
                return;
            }
            auto data = std::make_shared<core::EventData>("OnChangeMovesEvent");
            // The window's own position serves as the target when the row has no Star1.
            eng::Vec3 star = self->transform().position();
            if (eng::GameObject* centre = self->Part("Panel/StarsRow/Star1")) {
                star = centre->transform().position();
            }
            data->Set(Keys::statisticWindowAnim, true)
                .Set(Keys::finalPos, star)
                .Set(Keys::textonly, true)
                .Set(Keys::count, "0")
                .Set(Keys::UsePowerUpEffect, true);
            EventManager::Current().CallOnChangeMovesEvent(data);
            // Pays for whatever the updates had not yet counted down, so that the full bonus goes
            // out.
            if (*last != 0) {
                AddScorePoints(*last * board::MatchConsts::POINTS_FOR_MOVE_BONUS, 0, 0, true);
            }
        });
}

eng::Routine StatisticWindowUIController::StartAnimatingStatistic(int stars, int allGold) {
    // Raised for the length of the animation: Start reads it so as not to hide the window, and the
    // chest coroutines wait for it to fall.
    _animatingStatisticWorking = true;
    co_await eng::WaitSeconds{0.6f};

    // Level 1 has no praise, in line with OpenForm, which hides the Zizavo panel for it.
    if (!levelCompleteTexts.empty() && _wonLevel != 1) {
        const std::string& id = levelCompleteTexts[static_cast<size_t>(
            eng::Random::Cosmetic().Range(0, static_cast<int>(levelCompleteTexts.size())))];
        ui::PlayUiSound("brilliant");
        SetActive("Panel/Zizavo/Bubble", true);
        SetText("Panel/Zizavo/Bubble/Text", core::Localer::GetText(id));
    }
    co_await eng::WaitSeconds{0.4f};

    // Lowered only now, so a touch from the end of the match or from the first second does not
    // skip the animation.
    _skippedAnimation = false;
    co_await WaitOrSkip(DELAY_TIME);

    StartMovesCountdown();

    // A copy, so that the counters below work with one set of numbers across many frames.
    const profile::BadgeStatistic goals = _data->BadgeStatistic;
    if (_badge && _data->Scores.Stars <= 2) {
        // The badge gives three stars, so the shown score is lifted to the third threshold plus a
        // small random surplus. With a threshold of 1000, 700 points and a draw of 20 this adds
        // 1000 + 20 - 700 = 320.
        const int t3 = _data->Scores.StarPointsNeeded[2];
        AddScorePoints(t3 + eng::Random::Cosmetic().Range(0, 50) - _data->Scores.StarPoints);
    }

    co_await CountCounter("TreasureChests", goals.TrasureChestsOpened, goals.TrasureChestsTotal);
    co_await CountCounter("Rocks", goals.ItemsInStonesCollected, goals.ItemsInStonesTotal);
    co_await CountCounter("Crates", goals.clearedFogTiles + goals.ClearedCratesAndDirt,
                          goals.totalFogTiles + goals.TotalCratesAndDirt);
    co_await CountCounter("Chains", goals.ClearedChains, goals.TotalChains);
    co_await CountCounter("IronBars", goals.ClearedIronBars, goals.TotalIronBars);
    co_await CountCounter("Caves", goals.CavesClered, goals.CavesTotal);
    co_await CountCounter("Battles", GetLevelBattlesCount(*_data, true), GetLevelBattlesCount(*_data, false));
    co_await WaitOrSkip(DELAY_TIME);

    if (_badge) {
        AddScorePoints(profile::Consts::REWARD_FOR_BADGE);
        SetActive("Panel/Badge/Icon", true);
        ui::PlayUiSound("rewarding chime 55");
        // Started and not awaited: for a full chest the routine waits until this animation has
        // ended, and awaiting it here would stop both for good.
        StartCoroutine(BadgeChestRoutine());
    }
    co_await WaitOrSkip(DELAY_TIME);

    ShowItemsPage();
    co_await WaitOrSkip(DELAY_TIME);

    co_await CountValue("Panel/LevelGold/Value", _levelGold, 13);
    co_await WaitOrSkip(DELAY_TIME);

    if (core::GameManager* gm = core::GameManager::Instance()) {
        // Read before the win was recorded: the level played is the one with the donkey.
        if (Donkey() && gm->Player().ShowDonkeyPanel && !gm->Player().LevelWithoutDonkey) {
            Donkey()->ShowReward();
        }
    }
    co_await WaitOrSkip(DELAY_TIME);

    SetActive("Panel/TotalGold/Image", true);
    co_await CountValue("Panel/TotalGold/Value", allGold, 18);
    co_await WaitOrSkip(DELAY_TIME);

    co_await UpdateGoldChestCount(stars);

    if (_badge) {
        SetActive("Panel/Badge/Icon", true);
    }
    SetActive("StatisticWindowOkButton", true);
    // From here OK may act, unless a chest is still pending. The animating flag falls last and
    // lets the waiting chest coroutines go on.
    _canClose = true;
    _animatingStatisticWorking = false;
}

eng::Routine StatisticWindowUIController::UpdateGoldChestCount(int stars) {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        co_return;
    }
    // Settle has already added the stars to the stored count, so the display steps back first.
    // With 12 stored and 3 stars it starts at 9 and shows 10, 11 and 12.
    int count = gm->Player().GoldChestPointsCount - stars;
    for (int i = 0; i < stars; ++i) {
        ui::PlayUiSound(CountingSound);
        count += 1;
        WriteChestCounter(true, count);
        co_await eng::WaitSeconds{0.5f};
    }
    if (count >= _starsForReward) {
        // Counted before the coroutine starts, so OK is inert before the chest begins to open. The
        // coroutine is not awaited, because it waits for the main animation, which in turn waits
        // for this function.
        ++_chestsPending;
        StartCoroutine(ShowStarsReward());
    }
}

eng::Routine StatisticWindowUIController::BadgeChestRoutine() {
    co_await eng::WaitSeconds{0.5f};
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        co_return;
    }
    // The badge's gold rises from the badge.
    if (eng::GameObject* badge = Part("Panel/Badge")) {
        // The window's own registry is used when one was set, otherwise the global one.
        const eng::ComponentTypeRegistry& registry =
            templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
        if (eng::GameObject* amount = eng::Templates::Instantiate(BadgeAnimationTemplate, badge, registry)) {
            amount->transform().localPosition = {0, 20, 0};
            // The amount travels as a message, and a template in which nothing listens for it is
            // accepted.
            amount->SendMessage("PlayAnimation", std::any(profile::Consts::REWARD_FOR_BADGE),
                                eng::SendMessageOptions::DontRequireReceiver);
        }
    }
    SetActive("Panel/BadgeChest/OpenedTop", true);
    WriteChestCounter(false, gm->Player().SilverChestPointsCount);
    ui::PlayUiSound(CountingSound);
    // The chest lid opens for the new badge in either case, and closes again here if the chest is
    // not full yet.
    if (gm->Player().SilverChestPointsCount < _badgesForReward) {
        SetActive("Panel/BadgeChest/OpenedTop", false);
        co_return;
    }
    // Holds back the star chest, which waits for this flag, so the two rewards are shown one after
    // the other with the badge first.
    _badgeRewardNeeded = true;
    ++_chestsPending;
    co_await ShowOpenChestAnim("Panel/BadgeChest", false);
    SlotsRewardWindowUIController* popup = RewardPopup();
    // Without a popup there is no callback to release the flag and the count, so it is done here;
    // otherwise the star chest and the OK button would wait forever.
    if (!popup) {
        _badgeRewardNeeded = false;
        --_chestsPending;
        co_return;
    }
    // The popup keeps the callback until it closes, and by then the window may be gone; the handle
    // turns the callback into a no-op in that case.
    eng::Handle<StatisticWindowUIController> self(this);
    popup->ShowPopUp(
        [self] {
            if (self) {
                self->ShowCloseChestAnim("Panel/BadgeChest");
                self->_badgeRewardNeeded = false;
                --self->_chestsPending;
            }
        },
        false);
}

eng::Routine StatisticWindowUIController::ShowStarsReward() {
    co_await ShowOpenChestAnim("Panel/StarChest", true);
    SlotsRewardWindowUIController* popup = RewardPopup();
    if (!popup) {
        --_chestsPending;
        co_return;
    }
    eng::Handle<StatisticWindowUIController> self(this);
    popup->ShowPopUp(
        [self] {
            if (self) {
                self->ShowCloseChestAnim("Panel/StarChest");
                --self->_chestsPending;
            }
        },
        true);
}

// The chest path is a reference used after the waits, so callers must await the call in the same
// expression that makes the string.
eng::Routine StatisticWindowUIController::ShowOpenChestAnim(const std::string& chest, bool starsReward) {
    co_await eng::WaitWhile{[this] { return _animatingStatisticWorking; }};
    if (starsReward) {
        co_await eng::WaitWhile{[this] { return _badgeRewardNeeded; }};
    }
    SetActive(chest + "/RewardImage", true);
    // Asks for the kind of reward in the chest. The answer comes back as its own event, and
    // OnRewardTypeForStatisticWindowGenerated puts the icon on the RewardImage just shown.
    auto request = std::make_shared<core::EventData>("OnRewardTypeForStatisticWindowNeeded");
    request->Set(Keys::needRewardType, true).Set(Keys::starsReward, starsReward);
    EventManager::Current().CallOnRewardTypeForStatisticWindowNeeded(request);
    SetActive(chest + "/OpenedTop", true);
    auto fade = [this](const std::string& path, float to) {
        eng::GameObject* o = Part(path);
        auto* image = o ? o->GetComponent<eng::UiImage>() : nullptr;
        if (!image) {
            return;
        }
        eng::Handle<eng::UiImage> handle(image);
        // Fades from the current alpha, so a lid caught halfway does not jump.
        eng::Tweens::Value(image->color.a, to, 0.5f, [handle](float a) {
            if (handle) {
                handle->color.a = a;
            }
        }).SetTarget(o);
    };
    fade(chest + "/OpenedTop", 1.0f);
    fade(chest + "/ClosedTop", 0.0f);
    co_await eng::WaitSeconds{0.5f};
    SlotsRewardWindowUIController* popup = RewardPopup();
    // Both chests share one popup. If it is still up, this waits until it has closed, so the
    // caller's ShowPopUp does not cut in; with no popup the wait ends at once.
    co_await eng::WaitWhile{
        [popup = eng::Handle<SlotsRewardWindowUIController>(popup)] { return popup && popup->IsShowing(); }};
}

void StatisticWindowUIController::ShowCloseChestAnim(const std::string& chest) {
    SetActive(chest + "/RewardImage", false);
    auto fade = [this](const std::string& path, float to, bool deactivate) {
        eng::GameObject* o = Part(path);
        auto* image = o ? o->GetComponent<eng::UiImage>() : nullptr;
        if (!image) {
            return;
        }
        eng::Handle<eng::UiImage> handle(image);
        eng::Handle<eng::GameObject> object(o);
        auto tween = eng::Tweens::Value(image->color.a, to, 0.5f, [handle](float a) {
            if (handle) {
                handle->color.a = a;
            }
        });
        tween.SetTarget(o);
        // Only the open lid is switched off, and only when it has faded out. The closed lid stays
        // active, since it is what the player sees between rewards.
        if (deactivate) {
            tween.OnComplete([object] {
                if (object) {
                    object->SetActive(false);
                }
            });
        }
    };
    fade(chest + "/OpenedTop", 0.0f, true);
    fade(chest + "/ClosedTop", 1.0f, false);
}

// Takes the price of one chest off when its reward is claimed and keeps the surplus: a stored 12
// with a threshold of 10 becomes 2. Data without a bool under goldChestReward changes nothing.
void StatisticWindowUIController::OnStatisticWindowChestCountersUpdateNeeded(const core::EventDataPtr& data) {
    if (!data || !data->Has(Keys::goldChestReward)) {
        return;
    }
    const auto stars = data->Find(Keys::goldChestReward)->TryAs<bool>();
    core::GameManager* gm = core::GameManager::Instance();
    if (!stars || !gm) {
        return;
    }
    UserData& player = gm->Player();
    if (*stars) {
        player.GoldChestPointsCount -= _starsForReward;
        WriteChestCounter(true, player.GoldChestPointsCount);
    } else {
        player.SilverChestPointsCount -= _badgesForReward;
        WriteChestCounter(false, player.SilverChestPointsCount);
    }
}

void StatisticWindowUIController::OnRewardTypeForStatisticWindowGenerated(const core::EventDataPtr& data) {
    if (!data || !data->Has(Keys::sprite) || !data->Has(Keys::starsReward)) {
        return;
    }
    const auto stars = data->Find(Keys::starsReward)->TryAs<bool>();
    const auto kindName = data->Find(Keys::sprite)->TryAs<std::string>();
    if (!stars || !kindName) {
        return;
    }
    profile::DailyRewardType kind = profile::DailyRewardType::None;
    // The event carries the kind as its name, so the name is looked up among the values 0 to 10.
    // An unknown name leaves None.
    for (int k = 0; k <= 10; ++k) {
        if (profile::EnumName(static_cast<profile::DailyRewardType>(k)) == *kindName) {
            kind = static_cast<profile::DailyRewardType>(k);
        }
    }
    eng::GameObject* image = Part(*stars ? "Panel/StarChest/RewardImage" : "Panel/BadgeChest/RewardImage");
    if (auto* picture = image ? image->GetComponent<eng::UiImage>() : nullptr) {
        SetRewardIcon(*picture, kind);
    }
}

// --- sold items

void StatisticWindowUIController::ShowItemsPage() {
    const int entries = static_cast<int>(_inventoryItemsForSale.size());
    SetActive("Panel/SellingItems_Fon/NoItemsFound", entries == 0);
    SetActive("Panel/SellingItems_Fon/ItemsFound", entries > 0);
    core::GameManager* gm = core::GameManager::Instance();
    for (int row = 0; row < SCROLL_SIZE_ITEMS; ++row) {
        const std::string path = "Panel/SellingItems_Fon/Scroll/Row" + std::to_string(row);
        const int index = _currentItem + row;
        if (index >= entries) {
            SetActive(path, false);
            continue;
        }
        SetActive(path, true);
        const auto& [type, count] = _inventoryItemsForSale[static_cast<size_t>(index)];
        std::string text = core::Localer::GetText(profile::EnumName(type));
        if (count > 1) {
            text += " x" + std::to_string(count);
        }
        SetText(path, text);
        profile::CollectibleItemData item;
        if (gm && gm->GameData) {
            gm->GameData->XMLItemsData.ItemsData.TryGetValue(type, item);
        }
        // The price of the whole row. Together the rows give _totalItemsValue, since stacks the
        // quests took in full added 0 to it.
        SetText(path + "/GoldCount", std::to_string(count * item.Cost));
    }
    SetActive("Panel/SellingItems_Fon/ButtonUp", _currentItem > 0);
    // With fewer entries than rows the right side is zero or negative, so the button stays hidden.
    // With 7 entries and, say, 5 rows, scrolling stops at item 2.
    SetActive("Panel/SellingItems_Fon/ButtonDown", _currentItem < entries - SCROLL_SIZE_ITEMS);
}

void StatisticWindowUIController::ButtonUpOnClick() {
    if (_currentItem > 0) {
        --_currentItem;
        ShowItemsPage();
    }
}

void StatisticWindowUIController::ButtonDownOnClick() {
    if (_currentItem < static_cast<int>(_inventoryItemsForSale.size()) - SCROLL_SIZE_ITEMS) {
        ++_currentItem;
        ShowItemsPage();
    }
}

void StatisticWindowUIController::BubbleOnClick() {
    SetActive("Panel/Zizavo/Bubble", false);
}

// --- per frame and OK

void StatisticWindowUIController::Update() {
    eng::Input& input = eng::Engine::Current().input();
    // A held touch counts as well as a fresh one. The flag is raised here and lowered only by the
    // animation.
    if (input.touchCount() > 0 || input.GetMouseButton(0)) {
        _skippedAnimation = true;
    }
}

void StatisticWindowUIController::StatisticWindowOkButtonOnClick() {
    SlotsRewardWindowUIController* popup = RewardPopup();
    // _chestsPending covers a chest that waits or opens, while the popup test covers a popup that
    // is up for some other reason. Without both, leaving could cut off a reward still to be
    // claimed.
    if (!_canClose || _okPressed || _chestsPending > 0 || (popup && popup->gameObject().activeSelf())) {
        return;
    }
    _okPressed = true;
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    UserData& player = gm->Player();
    // The same as _wonLevel <= 15, the levels that have a continue event.
    if (_wonLevel + 1 <= 16) {
        if (auto event = ContinueEvent(_wonLevel)) {
            player.AddAnalyticsEvent(*event);
        }
    }
    ui::PlayUiSound("button_click");
    if (_data) {
        // Moves used and moves left are added, giving the full number of moves of the level.
        player.UpdateDonkeyState(_data->MovesUsed + _data->MoveCount, _data->Match3Gold);
    }
    // Cleared after the level is over, so the exception holds for one level.
    player.LevelWithoutDonkey = false;
    // The donkey's wear and the continue event are changed here, after the settlement's save:
    // saved now, a quit in the main menu keeps the profile as the player left the summary.
    if (gm->Settings) {
        gm->Settings->Save([](bool success) {
            if (!success) {
                eng::Log::Error(std::string(profile::PlayerSettings::SaveFailedCallbackText));
            }
        });
    }
    Hide();
    // The first level goes straight to the menu, without the double-gold offer.
    if (_wonLevel <= 1) {
        GoToMainMenu();
        return;
    }
    // Adds the donkey's bonus that TotalGoldCollected leaves out, so the offer speaks of the same
    // sum the window counted up to.
    const int gold = _donkeyReward + (_data ? _data->TotalGoldCollected : 0);
    core::UIPrefabCache* cache = gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> offerTemplate = cache ? cache->Load(OfferTemplateName) : nullptr;
    // The offer becomes a sibling and not a child of this window, which is being hidden.
    eng::GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    eng::GameObject* offer =
        offerTemplate ? eng::Templates::Instantiate(*offerTemplate, parent,
                                                    templateRegistry ? *templateRegistry
                                                                     : eng::ComponentTypeRegistry::Global())
                      : nullptr;
    auto* window = offer ? offer->GetComponent<DoubleGoldOfferWindow>() : nullptr;
    if (!window) {
        // Without the offer the player still gets on: the gold is already paid.
        eng::Log::Warning("Level summary: no double-gold offer in the scene's templates");
        GoToMainMenu();
        return;
    }
    // Hands on the same exit, so the offer leaves for the menu by the route this window would
    // take.
    window->changeToMainMenu = changeToMainMenu;
    window->ShowPopup(gold);
}

void StatisticWindowUIController::GoToMainMenu() {
    // A hook that has been set replaces the scene change entirely.
    if (changeToMainMenu) {
        changeToMainMenu();
        return;
    }
    core::GameManager* gm = core::GameManager::Instance();
    if (gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(core::UIConsts::SCENE_ID::MAINMENU);
    }
}

} // namespace rw::economy
