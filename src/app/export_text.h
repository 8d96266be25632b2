// The texts of an export, shared by its CSV and JSON forms: stored CP437 as UTF-8 (the line
// breaks of a comment kept as line breaks), RFC 4180 fields, and the date and time as
// YYYY-MM-DD and HH:MM:SS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// Appends `cp437` as UTF-8, each byte as its glyph except CR and LF, which stay themselves:
// a comment's lines stay lines in a spreadsheet cell or a JSON string.
void AppendExportText(std::string_view cp437, std::string& out);

// Appends `cp437` as one RFC 4180 field of UTF-8: quoted, with its quotes doubled, when it
// holds a comma, a quote, a CR or an LF.
void AppendCsvField(std::string_view cp437, std::string& out);

// Whether the File List shows a date and time for the record: its date (signed) above 0.
inline bool HasShownDate(int16_t file_date) {
  return file_date > 0;
}

// "1991-03-07" and "14:22:06" from the stored DOS words.
void AppendIsoDate(int16_t file_date, std::string& out);
void AppendIsoTime(int16_t file_time, std::string& out);

}  // namespace qb
