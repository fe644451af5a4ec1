#pragma once
// What every purchase between missions shares: reading a price safely, spending coins and
// granting the goods in one store transaction, and the not-enough-coins tip.
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::game {

// A price written in a label: a whole, non-negative decimal number, blanks around it allowed.
// Anything else logs one line naming `where` and gives nothing, so a broken label never
// sells for 0.
std::optional<int32_t> read_price(std::string_view text, std::string_view where);

// One key changed inside a purchase: raised by `amount`, or set to it when `assign`.
struct Grant {
  std::string_view key;
  int32_t amount = 0;
  bool assign = false;
};

// Takes `price` from "total_coins" and adds each grant, all in one store transaction. With
// too few coins (or a negative price) nothing changes and the result is false.
bool buy_with_coins(int32_t price, std::initializer_list<Grant> grants);
// Adds the grants without charging (a completed video), in one transaction, each read fresh
// from the store so that coins or items gained meanwhile are kept.
void grant_free(std::initializer_list<Grant> grants);

// The language tip when coins are short: Chinese for "zh", English for "en", none otherwise.
void show_not_enough_coins_tip();
// The same tip in Chinese whatever the language.
void show_not_enough_coins_tip_zh();

}  // namespace corvane::game
