/*
 * Flies a helicopter to a hover point, turns it to the player and then switches on its gun. start
 * picks the point, and update runs the phases in order through flying_ and need_rotation_. Damage
 * of every kind goes through hull_, and destroyed counts the loss and removes the object.
 */
#include "game/enemies/heli_controller.h"

#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/position_list.h"

namespace corvane::game {

namespace {
constexpr float kSpeed = 8;         // units per second of game time
constexpr float kFlyTurn = 0.03f;   // rotation blend per frame while flying
constexpr float kFaceTurn = 0.06f;  // rotation blend per frame while turning to the player
constexpr float kArrival = 20;      // hover point reached within this distance
// Counted in flying frames, so the flight lasts at least seven even when it starts beside the
// point.
constexpr int32_t kFirstArrivalCheck = 7;
// A cosine: 0.95 is about 18 degrees off the player.
constexpr float kFacingDot = 0.95f;
}  // namespace

void HeliController::describe(ComponentDescriber<HeliController>& d) {
  d.field<&HeliController::weapon>("weapon").field<&HeliController::air_strike_explosion>(
      "air_strike_explosion");
  d.op<&HeliController::set_spawn_id>("my_spawn_id")
      .op<&HeliController::damage>("damage")
      .op<&HeliController::gun_hit>("damage_is")
      .op<&HeliController::explode>("explode");
}

void HeliController::start() {
  if (GameObject* p = world().find_with_tag(tags::Player))
    player_ = TransformRef(Ref<GameObject>(p));
  else
    log("heli_controller: no object tagged Player");
  std::vector<TransformRef> points;
  if (GameObject* holder = world().find_with_tag(tags::heli_dest_pos))
    if (const PositionList* list = holder->get_component<PositionList>()) points = list->positions;
  const auto count = static_cast<int32_t>(points.size());
  if (count == 0) {
    log("heli_controller: no hover points (heli_dest_pos); hovering where it is");
  } else {
    // A spawn id that fits the list picks the point, otherwise one is drawn: with three points, 0
    // to 2 are kept and 3 is redrawn.
    if (my_pos_id_ < 0 || my_pos_id_ >= count) my_pos_id_ = Random::range(0, count);
    temp_target_ = points[my_pos_id_];
  }
  hull_.refill(kHealth);
  flying_ = count > 0;
}

// Turns by a share of the remaining angle on each call: at 0.06, 50 degrees off becomes 47. A
// point at the helicopter's own position gives no direction and is skipped.
void HeliController::turn_toward(const Vec3& point, float factor) {
  const Vec3 d = point - transform().position();
  if (d.sqr_length() < 1e-8f) return;
  transform().set_rotation(slerp(transform().rotation(), Quat::look_rotation(d), factor));
}

void HeliController::update() {
  if (hull_.destroyed()) return;
  if (flying_) {
    const Transform* target = temp_target_.get();
    if (!target) {
      flying_ = false;
      return;
    }
    turn_toward(target->position(), kFlyTurn);
    // Moves along its nose, not straight at the point, so the path curves as the turn catches up.
    transform().set_position(transform().position() +
                             transform().forward() * (kSpeed * time().delta()));
    need_rotation_ = true;
    counter_ += 1;
    if (counter_ >= kFirstArrivalCheck &&
        distance(transform().position(), target->position()) < kArrival)
      flying_ = false;
    return;
  }
  if (!need_rotation_) return;
  const Transform* p = player_.get();
  if (!p) return;
  turn_toward(p->position(), kFaceTurn);
  Vec3 to_player = p->position() - transform().position();
  if (to_player.sqr_length() < 1e-8f) return;
  to_player = to_player.normalized();
  if (dot(transform().forward(), to_player) > kFacingDot) {
    // The blend only ever nears the player's direction, so the last part is snapped. Clearing
    // need_rotation_ ends the turning and keeps start_firing from being sent again on later
    // frames.
    transform().set_rotation(Quat::look_rotation(to_player));
    need_rotation_ = false;
    if (GameObject* gun = weapon.get()) send(*gun, "start_firing"_n);
  }
}

void HeliController::damage(int32_t amount) {
  if (hull_.damage(amount)) destroyed(true);
}

void HeliController::gun_hit(float amount) {
  if (hull_.gun_hit(amount)) destroyed(true);
}

void HeliController::explode() {
  if (hull_.explode()) destroyed(false);
}

// Adds to the count on each call, so the callers enter only when hull_ reports that the hit
// brought it down. explode passes false and shows no effect.
void HeliController::destroyed(bool with_effect) {
  mission_state().heli_destroyed += 1;
  if (with_effect) enemy_links::spawn_effect(world(), air_strike_explosion, transform().position());
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(HeliController);

}  // namespace corvane::game
