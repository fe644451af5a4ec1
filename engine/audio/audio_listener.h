#pragma once
// The ears of the scene. Its global volume scales every source; it is process-wide, as in
// mainstream engines, and set whether or not a listener component exists.
#include "engine/runtime/registry.h"

namespace corvane {

class AudioListener : public Component {
  CORVANE_COMPONENT(AudioListener)
 public:
  // Clamped to [0, 1].
  static void set_volume(float volume);
  static float volume();
};

}  // namespace corvane
