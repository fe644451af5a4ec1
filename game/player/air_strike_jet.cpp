/*
 * Carries out one air strike from spawn to removal. start places the jet and schedules
 * make_runable; after that, update moves it toward a fixed end point and, on its first moving
 * frame, launches destroy_all_enemies. That routine works through its targets on its own timing,
 * whatever the jet's position.
 */
#include "game/player/air_strike_jet.h"

#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"

namespace corvane::game {

namespace {
constexpr float kRunSpeed = 120.0f;
constexpr float kHoldBeforeRun = 1.5f;
constexpr float kLifetime = 8.0f;
constexpr float kSoldierInterval = 0.1f;
constexpr int32_t kVehicleDamage = 1000;
// The run goes from +x to −x through the player.
const Vec3 kRunDirection{-1, 0, 0};
}  // namespace

void AirStrikeJet::describe(ComponentDescriber<AirStrikeJet>& d) {
  d.op<&AirStrikeJet::make_runable>("make_runable")
      .op<&AirStrikeJet::destroy_all_enemies>("destroy_all_enemies");
}

void AirStrikeJet::start() {
  GameObject& self = game_object();
  // Scheduled before the player lookup, so a jet that finds no player is still removed.
  world().destroy(self, kLifetime);
  GameObject* p = world().find_with_tag(tags::Player);
  if (!p) {
    log("Player not found");
    return;
  }
  player_ = Ref<GameObject>(p);
  const Vec3 at = p->transform().position();
  // Both ends are fixed now and do not follow the player. A player at x = 10 gives a start of 60
  // and an end of -140: 200 units, about 1.7 seconds of flight, which fits within the lifetime
  // after the hold.
  start_pos_ = at - kRunDirection * 50.0f;
  final_pos_ = at + kRunDirection * 150.0f;
  self.transform().set_position(start_pos_);
  self.transform().set_rotation(Quat::look_rotation(at - start_pos_));
  if (GameObject* announcer = world().find_with_tag(tags::interactive_sound))
    world().send(*announcer, "play_request_air_support"_n);
  invoke("make_runable"_n, kHoldBeforeRun);
}

void AirStrikeJet::make_runable() {
  can_move_ = true;
}

void AirStrikeJet::update() {
  if (!can_move_ || !player_) return;
  Transform& t = game_object().transform();
  t.set_position(move_towards(t.position(), final_pos_, kRunSpeed * world().time().delta()));
  if (!call_destruction_) {
    call_destruction_ = true;
    start_routine(destroy_all_enemies(), "destroy_all_enemies"_n);
  }
}

Routine AirStrikeJet::destroy_all_enemies() {
  // Handles, not pointers: soldiers may be gone by the time their turn comes.
  std::vector<Ref<GameObject>> soldiers;
  for (GameObject* s : world().find_all_with_tag(tags::enemy_soldier)) soldiers.emplace_back(s);
  for (const Ref<GameObject>& s : soldiers) {
    if (GameObject* soldier = s.get()) world().send(*soldier, "die_with_air_strike"_n);
    co_await wait_seconds(kSoldierInterval);
  }
  // Collected after the soldiers' loop, so vehicles that appeared during it are included. With 20
  // soldiers this comes about 2 seconds after the first kill message.
  std::vector<Ref<GameObject>> vehicles;
  for (GameObject* v : world().find_all_with_tag(tags::Enemy)) vehicles.emplace_back(v);
  for (const Ref<GameObject>& v : vehicles)
    if (GameObject* vehicle = v.get()) world().send(*vehicle, "damage"_n, Value(kVehicleDamage));
}

CORVANE_REGISTER_COMPONENT(AirStrikeJet);

}  // namespace corvane::game
