#pragma once
// A small PNG encoder (8-bit RGB or RGBA, stored deflate blocks): screenshots need no image
// library. Rows are top to bottom.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvane {

// channels is 3 (RGB) or 4 (RGBA).
std::vector<uint8_t> encode_png(int width, int height, int channels,
                                std::span<const uint8_t> pixels);
bool write_png(const std::filesystem::path& file, int width, int height, int channels,
               std::span<const uint8_t> pixels, std::string& error);

}  // namespace corvane
