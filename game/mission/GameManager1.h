#pragma once
// Holder of values shared between the menu and the mission scenes; no behaviour of its own.
#include "engine/runtime/registry.h"

namespace corvane::game {

class GameManager1 : public Component {
  CORVANE_COMPONENT(GameManager1)
 public:
  // Audible until the menu reads the stored volumes (a mission started directly).
  static inline float sound_volume = 1.0f;
  static inline float music_volume = 1.0f;
  // The result screen's next button asks the menu to open level selection.
  static inline bool make_weapon_selection = false;
};

}  // namespace corvane::game
