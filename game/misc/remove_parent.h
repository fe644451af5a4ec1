#pragma once
// The same behaviour as DetachFromParent under the second content name scenes use for it.
#include "game/misc/detach_from_parent.h"

namespace corvane::game {

class RemoveParent : public DetachFromParent {
  CORVANE_COMPONENT_AS(RemoveParent, "remove_parent")
 public:
  static void describe(ComponentDescriber<RemoveParent>&) {}
};

}  // namespace corvane::game
