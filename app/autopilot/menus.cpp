// The autopilot in the menus: it reads the screen (which buttons are there and what they do) and
// taps its way to a mission, as a player would. On the weapon panel it first shops: it keeps one
// med kit and one air strike, and raises the stats of the weapon it takes along while it can pay.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/mission_view.h"
#include "app/autopilot/ui_controls.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/prefs.h"
#include "game/progression/count_display.h"
#include "game/progression/main_menu.h"
#include "game/progression/progress_keys.h"
#include "game/progression/purchase_offer.h"
#include "game/progression/store_panel.h"
#include "game/progression/upgrade_row.h"
#include "game/progression/weapon_upgrade_panel.h"

namespace corvane::app {

namespace {
constexpr float kMenuTapEvery = 0.35f;
constexpr float kReadResultSeconds = 2.0f;
constexpr int kLevelsInMission = 10;
constexpr int kLastLevel = 30;

// With no level asked for, a player goes for the newest level open to them. The mission panel
// opens on the first mission once all three are open, so looking at what it shows first is not
// enough.
int newest_open_level() {
  return std::clamp(game::Prefs::get_int(game::progress_keys::levels_unlocked, 1), 1, kLastLevel);
}
// A fresh install's coins: before its first look at the upgrade panel the autopilot takes it that
// an upgrade costs more than that, so a first visit walks straight on.
constexpr int kFreshInstallCoins = 100;
// The stats in the order it raises them: a bigger clip first, then a steadier zoom.
constexpr std::array<std::string_view, 3> kStatsWanted = {"clipsize", "stability", "damage"};

struct Choice {
  GameObject* button = nullptr;
  int32_t argument = 0;
};

// Every visible, interactable button whose click calls `operation`, with its int argument.
std::vector<Choice> buttons_calling(World& world, Name operation) {
  std::vector<Button*> buttons;
  world.find_objects_of_type<Button>(buttons);
  std::vector<Choice> out;
  for (Button* b : buttons) {
    if (!b->is_interactable() || !b->game_object().active_in_hierarchy()) continue;
    for (const Binding& binding : b->on_click)
      if (binding.operation == operation)
        out.push_back(
            {&b->game_object(), binding.argument.type == ValueType::Int ? binding.argument.i : 0});
  }
  return out;
}

// The number a text shows; nullopt when it is hidden or shows no number.
std::optional<int> shown_number(const Text* text) {
  if (!text || !text->game_object().active_in_hierarchy()) return std::nullopt;
  const char* begin = text->text.c_str();
  char* end = nullptr;
  const long n = std::strtol(begin, &end, 10);
  if (end == begin) return std::nullopt;
  return static_cast<int>(n);
}

// What a counter of that kind on screen shows.
std::optional<int> shown_count(World& world, game::CountKind kind) {
  std::vector<game::CountDisplay*> counters;
  world.find_objects_of_type(counters);
  for (const game::CountDisplay* c : counters)
    if (c->kind == kind)
      if (auto n = shown_number(c->text.get())) return n;
  return std::nullopt;
}

// The visible buttons calling `operation` on an object that carries a T.
template <typename T>
std::vector<std::pair<GameObject*, T*>> buttons_calling_on(World& world, Name operation) {
  std::vector<std::pair<GameObject*, T*>> out;
  for (const Choice& c : buttons_calling(world, operation)) {
    for (const Binding& b : c.button->get_component<Button>()->on_click) {
      GameObject* target = b.target.get();
      T* t = target ? target->get_component<T>() : nullptr;
      if (b.operation == operation && t) {
        out.emplace_back(c.button, t);
        break;
      }
    }
  }
  return out;
}

bool is_within(const GameObject* hit, const GameObject& object) {
  for (const GameObject* o = hit; o; o = o->parent())
    if (o == &object) return true;
  return false;
}
}  // namespace

// A finger lands on the button only where nothing covers it.
bool Autopilot::tap_button(GameObject* button) {
  if (!button) return false;
  auto at = visible_centre(world_, *button);
  if (!at) return false;
  if (!is_within(world_.system<UiSystem>().raycast(*at), *button)) return false;
  tap(*at);
  tap_cooldown_ = kMenuTapEvery;
  return true;
}

void Autopilot::walk_menus() {
  // A loading screen is up: nothing to press.
  if (find_object_with(world_, "loading_text")) return;
  auto first = [&](Name op) -> GameObject* {
    auto all = buttons_calling(world_, op);
    return all.empty() ? nullptr : all.front().button;
  };
  if (tap_button(first("first_Screen_Clicked"_n))) return;
  if (shop()) return;
  if (tap_button(first("next_pressed"_n))) return;

  const std::optional<int> wanted = wanted_level_ ? wanted_level_ : newest_open_level();
  const int32_t wanted_mission = wanted ? (*wanted - 1) / kLevelsInMission : -1;
  const int32_t wanted_in_mission = wanted ? *wanted - wanted_mission * kLevelsInMission : 0;

  std::vector<Choice> levels = buttons_calling(world_, "level_btn_pressed"_n);
  if (!levels.empty() || find_button_calling(world_, "back_of_level_selection_pressed"_n)) {
    Choice best;
    for (const Choice& c : levels) {
      if (wanted && chosen_mission_ == wanted_mission && c.argument == wanted_in_mission) {
        best = c;
        break;
      }
      if (!best.button || c.argument > best.argument) best = c;
    }
    const bool wanted_here = wanted && chosen_mission_ == wanted_mission;
    if (wanted_here && (!best.button || best.argument != wanted_in_mission) && !unlock_tried_) {
      // The level asked for is locked: try the unlock video once.
      unlock_tried_ = true;
      if (tap_button(first("levelAddForAD"_n))) return;
    }
    if (best.button && tap_button(best.button)) return;
    // No level open in this mission: back, and look at another.
    empty_missions_.insert(chosen_mission_);
    tap_button(first("back_of_level_selection_pressed"_n));
    return;
  }

  std::vector<Choice> missions = buttons_calling(world_, "mission_btn_pressed"_n);
  GameObject* next = first("next_btn_pressed"_n);
  GameObject* prev = first("prev_btn_pressed"_n);
  if (!missions.empty() || next || prev) {
    const Choice shown = missions.empty() ? Choice{} : missions.front();
    const bool empty = shown.button && empty_missions_.contains(shown.argument);
    if (shown.button && !empty &&
        (!wanted || shown.argument == wanted_mission || mission_pages_ > 6)) {
      chosen_mission_ = shown.argument;
      mission_pages_ = 0;
      tap_button(shown.button);
      return;
    }
    // Page on: back from an empty or a later mission, forwards otherwise.
    const bool back = empty || !shown.button || (wanted && shown.argument > wanted_mission);
    ++mission_pages_;
    tap_button(back ? prev : next);
    return;
  }
  tap_button(first("play_btn_presssed"_n));
}

// After the verdict has been read: on to the next level after a win, home after a loss.
void Autopilot::leave_result(const MissionView& mission, float dt) {
  result_seen_ += dt;
  if (result_seen_ < kReadResultSeconds) return;
  unlock_tried_ = false;
  empty_missions_.clear();
  store_done_ = upgrades_done_ = false;
  if (mission.won && tap_button(find_button_calling(world_, "next_button_pressed"_n))) {
    if (wanted_level_) ++*wanted_level_;
    // A panel that follows (the campaign's end) is read too before it is left.
    result_seen_ = 0;
    return;
  }
  tap_button(find_button_calling(world_, "home_btn_pressed"_n));
}

// One tap of shopping, or false when there is nothing (more) to buy on this visit.
bool Autopilot::shop() {
  const game::MainMenu* menu = world_.find_object_of_type<game::MainMenu>();
  const std::optional<int> coins = menu ? shown_number(menu->coin_text.get()) : std::nullopt;
  if (!coins) return false;

  // A skilled player keeps the stock and raises the stats such a player would.
  const int items_kept = skilled() ? profile_.items_kept : 1;
  const std::span<const std::string_view> stats_wanted =
      skilled()
          ? std::span<const std::string_view>(profile_.stats_wanted.data(), profile_.stats_count)
          : std::span<const std::string_view>(kStatsWanted);

  // The store is up: a pack of what has run out, while the coins last; then back.
  auto offers_med_kit = buttons_calling_on<game::StorePanel>(world_, "buy_medic_pack"_n);
  auto offers_air = buttons_calling_on<game::StorePanel>(world_, "buy_air_strike_pack"_n);
  if (!offers_med_kit.empty() || !offers_air.empty()) {
    using Offers = std::vector<std::pair<GameObject*, game::StorePanel*>>;
    auto buy_if_out = [&](const Offers& offers, game::CountKind kind) {
      if (shown_count(world_, kind).value_or(0) >= items_kept) return false;
      for (const auto& [button, store] : offers) {
        const auto* offer = button->get_component<game::PurchaseOffer>();
        if (offer && offer->price <= *coins && tap_button(button)) return true;
      }
      return false;
    };
    if (buy_if_out(offers_med_kit, game::CountKind::MedKit)) return true;
    if (buy_if_out(offers_air, game::CountKind::AirStrike)) return true;
    store_done_ = true;
    for (auto& [button, store] : buttons_calling_on<game::StorePanel>(world_, "back_pressed"_n))
      if (tap_button(button)) return true;
    return false;
  }

  // The upgrade panel is up: the first affordable stat in order; then back.
  auto rows = buttons_calling_on<game::UpgradeRow>(world_, "upgrade_pressed"_n);
  auto upgrade_back = buttons_calling_on<game::WeaponUpgradePanel>(world_, "back_pressed"_n);
  if (!rows.empty() || !upgrade_back.empty()) {
    for (auto& [button, row] : rows) {
      if (auto price = shown_number(row->upgrade_price_text.get()))
        if (!cheapest_upgrade_ || *price < *cheapest_upgrade_) cheapest_upgrade_ = price;
    }
    for (std::string_view stat : stats_wanted)
      for (auto& [button, row] : rows) {
        const auto price = shown_number(row->upgrade_price_text.get());
        if (row->inventory_name == stat && price && *price <= *coins && tap_button(button))
          return true;
      }
    upgrades_done_ = true;
    for (auto& [button, panel] : upgrade_back)
      if (tap_button(button)) return true;
    return false;
  }

  // The weapon panel: to the store when an item has run out, to the upgrades when one may be
  // within reach.
  GameObject* next = find_button_calling(world_, "next_pressed"_n);
  if (!next) return false;
  if (!store_done_) {
    const bool out_of_items =
        shown_count(world_, game::CountKind::MedKit).value_or(items_kept) < items_kept ||
        shown_count(world_, game::CountKind::AirStrike).value_or(items_kept) < items_kept;
    if (!out_of_items) {
      store_done_ = true;
    } else {
      store_done_ = true;
      if (tap_button(find_button_calling(world_, "open_store_panel_play"_n))) return true;
    }
  }
  if (!upgrades_done_) {
    upgrades_done_ = true;
    if (stats_wanted.empty()) return false;
    if (*coins >= cheapest_upgrade_.value_or(kFreshInstallCoins + 1) &&
        tap_button(find_button_calling(world_, "upgrade_weapon"_n)))
      return true;
  }
  return false;
}

}  // namespace corvane::app
