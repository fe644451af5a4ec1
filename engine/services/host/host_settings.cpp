/*
 * Turns command-line text and JSON config into HostSettings, with errors handed back as text and
 * success as nullopt. The list parser and the JSON reader both edit a copy of the caller's
 * settings and move it back at the end, so a failure halfway loses nothing. Both send ad answers
 * through one helper, and the JSON reader reuses the video parser, so the two sources accept the
 * same values. Each source starts from the settings it is given, so a later call overrides only
 * what it names.
 */
#include "engine/services/host/host_settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/runtime/file_reader.h"
#include "engine/services/url.h"

namespace corvane {

// Writes to the settings only once the whole text is accepted. The two plain words leave
// video_seconds as it was; the timed form sets it too, and that same value is the length of the
// window countdown.
std::optional<std::string> parse_video_outcome(std::string_view text, HostSettings& into) {
  if (text == "complete-now") {
    into.video = VideoOutcome::CompleteNow;
    return std::nullopt;
  }
  if (text == "decline") {
    into.video = VideoOutcome::Decline;
    return std::nullopt;
  }
  constexpr std::string_view prefix = "complete-after:";
  if (text.substr(0, prefix.size()) == prefix) {
    const std::string_view number = text.substr(prefix.size());
    float seconds = 0;
    // The end pointer must reach the end of the text, so "complete-after:2.5" gives 2.5 while
    // "complete-after:2.5s" stops at the "s" and is refused. from_chars also reads "inf" and
    // "nan", hence the finiteness test.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    if (ec == std::errc() && end == number.data() + number.size() && std::isfinite(seconds) &&
        seconds >= 0 && seconds <= 3600) {
      into.video = VideoOutcome::CompleteAfterSeconds;
      into.video_seconds = seconds;
      return std::nullopt;
    }
    return "video: '" + std::string(text) + "' needs seconds between 0 and 3600";
  }
  return "video: '" + std::string(text) +
         "' is not complete-now, decline or complete-after:<seconds>";
}

namespace {
// Edits the settings it is given directly, so callers pass their working copy.
std::optional<std::string> set_ad_answer(std::string_view network, std::string_view answer,
                                         HostSettings& into) {
  if (network.empty()) return "ads: a network name is empty";
  auto parsed = parse_stub_ad_answer(answer);
  if (!parsed) {
    return "ads: '" + std::string(answer) + "' for " + std::string(network) +
           " is not has-ad, none or fails";
  }
  // The star replaces the default and leaves named entries alone, so "a=none,*=fails" gives none
  // for a and fails for the rest, in either order. A name given twice keeps its last answer.
  if (network == "*") {
    into.ad_answer = *parsed;
  } else {
    into.ad_answers.insert_or_assign(std::string(network), *parsed);
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::string> parse_ad_answers(std::string_view text, HostSettings& into) {
  HostSettings s = into;
  // Takes one item per pass. A trailing comma leaves an empty text and ends the loop cleanly, but
  // an empty item in the middle has no "=" and is an error.
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      return "ads: '" + std::string(item) + "' is not NETWORK=ANSWER";
    }
    if (auto error = set_ad_answer(item.substr(0, eq), item.substr(eq + 1), s)) return error;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  into = std::move(s);
  return std::nullopt;
}

std::optional<std::string> apply_host_config(const nlohmann::json& config, HostSettings& into) {
  if (!config.is_object()) return "host config must be a JSON object";
  HostSettings s = into;
  auto int32_of = [](const nlohmann::json& v, int32_t& out) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned first: one above the int64 range would turn
    // negative if read as int64_t, and could slip past the range test below.
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return false;
      }
      out = static_cast<int32_t>(v.get<uint64_t>());
      return true;
    }
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    out = static_cast<int32_t>(n);
    return true;
  };
  // Keys that carry their own message return at once; the others set ok and share the type error
  // at the end of the loop.
  for (const auto& [key, value] : config.items()) {
    bool ok = true;
    if (key == "channel" || key == "reward_receiver") {
      ok = value.is_string();
      if (ok) (key == "channel" ? s.channel : s.reward_receiver) = value.get<std::string>();
    } else if (key == "age") {
      ok = int32_of(value, s.age);
    } else if (key == "status") {
      ok = int32_of(value, s.status);
    } else if (key == "plan") {
      ok = int32_of(value, s.plan);
    } else if (key == "videos_offered" || key == "ad_project" || key == "exit_confirmed") {
      ok = value.is_boolean();
      if (ok) {
        (key == "videos_offered" ? s.videos_offered
         : key == "ad_project"   ? s.ad_project
                                 : s.exit_confirmed) = value.get<bool>();
      }
    } else if (key == "ads") {
      if (!value.is_object()) return "ads: must be an object of network name to answer";
      for (const auto& [network, answer] : value.items()) {
        if (!answer.is_string()) return "ads: the answer for " + network + " must be a string";
        if (auto error = set_ad_answer(network, answer.get<std::string>(), s)) return error;
      }
    } else if (key == "promotion_server") {
      if (!value.is_string()) return "promotion_server: must be a string";
      const std::string address = value.get<std::string>();
      // The match is case-sensitive and needs the scheme at the very start, so an empty string is
      // refused here as well.
      if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0)
        return "promotion_server: must be an http or https address, got \"" + printable(address) +
               "\"";
      if (auto why = url_refusal(address)) return "promotion_server: " + *why;
      s.promotion_server = address;
    } else if (key == "video") {
      if (!value.is_string()) return "video: must be a string";
      if (auto error = parse_video_outcome(value.get<std::string>(), s)) return error;
    } else {
      return key + ": unknown host setting";
    }
    if (!ok) return key + ": wrong type (" + std::string(value.type_name()) + ")";
  }
  into = std::move(s);
  return std::nullopt;
}

std::optional<std::string> load_host_config(const std::filesystem::path& file, HostSettings& into) {
  // Settings are a few lines; the cap only keeps a wrong file from being read whole.
  constexpr size_t kMaxHostConfigBytes = size_t{1} << 20;
  std::string text, why;
  if (!read_regular_file(file, kMaxHostConfigBytes, text, why))
    return "cannot read host config " + file.string() + ": " + why;
  nlohmann::json config;
  // Only the parse can throw by design; type mistakes come back from apply_host_config as text,
  // and both get the file name in front.
  try {
    config = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // also a number too large for a double
    return file.string() + ": " + e.what();
  }
  if (auto error = apply_host_config(config, into)) return file.string() + ": " + *error;
  return std::nullopt;
}

}  // namespace corvane
