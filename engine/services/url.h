#pragma once
// Which addresses the game may hand to the desktop, and launching a program without a shell.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Why open_url must refuse this address, or nullopt when it may open: http and https with a
// host, and the store schemes market: and itms-apps:. Spaces and control bytes are refused.
std::optional<std::string> url_refusal(std::string_view url);

// Starts argv[0] (looked up in PATH) with exactly these arguments: no shell ever sees them.
// The child is reaped in the background. On failure returns false and fills error.
bool spawn_detached(const std::vector<std::string>& argv, std::string& error);

// The text with control and non-ASCII bytes shown as '?', cut to max_length, for log lines.
std::string printable(std::string_view text, size_t max_length = 200);

}  // namespace corvane
