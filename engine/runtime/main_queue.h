#pragma once
// Hands results of background work to the main thread, drained between frames.
#include <functional>
#include <mutex>
#include <vector>

namespace corvane {

class MainThreadQueue {
 public:
  // Safe from any thread.
  void post(std::function<void()> task);
  // Main thread only: runs everything posted so far, in order.
  void drain();
  bool empty() const;

  // The process-wide queue the frame loop drains.
  static MainThreadQueue& instance();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace corvane
