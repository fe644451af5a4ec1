#pragma once
// The game's entry points for the front ends.
#include <string_view>

namespace corvane::game {

std::string_view title();

}  // namespace corvane::game
