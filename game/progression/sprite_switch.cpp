/*
 * Chooses between two pictures for the image on its own object. The stored text is read at start
 * and on each swap call, so a change to it in between does not show until the next call.
 */
#include "game/progression/sprite_switch.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/image.h"
#include "game/core/prefs.h"

namespace corvane::game {

void SpriteSwitch::describe(ComponentDescriber<SpriteSwitch>& d) {
  d.field<&SpriteSwitch::image_1>("image_1").field<&SpriteSwitch::image_2>("image_2");
  d.op<&SpriteSwitch::sprite_swap>("sprite_swap").op<&SpriteSwitch::sprite_swap2>("sprite_swap2");
}

void SpriteSwitch::start() {
  show_by("Sound");
}

// Does not toggle: two calls with the key unchanged give the same picture.
void SpriteSwitch::sprite_swap() {
  show_by("Music");
}

void SpriteSwitch::sprite_swap2() {
  show_by("Sound");
}

void SpriteSwitch::show_by(std::string_view key) {
  if (Image* image = game_object().get_component<Image>())
    image->set_sprite(Prefs::get_string(key) == "yes" ? image_2 : image_1);
}

CORVANE_REGISTER_COMPONENT(SpriteSwitch);

}  // namespace corvane::game
