/*
 * Passes a screen value to the gateway, and skips the report when reach returns null.
 */
#include "game/services/screen_state.h"

#include "game/services/host_gateway.h"

namespace corvane::game {

void report_screen_state(HostScreen screen) {
  if (HostGateway* bridge = HostGateway::reach("changeState")) bridge->report_screen(screen);
}

}  // namespace corvane::game
