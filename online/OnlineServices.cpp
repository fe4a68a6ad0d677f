/*
 * Fills the root object's start-up hooks by calling the installers of analytics, remote tuning and
 * push notifications in turn.
 */
#include "online/OnlineServices.h"

#include "core/GameManager.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "online/KorvanePushNotificationsManager.h"
#include "online/RemoteTuningPush.h"

namespace rw::core {

void InstallOnlineServices(GameManager& root) {
    InstallAnalytics(root);
    InstallRemoteTuning(root);
    InstallPushNotifications(root);
}

} // namespace rw::core
