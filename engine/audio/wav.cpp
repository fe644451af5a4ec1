/*
 * Turns WAV bytes into interleaved 16-bit samples and writes such samples back as WAV.
 * read_wav_file loads a file into memory and hands it to decode_wav, which walks the chunks,
 * checks the layout and then converts sample by sample. WavData is filled only after the checks
 * have passed, so a failed decode leaves it as it was. Header fields are put together and taken
 * apart byte by byte, little end first, whatever the host's byte order.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace corvane {
namespace {

uint32_t u32(const uint8_t* p) {
  // The last byte is widened first, as shifting it by 24 as an int could reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t to_i16(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  // Truncates toward zero, so 0.5 gives 16383, and -1 gives -32767, leaving -32768 unused.
  return static_cast<int16_t>(v * 32767.0f);
}

}  // namespace

bool decode_wav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool have_fmt = false;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t data_size = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = u32(chunk + 4);
    size_t body = pos + 8;
    size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) {
        error = "bad fmt chunk";
        return false;
      }
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = u32(chunk + 12);
      bits = u16(chunk + 22);
      // The sub-format's first two bytes lie at 24 in the body, hence the size of at least 26.
      if (format == 0xFFFE && size >= 26) format = u16(chunk + 32);  // extensible: sub-format
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Streaming writers leave the size open (0 or all ones); take what is there.
      if (size == 0xFFFFFFFFu || (size == 0 && available > 0)) size = available;
      if (size > available) {
        error = "data chunk is truncated (" + std::to_string(size) + " bytes declared, " +
                std::to_string(available) + " present)";
        return false;
      }
      data = chunk + 8;
      data_size = size;
      // The walk ends at the data chunk, so the fmt chunk has to come before it.
      break;
    }
    // Chunks are padded to even length: a 5-byte body is followed by one pad byte, so pos moves 14
    // bytes in all, header included. A size past the end simply ends the loop.
    pos = body + size + (size & 1);
  }
  if (!have_fmt) {
    error = "no fmt chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
    error = "unsupported layout (" + std::to_string(channels) + " channels at " +
            std::to_string(rate) + " Hz)";
    return false;
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format (format " + std::to_string(format) + ", " +
            std::to_string(bits) + " bits)";
    return false;
  }
  const size_t bytes_per_sample = static_cast<size_t>(bits / 8);
  // Drops a partial last frame: 11 bytes of 16-bit stereo are 5 samples, cut to 4.
  const size_t count = data_size / bytes_per_sample / channels * channels;
  out.sample_rate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * bytes_per_sample;
    int16_t v = 0;
    if (flt) {
      float f;
      std::memcpy(&f, s, 4);
      v = to_i16(f);
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512.
      v = static_cast<int16_t>((int(s[0]) - 128) << 8);
    } else if (bits == 16) {
      v = static_cast<int16_t>(u16(s));
    } else if (bits == 24) {
      // Keeps the upper 16 bits; the lowest byte, s[0], is dropped.
      v = static_cast<int16_t>(s[1] | (s[2] << 8));
    } else {
      v = static_cast<int16_t>(s[2] | (s[3] << 8));
    }
    out.samples[i] = v;
  }
  return true;
}

bool read_wav_file(const std::filesystem::path& file, const std::string& label, WavData& out,
                   std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = label.empty() ? std::string("cannot open") : label + ": cannot open";
    return false;
  }
  // One read of the whole file; a byte-wise stream copy costs more than the decoding.
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Keeps what was really read, should the file have shrunk since its size was taken.
    bytes.resize(static_cast<size_t>(in.gcount()));
  } else if (size < 0) {  // not seekable (a pipe): copy the stream
    // The failed seek left the stream in an error state, in which the iterators would read
    // nothing.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string why;
  if (!decode_wav(bytes, out, why)) {
    error = label.empty() ? why : label + ": " + why;
    return false;
  }
  return true;
}

bool write_wav_file(const std::filesystem::path& file, int sample_rate, int channels,
                    std::span<const int16_t> samples, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = file.string() + ": cannot write";
    return false;
  }
  auto put32 = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
  };
  auto put16 = [&](uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
  };
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. For 100 samples it is 236.
  put32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(sample_rate));
  put32(static_cast<uint32_t>(sample_rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  out.write("data", 4);
  put32(data_bytes);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  if (!out) {
    error = file.string() + ": write failed";
    return false;
  }
  return true;
}

}  // namespace corvane
