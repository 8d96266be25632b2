#include "database/date_time_text.h"

#include <cstdio>

namespace qb {

DateTime DateTimeText(int16_t file_date, int16_t file_time) {
  // Both are taken as unsigned 16-bit values, so every field stays within its digits.
  const unsigned date = static_cast<uint16_t>(file_date);
  const unsigned time = static_cast<uint16_t>(file_time);
  char date_text[16];
  char time_text[16];
  std::snprintf(date_text, sizeof date_text, "%02u/%02u/%04u", (date / 32) & 15, date & 31,
                date / 512 + 1980);
  std::snprintf(time_text, sizeof time_text, "%02u:%02u:%02u", time / 2048, (time / 32) & 63,
                2 * (time & 31));
  return {date_text, time_text};
}

}  // namespace qb
