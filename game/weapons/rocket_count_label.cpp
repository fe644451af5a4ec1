/*
 * Copies the HUD's rocket count into a text label, rewriting it only when the number differs from
 * the one last shown.
 */
#include "game/weapons/rocket_count_label.h"

#include <charconv>
#include <string_view>

#include "engine/runtime/world.h"
#include "engine/ui/text.h"
#include "game/core/names.h"
#include "game/core/ui_helpers.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

void RocketCountLabel::describe(ComponentDescriber<RocketCountLabel>& d) {
  d.field<&RocketCountLabel::label>("label");
}

void RocketCountLabel::start() {
  if (GameObject* gui = world().find_with_tag(tags::ingamegui))
    hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
}

void RocketCountLabel::update() {
  const MissionHud* gui = hud_.get();
  // shown_ starts at -1, so a first count of 0 is still written.
  if (!gui || gui->rocket_remaining() == shown_) return;
  shown_ = gui->rocket_remaining();
  // An int32_t takes at most 11 characters with its sign, so 16 suffice; to_chars adds no
  // terminator, hence the explicit length.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, shown_).ptr;
  ui::set_text(label, std::string_view(digits, static_cast<size_t>(end - digits)));
}

CORVANE_REGISTER_COMPONENT(RocketCountLabel);

}  // namespace corvane::game
