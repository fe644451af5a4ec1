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
#include "game/mission/level_layout.h"
#include "game/mission/mission_manager.h"

namespace corvane::game {

namespace {
constexpr std::string_view kSavedMissiles = "saved_missiles";
constexpr int32_t kMinWave = 2;
constexpr int32_t kMaxWave = 10;

void take_positions(World& world, Name tag, Ref<Component>& holder,
                    std::vector<TransformRef>& out) {
  out.clear();
  GameObject* o = world.find_with_tag(tag);
  Component* c = o ? o->get_component("class_of_trans") : nullptr;
  holder = Ref<Component>(c);
  if (c) enemy_links::read_transform_list(*c, "trasn", out);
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
  d.op<&WaveSpawner::make_heli>("make_heli")
      .op<&WaveSpawner::make_humvee>("make_humvee")
      .op<&WaveSpawner::invoke_humvees>("invoke_humvees")
      .op<&WaveSpawner::invoke_heli>("invoke_heli");
}

int32_t WaveSpawner::entry(const std::vector<int32_t>& list, int32_t level) {
  return level >= 0 && level < static_cast<int32_t>(list.size()) ? list[level] : 0;
}

void WaveSpawner::log_once(bool& flag, const char* text) {
  if (flag) return;
  flag = true;
  log(text);
}

void WaveSpawner::awake() {
  int32_t L = process_state().level_no;
  if (L == 0) L = 1;
  level_no = L;
  const auto helis = static_cast<int32_t>(number_of_helis.size());
  const auto humvees = static_cast<int32_t>(number_of_humvees.size());
  if (L >= 0 && L < helis && L < humvees) {
    mission_state().max_rockets = number_of_helis[L] + number_of_humvees[L];
  } else {
    mission_state().max_rockets = 3;
    log("problem is with the level number and array in enemy_spawner");
  }
  if (!Prefs::has_key(kSavedMissiles)) Prefs::set_int(kSavedMissiles, 0);
  gui_script = Ref<MissionHud>(enemy_links::find_hud(world()));
  if (MissionHud* gui = gui_script.get())
    gui->set_level_rocket_allowance(mission_state().max_rockets);
  else
    log("enemy spawner::: issue in finding ingamegui script");
  mission_state().max_rockets =
      saturating_add(mission_state().max_rockets, Prefs::get_int(kSavedMissiles, 0));
}

void WaveSpawner::start() {
  can_gen_enemies = false;
  waves_completed = false;
  GameObject* env = world().find_with_tag(tags::env);
  start_positions_script = Ref<LevelLayout>(env ? env->get_component<LevelLayout>() : nullptr);
  if (LevelLayout* s = start_positions_script.get()) {
    max_start_pos = static_cast<int32_t>(s->array_enemy_pos.size());
  } else {
    max_start_pos = 0;
    log_once(no_env_logged_, "enemy_spawner: no array_start_pos on an object tagged env");
  }
  current_wave = 0;
  max_waves = entry(number_of_waves, level_no);

  take_positions(world(), tags::humvee_spawn_pos, start_pos_script, humvee_positions_);
  max_humvee_start_pos = static_cast<int32_t>(humvee_positions_.size());
  humvee_rand_pos = Random::range(0, max_humvee_start_pos);
  take_positions(world(), tags::heli_spawn_pos, heli_start_pos, heli_positions_);
  max_heli_start_pos = static_cast<int32_t>(heli_positions_.size());
  ran_heli_start_pos = Random::range(0, max_heli_start_pos);

  if (level_no >= 1 && level_no < static_cast<int32_t>(max_number_of_waves.size())) {
    max_of_wave = max_number_of_waves[level_no];
  } else {
    max_of_wave = Random::range(10, 15);
    log("maximum number of waves is not defined in aray");
  }
}

void WaveSpawner::update() {
  if (current_wave >= max_waves) {
    if (!waves_completed) mission_state().waves_completed = true;
    waves_completed = true;
    return;
  }
  if (!can_gen_enemies) {
    counter += 1;
    if (counter < 5) return;
    if (world().count_with_tag(tags::enemy_soldier) > min_enemies) return;
    const int32_t n = Random::range(1, max_of_wave);
    number_to_generate = clamp(n, kMinWave, kMaxWave);
    start_rand = 0;
    can_gen_enemies = true;
    if (GameObject* announcer = world().find_with_tag(tags::interactive_sound))
      world().send(*announcer, "play_wave_sound"_n);
    return;
  }
  if (number_to_generate <= 0) {
    close_wave();
    return;
  }
  release_soldier();
}

void WaveSpawner::close_wave() {
  current_wave += 1;
  can_gen_enemies = false;
  const int32_t helis = entry(number_of_helis, level_no);
  const int32_t humvees = entry(number_of_humvees, level_no);
  if (heli_generated < helis) {
    make_heli();
    heli_generated += 1;
  }
  if (humvee_generated < humvees) {
    make_humvee();
    humvee_generated += 1;
  }
  if (current_wave >= max_waves) {
    mission_state().waves_completed = true;
    while (humvee_generated < humvees) {
      make_humvee();
      humvee_generated += 1;
    }
    while (heli_generated < helis) {
      make_heli();
      heli_generated += 1;
    }
  }
}

void WaveSpawner::release_soldier() {
  const LevelLayout* positions = start_positions_script.get();
  const Transform* at = nullptr;
  if (positions && start_rand >= 0 &&
      start_rand < static_cast<int32_t>(positions->array_enemy_pos.size()))
    at = positions->array_enemy_pos[start_rand].get();
  if (!at) {
    log_once(no_enemy_pos_logged_,
             "enemy_spawner: no enemy start position to release a soldier at");
  } else if (!enemy_soldier_prefab) {
    log_once(no_enemy_pos_logged_, "enemy_spawner: enemy_soldier_prefab is not set");
  } else if (GameObject* soldier = instantiate_template(world(), enemy_soldier_prefab,
                                                        at->position(), Quat::identity())) {
    Ref<GameObject> guard(soldier);
    world().send(*soldier, "start_shooting"_n);
    if (guard) world().send(*soldier, "my_spawn_id"_n, Value(start_rand));
  }
  // A soldier that could not be placed still counts as released, so the wave closes.
  number_to_generate -= 1;
  start_rand += 1;
  if (start_rand >= max_start_pos) start_rand = 0;
}

void WaveSpawner::make_heli() {
  if (!heli_prefab) return;
  if (ran_heli_start_pos < 0 || ran_heli_start_pos >= max_heli_start_pos ||
      ran_heli_start_pos >= static_cast<int32_t>(heli_positions_.size()) ||
      !heli_positions_[ran_heli_start_pos]) {
    log_once(no_heli_pos_logged_, "enemy_spawner: no helicopter start position");
    return;
  }
  const Vec3 at = heli_positions_[ran_heli_start_pos]->position();
  if (GameObject* heli = instantiate_template(world(), heli_prefab, at, Quat::identity()))
    world().send(*heli, "my_spawn_id"_n, Value(ran_heli_start_pos));
  ran_heli_start_pos += 1;
  if (ran_heli_start_pos >= max_heli_start_pos) ran_heli_start_pos = 0;
}

void WaveSpawner::make_humvee() {
  if (!humvee_prefab) return;
  if (humvee_rand_pos < 0 || humvee_rand_pos >= max_humvee_start_pos ||
      humvee_rand_pos >= static_cast<int32_t>(humvee_positions_.size()) ||
      !humvee_positions_[humvee_rand_pos]) {
    log_once(no_humvee_pos_logged_, "enemy_spawner: no humvee start position");
    return;
  }
  const Vec3 at = humvee_positions_[humvee_rand_pos]->position();
  if (GameObject* humvee = instantiate_template(world(), humvee_prefab, at, Quat::identity()))
    world().send(*humvee, "set_spawn_id"_n, Value(humvee_rand_pos));
  humvee_rand_pos += 1;
  if (humvee_rand_pos >= max_humvee_start_pos) humvee_rand_pos = 0;
}

void WaveSpawner::invoke_humvees() {
  humvee_rand_pos = Random::range(0, max_humvee_start_pos);
  const int32_t n = entry(number_of_humvees, level_no);
  for (int32_t i = 1; i <= n; ++i) invoke("make_humvee"_n, 10.0f * static_cast<float>(i));
}

void WaveSpawner::invoke_heli() {
  const int32_t n = entry(number_of_helis, level_no);
  for (int32_t i = 1; i <= n; ++i) invoke("make_heli"_n, 12.0f * static_cast<float>(i));
}

CORVANE_REGISTER_COMPONENT(WaveSpawner);

}  // namespace corvane::game
