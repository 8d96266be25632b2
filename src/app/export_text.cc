#include "app/export_text.h"

#include "base/cp437.h"

namespace qb {
namespace {

// Bytes that are their own UTF-8 and glyph: printable ASCII, CR and LF.
bool IsPlain(uint8_t byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte == '\r' || byte == '\n';
}

bool NeedsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendTwoDigits(unsigned value, std::string& out) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

void AppendExportText(std::string_view cp437, std::string& out) {
  for (char ch : cp437) {
    const auto byte = static_cast<uint8_t>(ch);
    if (IsPlain(byte)) {
      out += ch;
    } else {
      AppendUtf8(Cp437ToUnicode(byte), out);
    }
  }
}

void AppendCsvField(std::string_view cp437, std::string& out) {
  if (!NeedsQuotes(cp437)) {
    AppendExportText(cp437, out);
    return;
  }
  out += '"';
  for (size_t at = 0; at < cp437.size();) {
    const size_t quote = cp437.find('"', at);
    const size_t end = quote == std::string_view::npos ? cp437.size() : quote + 1;
    AppendExportText(cp437.substr(at, end - at), out);
    if (quote != std::string_view::npos) out += '"';
    at = end;
  }
  out += '"';
}

void AppendIsoDate(int16_t file_date, std::string& out) {
  const unsigned date = static_cast<uint16_t>(file_date);
  const unsigned year = date / 512 + 1980;
  AppendTwoDigits(year / 100, out);
  AppendTwoDigits(year % 100, out);
  out += '-';
  AppendTwoDigits((date / 32) & 15, out);
  out += '-';
  AppendTwoDigits(date & 31, out);
}

void AppendIsoTime(int16_t file_time, std::string& out) {
  const unsigned time = static_cast<uint16_t>(file_time);
  AppendTwoDigits(time / 2048, out);
  out += ':';
  AppendTwoDigits((time / 32) & 63, out);
  out += ':';
  AppendTwoDigits(2 * (time & 31), out);
}

}  // namespace qb
