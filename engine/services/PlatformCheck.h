#pragma once
// Stand-in for the hosted platform behind the first analytics service, the crash reporter,
// the experiment values and the account services: its dependency check, and its anonymous
// sign-in.
//
// The dependency check answers through ServiceHost a few frames after it was asked, with
// "available" unless a test says otherwise (Behaviour). A check can end three ways: with a
// status (available or one of the unavailable ones), faulted (the check itself failed: the
// status is UnavailableOther and the inner errors are listed), or never (Timeout).
//
// The anonymous sign-in keeps its user in DataFolder()/"platform_auth.json", so a device that
// signed in during an earlier run is already signed in. A file that cannot be read as a user
// is moved aside as "platform_auth.json.corrupt-<n>" (logged as UnreadableText) and nobody is
// signed in until the next sign-in writes a fresh one. State-change listeners hear every
// change of the current user (a completed sign-in); they are called on the main thread.
//
// Switches and listeners belong to the running engine (a new engine resets them; ResetAll
// resets the switches). Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ServiceHost.h"

namespace eng::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

struct DependencyCheckResult {
    DependencyStatus status = DependencyStatus::Available;
    // The check itself failed; errors holds its inner errors.
    bool faulted = false;
    std::vector<std::string> errors;
};

class PlatformCheck {
public:
    struct Behaviour {
        // The answer of every check, unless `script` still holds answers.
        DependencyStatus status = DependencyStatus::Available;
        // Answers for the next checks, in order (a test can let the first check pass and the
        // second fail); each check takes one.
        std::vector<DependencyStatus> script;
        // Every check fails itself with these inner errors (status UnavailableOther).
        bool faulted = false;
        std::vector<std::string> errors;
        // Timeout: no check ever answers.
        Outcome outcome = Outcome::Success;
        int latencyFrames = ServiceHost::DefaultLatencyFrames;
    };
    static Behaviour& behaviour();

    // Checks the platform's dependencies and repairs what it can.
    static void CheckAndFixDependenciesAsync(std::function<void(const DependencyCheckResult&)> done);
    // Checks only.
    static void CheckDependenciesAsync(std::function<void(const DependencyCheckResult&)> done);
    // Checks asked for in this engine.
    static int ChecksAsked();
};

class PlatformAuth {
public:
    // "Sign-in state unreadable, moved aside as <file>: <reason>" (error)
    static constexpr std::string_view UnreadableText = "Sign-in state unreadable, moved aside as ";
    // "Sign-in state unreadable and not moved aside: <file>: <reason>" (error)
    static constexpr std::string_view UnreadableStayedText = "Sign-in state unreadable and not moved aside: ";

    enum class SignInResult { Success, Canceled, Failed };
    struct Behaviour {
        SignInResult result = SignInResult::Success;
        std::string error = "network error";
        // Timeout: the sign-in never answers.
        Outcome outcome = Outcome::Success;
        int latencyFrames = ServiceHost::DefaultLatencyFrames;
    };
    static Behaviour& behaviour();

    // The signed-in user's id; empty when nobody is signed in.
    static std::string CurrentUserId();
    // done(result, user id, error text); on success the user is kept for later runs.
    static void SignInAnonymouslyAsync(
        std::function<void(SignInResult, const std::string& userId, const std::string& error)> done);

    // Listeners hear the new current user id after each change. The id removes one.
    static int AddStateChangedListener(std::function<void(const std::string& userId)> listener);
    static void RemoveStateChangedListener(int id);

    // DataFolder()/"platform_auth.json"; empty when there is no data folder.
    static std::filesystem::path StateFile();
};

} // namespace eng::services
