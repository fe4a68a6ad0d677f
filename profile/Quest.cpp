// The quest rules: looking a quest up, its level and gating, the feature and mine quests, the
// side effect of giving one, and the random quest generator.

#include "profile/Quest.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Log.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::profile {

namespace {

using QuestName = QuestsSO::QuestName;
using QuestReward = QuestsSO::QuestReward;
using QuestRequirement = QuestsSO::QuestRequirement;
using RandomizedQuest = QuestsSO::RandomizedQuest;

// The overloads without a profile argument get theirs here. Null means there is no root object,
// and those overloads must cope with that.
UserData* CurrentProfile() {
    rw::core::GameManager* root = rw::core::GameManager::Instance();
    return root != nullptr ? &root->Player() : nullptr;
}

// The holder's values, or the defaults in code while it is absent (tools, tests, the first
// frames), so a rule never reads a zero start level.
const rw::core::QRemoteTuningVariables& Tuning() {
    if (rw::core::GameManager* root = rw::core::GameManager::Instance();
        root && root->RemoteTuningVariables) {
        return *root->RemoteTuningVariables;
    }
    static const rw::core::QRemoteTuningVariables defaults;
    return defaults;
}

int QuestGemMultiplier() {
    // A multiplier is a grant: it never turns a reward into a debt.
    return std::max(0, Tuning().gems_get_quests_reward);
}

// Narrows by saturating instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Null covers both a missing asset and a name the asset does not list. The pointer leads into the
// asset itself, so use it at once rather than keep it.
const QuestsSO::Quest* FindDefinition(QuestName name) {
    const QuestsSO* asset = Quest::QuestsAsset();
    if (asset == nullptr) {
        return nullptr;
    }
    for (const QuestsSO::Quest& definition : asset->Quests) {
        if (definition.Name == name) {
            return &definition;
        }
    }
    return nullptr;
}

// The first match wins. The pointer is lost when the vector grows, so GetQuest copies the quest
// straight away.
const Quest* FindByName(const std::vector<Quest>& quests, QuestName name) {
    for (const Quest& quest : quests) {
        if (quest.QuestData.Name == name) {
            return &quest;
        }
    }
    return nullptr;
}

// From lo to hi, both included; lo when the range is empty.
int64_t UniformInclusive(eng::Random& random, int64_t lo, int64_t hi) {
    // std::uniform_int_distribution must not be given reversed bounds. This path also leaves the
    // random generator untouched.
    if (hi <= lo) {
        return lo;
    }
    return std::uniform_int_distribution<int64_t>(lo, hi)(random.engine());
}

// Collect-items targets are one to four kinds of one to five items each.
constexpr int kMaxCollectKinds = 4;
constexpr int kMaxItemsPerKind = 5;

// Whether a collect-items total between the template's bounds can be drawn at all; a template
// that cannot would make the generator draw forever.
bool CollectBoundsReachable(const RandomizedQuest& t) {
    // The largest total is 4 kinds of 5 items, 20, and the smallest is 1. Bounds of 3 to 30 leave
    // 3 to 20 and pass; bounds of 21 to 30 leave 21 to 20 and fail.
    const int low = std::max(1, t.MinRequiredItemsCount);
    const int high = std::min(kMaxCollectKinds * kMaxItemsPerKind, t.MaxRequiredItemsCount);
    return low <= high;
}

// A template the draw may take now.
bool Drawable(const RandomizedQuest& t, const UserData& profile) {
    // A weight of zero or less switches a template off. It also keeps the weight sum in
    // CreateNewRandomQuest positive and its walk through the weights correct.
    if (t.RandomQuestWeight <= 0 || !Quest::CanUseRandomQuest(t.Name, profile) ||
        Quest::GiverAlreadyUsed(t.Giver, profile)) {
        return false;
    }
    return t.Requirements != QuestRequirement::CollectItems || CollectBoundsReachable(t);
}

ItemType DrawCollectItemKind(eng::Random& random) {
    // One in three is a collectible of the board, the rest are quest items.
    if (random.Range(0, 3) == 0) {
        // Range leaves out its upper bound, hence the + 1 to include the last kind. The cast
        // relies on the order of ItemType: a value inserted between these two ends becomes
        // drawable.
        return static_cast<ItemType>(random.Range(static_cast<int>(ItemType::gold_nugget),
                                                  static_cast<int>(ItemType::RuneOfArcadia) + 1));
    }
    return static_cast<ItemType>(random.Range(static_cast<int>(ItemType::Quest_Bandage),
                                              static_cast<int>(ItemType::Quest_String) + 1));
}

// Fills the quest's requirements from the template; answers their total.
int DrawRequirements(Quest& quest, const RandomizedQuest& t, eng::Random& random) {
    // Works on the quest's own list through a reference, so both branches below replace whatever
    // it held.
    auto& tasks = quest.QuestData.Requirements;
    if (t.Requirements != QuestRequirement::CollectItems) {
        QuestsSO::QuestRequiredTask task;
        task.RequirementType = t.Requirements;
        task.ItemType = ItemType::None;
        // Reversed bounds give the minimum. Both bounds are ints, so the narrowing loses nothing.
        task.Amount =
            static_cast<int>(UniformInclusive(random, t.MinRequiredItemsCount, t.MaxRequiredItemsCount));
        tasks = {task};
        return task.Amount;
    }
    // Redrawn until the total lies within the bounds; Drawable made sure it can.
    while (true) {
        tasks.clear();
        int total = 0;
        const int kinds = random.Range(1, kMaxCollectKinds + 1);
        for (int i = 0; i < kinds; ++i) {
            ItemType kind = DrawCollectItemKind(random);
            // Keeps the kinds within one quest distinct. It can end only if the two ranges of
            // DrawCollectItemKind together hold at least kMaxCollectKinds different kinds.
            while (std::any_of(tasks.begin(), tasks.end(),
                               [&](const auto& task) { return task.ItemType == kind; })) {
                kind = DrawCollectItemKind(random);
            }
            QuestsSO::QuestRequiredTask task;
            task.RequirementType = QuestRequirement::CollectItems;
            task.ItemType = kind;
            task.Amount = random.Range(1, kMaxItemsPerKind + 1);
            total += task.Amount;
            tasks.push_back(task);
        }
        // A miss throws away the whole draw, kinds included, instead of adjusting it. With bounds
        // of 6 to 8, two kinds of 4 and 3 items give 7 and are accepted, while a single kind
        // reaches at most 5 and is always redrawn.
        if (total >= t.MinRequiredItemsCount && total <= t.MaxRequiredItemsCount) {
            return total;
        }
    }
}

QuestReward DrawRewardKind(eng::Random& random) {
    // Picks one of four groups with equal odds, then a kind evenly within the group, so a kind in
    // a small group comes up more often than one in a large group. The ranges rely on the order of
    // QuestReward, and a kind added inside them also needs an amount in
    // GetRandomQuestRewardAmount, whose default is 0.
    switch (random.Range(0, 4)) {
    case 0:
        return QuestReward::Gem;
    case 1:
        return QuestReward::Gold;
    case 2:
        return static_cast<QuestReward>(
            random.Range(static_cast<int>(QuestReward::Bomb), static_cast<int>(QuestReward::Boots) + 1));
    default:
        return static_cast<QuestReward>(random.Range(static_cast<int>(QuestReward::Carrots),
                                                     static_cast<int>(QuestReward::BucketOfWater) + 1));
    }
}

} // namespace

const QuestsSO* Quest::QuestsAsset() {
    rw::core::GameManager* root = rw::core::GameManager::Instance();
    if (root == nullptr) {
        return nullptr;
    }
    // The project helper's asset takes precedence; the copy inside GameData serves only when the
    // helper or its pointer is missing. The caller gets a borrowed pointer.
    if (root->projectHelper && root->projectHelper->questsData != nullptr) {
        return root->projectHelper->questsData;
    }
    return root->GameData ? &root->GameData->QuestsData : nullptr;
}

// --- lookup

Quest Quest::GetQuest(QuestName name, const UserData* profile) {
    // Without a profile the asset is not consulted either: the answer is an empty quest, even for
    // a name that has a definition.
    if (profile == nullptr) {
        eng::Log::Warning("QuestData " + EnumName(name) + " not found");
        return Quest{};
    }
    // The current copy first: it is the one that carries progress and flags.
    if (const Quest* current = FindByName(profile->CurrentQuests, name)) {
        // The caller gets a copy; changes to it do not reach the profile.
        return *current;
    }
    if (const Quest* drawn = FindByName(profile->CurrentRandomQuests, name)) {
        return *drawn;
    }
    Quest quest;
    if (const QuestsSO* asset = QuestsAsset()) {
        quest.QuestData = asset->GetQuest(name);
    } else {
        eng::Log::Warning("QuestsData not found; " + EnumName(name));
    }
    // Only a quest freshly built from the asset is adjusted. The profile's copies are returned
    // above as they stand; a drawn gem reward already has the multiplier in it from
    // GetRandomQuestRewardAmount.
    quest.QuestData.RewardAmount = AjusterAmounts(quest);
    return quest;
}

Quest Quest::GetQuest(QuestName name) {
    return GetQuest(name, CurrentProfile());
}

// Scales gem rewards only: 3 gems with a multiplier of 2 give 6, while 3 of another reward stay 3.
// The quest itself is not changed. The product is formed in 64 bits so that it can be clamped
// rather than overflow.
int Quest::AjusterAmounts(const Quest& quest) {
    if (quest.QuestData.RewardItem != QuestReward::Gem) {
        return quest.QuestData.RewardAmount;
    }
    return ClampToInt(static_cast<int64_t>(quest.QuestData.RewardAmount) * QuestGemMultiplier());
}

// --- gating, levels, kinds

bool Quest::CanUseQuest(QuestName name) {
    // QuestTitle_61 also depends on the mine feature, but as a random quest it is gated in
    // CanUseRandomQuest, which asks for mined gold as well.
    if (name == QuestName::QuestTitle_59 || name == QuestName::QuestTitle_60) {
        return Tuning().MineCartFeatureActive;
    }
    return true;
}

// Looks in three places in turn: the tuning values for five named quests, then the definition's
// own level, then a fallback. For those five the level in the asset is therefore ignored.
int Quest::GetQuestLevel(QuestName name, const UserData* profile) {
    const rw::core::QRemoteTuningVariables& tuning = Tuning();
    switch (name) {
    case QuestName::QuestTitle_59:
        return tuning.Quest59StartLevel;
    case QuestName::QuestTitle_60:
        return tuning.Quest60StartLevel;
    case QuestName::QuestTitle_62:
        return tuning.BingoStartLevel;
    case QuestName::QuestTitle_63:
        return tuning.SudokuStartLevel;
    case QuestName::QuestTitle_64:
        return tuning.RuvureduvStartLevel;
    default:
        break;
    }
    if (const QuestsSO::Quest* definition = FindDefinition(name)) {
        return definition->Level;
    }
    // An unknown quest is placed one level past the player: 8 for a player at 7, and 1 without a
    // profile.
    return (profile != nullptr ? profile->CurrentLevelNumber : 0) + 1;
}

int Quest::GetQuestLevel(QuestName name) {
    return GetQuestLevel(name, CurrentProfile());
}

// Three quests are new features whatever the asset says. For the others the flag comes through
// GetQuest, so a copy in the profile outranks the definition, and a null profile gives the flag of
// an empty quest.
bool Quest::IsNewFeatureQuest(QuestName name, const UserData* profile) {
    if (name == QuestName::QuestTitle_62 || name == QuestName::QuestTitle_63 ||
        name == QuestName::QuestTitle_64) {
        return true;
    }
    return GetQuest(name, profile).QuestData.NewFeatureQuest;
}

bool Quest::IsNewFeatureQuest(QuestName name) {
    return IsNewFeatureQuest(name, CurrentProfile());
}

// CreateNewRandomQuest uses this to replace the drawn reward, so adding a name here also changes
// what that quest pays.
bool Quest::IsMineQuest(QuestName name) {
    return name == QuestName::QuestTitle_59 || name == QuestName::QuestTitle_60 ||
           name == QuestName::QuestTitle_61;
}

void Quest::SetSpecialParameters(QuestName name, UserData& profile) {
    if (name != QuestName::QuestTitle_61) {
        return;
    }
    // Set before the event, so a listener that reads the profile already finds the new state. The
    // event is raised even if the flag was set before.
    profile.MiningSpeedReduced = true;
    rw::core::EventManager::Current().CallOnChangeMiningSpeed(nullptr);
}

void Quest::SetSpecialParameters(QuestName name) {
    if (UserData* profile = CurrentProfile()) {
        SetSpecialParameters(name, *profile);
    }
}

// --- progress

void Quest::OnQuestUpdateEvent(QuestRequirement kind, int amount, UserData& profile) {
    IncreaseCurrentAmount(kind, amount, profile);
}

void Quest::OnQuestUpdateEvent(QuestRequirement kind, int amount) {
    // Without a root object the progress is dropped, not kept for later.
    if (UserData* profile = CurrentProfile()) {
        OnQuestUpdateEvent(kind, amount, *profile);
    }
}

// Gives the full amount to each open task of this kind in the accepted current quests; it is not
// shared out between them. Tasks are matched by requirement kind alone, whatever their ItemType.
// CurrentRandomQuests is not touched.
void Quest::IncreaseCurrentAmount(QuestRequirement kind, int amount, UserData& profile) {
    for (Quest& quest : profile.CurrentQuests) {
        if (!quest.Accepted) {
            continue;
        }
        for (QuestsSO::QuestRequiredTask& task : quest.QuestData.Requirements) {
            if (task.RequirementType != kind || task.Completed) {
                continue;
            }
            // Added in 64 bits, so a large amount cannot overflow before it is compared.
            const int64_t progress = static_cast<int64_t>(task.CurrentAmount) + amount;
            if (progress >= task.Amount) {
                // Surplus is cut off: a task at 4 of 5 that gets 3 more ends at 5, not 7. Once
                // completed it is skipped above, so it can no longer change.
                task.CurrentAmount = task.Amount;
                task.Completed = true;
            } else {
                // Progress is below Amount here, so the clamp matters only at the low end, for a
                // large negative amount.
                task.CurrentAmount = ClampToInt(progress);
            }
        }
    }
}

// A quest without requirements counts as complete, because all_of is true for an empty list.
// Accepted is not looked at.
bool Quest::IsComplete(const Quest& quest) {
    return std::all_of(quest.QuestData.Requirements.begin(), quest.QuestData.Requirements.end(),
                       [](const QuestsSO::QuestRequiredTask& task) { return task.Completed; });
}

bool Quest::CheckCurrentCompletedQuests(const UserData& profile) {
    return std::any_of(profile.CurrentQuests.begin(), profile.CurrentQuests.end(), IsComplete);
}

bool Quest::CheckCurrentCompletedQuests() {
    const UserData* profile = CurrentProfile();
    return profile != nullptr && CheckCurrentCompletedQuests(*profile);
}

// --- random quests

bool Quest::CanUseRandomQuest(QuestName name, const UserData& profile) {
    // Only this quest has conditions of its own; other names pass at once.
    if (name != QuestName::QuestTitle_61) {
        return true;
    }
    const rw::core::QRemoteTuningVariables& tuning = Tuning();
    if (!tuning.MineCartFeatureActive) {
        return false;
    }
    // Counts both the total and the gold in the carts, in 64 bits. With a threshold of 100, a
    // total of 60 plus 45 in the carts is enough. The threshold itself changes once
    // FirstMineBlockTriggered is set.
    const int64_t mined = static_cast<int64_t>(profile.MinedGoldTotal) + profile.MiningCartsCurrentGold;
    const int needed = profile.FirstMineBlockTriggered ? tuning.MineBlockDiggedGoldNeeded
                                                       : tuning.MineBlockDiggedGoldNeededFirst;
    return mined >= needed;
}

// Only CurrentQuests is searched; a giver found solely in CurrentRandomQuests still counts as
// free.
bool Quest::GiverAlreadyUsed(QuestGiver giver, const UserData& profile) {
    return std::any_of(profile.CurrentQuests.begin(), profile.CurrentQuests.end(),
                       [giver](const Quest& quest) { return quest.QuestData.Giver == giver; });
}

// Collects the distinct givers of the usable templates, then strikes out the busy ones. Weights
// and collect bounds are not checked, so true does not promise that Drawable will accept a
// template.
bool Quest::CheckAvailableGivers(const std::vector<QuestsSO::RandomizedQuest>& templates,
                                 const UserData& profile) {
    std::vector<QuestGiver> givers;
    for (const RandomizedQuest& t : templates) {
        if (CanUseRandomQuest(t.Name, profile) &&
            std::find(givers.begin(), givers.end(), t.Giver) == givers.end()) {
            givers.push_back(t.Giver);
        }
    }
    std::erase_if(givers, [&](QuestGiver giver) { return GiverAlreadyUsed(giver, profile); });
    return !givers.empty();
}

// Returns a copy on purpose of the caller's needs: CreateNewRandomQuest erases from its list, and
// the asset must stay whole.
std::vector<QuestsSO::RandomizedQuest> Quest::GetRandomizedQuests() {
    const QuestsSO* asset = QuestsAsset();
    return asset != nullptr ? asset->RandomizedQuests : std::vector<RandomizedQuest>{};
}

// Places the reward between low and high in proportion to where the drawn total lies between the
// template's bounds. Kinds without a case keep 0 for both and so get 0.
int Quest::GetRandomQuestRewardAmount(QuestReward kind, int actualItemsCount, int minItemsCount,
                                      int maxItemsCount) {
    int64_t low = 0;
    int64_t high = 0;
    switch (kind) {
    case QuestReward::Gem:
        // With a multiplier of 3 the range is 6 to 12 gems; with 0 it is empty and the reward is
        // 0.
        low = 2LL * QuestGemMultiplier();
        high = 4LL * QuestGemMultiplier();
        break;
    case QuestReward::Gold:
        low = 1000;
        high = 2000;
        break;
    case QuestReward::Bomb:
    case QuestReward::Lightning:
    case QuestReward::Boots:
        low = 1;
        high = 2;
        break;
    case QuestReward::Carrots:
    case QuestReward::Apples:
    case QuestReward::Hay:
    case QuestReward::Brush:
    case QuestReward::Horseshoe:
    case QuestReward::BucketOfWater:
        low = 2;
        high = 3;
        break;
    default:
        break;
    }
    // Equal bounds would make the span below zero-width and the division impossible, so such a
    // template pays the low end.
    if (maxItemsCount == minItemsCount) {
        return ClampToInt(low);
    }
    const int64_t span = static_cast<int64_t>(maxItemsCount) - minItemsCount;
    // Gold for 7 items with bounds of 4 to 10 is 1000 + 1000 * 3 / 6 = 1500. The division drops
    // the fraction, so with the same bounds carrots stay at 2 for 9 items and reach 3 only at 10.
    // Multiplying before dividing keeps these steps from collapsing to zero.
    return ClampToInt(low + ((high - low) * (static_cast<int64_t>(actualItemsCount) - minItemsCount)) / span);
}

// Kinds without a case share the default's answer, so a new reward kind needs a line here to get
// its own sprite.
std::string Quest::GetRewardSpriteName(QuestReward kind) {
    switch (kind) {
    case QuestReward::Gem:
        return "icon_gem";
    case QuestReward::Gold:
        return "DR_Gold";
    case QuestReward::Bomb:
        return "Bomb";
    case QuestReward::Lightning:
        return "PowerUpLightning_big";
    case QuestReward::Boots:
        return "PowerUpBoots_big";
    case QuestReward::SlotMachine:
        return "Slots_button";
    case QuestReward::SlotToken:
        return "slot_token";
    case QuestReward::InitialUnlock:
        return "unlock";
    case QuestReward::Carrots:
        return "carrot";
    case QuestReward::Apples:
        return "apple";
    case QuestReward::Hay:
        return "hay";
    case QuestReward::Brush:
        return "brush";
    case QuestReward::Horseshoe:
        return "horseshoe";
    case QuestReward::BucketOfWater:
        return "bucket";
    case QuestReward::MineSpeedRestore:
        return "OB_pickaxe";
    default:
        return "";
    }
}

// Builds a quest and returns it without adding it to the profile; the caller has to store it. The
// one thing changed in the profile is CompletedRandomQuests, which may be cleared even when no
// quest results.
std::optional<Quest> Quest::CreateNewRandomQuest(UserData& profile, eng::Random& random) {
    std::vector<RandomizedQuest> templates = GetRandomizedQuests();
    // Clears the history and reloads the templates together; after clearing alone, the local list
    // would still lack the ones already erased.
    auto takeAllAgain = [&] {
        profile.CompletedRandomQuests.clear();
        templates = GetRandomizedQuests();
    };

    // Once every template has had its turn the pool starts over.
    if (profile.CompletedRandomQuests.size() + profile.CurrentQuests.size() >= templates.size()) {
        // With 10 templates, 7 completed and 3 current quests are enough to start over.
        // CurrentQuests is counted whole, whatever the type of its quests.
        profile.CompletedRandomQuests.clear();
    }
    for (QuestName completed : profile.CompletedRandomQuests) {
        auto it = std::find_if(templates.begin(), templates.end(),
                               [completed](const RandomizedQuest& t) { return t.Name == completed; });
        // A completed name that the asset no longer lists is simply passed over.
        if (it != templates.end()) {
            templates.erase(it);
        }
    }
    // When the templates left over have no free giver, the completed ones are let back in before
    // the draw gives up.
    if (!CheckAvailableGivers(templates, profile)) {
        takeAllAgain();
    }
    if (templates.size() == 1 && !CanUseRandomQuest(templates.front().Name, profile)) {
        takeAllAgain();
    }

    // The weighted draw among the templates that may be taken now: the same odds as drawing
    // from all of them and drawing again on a busy giver or an unusable template, but it ends.
    std::vector<const RandomizedQuest*> candidates;
    int64_t weightSum = 0;
    for (const RandomizedQuest& t : templates) {
        if (Drawable(t, profile)) {
            // Points into the local templates vector, which must not change from here until the
            // quest is built.
            candidates.push_back(&t);
            weightSum += t.RandomQuestWeight;
        }
    }
    // Still possible after the pool was refilled, for instance when the givers are all busy; the
    // caller must expect no quest.
    if (candidates.empty()) {
        eng::Log::Warning("No random quest template can be drawn now");
        return std::nullopt;
    }
    // Each candidate owns as many values of r as its weight. With weights 2, 3 and 5, r runs from
    // 1 to 10: 1 and 2 take the first, 3 to 5 the second, the rest the third. For r = 4 the walk
    // goes to 2, then to -1, and stops at the second.
    int64_t r = UniformInclusive(random, 1, weightSum);
    // Gives the pointer a valid value from the start; the walk reaches zero by the last candidate
    // at the latest.
    const RandomizedQuest* chosen = candidates.back();
    for (const RandomizedQuest* t : candidates) {
        r -= t->RandomQuestWeight;
        if (r <= 0) {
            chosen = t;
            break;
        }
    }

    Quest quest;
    QuestsSO::Quest& data = quest.QuestData;
    data.Name = chosen->Name;
    data.Giver = chosen->Giver;
    data.Description = chosen->Description;
    data.QuestType = QuestsSO::QuestType::Random;
    // The level comes from the player, as the template's part in this is only name, giver,
    // description and bounds.
    data.Level = profile.CurrentLevelNumber;
    // Drawn before the reward, because the total decides how much of it is paid.
    const int total = DrawRequirements(quest, *chosen, random);

    data.RewardItem = DrawRewardKind(random);
    data.RewardAmount = GetRandomQuestRewardAmount(data.RewardItem, total, chosen->MinRequiredItemsCount,
                                                   chosen->MaxRequiredItemsCount);
    // The mine quests restore the mine instead of paying.
    if (IsMineQuest(data.Name)) {
        // Overrides the reward drawn above, and must do so before the sprite name is looked up, or
        // the icon would show the discarded reward.
        data.RewardItem = QuestReward::MineSpeedRestore;
        data.RewardAmount = 1;
    }
    data.RewardSpriteID = GetRewardSpriteName(data.RewardItem);
    // IncreaseCurrentAmount skips the quest until this becomes true.
    quest.Accepted = false;
    return quest;
}

// Here an absent result can also mean that there is no current profile.
std::optional<Quest> Quest::CreateNewRandomQuest() {
    UserData* profile = CurrentProfile();
    if (profile == nullptr) {
        return std::nullopt;
    }
    return CreateNewRandomQuest(*profile);
}

} // namespace rw::profile
