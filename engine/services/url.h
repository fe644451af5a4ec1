#pragma once
// Which addresses the game may hand to the desktop, and launching a program without a shell.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Why open_url must refuse this address, or nullopt when it may open: http and https with a
// host, and the store schemes market: and itms-apps:. Spaces and control bytes are refused.
std::optional<std::string> url_refusal(std::string_view url);

// A store address and the web page a desktop opens instead: an address starting with
// store_prefix opens web_prefix followed by the rest of the address.
struct StorePage {
  std::string store_prefix;
  std::string web_prefix;
};

// The store pages a desktop knows by default: app pages and searches of both store schemes.
std::vector<StorePage> default_store_pages();

// What a desktop opens for an allowed address: a web address as it is, a store address as the
// web page of the first store page whose prefix it starts with (the rest of the address is
// percent-encoded beyond letters, digits and "-._~:", so it stays one value of that page), or
// nullopt when no store page matches.
std::optional<std::string> web_page_for(std::string_view url, const std::vector<StorePage>& pages);

// Starts argv[0] (looked up in PATH) with exactly these arguments: no shell ever sees them.
// The child is reaped in the background; when it ends with a failure and on_failure is given,
// on_failure runs with its exit status on the main thread (MainThreadQueue). On failure to
// start returns false and fills error.
bool spawn_detached(const std::vector<std::string>& argv, std::string& error,
                    std::function<void(int status)> on_failure = {});

// The text with control and non-ASCII bytes shown as '?', cut to max_length, for log lines.
std::string printable(std::string_view text, size_t max_length = 200);

}  // namespace corvane
