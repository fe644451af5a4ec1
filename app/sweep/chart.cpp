/*
 * Draws per-level statistics as an SVG string, with bars on a left scale and a line on a right
 * scale. The two public chart functions translate their own statistics into a common BarsAndLine
 * description, and bars_and_line_svg turns that into markup. It fixes both scales first, then
 * appends grid, bars, line, dots and legend in that order, because later SVG elements cover
 * earlier ones.
 */
#include "app/sweep/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvane::app {

namespace {

constexpr double kWidth = 960, kHeight = 480;
constexpr double kLeft = 80, kRight = 90, kTop = 60, kBottom = 70;
// The plot area left inside the margins is 790 by 350.
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
// Both axes use the same number of steps, so one set of grid lines serves both.
constexpr int kTicks = 4;
constexpr const char* kBarColour = "#5b8fc7";
constexpr const char* kLineColour = "#d9622b";

// Rounds to one decimal and drops a closing ".0": 90 gives "90" and 2.5 stays "2.5".
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// The smallest of 1, 2, 5 × 10^k that, times kTicks, reaches top.
double tick_step(double top) {
  // A chart with no positive value still gets a step above zero, which keeps the divisions by the
  // axis top valid.
  if (top <= 0) return 1;
  // For a top of 230 the rough step is 57.5 and the power 10; 10, 20 and 50 fall short, so the
  // step is 100 and the axis ends at 400.
  const double rough = top / kTicks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return m * power;
  // Reached only if floating-point rounding leaves ten times the power just under the rough step.
  return 10 * power;
}

// body is inserted as it stands, so it must already be valid XML text. extra holds further
// attributes and must start with a space.
std::string text(double x, double y, const std::string& body, const char* anchor,
                 const std::string& extra = "") {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor + "\"" + extra +
         ">" + body + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* stroke, double width = 1) {
  return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
         num(y2) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + num(width) + "\"/>\n";
}

}  // namespace

std::string bars_and_line_svg(const BarsAndLine& chart) {
  const std::vector<ChartLevel>& levels = chart.levels;
  // At least 1, so an empty chart still has a slot width to divide by.
  const size_t n = std::max<size_t>(levels.size(), 1);
  double longest = 0;
  // Levels without a line value must not stretch the right scale.
  for (const ChartLevel& l : levels)
    if (l.has_line) longest = std::max(longest, l.line);
  const double step = tick_step(longest);
  const double line_top = step * kTicks;
  double bar_top = chart.bar_top;
  // A bar_top of zero or less asks for a scale that fits the data: a tallest bar of 2.5 gives a
  // step of 1 and a top of 4.
  if (bar_top <= 0) {
    double tallest = 0;
    for (const ChartLevel& l : levels) tallest = std::max(tallest, l.bar);
    bar_top = tick_step(tallest) * kTicks;
  }
  const double slot = kPlotW / static_cast<double>(n);
  const double bottom = kTop + kPlotH, right = kLeft + kPlotW;
  // Every level number while they fit, else every k-th.
  const size_t label_every = std::max<size_t>(1, static_cast<size_t>(std::ceil(24.0 / slot)));

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) +
                    "\" height=\"" + num(kHeight) + "\" viewBox=\"0 0 " + num(kWidth) + " " +
                    num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += text(kWidth / 2, 28, chart.title, "middle", " font-size=\"17\" font-weight=\"bold\"");

  // Grid and both vertical axes.
  for (int i = 0; i <= kTicks; ++i) {
    // SVG's y grows downwards, so values are subtracted from the bottom: i = 0 lies at 410 and i =
    // 4 at 60.
    const double y = bottom - kPlotH * i / kTicks;
    svg += line(kLeft, y, right, y, i == 0 ? "#333333" : "#dddddd");
    // Each grid line is labelled twice, with the bar scale on the left and the line scale on the
    // right.
    svg += text(kLeft - 8, y + 4, num(bar_top * i / kTicks), "end");
    svg += text(right + 8, y + 4, num(step * i), "start");
  }
  svg += line(kLeft, kTop, kLeft, bottom, "#333333");
  svg += line(right, kTop, right, bottom, "#333333");

  // The bars.
  for (size_t i = 0; i < levels.size(); ++i) {
    const ChartLevel& l = levels[i];
    // With a top of 100, a bar of 75 is 262.5 high.
    const double h = kPlotH * l.bar / bar_top;
    // The bar takes 70% of its slot, leaving 15% free on each side.
    const double x = kLeft + slot * static_cast<double>(i) + slot * 0.15;
    svg += "<rect x=\"" + num(x) + "\" y=\"" + num(bottom - h) + "\" width=\"" + num(slot * 0.7) +
           "\" height=\"" + num(h) + "\" fill=\"" + kBarColour + "\"><title>" + l.bar_tip +
           "</title></rect>\n";
    if (i % label_every == 0)
      svg += text(kLeft + slot * (static_cast<double>(i) + 0.5), bottom + 18,
                  std::to_string(l.level), "middle");
  }

  // The line, over the levels that have a value.
  std::string points;
  // Collected apart from the points so that the dots can go in after the line and lie on top of
  // it.
  std::string dots;
  for (size_t i = 0; i < levels.size(); ++i) {
    const ChartLevel& l = levels[i];
    // A skipped level leaves no gap: the line joins its neighbours directly.
    if (!l.has_line) continue;
    // The slot's centre, the same x as the level's label and the middle of its bar.
    const double x = kLeft + slot * (static_cast<double>(i) + 0.5);
    const double y = bottom - kPlotH * l.line / line_top;
    points += (points.empty() ? "" : " ") + num(x) + "," + num(y);
    dots += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"3.5\" fill=\"" + kLineColour +
            "\"><title>" + l.line_tip + "</title></circle>\n";
  }
  // Left out when no level has a value. With a single value the line has no length and only the
  // dot shows.
  if (!points.empty())
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + kLineColour +
           "\" stroke-width=\"2\"/>\n";
  svg += dots;

  // Axis titles and the legend.
  svg += text(kLeft + kPlotW / 2, kHeight - 22, "level", "middle");
  // The rotation is about the text's own anchor, so its centre must repeat the x and y given here;
  // otherwise the title would swing away from its place.
  svg += text(22, kTop + kPlotH / 2, chart.bar_axis, "middle",
              " transform=\"rotate(-90 22 " + num(kTop + kPlotH / 2) + ")\"");
  svg += text(kWidth - 22, kTop + kPlotH / 2, chart.line_axis, "middle",
              " transform=\"rotate(90 " + num(kWidth - 22) + " " + num(kTop + kPlotH / 2) + ")\"");
  const double ly = kHeight - 20;
  svg += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(ly - 10) +
         "\" width=\"14\" height=\"12\" fill=\"" + kBarColour + "\"/>\n";
  svg += text(kLeft + 20, ly, chart.bar_legend, "start");
  // Raised by 4 from the text's baseline so the sample stroke sits about mid-height beside the
  // legend.
  svg += line(right - 150, ly - 4, right - 128, ly - 4, kLineColour, 2);
  svg += text(right - 122, ly, chart.line_legend, "start");
  svg += "</svg>\n";
  return svg;
}

std::string sweep_chart_svg(const std::vector<LevelStats>& stats) {
  BarsAndLine chart;
  chart.title = "Autopilot win rate and mean duration per level";
  chart.bar_axis = "win rate (%)";
  chart.bar_legend = "win rate";
  chart.line_axis = "mean game seconds";
  chart.line_legend = "mean duration";
  // Fixed, so win rates are drawn against the full 100% even when all of them are low.
  chart.bar_top = 100;
  // The values follow ChartLevel's field order: level, bar, bar tip, whether there is a line
  // value, that value and its tip. A level with no finished run keeps its bar but gets no dot.
  for (const LevelStats& s : stats)
    chart.levels.push_back(
        {s.level, s.win_percent(),
         "level " + std::to_string(s.level) + ": " + std::to_string(s.wins) + " of " +
             std::to_string(s.runs) + " won",
         s.finished() > 0, s.mean_seconds,
         "level " + std::to_string(s.level) + ": mean " + num(s.mean_seconds) + " s"});
  return bars_and_line_svg(chart);
}

std::string campaign_chart_svg(const std::vector<CampaignLevel>& levels) {
  BarsAndLine chart;
  chart.title = "The campaign from a fresh install: attempts and time per level";
  chart.bar_axis = "mean attempts";
  chart.bar_legend = "mean attempts";
  chart.line_axis = "mean game seconds played";
  chart.line_legend = "time played";
  // Every level passed in gets a line point here, unlike in the sweep chart.
  for (const CampaignLevel& l : levels)
    chart.levels.push_back(
        {l.level, l.mean_attempts,
         "level " + std::to_string(l.level) + ": " + num(l.mean_attempts) +
             " attempts on average, " + std::to_string(l.reached) + " reached",
         true, l.mean_seconds,
         "level " + std::to_string(l.level) + ": " + num(l.mean_seconds) + " s played"});
  return bars_and_line_svg(chart);
}

}  // namespace corvane::app
