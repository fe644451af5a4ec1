#pragma once
// The sales-channel names the game tests; any other name is none of these.
#include <string_view>

namespace corvane::game::channels {

inline constexpr std::string_view none = "none";
inline constexpr std::string_view overseas = "overseas";
inline constexpr std::string_view oppo = "oppo";
inline constexpr std::string_view vivo = "vivo";
inline constexpr std::string_view hw = "hw";
inline constexpr std::string_view hwedu = "hwedu";
inline constexpr std::string_view hwiaa = "hwiaa";

}  // namespace corvane::game::channels
