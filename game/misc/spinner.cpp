/*
 * Turns the object a little on every update. The axis text is parsed once into an enum, which then
 * selects the rotation and whether the speed is scaled by frame time.
 */
#include "game/misc/spinner.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"

namespace corvane::game {
namespace {
SpinAxis axis_from(std::string_view s) {
  if (s == "y") return SpinAxis::YPerFrame;
  if (s == "x") return SpinAxis::X;
  if (s == "z") return SpinAxis::Z;
  if (s == "-x") return SpinAxis::MinusX;
  if (s == "-z") return SpinAxis::MinusZ;
  // Text that matches none of the above, an empty string included, leaves the object still and
  // makes update log.
  return SpinAxis::Unknown;
}
}  // namespace

void Spinner::describe(ComponentDescriber<Spinner>& d) {
  d.field<&Spinner::rotate_along>("rotate_along").field<&Spinner::speed>("speed");
}
CORVANE_REGISTER_COMPONENT(Spinner);

void Spinner::update() {
  if (axis_ == SpinAxis::Unread) axis_ = axis_from(rotate_along);
  // At speed 10 and a frame of 0.02 s this is 0.2 degrees, while the y case below turns the full
  // 10 each frame.
  const float per_second = speed * time().delta();
  switch (axis_) {
    case SpinAxis::YPerFrame:
      transform().rotate({0, speed, 0});
      break;
    case SpinAxis::X:
      transform().rotate({per_second, 0, 0});
      break;
    case SpinAxis::Z:
      transform().rotate({0, 0, per_second});
      break;
    case SpinAxis::MinusX:
      transform().rotate({-per_second, 0, 0});
      break;
    case SpinAxis::MinusZ:
      transform().rotate({0, 0, -per_second});
      break;
    default:
      log("please! check your cordinate for rotating for " + game_object().name());
      break;
  }
}

}  // namespace corvane::game
