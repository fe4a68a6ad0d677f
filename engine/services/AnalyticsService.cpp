/*
 * Records analytics events and non-fatal crash messages, each as a JSON line in a file and as an
 * entry in memory. Both LogEvent forms and CustomEvent end in Record, which either drops the event
 * or writes its line and then appends it to the list that Sent, SentNames and CountOf read. The
 * two service objects hold only a name; their events, switches and started flags sit in one
 * per-engine State, reached through StateOf. CrashReporter shares that State but has its own gate,
 * the collection flag.
 */
#include "engine/services/AnalyticsService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/services/ServiceHost.h"

namespace eng::services {

namespace {

struct ServiceState {
    std::vector<AnalyticsEventRecord> sent;
    AnalyticsService::Behaviour behaviour;
    bool started = false;
};

struct State {
    ServiceState first;
    ServiceState second;
    bool crashCollection = false;
    std::vector<std::string> reports;
};

// Events are per run: a new engine starts from nothing, so a test never sees the last one's.
State& TheState() { return PerEngine<State>(); }

// Registration happens during static initialization, but the state is looked up only when the
// inner function runs. A reset restores the switches and leaves events, started flags, reports and
// the collection flag alone.
const bool kResetRegistered = [] {
    RegisterReset([] {
        TheState().first.behaviour = {};
        TheState().second.behaviour = {};
    });
    return true;
}();


// Chooses by address, not by name: whatever is not the object from First() gets the second state.
ServiceState& StateOf(const AnalyticsService& service) {
    return &service == &AnalyticsService::First() ? TheState().first : TheState().second;
}

// The variant's type survives in the JSON: the text "7" stays quoted, the integer becomes 7 and
// the real becomes 7.0.
nlohmann::json ToJson(const ParameterValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

} // namespace

AnalyticsService& AnalyticsService::First() {
    static AnalyticsService service("first");
    return service;
}

AnalyticsService& AnalyticsService::Second() {
    static AnalyticsService service("second");
    return service;
}

void AnalyticsService::LogEvent(std::string_view name) {
    Record({std::string(name), {}});
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<EventParameter> parameters) {
    Record({std::string(name), std::move(parameters)});
}

void AnalyticsService::CustomEvent(std::string_view name,
                                   const std::map<std::string, std::string>& parameters) {
    AnalyticsEventRecord record{std::string(name), {}};
    for (const auto& [key, value] : parameters) {
        // Values stay text even when they look like numbers: "12" is logged as "12", not 12.
        record.parameters.push_back({key, value});
    }
    Record(std::move(record));
}

// Changes only what Started() reports; Record never looks at the flag.
void AnalyticsService::Start() {
    StateOf(*this).started = true;
}

bool AnalyticsService::Started() const {
    return StateOf(*this).started;
}

AnalyticsService::Behaviour& AnalyticsService::behaviour() {
    return StateOf(*this).behaviour;
}

const std::vector<AnalyticsEventRecord>& AnalyticsService::Sent() const {
    return StateOf(*this).sent;
}

std::vector<std::string> AnalyticsService::SentNames() const {
    std::vector<std::string> names;
    for (const auto& record : Sent()) {
        names.push_back(record.name);
    }
    return names;
}

int AnalyticsService::CountOf(std::string_view name) const {
    const auto& sent = Sent();
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [name](const auto& record) { return record.name == name; }));
}

// Clears memory only, so CountOf restarts at 0 while the lines already in the file remain.
void AnalyticsService::ClearSent() {
    StateOf(*this).sent.clear();
}

std::filesystem::path AnalyticsService::LogFile() const {
    const std::filesystem::path folder = StateFolder();
    return folder.empty() ? folder : folder / ("analytics_" + _name + ".jsonl");
}

void AnalyticsService::Record(AnalyticsEventRecord record) {
    ServiceState& state = StateOf(*this);
    if (state.behaviour.unreachable) {
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = Clock::UtcNow().ToString();
    line["event"] = record.name;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& parameter : record.parameters) {
        // A repeated name overwrites: a=1 followed by a=2 leaves a single a of 2 in the line,
        // while Sent() keeps both.
        parameters[parameter.name] = ToJson(parameter.value);
    }
    line["parameters"] = std::move(parameters);
    // The file is a trace for people; losing a line (no state folder, a full disk) must not
    // change what the game does, so the result is not checked.
    AppendLine(LogFile(), line.dump());
    // The move comes last because the line is built from the record's name and parameters.
    state.sent.push_back(std::move(record));
}

void CrashReporter::SetCrashCollectionEnabled(bool enabled) {
    TheState().crashCollection = enabled;
}

bool CrashReporter::CrashCollectionEnabled() {
    return TheState().crashCollection;
}

// The services' unreachable switches have no effect here; only the collection flag decides.
void CrashReporter::RecordException(std::string_view message) {
    State& state = TheState();
    if (!state.crashCollection) {
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = Clock::UtcNow().ToString();
    line["fatal"] = false;
    line["message"] = message;
    AppendLine(ReportFile(), line.dump());
    state.reports.emplace_back(message);
}

const std::vector<std::string>& CrashReporter::Reports() {
    return TheState().reports;
}

std::filesystem::path CrashReporter::ReportFile() {
    const std::filesystem::path folder = StateFolder();
    return folder.empty() ? folder : folder / "crash_reports.jsonl";
}

} // namespace eng::services
