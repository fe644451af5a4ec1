/*
 * Puts addresses, the clock and HTTP behind one object. An address must pass url_refusal first;
 * then a headless run only logs it, while any other run gives it to launcher_, which starts
 * xdg-open unless replaced. The HTTP client is built by the first call to http(), so runs that
 * make no request never create one.
 */
#include "engine/services/services.h"

#include "engine/runtime/log.h"
#include "engine/services/url.h"

namespace corvane {

Services::Services(ServicesConfig config)
    : config_(std::move(config)),
      resources_(config_.content_root / "resources"),
      launcher_(spawn_detached),
      clock_([] { return std::chrono::system_clock::now(); }) {}

Services::~Services() = default;

bool Services::open_url(std::string_view url) {
  if (auto why = url_refusal(url)) {
    log_engine("services", "open_url refused '" + printable(url) + "': " + *why);
    return false;
  }
  if (config_.headless) {
    log_engine("services", "open_url " + std::string(url));
    return true;
  }
  std::string error;
  if (!launcher_({"xdg-open", std::string(url)}, error)) {
    log_engine("services", "open_url could not open " + std::string(url) + ": " + error);
    return false;
  }
  return true;
}

void Services::set_clock(std::function<std::chrono::system_clock::time_point()> clock) {
  // An empty function restores the system clock, so clock_ stays callable for utc_date.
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
  // Tests http_ directly, because going through http() would build a client just to report that
  // nothing was cancelled.
  return http_ && http_->cancel(id);
}

}  // namespace corvane
