#pragma once
// The music on/off switch. Off mutes everything (listener volume 0), not only the music; the
// two displays show which way it stands.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class MusicSwitch : public Component {
  CORVANE_COMPONENT_AS(MusicSwitch, "MusicManager")
 public:
  static void describe(ComponentDescriber<MusicSwitch>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> music_on;
  Ref<GameObject> music_off;

  // The switch buttons pass 1 (on) or 0 (off).
  void set_music(int32_t value);

 protected:
  void awake() override;
  void update() override;
};

}  // namespace corvane::game
