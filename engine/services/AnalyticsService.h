#pragma once
// Stand-ins for the two hosted analytics services and the crash reporter.
//
// An analytics service takes an event at once and delivers it in its own time; nothing comes
// back to the caller, so the stand-in records synchronously: each accepted event is appended
// as one JSON line to StateFolder()/"analytics_<service>.jsonl" and kept in memory (Sent())
// for tests. The two services:
//   First()   the hosted platform's analytics: named events, with or without parameters whose
//             values are text, integers or reals. The platform's dependency check
//             (PlatformCheck.h) gates its use; that rule belongs to the callers.
//   Second()  the progression analytics: named custom events with a map of text parameters.
//             The root object starts it (Start) late in its start-up; events sent before that
//             are kept and delivered as any other, as the hosted service buffers them.
//
// The crash reporter records non-fatal reports (an exception caught at the top of a frame)
// while its collection is on: a JSON line in StateFolder()/"crash_reports.jsonl" and Reports().
// Collection is off until the platform is up.
//
// Everything here belongs to the running engine: a new engine starts with no events, no
// reports, the second service not started, collection off and the switches at their defaults.
// Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::services {

using ParameterValue = std::variant<std::string, long long, double>;

struct EventParameter {
    std::string name;
    ParameterValue value;
};

struct AnalyticsEventRecord {
    std::string name;
    // In the order given; a custom event's text map arrives sorted by key.
    std::vector<EventParameter> parameters;
};

class AnalyticsService {
public:
    struct Behaviour {
        // The service cannot be reached: events are accepted and lost (no line, not kept).
        bool unreachable = false;
    };

    static AnalyticsService& First();
    static AnalyticsService& Second();

    // The first service's calls.
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::vector<EventParameter> parameters);
    // The second service's call.
    void CustomEvent(std::string_view name, const std::map<std::string, std::string>& parameters);

    void Start();
    bool Started() const;

    Behaviour& behaviour();

    // What reached the service in this engine, oldest first.
    const std::vector<AnalyticsEventRecord>& Sent() const;
    std::vector<std::string> SentNames() const;
    // How many times an event of that name reached the service.
    int CountOf(std::string_view name) const;
    void ClearSent();

    // "first" or "second".
    const std::string& Name() const { return _name; }
    // StateFolder()/"analytics_<name>.jsonl"; empty when there is no state folder.
    std::filesystem::path LogFile() const;

private:
    explicit AnalyticsService(std::string name) : _name(std::move(name)) {}
    void Record(AnalyticsEventRecord record);

    std::string _name;
};

class CrashReporter {
public:
    static void SetCrashCollectionEnabled(bool enabled);
    static bool CrashCollectionEnabled();
    // A non-fatal report; dropped while collection is off.
    static void RecordException(std::string_view message);
    static const std::vector<std::string>& Reports();
    // StateFolder()/"crash_reports.jsonl"; empty when there is no state folder.
    static std::filesystem::path ReportFile();
};

} // namespace eng::services
