/*
 * Runs an HttpClient against a local server and checks what its callback receives, how often and
 * on which thread. A transfer finishes on a worker, which leaves the answer in the process-wide
 * MainThreadQueue; the callback runs once the test thread drains that queue. The table of cases
 * goes through fetch, which wraps the waiting and counts the calls. The cancel and teardown tests
 * drive the client by hand, since they have to act at a chosen stage of a transfer.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/runtime/main_queue.h"
#include "engine/services/http_client.h"
#include "engine/services/test_http_server.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using test::TestHttpServer;

// Generous limits so a slow machine never fails a test; they bound hangs, not speed.
constexpr auto kPatience = 10s;

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is local; a proxy from the environment must not take the request.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      unsetenv(name);
    }
    // The queue is shared by the whole process, so entries left by an earlier test are run off
    // first; otherwise a wait on empty() could take a stale entry for this test's answer.
    MainThreadQueue::instance().drain();
  }

  // Drains the main queue, as the frame loop does between frames, until the answer is in.
  static std::optional<HttpResponse> await(std::optional<HttpResponse>& slot) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!slot && std::chrono::steady_clock::now() < deadline) {
      MainThreadQueue::instance().drain();
      // The slot is checked again because the drain above may just have filled it, which makes the
      // sleep needless.
      if (!slot) std::this_thread::sleep_for(2ms);
    }
    return slot;
  }

  // Makes one request look synchronous. It expects no other request in flight on the same client,
  // since it ends by checking that pending() is zero.
  static HttpResponse fetch(HttpClient& client, const std::string& url, HttpOptions options = {}) {
    std::optional<HttpResponse> got;
    int calls = 0;
    client.get(
        url,
        [&](const HttpResponse& r) {
          got = r;
          ++calls;
        },
        options);
    auto r = await(got);
    EXPECT_TRUE(r.has_value()) << "no answer for " << url;
    // A further drain gives a duplicate callback the chance to run, so the count below catches a
    // second delivery as well as a missing one.
    MainThreadQueue::instance().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.pending(), 0u);
    // EXPECT does not stop the function, so a missing answer becomes a default response instead of
    // a read from an empty optional.
    return r.value_or(HttpResponse{});
  }

  // Built anew for each test and destroyed after the test body's locals, so a client declared in a
  // test goes before the server it talks to.
  TestHttpServer server;
};

// Gets a port that refuses connections: the kernel assigns a free one at bind, getsockname reads
// it back, and the socket is closed without ever listening.
int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialising leaves sin_port at 0, which asks bind for any free port.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return 1;  // nothing listens on port 1 either
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

struct HttpCase {
  const char* name;
  // A function, because the table is built before a fixture and its server exist; the test calls
  // it with the running server.
  std::function<std::string(const TestHttpServer&)> url;
  std::chrono::milliseconds timeout;
  HttpError error;
  int status;
  size_t body_size;
  const char* body_start;
};

void PrintTo(const HttpCase& c, std::ostream* os) {
  *os << c.name;
}

class HttpCases : public Http, public ::testing::WithParamInterface<HttpCase> {};

TEST_P(HttpCases, AnswerOrErrorArrivesOnce) {
  const HttpCase& c = GetParam();
  HttpClient client;
  HttpOptions options;
  options.timeout = c.timeout;
  const HttpResponse r = fetch(client, c.url(server), options);
  EXPECT_EQ(r.error, c.error) << r.message;
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.body.size(), c.body_size);
  // Compares only a prefix. A body shorter than body_start fails, and an empty body_start matches
  // anything, so body_size carries the check for failed requests.
  EXPECT_EQ(r.body.substr(0, std::string_view(c.body_start).size()), c.body_start);
  EXPECT_EQ(r.message.empty(), c.error == HttpError::None) << r.message;
}

// Keeps the pointer, not the text, so p must outlive the table; the string literals passed below
// do.
auto path(const char* p) {
  return [p](const TestHttpServer& s) { return s.url(p); };
}

// A 404 counts as an answer, with no error and its body delivered, while a request that fails
// reports status 0 and an empty body.
INSTANTIATE_TEST_SUITE_P(
    All, HttpCases,
    ::testing::Values(
        HttpCase{"success", path("/hello"), 10s, HttpError::None, 200, 26, "hello from"},
        HttpCase{"not_found", path("/missing"), 10s, HttpError::None, 404, 12, "no such page"},
        // The cap left at its default: 64 KiB pass, one byte more is refused.
        HttpCase{"exactly_the_cap", path("/bytes/65536"), 10s, HttpError::None, 200, 65536, "aaa"},
        HttpCase{"oversize_with_length", path("/bytes/65537"), 10s, HttpError::TooLarge, 0, 0, ""},
        HttpCase{"oversize_streamed", path("/stream/200000"), 10s, HttpError::TooLarge, 0, 0, ""},
        HttpCase{"streamed", path("/stream/1000"), 10s, HttpError::None, 200, 1000, "bbb"},
        HttpCase{"timeout", path("/stall"), 300ms, HttpError::Timeout, 0, 0, ""},
        HttpCase{"redirect_to_file_refused", path("/to-file"), 10s, HttpError::InvalidUrl, 0, 0,
                 ""},
        HttpCase{"file_scheme_refused",
                 [](const TestHttpServer&) { return std::string("file:///etc/hostname"); }, 10s,
                 HttpError::InvalidUrl, 0, 0, ""},
        HttpCase{"connection_refused",
                 [](const TestHttpServer&) {
                   // The port is picked when the test asks for the address, just before
                   // connecting, which leaves little time for another process to take it.
                   return "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
                 },
                 10s, HttpError::Network, 0, 0, ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(Http, AnswerWaitsForTheMainThreadDrain) {
  HttpClient client;
  std::optional<HttpResponse> got;
  std::thread::id ran_on;
  client.get(server.url("/hello"), [&](const HttpResponse& r) {
    got = r;
    ran_on = std::this_thread::get_id();
  });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Polls empty() instead of draining, so the answer's arrival can be seen before its delivery.
  while (MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_FALSE(MainThreadQueue::instance().empty());
  EXPECT_FALSE(got.has_value());  // finished on the worker, not yet handed over
  MainThreadQueue::instance().drain();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->status, 200);
  // A default thread id belongs to no thread, so this also fails if the callback never ran.
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(Http, CancelStopsTheTransferAndTheCallback) {
  HttpClient client;
  bool called = false;
  HttpOptions options;
  // Longer than kPatience, so a hang-up seen within 10 s comes from the cancel and not from this
  // time-out.
  options.timeout = 60s;
  const HttpRequestId id = client.get(
      server.url("/stall"), [&](const HttpResponse&) { called = true; }, options);
  // Cancelling only once the server holds the request makes sure that a running transfer is hit.
  ASSERT_TRUE(server.wait_for_stalled(kPatience));
  EXPECT_TRUE(client.cancel(id));
  EXPECT_FALSE(client.cancel(id));
  EXPECT_EQ(client.pending(), 0u);
  // The worker hangs up on the server, long before the request's own time-out.
  EXPECT_TRUE(server.wait_for_hang_up(kPatience));
  MainThreadQueue::instance().drain();
  EXPECT_FALSE(called);

  // The client keeps working after a cancel.
  EXPECT_EQ(fetch(client, server.url("/hello")).status, 200);
}

TEST_F(Http, CancelAfterTheAnswerIsQueuedStillSuppressesIt) {
  HttpClient client;
  bool called = false;
  const HttpRequestId id =
      client.get(server.url("/hello"), [&](const HttpResponse&) { called = true; });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  // Until its callback has run, a request can still be cancelled, even though its transfer is
  // over.
  EXPECT_TRUE(client.cancel(id));
  MainThreadQueue::instance().drain();
  EXPECT_FALSE(called);
}

TEST_F(Http, DestroyingTheClientEndsTransfersWithoutCallbacks) {
  // Declared outside the client's scope, so it is still there to record a callback that comes
  // after the client is gone.
  bool called = false;
  {
    HttpClient client;
    client.get(server.url("/stall"), [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(server.wait_for_stalled(kPatience));
  }
  EXPECT_TRUE(server.wait_for_hang_up(kPatience));
  MainThreadQueue::instance().drain();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace corvane
