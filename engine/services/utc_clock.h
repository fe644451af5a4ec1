#pragma once
// The current date in UTC, broken into fields.
#include <chrono>

namespace corvane {

struct UtcDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const UtcDate&) const = default;
};

UtcDate to_utc_date(std::chrono::system_clock::time_point t);

}  // namespace corvane
