#pragma once
// The mission's radio voice. Other components reach it by the tag "interactive_sound" with a
// cue message. Cues play at once ("direct"), or by the one-place queue: a queued cue that
// arrives while a line plays waits one full length of the last queued (or opening) line, then
// plays; while one waits, further queued cues play at once. With the sound volume at exactly 0
// no cue plays and nothing is queued. Empty clip lists play nothing.
//
// One line at a time: a line that starts fades out the one speaking instead of talking over
// it, and a cue whose line is already speaking is not restarted. The verdict clears the queue
// and is the last line of the mission.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/registry.h"

namespace corvane {
class AudioSource;
}

namespace corvane::game {

using ClipRef = AssetRef<AudioClip>;
using ClipList = std::vector<ClipRef>;

class Announcer : public Component {
  CORVANE_COMPONENT_AS(Announcer, "interactive_sound_player")
 public:
  static void describe(ComponentDescriber<Announcer>& d);

  // Authored: content fields, in registration order.
  ClipList mans_left;
  ClipList dont_waste_bullet;
  ClipList golden_bullet;
  ClipRef head_shot;
  ClipList kill_them_all;
  ClipRef looser;
  ClipList mission_accom;
  ClipRef open_fire;
  ClipRef random_military_sound;
  ClipRef request_air_support;
  ClipRef shoot_for_head;
  ClipRef try_again;
  ClipRef try_some_time;
  ClipRef under_heavy_fire;
  ClipRef you_are_notgood;
  ClipRef you_not_forjob;
  ClipList you_are_spotted;
  ClipList generic_mission_fail;
  ClipRef spotted_sound;
  ClipList wave_sounds;
  ClipRef barrel_blast;
  // The volume of most cues; the sound volume replaces it before the first frame.
  float generic_vol = 0.3f;

  // Cues.
  void play_kill_them_all();
  void play_wave_sound();
  void play_you_spotted();
  void play_head_shot();
  void play_dont_waste_bullet();
  void play_golden_shot();
  void barrel_shot_sound();
  void play_request_air_support();
  void play_mission_accomplished();
  void play_generic_mission_fail();
  void play_mans_left(int32_t men);
  void play_kill_em_all();
  void play_open_fire();
  void play_shoot_for_head();
  void play_you_are_not_for_job();
  void play_you_are_not_good();
  void play_try_again();
  void try_some_other_time();
  void play_looser();
  void play_random_military_sound();
  void play_under_heavy_fire();
  void play_spotted_sound();

  // The queue rule.
  void generic_player(const ClipRef& clip);

  // A cue waits to be heard (after the verdict nothing is).
  bool is_queued() const { return is_queued_ && !verdict_given_; }
  bool verdict_given() const { return verdict_given_; }

 protected:
  void awake() override;
  void start() override;

 private:
  static Routine play_queued(Ref<Announcer> self, float time_to_wait);
  static bool sound_off();
  const ClipRef& pick(const ClipList& list) const;
  void play(const ClipRef& clip, float volume, bool audible = true);
  void note_line(const AudioClip& clip);
  bool lines_running() const;
  // A direct cue from a list: nothing when one of its lines is speaking.
  void play_from(const ClipList& list, const ClipRef& clip, float volume);
  void give_verdict(const ClipList& list);

  Ref<AudioSource> audio_player_;
  struct Line {
    double start = 0;
    float length = 0;
  };
  std::array<Line, 32> lines_{};  // as many as a source keeps sounding
  size_t next_line_ = 0;
  bool is_queued_ = false;
  bool verdict_given_ = false;
  ClipRef queued_clip_;
  ClipRef current_clip_;
};

}  // namespace corvane::game
