#pragma once
// Fonts come in through the one file reader like every other file: a regular file within its
// cap, opened without blocking; SDL_ttf then streams it.
#include <SDL_ttf.h>

#include <string>

namespace corvane {

// Null on failure, with the reason in `why` when given.
TTF_Font* open_font(const std::string& file, int pixel_size, std::string* why);

}  // namespace corvane
