/*
 * Stands in for the host bridge: calls are noted in order, and those that return a value hand back
 * a field the test may set beforehand.
 */
#pragma once
// A host that records every call and answers from fixed values.
#include <string>
#include <vector>

#include "engine/services/host/host_bridge.h"

namespace corvane::game::testing {

class FakeHost : public HostBridge {
 public:
  bool reward_answer = false;
  std::string channel_answer = "huawei";
  int32_t int_answer = 12;
  bool tool_class_present = true;
  // One list for void, bool, int, string and static calls, so a test can check the order between
  // them.
  std::vector<std::string> calls;  // "method" or "method(arg)"
  std::vector<std::vector<std::string>> static_args;

  void call_void(std::string_view m) override { calls.emplace_back(m); }
  void call_void_int(std::string_view m, int32_t a) override {
    calls.push_back(std::string(m) + "(" + std::to_string(a) + ")");
  }
  void call_void_string(std::string_view m, std::string_view a) override {
    calls.push_back(std::string(m) + "(" + std::string(a) + ")");
  }
  bool call_bool(std::string_view m) override {
    calls.emplace_back(m);
    return reward_answer;
  }
  int32_t call_int(std::string_view m) override {
    calls.emplace_back(m);
    return int_answer;
  }
  std::string call_string(std::string_view m) override {
    calls.emplace_back(m);
    return channel_answer;
  }
  // A const query, so it leaves no entry in the call list.
  bool has_tool_class(std::string_view) const override { return tool_class_present; }
  void call_static(std::string_view c, std::string_view m,
                   const std::vector<std::string>& args) override {
    // The arguments stay out of this entry and go to static_args, whose nth element belongs to the
    // nth static call, not to the nth entry here.
    calls.push_back(std::string(c) + "." + std::string(m));
    static_args.push_back(args);
  }
  void set_delivery(MessageDelivery) override {}
};

}  // namespace corvane::game::testing
