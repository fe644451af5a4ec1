// Synthesises the game's sound effects, music beds and announcer lines from the recipes in
// content/audio/recipes into WAV files. Run at build time; nothing it makes is committed.
//
//   corvane_gen_sounds --recipes <dir> --out <dir> [--no-speech] [--stamp <file>]
//
// Announcer lines are spoken by the speech program voice.json names (flite, festival or
// espeak-ng; run with an argument vector, never a shell, the text passed in a file); when it is
// missing or fails, a synthetic murmur of the line's syllables stands in.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/wav.h"
#include "engine/runtime/file_reader.h"

// Turns JSON recipes into mono 16-bit WAV files. For each sound, main picks a generator by the
// recipe's type, which fills a vector of float samples and scales it to a peak; an optional kind
// then sets the loudness, and write converts and stores it. Voice lines come from an outside
// speech program through speak and to_mono, or from murmur, and may pass through radio. One Synth
// serves all clips, so main reseeds it from the clip's name before each sound: a clip's noise then
// does not depend on which clips came before it.
extern char** environ;

namespace fs = std::filesystem;
using json = nlohmann::json;
using corvane::WavData;

namespace {

constexpr double kTau = 6.283185307179586;

// The sample rate and noise source handed to the generators. Each call of noise() moves the random
// sequence on, so adding or removing a call changes the rest of the clip.
struct Synth {
  int rate = 22050;
  std::mt19937 rng;
  std::uniform_real_distribution<float> uni{-1.0f, 1.0f};
  float noise() { return uni(rng); }
  // Seconds to samples, rounded down: 0.5 s at 22050 gives 11025. Negative times become 0, since a
  // negative double must not be cast to size_t.
  size_t n(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate); }
};

// An absent key and a value that is not a number both give the fallback, without an error.
double num(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// Note 69 is 440 Hz and 12 steps double the frequency, so note 57 gives 220 Hz.
double midi_hz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One-pole low-pass; `a` in (0, 1], larger is brighter.
struct LowPass {
  // y carries the filter's state from sample to sample, so each clip needs a filter of its own and
  // must feed it in order. With a = 0.5, a steady input of 1 gives 0.5, 0.75, 0.875.
  float a, y = 0;
  float operator()(float x) { return y += a * (x - y); }
};

// Scales up as well as down, so the loudest sample lands on the given peak. Near silence is left
// alone, which also avoids dividing by zero for an empty or silent clip.
void normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 1e-6f)
    for (float& v : s) v *= peak / m;
}

// Gated RMS in dBFS: 10 ms blocks quieter than -50 dBFS (tails, gaps) do not count, so a
// short shot and a long loop of the same kind come out equally loud.
double gated_loudness(const std::vector<float>& s, int rate) {
  // 220 samples at 22050. The minimum of 1 keeps the loop below moving at rates under 100.
  const size_t block = std::max<size_t>(1, static_cast<size_t>(rate / 100));
  double sum = 0;
  size_t count = 0;
  for (size_t at = 0; at < s.size(); at += block) {
    const size_t end = std::min(s.size(), at + block);
    double e = 0;
    for (size_t i = at; i < end; ++i) e += static_cast<double>(s[i]) * s[i];
    const double mean = e / static_cast<double>(end - at);
    if (mean < 1e-5) continue;  // -50 dBFS
    sum += e;
    count += end - at;
  }
  // A counted block has a mean of at least 1e-5, so a real result is not below about -50; -120
  // therefore clearly means that nothing was loud enough to measure.
  return count ? 10 * std::log10(sum / static_cast<double>(count)) : -120;
}

// To the kind's loudness, then down further if the peak would pass the kind's ceiling.
void level_to_kind(std::vector<float>& s, int rate, double loudness_db, double peak_db) {
  const double now = gated_loudness(s, rate);
  if (now <= -120) return;
  // Decibels to an amplitude factor: from -26 to -20 is 6 dB, a gain of about 2.
  double gain = std::pow(10.0, (loudness_db - now) / 20);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  const double ceiling = std::pow(10.0, peak_db / 20);
  // The ceiling wins over the loudness. With a peak of 0.6, a gain of 2 would reach 1.2; a ceiling
  // of -1 dB is about 0.89, so the gain drops to about 1.49 and the clip ends up quieter than its
  // kind asks.
  if (peak * gain > ceiling) gain = ceiling / peak;
  for (float& v : s) v = static_cast<float>(v * gain);
}

void fade_edges(std::vector<float>& s, int rate, double seconds) {
  // At most half the clip, so the two ramps do not overlap. If k is 0 the loop does not run and
  // nothing is divided by it.
  size_t k = std::min(s.size() / 2, static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < k; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(k);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

std::vector<float> shot(Synth& sy, const json& r) {
  double len = num(r, "length", 0.5), decay = num(r, "decay", 12), thump = num(r, "thump_hz", 110);
  LowPass lp{static_cast<float>(num(r, "brightness", 0.6))};
  std::vector<float> s(sy.n(len));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / sy.rate;
    double env = std::exp(-decay * t);
    // A burst of unfiltered noise in the first 4 ms gives the shot its sharp edge.
    double crack = t < 0.004 ? 1.0 : 0.0;
    // The factor on t makes the pitch fall: the frequency at time t is thump * (1 - t), so 110 Hz
    // has dropped to 55 Hz after half a second.
    double body = std::sin(kTau * thump * t * (1.0 - 0.5 * t)) * std::exp(-decay * 0.7 * t);
    s[i] = static_cast<float>(lp(sy.noise()) * env * 0.9 + body * 0.8 + crack * sy.noise());
  }
  double echo = num(r, "echo", 0);
  if (echo > 0) {
    size_t d = sy.n(0.18);
    // Working forwards in place makes the echo repeat: s[i - d] already holds its own echo, so an
    // echo of 0.5 returns at 0.5, then 0.25, every 0.18 s.
    for (size_t i = d; i < s.size(); ++i) s[i] += static_cast<float>(echo) * s[i - d];
  }
  normalize(s, static_cast<float>(0.95 * num(r, "gain", 1)));
  return s;
}

std::vector<float> explosion(Synth& sy, const json& r) {
  double len = num(r, "length", 2.5), decay = num(r, "decay", 2.5),
         rumble = num(r, "rumble_hz", 50);
  LowPass lp1{0.08f}, lp2{0.3f};
  std::vector<float> s(sy.n(len));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / sy.rate;
    double attack = std::min(1.0, t / 0.01);
    double env = attack * std::exp(-decay * t);
    // Filtering this strongly takes away most of the noise's level; the factor 4 brings it back up
    // beside the other layers.
    float brown = lp1(sy.noise()) * 4.0f;
    float mid = lp2(sy.noise()) * static_cast<float>(std::exp(-decay * 3 * t));
    // The pitch slides down to 40% of its start by the end of the clip, so a 50 Hz rumble finishes
    // at 20 Hz.
    double low = std::sin(kTau * rumble * t * (1.0 - 0.3 * t / len));
    s[i] = static_cast<float>((brown + mid + low * 0.6) * env);
  }
  normalize(s, 0.95f);
  return s;
}

std::vector<float> click(Synth& sy, double freq, double len) {
  std::vector<float> s(sy.n(len));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / sy.rate;
    // The decay is tied to the length, so a click of any length has faded to e^-6, about 0.25%,
    // when it ends.
    double env = std::exp(-t * 6.0 / len);
    s[i] = static_cast<float>((std::sin(kTau * freq * t) * 0.7 + sy.noise() * 0.3) * env);
  }
  normalize(s, 0.8f);
  return s;
}

std::vector<float> clicks(Synth& sy, const json& r) {
  std::vector<float> s(sy.n(num(r, "length", 0.7)));
  double freq = num(r, "freq", 1400);
  if (auto it = r.find("times"); it != r.end() && it->is_array()) {
    int k = 0;
    for (const auto& t : *it) {
      if (!t.is_number()) continue;
      // Every second click is lower, 980 Hz after 1400, like the two halves of a mechanism.
      // Entries that are not numbers are skipped before k moves, so they do not upset the
      // alternation.
      auto c = click(sy, freq * (k++ % 2 ? 0.7 : 1.0), 0.06);
      size_t at = sy.n(t.get<double>());
      // Clicks are added to what is there, so close ones overlap, and one that runs past the
      // clip's length is cut off. The sum can exceed the peak of a single click, hence the second
      // normalize below.
      for (size_t i = 0; i < c.size() && at + i < s.size(); ++i) s[at + i] += c[i];
    }
  }
  normalize(s, 0.8f);
  return s;
}

std::vector<float> tone(Synth& sy, const json& r) {
  double note_len = num(r, "note_length", 0.1);
  bool square = r.value("wave", "sine") == "square";
  std::vector<float> s;
  if (auto it = r.find("notes"); it != r.end() && it->is_array()) {
    for (const auto& note : *it) {
      if (!note.is_number()) continue;
      double f = midi_hz(note.get<double>());
      size_t count = sy.n(note_len);
      for (size_t i = 0; i < count; ++i) {
        // Time restarts for each note, so its wave begins at phase zero and its envelope at
        // silence; notes follow one another without clicks.
        double t = static_cast<double>(i) / sy.rate;
        double v = std::sin(kTau * f * t);
        if (square) v = v >= 0 ? 1 : -1;
        double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / note_len);
        s.push_back(static_cast<float>(v * env));
      }
    }
  }
  normalize(s, static_cast<float>(num(r, "gain", 0.5)));
  return s;
}

// Whole blade cycles, so the loop point is seamless.
std::vector<float> rotor(Synth& sy, const json& r) {
  double blade = num(r, "blade_hz", 11), hum = num(r, "hum_hz", 70);
  // 22 cycles at 11 Hz make 2 seconds. The recipe should give a whole number of cycles, or the
  // chop will jump where the loop restarts.
  double len = num(r, "cycles", 22) / blade;
  LowPass lp{0.12f};
  std::vector<float> s(sy.n(len));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / sy.rate;
    double phase = std::fmod(t * blade, 1.0);
    double chop = std::exp(-phase * 9.0);
    // The hum is nudged to a whole number of cycles too. At 12 blades a second the clip lasts 1.83
    // s and 70 Hz would make 128.3 cycles; 128 are played, at about 69.8 Hz.
    s[i] = static_cast<float>(lp(sy.noise()) * 3.0 * (0.25 + chop) +
                              std::sin(kTau * std::round(hum * len) / len * t) * 0.25);
  }
  normalize(s, 0.8f);
  return s;
}

std::vector<float> engine(Synth& sy, const json& r) {
  double len = num(r, "length", 2.0);
  // Rounded to whole cycles over the clip, so the saw and its tone at twice the pitch both meet
  // their own start when looped.
  double hum = std::round(num(r, "hum_hz", 48) * len) / len;
  LowPass lp{0.05f};
  std::vector<float> s(sy.n(len));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / sy.rate;
    double saw = 2.0 * std::fmod(t * hum, 1.0) - 1.0;
    s[i] =
        static_cast<float>(saw * 0.5 + lp(sy.noise()) * 2.0 + std::sin(kTau * hum * 2 * t) * 0.2);
  }
  normalize(s, 0.7f);
  return s;
}

std::vector<float> sweep_noise(Synth& sy, const json& r) {
  double len = num(r, "length", 1.0), from = num(r, "from", 0.1), to = num(r, "to", 0.5);
  double decay = num(r, "decay", 2);
  bool swell = r.value("swell", false);
  LowPass lp{static_cast<float>(from)};
  std::vector<float> s(sy.n(len));
  for (size_t i = 0; i < s.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(s.size());
    // The filter opens while the clip runs. From 0.1 to 0.5, halfway through is 0.3 on the
    // straight path; with swell it has reached 0.5 there and closes again towards the end.
    lp.a = static_cast<float>(from + (to - from) * (swell ? std::sin(u * kTau / 2) : u));
    // Without swell the sound rises over the first 5% of its length, then decays by elapsed
    // seconds, u * len.
    double env =
        swell ? std::sin(u * kTau / 2) : std::min(1.0, u * 20) * std::exp(-decay * u * len);
    s[i] = static_cast<float>(lp(sy.noise()) * env);
  }
  normalize(s, 0.85f);
  return s;
}

// Pads over a chord loop, with a simple beat when asked; a whole number of bars, so it loops.
std::vector<float> music(Synth& sy, const json& r) {
  double bpm = num(r, "bpm", 90);
  double beat = 60.0 / bpm;
  int bars_per_chord = static_cast<int>(num(r, "bars_per_chord", 1));
  int repeat = std::max(1, static_cast<int>(num(r, "repeat", 1)));
  bool drums = r.value("drums", false);
  std::vector<std::pair<double, bool>> chords;  // root note, minor
  if (auto it = r.find("chords"); it != r.end() && it->is_array())
    for (const auto& c : *it)
      if (c.is_array() && c.size() == 2 && c[0].is_number() && c[1].is_string())
        chords.emplace_back(c[0].get<double>(), c[1].get<std::string>() == "m");
  // A recipe without usable chords gets one minor chord, which also keeps the modulo below from
  // dividing by zero.
  if (chords.empty()) chords.emplace_back(57, true);
  // Four beats to a bar: at 90 bpm a beat is 0.667 s and a bar 2.667 s.
  double chord_len = beat * 4 * bars_per_chord;
  std::vector<float> s(sy.n(chord_len * static_cast<double>(chords.size()) * repeat));
  LowPass hat{0.9f};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / sy.rate;
    size_t ci = static_cast<size_t>(t / chord_len) % chords.size();
    double tc = std::fmod(t, chord_len);
    auto [root, minor] = chords[ci];
    // The root an octave down, the root, its third and its fifth. A minor chord on 57 gives 45,
    // 57, 60 and 64.
    double notes[4] = {root - 12, root, root + (minor ? 3 : 4), root + 7};
    double pad = 0;
    for (double n : notes) {
      double f = midi_hz(n);
      // A second, slightly sharp copy drifts against the first, so 220 Hz beats with 220.66 Hz and
      // the pad shimmers slowly.
      pad += std::sin(kTau * f * t) + 0.5 * std::sin(kTau * f * 1.003 * t);
    }
    // Each chord rises over 0.4 s and falls over its last 0.2 s, which hides the jump in pitch
    // between chords.
    double swell = std::min(1.0, tc / 0.4) * std::min(1.0, (chord_len - tc) / 0.2);
    double v = pad * 0.12 * swell;
    if (drums) {
      double tb = std::fmod(t, beat);
      v += std::sin(kTau * 55 * tb * (1 - tb)) * std::exp(-tb * 18) * 0.9;  // kick
      // Shifted by half a beat, so the hat sounds between the kicks.
      double th = std::fmod(t + beat / 2, beat);
      v += hat(sy.noise()) * std::exp(-th * 60) * 0.25;  // hat
      // A square-wave bass two octaves below the root, struck anew every half beat.
      double bass_f = midi_hz(root - 24);
      v +=
          (std::fmod(t * bass_f, 1.0) < 0.5 ? 0.15 : -0.15) * std::exp(-std::fmod(t, beat / 2) * 4);
    }
    s[i] = static_cast<float>(v);
  }
  normalize(s, 0.7f);
  // The notes need not finish a whole cycle at the end of the clip, so both ends are brought to
  // zero to avoid a click where it loops.
  fade_edges(s, sy.rate, 0.003);
  return s;
}

// Shapes a voice as a field radio: band-limited to 350-2800 Hz, driven a little, lightly
// compressed, over a faint hiss, with the squelch of the key pressed and let go. The squelch
// sits inside the line's own length, so a line lasts as long as the words.
void radio(std::vector<float>& s, int rate, uint32_t seed) {
  // Turns a cut-off frequency into the filter's step for this rate; 2800 Hz at 22050 gives about
  // 0.55.
  LowPass low{static_cast<float>(1 - std::exp(-kTau * 2800.0 / rate))};
  LowPass high{static_cast<float>(1 - std::exp(-kTau * 350.0 / rate))};
  for (float& v : s) {
    float x = low(v);
    // Subtracting the low-passed signal leaves what lies above 350 Hz.
    x -= high(x);
    v = std::tanh(x * 3.0f);
  }
  // The threshold below is an absolute level, so the voice must reach a known peak first for quiet
  // and loud speakers to be compressed alike.
  normalize(s, 0.9f);
  // 3:1 above -18 dBFS, 5 ms attack, 120 ms release.
  const float threshold = 0.126f;
  const float attack = static_cast<float>(std::exp(-1.0 / (0.005 * rate)));
  const float release = static_cast<float>(std::exp(-1.0 / (0.12 * rate)));
  float env = 0;
  for (float& v : s) {
    const float a = std::fabs(v);
    // The envelope follows rises quickly and falls slowly, so the gain does not flutter within a
    // word.
    env = a > env ? attack * env + (1 - attack) * a : release * env + (1 - release) * a;
    // At four times the threshold, 12 dB over, the gain is 0.25^(2/3), about 0.4 or -8 dB, leaving
    // 4 dB over: a third of the excess.
    if (env > threshold) v *= std::pow(threshold / env, 2.0f / 3.0f);
  }
  // A generator of its own, so the noise depends on the seed alone and leaves the Synth's sequence
  // untouched.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
  LowPass hiss_tone{0.5f};
  const size_t press = std::min(s.size(), static_cast<size_t>(0.03 * rate));
  const size_t tail = std::min(s.size(), static_cast<size_t>(0.06 * rate));
  for (size_t i = 0; i < s.size(); ++i) {
    float n = uni(rng);
    float hiss = (n - hiss_tone(n)) * 0.01f;
    if (i < press) hiss += n * 0.25f * (1 - static_cast<float>(i) / static_cast<float>(press));
    const size_t from_end = s.size() - 1 - i;
    if (from_end < tail)
      hiss += n * 0.18f * (1 - static_cast<float>(from_end) / static_cast<float>(tail));
    s[i] += hiss;
  }
  if (!s.empty()) s[0] += 0.4f;  // the key's click
  // The squelch and the click come on top of the voice, so the peak has to be set again after
  // them.
  normalize(s, 0.9f);
}

// Syllable-like formant blips, one per vowel group, for when no speech synthesiser exists.
std::vector<float> murmur(Synth& sy, const std::string& text) {
  std::vector<float> s;
  bool in_vowel = false;
  int k = 0;
  for (char c : text) {
    bool vowel = std::string_view("aeiouyAEIOUY").find(c) != std::string_view::npos;
    // A blip starts when a run of vowels starts, so "Reload now" gives three: e, oa, o. Each takes
    // 0.16 s plus a gap of 0.04 s.
    if (vowel && !in_vowel) {
      // Pitch and formant step through cycles of 3 and 4, so the pairing repeats after 12 blips.
      double f0 = 120 + 15 * (k % 3), f1 = 500 + 150 * (k % 4);
      size_t count = sy.n(0.16);
      for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sy.rate;
        double env = std::sin(kTau / 2 * static_cast<double>(i) / static_cast<double>(count));
        double glottal = 2.0 * std::fmod(t * f0, 1.0) - 1.0;
        s.push_back(static_cast<float>((glottal * 0.4 + std::sin(kTau * f1 * t) * 0.6) * env));
      }
      s.insert(s.end(), sy.n(0.04), 0.0f);
      ++k;
    }
    if (c == ',' || c == '.' || c == '!' || c == '?') s.insert(s.end(), sy.n(0.12), 0.0f);
    in_vowel = vowel;
  }
  // Text with neither vowels nor punctuation still gives a clip, of 0.3 s silence.
  if (s.empty()) s.assign(sy.n(0.3), 0.0f);
  return s;
}

// Who speaks the lines: a speech program, its voice and its speed (words per minute).
struct Speaker {
  std::string program = "flite";  // "flite", "festival" or "espeak-ng"
  std::string voice = "kal16";
  int speed = 150;
};

// A voice name goes into an argument (and, for festival, into a Scheme call): letters, digits,
// '_', '-' and '+' only, so a recipe can never say more than a voice's name.
bool voice_name_ok(const std::string& v) {
  if (v.empty() || v.size() > 64) return false;
  return std::all_of(v.begin(), v.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '+';
  });
}

// The argument vector that speaks `text` (or the file holding it) into `file`.
std::vector<std::string> speech_command(const Speaker& sp, const std::string& text,
                                        const fs::path& text_file, const fs::path& file) {
  if (sp.program == "flite") {
    // flite speaks at about 150 words a minute; a longer duration is slower speech.
    const double stretch = 150.0 / std::clamp(sp.speed, 60, 300);
    return {"flite",
            "-voice",
            sp.voice,
            "--setf",
            "duration_stretch=" + std::to_string(stretch),
            "-f",
            text_file.string(),
            "-o",
            file.string()};
  }
  if (sp.program == "festival")
    return {"text2wave", "-eval",       "(voice_" + sp.voice + ")",
            "-o",        file.string(), text_file.string()};
  // The one program here given the text itself as an argument; the other two read text_file.
  return {"espeak-ng", "-v", sp.voice, "-s", std::to_string(sp.speed), "-w", file.string(), text};
}

// Speaks `text` into `file`; true when the program produced a readable WAV.
bool speak(const Speaker& sp, const std::string& text, const fs::path& file, WavData& out) {
  const fs::path text_file = fs::path(file).replace_extension(".txt");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // program starts.
  std::ofstream(text_file) << text << "\n";
  std::vector<std::string> args = speech_command(sp, text, text_file, file);
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay alive and unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With all three streams on /dev/null, the program cannot wait for input or write into the
  // build's output.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  std::error_code ec;
  if (rc != 0) {
    fs::remove(text_file, ec);
    return false;
  }
  int status = 0;
  // Waiting also reaps the child. A program killed by a signal counts as failed, just like a
  // non-zero exit.
  const bool ran = waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Removed after the wait, because the program may read it until it ends.
  fs::remove(text_file, ec);
  if (!ran) return false;
  std::string error;
  bool ok = corvane::read_wav_file(file, file.string(), out, error) && out.frames() > 0;
  if (!ok && !error.empty()) std::cerr << "gen_sounds: " << error << "\n";
  return ok;
}

// Mixes down to mono and resamples linearly to `rate`.
std::vector<float> to_mono(const WavData& w, int rate) {
  std::vector<float> mono(w.frames());
  for (size_t f = 0; f < mono.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < w.channels; ++c) sum += w.samples[f * w.channels + c] / 32768.0f;
    mono[f] = sum / static_cast<float>(w.channels);
  }
  if (w.sample_rate == rate || mono.empty()) return mono;
  // The length changes with the rates: 16000 frames at 16000 Hz become 22050 at 22050 Hz, one
  // second either way.
  std::vector<float> out(
      static_cast<size_t>(static_cast<double>(mono.size()) * rate / w.sample_rate));
  for (size_t i = 0; i < out.size(); ++i) {
    double src = static_cast<double>(i) * w.sample_rate / rate;
    // Both neighbours are held inside the clip, so the last output samples repeat the final input
    // instead of reading past it.
    size_t a = std::min(mono.size() - 1, static_cast<size_t>(src));
    size_t b = std::min(mono.size() - 1, a + 1);
    float f = static_cast<float>(src - static_cast<double>(a));
    out[i] = mono[a] * (1 - f) + mono[b] * f;
  }
  return out;
}

bool write(const fs::path& out_dir, const std::string& name, int rate,
           const std::vector<float>& s) {
  // Samples are clamped before the cast, as a float outside the range of int16_t has no defined
  // conversion.
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f);
  std::string error;
  if (!corvane::write_wav_file(out_dir / (name + ".wav"), rate, 1, pcm, error)) {
    std::cerr << "gen_sounds: " << error << "\n";
    return false;
  }
  return true;
}

// The name becomes a path under the output folder. '/' is allowed for subfolders, but not at the
// front, where joining the paths would discard the output folder.
bool name_ok(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/' || c == '-';
  });
}

bool read_json(const fs::path& file, json& out) {
  constexpr size_t kMaxRecipeBytes = size_t{4} << 20;
  std::string text, why;
  if (!corvane::read_regular_file(file, kMaxRecipeBytes, text, why)) {
    std::cerr << "gen_sounds: cannot open " << file << ": " << why << "\n";
    return false;
  }
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    std::cerr << "gen_sounds: " << file.string() << ": " << e.what() << "\n";
    return false;
  }
  return true;
}

uint32_t seed_of(const std::string& name, const json& r) {
  uint32_t h = 2166136261u;
  // The cast to uint8_t gives the same hash whether char is signed or not, and unsigned overflow
  // simply wraps. A recipe's "seed" shifts the result, to get another take of the same sound.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h + static_cast<uint32_t>(num(r, "seed", 0));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path recipes, out, stamp;
  bool use_speech = true;
  // An option that needs a value but comes last falls through to the usage message.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--recipes" && i + 1 < argc)
      recipes = argv[++i];
    else if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--stamp" && i + 1 < argc)
      stamp = argv[++i];
    else if (a == "--no-speech")
      use_speech = false;
    else {
      std::cerr
          << "usage: corvane_gen_sounds --recipes DIR --out DIR [--no-speech] [--stamp FILE]\n";
      return 2;
    }
  }
  if (recipes.empty() || out.empty()) {
    std::cerr << "usage: corvane_gen_sounds --recipes DIR --out DIR [--no-speech] [--stamp FILE]\n";
    return 2;
  }
  // A bad entry is counted and skipped, so one run reports all of them; the exit code at the end
  // tells whether there were any.
  int failures = 0, written = 0;

  json sounds;
  if (!read_json(recipes / "sounds.json", sounds)) return 1;
  Synth sy;
  sy.rate = static_cast<int>(num(sounds, "sample_rate", 22050));
  const json sound_list = sounds.value("sounds", json::object());
  const json kinds = sounds.value("kinds", json::object());
  for (const auto& [name, r] : sound_list.items()) {
    if (!name_ok(name) || !r.is_object()) {
      std::cerr << "gen_sounds: sounds.json: bad entry '" << name << "'\n";
      ++failures;
      continue;
    }
    sy.rng.seed(seed_of(name, r));
    std::string type = r.value("type", "");
    std::vector<float> s;
    if (type == "shot")
      s = shot(sy, r);
    else if (type == "explosion")
      s = explosion(sy, r);
    else if (type == "click")
      s = click(sy, num(r, "freq", 1500), num(r, "length", 0.05));
    else if (type == "clicks")
      s = clicks(sy, r);
    else if (type == "tone")
      s = tone(sy, r);
    else if (type == "rotor")
      s = rotor(sy, r);
    else if (type == "engine")
      s = engine(sy, r);
    else if (type == "sweep_noise")
      s = sweep_noise(sy, r);
    else if (type == "music")
      s = music(sy, r);
    else {
      std::cerr << "gen_sounds: sounds.json: /sounds/" << name << "/type: unknown '" << type
                << "'\n";
      ++failures;
      continue;
    }
    // A clip without a kind keeps the peak its generator gave it. With one, this levelling
    // replaces it, and a kind that is no string is reported like an unknown one.
    if (auto kind = r.find("kind"); kind != r.end()) {
      auto level = kind->is_string() ? kinds.find(kind->get<std::string>()) : kinds.end();
      if (level == kinds.end() || !level->is_object()) {
        std::cerr << "gen_sounds: sounds.json: /sounds/" << name
                  << "/kind: no such kind in /kinds\n";
        ++failures;
        continue;
      }
      level_to_kind(s, sy.rate, num(*level, "loudness", -20), num(*level, "peak", -1));
    }
    if (write(out, name, sy.rate, s))
      ++written;
    else
      ++failures;
  }

  json voice;
  if (!read_json(recipes / "voice.json", voice)) return 1;
  int rate = static_cast<int>(num(voice, "sample_rate", 22050));
  Speaker speaker;
  speaker.program = voice.value("program", speaker.program);
  speaker.voice = voice.value("voice", speaker.voice);
  speaker.speed = static_cast<int>(num(voice, "speed", 150));
  // Checked before the first line is processed, and with --no-speech as well.
  if ((speaker.program != "flite" && speaker.program != "festival" &&
       speaker.program != "espeak-ng") ||
      !voice_name_ok(speaker.voice)) {
    std::cerr << "gen_sounds: voice.json: unknown program '" << speaker.program
              << "' or bad voice name '" << speaker.voice << "'\n";
    return 1;
  }
  bool radio_fx = voice.value("radio", true);
  // Once speech fails it stays off for the remaining lines, so the warning is printed once and the
  // program is not started again. Lines already spoken are kept.
  bool speech_ok = use_speech;
  fs::path scratch = out / ".speech.wav";
  // Must come before the lines, as speak writes its text file beside scratch in this folder.
  fs::create_directories(out);
  const json lines = voice.value("lines", json::object());
  for (const auto& [name, text] : lines.items()) {
    if (!name_ok(name) || !text.is_string()) {
      std::cerr << "gen_sounds: voice.json: bad line '" << name << "'\n";
      ++failures;
      continue;
    }
    std::vector<float> s;
    WavData spoken;
    if (speech_ok && speak(speaker, text.get<std::string>(), scratch, spoken)) {
      s = to_mono(spoken, rate);
    } else {
      if (speech_ok)
        std::cerr << "gen_sounds: " << speaker.program << " (voice " << speaker.voice
                  << ") is unavailable; using synthetic voice lines\n";
      speech_ok = false;
      // Voice lines have a rate of their own. Changing the shared Synth is fine here because the
      // sounds are finished.
      sy.rate = rate;
      sy.rng.seed(seed_of(name, json::object()));
      s = murmur(sy, text.get<std::string>());
    }
    if (radio_fx) radio(s, rate, seed_of(name, json::object()));
    if (write(out, name, rate, s))
      ++written;
    else
      ++failures;
  }
  std::error_code ec;
  fs::remove(scratch, ec);
  std::cout << "gen_sounds: wrote " << written << " clips to " << out.string()
            << (speech_ok ? "" : " (synthetic voice)") << "\n";
  // Written only when every clip succeeded, so a build step that depends on the stamp does not
  // take a partial run for a complete one.
  if (failures == 0 && !stamp.empty()) std::ofstream(stamp) << written << "\n";
  return failures == 0 ? 0 : 1;
}
