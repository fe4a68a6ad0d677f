/*
 * Installs analytics, remote tuning and push notifications on the given root object, in that
 * order, with one call.
 */
#include "core/online/OnlineServices.h"

#include "core/GameManager.h"
#include "core/online/KorvaneAnalyticsWrapper.h"
#include "core/online/KorvanePushNotificationsManager.h"
#include "core/online/RemoteTuningPush.h"

namespace rw::core {

void InstallOnlineServices(GameManager& root) {
    InstallAnalytics(root);
    InstallRemoteTuning(root);
    InstallPushNotifications(root);
}

} // namespace rw::core
