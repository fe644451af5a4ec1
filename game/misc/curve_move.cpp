/*
 * Slides the object toward the local position that awake records, which must happen before any
 * restart or update uses it. start makes the first restart and on_enable the later ones.
 */
#include "game/misc/curve_move.h"

#include "engine/runtime/world.h"
#include "game/misc/local_position.h"

namespace corvane::game {

void CurveMove::describe(ComponentDescriber<CurveMove>& d) {
  d.field<&CurveMove::curve>("curve")
      .field<&CurveMove::speed>("speed")
      .field<&CurveMove::quick_slide_on_enable>("QuickSlideOnEnable")
      .field<&CurveMove::quick_slide_distance>("quickSlideDistance")
      .field<&CurveMove::next_obj>("next_obj");
  d.op<&CurveMove::set_defined_pos>("set_defined_pos");
}
CORVANE_REGISTER_COMPONENT(CurveMove);

void CurveMove::awake() {
  target_ = local_position_of(game_object());
}

void CurveMove::on_enable() {
  if (started_) restart();
}

void CurveMove::start() {
  started_ = true;
  restart();
}

void CurveMove::restart() {
  show_all(next_obj, false);
  revealed_ = false;
  if (!quick_slide_on_enable) return;
  set_local_position_of(game_object(), local_position_of(game_object()) + quick_slide_distance);
  progress_ = 0;
}

void CurveMove::update() {
  if (progress_ >= 1) return;
  // The flag limits this to one reveal for each restart, which hides next_obj again.
  if (progress_ >= 0.4f && !revealed_) {
    revealed_ = true;
    show_all(next_obj, true);
  }
  GameObject& me = game_object();
  // The fixed step comes on top of the normal move below and ends the slide after about 40 updates
  // even if no time passes.
  if (time().time_scale() <= 0.1f) {
    progress_ += 0.025f;
    set_local_position_of(me, lerp(local_position_of(me), target_, progress_));
  }
  // The blend starts from the current place, not the first one, so each update closes part of the
  // remaining gap: at an eased value of 0.5, a gap of 200 becomes 100, then 50.
  set_local_position_of(me, lerp(local_position_of(me), target_, ease(curve, progress_)));
  progress_ += speed * time().delta();
}

// Progress is left as it is; later updates blend from the target to itself, so the element stays
// put.
void CurveMove::set_defined_pos() {
  set_local_position_of(game_object(), target_);
}

}  // namespace corvane::game
