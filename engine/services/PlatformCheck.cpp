/*
 * Answers dependency checks and anonymous sign-ins from per-engine switches, posting each reply
 * through ServiceHost after the configured number of frames. Both public check calls end in
 * AnswerCheck, so they behave alike and share one counter and one script. The signed-in user lives
 * only in the state file: a sign-in writes it, tells the listeners and then the caller, and
 * CurrentUserId reads it back on each call. Nothing is cached in memory, so the file decides who
 * is signed in.
 */
#include "engine/services/PlatformCheck.h"

#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/UserFolders.h"

namespace eng::services {

namespace {

// One instance per engine. A reset replaces only the two switch structs; the check counter, the
// listeners and the next listener id carry on through it.
struct State {
    PlatformCheck::Behaviour check;
    PlatformAuth::Behaviour auth;
    int checksAsked = 0;
    std::map<int, std::function<void(const std::string&)>> listeners;
    int nextListenerId = 1;
};

State& TheState() { return PerEngine<State>(); }

// Runs while the program's statics are initialised, so the reset is registered before any check is
// asked. The state itself is looked up only when the reset runs.
const bool kResetRegistered = [] {
    RegisterReset([] {
        TheState().check = {};
        TheState().auth = {};
    });
    return true;
}();

// The outcome is fixed when the check is asked; only its delivery waits. A switch changed in
// between affects later checks.
void AnswerCheck(std::function<void(const DependencyCheckResult&)> done) {
    State& state = TheState();
    ++state.checksAsked;
    const PlatformCheck::Behaviour& b = state.check;
    DependencyCheckResult result;
    // A faulted check comes first and leaves the script alone, so scripted answers are still there
    // once the fault is switched off.
    if (b.faulted) {
        result.status = DependencyStatus::UnavailableOther;
        result.faulted = true;
        result.errors = b.errors;
    } else if (!b.script.empty()) {
        result.status = b.script.front();
        // The entry is used up even when the outcome below is Timeout. With a script of
        // {Available, UnavailableMissing}, the first check gets Available, the second
        // UnavailableMissing, and the third falls back to b.status.
        state.check.script.erase(state.check.script.begin());
    } else {
        result.status = b.status;
    }
    if (b.outcome == Outcome::Timeout) {
        return;
    }
    ServiceHost::Post(
        [done = std::move(done), result] {
            if (done) {
                done(result);
            }
        },
        b.latencyFrames);
}

// Gives "anon-" followed by 20 hexadecimal digits, 25 characters in all. Each digit is drawn from
// the random device, so there is no seed that would repeat ids between runs.
std::string NewUserId() {
    static const char* digits = "0123456789abcdef";
    std::uniform_int_distribution<int> pick(0, 15);
    std::random_device device;
    std::string id = "anon-";
    for (int i = 0; i < 20; ++i) {
        id += digits[pick(device)];
    }
    return id;
}

} // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration, which is then named like the catch-all
    // status.
    return "UnavailableOther";
}

PlatformCheck::Behaviour& PlatformCheck::behaviour() {
    return TheState().check;
}

void PlatformCheck::CheckAndFixDependenciesAsync(std::function<void(const DependencyCheckResult&)> done) {
    AnswerCheck(std::move(done));
}

void PlatformCheck::CheckDependenciesAsync(std::function<void(const DependencyCheckResult&)> done) {
    AnswerCheck(std::move(done));
}

int PlatformCheck::ChecksAsked() {
    return TheState().checksAsked;
}

PlatformAuth::Behaviour& PlatformAuth::behaviour() {
    return TheState().auth;
}

std::string PlatformAuth::CurrentUserId() {
    const std::filesystem::path file = StateFile();
    std::error_code ec;
    // No data folder, no file, or a failed existence test all read as nobody signed in, with
    // nothing logged or moved.
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        return {};
    }
    const std::string text = ReadTextFile(file);
    const nlohmann::json json = OutsideJson::Parse(text);
    if (json.is_object() && json.contains("userId") && json["userId"].is_string() &&
        !json["userId"].get_ref<const std::string&>().empty()) {
        return json["userId"].get<std::string>();
    }
    // A damaged file reads as nobody signed in, and the next sign-in writes a good one; the
    // damaged one is kept beside it, since the id in it may be all that ties the player to
    // an account.
    const std::string reason = text.empty() ? "the file is empty or cannot be read" : "no user id in it";
    const std::filesystem::path aside = UserFolders::MoveAside(file);
    if (aside.empty()) {
        Log::Error(Cat(UnreadableStayedText, file.string(), ": ", reason));
    } else {
        Log::Error(Cat(UnreadableText, aside.string(), ": ", reason));
    }
    return {};
}

void PlatformAuth::SignInAnonymouslyAsync(
    std::function<void(SignInResult, const std::string& userId, const std::string& error)> done) {
    // Copied, so the reply follows the switches as they stood at the request, however they change
    // before it is delivered.
    const Behaviour b = TheState().auth;
    if (b.outcome == Outcome::Timeout) {
        return;
    }
    ServiceHost::Post(
        [done = std::move(done), b] {
            std::string userId;
            if (b.result == SignInResult::Success) {
                CurrentUserId(); // a damaged file is moved aside, not overwritten unseen
                // A success makes a new user even when one is already signed in; the old id in the
                // file is replaced. The file is written before the listeners run, so a listener
                // that asks for the current user reads it from there.
                userId = NewUserId();
                WriteTextFileAtomic(StateFile(), nlohmann::json{{"userId", userId}}.dump());
                // Copied: a listener may remove itself.
                const auto listeners = TheState().listeners;
                // Listeners run in the order they were added, since ids only grow, and before the
                // caller's done. Because the round works on a copy, a listener removed by an
                // earlier one is still called this time, and one added during the round waits for
                // the next change.
                for (const auto& [id, listener] : listeners) {
                    if (listener) {
                        listener(userId);
                    }
                }
            }
            if (done) {
                // The error text goes out only with Failed; a cancelled sign-in gives an empty id
                // and an empty error.
                done(b.result, userId, b.result == SignInResult::Failed ? b.error : std::string());
            }
        },
        b.latencyFrames);
}

int PlatformAuth::AddStateChangedListener(std::function<void(const std::string& userId)> listener) {
    State& state = TheState();
    // Ids start at 1 and are not reused within an engine, so an old id cannot remove a newer
    // listener.
    const int id = state.nextListenerId++;
    state.listeners[id] = std::move(listener);
    return id;
}

void PlatformAuth::RemoveStateChangedListener(int id) {
    TheState().listeners.erase(id);
}

std::filesystem::path PlatformAuth::StateFile() {
    const std::filesystem::path folder = DataFolder();
    return folder.empty() ? folder : folder / "platform_auth.json";
}

} // namespace eng::services
