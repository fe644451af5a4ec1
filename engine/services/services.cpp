/*
 * Carries out the services that need more than a getter: opening addresses, the clipboard, the
 * clock and HTTP. An address passes the refusal check, is mapped to a web page on a desktop, and
 * is then logged or handed to the launcher. The launcher, clipboard writer and clock are
 * replaceable functions, so a test or the window can install its own.
 */
#include "engine/services/services.h"

#include "engine/runtime/log.h"
#include "engine/services/url.h"

namespace corvane {

// config_ is declared before resources_, so it is already filled when its content_root is read
// here.
Services::Services(ServicesConfig config)
    : config_(std::move(config)),
      resources_(config_.content_root / "resources"),
      launcher_([](const std::vector<std::string>& argv, std::string& error) {
        const std::string page = argv.size() > 1 ? printable(argv.back()) : std::string();
        // The callback owns copies of the program and page, because it may run after open_url has
        // returned and argv is gone.
        return spawn_detached(argv, error, [program = argv[0], page](int status) {
          log_engine("services", "open_url: " + printable(program) + " could not open " + page +
                                     " (exit status " + std::to_string(status) + ")");
        });
      }),
      clock_([] { return std::chrono::system_clock::now(); }) {}

Services::~Services() = default;

bool Services::open_url(std::string_view url) {
  if (auto why = url_refusal(url)) {
    log_engine("services", "open_url refused '" + printable(url) + "': " + *why);
    return false;
  }
  std::string page(url);
  if (config_.platform == PlatformId::Desktop) {
    // A desktop has no store app: the store's web page stands in for it.
    auto web = web_page_for(url, config_.store_pages);
    if (!web) {
      log_engine("services", "open_url refused '" + printable(url) +
                                 "': no web page is set for this store address");
      return false;
    }
    // The page is built from configured prefixes, so the result has to pass the same check as the
    // address that was given.
    if (auto why = url_refusal(*web)) {
      log_engine("services", "open_url refused '" + printable(*web) + "': " + *why);
      return false;
    }
    page = std::move(*web);
  }
  const std::string shown = page == url ? page : page + " (for " + std::string(url) + ")";
  // Headless runs branch off only here, so they refuse the same addresses as a run with a window.
  if (config_.headless) {
    log_engine("services", "open_url " + shown);
    return true;
  }
  std::string error;
  if (!launcher_({config_.browser, page}, error)) {
    log_engine("services", "open_url could not open " + page + ": " + error);
    return false;
  }
  log_engine("services", "open_url " + shown);
  return true;
}

bool Services::copy_to_clipboard(std::string_view text) {
  if (config_.headless) {
    log_engine("services", "clipboard " + printable(text, 400));
    return true;
  }
  std::string error = "no clipboard in this run";
  if (!clipboard_ || !clipboard_(std::string(text), error)) {
    log_engine("services", "clipboard: " + error);
    return false;
  }
  return true;
}

void Services::set_clock(std::function<std::chrono::system_clock::time_point()> clock) {
  clock_ = clock ? std::move(clock) : [] { return std::chrono::system_clock::now(); };
}

HttpClient& Services::http() {
  if (!http_) http_ = std::make_unique<HttpClient>();
  return *http_;
}

HttpRequestId Services::http_get(std::string url, HttpCallback on_done, HttpOptions options) {
  return http().get(std::move(url), std::move(on_done), options);
}

bool Services::cancel_http(HttpRequestId id) {
  // A cancel before the first request returns false without creating the client.
  return http_ && http_->cancel(id);
}

}  // namespace corvane
