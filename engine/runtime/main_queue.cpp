/*
 * Collects tasks under a mutex and runs them in batches on the draining thread.
 */
#include "engine/runtime/main_queue.h"

namespace corvane {

void MainThreadQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    // Swapping lets tasks run unlocked; one that posts again fills pending_, which waits for the
    // next drain.
    running_.swap(pending_);
  }
  for (auto& task : running_) task();
  running_.clear();
}

bool MainThreadQueue::empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace corvane
