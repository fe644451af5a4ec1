/*
 * Supplies the game's title as a view of a string literal.
 */
#include "game/game.h"

namespace corvane::game {

std::string_view title() {
  return "Corvane";
}

}  // namespace corvane::game
