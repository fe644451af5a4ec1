/*
 * Builds a whole PNG in memory, then writes it to disk. encode_png emits the signature and the
 * IHDR, IDAT and IEND chunks in the order the format requires, with the scanlines uncompressed
 * inside a zlib stream. write_png checks the dimensions and buffer size first; encode_png does
 * not, so a direct caller must supply at least width * height * channels bytes.
 */
#include "engine/render/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace corvane {
namespace {

const std::array<uint32_t, 256>& crc_table() {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Returns the running value without the final inversion, which chunk applies.
uint32_t crc(const uint8_t* data, size_t n, uint32_t c = 0xFFFFFFFFu) {
  const auto& t = crc_table();
  for (size_t i = 0; i < n; ++i) c = t[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  put32(out, static_cast<uint32_t>(body.size()));
  // The checksum covers the type and body but not the length, so start is taken after the length
  // is written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> encode_png(int width, int height, int channels,
                                std::span<const uint8_t> pixels) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, static_cast<uint32_t>(width));
  put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});
  chunk(out, "IHDR", ihdr);

  // Raw scanlines, each led by filter type 0, in a zlib stream of stored blocks.
  const size_t row = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> raw;
  raw.reserve((row + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + y * row, pixels.begin() + (y + 1) * row);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  size_t pos = 0;
  // A stored block holds at most 65535 bytes: a 200 x 200 RGB image has 601 * 200 = 120200 raw
  // bytes, split into 65535 and 54665, and just the second is marked last.
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    // The length and its complement go low byte first, unlike the big-endian fields put32 writes.
    z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 runs over the raw bytes, not the block headers; the modulus keeps both sums within 16
  // bits for packing.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

bool write_png(const std::filesystem::path& file, int width, int height, int channels,
               std::span<const uint8_t> pixels, std::string& error) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() < static_cast<size_t>(width) * height * channels) {
    error = "bad image for " + file.string();
    return false;
  }
  std::vector<uint8_t> png = encode_png(width, height, channels, pixels);
  std::error_code ec;
  // A directory that cannot be created makes the open below fail, so that case is reported by the
  // stream check.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace corvane
