/*
 * Decodes in three stages: the chunk walk joins the IDAT bodies, the joined zlib stream is
 * unpacked block by block, and each row's leading filter byte is dropped to leave packed pixels.
 * read_png_file loads a file's bytes and passes them to read_png, which does the decoding. On
 * failure the result is false with the reason in error, and img may already hold header values, so
 * use it only after true.
 */
#pragma once
// Reads back the PNGs the engine writes (8-bit RGB/RGBA, filter 0, stored deflate blocks),
// checking every CRC and the zlib checksum, so tests can look at screenshot pixels.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvane::testing {

struct PngImage {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom
  // y from the top.
  const uint8_t* at(int x, int y) const {
    // Unchecked, so x and y must lie inside the image. In a 157-wide RGB image, (2, 1) starts at
    // byte (157 + 2) * 3 = 477.
    return pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
  }
};

inline uint32_t png_crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return c ^ 0xFFFFFFFFu;
}

inline bool read_png(const std::vector<uint8_t>& b, PngImage& img, std::string& error) {
  auto be32 = [&](size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin()))
    return error = "no PNG signature", false;
  std::vector<uint8_t> z;
  size_t pos = 8;
  bool ended = false;
  while (pos + 12 <= b.size() && !ended) {
    uint32_t len = be32(pos);
    if (pos + 12 + len > b.size()) return error = "chunk overruns file", false;
    std::string type(b.begin() + pos + 4, b.begin() + pos + 8);
    // The CRC covers the type and body but not the length field, hence len + 4 bytes starting at
    // the type.
    if (png_crc(b.data() + pos + 4, len + 4) != be32(pos + 8 + len))
      return error = "bad CRC in " + type, false;
    const uint8_t* body = b.data() + pos + 8;
    if (type == "IHDR") {
      img.width = static_cast<int>(be32(pos + 8));
      img.height = static_cast<int>(be32(pos + 12));
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6))
        return error = "unexpected pixel format", false;
      img.channels = body[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // Bodies are joined before decoding because a deflate block may straddle two IDAT chunks.
      z.insert(z.end(), body, body + len);
    } else if (type == "IEND") {
      ended = true;
    }
    pos += 12 + len;
  }
  if (!ended || img.width <= 0) return error = "missing IHDR or IEND", false;
  std::vector<uint8_t> raw;
  size_t zp = 2;
  for (bool last = false; !last;) {
    if (zp + 5 > z.size()) return error = "deflate stream ends early", false;
    last = z[zp] & 1;
    if ((z[zp] >> 1) != 0) return error = "not a stored block", false;
    uint16_t n = static_cast<uint16_t>(z[zp + 1] | z[zp + 2] << 8);
    uint16_t nn = static_cast<uint16_t>(z[zp + 3] | z[zp + 4] << 8);
    // ~n is computed as an int, so it is cut back to 16 bits to compare: n = 5 needs nn = 0xFFFA.
    if (static_cast<uint16_t>(~n) != nn || zp + 5 + n > z.size())
      return error = "bad stored block", false;
    raw.insert(raw.end(), z.begin() + zp + 5, z.begin() + zp + 5 + n);
    zp += 5 + n;
  }
  uint32_t a = 1, s = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, s = (s + a) % 65521;
  uint32_t adler =
      uint32_t(z[zp]) << 24 | uint32_t(z[zp + 1]) << 16 | uint32_t(z[zp + 2]) << 8 | z[zp + 3];
  if (adler != ((s << 16) | a)) return error = "bad adler32", false;
  const size_t row = static_cast<size_t>(img.width) * img.channels;
  // Each row carries one filter byte: 157x143 RGB needs (471 + 1) * 143 = 67496 bytes.
  if (raw.size() != (row + 1) * img.height) return error = "wrong image data size", false;
  img.pixels.clear();
  for (int y = 0; y < img.height; ++y) {
    if (raw[y * (row + 1)] != 0) return error = "unexpected row filter", false;
    img.pixels.insert(img.pixels.end(), raw.begin() + y * (row + 1) + 1,
                      raw.begin() + (y + 1) * (row + 1));
  }
  return true;
}

inline bool read_png_file(const std::filesystem::path& file, PngImage& img, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot open " + file.string(), false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return read_png(bytes, img, error);
}

}  // namespace corvane::testing
