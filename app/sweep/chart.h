#pragma once
// Charts as standalone SVG documents: a value per level as bars on the left axis and another as
// a line on the right axis. The sweep draws win rate and mean game seconds; the campaign draws
// attempts and time played.
#include <string>
#include <vector>

#include "app/sweep/journey.h"
#include "app/sweep/stats.h"

namespace corvane::app {

struct ChartLevel {
  int32_t level = 0;
  double bar = 0;
  std::string bar_tip;
  bool has_line = false;
  double line = 0;
  std::string line_tip;
};

struct BarsAndLine {
  std::string title, bar_axis, bar_legend, line_axis, line_legend;
  double bar_top = 0;  // the left axis' top; 0: fitted to the tallest bar
  std::vector<ChartLevel> levels;
};

std::string bars_and_line_svg(const BarsAndLine& chart);
std::string sweep_chart_svg(const std::vector<LevelStats>& stats);
std::string campaign_chart_svg(const std::vector<CampaignLevel>& levels);

}  // namespace corvane::app
