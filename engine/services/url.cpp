/*
 * Decides which addresses may be opened, maps store addresses to web pages, and starts a program
 * without a shell. Callers check an address with url_refusal before web_page_for, which does not
 * validate its input. spawn_detached hands the child to a detached thread that waits for it and
 * posts a failure back to the main thread's queue.
 */
#include "engine/services/url.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/runtime/main_queue.h"

extern char** environ;

namespace corvane {

namespace {

// Only a is lowered, so b must already be lowercase, as the scheme literals passed here are.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> url_refusal(std::string_view url) {
  if (url.empty()) return "empty address";
  if (url.size() > 4096) return "address longer than 4096 bytes";
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return "address contains spaces or control characters";
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "address has no scheme";
  const std::string_view scheme = url.substr(0, colon);
  const std::string_view rest = url.substr(colon + 1);
  if (iequals(scheme, "http") || iequals(scheme, "https")) {
    if (rest.substr(0, 2) != "//") return "web address without //";
    const std::string_view after = rest.substr(2);
    const size_t end = after.find_first_of("/?#");
    if (after.substr(0, end).empty()) return "web address without a host";
    return std::nullopt;
  }
  if (iequals(scheme, "market") || iequals(scheme, "itms-apps")) {
    if (rest.empty() || rest == "//") return "store address without a target";
    return std::nullopt;
  }
  return "scheme '" + printable(scheme, 32) + "' is not allowed (http, https, market, itms-apps)";
}

std::vector<StorePage> default_store_pages() {
  return {{"market://details?id=", "https://play.google.com/store/apps/details?id="},
          {"market://search?q=", "https://play.google.com/store/search?q="},
          {"itms-apps://itunes.apple.com/app/", "https://apps.apple.com/app/"}};
}

std::optional<std::string> web_page_for(std::string_view url, const std::vector<StorePage>& pages) {
  const size_t colon = url.find(':');
  const std::string_view scheme = url.substr(0, colon);
  if (iequals(scheme, "http") || iequals(scheme, "https")) return std::string(url);
  // The first matching prefix wins, so a longer prefix has to stand before a shorter one that it
  // starts with.
  for (const StorePage& page : pages) {
    if (page.store_prefix.empty() || url.substr(0, page.store_prefix.size()) != page.store_prefix)
      continue;
    std::string out = page.web_prefix;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : url.substr(page.store_prefix.size())) {
      const auto c = static_cast<unsigned char>(ch);
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                         c == ':';
      if (plain) {
        out += ch;
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    return out;
  }
  return std::nullopt;
}

bool spawn_detached(const std::vector<std::string>& argv, std::string& error,
                    std::function<void(int status)> on_failure) {
  if (argv.empty()) {
    error = "no program given";
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to argv's own strings, which outlive the spawn call; the list must end in a
  // null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    // posix_spawnp returns the error number instead of setting errno, so rc is what gets
    // described.
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  // Reaped off the main thread, so an opener that lingers never stalls a frame.
  std::thread([pid, on_failure = std::move(on_failure)] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again. On another error status stays 0,
    // which reads as success and reports nothing.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status, so it gets the shell's convention: signal 9
    // becomes 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code != 0 && on_failure)
      MainThreadQueue::instance().post([on_failure, code] { on_failure(code); });
  }).detach();
  return true;
}

std::string printable(std::string_view text, size_t max_length) {
  std::string out;
  const size_t n = std::min(text.size(), max_length);
  out.reserve(n + 3);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += (c < 0x20 || c >= 0x7f) ? '?' : static_cast<char>(c);
  }
  if (text.size() > max_length) out += "...";
  return out;
}

}  // namespace corvane
