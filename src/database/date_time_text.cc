#include "database/date_time_text.h"

namespace qb {
namespace {

// `value` in `digits` decimal digits, leading zeros kept (every field fits its digits).
void PutDigits(char* out, unsigned value, int digits) {
  for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

DateTime DateTimeText(int16_t file_date, int16_t file_time) {
  // Both are taken as unsigned 16-bit values, so every field stays within its digits.
  const unsigned date = static_cast<uint16_t>(file_date);
  const unsigned time = static_cast<uint16_t>(file_time);
  DateTime text{"00/00/0000", "00:00:00"};
  PutDigits(&text.date[0], (date / 32) & 15, 2);
  PutDigits(&text.date[3], date & 31, 2);
  PutDigits(&text.date[6], date / 512 + 1980, 4);
  PutDigits(&text.time[0], time / 2048, 2);
  PutDigits(&text.time[3], (time / 32) & 63, 2);
  PutDigits(&text.time[6], 2 * (time & 31), 2);
  return text;
}

}  // namespace qb
