#include "game/services/screen_state.h"

#include "game/services/Constant.h"

namespace corvane::game {

void report_screen_state(ScreenState state) {
  if (Constant* bridge = Constant::reach("changeState"))
    bridge->changeState(static_cast<int32_t>(state));
}

}  // namespace corvane::game
