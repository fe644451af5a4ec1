/*
 * Opens SDL_mixer once for the whole process, converts clips to the device's format and plays them
 * on numbered channels. acquire hands out a shared handle, play fetches a chunk through the cache
 * in chunk(), and the destructor shuts SDL audio down when the last holder lets go. SDL_mixer
 * chunks here only point at bytes owned by cache_, so entries stay in place until the device is
 * destroyed.
 */
#include "engine/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace corvane {
namespace {
std::weak_ptr<MixerDevice> shared_device;
}

std::shared_ptr<MixerDevice> MixerDevice::acquire(std::string& error) {
  if (auto d = shared_device.lock()) return d;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::shared_ptr<MixerDevice> d(new MixerDevice());
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  d->frequency_ = freq;
  d->format_ = format;
  d->channels_ = channels;
  shared_device = d;
  return d;
}

MixerDevice::~MixerDevice() {
  Mix_HaltChannel(-1);
  for (auto* c : partial_)
    if (c) Mix_FreeChunk(c);
  for (auto& [key, conv] : cache_)
    if (conv.chunk) Mix_FreeChunk(conv.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunk(const AudioClip& clip, float pitch) {
  // Rounding to hundredths lets near-equal pitches share an entry. Pitch 1.5 gives 150, and a
  // 44100 Hz clip then claims 66150 Hz.
  int cents = static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 8.0f) * 100.0f));
  auto key = std::make_pair(clip.serial(), cents);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.chunk;
  // Entered before conversion, so a clip that fails leaves a null chunk and later calls return it
  // without another attempt.
  Converted& conv = cache_[key];
  if (clip.samples().empty()) return nullptr;
  // Claiming a higher source rate plays the clip faster: that is the pitch.
  int src_rate = std::max(1000, static_cast<int>(std::lround(clip.frequency() * cents / 100.0)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), src_rate, format_,
                        static_cast<Uint8>(channels_), frequency_) < 0)
    return nullptr;
  size_t in_bytes = clip.samples().size() * sizeof(int16_t);
  cvt.len = static_cast<int>(in_bytes);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
  // len_mult.
  conv.bytes.resize(in_bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(conv.bytes.data(), clip.samples().data(), in_bytes);
  cvt.buf = conv.bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  conv.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  conv.chunk = Mix_QuickLoad_RAW(conv.bytes.data(), static_cast<Uint32>(conv.bytes.size()));
  return conv.chunk;
}

bool MixerDevice::play(int channel, const AudioClip& clip, float pitch, double offset, bool loop) {
  if (channel < 0 || channel >= kChannels) return false;
  Mix_Chunk* full = chunk(clip, pitch);
  if (!full) return false;
  Mix_HaltChannel(channel);
  if (partial_[channel]) {
    Mix_FreeChunk(partial_[channel]);
    partial_[channel] = nullptr;
  }
  Mix_Chunk* use = full;
  const size_t frame_bytes = static_cast<size_t>(channels_) * SDL_AUDIO_BITSIZE(format_) / 8;
  // offset counts seconds of the clip at normal speed, while the chunk is already sped up. One
  // second at pitch 2 on a 44100 Hz, 16-bit stereo device skips 22050 frames, or 88200 bytes;
  // cutting to whole frames first keeps the channels in step.
  size_t skip = static_cast<size_t>(offset / std::max(0.05f, pitch) * frequency_) * frame_bytes;
  // A loop uses the full chunk, since repeating only the tail would lose the start of the clip.
  if (!loop && skip > 0 && skip < full->alen) {
    partial_[channel] =
        Mix_QuickLoad_RAW(full->abuf + skip, static_cast<Uint32>(full->alen - skip));
    if (partial_[channel]) use = partial_[channel];
  }
  return Mix_PlayChannel(channel, use, loop ? -1 : 0) == channel;
}

void MixerDevice::set_volume(int channel, float volume) {
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerDevice::halt(int channel) {
  Mix_HaltChannel(channel);
}

bool MixerDevice::playing(int channel) const {
  return Mix_Playing(channel) != 0;
}

}  // namespace corvane
