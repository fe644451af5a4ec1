#pragma once
// The HUD's click: plays click_sound once at full scale whatever the sound setting (the source's
// own volume and the listener still apply).
#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class ClickSound : public Component {
  CORVANE_COMPONENT_AS(ClickSound, "play_fx")
 public:
  static void describe(ComponentDescriber<ClickSound>& d);

  // Authored: content fields, in registration order.
  AssetRef<AudioClip> click_sound;

  void play_click_sound();
};

}  // namespace corvane::game
