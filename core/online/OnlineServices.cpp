#include "core/online/OnlineServices.h"

#include "core/GameManager.h"

namespace rw::core {

void InstallOnlineServices(GameManager& /*root*/) {}

} // namespace rw::core
