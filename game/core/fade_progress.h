#pragma once
// A screen fade that others wait on: its progress rises from 0 to 1 or more while it plays.
// The bird's strike waits on it; the fader itself belongs to the small scene behaviours.
namespace corvane::game {

class FadeProgress {
 public:
  virtual float fade_progress() const = 0;

 protected:
  ~FadeProgress() = default;
};

}  // namespace corvane::game
