#pragma once
// The game's line to the host application: methods called by name, answers by type, and
// named messages back to a scene object. Main thread only; every call is synchronous.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class AdNetworks;

class HostBridge {
 public:
  // Hands a host message ("RewardSuccess") to the scene object of that name. The app wires it
  // to its world; the host only ever runs it between frames.
  using MessageDelivery =
      std::function<void(std::string_view object_name, std::string_view message)>;

  virtual ~HostBridge() = default;

  virtual void call_void(std::string_view method) = 0;
  virtual void call_void_int(std::string_view method, int32_t arg) = 0;
  virtual void call_void_string(std::string_view method, std::string_view arg) = 0;
  virtual bool call_bool(std::string_view method) = 0;
  virtual int32_t call_int(std::string_view method) = 0;
  virtual std::string call_string(std::string_view method) = 0;

  // Static methods of a separate host tool class (sharing).
  virtual bool has_tool_class(std::string_view tool_class) const = 0;
  virtual void call_static(std::string_view tool_class, std::string_view method,
                           const std::vector<std::string>& args) = 0;

  virtual void set_delivery(MessageDelivery delivery) = 0;

  // The ad network SDKs the host platform carries; null when it has none.
  virtual AdNetworks* ad_networks() { return nullptr; }
};

}  // namespace corvane
