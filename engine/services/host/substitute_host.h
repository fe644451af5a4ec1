#pragma once
// Stands in for the host application on the desktop (--platform android), so every host flow
// can be played: rewarded videos, tips, the exit dialog, state reports and notifications.
#include <functional>
#include <memory>

#include "engine/runtime/main_queue.h"
#include "engine/services/host/host_bridge.h"
#include "engine/services/host/host_presenter.h"
#include "engine/services/host/host_settings.h"
#include "engine/services/host/stub_ad_backend.h"

namespace corvane {

class SubstituteHost final : public HostBridge {
 public:
  SubstituteHost(HostSettings settings, std::shared_ptr<HostPresenter> presenter,
                 MainThreadQueue& queue = MainThreadQueue::instance());
  ~SubstituteHost() override;

  void call_void(std::string_view method) override;
  void call_void_int(std::string_view method, int32_t arg) override;
  void call_void_string(std::string_view method, std::string_view arg) override;
  bool call_bool(std::string_view method) override;
  int32_t call_int(std::string_view method) override;
  std::string call_string(std::string_view method) override;
  bool has_tool_class(std::string_view tool_class) const override;
  void call_static(std::string_view tool_class, std::string_view method,
                   const std::vector<std::string>& args) override;
  void set_delivery(MessageDelivery delivery) override;
  // Stub networks answering as the settings say, shown through this host's presenter.
  AdNetworks* ad_networks() override;

  // Between frames, with unscaled time: a headless video (and a headless stub ad) counts down
  // even while the game is paused at time scale 0.
  void tick(float unscaled_dt);
  // Runs when the player confirms the exit dialog (the app wires it to Services::quit).
  void set_quit_handler(std::function<void()> on_quit);

  const HostSettings& settings() const;
  bool video_showing() const;
  int32_t last_state() const;
  // "wuchu" comes with every fire press, so it is counted rather than logged.
  int64_t wuchu_count() const;

 private:
  struct State;
  void open_video();
  void exit_flow();
  std::shared_ptr<State> state_;
  std::unique_ptr<StubAdNetworks> ads_;
};

}  // namespace corvane
