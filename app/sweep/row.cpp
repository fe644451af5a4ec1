/*
 * Turns one ended child process into a sweep row. read_sweep_row first settles the endings that
 * need no file, then a non-zero exit, whose reason comes from the child's stderr, and only after a
 * clean exit does read_summary decide between won, lost and capped. A summary that cannot be used
 * makes the run count as crashed, with the cause in why.
 */
#include "app/sweep/row.h"

#include <csignal>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/runtime/file_reader.h"

namespace corvane::app {

namespace {

constexpr size_t kLongestReason = 160;

// The program's own one-line error ("corvane: ...") when it left one, else the first line.
std::string reason_in(const std::filesystem::path& file) {
  std::string text, why, first, own;
  // An unreadable file counts as empty, which gives an empty reason and lets the caller report the
  // exit code alone.
  if (!read_regular_file(file, file_size_cap(FileKind::RunOutput), text, why)) text.clear();
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (first.empty()) first = line;
    // A later line of this kind replaces an earlier one, so the last is kept; 9 is the length of
    // the prefix.
    if (line.rfind("corvane: ", 0) == 0) own = line.substr(9);
    start = end + 1;
  }
  std::string reason = own.empty() ? first : own;
  if (reason.size() > kLongestReason) reason = reason.substr(0, kLongestReason) + "...";
  return reason;
}

std::string signal_name(int sig) {
  const char* text = strsignal(sig);
  return text ? std::string(text) : "signal " + std::to_string(sig);
}

// A summary's counters; false when the file is not a summary this row can trust.
bool read_summary(const std::filesystem::path& file, SweepRow& row, std::string& why) {
  std::string text, unread;
  if (!read_regular_file(file, file_size_cap(FileKind::RunOutput), text, unread)) {
    why = "no summary written";
    return false;
  }
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails the
  // next test.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    why = "the summary is not JSON";
    return false;
  }
  // at() throws on a missing field and get() on a wrong type, so one handler covers every field
  // read here.
  try {
    const std::string outcome = doc.at("outcome").get<std::string>();
    const std::string stopped_by = doc.at("stopped_by").get<std::string>();
    if (outcome == "won") {
      row.outcome = SweepOutcome::Won;
    } else if (outcome == "lost") {
      // A win or a loss is taken whatever stopped the run; stopped_by matters only when the
      // mission has no such outcome.
      row.outcome = SweepOutcome::Lost;
    } else if (stopped_by == "cap") {
      row.outcome = SweepOutcome::Capped;
    } else {
      why = "the run stopped (" + stopped_by + ") with no mission ended";
      return false;
    }
    // A mission that ran at all names its level; capped before one started says 0.
    const int32_t level = doc.at("level").get<int32_t>();
    // For a row of level 5, a capped summary saying level 0 is accepted, but a won one saying 0 is
    // refused.
    if (level != row.level && !(row.outcome == SweepOutcome::Capped && level == 0)) {
      why = "the summary is of level " + std::to_string(level);
      return false;
    }
    row.game_seconds = doc.at("game_seconds").get<double>();
    row.kills = doc.at("soldier_killed").get<int32_t>();
    row.coins = doc.at("coins_earned").get<int32_t>();
    row.helicopters = doc.at("heli_destroyed").get<int32_t>();
    row.humvees = doc.at("humvee_destroyed").get<int32_t>();
  } catch (const nlohmann::json::exception&) {
    why = "the summary lacks a field or has one of the wrong type";
    return false;
  }
  return true;
}

}  // namespace

const char* outcome_name(SweepOutcome outcome) {
  switch (outcome) {
    case SweepOutcome::Won:
      return "won";
    case SweepOutcome::Lost:
      return "lost";
    case SweepOutcome::Capped:
      return "capped";
    case SweepOutcome::Crashed:
      return "crashed";
    case SweepOutcome::Timeout:
      return "timeout";
    case SweepOutcome::Interrupted:
      return "interrupted";
  }
  return "crashed";
}

SweepRow read_sweep_row(int32_t level, uint64_t seed, const ProcessResult& ended,
                        const std::filesystem::path& summary_file,
                        const std::filesystem::path& stderr_file) {
  SweepRow row;
  row.level = level;
  row.seed = seed;
  // The starting value for the endings below: a child that was not started, died by a signal or
  // exited with an error keeps it, and read_summary replaces it when the run has an outcome.
  row.outcome = SweepOutcome::Crashed;
  switch (ended.end) {
    case ProcessEnd::TimedOut:
      row.outcome = SweepOutcome::Timeout;
      row.why = "killed after the time-out";
      return row;
    case ProcessEnd::NotStarted:
      row.why = ended.why;
      return row;
    case ProcessEnd::Interrupted:
      row.outcome = SweepOutcome::Interrupted;
      row.why = ended.why;
      return row;
    case ProcessEnd::Signalled:
      // An ending that brings its own reason, such as a lost child, keeps it; otherwise the
      // signal's name is used.
      row.why = ended.why.empty() ? signal_name(ended.code) : ended.why;
      return row;
    case ProcessEnd::Exited:
      break;
  }
  // A failed exit is final: the summary is not opened, even if the child wrote one.
  if (ended.code != 0) {
    const std::string reason = reason_in(stderr_file);
    row.why = "exit " + std::to_string(ended.code) + (reason.empty() ? "" : ": " + reason);
    return row;
  }
  std::string why;
  if (!read_summary(summary_file, row, why)) {
    // read_summary may have set the outcome or some counters before it failed, so the row is built
    // afresh to keep none of them.
    row = SweepRow{level, seed, SweepOutcome::Crashed};
    row.why = why;
  }
  return row;
}

}  // namespace corvane::app
