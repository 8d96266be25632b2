// DateTimeText: the stored DOS date and time as the texts shown everywhere (MM/DD/YYYY and
// HH:MM:SS). Any value is formatted; callers decide whether a date is shown at all.
#pragma once

#include <cstdint>
#include <string>

namespace qb {

struct DateTime {
  std::string date;  // MM/DD/YYYY, always ten characters
  std::string time;  // HH:MM:SS
};

DateTime DateTimeText(int16_t file_date, int16_t file_time);

}  // namespace qb
