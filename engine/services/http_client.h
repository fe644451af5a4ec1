#pragma once
// HTTP GET on a worker thread (libcurl). Answers arrive on the main thread, between frames,
// through a MainThreadQueue.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/main_queue.h"

namespace corvane {

enum class HttpError { None, InvalidUrl, Timeout, TooLarge, Network };

struct HttpResponse {
  HttpError error = HttpError::None;
  int status = 0;       // when an answer arrived
  std::string body;     // the answer's text
  std::string message;  // what went wrong, naming the address
  // An answer arrived, whatever its status.
  bool ok() const { return error == HttpError::None; }
  bool success() const { return ok() && status >= 200 && status < 300; }
};

struct HttpOptions {
  std::chrono::milliseconds timeout{10'000};
  // A longer answer fails with TooLarge instead of growing without bound.
  size_t max_bytes = 64 * 1024;
};

using HttpRequestId = uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  explicit HttpClient(MainThreadQueue& queue = MainThreadQueue::instance());
  // Cancels whatever is still running; no callback runs afterwards.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Main thread. Only http and https addresses (redirects included) are fetched. Every request,
  // refused ones too, is answered exactly once through the queue unless cancelled.
  HttpRequestId get(std::string url, HttpCallback on_done, HttpOptions options = {});
  // Main thread. Stops the transfer; its callback will not run. False for an unknown id or one
  // already answered.
  bool cancel(HttpRequestId id);
  // Requests neither answered nor cancelled yet.
  size_t pending() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace corvane
