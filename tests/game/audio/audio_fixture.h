#pragma once
// A world with silent clips of known length, and the sound starts read back from the log.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/core/game_state.h"
#include "support/test_world.h"

namespace corvane::game::testing {

struct Heard {
  std::string clip;
  std::string at;      // seconds, as logged
  std::string volume;  // as logged
  bool operator==(const Heard&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << h.clip << "@" << h.at << " vol " << h.volume;
}

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    process_state().sound_volume = 1;
    process_state().music_volume = 1;
    process_state().voice_overs_enabled = false;
  }
  void TearDown() override {
    process_state().sound_volume = 1;
    process_state().music_volume = 1;
    process_state().voice_overs_enabled = false;
  }
  void clip(const std::string& name, float seconds) {
    w.content().add_asset("audio_clip", name, AudioClip::silence(name, seconds));
  }
  // Every "[audio] play" line so far, on the named object.
  std::vector<Heard> heard(const std::string& on) const {
    std::vector<Heard> out;
    const std::string head = "[audio] play ";
    for (const auto& line : const_cast<AudioFixture*>(this)->w.log().lines()) {
      if (line.rfind(head, 0) != 0) continue;
      size_t at = line.find(" at ");
      size_t on_pos = line.find(" on ");
      size_t vol = line.find(", volume ");
      size_t from = line.find(", from ");
      if (line.substr(on_pos + 4, vol - on_pos - 4) != on) continue;
      out.push_back({line.substr(head.size(), at - head.size()),
                     line.substr(at + 4, on_pos - at - 4),
                     line.substr(vol + 9, from == std::string::npos ? from : from - vol - 9)});
    }
    return out;
  }
  std::vector<std::string> clips_heard(const std::string& on) const {
    std::vector<std::string> out;
    for (const auto& h : heard(on)) out.push_back(h.clip);
    return out;
  }
  // Steps in 0.05 s frames until that much more time has passed.
  void run(float seconds) { w.step(static_cast<int>(std::lround(seconds / 0.05f)), 0.05f); }

  corvane::testing::TestWorld w;
};

}  // namespace corvane::game::testing
