/*
 * Serves named sets of configuration values, read from a JSON file in the data folder that plays
 * the server. Fetch posts a delayed FinishFetch, which reads that file, stores the answer in the
 * cache file and either puts it in force at once or holds it until Activate. The getters look in
 * the active values first and then in the defaults. All working state sits in one State object
 * that S() builds on first use, starting from the cache, and that Reset drops. A generation
 * counter, raised by each reset, lets queued work recognise that its state is gone.
 */
#include "engine/services/RemoteConfigService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"

namespace eng::services {

using nlohmann::json;

// Everything a reset must forget, kept in one object so that dropping it is enough. Defaults,
// server seed, callbacks and listeners go with it and have to be set again.
struct RemoteConfigService::State {
    json active = json::object();
    Origin activeOrigin = Origin::Defaults;
    // Decides what a failed fetch reports as its origin: Cached when true, Defaults when false.
    bool haveStoredAnswer = false; // a cache was loaded or an answer fetched this run
    json fetched = json::object();
    // Set only for an instance that does not activate on fetch; Activate clears it.
    bool fetchedWaiting = false; // fetched but not yet active
    std::map<std::string, std::string, std::less<>> defaults;
    std::filesystem::path serverSeed;

    // At most one fetch is under way. Calls made meanwhile add their callback to the list and
    // share its answer.
    bool pending = false;
    std::vector<FetchCallback> callbacks;
    std::map<int, FetchCallback> listeners;
    int nextListener = 1;

    FetchStatus status = FetchStatus::None;
    FailureReason reason = FailureReason::None;
    DateTime lastFetchTime{};
    // UTC. Zero ticks means no throttling has been set; the value is not written to the cache, so
    // it ends with the state.
    DateTime throttledEnd{};
};

namespace {

// Kept apart from the instances, so a switch can be set for a name before its service exists.
// Entries are never erased and map nodes do not move, so a reference from BehaviourOf stays valid.
std::map<std::string, RemoteConfigService::Behaviour, std::less<>>& Behaviours() {
    static std::map<std::string, RemoteConfigService::Behaviour, std::less<>> behaviours;
    return behaviours;
}

// Instances live for the program so references handed out never dangle; a reset only
// drops their state.
std::map<std::string, std::unique_ptr<RemoteConfigService>, std::less<>>& Instances() {
    static std::map<std::string, std::unique_ptr<RemoteConfigService>, std::less<>> instances;
    return instances;
}

// A whole decimal integer, nothing else (a tester may quote numbers in the file).
template <typename T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is skipped by hand: "+12"
    // gives 12.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up, so "12px" and "3.0" are refused, as are an empty text and a
    // number too large for T.
    if (ec != std::errc() || ptr != end || begin == end) {
        return std::nullopt;
    }
    return value;
}

// Takes a JSON integer, a float without a fraction, or a quoted integer, and gives nothing when
// the value does not fit T. Nothing is rounded or clamped, so the getters can use their fallback
// instead of a distorted number.
template <typename T> std::optional<T> AsWhole(const json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared in their own type: read as int64_t, one above that type's
        // maximum would turn negative and could pass the range test. For int, 3000000000 is
        // refused here.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                return std::nullopt;
            }
            return static_cast<T>(u);
        }
        const auto i = value.get<int64_t>();
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) {
            return std::nullopt;
        }
        return static_cast<T>(i);
    }
    // 3.0 gives 3 and 2.5 is refused. The upper bound is written as minus the minimum because that
    // is a power of two and exact as a double: for int it is 2147483648, and d must be below it.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Compared as doubles: the limits of int64 are not exact there, so stay well inside.
        if (!std::isfinite(d) || d != std::floor(d) ||
            d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= -static_cast<double>(std::numeric_limits<T>::min())) {
            return std::nullopt;
        }
        return static_cast<T>(d);
    }
    if (value.is_string()) {
        return ParseWhole<T>(value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

// Accepts a JSON boolean, or the words true and false in any letter case. Numbers are not taken,
// so 1 or "1" leads to the caller's fallback.
std::optional<bool> AsBool(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // unsigned char parameter.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text == "true") {
            return true;
        }
        if (text == "false") {
            return false;
        }
    }
    return std::nullopt;
}

// A string comes back without its quotes and anything else as its JSON text: 5 gives "5", an
// object its compact dump. Null counts as no value.
std::optional<std::string> AsText(const json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

// A new engine resets every stand-in, but only once one of them notices it. Notice it before
// touching a switch or a state, or a switch a test sets first would be wiped by the reset that
// the service's own first use triggers.
void NoticeNewEngine() {
    // The static makes the registration happen once, at the first use of any instance or switch.
    static const bool registered = [] {
        RegisterReset([] { RemoteConfigService::ResetAllInstances(); });
        return true;
    }();
    (void)registered;
    static uint64_t seenSerial = 0;
    if (Engine::HasCurrent() && Engine::Current().Serial() != seenSerial) {
        // The serial is recorded before NoticeEngine is called, so a nested call arriving here
        // during the reset finds it already seen and does not start another.
        seenSerial = Engine::Current().Serial();
        NoticeEngine();
    }
}

} // namespace

RemoteConfigService::RemoteConfigService(std::string name, bool activateOnFetch)
    : _name(std::move(name)), _activateOnFetch(activateOnFetch) {}

// Defined here because destroying the held State needs its complete type, which only this source
// file has.
RemoteConfigService::~RemoteConfigService() = default;

RemoteConfigService::Behaviour& RemoteConfigService::BehaviourOf(std::string_view name) {
    NoticeNewEngine();
    auto& all = Behaviours();
    auto it = all.find(name);
    if (it == all.end()) {
        it = all.emplace(std::string(name), Behaviour{}).first;
    }
    return it->second;
}

// The first call for a name creates the instance and settles activateOnFetch; on later calls for
// that name the argument has no effect.
RemoteConfigService& RemoteConfigService::Instance(std::string_view name, bool activateOnFetch) {
    NoticeNewEngine();
    auto& all = Instances();
    auto it = all.find(name);
    if (it == all.end()) {
        std::unique_ptr<RemoteConfigService> made(
            new RemoteConfigService(std::string(name), activateOnFetch));
        it = all.emplace(std::string(name), std::move(made)).first;
    }
    return *it->second;
}

// A completed fetch changes these values at once, with no call to Activate.
RemoteConfigService& RemoteConfigService::Tuning() {
    return Instance(TuningName, true);
}

// Fetched values wait for Activate, so what the getters return does not change in the middle of a
// fetch.
RemoteConfigService& RemoteConfigService::Experiments() {
    return Instance(ExperimentsName, false);
}

void RemoteConfigService::SetServerSeed(std::filesystem::path seed) {
    S().serverSeed = std::move(seed);
}

// Copies the seed only when the server file does not exist yet, so edits made to that file
// survive. If the existence test itself fails, nothing is written.
void RemoteConfigService::SeedServerFileIfMissing() const {
    const std::filesystem::path& seed = S().serverSeed;
    const std::filesystem::path remoteFile = RemoteFile();
    std::error_code error;
    if (seed.empty() || remoteFile.empty() || std::filesystem::exists(remoteFile, error) || error) {
        return;
    }
    const std::string text = ReadTextFile(seed);
    if (text.empty()) {
        return;
    }
    // The error is not looked at here: if the folder could not be made, the write below fails and
    // logs the warning.
    std::filesystem::create_directories(remoteFile.parent_path(), error);
    if (!WriteTextFileAtomic(remoteFile, text)) {
        Log::Warning(Cat("Remote configuration ", remoteFile.string(), " could not be seeded from ", seed.string()));
        return;
    }
    Log::Info(Cat("Remote configuration ", remoteFile.string(), " ", SeededText, " ", seed.string()));
}

std::filesystem::path RemoteConfigService::RemoteFile() const {
    const std::filesystem::path folder = DataFolder();
    return folder.empty() ? folder : folder / ("remote_" + _name + ".json");
}

std::filesystem::path RemoteConfigService::CacheFile() const {
    const std::filesystem::path folder = CacheFolder();
    return folder.empty() ? folder : folder / ("remote_" + _name + "_cache.json");
}

// Switches are reset in place and instances keep their addresses, since callers may hold
// references to both.
void RemoteConfigService::ResetAllInstances() {
    for (auto& [n, behaviour] : Behaviours()) {
        behaviour = Behaviour{};
    }
    for (auto& [n, instance] : Instances()) {
        instance->Reset();
    }
}

// Callbacks still waiting for a fetch are dropped with the state and are not called.
void RemoteConfigService::Reset() {
    _state.reset();
    ++_generation; // answers queued for the dropped state find a newer generation
}

// Every access to the state that may create it comes through here. The reference holds only until
// the next reset, so code that runs callbacks must check the generation before using it again.
RemoteConfigService::State& RemoteConfigService::S() const {
    NoticeNewEngine(); // state from an earlier engine is never read
    if (_state) {
        return *_state;
    }
    _state = std::make_unique<State>();
    const std::filesystem::path cacheFile = CacheFile();
    const std::string text = cacheFile.empty() ? std::string() : ReadTextFile(cacheFile);
    if (!text.empty()) {
        // The cache wraps the answer's object in one of its own.
        std::string why;
        // FinishFetch accepts answers up to MaxValueDepth + 1 deep and the wrapper adds one level,
        // so the limit here lets a stored answer of the greatest allowed depth be read back.
        json cache = OutsideJson::Parse(text, &why, MaxValueDepth + 2);
        if (cache.is_object() && cache.contains("values") && cache["values"].is_object()) {
            _state->active = cache["values"];
            _state->activeOrigin = Origin::Cached;
            _state->haveStoredAnswer = true;
            // A missing or unusable fetch time leaves lastFetchTime at zero; the cached values are
            // used all the same.
            if (auto ticks =
                    cache.contains("fetchTime") ? AsWhole<int64_t>(cache["fetchTime"]) : std::nullopt) {
                _state->lastFetchTime = DateTime::FromTicks(*ticks);
            }
        } else {
            Log::Warning(Cat("Remote configuration cache ", cacheFile.string(), " is unreadable",
                             why.empty() ? "" : " (" + why + ")", "; starting from the defaults"));
        }
    }
    return *_state;
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    // Replaces the earlier defaults as a whole. The entries are copied by range because the two
    // maps have different comparator types; the one in State allows lookup by string_view.
    S().defaults = {defaults.begin(), defaults.end()};
}

namespace {

// The result points into active or at scratch, so the caller must keep scratch alive while using
// it. A key in active hides its default even when its value is null or of the wrong kind; the
// getter then returns the caller's fallback, not the default.
const json* Lookup(const json& active, const std::map<std::string, std::string, std::less<>>& defaults,
                   std::string_view key, json& scratch) {
    if (auto it = active.find(key); it != active.end()) {
        return &*it;
    }
    if (auto it = defaults.find(key); it != defaults.end()) {
        scratch = it->second;
        return &scratch;
    }
    return nullptr;
}

} // namespace

// An active 7, 7.0 or "7" gives 7. An absent key, or a value that is no whole int, gives the
// fallback. Defaults are strings, so they pass through the same text parsing.
int RemoteConfigService::GetInt(std::string_view key, int fallback) const {
    json scratch;
    const State& s = S();
    const json* value = Lookup(s.active, s.defaults, key, scratch);
    return value ? AsWhole<int>(*value).value_or(fallback) : fallback;
}

int64_t RemoteConfigService::GetLong(std::string_view key, int64_t fallback) const {
    json scratch;
    const State& s = S();
    const json* value = Lookup(s.active, s.defaults, key, scratch);
    return value ? AsWhole<int64_t>(*value).value_or(fallback) : fallback;
}

bool RemoteConfigService::GetBool(std::string_view key, bool fallback) const {
    json scratch;
    const State& s = S();
    const json* value = Lookup(s.active, s.defaults, key, scratch);
    return value ? AsBool(*value).value_or(fallback) : fallback;
}

// Fails over to the fallback only for an absent key or a null; numbers, booleans and objects come
// back as text.
std::string RemoteConfigService::GetString(std::string_view key, std::string fallback) const {
    json scratch;
    const State& s = S();
    const json* value = Lookup(s.active, s.defaults, key, scratch);
    if (!value) {
        return fallback;
    }
    std::optional<std::string> text = AsText(*value);
    return text ? std::move(*text) : std::move(fallback);
}

// Tells whether the key is present, not whether it converts: a key holding null counts, though the
// getters return their fallback for it.
bool RemoteConfigService::HasKey(std::string_view key) const {
    json scratch;
    const State& s = S();
    return Lookup(s.active, s.defaults, key, scratch) != nullptr;
}

// Lists the active values only, not the defaults, with null shown as an empty text.
std::vector<std::pair<std::string, std::string>> RemoteConfigService::AllValues() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& [key, value] : S().active.items()) {
        all.emplace_back(key, AsText(value).value_or(""));
    }
    return all;
}

RemoteConfigService::Origin RemoteConfigService::CurrentOrigin() const {
    return S().activeOrigin;
}

RemoteConfigService::FetchStatus RemoteConfigService::LastFetchStatus() const {
    return S().status;
}

RemoteConfigService::FailureReason RemoteConfigService::LastFailureReason() const {
    return S().reason;
}

DateTime RemoteConfigService::LastFetchTime() const {
    return S().lastFetchTime;
}

DateTime RemoteConfigService::ThrottledEndTime() const {
    return S().throttledEnd;
}

int RemoteConfigService::AddFetchCompleted(FetchCallback listener) {
    State& s = S();
    const int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoteConfigService::RemoveFetchCompleted(int id) {
    // Without a state there are no listeners, so none is created, and no cache read, just to
    // remove one.
    if (_state) {
        _state->listeners.erase(id);
    }
}

void RemoteConfigService::Fetch(FetchCallback callback) {
    State& s = S();
    if (callback) {
        s.callbacks.push_back(std::move(callback));
    }
    if (s.pending) {
        return;
    }
    s.pending = true;
    s.status = FetchStatus::Pending;
    s.reason = FailureReason::None;
    // Taken by value: the answer follows the switches as they were when the fetch began.
    const Behaviour behaviour = BehaviourOf(_name);
    if (behaviour.fetch == Outcome::Timeout) {
        // No answer ever comes: the callback is never answered, and a later fetch asks anew.
        s.callbacks.clear();
        s.pending = false;
        return;
    }
    // The bare this relies on instances living as long as the program; the generation tells
    // FinishFetch whether the state is still the one that asked.
    ServiceHost::Post([this, generation = _generation, behaviour] { FinishFetch(generation, behaviour); },
                      behaviour.latencyFrames);
}

void RemoteConfigService::FinishFetch(uint64_t generation, const Behaviour& behaviour) {
    if (generation != _generation || !_state) {
        return;
    }
    State& s = *_state;
    FetchResponse response;
    bool succeeded = false;
    // An unexpired throttle wins over the switches and the server file. With throttleSeconds at
    // 60, a fetch answered 20 seconds later fails as Throttled and does not move the end time.
    if (s.throttledEnd.ticks > 0 && Clock::UtcNow() < s.throttledEnd) {
        s.reason = FailureReason::Throttled;
    } else if (behaviour.fetch == Outcome::Failure) {
        switch (behaviour.failure) {
        case Behaviour::Failure::Throttled:
            s.reason = FailureReason::Throttled;
            s.throttledEnd = Clock::UtcNow().AddSeconds(behaviour.throttleSeconds);
            break;
        case Behaviour::Failure::Cancelled:
            // FailureReason is set to Error for a cancellation too; only response.end tells the
            // two apart.
            s.reason = FailureReason::Error;
            response.end = FetchEnd::Cancelled;
            break;
        case Behaviour::Failure::Error:
            s.reason = FailureReason::Error;
            break;
        }
    } else if (!DeviceFacts::NetworkReachable()) {
        s.reason = FailureReason::Error;
    } else {
        // Done at answer time, so a seed set after Fetch was called but before the answer still
        // counts.
        SeedServerFileIfMissing();
        const std::filesystem::path remoteFile = RemoteFile();
        const std::string text = remoteFile.empty() ? std::string() : ReadTextFile(remoteFile);
        // An answer comes from the network: one nested deeper than any value needs is refused
        // before it is kept, as a broken one is.
        std::string why;
        // Empty text counts as a server with no values, not as an error: the fetch succeeds with
        // an empty object, and once that is active every key falls to its default.
        json answer = text.empty() ? json::object() : OutsideJson::Parse(text, &why, MaxValueDepth + 1);
        if (!why.empty()) {
            Log::Warning(Cat("Remote configuration ", remoteFile.string(), " refused: ", why,
                             "; the values stay as they were"));
            s.reason = FailureReason::Error;
        } else if (!answer.is_object()) {
            // The stand-in's "server" is a hand-edited file: a broken edit is a server error.
            Log::Warning(Cat("Remote configuration ", remoteFile.string(), " is not a JSON object"));
            s.reason = FailureReason::Error;
        } else {
            succeeded = true;
            s.lastFetchTime = Clock::UtcNow();
            s.fetched = std::move(answer);
            s.haveStoredAnswer = true;
            const std::filesystem::path cacheFile = CacheFile();
            if (!cacheFile.empty()) {
                json cache = {{"fetchTime", s.lastFetchTime.ticks}, {"values", s.fetched}};
                // A failed write is only logged. The fetch still succeeds, and the values just
                // fetched remain in memory.
                if (!WriteTextFileAtomic(cacheFile, cache.dump(2))) {
                    Log::Warning(
                        Cat("Remote configuration cache ", cacheFile.string(), " could not be written"));
                }
            }
            if (_activateOnFetch) {
                // The new answer replaces the old one as a whole; a key it no longer contains goes
                // back to its default.
                s.active = s.fetched;
                s.activeOrigin = Origin::Server;
                s.fetchedWaiting = false;
            } else {
                s.fetchedWaiting = true;
            }
        }
    }
    // Cleared before any callback runs, so a callback that calls Fetch starts a new request
    // instead of joining this finished one.
    s.pending = false;
    if (succeeded) {
        s.status = FetchStatus::Success;
        s.reason = FailureReason::None;
        response.end = FetchEnd::Completed;
        response.origin = Origin::Server;
    } else {
        s.status = FetchStatus::Failure;
        if (response.end != FetchEnd::Cancelled) {
            response.end = FetchEnd::Failed;
        }
        // A failure leaves the active values untouched, and the origin says what the service has
        // to fall back on.
        response.origin = s.haveStoredAnswer ? Origin::Cached : Origin::Defaults;
    }

    // A callback or listener may fetch again, add or remove listeners, or reset the service:
    // work from copies and stop once the state this answer belongs to is gone.
    std::vector<FetchCallback> callbacks = std::move(s.callbacks);
    // A moved-from vector has unspecified contents; clearing it gives a fetch started from a
    // callback an empty list to add to.
    s.callbacks.clear();
    for (auto& callback : callbacks) {
        if (generation != _generation) {
            return;
        }
        callback(response);
    }
    if (generation != _generation || !_state) {
        return;
    }
    // Ids are collected rather than listeners, and each is looked up again before its call. A
    // listener removed during the round is therefore skipped, and one added during it first hears
    // the next fetch.
    std::vector<int> ids;
    for (const auto& [id, listener] : _state->listeners) {
        ids.push_back(id);
    }
    for (int id : ids) {
        if (generation != _generation || !_state) {
            return;
        }
        auto it = _state->listeners.find(id);
        if (it != _state->listeners.end()) {
            FetchCallback listener = it->second; // a copy: it may remove itself
            listener(response);
        }
    }
}

void RemoteConfigService::Activate(std::function<void(bool activated)> done) {
    // Makes sure a state exists before posting; without one the posted function would return early
    // and done would not be called.
    S();
    const Behaviour behaviour = BehaviourOf(_name);
    ServiceHost::Post(
        [this, generation = _generation, done = std::move(done)] {
            if (generation != _generation || !_state) {
                return;
            }
            State& s = *_state;
            // Read when the posted function runs, so a fetch that completes after the call but
            // before this point is included. A second Activate with no fetch in between reports
            // false.
            const bool activated = s.fetchedWaiting;
            if (activated) {
                s.active = s.fetched;
                s.activeOrigin = Origin::Server;
                s.fetchedWaiting = false;
            }
            // Called with false when nothing was waiting, but not at all if the service was reset
            // in the meantime.
            if (done) {
                done(activated);
            }
        },
        behaviour.activateLatencyFrames);
}

} // namespace eng::services
