#include "app/sweep/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvane::app {

namespace {

constexpr double kWidth = 960, kHeight = 480;
constexpr double kLeft = 80, kRight = 90, kTop = 60, kBottom = 70;
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
constexpr int kTicks = 4;
constexpr const char* kBarColour = "#5b8fc7";
constexpr const char* kLineColour = "#d9622b";

std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// The smallest of 1, 2, 5 × 10^k that, times kTicks, reaches top.
double tick_step(double top) {
  if (top <= 0) return 1;
  const double rough = top / kTicks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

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

std::string sweep_chart_svg(const std::vector<LevelStats>& stats) {
  const size_t n = std::max<size_t>(stats.size(), 1);
  double longest = 0;
  for (const LevelStats& s : stats) longest = std::max(longest, s.mean_seconds);
  const double step = tick_step(longest);
  const double seconds_top = step * kTicks;
  const double slot = kPlotW / static_cast<double>(n);
  const double bottom = kTop + kPlotH, right = kLeft + kPlotW;
  // Every level number while they fit, else every k-th.
  const size_t label_every = std::max<size_t>(1, static_cast<size_t>(std::ceil(24.0 / slot)));

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) +
                    "\" height=\"" + num(kHeight) + "\" viewBox=\"0 0 " + num(kWidth) + " " +
                    num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += text(kWidth / 2, 28, "Autopilot win rate and mean duration per level", "middle",
              " font-size=\"17\" font-weight=\"bold\"");

  // Grid and both vertical axes.
  for (int i = 0; i <= kTicks; ++i) {
    const double y = bottom - kPlotH * i / kTicks;
    svg += line(kLeft, y, right, y, i == 0 ? "#333333" : "#dddddd");
    svg += text(kLeft - 8, y + 4, num(100.0 * i / kTicks), "end");
    svg += text(right + 8, y + 4, num(step * i), "start");
  }
  svg += line(kLeft, kTop, kLeft, bottom, "#333333");
  svg += line(right, kTop, right, bottom, "#333333");

  // Bars of win rate.
  for (size_t i = 0; i < stats.size(); ++i) {
    const LevelStats& s = stats[i];
    const double h = kPlotH * s.win_percent() / 100;
    const double x = kLeft + slot * static_cast<double>(i) + slot * 0.15;
    svg += "<rect x=\"" + num(x) + "\" y=\"" + num(bottom - h) + "\" width=\"" + num(slot * 0.7) +
           "\" height=\"" + num(h) + "\" fill=\"" + kBarColour + "\"><title>level " +
           std::to_string(s.level) + ": " + std::to_string(s.wins) + " of " +
           std::to_string(s.runs) + " won</title></rect>\n";
    if (i % label_every == 0)
      svg += text(kLeft + slot * (static_cast<double>(i) + 0.5), bottom + 18,
                  std::to_string(s.level), "middle");
  }

  // Line of mean duration, over the levels that have one.
  std::string points;
  std::string dots;
  for (size_t i = 0; i < stats.size(); ++i) {
    const LevelStats& s = stats[i];
    if (s.finished() == 0) continue;
    const double x = kLeft + slot * (static_cast<double>(i) + 0.5);
    const double y = bottom - kPlotH * s.mean_seconds / seconds_top;
    points += (points.empty() ? "" : " ") + num(x) + "," + num(y);
    dots += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"3.5\" fill=\"" + kLineColour +
            "\"><title>level " + std::to_string(s.level) + ": mean " + num(s.mean_seconds) +
            " s</title></circle>\n";
  }
  if (!points.empty())
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + kLineColour +
           "\" stroke-width=\"2\"/>\n";
  svg += dots;

  // Axis titles and the legend.
  svg += text(kLeft + kPlotW / 2, kHeight - 22, "level", "middle");
  svg += text(22, kTop + kPlotH / 2, "win rate (%)", "middle",
              " transform=\"rotate(-90 22 " + num(kTop + kPlotH / 2) + ")\"");
  svg += text(kWidth - 22, kTop + kPlotH / 2, "mean game seconds", "middle",
              " transform=\"rotate(90 " + num(kWidth - 22) + " " + num(kTop + kPlotH / 2) + ")\"");
  const double ly = kHeight - 20;
  svg += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(ly - 10) +
         "\" width=\"14\" height=\"12\" fill=\"" + kBarColour + "\"/>\n";
  svg += text(kLeft + 20, ly, "win rate", "start");
  svg += line(right - 150, ly - 4, right - 128, ly - 4, kLineColour, 2);
  svg += text(right - 122, ly, "mean duration", "start");
  svg += "</svg>\n";
  return svg;
}

}  // namespace corvane::app
