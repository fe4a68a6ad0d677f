/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to a JSON
 * file, so that they outlive a run. Calls that touch channels or notifications go through Current,
 * which reads the file when needed; a change then ends in Store, which rewrites the whole file. A
 * channel has to be registered before a notification is sent to it, or the notification is
 * dropped. Nothing here fires a notification: its status is worked out from the clock whenever it
 * is asked for.
 */
#include "engine/services/NotificationService.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/services/ServiceHost.h"

namespace eng::services {

namespace {

// The switches in behaviour are never saved; channels and notifications are what the file mirrors.
struct State {
    NotificationService::Behaviour behaviour;
    // The file the held state came from; the state is read again when the data folder
    // changes (each test has its own) or a new engine starts (a new run).
    std::filesystem::path file;
    // Set whatever the read gave, so a missing or unreadable file is not tried again on every
    // call.
    bool loaded = false;
    // The file holds exactly the state below (read whole, or written since).
    bool fileMatches = false;
    std::vector<NotificationChannel> channels;
    // Keyed by the id the caller chose, so one id holds at most one notification.
    std::map<int, HeldNotification> notifications;
};

State& RawState() { return PerEngine<State>(); }

const bool kResetRegistered = [] {
    // RawState rather than Current, so a reset restores the switches without reading the file.
    // Held channels and notifications stay.
    RegisterReset([] { RawState().behaviour = {}; });
    return true;
}();

// Load compares with the same "BigTextStyle" text, so the two must change together; any other
// stored text reads back as None.
std::string_view StyleName(NotificationStyle style) {
    return style == NotificationStyle::BigTextStyle ? "BigTextStyle" : "None";
}

nlohmann::json ToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)}};
}

nlohmann::json ToJson(const HeldNotification& h) {
    const LocalNotification& n = h.notification;
    return {{"id", h.id},
            {"channel", h.channelId},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            // The ticks are what is read back; the text is for whoever opens the file.
            {"fireTicks", n.fireTime.ticks},
            {"fireTime", n.fireTime.ToString()},
            {"style", StyleName(n.style)}};
}

// Starts from empty, so entries from a previous data folder never mix with those of the new one. A
// missing file simply leaves nothing held.
void Load(State& s) {
    s.channels.clear();
    s.notifications.clear();
    s.fileMatches = false;
    if (s.file.empty() || !std::filesystem::exists(s.file)) {
        return;
    }
    const std::string text = ReadTextFile(s.file);
    std::string why;
    const nlohmann::json doc = OutsideJson::Parse(text, &why);
    // A text such as [] is valid JSON but not an object, and value() below would throw on it, so
    // it is treated as unreadable too.
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning(Cat("NotificationService: unreadable ", s.file.string(),
                         why.empty() ? "" : " (" + why + ")", "; starting empty"));
        return;
    }
    // Entries are read one by one so that a damaged entry costs only itself.
    try {
        for (const auto& c : doc.value("channels", nlohmann::json::array())) {
            NotificationChannel channel;
            // at() throws when the key is absent, which makes the id required; value() falls back
            // instead. An entry with only the id "a" becomes a channel with empty name and
            // description and importance 3.
            channel.id = c.at("id").get<std::string>();
            channel.name = c.value("name", std::string());
            channel.description = c.value("description", std::string());
            channel.importance = static_cast<NotificationImportance>(c.value("importance", 3));
            // Added only once fully read, so a throw midway leaves no half-filled channel behind.
            s.channels.push_back(std::move(channel));
        }
        for (const auto& e : doc.value("notifications", nlohmann::json::array())) {
            HeldNotification held;
            held.id = e.at("id").get<int>();
            held.channelId = e.at("channel").get<std::string>();
            LocalNotification& n = held.notification;
            n.title = e.value("title", std::string());
            n.text = e.value("text", std::string());
            n.smallIcon = e.value("smallIcon", std::string());
            n.largeIcon = e.value("largeIcon", std::string());
            n.fireTime = DateTime::FromTicks(e.at("fireTicks").get<int64_t>());
            n.style = e.value("style", std::string()) == "BigTextStyle" ? NotificationStyle::BigTextStyle
                                                                        : NotificationStyle::None;
            // If the file lists an id twice, the later entry wins.
            s.notifications[held.id] = std::move(held);
        }
        // Reached only when both loops finish without a throw. Otherwise the flag stays false, and
        // registering even an unchanged channel writes the file.
        s.fileMatches = true;
    } catch (const nlohmann::json::exception& ex) {
        Log::Warning(Cat("NotificationService: damaged entry in ", s.file.string(), " (", ex.what(),
                         "); keeping the entries before it"));
    }
}

// The entry point for anything that needs channels or notifications. The path is worked out anew
// on each call, which is how a changed data folder is noticed.
State& Current() {
    State& s = RawState();
    const std::filesystem::path file = NotificationService::StateFile();
    if (!s.loaded || s.file != file) {
        s.file = file;
        s.loaded = true;
        Load(s);
    }
    return s;
}

void Store(State& s) {
    // Without a data folder the state lives in memory only and fileMatches stays false.
    if (s.file.empty()) {
        return;
    }
    nlohmann::json channels = nlohmann::json::array();
    for (const auto& c : s.channels) {
        channels.push_back(ToJson(c));
    }
    nlohmann::json notifications = nlohmann::json::array();
    for (const auto& [id, held] : s.notifications) {
        notifications.push_back(ToJson(held));
    }
    const nlohmann::json doc = {{"channels", channels}, {"notifications", notifications}};
    // A failed write keeps the change in memory and leaves the flag false, so the next
    // registration, even of an unchanged channel, tries to write again.
    s.fileMatches = WriteTextFileAtomic(s.file, doc.dump(2));
    if (!s.fileMatches) {
        Log::Warning(Cat("NotificationService: could not write ", s.file.string()));
    }
}

} // namespace

std::string_view ToString(NotificationStatus status) {
    switch (status) {
    case NotificationStatus::Unavailable:
        return "Unavailable";
    case NotificationStatus::Unknown:
        return "Unknown";
    case NotificationStatus::Scheduled:
        return "Scheduled";
    case NotificationStatus::Delivered:
        return "Delivered";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

// Bypasses Current, so setting a switch does not cause a file read.
NotificationService::Behaviour& NotificationService::behaviour() {
    return RawState().behaviour;
}

void NotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    State& s = Current();
    auto it = std::find_if(s.channels.begin(), s.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != s.channels.end()) {
        // The game registers its channels at every start: the same channel again changes
        // nothing, and a file that holds the state already need not be written again.
        if (it->name == channel.name && it->description == channel.description &&
            it->importance == channel.importance && s.fileMatches && std::filesystem::exists(s.file)) {
            return;
        }
        *it = channel;
    } else {
        s.channels.push_back(channel);
    }
    Store(s);
}

void NotificationService::SendNotification(const LocalNotification& notification, std::string_view channelId,
                                           int id) {
    State& s = Current();
    const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    if (!known) {
        Log::Warning(
            Cat("NotificationService: no channel \"", channelId, "\"; notification ", id, " dropped"));
        return;
    }
    // Sending again under a held id replaces the earlier notification: id 5 for noon, then id 5
    // for six o'clock, leaves only the second.
    s.notifications[id] = HeldNotification{id, std::string(channelId), notification};
    Store(s);
}

NotificationStatus NotificationService::CheckScheduledNotificationStatus(int id) {
    State& s = Current();
    // Tested before the lookup, so with the switch on even an id that was never sent answers
    // Unavailable.
    if (s.behaviour.statusUnavailable) {
        return NotificationStatus::Unavailable;
    }
    auto it = s.notifications.find(id);
    if (it == s.notifications.end()) {
        return NotificationStatus::Unknown;
    }
    // The fire time itself counts as delivered: with a fire time at tick 1000, tick 999 gives
    // Scheduled and tick 1000 gives Delivered. A delivered notification stays held until it is
    // cancelled or its id is reused.
    return Clock::Now() >= it->second.notification.fireTime ? NotificationStatus::Delivered
                                                            : NotificationStatus::Scheduled;
}

void NotificationService::CancelNotification(int id) {
    State& s = Current();
    // erase returns 0 for an id that is not held, and the file is then left untouched.
    if (s.notifications.erase(id) > 0) {
        Store(s);
    }
}

std::vector<NotificationChannel> NotificationService::Channels() {
    return Current().channels;
}

// Returns copies in ascending id order, which is the map's order and not the order of sending.
std::vector<HeldNotification> NotificationService::Notifications() {
    std::vector<HeldNotification> out;
    for (const auto& [id, held] : Current().notifications) {
        out.push_back(held);
    }
    return out;
}

std::optional<HeldNotification> NotificationService::Find(int id) {
    const State& s = Current();
    auto it = s.notifications.find(id);
    if (it == s.notifications.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::filesystem::path NotificationService::StateFile() {
    const std::filesystem::path folder = DataFolder();
    return folder.empty() ? std::filesystem::path() : folder / "notifications.json";
}

} // namespace eng::services
