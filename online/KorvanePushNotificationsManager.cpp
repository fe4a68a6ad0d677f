/*
 * Turns each loss of focus into a fresh plan of dated notifications and each return into a sweep
 * over the identifiers. SetAllNotifications picks what goes out on which day from two profile
 * flags; ShowNotification and ShowRandomFunNotification add time, text and channel, and
 * SendNotification hands the result to the service. The profile is looked up anew at each step
 * rather than kept. Initialize has to run first, because it registers the channels the others send
 * to.
 */
#include "online/KorvanePushNotificationsManager.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/Consts.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"

namespace rw::core {

namespace {

using eng::services::NotificationService;
using rw::profile::Consts;

constexpr int Id(NotificationID id) {
    return static_cast<int>(id);
}

eng::Random& Draws() {
    return eng::Random::Cosmetic();
}

// A lookup, not GameManager::Instance(): leaving the game must never create a root object.
rw::profile::UserData* Profile() {
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    auto* root = eng::Engine::Current().FindObjectOfType<GameManager>(true);
    return root && root->Settings ? &root->Settings->User : nullptr;
}

// Fisher-Yates from the last position down.
void Shuffle(std::vector<int>& list) {
    // Range leaves out its upper bound, so k is 0 to n - 1 and an entry may stay where it is. With
    // two entries there is one draw: 0 swaps them, 1 keeps them. An empty or single-entry list
    // comes back unchanged without a draw.
    for (int n = static_cast<int>(list.size()); n > 1; --n) {
        const int k = Draws().Range(0, n);
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
    }
}

// The rotation needs every text number once; a list that lost entries or holds numbers
// without a text (an edited or damaged save) would repeat texts or name missing ones, so it
// is made again as a new profile's would be.
void RepairFunTextOrder(std::vector<int>& order) {
    constexpr int count = Consts::PUSH_NOTIFICATIONS_COUNT;
    const bool inRange =
        std::all_of(order.begin(), order.end(), [](int n) { return n >= 0 && n < count; });
    if (static_cast<int>(order.size()) >= count && inRange) {
        return;
    }
    eng::Log::Warning(eng::Cat("Push notifications: fun-text order of ", order.size(),
                               " entries is damaged; making a new one"));
    order.assign(static_cast<size_t>(count), 0);
    std::iota(order.begin(), order.end(), 0);
    Shuffle(order);
}

eng::DateTime StartOfDay(int year, int month, int day) {
    return eng::DateTime::FromDate(year, month, day);
}

// December rolls into January of the next year: from 10 December 2030, day 1 gives 1 January 2031.
// The day is not fitted to the month's length, so it must exist in every month, as 1 and 28 do.
eng::DateTime StartOfDayNextMonth(const eng::DateTime& now, int day) {
    const int month = now.Month() == 12 ? 1 : now.Month() + 1;
    const int year = now.Month() == 12 ? now.Year() + 1 : now.Year();
    return StartOfDay(year, month, day);
}

} // namespace

void KorvanePushNotificationsManager::Initialize() {
    // Each pair is the identifier, then the name, which also serves as the description. A channel
    // that SetChannel can answer needs its pair here.
    constexpr std::pair<std::string_view, std::string_view> channels[] = {
        {_notificationChannel_DailyLoginRewards, _channel_DailyLoginRewards},
        {_notificationChannel_FunFacts, _channel_FunFacts},
        {_notificationChannel_Reminders, _channel_Reminders},
        {_notificationChannel_EventCastles, _channel_EventCastles},
    };
    for (const auto& [id, name] : channels) {
        eng::services::NotificationChannel channel;
        channel.id = id;
        channel.name = name;
        channel.description = name;
        channel.importance = eng::services::NotificationImportance::High;
        NotificationService::RegisterNotificationChannel(channel);
    }
    CancelAllNotifications();
}

void KorvanePushNotificationsManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        CancelAllNotifications();
    } else {
        SetAllNotifications();
    }
}

void KorvanePushNotificationsManager::CancelAllNotifications() {
    // Walks the identifiers by number, not the current plan, since a plan made with other profile
    // flags may have used different ones. This needs the NotificationID values to run from 0
    // without gaps up to kNotificationIDCount.
    for (int id = 0; id < kNotificationIDCount; ++id) {
        const NotificationStatus status = NotificationService::CheckScheduledNotificationStatus(id);
        eng::Log::Info(eng::services::ToString(status));
        if (status == NotificationStatus::Scheduled || status == NotificationStatus::Delivered) {
            CancelNotification(id);
        }
    }
}

// Every combination of the two flags uses an identifier at most once; a second use would replace
// the earlier day's notification. With both flags set, days 1 to 8 are DailyLoginReward,
// FreeSpeen, fun, DailyLoginReward3, fun, TwoDays, SevenDays, fun. With neither, day 2 is TwoDays,
// day 7 is SevenDays and the other six are fun facts.
void KorvanePushNotificationsManager::SetAllNotifications() {
    const rw::profile::UserData* profile = Profile();
    const bool dailyShown = profile && profile->DailyRewardWindowShowed;
    const bool slotMet = profile && profile->slotMachineIntroduced;

    if (dailyShown) {
        ShowNotification(1, Id(NotificationID::DailyLoginReward), "push_24");
    } else {
        ShowRandomFunNotification(1);
    }
    if (slotMet) {
        ShowNotification(2, Id(NotificationID::FreeSpeen), "push_free_spin");
    } else {
        ShowNotification(2, Id(NotificationID::TwoDays), "push_48");
    }
    ShowRandomFunNotification(3);
    if (dailyShown) {
        ShowNotification(4, Id(NotificationID::DailyLoginReward3), "push_24");
    } else {
        ShowRandomFunNotification(4);
    }
    ShowRandomFunNotification(5);
    // TwoDays moves here once the slot machine is known, so it still goes out once.
    if (slotMet) {
        ShowNotification(6, Id(NotificationID::TwoDays), "push_48");
    } else if (dailyShown) {
        ShowNotification(6, Id(NotificationID::DailyLoginReward2), "push_24");
    } else {
        ShowRandomFunNotification(6);
    }
    ShowNotification(7, Id(NotificationID::SevenDays), "push_168");
    ShowRandomFunNotification(8);

    const eng::DateTime now = eng::Clock::Now();
    // On 10 March this gives 28 March; on the afternoon of 28 March that day's start has passed,
    // so the reminder moves to 28 April.
    eng::DateTime first = StartOfDay(now.Year(), now.Month(), CASTLE_NOTIFICATION_1_DAY);
    if (first < now) {
        first = StartOfDayNextMonth(now, CASTLE_NOTIFICATION_1_DAY);
    }
    SendNotification(first, Consts::APP_NAME, Localer::GetText("CastleNotification_1"),
                     _notificationChannel_EventCastles, Id(NotificationID::CastleNotification_1));
    // The 1st of the current month is never still ahead, so this one goes straight to the next
    // month.
    SendNotification(StartOfDayNextMonth(now, CASTLE_NOTIFICATION_2_DAY), Consts::APP_NAME,
                     Localer::GetText("CastleNotification_2"), _notificationChannel_EventCastles,
                     Id(NotificationID::CastleNotification_2));
}

void KorvanePushNotificationsManager::ShowNotification(int day, int type, std::string_view message) {
    if (!Profile()) {
        return;
    }
    SendNotification(GetTimeForNextNotification(day * 24), Consts::APP_NAME, Localer::GetText(message),
                     SetChannel(type), type);
}

void KorvanePushNotificationsManager::ShowRandomFunNotification(int dayNum) {
    if (!Profile()) {
        return;
    }
    // Day 1 has no case and keeps this value. A further fun day needs its own case, or it would
    // take over day 1's identifier.
    NotificationID id = NotificationID::RandomFanFact1;
    switch (dayNum) {
    case 3:
        id = NotificationID::RandomFanFact3;
        break;
    case 4:
        id = NotificationID::RandomFanFact4;
        break;
    case 5:
        id = NotificationID::RandomFanFact5;
        break;
    case 6:
        id = NotificationID::RandomFanFact6;
        break;
    case 8:
        id = NotificationID::RandomFanFact8;
        break;
    default:
        break;
    }
    const eng::DateTime fireTime = GetTimeForNextNotification(dayNum * 24);
    const std::string title = Localer::GetText("push_fun_title");
    // Each call moves the profile's order on, so it is made once per notification, after the
    // profile test above. Number 3 asks for the text push_fun_3.
    const std::string text = Localer::GetText(eng::Cat("push_fun_", GetRandomNotification()));
    SendNotification(fireTime, title, text, _notificationChannel_FunFacts, Id(id));
}

void KorvanePushNotificationsManager::SendNotification(eng::DateTime fireTime, std::string_view title,
                                                       std::string_view message, std::string_view channelId,
                                                       int notificationID) {
    eng::services::LocalNotification notification;
    notification.title = title;
    notification.text = message;
    notification.smallIcon = SmallIcon;
    notification.largeIcon = LargeIcon;
    notification.fireTime = fireTime;
    notification.style = eng::services::NotificationStyle::BigTextStyle;
    NotificationService::SendNotification(notification, channelId, notificationID);
}

eng::DateTime KorvanePushNotificationsManager::GetTimeForNextNotification(int hours) {
    // Date() drops the time of day before noon is added. At 18:40 on 5 March, 24 hours lead to 6
    // March 00:00, and a draw of 45 makes it 12:45. From 24 hours up the result is always ahead of
    // now; with 0 it could already be past.
    const eng::DateTime day = eng::Clock::Now().AddSeconds(hours * 3600.0).Date();
    const int minutes = Draws().Range(0, 120);
    return eng::DateTime::FromTicks(day.ticks + 12 * eng::DateTime::TicksPerHour +
                                    minutes * eng::DateTime::TicksPerMinute);
}

// The first two tests are ranges over the enum's numbers: 6 to 8 are daily rewards, 9 to 11
// reminders, FreeSpeen included. Renumbering NotificationID can therefore move a notification to
// another channel. Fun facts, 0 to 5, get an empty string here; ShowRandomFunNotification names
// their channel itself.
std::string KorvanePushNotificationsManager::SetChannel(int type) {
    if (type >= Id(NotificationID::DailyLoginReward) && type <= Id(NotificationID::DailyLoginReward3)) {
        return std::string(_notificationChannel_DailyLoginRewards);
    }
    if (type >= Id(NotificationID::TwoDays) && type <= Id(NotificationID::SevenDays)) {
        return std::string(_notificationChannel_Reminders);
    }
    if (type == Id(NotificationID::CastleNotification_1) ||
        type == Id(NotificationID::CastleNotification_2)) {
        return std::string(_notificationChannel_EventCastles);
    }
    return {};
}

int KorvanePushNotificationsManager::GetRandomNotification() {
    rw::profile::UserData* profile = Profile();
    if (!profile) {
        return 0;
    }
    std::vector<int>& order = profile->RandomizedPushNotifications;
    // Must come before front() and pop_back(), which are undefined on an empty vector.
    RepairFunTextOrder(order);

    // The used number goes last and the two that were last go just before it, in random
    // order, so a number comes back only after at least six others.
    const int first = order.front();
    // Taken out before the last two, so the used number is not shuffled with them. From 0 1 2 3 4
    // 5 6 7 the call returns 0 and leaves 1 2 3 4 5, then 6 and 7 in either order, then 0.
    order.erase(order.begin());
    std::vector<int> moved;
    for (int i = 0; i < 2; ++i) {
        moved.push_back(order.back());
        order.pop_back();
    }
    Shuffle(moved);
    moved.push_back(first);
    order.insert(order.end(), moved.begin(), moved.end());
    return first;
}

void KorvanePushNotificationsManager::CancelNotification(int notificationID) {
    NotificationService::CancelNotification(notificationID);
}

void InstallPushNotifications(GameManager& root) {
    root.hooks.initPushNotifications = [] {
        if (KorvanePushNotificationsManager* manager = KorvanePushNotificationsManager::Instance()) {
            manager->Initialize();
        }
    };
}

} // namespace rw::core
