/*
 * Fetches web addresses on one worker thread that drives a libcurl multi handle. get stores the
 * callback, puts a Job in the inbox and wakes the worker; the worker runs the transfers, and
 * finish turns each result into an HttpResponse that is posted to the main thread queue. There
 * deliver looks up the callback, removes it and calls it. The callback map belongs to the main
 * thread and decides what is still wanted, so a cancelled id gets no answer even if one is already
 * queued. The mutex guards the inbox, the cancel list and the stop flag.
 */
#include "engine/services/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace corvane {

namespace {

// Shared by all clients, so libcurl's global setup runs once per process.
std::once_flag g_curl_init;

bool is_web_url(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

// Whole seconds read as seconds: 10000 gives 10 s, while 1500 stays 1500 ms.
std::string describe_timeout(std::chrono::milliseconds t) {
  if (t.count() % 1000 == 0) return std::to_string(t.count() / 1000) + " s";
  return std::to_string(t.count()) + " ms";
}

struct Job {
  HttpRequestId id;
  std::string url;
  HttpOptions options;
};

// libcurl keeps pointers to this object and to its error buffer, so it must not move while the
// transfer runs; run holds each one in a unique_ptr for that reason.
struct Transfer {
  HttpRequestId id = 0;
  std::string url;
  HttpOptions options;
  CURL* easy = nullptr;
  std::string body;
  bool too_large = false;
  char error_text[CURL_ERROR_SIZE] = {};
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Counts the bytes that really arrive, so it also covers an answer that declares no length. A
  // body of exactly max_bytes is accepted. libcurl reports the abort as a write error, and
  // too_large tells finish the real cause.
  if (t->body.size() + n > t->options.max_bytes) {
    t->too_large = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

struct HttpClient::Core : std::enable_shared_from_this<HttpClient::Core> {
  explicit Core(MainThreadQueue& q) : queue(q) {}

  MainThreadQueue& queue;
  // Main thread only.
  std::unordered_map<HttpRequestId, HttpCallback> callbacks;
  // Ids start at 1 and are not reused, so a late answer cannot reach a newer request's callback.
  HttpRequestId next_id = 1;

  // Shared with the worker.
  std::mutex mutex;
  std::vector<Job> inbox;
  std::vector<HttpRequestId> cancels;
  bool stop = false;
  CURLM* multi = nullptr;
  std::thread worker;

  // Called by the worker for finished transfers and by get for refused addresses. The weak pointer
  // makes an answer left in the queue harmless after the client is destroyed.
  void post(HttpRequestId id, HttpResponse response) {
    queue.post([weak = weak_from_this(), id, response = std::move(response)] {
      if (auto core = weak.lock()) core->deliver(id, response);
    });
  }

  void deliver(HttpRequestId id, const HttpResponse& response) {
    auto it = callbacks.find(id);
    if (it == callbacks.end()) return;  // cancelled meanwhile
    // Moved out and erased before the call, so the callback may itself call get or cancel, and
    // pending no longer counts this request.
    HttpCallback done = std::move(it->second);
    callbacks.erase(it);
    if (done) done(response);
  }

  // libcurl allows this call from another thread, and a wake-up sent between two polls makes the
  // next poll return at once, so no job waits for the poll's time limit.
  void wake() { curl_multi_wakeup(multi); }

  void run();
  void start(Transfer& t);
  HttpResponse finish(Transfer& t, CURLcode code);
};

void HttpClient::Core::start(Transfer& t) {
  CURL* e = curl_easy_init();
  t.easy = e;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_text);
  // Keeps libcurl from using signals for timeouts, which do not work well with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.timeout.count()));
  // Refuses early when the server declares a larger size; on_body catches the rest.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.max_bytes));
  // Redirects may not lead to file: or any other scheme.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "corvane/0.1");
  curl_multi_add_handle(multi, e);
}

HttpResponse HttpClient::Core::finish(Transfer& t, CURLcode code) {
  HttpResponse r;
  const std::string where = "GET " + t.url + ": ";
  // A 404 or 500 also lands here, because libcurl is not told to fail on status codes; callers
  // tell them apart with success().
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.body = std::move(t.body);
    return r;
  }
  // Checked first, because an abort from on_body arrives as a write error and would otherwise be
  // reported as a network failure.
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = HttpError::TooLarge;
    r.message = where + "answer larger than " + std::to_string(t.options.max_bytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = HttpError::Timeout;
    r.message = where + "no complete answer within " + describe_timeout(t.options.timeout);
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
    r.error = HttpError::InvalidUrl;
    r.message = where + (t.error_text[0] ? t.error_text : curl_easy_strerror(code));
  } else {
    r.error = HttpError::Network;
    r.message = where + (t.error_text[0] ? t.error_text : curl_easy_strerror(code));
  }
  return r;
}

void HttpClient::Core::run() {
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
  std::vector<Job> jobs;
  std::vector<HttpRequestId> drops;
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (stop) break;
      // The local lists are empty at this point, so the swap takes all the waiting work and leaves
      // empty lists, and the lock is not held during transfers.
      jobs.swap(inbox);
      drops.swap(cancels);
    }
    // Started before the cancels are handled: a request made and cancelled between two rounds is
    // in both lists, and the drop has to find it active.
    for (auto& job : jobs) {
      auto t = std::make_unique<Transfer>();
      t->id = job.id;
      t->url = std::move(job.url);
      t->options = job.options;
      start(*t);
      active.emplace(job.id, std::move(t));
    }
    jobs.clear();
    for (HttpRequestId id : drops) {
      auto it = active.find(id);
      // The transfer had already finished, or its address was refused and never reached the
      // worker.
      if (it == active.end()) continue;
      curl_multi_remove_handle(multi, it->second->easy);
      curl_easy_cleanup(it->second->easy);
      active.erase(it);
    }
    drops.clear();

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode code = msg->data.result;
      // The result code is copied and finish runs before the handle is removed and freed, since
      // msg and the easy handle are not valid afterwards. The id is copied too, as erasing the
      // entry destroys the transfer.
      HttpResponse response = finish(*t, code);
      const HttpRequestId id = t->id;
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
      active.erase(id);
      post(id, std::move(response));
    }
    // Sleeps until there is network activity, a wake-up or one second has passed.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [id, t] : active) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
  }
}

HttpClient::HttpClient(MainThreadQueue& queue) : core_(std::make_shared<Core>(queue)) {
  std::call_once(g_curl_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  core_->multi = curl_multi_init();
  // The multi handle has to exist before the thread starts. A raw pointer is enough, because the
  // destructor joins the worker before core_ is released.
  core_->worker = std::thread([core = core_.get()] { core->run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stop = true;
  }
  // Ends the worker's poll so that it sees stop without delay. The multi handle may be freed only
  // after the join, since the worker uses it until then.
  core_->wake();
  core_->worker.join();
  curl_multi_cleanup(core_->multi);
  core_->multi = nullptr;
  core_->callbacks.clear();
}

HttpRequestId HttpClient::get(std::string url, HttpCallback on_done, HttpOptions options) {
  const HttpRequestId id = core_->next_id++;
  // Stored before the job is handed over, so even the fastest answer finds its callback.
  core_->callbacks.emplace(id, std::move(on_done));
  if (!is_web_url(url)) {
    HttpResponse r;
    r.error = HttpError::InvalidUrl;
    r.message = "GET " + url + ": only http and https addresses are fetched";
    // A refusal goes through the queue as well, so the callback never runs inside get.
    core_->post(id, std::move(r));
    return id;
  }
  {
    std::lock_guard lock(core_->mutex);
    core_->inbox.push_back({id, std::move(url), options});
  }
  core_->wake();
  return id;
}

bool HttpClient::cancel(HttpRequestId id) {
  // Erasing the callback is what guarantees silence; the cancel list only lets the worker stop the
  // transfer early.
  if (core_->callbacks.erase(id) == 0) return false;
  {
    std::lock_guard lock(core_->mutex);
    core_->cancels.push_back(id);
  }
  core_->wake();
  return true;
}

// Still counts answers that wait in the queue and have not been delivered.
size_t HttpClient::pending() const {
  return core_->callbacks.size();
}

}  // namespace corvane
