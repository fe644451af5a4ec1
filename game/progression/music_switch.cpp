/*
 * Applies the stored music switch to the global listener volume and the two icons every frame.
 * set_music just stores the value, and the next update puts it into effect.
 */
#include "game/progression/music_switch.h"

#include "engine/audio/audio_listener.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/progress_keys.h"

namespace corvane::game {

void MusicSwitch::describe(ComponentDescriber<MusicSwitch>& d) {
  d.field<&MusicSwitch::music_on>("music_on").field<&MusicSwitch::music_off>("music_off");
  d.op<&MusicSwitch::set_music>("setMusic");
}

void MusicSwitch::awake() {
  // Music starts switched on, and a choice saved earlier is kept.
  if (!Prefs::has_key(progress_keys::music)) Prefs::set_int(progress_keys::music, 1);
}

void MusicSwitch::set_music(int32_t value) {
  Prefs::set_int(progress_keys::music, value);
}

void MusicSwitch::update() {
  const int32_t music = Prefs::get_int(progress_keys::music);
  // Other values leave both volume and icons as they were.
  if (music != 0 && music != 1) return;
  AudioListener::set_volume(music == 1 ? 1.0f : 0.0f);
  ui::set_shown(music_on, music == 1);
  ui::set_shown(music_off, music == 0);
}

CORVANE_REGISTER_COMPONENT(MusicSwitch);

}  // namespace corvane::game
