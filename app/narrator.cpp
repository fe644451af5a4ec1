/*
 * Turns game messages into a timed commentary by installing one observer on the world. The
 * observer first handles rocket blasts, which it limits to one line per frame, then looks the
 * message up in a fixed cue table; messages found in neither are ignored. The world and the output
 * stream must outlive the observer, which keeps plain pointers to both.
 */
#include "app/narrator.h"

#include <memory>
#include <string>

#include "game/core/game_state.h"
#include "game/mission/mission_manager.h"

namespace corvane::app {

namespace {
struct Cue {
  Name message;
  const char* text;
};
}  // namespace

void narrate(World& world, std::FILE* out) {
  const Cue cues[] = {
      {"play_kill_them_all"_n, "mission started: kill them all"},
      {"play_wave_sound"_n, "a new wave is coming"},
      {"play_you_spotted"_n, nullptr},  // a soldier died
      {"play_head_shot"_n, "headshot"},
      {"play_golden_shot"_n, "kill-cam: a golden bullet for the last soldier"},
      {"barrel_shot_sound"_n, "a barrel explodes"},
      {"die_with_barrel_explosion"_n, "a soldier is caught in the barrel blast"},
      {"player_dead"_n, "the player is down"},
      {"play_mission_accomplished"_n, "mission accomplished"},
      {"play_generic_mission_fail"_n, "mission failed"},
  };
  // The observer outlives this call, so it captures a copy of the cues, not the local array.
  std::vector<Cue> table(std::begin(cues), std::end(cues));
  World* w = &world;
  const Name blast = "explode"_n;
  // Shared, because a captured plain value would be const inside the lambda. The -1 start matches
  // no frame.
  auto last_blast_frame = std::make_shared<int64_t>(-1);
  world.set_message_observer([table, w, out, blast, last_blast_frame](
                                 const GameObject&, Name message, const Value& arg) {
    // A heavy rocket sends its blast point to every soldier; one line per blast.
    if (message == blast && arg.type() == ValueType::Vec3) {
      const int64_t frame = static_cast<int64_t>(w->time().frame_count());
      if (*last_blast_frame == frame) return;
      *last_blast_frame = frame;
      std::fprintf(out, "[%6.1f s] a rocket explodes\n", w->time().time());
      std::fflush(out);
      return;
    }
    for (const Cue& cue : table) {
      if (cue.message != message) continue;
      // A cue without text is a soldier's death, whose line carries the current kill count.
      std::string text = cue.text ? cue.text
                                  : "soldier down (" +
                                        std::to_string(game::mission_state().soldier_killed) +
                                        " killed)";
      std::fprintf(out, "[%6.1f s] %s\n", w->time().time(), text.c_str());
      std::fflush(out);
      return;
    }
  });
}

}  // namespace corvane::app
