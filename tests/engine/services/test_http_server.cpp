/*
 * Runs a small HTTP server on the loopback address that gives client tests predictable replies,
 * including one that never comes. One thread accepts connections and starts a further thread for
 * each, which reads one request, picks a reply by path and closes. The mutex guards the page
 * table, the connection list and the stall counters, and changed_ wakes tests waiting on those
 * counters. Waits for input are cut into 20 ms polls so that the threads notice stop_ on
 * destruction.
 */
#include "engine/services/test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace corvane::test {

namespace {

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a hang-up by the client
// into an error return, where SIGPIPE would by default end the test process.
void send_all(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

std::string reply(int status, const std::string& reason, const std::string& body,
                  bool with_length = true, const std::string& extra = {}) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" +
                     "Content-Type: text/plain\r\nConnection: close\r\n" + extra;
  // Without a length, the end of the body is marked by closing the connection.
  if (with_length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

}  // namespace

TestHttpServer::TestHttpServer() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listen_fd_ < 0) std::abort();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname reads the choice back for url().
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) std::abort();
  if (::listen(listen_fd_, 16) != 0) std::abort();
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  // The acceptor is joined first because it adds to connections_; after that the list can be
  // walked without the lock.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  ::close(listen_fd_);
}

std::string TestHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::set_page(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  pages_.insert_or_assign(path, std::make_pair(status, std::move(body)));
}

// The counter never goes down, so a stall that began before the call also satisfies the wait.
bool TestHttpServer::wait_for_stalled(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return stalled_ > 0; });
}

bool TestHttpServer::wait_for_hang_up(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return hung_up_ > 0; });
}

void TestHttpServer::accept_loop() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

void TestHttpServer::serve(int fd) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (stop_) return;
    if (::poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // For "GET /hello HTTP/1.1" start is 4 and the next space is at 10, so the 6 characters of
  // /hello are taken.
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);

  std::optional<std::pair<int, std::string>> page;
  {
    // The page is copied out so that the lock is not held while sending.
    std::lock_guard lock(mutex_);
    if (auto it = pages_.find(path); it != pages_.end()) page = it->second;
  }
  // A page with a positive status wins over the built-in paths. One with status 0 or less is not
  // sent; unless a built-in reply matches its path, it stalls further down.
  if (page && page->first > 0) {
    send_all(fd, reply(page->first, page->first < 300 ? "OK" : "Error", page->second));
  } else if (path == "/hello") {
    send_all(fd, reply(200, "OK", "hello from the test server"));
  } else if (path.rfind("/bytes/", 0) == 0) {
    send_all(fd, reply(200, "OK", std::string(std::stoul(path.substr(7)), 'a')));
  } else if (path.rfind("/stream/", 0) == 0) {
    send_all(fd, reply(200, "OK", std::string(std::stoul(path.substr(8)), 'b'), false));
  } else if (path == "/to-file") {
    send_all(fd, reply(302, "Found", "", true, "Location: file:///etc/hostname\r\n"));
  } else if (path == "/stall" || page) {
    {
      std::lock_guard lock(mutex_);
      ++stalled_;
    }
    changed_.notify_all();
    // Hold the line until the client hangs up or the server stops.
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      // recv returns 0 once the client closes; any further bytes it sends are read and ignored.
      if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
        {
          std::lock_guard lock(mutex_);
          ++hung_up_;
        }
        changed_.notify_all();
        return;
      }
    }
  } else {
    send_all(fd, reply(404, "Not Found", "no such page"));
  }
}

}  // namespace corvane::test
