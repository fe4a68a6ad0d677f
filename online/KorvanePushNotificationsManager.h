#pragma once
// The local-notifications facade: a single-instance component on an object of its own that
// survives scene changes.
//
// Notifications only ever reach a player who has left the game: Initialize (called once by
// the root object's start-up) registers the four channels and cancels whatever an earlier run
// left scheduled or delivered; from then on losing focus schedules the next eight days and the
// two monthly castle reminders, and gaining focus cancels them all again. What is scheduled
// lives in the device's notification service, under fixed identifiers, so every schedule
// replaces the previous one.
//
// The only state the facade touches besides the service is the profile's fun-text order
// (UserData::RandomizedPushNotifications), which is saved with the profile. Day and fun-fact
// notifications need a profile; without one (no root object or no settings yet) they are
// skipped and only the castle reminders go out.
//
// Random draws (the minute of a fire time, the fun-text shuffle) come from the cosmetic
// stream: leaving the game must not shift the game rules' draws. Main thread only.

#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/core/Clock.h"
#include "engine/services/NotificationService.h"

namespace rw::core {

class GameManager;

// The identifier each notification is scheduled under; the values are stored by the service.
enum class NotificationID {
    RandomFanFact1 = 0,
    RandomFanFact3 = 1,
    RandomFanFact4 = 2,
    RandomFanFact5 = 3,
    RandomFanFact6 = 4,
    RandomFanFact8 = 5,
    DailyLoginReward = 6,
    DailyLoginReward2 = 7,
    DailyLoginReward3 = 8,
    TwoDays = 9,
    FreeSpeen = 10,
    SevenDays = 11,
    CastleNotification_1 = 12,
    CastleNotification_2 = 13,
};
inline constexpr int kNotificationIDCount = 14;

using NotificationStatus = eng::services::NotificationStatus;

class KorvanePushNotificationsManager : public Singleton<KorvanePushNotificationsManager> {
public:
    static constexpr std::string_view _notificationChannel_DailyLoginRewards = "daily_login_rewards";
    static constexpr std::string_view _notificationChannel_FunFacts = "fun_facts";
    static constexpr std::string_view _notificationChannel_Reminders = "reminders";
    static constexpr std::string_view _notificationChannel_EventCastles = "event_castles";
    static constexpr std::string_view _channel_DailyLoginRewards = "Daily login rewards";
    static constexpr std::string_view _channel_FunFacts = "Fun Facts";
    static constexpr std::string_view _channel_Reminders = "Reminders";
    static constexpr std::string_view _channel_EventCastles = "Monthly Castles";

    static constexpr std::string_view SmallIcon = "notify_icon_small";
    static constexpr std::string_view LargeIcon = "notify_icon_big";

    // Days of the month of the two castle reminders.
    static constexpr int CASTLE_NOTIFICATION_1_DAY = 28;
    static constexpr int CASTLE_NOTIFICATION_2_DAY = 1;

    // Registers the channels, then cancels everything of the game.
    void Initialize();
    void CancelAllNotifications();
    void SetAllNotifications();
    // A notification for `day` days ahead under identifier `type`, with the text of text id
    // `message`. Needs a profile.
    void ShowNotification(int day, int type, std::string_view message);
    // A fun fact for `dayNum` days ahead. Needs a profile.
    void ShowRandomFunNotification(int dayNum);
    void SendNotification(eng::DateTime fireTime, std::string_view title, std::string_view message,
                          std::string_view channelId, int notificationID);
    // 12:00 plus 0 to 119 minutes on the calendar day `hours` hours from now.
    eng::DateTime GetTimeForNextNotification(int hours);
    static std::string SetChannel(int type);
    // The next fun-text number from the profile's order (which it rotates and stores).
    int GetRandomNotification();
    void CancelNotification(int notificationID);

protected:
    void OnApplicationFocus(bool hasFocus) override;
};

// Wires the root object's start-up step to Initialize. The lead calls it from
// InstallOnlineServices.
void InstallPushNotifications(GameManager& root);

} // namespace rw::core
