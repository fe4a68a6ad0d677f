#pragma once
// The common ground of the local stand-ins for the hosted services.
//
// A hosted service answers later and on the main thread; the stand-ins keep that contract so
// callers are written as they would be against the real thing. Post() queues an answer for a
// number of frames ahead; the queue lives on a component of its own object ("ServiceHost",
// kept across scene changes) and is pumped in its Update, so a headless test that steps the
// engine sees answers arrive exactly as the game does. Answers still queued when the engine
// goes away are dropped, never run against a new engine.
//
// Where the stand-ins keep their files (the folders of eng::UserFolders, the one resolver the
// preference store uses too):
//   DataFolder()  what the player owns or may look at (the signed-in id, notifications, the
//                 tester-editable remote values): $XDG_DATA_HOME/runewick, else
//                 $HOME/.local/share/runewick.
//   StateFolder() what the services log (analytics lines, crash reports): $XDG_STATE_HOME/
//                 runewick, else $HOME/.local/state/runewick.
//   CacheFolder() what can be fetched again (the last remote answers): $XDG_CACHE_HOME/
//                 runewick, else $HOME/.cache/runewick.
// Each is computed at each call (tests point the variables at a fresh folder; a relative value
// is ignored) and created on demand; an empty path means neither the variable nor $HOME is
// set, and the stand-in then keeps its state in memory only.
//
// Failure switches: every stand-in has a static `Behaviour` (see each header) that tests set to
// make it fail, time out or run short of ads. ResetAll() puts every registered switch back to
// its default; so does BeginEngine() (the test harness calls it for every new engine), and a
// service first used in an engine that never called it, so one test's failures never leak into
// the next.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace eng::services {

// How a request to a stand-in ends. Timeout means no answer ever comes.
enum class Outcome { Success, Failure, Timeout };

class ServiceHost : public Component {
public:
    // Frames an answer takes unless the caller asks otherwise: enough that nothing can rely
    // on an answer inside the call that asked for it.
    static constexpr int DefaultLatencyFrames = 3;

    // The host of the running engine, created on first use.
    static ServiceHost& Get();
    // Runs fn on the main thread after `frames` frames (at least 1).
    static void Post(std::function<void()> fn, int frames = DefaultLatencyFrames);
    // Answers still waiting (for tests that want the queue drained).
    static size_t Pending();

    void Update() override;

private:
    struct Answer {
        long long dueFrame = 0;
        std::function<void()> fn;
    };
    std::vector<Answer> _answers;
    long long _frame = 0;
};

std::filesystem::path DataFolder();
std::filesystem::path StateFolder();
std::filesystem::path CacheFolder();

// Reads a whole text file; empty when it is missing or unreadable.
std::string ReadTextFile(const std::filesystem::path& file);
// Writes through a flushed temporary file and a rename, so a crash mid-write leaves the old copy.
bool WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text);
// Appends one line (a newline is added).
bool AppendLine(const std::filesystem::path& file, std::string_view line);

// Stand-ins register a reset of their test switches here (once, from a static initialiser).
void RegisterReset(std::function<void()> reset);
void ResetAll();
// Called right after an engine is built (the test harness does): every switch goes back to its
// default now, so a test may set switches before its first use of a service.
void BeginEngine();
// Resets every switch if the running engine has not been seen yet (without creating the host
// object); a stand-in calls it before it touches its own switches or state.
void NoticeEngine();

// A stand-in's state for the running engine only: a new engine starts it afresh, so one run's
// requests, listeners and records never reach the next. Noticing the engine here makes the
// switch reset of a new engine come before a test sets a switch, not after it.
template <typename State>
State& PerEngine() {
    static State state;
    static uint64_t engineSerial = 0;
    if (Engine::HasCurrent() && engineSerial != Engine::Current().Serial()) {
        state = State{};
        engineSerial = Engine::Current().Serial();
        NoticeEngine();
    }
    return state;
}

// Device facts the game reads. Network reachability is a setting so tests and players can go
// offline: the preference "Device.NetworkReachable" (1 by default) or SetNetworkReachable.
struct DeviceFacts {
    static bool NetworkReachable();
    static void SetNetworkReachable(bool reachable);
    // The device's language code ("en", "de"), from the preference "Device.Language", else
    // $LC_ALL / $LANG, else "en".
    static std::string Language();
    // The device's locale tag ("en-US"), from $LC_ALL / $LANG, else "en-US".
    static std::string Locale();
};

} // namespace eng::services
