#pragma once
// Spins its object: about y by `speed` degrees a frame (not scaled by time), about x or z (or
// their negatives, "-x", "-z") by `speed` degrees a second of game time.
#include <string>

#include "engine/runtime/registry.h"

namespace corvane::game {

enum class SpinAxis : uint8_t { Unread, YPerFrame, X, Z, MinusX, MinusZ, Unknown };

class Spinner : public Component {
  CORVANE_COMPONENT_AS(Spinner, "rotate")
 public:
  static void describe(ComponentDescriber<Spinner>& d);

  // Authored: content fields, in registration order.
  std::string rotate_along = "y";
  float speed = 10;

 protected:
  void update() override;

 private:
  // Read on the first frame; content does not change it later.
  SpinAxis axis_ = SpinAxis::Unread;
};

}  // namespace corvane::game
