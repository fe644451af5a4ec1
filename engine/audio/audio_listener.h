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
  // The effects bus (sources on no other bus), clamped to [0, 1]; music, voice and interface
  // sources carry their own settings' volumes.
  static void set_effects_volume(float volume);
  static float effects_volume();
};

}  // namespace corvane
