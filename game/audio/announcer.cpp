/*
 * Turns named cues into spoken lines on one audio source. Each cue method first checks the sound
 * setting, then takes one of three routes: straight to play, through play_from when its list
 * should not overlap itself, or through generic_player, which may hold it back in a routine. Every
 * route ends in play, which notes the line on a clock of start times and lengths before deciding
 * whether it is heard. The waiting rule reads that clock and not the source, so both must stay in
 * step. A verdict silences whatever comes after it except another verdict.
 */
#include "game/audio/announcer.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"

namespace corvane::game {
namespace {
// pick returns a reference, so the empty-list case needs an object that outlives the call.
const ClipRef kNoClip;
// For cues that ignore generic_vol: at a sound volume of 0.2 they still play at 1, and only an
// exact 0 stops them.
constexpr float kFullVolume = 1;
// Long enough not to click, short enough that the next line is not blurred.
constexpr float kCutFadeSeconds = 0.08f;
}  // namespace

void Announcer::describe(ComponentDescriber<Announcer>& d) {
  d.field<&Announcer::mans_left>("mans_left")
      .field<&Announcer::dont_waste_bullet>("dont_waste_bullet")
      .field<&Announcer::golden_bullet>("golden_bullet")
      .field<&Announcer::head_shot>("head_shot")
      .field<&Announcer::kill_them_all>("kill_them_all")
      .field<&Announcer::looser>("looser")
      .field<&Announcer::mission_accom>("mission_accom")
      .field<&Announcer::open_fire>("open_fire")
      .field<&Announcer::random_military_sound>("random_military_sound")
      .field<&Announcer::request_air_support>("request_air_support")
      .field<&Announcer::shoot_for_head>("shoot_for_head")
      .field<&Announcer::try_again>("try_again")
      .field<&Announcer::try_some_time>("try_some_time")
      .field<&Announcer::under_heavy_fire>("under_heavy_fire")
      .field<&Announcer::you_are_notgood>("you_are_notgood")
      .field<&Announcer::you_not_forjob>("you_not_forjob")
      .field<&Announcer::you_are_spotted>("you_are_spotted")
      .field<&Announcer::generic_mission_fail>("generic_mission_fail")
      .field<&Announcer::spotted_sound>("spotted_sound")
      .field<&Announcer::wave_sounds>("wave_sounds")
      .field<&Announcer::barrel_blast>("barrel_blast")
      .field<&Announcer::generic_vol>("generic_vol");
  // The strings are the names cues are sent by, and several differ from the method names
  // ("play_dont_waste_bulet", "play_under_heavyfire"), so renaming a method must leave its string
  // alone.
  d.op<&Announcer::play_kill_them_all>("play_kill_them_all")
      .op<&Announcer::play_wave_sound>("play_wave_sound")
      .op<&Announcer::play_you_spotted>("play_you_spotted")
      .op<&Announcer::play_head_shot>("play_head_shot")
      .op<&Announcer::play_dont_waste_bullet>("play_dont_waste_bulet")
      .op<&Announcer::play_golden_shot>("play_golden_shot")
      .op<&Announcer::barrel_shot_sound>("barrel_shot_sound")
      .op<&Announcer::play_request_air_support>("play_request_air_support")
      .op<&Announcer::play_mission_accomplished>("play_mission_accomplished")
      .op<&Announcer::play_generic_mission_fail>("play_generic_mission_fail")
      .op<&Announcer::play_mans_left>("play_mans_left")
      .op<&Announcer::play_kill_em_all>("play_kill_em_all")
      .op<&Announcer::play_open_fire>("play_open_fire")
      .op<&Announcer::play_shoot_for_head>("play_shoot_for_head")
      .op<&Announcer::play_you_are_not_for_job>("play_youare_notforjob")
      .op<&Announcer::play_you_are_not_good>("play_youare_notgood")
      .op<&Announcer::play_try_again>("play_try_again")
      .op<&Announcer::try_some_other_time>("try_some_othertime")
      .op<&Announcer::play_looser>("play_looser")
      .op<&Announcer::play_random_military_sound>("play_random_military_sound")
      .op<&Announcer::play_under_heavy_fire>("play_under_heavyfire")
      .op<&Announcer::play_spotted_sound>("play_spotted_sound");
}
CORVANE_REGISTER_COMPONENT(Announcer);

// Taken at creation, so cues sent before the first frame find the source.
void Announcer::awake() {
  // Set in code, so a lookup by tag finds this object whatever tag its content gave it.
  game_object().set_tag(tags::interactive_sound);
  audio_player_ = Ref<AudioSource>(game_object().get_component<AudioSource>());
  if (!audio_player_) log("interactive_sound_player: no audio source on " + game_object().name());
}

// Copied once: a later change of the setting does not reach generic_vol, while sound_off reads the
// live value at each cue.
void Announcer::start() {
  generic_vol = process_state().sound_volume;
}

bool Announcer::sound_off() {
  return process_state().sound_volume == 0;
}

// The result points into the list, so it holds only while the list is unchanged. An empty list
// uses up no random draw.
const ClipRef& Announcer::pick(const ClipList& list) const {
  if (list.empty()) return kNoClip;
  return list[static_cast<size_t>(Random::range(0, static_cast<int32_t>(list.size())))];
}

// Every line a cue starts counts on the line clock at its full length, heard or not. The queue
// and the golden-bullet call read that clock, so what the mix cuts never moves a cue or changes
// a random draw, and missions play out the same whatever is heard.
void Announcer::note_line(const AudioClip& clip) {
  lines_[next_line_] = Line{world().time().unscaled_time(), clip.length()};
  // Wraps from 31 back to 0, so a 33rd line overwrites the oldest entry.
  next_line_ = (next_line_ + 1) % lines_.size();
}

bool Announcer::lines_running() const {
  const double now = world().time().unscaled_time();
  // A line of 2.5 s started at 10.0 counts until just before 12.5. All slots are checked because
  // an older, longer line can outlast a newer one; unused slots have length 0 and are skipped.
  for (const Line& line : lines_)
    if (line.length > 0 && (now - line.start) < line.length) return true;
  return false;
}

// A missing source or clip returns before the clock is touched, so such a cue never makes a later
// one wait.
void Announcer::play(const ClipRef& clip, float volume, bool audible) {
  AudioSource* source = audio_player_.get();
  if (!source || !clip) return;
  note_line(*clip);
  if (!audible || verdict_given_ || source->is_sounding(*clip)) return;
  // The fade has to come before the new one-shot starts, or it would take the new line down with
  // the old.
  source->fade_one_shots(kCutFadeSeconds);
  source->play_one_shot(clip, volume);
}

// The caller has already drawn the clip, so the draw happens even when a speaking line of the list
// keeps it silent; it then still counts on the clock.
void Announcer::play_from(const ClipList& list, const ClipRef& clip, float volume) {
  AudioSource* source = audio_player_.get();
  bool speaking = false;
  if (source)
    for (const ClipRef& line : list) speaking = speaking || (line && source->is_sounding(*line));
  play(clip, volume, !speaking);
}

// The verdict may still flip within its grace time, so a second verdict speaks too. A cue still
// waiting runs its course on the line clock but is not heard.
void Announcer::give_verdict(const ClipList& list) {
  const ClipRef& clip = pick(list);
  // Lowered only for this call, since play keeps silent while it is set. It is raised again even
  // if the list was empty and nothing played.
  verdict_given_ = false;
  play(clip, generic_vol);
  verdict_given_ = true;
}

void Announcer::generic_player(const ClipRef& clip) {
  // With no current clip there is no length to wait for, so the cue plays at once. The wait is the
  // whole length, not the remainder: a cue arriving 2 s into a 3 s line plays 3 s later, at 5 s.
  if (audio_player_ && lines_running() && !is_queued_ && current_clip_) {
    is_queued_ = true;
    queued_clip_ = clip;
    start_routine(play_queued(Ref<Announcer>(this), current_clip_->length()));
    return;
  }
  current_clip_ = clip;
  play(clip, generic_vol);
}

// Scaled time: a paused game holds the waiting cue.
Routine Announcer::play_queued(Ref<Announcer> self, float time_to_wait) {
  co_await wait_seconds(time_to_wait);
  // The announcer can be destroyed during the wait, so the reference is tested before any member
  // is used.
  if (!self) co_return;
  Announcer& me = *self;
  // Freed before playing, so the next cue can queue behind this line, whose length becomes the new
  // wait.
  me.is_queued_ = false;
  me.current_clip_ = me.queued_clip_;
  me.play(me.current_clip_, me.generic_vol);
}

// Skips the queue but records its clip as current, so a queued cue arriving during it waits this
// line's length. play_kill_em_all draws from the same list without recording it.
void Announcer::play_kill_them_all() {
  if (sound_off()) return;
  current_clip_ = pick(kill_them_all);
  play(current_clip_, generic_vol);
}

void Announcer::play_wave_sound() {
  const ClipRef& clip = pick(wave_sounds);  // drawn whether or not the sound is on
  if (sound_off()) return;
  generic_player(clip);
}

void Announcer::play_you_spotted() {
  if (!sound_off()) play_from(you_are_spotted, pick(you_are_spotted), generic_vol);
}

void Announcer::play_head_shot() {
  if (!sound_off()) generic_player(head_shot);
}

void Announcer::play_dont_waste_bullet() {
  if (!sound_off()) play_from(dont_waste_bullet, pick(dont_waste_bullet), generic_vol);
}

void Announcer::play_golden_shot() {
  if (sound_off()) return;
  AudioSource* source = audio_player_.get();
  // Silent while any line is on the clock, and the clip is drawn only when the cue goes ahead, so
  // the clock also decides whether a random number is used.
  if (source && !lines_running()) play(pick(golden_bullet), generic_vol);
}

void Announcer::barrel_shot_sound() {
  if (!sound_off()) play(barrel_blast, kFullVolume);
}

void Announcer::play_request_air_support() {
  if (!sound_off()) play(request_air_support, kFullVolume);
}

void Announcer::play_mission_accomplished() {
  if (!sound_off()) give_verdict(mission_accom);
}

void Announcer::play_generic_mission_fail() {
  if (!sound_off()) give_verdict(generic_mission_fail);
}

void Announcer::play_mans_left(int32_t men) {
  if (sound_off()) return;
  // The count is the index itself: a list of 5 covers 0 to 4 men, and an empty entry is logged
  // like a count out of range.
  if (men < 0 || static_cast<size_t>(men) >= mans_left.size() || !mans_left[men]) {
    log("check mans left array! there is a problem");
    return;
  }
  play(mans_left[men], generic_vol);
}

void Announcer::play_kill_em_all() {
  if (!sound_off()) play_from(kill_them_all, pick(kill_them_all), generic_vol);
}

void Announcer::play_open_fire() {
  if (!sound_off()) generic_player(open_fire);
}

void Announcer::play_shoot_for_head() {
  if (!sound_off()) generic_player(shoot_for_head);
}

void Announcer::play_you_are_not_for_job() {
  if (!sound_off()) generic_player(you_not_forjob);
}

void Announcer::play_you_are_not_good() {
  if (!sound_off()) generic_player(you_are_notgood);
}

void Announcer::play_try_again() {
  if (!sound_off()) generic_player(try_again);
}

void Announcer::try_some_other_time() {
  if (!sound_off()) generic_player(try_some_time);
}

void Announcer::play_looser() {
  if (!sound_off()) play(looser, kFullVolume);
}

void Announcer::play_random_military_sound() {
  if (!sound_off()) play(random_military_sound, kFullVolume);
}

void Announcer::play_under_heavy_fire() {
  if (sound_off()) return;
  generic_player(you_not_forjob);
  // Played directly, so current_clip_ is not changed here and a later queued cue does not wait by
  // this line's length.
  play(under_heavy_fire, kFullVolume);
}

void Announcer::play_spotted_sound() {
  if (sound_off()) return;
  // If this call queues the line, the direct call below does not wait for it, and the queued one
  // still follows after its wait.
  generic_player(spotted_sound);
  play(spotted_sound, kFullVolume);
}

}  // namespace corvane::game
