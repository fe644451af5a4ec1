#pragma once
// Whether one #include may stand where it stands. Parts of the tree:
//   engine/<module>  may include its own module and the modules the table lets it use; library
//                    headers only its own, and only from .cpp files and *_impl.h headers
//   game/            public engine headers; game/<folder> its own folder and the folders its row
//                    of game/README.md lets it use
//   app/             public engine headers and game/; app/<folder> its own folder and the folders
//                    its row of app/README.md lets it use
//   tests/, bench/   public engine headers, game/, app/, tests/, any library header
//   tools/           public engine headers
// A module's *_impl.h headers are private to it. Nothing in engine/ includes game/ or app/.
// Files directly in game/ or app/ belong to no folder, and the folder tables do not hold them.

#include <string>
#include <string_view>

#include "layer_table.h"

namespace corvane::layering {

enum class IncludeForm { Quoted, Angled };

struct LayerTables {
  LayerTable engine;
  LayerTable game;  // the folders of game/
  LayerTable app;   // the folders of app/; empty while app/ has none
};

// The fault of including `target` from `file` (both paths from the tree's root; a quoted
// include already resolved to the file it names), or empty when the include is allowed.
std::string include_fault(const LayerTables& tables, std::string_view file, std::string_view target,
                          IncludeForm form);

}  // namespace corvane::layering
