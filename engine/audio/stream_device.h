#pragma once
// The sound card, fed by the software mix: each frame's stretch of the mix is queued to one SDL
// audio device, so the window hears exactly what a recording holds (distance, pan, Doppler,
// ducking, the limiter). Shared by every world that plays sound.
//
// The mix follows the game's audio clock, the card its own crystal; the queue absorbs the
// difference. It is kept between a small lead (silence put in front on start and after an
// underrun, so a late frame does not click) and a ceiling (a stretch that would pass it is
// dropped, so the sound never lags the picture by more than that).
#include <cstdint>
#include <memory>
#include <string>

namespace corvane {

class StreamDevice {
 public:
  static constexpr double kLeadSeconds = 0.05;
  static constexpr double kMaxQueuedSeconds = 0.25;

  // The open device, or null (with `error`) when none can be opened.
  static std::shared_ptr<StreamDevice> acquire(int rate, std::string& error);
  ~StreamDevice();
  StreamDevice(const StreamDevice&) = delete;
  StreamDevice& operator=(const StreamDevice&) = delete;

  // Queues interleaved stereo frames; returns false when they were dropped to keep the lag down.
  bool queue(const int16_t* stereo, size_t frames);
  // What has reached the queue, for tests and the log.
  uint64_t frames_queued() const { return queued_; }
  uint64_t frames_dropped() const { return dropped_; }

 private:
  StreamDevice() = default;
  uint32_t id_ = 0;
  int rate_ = 0;
  uint64_t queued_ = 0;
  uint64_t dropped_ = 0;
  bool started_ = false;
};

}  // namespace corvane
