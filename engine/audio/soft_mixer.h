#pragma once
// Mixes a world's sources in software into stereo, following the sources' voices and clocks,
// frame by frame on the audio clock, so the same run gives the same samples byte for byte. It
// feeds a recording (everything kept, with the figures of report()), the sound card (only the
// last stretch kept), or both. Only made when one of them is asked for: without, nothing mixes.
//
// The mix:
// - buses by the source's `bus` ("music", "voice", "radio", "ui", anything else is effects);
// - the music ducks while a voice or the radio speaks;
// - at most kVoicesPerClip voices of one clip sound at once; the oldest give way;
// - spatial sources fall off with distance from the listener and pan by its facing; those
//   marked `doppler` shift in pitch with their speed toward or away from it;
// - a peak limiter keeps the master under -1 dBFS, so nothing clips.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

class AudioListener;
class AudioSource;
class World;

// What a mixer keeps: the whole mix for a recording, or only the stretch of the last
// mix_until for the sound card (no figures then, and no growth).
enum class MixKeeps : uint8_t { Everything, LastStretch };

struct MixReport {
  double seconds = 0;
  double peak_dbfs = -120;
  double integrated_lufs = -120;      // ITU-R BS.1770 K-weighted, gated
  double longest_combat_silence = 0;  // seconds without effects or voices, first to last shot
  int announcer_overlaps = 0;         // "voice" lines started while another of their source spoke
  int voice_lines = 0;
};

class SoftMixer {
 public:
  static constexpr int kRate = 22050;
  static constexpr int kVoicesPerClip = 4;
  static constexpr double kCeilingDbfs = -1.0;

  explicit SoftMixer(MixKeeps keeps = MixKeeps::Everything);

  // Renders from where the last call stopped up to `until` seconds of the audio clock.
  void mix_until(World& world, const std::vector<AudioSource*>& sources, double until);
  // Starts the mix at `seconds` of the clock instead of 0 (a card opened mid-run).
  void skip_to(double seconds);
  MixReport report() const;
  bool write(const std::filesystem::path& file, std::string& error) const;
  const std::vector<int16_t>& samples() const { return pcm_; }
  // The last mix_until's stretch, interleaved stereo.
  const int16_t* last_stretch() const { return pcm_.data() + stretch_begin_; }
  size_t last_stretch_frames() const { return (pcm_.size() - stretch_begin_) / 2; }
  // Voices heard in the last stretch (after the per-clip cap).
  int voices_mixed() const { return voices_mixed_; }

 private:
  struct Playing {
    const AudioSource* source;
    void* voice;  // an AudioSource::Voice, whose Doppler state the mix keeps
    double started;
  };
  void count_voice_lines(const std::vector<AudioSource*>& sources, double t);

  MixKeeps keeps_;
  double mixed_until_ = 0;
  size_t stretch_begin_ = 0;
  int voices_mixed_ = 0;
  std::vector<int16_t> pcm_;                // interleaved stereo
  std::vector<float> left_, right_, stem_;  // one frame's worth, reused
  std::vector<Playing> playing_;            // reused
  std::vector<double> stem_energy_;         // effects and voices, per 50 ms window
  std::vector<uint64_t> seen_lines_;        // voice ids already counted
  std::vector<AudioListener*> listeners_;
  float limiter_env_ = 0;
  float duck_ = 1;
  int overlaps_ = 0;
  int lines_ = 0;
};

}  // namespace corvane
