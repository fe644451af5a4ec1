#pragma once
// Whether one #include may stand where it stands. Parts of the tree:
//   engine/<module>  may include its own module and the modules the table lets it use; library
//                    headers only its own, and only from .cpp files and *_impl.h headers
//   game/            public engine headers
//   app/             public engine headers and game/
//   tests/, bench/   public engine headers, game/, app/, tests/, any library header
//   tools/           public engine headers
// A module's *_impl.h headers are private to it. Nothing in engine/ includes game/ or app/.

#include <string>
#include <string_view>

#include "layer_table.h"

namespace corvane::layering {

enum class IncludeForm { Quoted, Angled };

// The fault of including `target` from `file` (both paths from the tree's root; a quoted
// include already resolved to the file it names), or empty when the include is allowed.
std::string include_fault(const LayerTable& table, std::string_view file, std::string_view target,
                          IncludeForm form);

}  // namespace corvane::layering
