#pragma once
// The local stand-in for the hosted remote-configuration service. One class serves both
// configurations the game asks for: the tuning values (Tuning()) and the experiment values
// (Experiments()). Each instance has a name and its own two files:
//
//   remote_<name>.json        in DataFolder(): what the "server" holds, one JSON object of
//                             key -> value, which a player or a tester edits by hand. It is read
//                             at each fetch, so an edit between two fetches is seen by the
//                             second. A missing file is a server with nothing set; a malformed
//                             one, or one nested deeper than MaxValueDepth, is a failed fetch.
//   remote_<name>_cache.json  in CacheFolder(): the last answer fetched, kept between runs. At
//                             the first use in a run it becomes the active configuration, so
//                             reads before any answer of this run see the previous run's values
//                             (or, with no cache, the defaults). A cache left in the data folder
//                             by an older build is not read: it is a cache, the next fetch
//                             brings the values again.
//
// Reading: GetInt/GetLong/GetBool/GetString look the key up in the active configuration, then
// in the defaults given with SetDefaults, else answer the caller's default. A value of the
// wrong kind for the read (a text for GetBool that is not "true"/"false", a fraction or an
// out-of-range number for GetInt) answers the caller's default too: the service never
// guesses. GetString of a number, a boolean, an object or an array gives its JSON text, so a
// tester may write a shop entry as an object instead of a quoted string.
//
// Seeding: SetServerSeed(file) names a file of the same format that stands for what the hosted
// service publishes before anyone edits it. At each fetch, when the data folder holds no server
// file, the seed is copied there first (an info line says so); a server file that exists, a
// tester's edit or an empty object, is never touched. A missing seed is a server with nothing
// set.
//
// Fetching: Fetch() asks the server; the answer arrives through ServiceHost a few frames
// later (Behaviour::latencyFrames), on the main thread, never inside the call. Without
// network (DeviceFacts::NetworkReachable) the fetch fails. When the fetch ends:
//   - success: the answer is stored in the cache file; the tuning instance makes it active at
//     once, the experiment instance keeps it until Activate() (so its reads still see the
//     earlier run's values until then);
//   - failure or cancellation: nothing changes;
//   - timeout: no answer ever comes, the fetch stays pending.
// Then the per-call callback and every FetchCompleted listener are told how it ended and
// where its answer came from: Server after a success; after a failure Cached when an answer
// of an earlier run (or of this run) is held, else Defaults. A fetch asked while another is
// pending joins it; a timed-out fetch never answers its callback, and a later fetch asks anew.
//
// Lifetime: the instances live for the program; a new engine (or ResetAll) drops their
// in-memory state, listeners and switches, and answers still queued for the old state are
// ignored, so one test never sees another's configuration.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/services/ServiceHost.h"

namespace eng::services {

class RemoteConfigService {
public:
    // Where the active configuration comes from.
    enum class Origin { Defaults, Cached, Server };
    // How one fetch ended, as its callback and the listeners are told.
    enum class FetchEnd { Completed, Failed, Cancelled };
    // The service's account of its last fetch, read after the fetch ended.
    enum class FetchStatus { None, Success, Failure, Pending };
    enum class FailureReason { None, Error, Throttled };

    struct FetchResponse {
        FetchEnd end = FetchEnd::Failed;
        Origin origin = Origin::Defaults;
    };
    using FetchCallback = std::function<void(const FetchResponse&)>;

    // Test switches, one set per service name (tuning and experiments fail independently).
    struct Behaviour {
        // Failure: the fetch ends failed (see failure); Timeout: it never ends.
        Outcome fetch = Outcome::Success;
        // With Outcome::Failure: Error or Throttled ends it as Failed with that reason,
        // Cancelled ends it as Cancelled.
        enum class Failure { Error, Throttled, Cancelled } failure = Failure::Error;
        int latencyFrames = ServiceHost::DefaultLatencyFrames;
        int activateLatencyFrames = 1;
        double throttleSeconds = 3600; // how long a throttled service refuses
    };
    static Behaviour& BehaviourOf(std::string_view name);

    static constexpr std::string_view TuningName = "tuning";
    static constexpr std::string_view ExperimentsName = "experiments";
    // The tuning values: a fetched answer applies at once.
    static RemoteConfigService& Tuning();
    // The experiment values: a fetched answer applies when Activate() completes.
    static RemoteConfigService& Experiments();

    const std::string& Name() const { return _name; }
    std::filesystem::path RemoteFile() const;
    std::filesystem::path CacheFile() const;

    // --- configuration
    // Values used for keys the active configuration lacks (texts, read as each Get* reads).
    void SetDefaults(std::map<std::string, std::string> defaults);
    // The file that seeds a missing server file (see Seeding); empty: none.
    void SetServerSeed(std::filesystem::path seed);
    // "Remote configuration <file> seeded from <seed>" (info)
    static constexpr std::string_view SeededText = "seeded from";
    // How deep arrays and objects may nest in a value (below the answer's own object). An
    // answer nested deeper comes from no server of ours: the fetch fails with "Remote
    // configuration <file> refused: nested deeper than <n> levels" (warning), before anything
    // is kept, and a cache holding one is unreadable, so the values stay those of before.
    static constexpr int MaxValueDepth = 31;

    // --- reads of the active configuration
    int GetInt(std::string_view key, int fallback) const;
    int64_t GetLong(std::string_view key, int64_t fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    std::string GetString(std::string_view key, std::string fallback) const;
    bool HasKey(std::string_view key) const;
    // Every active key with its value as GetString gives it, in key order.
    std::vector<std::pair<std::string, std::string>> AllValues() const;
    Origin CurrentOrigin() const;

    // --- fetching
    // Asks the server for its values. callback (may be empty) runs when the fetch ends,
    // before the listeners.
    void Fetch(FetchCallback callback = {});
    int AddFetchCompleted(FetchCallback listener);
    void RemoveFetchCompleted(int id);

    FetchStatus LastFetchStatus() const;
    FailureReason LastFailureReason() const;
    // Universal time of the last successful fetch (ticks 0 when none, also from the cache).
    DateTime LastFetchTime() const;
    // Universal time until which a throttled service refuses fetches.
    DateTime ThrottledEndTime() const;

    // Makes the last fetched answer active, a frame or so later (experiment instance; on the
    // tuning instance an answer is already active). done(true) when something new became
    // active.
    void Activate(std::function<void(bool activated)> done = {});

    // Drops every instance's state, listeners and switches: what a new engine (through
    // ResetAll) does. References to the instances stay valid.
    static void ResetAllInstances();

    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;
    ~RemoteConfigService();

private:
    struct State;
    RemoteConfigService(std::string name, bool activateOnFetch);
    static RemoteConfigService& Instance(std::string_view name, bool activateOnFetch);
    State& S() const;
    void Reset();
    void FinishFetch(uint64_t generation, const Behaviour& behaviour);
    void SeedServerFileIfMissing() const;

    std::string _name;
    bool _activateOnFetch;
    mutable std::unique_ptr<State> _state;
    uint64_t _generation = 0;
};

} // namespace eng::services
