// The local-notification stand-in and the notifications facade: what is scheduled when the
// player leaves, when it fires, the fun-text rotation and its repair, and cancelling on return.

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "core/GameManager.h"
#include "online/KorvanePushNotificationsManager.h"
#include "engine/services/NotificationService.h"
#include "engine/services/ServiceHost.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

using eng::DateTime;
using eng::services::NotificationService;
using eng::services::NotificationStatus;
using rw::core::KorvanePushNotificationsManager;
using rw::core::NotificationID;

// A scoped enum does not turn into an int by itself, while the service knows notifications by
// plain integers.
constexpr int Id(NotificationID id) {
    return static_cast<int>(id);
}

// The fun-text order in its simplest form, 0 to 7: the start value for profiles and the yardstick
// for the check below.
std::vector<int> Identity() {
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Takes a copy because it sorts. One comparison finds a wrong length, a repeat and a number out of
// range: {0, 1, 2, 3, 4, 5, 6, 8} is still different once sorted.
bool IsPermutationOf0To7(std::vector<int> order) {
    std::sort(order.begin(), order.end());
    return order == Identity();
}

class NotificationsTest : public rwtest::EngineTest {
protected:
    // Local time equals universal time in these tests (the clock's offset is 0).
    void LeaveAt(DateTime when) { clock->Set(when); }

    // A root object holding a profile, as after start-up.
    rw::profile::UserData& MakeProfile(bool dailyShown, bool slotMet) {
        // Instance() creates the root object when there is none, so a test about a missing profile
        // must not call this helper.
        rw::core::GameManager* root = rw::core::GameManager::Instance();
        // Each call puts a new settings object in place of the old one, so a reference returned by
        // an earlier call must not be used any more.
        root->Settings = std::make_shared<rw::profile::PlayerSettings>();
        rw::profile::UserData& user = root->Settings->User;
        user.DailyRewardWindowShowed = dailyShown;
        user.slotMachineIntroduced = slotMet;
        user.RandomizedPushNotifications = Identity();
        return user;
    }

    // The facade has to exist before focus is lost, since it does the scheduling. Tests with
    // several cases call this again and again, so Initialize() must bear being repeated.
    KorvanePushNotificationsManager& Facade() {
        KorvanePushNotificationsManager* facade = KorvanePushNotificationsManager::Instance();
        facade->Initialize();
        return *facade;
    }

    // A snapshot by identifier. Looking up a missing identifier with [] would add an empty entry,
    // so tests ask count() first where it may be absent.
    std::map<int, eng::services::HeldNotification> Held() {
        std::map<int, eng::services::HeldNotification> held;
        for (auto& n : NotificationService::Notifications()) {
            held[n.id] = n;
        }
        return held;
    }
};

struct ScheduleCase {
    const char* name;
    bool dailyShown;
    bool slotMet;
    // Per day 1..8: identifier and text id (empty text id: a fun fact).
    std::vector<std::pair<NotificationID, std::string>> days;
};

// Leaves the game once per kind of player and compares the whole schedule: the eight days, the two
// castle reminders and nothing else.
TEST_F(NotificationsTest, LeavingSchedulesEightDaysByWhatThePlayerHasSeen) {
    using N = NotificationID;
    // Days 3, 5, 7 and 8 are the same for all three players. Days 1 and 4 carry the daily text
    // only if the daily gift was seen. Day 2 is the free spin if the slot machine is known, which
    // moves push_48 to day 6; otherwise push_48 takes day 2 and day 6 gets the daily text or a fun
    // fact.
    const std::vector<ScheduleCase> cases = {
        {"returning player",
         true,
         true,
         {{N::DailyLoginReward, "push_24"},
          {N::FreeSpeen, "push_free_spin"},
          {N::RandomFanFact3, ""},
          {N::DailyLoginReward3, "push_24"},
          {N::RandomFanFact5, ""},
          {N::TwoDays, "push_48"},
          {N::SevenDays, "push_168"},
          {N::RandomFanFact8, ""}}},
        {"new player",
         false,
         false,
         {{N::RandomFanFact1, ""},
          {N::TwoDays, "push_48"},
          {N::RandomFanFact3, ""},
          {N::RandomFanFact4, ""},
          {N::RandomFanFact5, ""},
          {N::RandomFanFact6, ""},
          {N::SevenDays, "push_168"},
          {N::RandomFanFact8, ""}}},
        {"daily gift seen, no slot machine",
         true,
         false,
         {{N::DailyLoginReward, "push_24"},
          {N::TwoDays, "push_48"},
          {N::RandomFanFact3, ""},
          {N::DailyLoginReward3, "push_24"},
          {N::RandomFanFact5, ""},
          {N::DailyLoginReward2, "push_24"},
          {N::SevenDays, "push_168"},
          {N::RandomFanFact8, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the absence of the previous case, so that losing focus further down is a real
        // change and schedules again.
        engine().SetFocus(true);
        MakeProfile(c.dailyShown, c.slotMet);
        LeaveAt(DateTime::FromDate(2026, 3, 10, 18, 30));
        Facade();
        engine().SetFocus(false);

        auto held = Held();
        // Expected for each player, whatever the profile holds.
        std::set<int> expectedIds = {Id(N::CastleNotification_1), Id(N::CastleNotification_2)};
        std::set<int> funTexts;
        for (int day = 1; day <= 8; ++day) {
            SCOPED_TRACE(day);
            // Days count from 1, the list from 0.
            const auto& [id, textId] = c.days[static_cast<size_t>(day - 1)];
            expectedIds.insert(Id(id));
            // Has to stop the test here: the [] below would otherwise add an empty notification
            // and compare that.
            ASSERT_TRUE(held.count(Id(id)));
            const auto& h = held[Id(id)];
            const auto& n = h.notification;
            // Leaving on 10 March puts day 1 on the 11th and day 8 on the 18th.
            EXPECT_EQ(n.fireTime.Date(), DateTime::FromDate(2026, 3, 10 + day));
            EXPECT_GE(n.fireTime.Hour(), 12);
            EXPECT_LE(n.fireTime.Hour(), 13);
            EXPECT_EQ(n.smallIcon, "notify_icon_small");
            EXPECT_EQ(n.largeIcon, "notify_icon_big");
            EXPECT_EQ(n.style, eng::services::NotificationStyle::BigTextStyle);
            if (textId.empty()) {
                EXPECT_EQ(h.channelId, "fun_facts");
                EXPECT_EQ(n.title, "#push_fun_title#");
                // rfind() with position 0 asks whether the text starts with this prefix. The
                // prefix has ten characters, so index 10 is the digit of the fun text, a single
                // one as there are only eight texts.
                ASSERT_EQ(n.text.rfind("#push_fun_", 0), 0u) << n.text;
                funTexts.insert(n.text[10] - '0');
            } else {
                EXPECT_EQ(h.channelId, KorvanePushNotificationsManager::SetChannel(Id(id)));
                EXPECT_EQ(n.title, "Runewick");
                EXPECT_EQ(n.text, "#" + textId + "#");
            }
        }
        std::set<int> heldIds;
        for (auto& [id, h] : held) {
            heldIds.insert(id);
        }
        // Comparing the whole sets also finds a notification too many, which the loop over the
        // days would miss.
        EXPECT_EQ(heldIds, expectedIds);
        // Each fun fact of one schedule tells something new.
        const size_t funDays = static_cast<size_t>(
            std::count_if(c.days.begin(), c.days.end(), [](const auto& d) { return d.second.empty(); }));
        // A set drops repeats, so equal sizes mean that no text came twice. The new player has the
        // most fun days: six.
        EXPECT_EQ(funTexts.size(), funDays);
        EXPECT_TRUE(std::all_of(funTexts.begin(), funTexts.end(), [](int t) { return t >= 0 && t < 8; }));

        const auto& castle1 = held[Id(N::CastleNotification_1)];
        EXPECT_EQ(castle1.channelId, "event_castles");
        EXPECT_EQ(castle1.notification.title, "Runewick");
        EXPECT_EQ(castle1.notification.text, "#CastleNotification_1#");
        // Castle reminders fire at midnight at the start of the day, not in the noon window of the
        // others.
        EXPECT_EQ(castle1.notification.fireTime, DateTime::FromDate(2026, 3, 28));
        EXPECT_EQ(held[Id(N::CastleNotification_2)].notification.text, "#CastleNotification_2#");
        EXPECT_EQ(held[Id(N::CastleNotification_2)].notification.fireTime, DateTime::FromDate(2026, 4, 1));
    }
}

// Each reminder looks for its own next date, so the one for the 1st may fall before the one for
// the 28th.
TEST_F(NotificationsTest, CastleRemindersFallOnThe28thAndTheFirstAhead) {
    struct Case {
        DateTime leave;
        DateTime first;
        DateTime second;
    };
    // Half past midnight on 28 March is too late for that day and gives 28 April, while midnight
    // exactly still counts as ahead. 31 January gives 28 February and 1 February; late December
    // crosses into the next year.
    const std::vector<Case> cases = {
        {DateTime::FromDate(2026, 3, 10, 9), DateTime::FromDate(2026, 3, 28), DateTime::FromDate(2026, 4, 1)},
        {DateTime::FromDate(2026, 3, 28, 0, 30), DateTime::FromDate(2026, 4, 28),
         DateTime::FromDate(2026, 4, 1)},
        {DateTime::FromDate(2026, 3, 28), DateTime::FromDate(2026, 3, 28), DateTime::FromDate(2026, 4, 1)},
        {DateTime::FromDate(2026, 1, 31, 20), DateTime::FromDate(2026, 2, 28),
         DateTime::FromDate(2026, 2, 1)},
        {DateTime::FromDate(2026, 12, 10), DateTime::FromDate(2026, 12, 28), DateTime::FromDate(2027, 1, 1)},
        {DateTime::FromDate(2026, 12, 29), DateTime::FromDate(2027, 1, 28), DateTime::FromDate(2027, 1, 1)},
    };
    KorvanePushNotificationsManager& facade = Facade();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave.ToString());
        LeaveAt(c.leave);
        // Called directly instead of through a loss of focus. The new notifications replace those
        // of the last case, as their identifiers are the same.
        facade.SetAllNotifications();
        EXPECT_EQ(NotificationService::Find(Id(NotificationID::CastleNotification_1))->notification.fireTime,
                  c.first);
        EXPECT_EQ(NotificationService::Find(Id(NotificationID::CastleNotification_2))->notification.fireTime,
                  c.second);
    }
}

// Leaves MakeProfile() out on purpose: without a profile the daily schedule has nothing to go by
// and is skipped.
TEST_F(NotificationsTest, WithoutAProfileOnlyTheCastleRemindersGoOut) {
    Facade();
    engine().SetFocus(false);
    std::vector<int> ids;
    for (auto& n : NotificationService::Notifications()) {
        ids.push_back(n.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{Id(NotificationID::CastleNotification_1),
                                     Id(NotificationID::CastleNotification_2)}));
    // Searches without creating; asking through Instance() would make the very object that must be
    // absent.
    EXPECT_EQ(engine().FindObjectOfType<rw::core::GameManager>(true), nullptr)
        << "leaving must not create a root object";
}

// The hours passed in choose a calendar day, not an exact distance: 48 hours from the first or
// from the last second of 10 March both lead to 12 March.
TEST_F(NotificationsTest, FireTimeIsNoonToTwoOnTheDayAhead) {
    KorvanePushNotificationsManager& facade = Facade();
    for (DateTime leave :
         {DateTime::FromDate(2026, 3, 10, 0, 0), DateTime::FromDate(2026, 3, 10, 23, 59, 59)}) {
        SCOPED_TRACE(leave.ToString());
        LeaveAt(leave);
        std::set<int> minutes;
        // With 120 minutes to draw from, 3000 draws miss one of them about once in several hundred
        // million runs, so the count below does not fail by chance.
        for (int i = 0; i < 3000; ++i) {
            const DateTime fire = facade.GetTimeForNextNotification(48);
            ASSERT_EQ(fire.Date(), DateTime::FromDate(2026, 3, 12));
            ASSERT_EQ(fire.Second(), 0);
            // Minutes since noon: 13:59 gives (13 - 12) * 60 + 59 = 119, the last one allowed.
            const int minute = (fire.Hour() - 12) * 60 + fire.Minute();
            ASSERT_GE(minute, 0);
            ASSERT_LE(minute, 119);
            minutes.insert(minute);
        }
        EXPECT_EQ(minutes.size(), 120u) << "every minute from 12:00 to 13:59 can be drawn";
    }
}

// The text at the front is used and goes to the back; then the two places before the last are
// shuffled, so the order varies without bringing a text back early.
TEST_F(NotificationsTest, FunTextRotationKeepsSixOthersBetweenRepeats) {
    rw::profile::UserData& user = MakeProfile(false, false);
    KorvanePushNotificationsManager& facade = Facade();

    EXPECT_EQ(facade.GetRandomNotification(), 0);
    // A reference to the profile's own list, so it shows the order after the call above.
    const std::vector<int>& order = user.RandomizedPushNotifications;
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{1, 2, 3, 4, 5}));
    // Compared as a set because 6 and 7 may stand in either order after the shuffle.
    EXPECT_EQ(std::set<int>(order.begin() + 5, order.begin() + 7), (std::set<int>{6, 7}));
    EXPECT_EQ(order[7], 0);

    std::map<int, int> lastUse;
    for (int use = 0; use < 200; ++use) {
        const int text = facade.GetRandomNotification();
        if (lastUse.count(text)) {
            // A used text lies at index 7. The next use moves it to 6 and the shuffle may put it
            // at 5; from there it needs five more uses to reach the front and is taken by the one
            // after. That makes seven at the least, with six others in between.
            EXPECT_GE(use - lastUse[text], 7) << "text " << text << " came back too soon";
        }
        lastUse[text] = use;
    }
    EXPECT_TRUE(IsPermutationOf0To7(user.RandomizedPushNotifications));
}

TEST_F(NotificationsTest, DamagedFunTextOrderIsMadeAgain) {
    // Empty, too short, one entry short, a number above 7 and a negative one: each would lead to a
    // missing text or a read outside the list.
    const std::vector<std::vector<int>> damaged = {
        {}, {5}, {0, 1}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6, 8}, {-1, 1, 2, 3, 4, 5, 6, 7},
    };
    rw::profile::UserData& user = MakeProfile(false, false);
    KorvanePushNotificationsManager& facade = Facade();
    log.ExpectWarning("fun-text order");
    for (const auto& order : damaged) {
        SCOPED_TRACE(::testing::PrintToString(order));
        user.RandomizedPushNotifications = order;
        // The log keeps the warnings of earlier cases, so only the difference shows that this
        // order was reported, and reported once.
        const int before = log.Count("fun-text order");
        const int text = facade.GetRandomNotification();
        EXPECT_EQ(log.Count("fun-text order"), before + 1);
        EXPECT_GE(text, 0);
        EXPECT_LT(text, 8);
        EXPECT_TRUE(IsPermutationOf0To7(user.RandomizedPushNotifications));
        // The list made anew is rotated like any other: the text just used stands last.
        EXPECT_EQ(user.RandomizedPushNotifications.back(), text);
    }
    // A sound order is used as it stands.
    user.RandomizedPushNotifications = {7, 6, 5, 4, 3, 2, 1, 0};
    const int before = log.Count("fun-text order");
    // A reversed list is still a permutation, so it is kept and its front, 7, is used without a
    // warning.
    EXPECT_EQ(facade.GetRandomNotification(), 7);
    EXPECT_EQ(log.Count("fun-text order"), before);
}

// Cancelling goes by the status the device reports for each notification, so the test looks at
// both statuses and then at a device that reports none.
TEST_F(NotificationsTest, ReturningCancelsScheduledAndDeliveredOnly) {
    MakeProfile(true, true);
    LeaveAt(DateTime::FromDate(2026, 3, 10, 18, 30));
    Facade();
    engine().SetFocus(false);
    // Eight days and two castle reminders.
    ASSERT_EQ(NotificationService::Notifications().size(), 10u);

    // The player stays away two days: the first two have been delivered meanwhile.
    clock->Advance(2 * 86400.0);
    // The clock now reads 12 March, 18:30. Days 1 and 2 fired between 12:00 and 13:59 on the 11th
    // and 12th; the one for day 7 waits until the 17th.
    EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(Id(NotificationID::DailyLoginReward)),
              NotificationStatus::Delivered);
    EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(Id(NotificationID::SevenDays)),
              NotificationStatus::Scheduled);

    // A device that cannot tell statuses keeps them: only a known status is cancelled.
    NotificationService::behaviour().statusUnavailable = true;
    engine().SetFocus(true);
    EXPECT_EQ(NotificationService::Notifications().size(), 10u);
    EXPECT_TRUE(log.Contains("Unavailable"));

    NotificationService::behaviour().statusUnavailable = false;
    // Focus is back already, so another SetFocus(true) would be no change; the cancelling is asked
    // for directly.
    KorvanePushNotificationsManager::Instance()->CancelAllNotifications();
    EXPECT_TRUE(NotificationService::Notifications().empty());
    EXPECT_TRUE(log.Contains("Delivered"));
}

TEST_F(NotificationsTest, StartUpRegistersChannelsAndClearsWhatAnEarlierRunLeft) {
    // What an earlier run left: channels and two notifications, one already delivered.
    const nlohmann::json earlier = {
        {"channels", {{{"id", "reminders"}, {"name", "Old"}, {"importance", 2}}}},
        {"notifications",
         {{{"id", 9}, {"channel", "reminders"}, {"fireTicks", DateTime::FromDate(2026, 3, 1).ticks}},
          {{"id", 11}, {"channel", "reminders"}, {"fireTicks", DateTime::FromDate(2027, 1, 1).ticks}}}},
    };
    ASSERT_TRUE(eng::services::WriteTextFileAtomic(NotificationService::StateFile(), earlier.dump()));
    // Shows that the file was read and that the clock lies between the two dates. Otherwise the
    // empty list at the end would prove nothing.
    ASSERT_EQ(NotificationService::CheckScheduledNotificationStatus(9), NotificationStatus::Delivered);
    ASSERT_EQ(NotificationService::CheckScheduledNotificationStatus(11), NotificationStatus::Scheduled);

    rw::core::GameManager* root = rw::core::GameManager::Instance();
    // Goes through the installed hook, as the game's start-up does, not through the fixture's
    // helper.
    rw::core::InstallPushNotifications(*root);
    root->hooks.initPushNotifications();

    EXPECT_NE(engine().FindObjectOfType<KorvanePushNotificationsManager>(true), nullptr);
    // Both are gone, the delivered one and the one still scheduled for 2027.
    EXPECT_TRUE(NotificationService::Notifications().empty());
    std::vector<std::string> ids;
    for (const auto& channel : NotificationService::Channels()) {
        ids.push_back(channel.id);
        EXPECT_EQ(channel.description, channel.name);
        EXPECT_EQ(channel.importance, eng::services::NotificationImportance::High);
    }
    // The earlier "reminders" channel is replaced in its place, the others follow in order.
    EXPECT_EQ(ids,
              (std::vector<std::string>{"reminders", "daily_login_rewards", "fun_facts", "event_castles"}));
    // Registering a known identifier overwrites the old name but keeps the channel's position.
    EXPECT_EQ(NotificationService::Channels()[0].name, "Reminders");
}

// Tests the service alone: no facade exists, so the tests register the channels they need.
class NotificationServiceTest : public rwtest::EngineTest {};

TEST_F(NotificationServiceTest, SchedulesReplaceByIdAndReachTheFile) {
    // Has to come before sending, since a notification for an unknown channel is dropped.
    NotificationService::RegisterNotificationChannel({"reminders", "Reminders", "Reminders"});
    eng::services::LocalNotification n;
    n.title = "T";
    n.text = "first";
    n.fireTime = DateTime::FromDate(2026, 3, 20, 12, 5);
    NotificationService::SendNotification(n, "reminders", 9);
    n.text = "second";
    // The same identifier again: the second replaces the first instead of standing beside it.
    NotificationService::SendNotification(n, "reminders", 9);

    ASSERT_EQ(NotificationService::Notifications().size(), 1u);
    EXPECT_EQ(NotificationService::Find(9)->notification.text, "second");
    // Read from the disk and not through the service, to show that the change was saved without a
    // separate call.
    const auto doc = nlohmann::json::parse(eng::services::ReadTextFile(NotificationService::StateFile()));
    ASSERT_EQ(doc["notifications"].size(), 1u);
    EXPECT_EQ(doc["notifications"][0]["id"], 9);
    EXPECT_EQ(doc["notifications"][0]["text"], "second");
    EXPECT_EQ(doc["notifications"][0]["fireTicks"], n.fireTime.ticks);
    EXPECT_EQ(doc["channels"][0]["id"], "reminders");

    // A clock standing exactly at the fire time counts as delivered.
    clock->Set(n.fireTime);
    EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(9), NotificationStatus::Delivered);
    EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(10), NotificationStatus::Unknown);
}

TEST_F(NotificationServiceTest, UnknownChannelIsDropped) {
    log.ExpectWarning("no channel \"fun_facts\"");
    // Identifier 0 is an ordinary one, so nothing but the missing channel keeps this from being
    // stored.
    NotificationService::SendNotification({}, "fun_facts", 0);
    EXPECT_FALSE(NotificationService::Find(0));
    EXPECT_TRUE(log.Contains("no channel \"fun_facts\""));
}

TEST_F(NotificationServiceTest, DamagedFileCostsOnlyWhatIsDamaged) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
        // Text that is no JSON object costs the whole content; a damaged entry costs only itself,
        // so one of two notifications remains in the third case.
        size_t notificationsKept;
    };
    const std::vector<Case> cases = {
        {"not json", "{\"channels\": [", "unreadable", 0},
        {"not an object", "[1, 2]", "unreadable", 0},
        {"entry without fire time",
         R"({"channels":[{"id":"reminders"}],"notifications":[{"id":9,"channel":"reminders","fireTicks":1},)"
         R"({"id":11,"channel":"reminders"}]})",
         "damaged entry", 1},
        // The channel registered below is already in the file: the file is written all the same.
        {"damaged entry of a known channel",
         R"({"channels":[{"id":"reminders","name":"Reminders","description":"Reminders","importance":3}],)"
         R"("notifications":[{"id":11,"channel":"reminders"}]})",
         "damaged entry", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.ExpectWarning(c.warning);
        ASSERT_TRUE(eng::services::WriteTextFileAtomic(NotificationService::StateFile(), c.text));
        // A new engine reads the file afresh; the data folder changing does too.
        setenv("XDG_DATA_HOME", (temp->path() / c.name).c_str(), 1);
        // Reads from the case's own folder, which makes the service let go of what it held. With
        // the variable set back, the next call reads the damaged file.
        NotificationService::Channels();
        setenv("XDG_DATA_HOME", temp->path().c_str(), 1);

        EXPECT_EQ(NotificationService::Notifications().size(), c.notificationsKept);
        EXPECT_TRUE(log.Contains(c.warning));
        // The next change writes a sound file again.
        NotificationService::RegisterNotificationChannel({"reminders", "Reminders", "Reminders"});
        // Parsing without exceptions gives a discarded value for bad text, so the test fails with
        // a message instead of being ended by a throw.
        EXPECT_FALSE(nlohmann::json::parse(eng::services::ReadTextFile(NotificationService::StateFile()),
                                           nullptr, false)
                         .is_discarded());
    }
}

} // namespace
