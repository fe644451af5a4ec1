#pragma once
// Which platform the game believes it runs on. Android is emulated on the desktop by the
// substitute host.
#include <optional>
#include <string_view>

namespace corvane {

enum class PlatformId { Desktop, Android };

// "desktop" or "android", as given to --platform.
std::optional<PlatformId> parse_platform(std::string_view name);
std::string_view platform_name(PlatformId id);

}  // namespace corvane
