#pragma once
// Stand-in for the device's local-notification service: named channels, and notifications
// scheduled for a local date and time under an identifier of the game's choice.
//
// What the game relies on, and what the stand-in keeps:
//   - scheduling again under an identifier replaces the earlier notification;
//   - the status of an identifier: Scheduled before its fire time, Delivered once the clock
//     (eng::Clock, local time) has reached it, Unknown when nothing is held under it;
//   - cancelling by identifier removes it, scheduled or delivered.
// Registering a channel again under its id replaces it. A notification for a channel that was
// never registered is dropped with a warning, as the device would never show it.
//
// The calls answer at once: the device answers them synchronously too, and the game's facade
// asks the status of every identifier in one pass before it cancels.
//
// The channels and notifications live in DataFolder()/"notifications.json" (rewritten after
// each change, so what a run scheduled is still there in the next one, as on a device). A
// missing file is an empty service; an unreadable one is treated as empty after a warning and
// replaced at the next change. Without a data folder the state is kept in memory for the run.
//
// Test switch: Behaviour::statusUnavailable makes every status query answer Unavailable, as
// a device too old to report statuses does; scheduling and cancelling still work. A new
// engine and ResetAll put it back. Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"

namespace eng::services {

// The values are the service's own codes.
enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };
std::string_view ToString(NotificationStatus status);

enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

enum class NotificationStyle { None, BigTextStyle };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime; // local date and time
    NotificationStyle style = NotificationStyle::None;
};

struct HeldNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

class NotificationService {
public:
    struct Behaviour {
        bool statusUnavailable = false;
    };
    static Behaviour& behaviour();

    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules under id on the channel, replacing whatever id held.
    static void SendNotification(const LocalNotification& notification, std::string_view channelId, int id);
    static NotificationStatus CheckScheduledNotificationStatus(int id);
    static void CancelNotification(int id);

    // What the service holds: channels in registration order, notifications by id.
    static std::vector<NotificationChannel> Channels();
    static std::vector<HeldNotification> Notifications();
    static std::optional<HeldNotification> Find(int id);

    // DataFolder()/"notifications.json"; empty when there is no data folder.
    static std::filesystem::path StateFile();
};

} // namespace eng::services
