/*
 * Flies its own object to the player while looking at a given target, then clears
 * golden_bullet_running in the shared mission state and destroys itself. Nothing moves until
 * start_backing() is called; from then on update() does the work each frame and ends through
 * finish_the_camera().
 */
#include "game/weapons/kill_cam_return.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"

namespace corvane::game {

void KillCamReturn::describe(ComponentDescriber<KillCamReturn>& d) {
  d.field<&KillCamReturn::speed>("speed");
  d.op<&KillCamReturn::start_backing>("start_backing")
      .op<&KillCamReturn::finish_the_camera>("finish_the_camera");
}

void KillCamReturn::start() {
  if (GameObject* p = world().find_with_tag(tags::Player)) player_ = Ref<GameObject>(p);
}

void KillCamReturn::start_backing(Ref<GameObject> look_at) {
  going_back_ = true;
  target_ = look_at;
  if (!player_)
    if (GameObject* p = world().find_with_tag(tags::Player)) player_ = Ref<GameObject>(p);
}

void KillCamReturn::update() {
  if (!going_back_) return;
  if (GameObject* t = target_.get()) {
    const Vec3 to = t->transform().position() - transform().position();
    // Skipped when the camera is all but on the target, where the offset gives no direction to
    // look in.
    if (to.sqr_length() > 1e-8f) transform().set_rotation(Quat::look_rotation(to));
  }
  GameObject* p = player_.get();
  // No player to return to: the kill-cam ends where it is.
  if (!p) {
    finish_the_camera();
    return;
  }
  const Vec3 goal = p->transform().position();
  // At speed 300 and a frame of 0.02 s a step is 6 units: from 12 away the first leaves 6 and the
  // second lands on the player, as move_towards does not overshoot.
  const Vec3 here = move_towards(transform().position(), goal, speed * time().delta());
  transform().set_position(here);
  if ((goal - here).length() < kArriveDistance || here == goal) finish_the_camera();
}

void KillCamReturn::finish_the_camera() {
  going_back_ = false;
  mission_state().golden_bullet_running = false;
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(KillCamReturn);

}  // namespace corvane::game
