#pragma once
// Asks the promotion server, on the phone, for the page that becomes the second more-games
// link: at start and after every scene load. Only a successful answer holding one store or web
// address replaces the link; anything else leaves the old one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/services/http_client.h"

namespace corvane {
class MainThreadQueue;
}

namespace corvane::game {

class MoreGamesFetcher : public Component {
  CORVANE_COMPONENT_AS(MoreGamesFetcher, "remote_more_games")

 public:
  static void describe(ComponentDescriber<MoreGamesFetcher>& d);

  // Authored: content fields, in registration order.
  // The promotion server; a local address by default, so a run never reaches out unasked.
  std::string server_address = "http://127.0.0.1:8765/";
  // Page prefix of each publisher account on the server, and the account used.
  std::vector<std::string> account_prefixes = {"more_games/a/", "more_games/b/"};
  int32_t account = 0;
  float timeout_seconds = 5.0f;
  // A link is short: a longer answer is refused unread.
  int32_t max_answer_bytes = 2048;

  // The link an answer carries, or why it is refused.
  struct Ruling {
    std::optional<std::string> link;
    std::string refusal;
  };
  static Ruling promotion_link(const HttpResponse& answer);

  MoreGamesFetcher();
  ~MoreGamesFetcher() override;

  // Stops the running fetch, if any, and asks for a page anew (on the phone only).
  void fetch();

  const std::string& server_url() const { return server_url_; }
  const std::string& account_string() const { return account_string_; }
  bool waiting() const { return request_ != 0; }

 protected:
  void start() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  static Routine wait_for_answer(Ref<MoreGamesFetcher> self);
  void cancel();
  void answer(const HttpResponse& response);
  // Headless runs wait for the answer, so it lands on the same frame every run.
  void block_for_answer();

  std::string server_url_;
  std::string account_string_;
  std::unique_ptr<MainThreadQueue> queue_;
  std::unique_ptr<HttpClient> client_;
  HttpRequestId request_ = 0;
  uint64_t scene_listener_ = 0;
};

}  // namespace corvane::game
