/*
 * Reads prices and changes stored counts for purchases and rewards. A sale goes from read_price()
 * to buy_with_coins(), which checks the balance before it opens a transaction; grant_free() skips
 * the charge. Both hand their goods to apply(), which caps sums instead of wrapping.
 */
#include "game/progression/coin_purchase.h"

#include <charconv>
#include <limits>
#include <string>

#include "engine/runtime/log.h"
#include "engine/store/store.h"
#include "game/core/prefs.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

namespace {
constexpr std::string_view kTotalCoins = "total_coins";
constexpr std::string_view kTipZh = "金币不足！";
constexpr std::string_view kTipEn = "Insufficient gold coins！";

// Adds in 64 bits and clamps: 2147483600 + 100 gives 2147483647, not a negative count.
int32_t saturating_add(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

void apply(std::initializer_list<Grant> grants) {
  // Grants run in list order, so an assign replaces whatever an earlier grant gave the same key.
  for (const Grant& g : grants)
    Prefs::set_int(g.key, g.assign ? g.amount : saturating_add(Prefs::get_int(g.key, 0), g.amount));
}

void tip(std::string_view text) {
  if (HostGateway* bridge = HostGateway::reach("showTip")) bridge->show_tip(text);
}
}  // namespace

std::optional<int32_t> read_price(std::string_view text, std::string_view where) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  int32_t value = 0;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value);
  // The whole text must be used up: "250" passes, "250g" stops early and is refused, and a number
  // too large for int32_t sets ec.
  if (t.empty() || ec != std::errc() || ptr != end || value < 0) {
    log("price is not a whole number: \"" + std::string(text) + "\" (" + std::string(where) +
        "); nothing bought");
    return std::nullopt;
  }
  return value;
}

bool buy_with_coins(int32_t price, std::initializer_list<Grant> grants) {
  const int32_t coins = Prefs::get_int(kTotalCoins, 0);
  if (price < 0 || coins < price) return false;
  // Opened after the balance check, and it stays in scope until the charge and the grants are
  // written.
  StoreTransaction purchase(Prefs::store());
  Prefs::set_int(kTotalCoins, coins - price);
  apply(grants);
  return true;
}

void grant_free(std::initializer_list<Grant> grants) {
  StoreTransaction reward(Prefs::store());
  apply(grants);
}

void show_not_enough_coins_tip() {
  const std::string lang = Prefs::get_string("lang");
  if (lang == "zh")
    tip(kTipZh);
  else if (lang == "en")
    tip(kTipEn);
}

void show_not_enough_coins_tip_zh() {
  tip(kTipZh);
}

}  // namespace corvane::game
