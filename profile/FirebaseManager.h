#pragma once
// The account-services component of the root object (GameManager::firebaseManager). Init
// runs the hosted platform's dependency check; once the platform is available it signs the
// device in anonymously and reports to the root object, whose completion starts analytics.
//
// Life cycle: not initialised -> checking (Init) -> initialised when the platform is
// available, else back to not initialised (a later Init checks again). While a check runs or
// once initialised, Init does nothing and drops the new completion. The completion runs
// without waiting for the sign-in, so IsFirebaseReady() may still be false inside it.
//
// Answers of the platform hold this component weakly: one that arrives after the component
// went away is dropped.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/PlatformCheck.h"

namespace rw::profile {

class FirebaseManager : public eng::Component {
public:
    using DependencyStatus = eng::services::DependencyStatus;
    using StatusCallback = std::function<void(DependencyStatus)>;

    // The document collection of deletion requests.
    static constexpr std::string_view ACC_DELETION_KEY = "acc_deletion";
    static constexpr std::string_view SigningInText = "Signing in anonymously";
    static constexpr std::string_view SignInCanceledText = "Sign in was canceled.";
    static constexpr std::string_view SignInErrorText = "Sign in encountered an error: ";
    static constexpr std::string_view PreviousUserText = "Previous UserId : ";
    static constexpr std::string_view CurrentUserText = "Current UserId : ";

    void Init(StatusCallback OnComplete);

    bool hasInitialized() const { return _isInitialized; }
    // A user is signed in.
    bool IsFirebaseReady() const { return _isFirebaseReady; }

    // Raised at the end of a successful set-up. Subscriptions belong to the running engine.
    static int SubscribeFirebaseInitialized(StatusCallback handler);
    static void UnsubscribeFirebaseInitialized(int id);

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool IsCheckingDependency = false;
    // The anonymous user's id; empty for none.
    std::string user;

    // Told when a check ends with the platform unavailable, so that what waits on the
    // platform (the experiment values, and through them the consent window) can go on
    // without it. The completion of Init is never called in that case.
    StatusCallback OnUnavailable;

protected:
    void OnDestroy() override;

private:
    void OnDependencyChecked(const eng::services::DependencyCheckResult& result);
    void SetUp();
    void AuthStateChanged(const std::string& currentUserId);

    StatusCallback OnInitializeComplete;
    bool _isInitialized = false;
    bool _isFirebaseReady = false;
    int _authListener = 0;
};

} // namespace rw::profile
