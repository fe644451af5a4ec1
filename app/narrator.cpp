#include "app/narrator.h"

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
      {"player_dead"_n, "the player is down"},
      {"play_mission_accomplished"_n, "mission accomplished"},
      {"play_generic_mission_fail"_n, "mission failed"},
  };
  std::vector<Cue> table(std::begin(cues), std::end(cues));
  World* w = &world;
  world.set_message_observer([table, w, out](const GameObject&, Name message, const Value&) {
    for (const Cue& cue : table) {
      if (cue.message != message) continue;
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
