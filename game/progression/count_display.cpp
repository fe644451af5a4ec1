/*
 * Writes one stored count into a text, choosing the store key by kind. The lifecycle hooks and the
 * "show" op lead to show(), which reads the store anew and keeps no copy.
 */
#include "game/progression/count_display.h"

#include <string>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/text.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"

namespace corvane::game {

void CountDisplay::describe(ComponentDescriber<CountDisplay>& d) {
  d.field<&CountDisplay::kind>("value_type").field<&CountDisplay::text>("text");
  d.op<&CountDisplay::show>("show");
}

void CountDisplay::refresh_all(World& world) {
  std::vector<CountDisplay*> all;
  world.find_objects_of_type(all);
  for (CountDisplay* c : all) c->show();
}

void CountDisplay::awake() {
  show();
}
void CountDisplay::on_enable() {
  show();
}

void CountDisplay::start() {
  // With several counters in a scene, instance refers to the one that started last.
  instance = Ref<CountDisplay>(this);
  show();
}

void CountDisplay::show() {
  std::string_view key;
  switch (kind) {
    case CountKind::Coins:
      key = "total_coins";
      break;
    case CountKind::Stars:
      // Stars have no key here, so the text keeps what it had.
      return;
    case CountKind::MedKit:
      key = "medic_pack_count";
      break;
    case CountKind::AirStrike:
      key = "air_strike_count";
      break;
    case CountKind::Rocket:
      key = "rocket_count";
      break;
    // Reached when kind holds a number outside the enum.
    default:
      log("select your type");
      return;
  }
  ui::set_text(text, std::to_string(Prefs::get_int(key, 0)));
}

CORVANE_REGISTER_COMPONENT(CountDisplay);

}  // namespace corvane::game
