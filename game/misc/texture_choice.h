#pragma once
// A button's side of the skin switcher: texture_is(no) asks `obj` to wear texture `no`.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class TextureChoice : public Component {
  CORVANE_COMPONENT_AS(TextureChoice, "texture_no")
 public:
  static void describe(ComponentDescriber<TextureChoice>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> obj;

  void texture_is(int32_t no);
};

}  // namespace corvane::game
