#pragma once
// What the substitute host answers, from the command line or a host config file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/host/stub_ad_backend.h"

namespace corvane {

// How a rewarded video ends when nobody watches (headless runs).
enum class VideoOutcome { CompleteAfterSeconds, CompleteNow, Decline };

struct HostSettings {
  std::string channel = "none";  // getChannel
  int32_t age = 18;              // getAge
  bool videos_offered = true;    // getReward
  bool ad_project = false;       // getAdProj
  int32_t status = 0;            // getStatus
  int32_t plan = 0;              // getPlan
  VideoOutcome video = VideoOutcome::CompleteAfterSeconds;
  // Headless video length, and the window countdown's length.
  float video_seconds = 2.0f;
  // The scene object that receives "RewardSuccess".
  std::string reward_receiver = "RewardNode";
  // Headless answer to the exit dialog.
  bool exit_confirmed = true;
  // What the stub ad networks answer: by network name, else the default.
  StubAdAnswer ad_answer = StubAdAnswer::HasAd;
  std::map<std::string, StubAdAnswer, std::less<>> ad_answers;
  // The promotion server the menu asks for its more-games page; empty keeps the scene's.
  std::string promotion_server;
};

// "complete-now", "decline" or "complete-after:<seconds>". Returns an error, or nullopt.
std::optional<std::string> parse_video_outcome(std::string_view text, HostSettings& into);

// "NETWORK=ANSWER,..." with answers has-ad, none or fails; "*" names every other network.
// Returns an error, or nullopt; on error nothing is changed.
std::optional<std::string> parse_ad_answers(std::string_view text, HostSettings& into);

// Applies the keys present: channel, age, videos_offered, ad_project, status, plan, video,
// reward_receiver, exit_confirmed, ads (an object of network name to answer, "*" for the rest),
// promotion_server (an http or https address).
// Unknown keys and wrong types are errors naming the key; on error nothing is changed.
std::optional<std::string> apply_host_config(const nlohmann::json& config, HostSettings& into);
std::optional<std::string> load_host_config(const std::filesystem::path& file, HostSettings& into);

}  // namespace corvane
