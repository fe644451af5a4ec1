/*
 * Drives a scale animation from a progress value that update raises from 0 to 1. The first start
 * and each later enable go through restart, which hides next_obj and clears the two one-shot
 * flags. With a sound playing, progress is measured against the clip's length, otherwise against
 * speed.
 */
#include "game/misc/popup_scaling.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/misc/local_position.h"

namespace corvane::game {

void PopupScaling::describe(ComponentDescriber<PopupScaling>& d) {
  d.field<&PopupScaling::curve>("curve")
      .field<&PopupScaling::speed>("speed")
      .field<&PopupScaling::quick_slide_on_enable>("QuickSlideOnEnable")
      .field<&PopupScaling::initial_scale_factor>("initial_scale_factor")
      .field<&PopupScaling::final_scale_factor>("final_scale_factor")
      .field<&PopupScaling::next_obj>("next_obj")
      .field<&PopupScaling::is_sound_depended>("is_sound_depended")
      .field<&PopupScaling::hit_sound>("hit_sound")
      .field<&PopupScaling::sound_end_effect>("sound_end_effect")
      .field<&PopupScaling::instantiate_z_pos>("instantiate_z_pos");
}
CORVANE_REGISTER_COMPONENT(PopupScaling);

void PopupScaling::on_enable() {
  // An enable that comes before start does nothing, because start does the first restart itself.
  if (started_) restart();
}

void PopupScaling::start() {
  started_ = true;
  restart();
}

void PopupScaling::set_scale(float s) {
  transform().set_local_scale({s, s, s});
}

float PopupScaling::scale() const {
  return transform().local_scale().x;
}

void PopupScaling::restart() {
  show_all(next_obj, false);
  once_ = false;
  effect_made_ = false;
  if (!quick_slide_on_enable) return;
  set_scale(initial_scale_factor);
  progress_ = 0;
  // Zero means there is no sound to follow, so update falls back to speed.
  sound_time_ = 0;
  if (is_sound_depended && process_state().sound_volume > 0 && hit_sound) {
    if (auto* source = game_object().get_component<AudioSource>()) {
      source->play_one_shot(hit_sound, 1);
      sound_time_ = hit_sound->length();
    }
  }
}

void PopupScaling::update() {
  if (progress_ >= 1) return;
  if (time().time_scale() <= 0.1f) {
    // Game time barely moves at this scale, so a fixed step per frame keeps the pop-up growing; at
    // time scale 0 it ends after 34 frames.
    progress_ += 0.03f;
    set_scale(lerp(scale(), final_scale_factor, ease(curve, progress_)));
  }
  // Blends from the current scale, not the initial one, so steps compound: from 0 towards 1, an
  // eased value of 0.5 on two passes gives 0.5, then 0.75.
  set_scale(lerp(scale(), final_scale_factor, ease(curve, progress_)));
  // Without a sound to follow, the pop-up keeps its own pace.
  if (is_sound_depended && sound_time_ > 0)
    progress_ += time().delta() / sound_time_;
  else
    progress_ += speed * time().delta();
  if (is_sound_depended && progress_ >= 0.3f && !effect_made_) {
    effect_made_ = true;
    once_ = true;
    Vec3 at = transform().position();
    if (sound_end_effect)
      instantiate_template(world(), sound_end_effect, {at.x, at.y, instantiate_z_pos},
                           Quat::identity());
  }
  if (progress_ >= 1 && !once_) {
    once_ = true;
    show_all(next_obj, true);
  }
}

}  // namespace corvane::game
