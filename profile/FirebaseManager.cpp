/*
 * Brings the service up in stages: Init starts an asynchronous dependency check, its result leads
 * to SetUp, and SetUp finds or requests a signed-in user and then reports to the completion and
 * the subscribers. Being initialised and being ready are separate: an anonymous sign-in may still
 * be running when the completion is called. Callbacks hold a handle to the manager rather than a
 * bare pointer, so a late result is dropped once the manager is gone.
 */
#include "profile/FirebaseManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rw::profile {

namespace {

struct Subscribers {
    uint64_t engineSerial = 0;
    std::map<int, FirebaseManager::StatusCallback> handlers;
    int nextId = 1;
};

Subscribers& InitializedSubscribers() {
    static Subscribers s;
    // The list is static and outlives an engine, so a changed serial discards the previous
    // engine's handlers. Ids then restart at 1 and are valid only within the engine that issued
    // them.
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = Subscribers{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

} // namespace

// Handlers run at the end of SetUp; one added after that is not called for the set-up already
// done.
int FirebaseManager::SubscribeFirebaseInitialized(StatusCallback handler) {
    Subscribers& s = InitializedSubscribers();
    const int id = s.nextId++;
    s.handlers[id] = std::move(handler);
    return id;
}

void FirebaseManager::UnsubscribeFirebaseInitialized(int id) {
    InitializedSubscribers().handlers.erase(id);
}

void FirebaseManager::Init(StatusCallback OnComplete) {
    // A call made during a check or after set-up is ignored, and its OnComplete is dropped without
    // being called.
    if (IsCheckingDependency || _isInitialized) {
        return;
    }
    IsCheckingDependency = true;
    OnInitializeComplete = std::move(OnComplete);
    eng::services::PlatformCheck::CheckAndFixDependenciesAsync(
        [self = eng::Handle<FirebaseManager>(this)](const eng::services::DependencyCheckResult& result) {
            if (self) {
                self->OnDependencyChecked(result);
            }
        });
}

void FirebaseManager::OnDependencyChecked(const eng::services::DependencyCheckResult& result) {
    dependencyStatus = result.status;
    // Cleared on every outcome, so Init can be called again after an unavailable result.
    IsCheckingDependency = false;
    if (result.faulted) {
        for (const std::string& error : result.errors) {
            eng::Log::Error(error);
        }
    }
    // The status alone decides; a faulted check only adds log lines. On this path OnUnavailable
    // runs and the completion does not.
    if (dependencyStatus != DependencyStatus::Available) {
        if (OnUnavailable) {
            OnUnavailable(dependencyStatus);
        }
        return;
    }
    SetUp();
}

void FirebaseManager::SetUp() {
    using eng::services::PlatformAuth;
    // Zero means no listener, which keeps registration to one per manager.
    if (_authListener == 0) {
        _authListener = PlatformAuth::AddStateChangedListener(
            [self = eng::Handle<FirebaseManager>(this)](const std::string& currentUserId) {
                if (self) {
                    self->AuthStateChanged(currentUserId);
                }
            });
    }
    const std::string signedIn = PlatformAuth::CurrentUserId();
    if (!signedIn.empty()) {
        user = signedIn;
        _isFirebaseReady = true;
    } else {
        eng::Log::Info(SigningInText);
        PlatformAuth::SignInAnonymouslyAsync(
            [self = eng::Handle<FirebaseManager>(this)](PlatformAuth::SignInResult outcome,
                                                        const std::string& userId, const std::string& error) {
                if (!self) {
                    return;
                }
                switch (outcome) {
                // After a cancelled or failed sign-in the user and the ready flag stay as they
                // were.
                case PlatformAuth::SignInResult::Canceled:
                    eng::Log::Error(SignInCanceledText);
                    return;
                case PlatformAuth::SignInResult::Failed:
                    eng::Log::Error(eng::Cat(SignInErrorText, error));
                    return;
                case PlatformAuth::SignInResult::Success:
                    self->user = userId;
                    self->_isFirebaseReady = true;
                    return;
                }
            });
    }
    // Marked before the completion runs, so a completion that calls Init again cannot start
    // a second set-up.
    _isInitialized = true;
    StatusCallback complete = OnInitializeComplete;
    if (complete) {
        complete(dependencyStatus);
    }
    // Copied: a handler may unsubscribe itself.
    const auto handlers = InitializedSubscribers().handlers;
    for (const auto& [id, handler] : handlers) {
        if (handler) {
            handler(dependencyStatus);
        }
    }
}

void FirebaseManager::AuthStateChanged(const std::string& currentUserId) {
    // Repeated notices for the same user are skipped, so the log shows real changes only.
    if (currentUserId == user) {
        return;
    }
    eng::Log::Info(eng::Cat(PreviousUserText, user));
    eng::Log::Info(eng::Cat(CurrentUserText, currentUserId));
    user = currentUserId;
}

void FirebaseManager::OnDestroy() {
    if (_authListener != 0) {
        eng::services::PlatformAuth::RemoveStateChangedListener(_authListener);
        _authListener = 0;
    }
}

} // namespace rw::profile
