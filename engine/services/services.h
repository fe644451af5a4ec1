#pragma once
// Application services the game reaches through the engine: platform, addresses, quitting,
// window flags, resources, the date and HTTP. Main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/app_flags.h"
#include "engine/services/http_client.h"
#include "engine/services/platform.h"
#include "engine/services/resources.h"
#include "engine/services/url.h"
#include "engine/services/utc_clock.h"

namespace corvane {

struct ServicesConfig {
  PlatformId platform = PlatformId::Desktop;
  bool headless = false;
  // Resources are read from <content_root>/resources.
  std::filesystem::path content_root = "content";
  // The user's locale (system_locale() in a real run; tests set it), and a language the run
  // was told to show ("en" or "zh"; empty when none).
  std::string locale;
  std::string language;
  // The program a desktop opens web pages with (a test may name a stand-in), and the web
  // pages it opens for store addresses.
  std::string browser = "xdg-open";
  std::vector<StorePage> store_pages = default_store_pages();
};

// Runs a program with an argument vector; the default starts it with posix_spawnp.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
// Puts text on the system clipboard; false with the reason when it cannot.
using ClipboardWriter = std::function<bool(const std::string& text, std::string& error)>;

class Services {
 public:
  explicit Services(ServicesConfig config = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  PlatformId platform() const { return config_.platform; }
  bool headless() const { return config_.headless; }
  const std::string& locale() const { return config_.locale; }
  const std::string& language() const { return config_.language; }
  const std::vector<StorePage>& store_pages() const { return config_.store_pages; }

  // Opens an allowed address (see url_refusal) with the browser program, or logs it in headless
  // runs. On a desktop a store address opens its web page (web_page_for); a store address
  // with no web page, and anything not allowed, is refused with a log line. A browser that
  // cannot start, or ends in failure, is logged and play goes on. True when the address was
  // handed on.
  bool open_url(std::string_view url);
  void set_url_launcher(UrlLauncher launcher) { launcher_ = std::move(launcher); }

  // Puts text on the clipboard through the writer the window installs; headless runs log
  // it. False (with a log line) where there is no clipboard.
  bool copy_to_clipboard(std::string_view text);
  void set_clipboard_writer(ClipboardWriter writer) { clipboard_ = std::move(writer); }

  // Asks the frame loop to end after this frame; the loop saves and shuts down.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  AppFlags& flags() { return flags_; }
  const AppFlags& flags() const { return flags_; }

  const Resources& resources() const { return resources_; }

  // Today in UTC. Headless runs may pin the clock so a run is reproducible.
  UtcDate utc_date() const { return to_utc_date(clock_()); }
  void set_clock(std::function<std::chrono::system_clock::time_point()> clock);

  // GET through the shared client; the answer arrives between frames.
  HttpRequestId http_get(std::string url, HttpCallback on_done, HttpOptions options = {});
  bool cancel_http(HttpRequestId id);
  HttpClient& http();

 private:
  ServicesConfig config_;
  AppFlags flags_;
  bool quit_requested_ = false;
  Resources resources_;
  UrlLauncher launcher_;
  ClipboardWriter clipboard_;
  std::function<std::chrono::system_clock::time_point()> clock_;
  std::unique_ptr<HttpClient> http_;
};

}  // namespace corvane
