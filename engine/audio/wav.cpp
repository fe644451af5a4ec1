/*
 * Turns WAV bytes or files into 16-bit samples and writes such samples back. One chunk walker,
 * parse_layout, checks the header and finds the samples through a read callback, and convert then
 * turns them into 16 bits. Bytes in memory go through both in one call. Files can be read in two
 * steps, the layout first and the samples later, and the second step parses the header again to
 * make sure that it still matches.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/runtime/file_reader.h"

namespace corvane {
namespace {

uint32_t u32(const uint8_t* p) {
  // The top byte is widened before its shift, as a value of 128 or more would otherwise run into
  // the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t to_i16(float v) {
  if (std::isnan(v)) return 0;  // clamp passes NaN through, and NaN has no 16-bit value
  v = std::clamp(v, -1.0f, 1.0f);
  // The cast drops the fraction: 0.5 becomes 16383, and full scale is 32767 either way.
  return static_cast<int16_t>(v * 32767.0f);
}

}  // namespace

namespace {

// Walks the chunks through `read(offset, into, n)`, so a file's header is read without its
// samples and bytes in memory the same way.
template <class ReadAt>
bool parse_layout(uint64_t total, ReadAt read, WavLayout& out, std::string& error) {
  uint8_t head[12];
  // The length is tested first, so a short input is never read. The size field in bytes 4 to 7 is
  // not consulted; `total` sets the bounds.
  if (total < 12 || !read(0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool have_fmt = false;
  bool have_data = false;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  uint64_t data_offset = 0, data_size = 0;
  uint64_t pos = 12;
  while (pos + 8 <= total) {
    // Room for a chunk's 8-byte header and the 26 bytes of fmt that reach the sub-format.
    uint8_t chunk[8 + 26];
    if (!read(pos, chunk, 8)) {
      error = "cannot be read";
      return false;
    }
    // Held in 64 bits, so adding a size near 4 GB to the position cannot wrap and send the walk
    // backwards.
    uint64_t size = u32(chunk + 4);
    const uint64_t body = pos + 8;
    const uint64_t available = total - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // 16 bytes is the shortest fmt that holds every field read below; longer ones are accepted
      // and the rest is passed over.
      if (size < 16 || size > available) {
        error = "bad fmt chunk";
        return false;
      }
      if (!read(body, chunk + 8, size >= 26 ? 26 : 16)) {
        error = "cannot be read";
        return false;
      }
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = u32(chunk + 12);
      bits = u16(chunk + 22);
      // The sub-format starts 24 bytes into the body, at chunk + 32. Its first two bytes hold the
      // plain format code, so the checks below see 1 or 3 as in a simple file.
      if (format == 0xFFFE && size >= 26) format = u16(chunk + 32);  // extensible: sub-format
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Streaming writers leave the size open (0 or all ones); take what is there.
      if (size == 0xFFFFFFFFu || (size == 0 && available > 0)) size = available;
      // Refused rather than shortened, so data_offset + data_size stays within the input for
      // whoever reads the samples.
      if (size > available) {
        error = "data chunk is truncated (" + std::to_string(size) + " bytes declared, " +
                std::to_string(available) + " present)";
        return false;
      }
      data_offset = body;
      data_size = size;
      have_data = true;
      // The walk ends at the first data chunk, so fmt has to come before it.
      break;
    }
    // Chunks are padded to an even length: a body of 5 bytes at 20 puts the next header at 26. A
    // chunk reaching past the end simply ends the loop.
    pos = body + size + (size & 1);
  }
  if (!have_fmt) {
    error = "no fmt chunk";
    return false;
  }
  if (!have_data) {
    error = "no data chunk";
    return false;
  }
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
    error = "unsupported layout (" + std::to_string(channels) + " channels at " +
            std::to_string(rate) + " Hz)";
    return false;
  }
  // This check also guards the division below, since it leaves no bit depth under 8; the channel
  // check above does the same for zero channels.
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format (format " + std::to_string(format) + ", " +
            std::to_string(bits) + " bits)";
    return false;
  }
  // `out` is filled only once every check has passed, so a failure leaves it as it was.
  out.sample_rate = static_cast<int>(rate);
  out.channels = channels;
  out.format = format;
  out.bits = bits;
  out.data_offset = data_offset;
  // Both divisions round down, dropping an incomplete last frame: 10 bytes of 16-bit stereo are 5
  // samples, so 2 frames.
  out.frames = static_cast<size_t>(data_size / static_cast<uint64_t>(bits / 8) /
                                   static_cast<uint64_t>(channels));
  return true;
}

// Converts a layout's samples, `data` holding at least frames * channels of them.
void convert(const WavLayout& layout, const uint8_t* data, std::vector<int16_t>& out) {
  const size_t bytes_per_sample = static_cast<size_t>(layout.bits / 8);
  const size_t count = layout.sample_count();
  const bool flt = layout.format == 3;
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * bytes_per_sample;
    int16_t v = 0;
    if (flt) {
      float f;
      // Copied byte by byte because the sample may not be aligned for a float.
      std::memcpy(&f, s, 4);
      v = to_i16(f);
    } else if (layout.bits == 8) {
      // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      v = static_cast<int16_t>((int(s[0]) - 128) << 8);
    } else if (layout.bits == 16) {
      v = static_cast<int16_t>(u16(s));
    } else if (layout.bits == 24) {
      // Keeps the upper two bytes and drops the lowest, without rounding: 0x123456 becomes 0x1234.
      // The 32-bit case below drops two bytes in the same way.
      v = static_cast<int16_t>(s[1] | (s[2] << 8));
    } else {
      v = static_cast<int16_t>(s[2] | (s[3] << 8));
    }
    out[i] = v;
  }
}

std::string labelled(const std::string& label, const std::string& why) {
  return label.empty() ? why : label + ": " + why;
}

}  // namespace

bool parse_wav_layout(std::span<const uint8_t> bytes, WavLayout& out, std::string& error) {
  auto read = [&](uint64_t offset, uint8_t* into, size_t n) {
    // Testing the offset first keeps the subtraction from wrapping, and adding offset and n is
    // avoided because the sum could overflow.
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    std::memcpy(into, bytes.data() + offset, n);
    return true;
  };
  return parse_layout(bytes.size(), read, out, error);
}

bool decode_wav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  WavLayout layout;
  if (!parse_wav_layout(bytes, layout, error)) return false;
  out.sample_rate = layout.sample_rate;
  out.channels = layout.channels;
  // Needs no bounds check of its own: parse_layout has already held the data chunk to the bytes
  // present.
  convert(layout, bytes.data() + layout.data_offset, out.samples);
  return true;
}

bool read_wav_layout(const std::filesystem::path& file, const std::string& label, WavLayout& out,
                     std::string& error) {
  std::string why;
  // The size cap for WAV files is handed to the open, ahead of any parsing.
  auto f = ReadOnlyFile::open(file, file_size_cap(FileKind::Wav), why);
  if (!f) {
    error = labelled(label, "cannot open (" + why + ")");
    return false;
  }
  auto read = [&](uint64_t offset, uint8_t* into, size_t n) {
    // The reader and the parser share `why`. On a failed read the parser's message is set last, so
    // that is the one reported.
    return f->read_at(offset, into, n, why);
  };
  if (!parse_layout(f->size(), read, out, why)) {
    error = labelled(label, why);
    return false;
  }
  return true;
}

bool read_wav_samples(const std::filesystem::path& file, const std::string& label,
                      const WavLayout& layout, std::vector<int16_t>& out, std::string& error) {
  std::string why;
  auto f = ReadOnlyFile::open(file, file_size_cap(FileKind::Wav), why);
  // The file must still hold what its header promised when it was read.
  WavLayout now;
  // A failed open stops here, before `f` is used. The comparison covers the layout, not the sample
  // values.
  if (!f ||
      !parse_layout(
          f->size(),
          [&](uint64_t offset, uint8_t* into, size_t n) {
            return f->read_at(offset, into, n, why);
          },
          now, why) ||
      now.data_offset != layout.data_offset || now.frames != layout.frames ||
      now.channels != layout.channels || now.bits != layout.bits || now.format != layout.format ||
      now.sample_rate != layout.sample_rate) {
    // An empty `why` stands for a file that opened and parsed but whose layout differs.
    error = labelled(label, why.empty() ? "changed since it was loaded" : why);
    return false;
  }
  // Sized from whole frames, so an incomplete last frame is not read. The raw bytes and the
  // converted samples are both in memory until this returns.
  std::vector<uint8_t> data(layout.sample_count() * static_cast<size_t>(layout.bits / 8));
  if (!f->read_at(layout.data_offset, data.data(), data.size(), why)) {
    error = labelled(label, why);
    return false;
  }
  convert(layout, data.data(), out);
  return true;
}

bool read_wav_file(const std::filesystem::path& file, const std::string& label, WavData& out,
                   std::string& error) {
  WavLayout layout;
  if (!read_wav_layout(file, label, layout, error)) return false;
  // Opens the file a second time and checks it against the layout just read, so a file replaced in
  // between is refused. Rate and channels are set only after the samples are in.
  if (!read_wav_samples(file, label, layout, out.samples, error)) return false;
  out.sample_rate = layout.sample_rate;
  out.channels = layout.channels;
  return true;
}

bool write_wav_file(const std::filesystem::path& file, int sample_rate, int channels,
                    std::span<const int16_t> samples, std::string& error) {
  std::error_code ec;
  // A folder that cannot be made is not reported here; it shows up as the failed open below. An
  // existing file is emptied.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = file.string() + ": cannot write";
    return false;
  }
  // Bytes are written one by one, lowest first, so the file is the same whatever the byte order of
  // the machine.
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
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
  // header make 36, plus the samples.
  put32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(sample_rate));
  // Bytes per second, then bytes per frame: stereo at 22050 Hz gives 88200 and 4.
  put32(static_cast<uint32_t>(sample_rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  out.write("data", 4);
  // Two bytes a sample keep this even, so the data chunk needs no padding byte.
  put32(data_bytes);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  if (!out) {
    error = file.string() + ": write failed";
    return false;
  }
  return true;
}

}  // namespace corvane
