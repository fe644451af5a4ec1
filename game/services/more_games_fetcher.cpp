/*
 * Fetches a promotion page over HTTP and stores the address it holds as the shared second
 * more-games link. start and later scene loads call fetch, which drops the earlier request, sends
 * a new one and starts wait_for_answer. That routine drains the client's queue once a frame, and
 * the drain runs answer, which lets promotion_link judge the response and keeps the old link on a
 * refusal. request_ is zero when nothing is pending.
 */
#include "game/services/more_games_fetcher.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/runtime/log.h"
#include "engine/runtime/main_queue.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/url.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"

namespace corvane::game {

namespace {

constexpr std::string_view kWhitespace = " \t\r\n\f\v";

// Blank text gives an empty view. In " ab\n" first is 1 and last is 2, so two characters are kept.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kWhitespace);
  return text.substr(first, last - first + 1);
}

// Letters, digits and the address punctuation a store or web link needs. Shell and markup
// characters are refused even though the link is never given to a shell.
bool plain_address_char(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#@%=+,&").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string error_text(const HttpResponse& r) {
  switch (r.error) {
    case HttpError::Timeout:
      return "no answer in time";
    case HttpError::TooLarge:
      return "the answer is too long";
    case HttpError::InvalidUrl:
      return "the server address is not valid";
    case HttpError::Network:
    case HttpError::None:
      break;
  }
  // The transport's own words carry timings, and a headless log must read the same every run.
  return "the server could not be reached";
}

}  // namespace

void MoreGamesFetcher::describe(ComponentDescriber<MoreGamesFetcher>& d) {
  d.field<&MoreGamesFetcher::server_address>("server_address")
      .field<&MoreGamesFetcher::account_prefixes>("account_prefixes")
      .field<&MoreGamesFetcher::account>("account")
      .field<&MoreGamesFetcher::timeout_seconds>("timeout_seconds")
      .field<&MoreGamesFetcher::max_answer_bytes>("max_answer_bytes");
  d.op<&MoreGamesFetcher::fetch>("fetch");
}

MoreGamesFetcher::MoreGamesFetcher() = default;

MoreGamesFetcher::~MoreGamesFetcher() {
  // The client first: it cancels what runs, so nothing posts to the queue after it is gone.
  client_.reset();
  queue_.reset();
}

MoreGamesFetcher::Ruling MoreGamesFetcher::promotion_link(const HttpResponse& answer) {
  if (!answer.ok()) return {std::nullopt, error_text(answer)};
  if (!answer.success())
    return {std::nullopt, "the server answered " + std::to_string(answer.status)};
  const std::string_view text = trimmed(answer.body);
  if (text.empty()) return {std::nullopt, "the answer is empty"};
  // Trimming clears only the ends, so a space or line break inside still fails here, as does an
  // HTML page at its first '<'.
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return plain_address_char(static_cast<unsigned char>(c)); })) {
    return {std::nullopt, "the answer is not one plain address"};
  }
  if (auto why = url_refusal(text)) return {std::nullopt, "the answer is not a link: " + *why};
  // The view points into the answer's body, so the link is copied out.
  return {std::string(text), {}};
}

void MoreGamesFetcher::start() {
  if (SceneManager* scenes = world().find_system<SceneManager>()) {
    scene_listener_ =
        scenes->add_scene_loaded_listener([self = Ref<MoreGamesFetcher>(this)](const SceneInfo&) {
          if (MoreGamesFetcher* f = self.get()) f->fetch();
        });
  }
  fetch();
}

void MoreGamesFetcher::on_disable() {
  cancel();
}

void MoreGamesFetcher::on_destroy() {
  cancel();
  // The subscription ends with the component.
  if (scene_listener_ != 0) {
    if (SceneManager* scenes = world().find_system<SceneManager>())
      scenes->remove_scene_loaded_listener(scene_listener_);
    scene_listener_ = 0;
  }
}

void MoreGamesFetcher::cancel() {
  stop_routine("wait_for_answer"_n);
  if (request_ != 0 && client_) client_->cancel(request_);
  request_ = 0;
}

void MoreGamesFetcher::fetch() {
  if (!AppServices::on_android()) return;
  if (account < 0 || static_cast<size_t>(account) >= account_prefixes.size()) {
    log("remote_more_games: no page prefix for account " + std::to_string(account) +
        ", nothing fetched");
    return;
  }
  // The host's setting, when given, points every menu at another server (a test's, a staging one).
  const std::string& server = AppServices::settings().promotion_server.empty()
                                  ? server_address
                                  : AppServices::settings().promotion_server;
  // The parts are joined with no separator, so the server address must bring its own final slash.
  // With the default prefixes, account 1 and page 2 end the address in more_games/b/2.html.
  account_string_ = server + account_prefixes[static_cast<size_t>(account)];
  // The upper bound is left out, as PromotionBanner's indexing also relies on, so the page is 1, 2
  // or 3.
  const int32_t page = Random::range(1, 4);
  server_url_ = account_string_ + std::to_string(page) + ".html";
  // Has to run before the new request is made; afterwards it would cancel that one.
  cancel();
  // The client posts to this queue, so the queue is made first; both are kept for later fetches.
  if (!queue_) queue_ = std::make_unique<MainThreadQueue>();
  if (!client_) client_ = std::make_unique<HttpClient>(*queue_);
  HttpOptions options;
  // Held between 0.1 and 60 seconds: a setting of 5 gives 5000 ms, and 90 gives 60000 ms.
  options.timeout = std::chrono::milliseconds(
      static_cast<int64_t>(std::clamp(timeout_seconds, 0.1f, 60.0f) * 1000.0f));
  // Held between 16 bytes and 64 KiB, so a negative setting becomes 16 instead of wrapping to a
  // huge size.
  options.max_bytes = static_cast<size_t>(std::clamp(max_answer_bytes, 16, 64 * 1024));
  log("remote_more_games: fetching " + printable(server_url_));
  request_ = client_->get(
      server_url_,
      [self = Ref<MoreGamesFetcher>(this)](const HttpResponse& r) {
        if (MoreGamesFetcher* f = self.get()) f->answer(r);
      },
      options);
  start_routine(wait_for_answer(Ref<MoreGamesFetcher>(this)), "wait_for_answer"_n);
}

// Looks the Ref up again on each pass, because the component can be gone after a frame's wait. The
// wait at the top means an answer is handled no sooner than the frame after the fetch.
Routine MoreGamesFetcher::wait_for_answer(Ref<MoreGamesFetcher> self) {
  co_await next_frame();
  while (MoreGamesFetcher* f = self.get()) {
    if (AppServices::services().headless()) f->block_for_answer();
    f->queue_->drain();
    if (!f->waiting()) co_return;
    co_await next_frame();
  }
}

void MoreGamesFetcher::block_for_answer() {
  using Clock = std::chrono::steady_clock;
  // The client always answers within its time-out; the margin only guards against a hang.
  const auto limit = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(
                                        (std::clamp(timeout_seconds, 0.1f, 60.0f) + 5.0f) * 1000));
  // With the default 5 seconds the limit is 10. If it passes with nothing queued, the request is
  // still pending and the routine blocks again on the next frame.
  while (queue_->empty() && Clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void MoreGamesFetcher::answer(const HttpResponse& response) {
  request_ = 0;
  Ruling ruling = promotion_link(response);
  if (!ruling.link) {
    log("remote_more_games: kept the old link: " + ruling.refusal);
    return;
  }
  // PromotionBanner opens this address. It holds until the next accepted answer or until a Links
  // component awakes.
  process_state().links.more_games_alt = std::move(*ruling.link);
  log("remote_more_games: more_games_link1 is now " + process_state().links.more_games_alt);
}

CORVANE_REGISTER_COMPONENT(MoreGamesFetcher);

}  // namespace corvane::game
