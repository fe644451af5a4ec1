/*
 * Renders the sounding voices of a world into 16-bit stereo, one stretch of the audio clock per
 * call, and measures the result. mix_until gathers the voices, sorts them, sums them as floats
 * into left_, right_ and stem_, then limits the sum into pcm_. The duck level, the limiter
 * envelope and each voice's Doppler offset carry over from call to call, so stretches follow each
 * other in clock order and join without a jump. report() works from pcm_ and from counters that
 * fill only when everything is kept.
 */
#include "engine/audio/soft_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane {
namespace {

constexpr double kPiD = 3.14159265358979323846;
// Integer division makes this 1102 frames, a hair under 50 ms; report() multiplies by the same
// constant, so its seconds stay exact.
constexpr int kWindow = SoftMixer::kRate / 20;  // 50 ms, for the silence measure
constexpr double kSilentMeanSquare = 1e-5;      // -50 dBFS
constexpr float kDuckedGain = 0.35f;            // about -9 dB under a voice
// A full swing from 1 to 0 would take 0.25 s. The real one, 1 to 0.35, takes 0.65 * 5512.5, about
// 3583 samples or 0.16 s.
constexpr float kDuckPerSample = 1.0f / (0.25f * SoftMixer::kRate);
constexpr float kReferenceDistance = 8;  // full level within this distance
constexpr float kSpeedOfSound = 343;     // units are metres

enum class Bus : uint8_t { Effects, Music, Voice, Radio, Ui };

// The match is exact and case-sensitive. What falls through to effects also takes the effects
// volume and counts as sound in the silence measure.
Bus bus_of(const AudioSource& s) {
  if (s.bus == "music") return Bus::Music;
  if (s.bus == "voice") return Bus::Voice;
  if (s.bus == "radio") return Bus::Radio;
  if (s.bus == "ui") return Bus::Ui;
  return Bus::Effects;
}

float ceiling() {
  // A hair under the ceiling, so rounding to 16 bits cannot pass it.
  return static_cast<float>(std::pow(10.0, SoftMixer::kCeilingDbfs / 20)) * 0.999f;
}

// Reads the first channel only, interpolating between neighbouring frames: at 10.25 it gives frame
// 10 plus a quarter of the step to frame 11. Past the end it returns 0, and the last frame slopes
// toward 0. `seconds` must not be negative, as it becomes an unsigned index.
float clip_sample(const AudioClip& clip, double seconds) {
  const auto& s = clip.samples();
  const int ch = clip.channels();
  if (ch <= 0) return 0;
  // From the samples held: a clip whose file went bad plays as silence.
  const size_t frames = s.size() / static_cast<size_t>(ch);
  if (frames == 0) return 0;
  const double at = seconds * clip.frequency();
  const size_t i = static_cast<size_t>(at);
  if (i >= frames) return 0;
  const float frac = static_cast<float>(at - static_cast<double>(i));
  const float a = s[i * static_cast<size_t>(ch)];
  const float b = i + 1 < frames ? s[(i + 1) * static_cast<size_t>(ch)] : 0.0f;
  return (a + (b - a) * frac) / 32768.0f;
}

// ITU-R BS.1770 K-weighting: a high shelf, then a high-pass, as two biquads.
struct Biquad {
  // z1 and z2 are the filter's memory, so each channel needs its own pair of filters, fed in
  // sample order.
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double operator()(double x) {
    const double y = b0 * x + z1;
    // z1 must be updated first, since it needs the z2 of the previous sample.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The coefficients are worked out from the sample rate, so the curve holds at 22050 Hz too. All
// are divided by a0, which the filter then takes as 1; z1 and z2 keep their zero defaults.
Biquad shelf(double rate) {
  const double g = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
  const double a = std::pow(10.0, g / 40), w = 2 * kPiD * fc / rate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w), sa = 2 * std::sqrt(a) * alpha;
  const double a0 = (a + 1) - (a - 1) * c + sa;
  return {a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
          a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
          ((a + 1) - (a - 1) * c - sa) / a0};
}

Biquad high_pass(double rate) {
  const double q = 0.5003270373238773, fc = 38.13547087602444;
  const double w = 2 * kPiD * fc / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  const double a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Filters each channel, adds the squared outputs per frame, averages them over overlapping blocks
// and gates the blocks twice. Returns -120 for silence or for a mix shorter than one block.
double integrated_lufs(const std::vector<int16_t>& pcm) {
  const size_t frames = pcm.size() / 2;
  std::vector<double> sq(frames, 0);
  for (int ch = 0; ch < 2; ++ch) {
    Biquad s = shelf(SoftMixer::kRate), h = high_pass(SoftMixer::kRate);
    for (size_t i = 0; i < frames; ++i) {
      const double y = h(s(pcm[i * 2 + static_cast<size_t>(ch)] / 32768.0));
      sq[i] += y * y;
    }
  }
  // Blocks of 400 ms (8820 frames) start every 100 ms (2205 frames), so neighbours share three
  // quarters of their frames.
  const size_t block = SoftMixer::kRate * 4 / 10, step = SoftMixer::kRate / 10;
  std::vector<double> blocks;
  // With running sums, a block's energy is one subtraction instead of 8820 additions.
  std::vector<double> prefix(frames + 1, 0);
  for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + sq[i];
  for (size_t at = 0; at + block <= frames; at += step)
    blocks.push_back((prefix[at + block] - prefix[at]) / static_cast<double>(block));
  // The floor of 1e-12 keeps log10 away from zero.
  auto loudness = [](double z) { return -0.691 + 10 * std::log10(std::max(z, 1e-12)); };
  auto gated_mean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double z : blocks)
      if (loudness(z) > gate) sum += z, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = gated_mean(-70);
  if (absolute <= 0) return -120;
  // The second gate sits 10 below the loudness of the blocks that passed -70: if those average
  // -20, blocks at or under -30 drop out, so pauses do not pull the figure down.
  const double relative = gated_mean(loudness(absolute) - 10);
  return relative > 0 ? loudness(relative) : -120;
}

}  // namespace

SoftMixer::SoftMixer(MixKeeps keeps) : keeps_(keeps) {
  playing_.reserve(256);
  if (keeps_ == MixKeeps::LastStretch) {
    pcm_.reserve(static_cast<size_t>(kRate) * 2 / 4);  // a quarter second before it grows
    return;
  }
  pcm_.reserve(static_cast<size_t>(kRate) * 2 * 300);  // five minutes before it grows
  stem_energy_.reserve(20 * 600);
  seen_lines_.reserve(512);
  listeners_.reserve(4);
}

// Counts a line once, at the first stretch whose start finds it sounding; seen_lines_ keeps later
// stretches from counting it again. Only one-shots count, and lines already fading out are left
// out on both sides of an overlap.
void SoftMixer::count_voice_lines(const std::vector<AudioSource*>& sources, double t) {
  for (const AudioSource* src : sources) {
    if (bus_of(*src) != Bus::Voice || !src->is_active_and_enabled() || src->paused_) continue;
    for (const auto& v : src->one_shots_) {
      if (!src->sounding(v, t) || v.fade_start >= 0) continue;
      if (std::find(seen_lines_.begin(), seen_lines_.end(), v.id) != seen_lines_.end()) continue;
      seen_lines_.push_back(v.id);
      ++lines_;
      for (const auto& other : src->one_shots_)
        if (other.id != v.id && other.fade_start < 0 && src->sounding(other, t)) {
          // One overlap per new line, however many others are speaking.
          ++overlaps_;
          break;
        }
    }
  }
}

// Moves forward only; a time already mixed past has no effect.
void SoftMixer::skip_to(double seconds) {
  mixed_until_ = std::max(mixed_until_, seconds);
}

void SoftMixer::mix_until(World& world, const std::vector<AudioSource*>& sources, double until) {
  const bool figures = keeps_ == MixKeeps::Everything;
  // Cleared before the early return below, so a call that adds no frames also leaves an empty last
  // stretch instead of repeating the old one.
  if (!figures) pcm_.clear();
  stretch_begin_ = pcm_.size();
  voices_mixed_ = 0;
  // Both ends round on the absolute clock, so no frame is lost or doubled between calls: mixing to
  // 0.033 s and then to 0.066 s gives 728 and then 727 frames.
  const int64_t first = std::llround(mixed_until_ * kRate);
  const int64_t last = std::llround(until * kRate);
  // mixed_until_ stays put here, so steps shorter than a frame add up until one is due.
  if (last <= first) return;
  mixed_until_ = until;
  const size_t n = static_cast<size_t>(last - first);
  left_.assign(n, 0);
  right_.assign(n, 0);
  stem_.assign(n, 0);
  const double t0 = static_cast<double>(first) / kRate;
  if (figures) count_voice_lines(sources, t0);

  // The first active listener is the ear; with none, these defaults stand.
  Vec3 ear{}, ear_right = Vec3::right();
  listeners_.clear();
  world.find_objects_of_type<AudioListener>(listeners_);
  for (const AudioListener* l : listeners_)
    if (l->is_active_and_enabled()) {
      ear = l->transform().position();
      ear_right = l->transform().right();
      break;
    }

  // Every voice that sounds in this stretch, newest first within its clip, for the cap.
  playing_.clear();
  bool voice_speaking = false;
  for (const AudioSource* src : sources) {
    if (!src->is_active_and_enabled() || src->paused_) continue;
    // The stored pointers lead into the source's own voices, so they hold for this call only;
    // playing_ is refilled on the next.
    auto add = [&](AudioSource::Voice& v) {
      if (!v.clip || !src->sounding(v, t0)) return;
      playing_.push_back({src, &v, v.base_time});
      const Bus bus = bus_of(*src);
      // A line that is fading out no longer holds the music down.
      if ((bus == Bus::Voice || bus == Bus::Radio) && v.fade_start < 0) voice_speaking = true;
    };
    if (src->has_main_) add(src->main_);
    for (auto& v : src->one_shots_) add(v);
  }
  // By clip name, not address: the order of the sums, and so every rounding, is the same in
  // every run.
  std::sort(playing_.begin(), playing_.end(), [](const Playing& a, const Playing& b) {
    const auto* va = static_cast<const AudioSource::Voice*>(a.voice);
    const auto* vb = static_cast<const AudioSource::Voice*>(b.voice);
    if (const int by_name = va->clip->asset_name().compare(vb->clip->asset_name()); by_name != 0)
      return by_name < 0;
    if (a.started != b.started) return a.started > b.started;
    return va->id > vb->id;
  });

  const float master = AudioListener::volume();
  const float duck_target = voice_speaking ? kDuckedGain : 1.0f;
  const void* clip_before = nullptr;
  int rank = 0;
  for (const Playing& p : playing_) {
    auto& v = *static_cast<AudioSource::Voice*>(p.voice);
    // Relies on the sort, which puts voices of one clip side by side, newest first. With six of
    // them, ranks 0 to 3 play and the two oldest are skipped.
    rank = v.clip.get() == clip_before ? rank + 1 : 0;
    clip_before = v.clip.get();
    if (rank >= kVoicesPerClip) continue;  // the oldest give way
    const AudioSource& src = *p.source;
    const Bus bus = bus_of(src);
    float gain = src.mute ? 0.0f : src.volume * v.volume_scale * master;
    if (bus == Bus::Effects) gain *= AudioListener::effects_volume();
    float gl = 1, gr = 1;
    double rate = 1;  // the Doppler factor over this stretch
    if (src.spatial) {
      const Vec3 to = src.transform().position() - ear;
      const float d = to.length();
      if (src.doppler) {
        const double span = static_cast<double>(n) / kRate;
        // A negative last_distance means no earlier distance is known, so the voice starts
        // unshifted.
        if (v.last_distance >= 0 && span > 0) {
          const double closing = (d - v.last_distance) / span;  // > 0 moving away
          // Going from 20 to 20.5 m in 0.05 s is 10 m/s away: 343 / 353, about 0.97 of normal
          // speed. The clamp keeps a jump in position within an octave either way.
          rate = std::clamp(kSpeedOfSound / (kSpeedOfSound + closing), 0.5, 2.0);
        }
        // Stored before the zero-gain check below, so a muted voice still tracks its distance and
        // does not lurch in pitch when it returns.
        v.last_distance = d;
      }
      // Level halves with each doubling beyond 8 m: 0.5 at 16 m, 0.25 at 32 m.
      gain *= d > kReferenceDistance ? kReferenceDistance / d : 1.0f;
      const float pan = d > 1e-3f ? std::clamp(dot(to, ear_right) / d, -1.0f, 1.0f) : 0.0f;
      // Equal-power pan: the centre gives 1 on both sides, as for a sound without position, and
      // hard right gives 0 and about 1.41.
      const double angle = (pan + 1) * kPiD / 4;
      gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
      gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
    }
    if (!(gain > 0)) continue;
    ++voices_mixed_;
    const double len = v.clip->length();
    // Each music voice walks its own copy of the duck from the same start. Stepping duck_ itself
    // here would make it move faster with every extra music voice.
    float duck = duck_;
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(first + static_cast<int64_t>(i)) / kRate;
      if (!src.sounding(v, t)) {
        if (v.loop) continue;
        break;
      }
      // The Doppler shift is a growing offset on the normal position: at rate 1.1, frame 2205
      // reads 0.01 s further into the clip.
      double at =
          src.position(v, t) + v.doppler_offset + (rate - 1) * static_cast<double>(i) / kRate;
      if (v.loop && len > 0) at = std::fmod(at, len);
      float x = clip_sample(*v.clip, at) * gain * AudioSource::fade_gain(v, t);
      if (bus == Bus::Music) {
        duck += std::clamp(duck_target - duck, -kDuckPerSample, kDuckPerSample);
        x *= duck;
      } else if (bus != Bus::Ui) {
        // Taken before pan and limiter, so a sound's side or the music's level does not change the
        // silence measure.
        stem_[i] += x;
      }
      left_[i] += x * gl;
      right_[i] += x * gr;
    }
    // Equals the drift the loop would reach at frame n, so the next stretch reads on from there
    // without a click.
    v.doppler_offset += (rate - 1) * static_cast<double>(n) / kRate;
  }
  // The duck moves on with time even when no music plays.
  for (size_t i = 0; i < n; ++i)
    duck_ += std::clamp(duck_target - duck_, -kDuckPerSample, kDuckPerSample);

  // A peak limiter: instant attack, 200 ms release, so the master never passes the ceiling.
  const float top = ceiling();
  // The envelope falls to about 37% in 4410 samples, or 0.2 s.
  const float release = static_cast<float>(std::exp(-1.0 / (0.2 * kRate)));
  for (size_t i = 0; i < n; ++i) {
    const float peak = std::max(std::fabs(left_[i]), std::fabs(right_[i]));
    // The envelope is never below the current peak, so the gain holds that very sample under the
    // ceiling: a peak of 1.5 gets about 0.594 and comes out near 0.89. Both sides share the gain,
    // which keeps the stereo image still.
    limiter_env_ = std::max(peak, limiter_env_ * release);
    const float g = limiter_env_ > top ? top / limiter_env_ : 1.0f;
    pcm_.push_back(
        static_cast<int16_t>(std::lround(std::clamp(left_[i] * g, -1.0f, 1.0f) * 32767)));
    pcm_.push_back(
        static_cast<int16_t>(std::lround(std::clamp(right_[i] * g, -1.0f, 1.0f) * 32767)));
    if (!figures) continue;
    // Windows are counted from clock zero, not from the start of the stretch, so one split between
    // two calls still adds up in a single slot.
    const size_t w = static_cast<size_t>((first + static_cast<int64_t>(i)) / kWindow);
    if (stem_energy_.size() <= w) stem_energy_.resize(w + 1, 0);
    stem_energy_[w] += static_cast<double>(stem_[i]) * stem_[i] / kWindow;
  }
}

MixReport SoftMixer::report() const {
  MixReport r;
  r.seconds = static_cast<double>(pcm_.size() / 2) / kRate;
  int peak = 0;
  // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
  for (int16_t s : pcm_) peak = std::max(peak, std::abs(static_cast<int>(s)));
  r.peak_dbfs = peak > 0 ? 20 * std::log10(peak / 32767.0) : -120;
  r.integrated_lufs = integrated_lufs(pcm_);
  // Silence counts only between the first and last loud windows. With none loud, `from` stays at
  // the size and the loop below never runs. Loud windows 3 and 10 with quiet between them give a
  // run of 6, about 0.3 s.
  size_t from = stem_energy_.size(), to = 0;
  for (size_t w = 0; w < stem_energy_.size(); ++w)
    if (stem_energy_[w] > kSilentMeanSquare) from = std::min(from, w), to = w;
  size_t run = 0, longest = 0;
  for (size_t w = from; w <= to && w < stem_energy_.size(); ++w) {
    run = stem_energy_[w] > kSilentMeanSquare ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  r.longest_combat_silence = static_cast<double>(longest) * kWindow / kRate;
  r.announcer_overlaps = overlaps_;
  r.voice_lines = lines_;
  return r;
}

bool SoftMixer::write(const std::filesystem::path& file, std::string& error) const {
  // Writes what pcm_ holds, which is just the last stretch when the mixer keeps no more.
  return write_wav_file(file, kRate, 2, pcm_, error);
}

}  // namespace corvane
