#pragma once
// Reports the screen now showing to the host, through the gateway.
#include "game/services/host_screen.h"

namespace corvane::game {

// One log line and nothing else when there is no gateway.
void report_screen_state(HostScreen screen);

}  // namespace corvane::game
