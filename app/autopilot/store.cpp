// In-mission shopping. With enemies left where no shot reaches and no air strike owned, the
// autopilot taps the air strike button (which opens the HUD's store), buys air strikes when the
// coins shown cover the price on the offer, and goes back to battle. Never a video, never on
// credit: an offer it cannot pay for is left alone.
#include <cctype>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/ui_controls.h"
#include "app/autopilot/util.h"
#include "game/progression/count_display.h"

namespace corvane::app {

using namespace autopilot_util;

namespace {
const Name kBuyAirStrikes{"buy_air_strike_pack"};
const Name kBackToBattle{"back_pressed"};
// How long the store may take to come up before the visit is called off.
constexpr float kStoreShowsWithin = 1.0f;

// The last whole number on a caption ("2 AIR STRIKES - 150"), or -1.
int price_on(const std::string& caption) {
  size_t end = caption.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(caption[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(caption[begin - 1]))) --begin;
  if (begin == end || end - begin > 9) return -1;
  return std::stoi(caption.substr(begin, end - begin));
}

// A count the store shows (its coins, its air strikes), or -1 when it shows none.
int count_shown(const GameObject& panel, game::CountKind kind) {
  std::vector<game::CountDisplay*> counters;
  panel.get_components_in_children<game::CountDisplay>(counters);
  for (const game::CountDisplay* c : counters)
    if (c->kind == kind) return shown_count(c->text);
  return -1;
}
}  // namespace

bool Autopilot::open_store_for_air_strikes() {
  if (!usable(air_strike_button_)) return false;
  auto at = visible_centre(world_, *air_strike_button_);
  if (!at) return false;
  tap(*at);
  store_visit_ = StoreVisit::Opening;
  store_wait_ = 0;
  return true;
}

void Autopilot::visit_store(float dt) {
  GameObject* buy = find_button_calling(world_, kBuyAirStrikes);
  GameObject* back = find_button_calling(world_, kBackToBattle);
  if (!buy || !back || !buy->parent()) {
    store_wait_ += dt;
    if (store_wait_ > kStoreShowsWithin) store_visit_ = StoreVisit::None;
    return;
  }
  const GameObject& panel = *buy->parent();
  const int strikes = count_shown(panel, game::CountKind::AirStrike);
  if (store_visit_ == StoreVisit::Opening) {
    const Text* caption = buy->get_component_in_children<Text>();
    const int price = caption ? price_on(caption->text) : -1;
    if (price > 0 && count_shown(panel, game::CountKind::Coins) >= price) {
      if (auto at = visible_centre(world_, *buy)) {
        tap(*at);
        store_visit_ = StoreVisit::Bought;
        strikes_before_ = strikes;
        tap_cooldown_ = 0.3f;
        return;
      }
    }
  }
  if (auto at = visible_centre(world_, *back)) tap(*at);
  // Nothing came of it: wait as long again before looking into the store once more.
  const bool bought = store_visit_ == StoreVisit::Bought && strikes > strikes_before_;
  if (!bought) unseen_ = 0;
  ++store_visits_;
  store_visit_ = StoreVisit::None;
  tap_cooldown_ = 0.3f;
}

}  // namespace corvane::app
