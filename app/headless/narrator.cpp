/*
 * Prints a run's notable messages and scene loads as timestamped lines on a stream. narrate()
 * registers two listeners, one for messages and one for loaded scenes, and both print through
 * say(). The message listener deals with rocket blasts first, since they have a once-per-frame
 * rule of their own, and then looks the message up in a fixed table of cues. Both listeners keep
 * plain pointers to the world and the stream, so the stream has to stay open for as long as the
 * world may call them.
 */
#include "app/headless/narrator.h"

#include <memory>
#include <string>

#include "engine/scenes/scene_manager.h"
#include "game/core/game_state.h"

namespace corvane::app {

namespace {
// A null text marks the cue whose line is built when it fires, because it includes the running
// kill count.
struct Cue {
  Name message;
  const char* text;
};

void say(World& world, std::FILE* out, const std::string& text) {
  std::fprintf(out, "[%6.1f s] %s\n", world.time().unscaled_time(), text.c_str());
  // Flushed line by line so that a watcher on a pipe sees an event when it happens, not when the
  // buffer fills.
  std::fflush(out);
}

std::string scene_line(const std::string& scene) {
  if (scene == "health") return "advisory screen";
  if (scene == "main_menu") return "main menu";
  // Any other name is taken for a mission scene, with the level as the process state has it at the
  // moment of the call.
  return "mission scene \"" + scene + "\": level " + std::to_string(game::process_state().level_no);
}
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
      {"play_btn_presssed"_n, "menu: play"},
      {"mission_btn_pressed"_n, "menu: mission"},
      {"level_btn_pressed"_n, "menu: level"},
      {"start_loading"_n, "loading"},
  };
  // The observer outlives this call and cues does not, so the lambda captures a copy that it owns.
  std::vector<Cue> table(std::begin(cues), std::end(cues));
  World* w = &world;
  const Name blast = "explode"_n;
  // Shared, because a lambda that is not mutable cannot change what it captured by value, and
  // copies of the observer must agree on the frame.
  auto last_blast_frame = std::make_shared<int64_t>(-1);
  world.set_message_observer(
      [table, w, out, blast, last_blast_frame](const GameObject&, Name message, const Value& arg) {
        // A heavy rocket sends its blast point to every soldier; one line per blast.
        if (message == blast && arg.type() == ValueType::Vec3) {
          const int64_t frame = static_cast<int64_t>(w->time().frame_count());
          // Ten soldiers told of a blast in frame 500 give one line: the first message stores 500
          // and prints, the other nine return here. Two rockets bursting in the same frame share
          // that line too.
          if (*last_blast_frame == frame) return;
          *last_blast_frame = frame;
          say(*w, out, "a rocket explodes");
          return;
        }
        for (const Cue& cue : table) {
          if (cue.message != message) continue;
          // The menus also tell their tutorial of a level press, without the level.
          if (message == "level_btn_pressed"_n && arg.type() != ValueType::Int) return;
          std::string text = cue.text ? cue.text
                                      : "soldier down (" +
                                            std::to_string(game::mission_state().soldier_killed) +
                                            " killed)";
          // Missions count from 0 in the game, from 1 on screen.
          const int32_t shown_from = message == "mission_btn_pressed"_n ? 1 : 0;
          // Mission 0 reads "menu: mission 1", while level 3 stays "menu: level 3".
          if (arg.type() == ValueType::Int) text += " " + std::to_string(arg.as_int() + shown_from);
          if (arg.type() == ValueType::String) text += " \"" + std::string(arg.as_string()) + "\"";
          say(*w, out, text);
          return;
        }
      });
  SceneManager& scenes = world.system<SceneManager>();
  // The listener below hears later loads only, so a scene that is already active is announced
  // here.
  if (!scenes.active_scene_name().empty())
    say(world, out, "entered the " + scene_line(std::string(scenes.active_scene_name())));
  scenes.add_scene_loaded_listener(
      [w, out](const SceneInfo& scene) { say(*w, out, "entered the " + scene_line(scene.name)); });
}

}  // namespace corvane::app
