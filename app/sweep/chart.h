#pragma once
// The sweep's chart as a standalone SVG document: win rate per level as bars on the left axis,
// mean game seconds per level as a line on the right axis.
#include <string>
#include <vector>

#include "app/sweep/stats.h"

namespace corvane::app {

std::string sweep_chart_svg(const std::vector<LevelStats>& stats);

}  // namespace corvane::app
