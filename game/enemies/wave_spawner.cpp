/*
 * Runs a level's enemy waves. awake() fixes the level number and the rocket allowance, and start()
 * loads the spawn points and wave limits for that level. update() then alternates between waiting
 * until few enough soldiers remain and releasing one soldier per call. When a wave has none left
 * to release, it sends at most one helicopter and one humvee, and the last wave also sends what is
 * left of both quotas.
 */
#include "game/enemies/wave_spawner.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/store/saturating.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/position_list.h"
#include "game/mission/level_layout.h"
#include "game/mission/mission_manager.h"

namespace corvane::game {

namespace {
constexpr std::string_view kSavedMissiles = "saved_missiles";
constexpr int32_t kMinWave = 2;
constexpr int32_t kMaxWave = 10;

// The list is cleared first, so a missing tagged object or component leaves max_start_pos at 0,
// which spawn_vehicle() treats as having no position. The generated count is left alone.
void take_positions(World& world, Name tag, WaveSpawner::VehicleLine& line) {
  line.positions.clear();
  GameObject* o = world.find_with_tag(tag);
  PositionList* list = o ? o->get_component<PositionList>() : nullptr;
  line.holder = Ref<PositionList>(list);
  if (list) line.positions = list->positions;
  line.max_start_pos = static_cast<int32_t>(line.positions.size());
}
}  // namespace

void WaveSpawner::describe(ComponentDescriber<WaveSpawner>& d) {
  d.field<&WaveSpawner::number_of_waves>("number_of_waves")
      .field<&WaveSpawner::enemy_soldier_prefab>("enemy_soldier_prefab")
      .field<&WaveSpawner::min_enemies>("min_enemies")
      .field<&WaveSpawner::start_positions_script>("start_positions_script")
      .field<&WaveSpawner::humvee_prefab>("humvee_prefab")
      .field<&WaveSpawner::number_of_humvees>("number_of_humvees")
      .field<&WaveSpawner::number_of_helis>("number_of_helis")
      .field<&WaveSpawner::heli_prefab>("heli_prefab")
      .field<&WaveSpawner::max_number_of_waves>("max_number_of_waves");
  // invoke_humvees() and invoke_heli() pass two of these names to invoke(), so the strings must
  // stay in step.
  d.op<&WaveSpawner::make_heli>("make_heli")
      .op<&WaveSpawner::make_humvee>("make_humvee")
      .op<&WaveSpawner::invoke_humvees>("invoke_humvees")
      .op<&WaveSpawner::invoke_heli>("invoke_heli");
}

int32_t WaveSpawner::entry(const std::vector<int32_t>& list, int32_t level) {
  return level >= 0 && level < static_cast<int32_t>(list.size()) ? list[level] : 0;
}

// The caller owns the flag, so messages sharing one silence each other: release_soldier() logs
// only the first of its two problems.
void WaveSpawner::log_once(bool& flag, const char* text) {
  if (flag) return;
  flag = true;
  log(text);
}

void WaveSpawner::awake() {
  int32_t L = process_state().level_no;
  if (L == 0) L = 1;
  level_no_ = L;
  const auto helis = static_cast<int32_t>(number_of_helis.size());
  const auto humvees = static_cast<int32_t>(number_of_humvees.size());
  // Both lists are indexed below, so both must reach this level. At level 2 each needs three
  // entries; 1 helicopter and 2 humvees there give 3 rockets.
  if (L >= 0 && L < helis && L < humvees) {
    mission_state().max_rockets = number_of_helis[L] + number_of_humvees[L];
  } else {
    mission_state().max_rockets = 3;
    log("problem is with the level number and array in enemy_spawner");
  }
  if (!Prefs::has_key(kSavedMissiles)) Prefs::set_int(kSavedMissiles, 0);
  // The HUD gets the level's own allowance, so this must run before the saved missiles are added
  // to max_rockets.
  gui_script_ = Ref<MissionHud>(enemy_links::find_hud(world()));
  if (MissionHud* gui = gui_script_.get())
    gui->set_level_rocket_allowance(mission_state().max_rockets);
  else
    log("enemy spawner::: issue in finding ingamegui script");
  mission_state().max_rockets =
      saturating_add(mission_state().max_rockets, Prefs::get_int(kSavedMissiles, 0));
}

void WaveSpawner::start() {
  can_gen_enemies_ = false;
  waves_completed_ = false;
  GameObject* env = world().find_with_tag(tags::env);
  start_positions_script = Ref<LevelLayout>(env ? env->get_component<LevelLayout>() : nullptr);
  if (LevelLayout* s = start_positions_script.get()) {
    max_start_pos_ = static_cast<int32_t>(s->array_enemy_pos.size());
  } else {
    max_start_pos_ = 0;
    log_once(no_env_logged_, "enemy_spawner: no array_start_pos on an object tagged env");
  }
  current_wave_ = 0;
  // A level without an entry gets 0 waves, and the first update() then reports the waves as
  // completed.
  max_waves_ = entry(number_of_waves, level_no_);

  take_positions(world(), tags::humvee_spawn_pos, humvees_);
  // Only the first position is random; spawn_vehicle() then walks the list in order and wraps.
  humvees_.next_pos = Random::range(0, humvees_.max_start_pos);
  take_positions(world(), tags::heli_spawn_pos, helis_);
  helis_.next_pos = Random::range(0, helis_.max_start_pos);

  if (level_no_ >= 1 && level_no_ < static_cast<int32_t>(max_number_of_waves.size())) {
    max_of_wave_ = max_number_of_waves[level_no_];
  } else {
    max_of_wave_ = Random::range(10, 15);
    log("maximum number of waves is not defined in aray");
  }
}

void WaveSpawner::update() {
  if (current_wave_ >= max_waves_) {
    // close_wave() already sets this after a last wave, but a level with 0 waves never gets there.
    if (!waves_completed_) mission_state().waves_completed = true;
    waves_completed_ = true;
    return;
  }
  if (!can_gen_enemies_) {
    // The first four waiting calls return here. The counter is not reset between waves, so later
    // waves skip this delay.
    counter_ += 1;
    if (counter_ < 5) return;
    if (world().count_with_tag(tags::enemy_soldier) > min_enemies) return;
    const int32_t n = Random::range(1, max_of_wave_);
    // A draw of 1 becomes 2 soldiers, and a draw of 12 becomes 10.
    number_to_generate_ = clamp(n, kMinWave, kMaxWave);
    start_rand_ = 0;
    can_gen_enemies_ = true;
    if (GameObject* announcer = world().find_with_tag(tags::interactive_sound))
      world().send(*announcer, "play_wave_sound"_n);
    return;
  }
  // Closing takes a call of its own: a wave of 2 uses one call to announce, two to release and one
  // to close.
  if (number_to_generate_ <= 0) {
    close_wave();
    return;
  }
  release_soldier();
}

void WaveSpawner::close_wave() {
  current_wave_ += 1;
  can_gen_enemies_ = false;
  const int32_t helis = entry(number_of_helis, level_no_);
  const int32_t humvees = entry(number_of_humvees, level_no_);
  if (helis_.generated < helis) {
    make_heli();
    // Counted whether or not a vehicle appeared, which also guarantees that the loops below end.
    helis_.generated += 1;
  }
  if (humvees_.generated < humvees) {
    make_humvee();
    humvees_.generated += 1;
  }
  if (current_wave_ >= max_waves_) {
    mission_state().waves_completed = true;
    // With 3 waves and a quota of 5, the waves send one each and this loop sends the remaining 2.
    while (humvees_.generated < humvees) {
      make_humvee();
      humvees_.generated += 1;
    }
    while (helis_.generated < helis) {
      make_heli();
      helis_.generated += 1;
    }
  }
}

void WaveSpawner::release_soldier() {
  const LevelLayout* positions = start_positions_script.get();
  const Transform* at = nullptr;
  if (positions && start_rand_ >= 0 &&
      start_rand_ < static_cast<int32_t>(positions->array_enemy_pos.size()))
    at = positions->array_enemy_pos[start_rand_].get();
  if (!at) {
    log_once(no_enemy_pos_logged_,
             "enemy_spawner: no enemy start position to release a soldier at");
  } else if (!enemy_soldier_prefab) {
    log_once(no_enemy_pos_logged_, "enemy_spawner: enemy_soldier_prefab is not set");
  } else if (GameObject* soldier = instantiate_template(world(), enemy_soldier_prefab,
                                                        at->position(), Quat::identity())) {
    // Handling the first message may remove the soldier, so the handle is checked before the
    // second one is sent.
    Ref<GameObject> guard(soldier);
    world().send(*soldier, "start_shooting"_n);
    if (guard) world().send(*soldier, "my_spawn_id"_n, Value(start_rand_));
  }
  // A soldier that could not be placed still counts as released, so the wave closes.
  number_to_generate_ -= 1;
  start_rand_ += 1;
  // Each wave begins at position 0, so 5 soldiers over 3 positions use 0, 1, 2, 0, 1.
  if (start_rand_ >= max_start_pos_) start_rand_ = 0;
}

void WaveSpawner::spawn_vehicle(const AssetRef<Template>& prefab, VehicleLine& line,
                                Name id_message, const char* missing) {
  if (!prefab) return;
  // A reference, so the increment and wrap below carry over to the line's next vehicle.
  int32_t& i = line.next_pos;
  if (i < 0 || i >= line.max_start_pos || i >= static_cast<int32_t>(line.positions.size()) ||
      !line.positions[i]) {
    log_once(line.missing_logged, missing);
    return;
  }
  const Vec3 at = line.positions[i]->position();
  if (GameObject* vehicle = instantiate_template(world(), prefab, at, Quat::identity()))
    world().send(*vehicle, id_message, Value(i));
  i += 1;
  if (i >= line.max_start_pos) i = 0;
}

void WaveSpawner::make_heli() {
  spawn_vehicle(heli_prefab, helis_, "my_spawn_id"_n,
                "enemy_spawner: no helicopter start position");
}

void WaveSpawner::make_humvee() {
  spawn_vehicle(humvee_prefab, humvees_, "set_spawn_id"_n,
                "enemy_spawner: no humvee start position");
}

void WaveSpawner::invoke_humvees() {
  humvees_.next_pos = Random::range(0, humvees_.max_start_pos);
  const int32_t n = entry(number_of_humvees, level_no_);
  // A quota of 3 schedules calls at 10, 20 and 30. They leave the generated count unchanged, so
  // close_wave() does not subtract them from its quota.
  for (int32_t i = 1; i <= n; ++i) invoke("make_humvee"_n, 10.0f * static_cast<float>(i));
}

void WaveSpawner::invoke_heli() {
  const int32_t n = entry(number_of_helis, level_no_);
  for (int32_t i = 1; i <= n; ++i) invoke("make_heli"_n, 12.0f * static_cast<float>(i));
}

CORVANE_REGISTER_COMPONENT(WaveSpawner);

}  // namespace corvane::game
