#include "engine/services/utc_clock.h"

namespace corvane {

UtcDate to_utc_date(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // floor, not a cast, so instants before 1970 land on the right day.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> time{floor<seconds>(t - day)};
  UtcDate d;
  d.year = static_cast<int>(ymd.year());
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  d.hour = static_cast<int>(time.hours().count());
  d.minute = static_cast<int>(time.minutes().count());
  d.second = static_cast<int>(time.seconds().count());
  return d;
}

}  // namespace corvane
