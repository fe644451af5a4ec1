#pragma once
// "A-B" or "A" on the sweep's command line: an inclusive range of whole numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/headless/options.h"

namespace corvane::app {

// nullopt with a reason ("expected A-B ...") when the text is not a range within [lo, hi] or
// runs backwards.
std::optional<NumberRange> parse_number_range(std::string_view text, uint64_t lo, uint64_t hi,
                                              std::string& error);

}  // namespace corvane::app
