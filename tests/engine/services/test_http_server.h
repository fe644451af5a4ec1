#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port), run by the test itself.
//   /hello          200 with a short text
//   /missing        404 with a short text
//   /bytes/N        200 with N bytes and a Content-Length
//   /stream/N       200 with N bytes and no length (closed at the end)
//   /to-file        302 to a file: address
//   /stall          reads the request and never answers
// and any page a test sets with set_page (it takes precedence).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const;

  // Serves this status and body at the path (from now on, on every thread); status 0 stalls
  // like /stall.
  void set_page(const std::string& path, int status, std::string body);

  // Waits until a /stall request has arrived, or until its client has hung up.
  bool wait_for_stalled(std::chrono::milliseconds limit);
  bool wait_for_hang_up(std::chrono::milliseconds limit);

 private:
  void accept_loop();
  void serve(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> connections_;
  std::map<std::string, std::pair<int, std::string>> pages_;
  int stalled_ = 0;
  int hung_up_ = 0;
};

}  // namespace corvane::test
