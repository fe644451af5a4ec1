#pragma once
// Pop-up for a panel: grows from initial_scale_factor to final_scale_factor along an easing
// curve, then reveals next_obj. A sound-dependent pop-up plays hit_sound and lasts as long as
// the sound; at 30% it creates its end effect, and then it does not reveal next_obj.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/registry.h"
#include "game/core/templates.h"

namespace corvane::game {

class PopupScaling : public Component {
  CORVANE_COMPONENT_AS(PopupScaling, "popup_scaling")
 public:
  static void describe(ComponentDescriber<PopupScaling>& d);

  // Authored: content fields, in registration order.
  Curve curve;
  float speed = 1;
  bool quick_slide_on_enable = true;
  float initial_scale_factor = 0;
  float final_scale_factor = 1;
  std::vector<Ref<GameObject>> next_obj;
  bool is_sound_depended = false;
  AssetRef<AudioClip> hit_sound;
  TemplateRef sound_end_effect;
  float instantiate_z_pos = -22;

  float progress() const { return progress_; }

 protected:
  void on_enable() override;
  void start() override;
  void update() override;

 private:
  void restart();
  void set_scale(float s);
  float scale() const;
  float progress_ = 0;
  float sound_time_ = 0;
  bool once_ = false;
  bool effect_made_ = false;
  bool started_ = false;
};

}  // namespace corvane::game
