#include "game/audio/radio_chatter.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/wave_spawner.h"

namespace corvane::game {

void RadioChatter::describe(ComponentDescriber<RadioChatter>& d) {
  d.field<&RadioChatter::bg_voice_overs>("BG_VoiceOvers").field<&RadioChatter::volume>("volume");
}
CORVANE_REGISTER_COMPONENT(RadioChatter);

namespace {
// The spawner waits inactive behind the start panel, where tag lookups do not see it.
GameObject* find_tagged_including_inactive(GameObject& o, Name tag) {
  if (!o.destroyed() && o.compare_tag(tag)) return &o;
  for (GameObject* child : o.children())
    if (GameObject* found = find_tagged_including_inactive(*child, tag)) return found;
  return nullptr;
}
}  // namespace

void RadioChatter::start() {
  source_ = Ref<AudioSource>(game_object().get_component<AudioSource>());
  GameObject* holder = world().find_with_tag(tags::enemy_spawner);
  if (!holder) {
    std::vector<GameObject*> roots;
    world().roots(roots);
    for (GameObject* root : roots)
      if ((holder = find_tagged_including_inactive(*root, tags::enemy_spawner))) break;
  }
  spawner_ = Ref<WaveSpawner>(holder ? holder->get_component<WaveSpawner>() : nullptr);
  if (!spawner_) {
    log("Sounds_Manager_NEW: no enemy_spawner on an object tagged enemy_spawner; no chatter");
    idle_ = true;
  }
  is_playing_ = true;
}

void RadioChatter::update() {
  if (idle_) return;
  const WaveSpawner* spawner = spawner_.get();
  // Gone with its scene, or its waves not read yet (it starts with the start button): a
  // spawner that has not begun must not count as "all waves out".
  if (!spawner || spawner->max_waves() <= 0) return;
  if (closed_ || spawner->current_wave() == spawner->max_waves()) {
    closed_ = true;  // all waves are out: no more chatter this mission
    is_playing_ = false;
    return;
  }
  if (!is_playing_ || !process_state().voice_overs_enabled ||
      spawner->current_wave() > spawner->max_waves())
    return;
  AudioSource* source = source_.get();
  if (source && !bg_voice_overs.empty()) {
    const auto i = Random::range(0, static_cast<int32_t>(bg_voice_overs.size()));
    if (const auto& clip = bg_voice_overs[static_cast<size_t>(i)])
      source->play_one_shot(clip, volume);
  }
  start_routine(allow_after(Ref<RadioChatter>(this), kPause));
  is_playing_ = false;
}

Routine RadioChatter::allow_after(Ref<RadioChatter> self, float seconds) {
  co_await wait_seconds(seconds);
  if (self) self->is_playing_ = true;
}

}  // namespace corvane::game
