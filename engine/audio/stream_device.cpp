#include "engine/audio/stream_device.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace corvane {
namespace {
std::weak_ptr<StreamDevice> shared_device;
constexpr size_t kFrameBytes = 2 * sizeof(int16_t);
}  // namespace

std::shared_ptr<StreamDevice> StreamDevice::acquire(int rate, std::string& error) {
  if (auto d = shared_device.lock()) return d;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;  // about 23 ms at 22050 Hz
  want.callback = nullptr;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our rate and format to the card's behind the queue.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = std::string("cannot open the audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<StreamDevice> d(new StreamDevice());
  d->id_ = id;
  d->rate_ = rate;
  shared_device = d;
  return d;
}

StreamDevice::~StreamDevice() {
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool StreamDevice::queue(const int16_t* stereo, size_t frames) {
  if (frames == 0) return true;
  const size_t waiting = SDL_GetQueuedAudioSize(id_) / kFrameBytes;
  if (static_cast<double>(waiting + frames) > kMaxQueuedSeconds * rate_) {
    dropped_ += frames;
    return false;
  }
  if (waiting == 0) {
    // Starting, or the game fell behind the card: a little silence first, so the next late
    // frame finds something still playing.
    static constexpr std::array<int16_t, 512> kSilence{};
    size_t lead = static_cast<size_t>(kLeadSeconds * rate_);
    while (lead > 0) {
      const size_t n = std::min(lead, kSilence.size() / 2);
      SDL_QueueAudio(id_, kSilence.data(), static_cast<Uint32>(n * kFrameBytes));
      lead -= n;
    }
  }
  if (SDL_QueueAudio(id_, stereo, static_cast<Uint32>(frames * kFrameBytes)) != 0) {
    dropped_ += frames;
    return false;
  }
  queued_ += frames;
  if (!started_) {
    SDL_PauseAudioDevice(id_, 0);
    started_ = true;
  }
  return true;
}

}  // namespace corvane
