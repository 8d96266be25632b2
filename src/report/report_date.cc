/*
 * Formats the system clock's local date, adding 1 to the zero-based month and 1900 to the year
 * count.
 */
#include "report/report_date.h"

#include <cstdio>
#include <ctime>

namespace qb {

std::string TodayReportDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

}  // namespace qb
