/*
 * Forwards a texture number to another object as a "change_tex" message, so the button needs no
 * link to the receiver's type. An unset or destroyed target is ignored.
 */
#include "game/misc/texture_choice.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"

namespace corvane::game {

void TextureChoice::describe(ComponentDescriber<TextureChoice>& d) {
  d.field<&TextureChoice::obj>("obj");
  d.op<&TextureChoice::texture_is>("texture_is");
}
CORVANE_REGISTER_COMPONENT(TextureChoice);

void TextureChoice::texture_is(int32_t no) {
  static const Name kChangeTex{"change_tex"};
  if (GameObject* target = obj.get()) send(*target, kChangeTex, Value(no));
}

}  // namespace corvane::game
