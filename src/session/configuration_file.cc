#include "session/configuration_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/numbers.h"
#include "platform/host/atomic_file.h"
#include "platform/host/io_error.h"
#include "platform/host/text_file.h"

namespace qb {
namespace {

// Items of a comma-separated text file written with quoted texts. Commas and line ends are
// alike: each separates one item from the next.
class ItemReader {
 public:
  explicit ItemReader(std::string text) : text_(std::move(text)) {}

  // The next item, or nullopt at the end of the file.
  std::optional<std::string> Next() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    std::string item;
    if (text_[pos_] == '"') {
      const size_t close = text_.find('"', pos_ + 1);
      const size_t end = close == std::string::npos ? text_.size() : close;
      item = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = close == std::string::npos ? text_.size() : close + 1;
      // Anything between the closing quote and the separator is dropped.
      while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
    } else {
      const size_t start = pos_;
      while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
      item = text_.substr(start, pos_ - start);
      while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    SkipSeparator();
    return item;
  }

 private:
  static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

  void SkipSeparator() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
    }
  }

  std::string text_;
  size_t pos_ = 0;
};

// A number item as an int16: decimal, rounded halves to even; nullopt for a text that is not
// a number or does not fit. An empty item reads as 0.
std::optional<int16_t> ParseInt16(const std::string& item) {
  if (item.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(item.c_str(), &end);
  if (end == item.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
  return RoundToInt16(value);
}

}  // namespace

ConfigurationRead ReadConfigurationFile(const std::string& path, Settings& settings) {
  ConfigurationRead result;
  std::string text;
  try {
    text = ReadTextFile(path);
  } catch (const IoError&) {
    return result;  // missing, unreadable, or not a plain file: the defaults
  }
  ItemReader items(std::move(text));

  auto next_text = [&]() { return items.Next(); };
  auto next_number = [&]() -> std::optional<int16_t> {
    const std::optional<std::string> item = items.Next();
    if (!item) return std::nullopt;
    return ParseInt16(*item);
  };

  const std::optional<std::string> database_path = next_text();
  const std::optional<std::string> drive = next_text();
  const std::optional<int16_t> body_lines = next_number();
  const std::optional<int16_t> report_type = next_number();
  const std::optional<int16_t> archive = next_number();
  const std::optional<int16_t> editing = next_number();
  if (!database_path || !drive || !body_lines || !report_type || !archive || !editing) {
    return result;
  }
  for (ColourPair& pair : settings.colours) {
    const std::optional<int16_t> fg = next_number();
    if (!fg) return result;
    const std::optional<int16_t> bg = next_number();
    if (!bg) return result;
    pair = {*fg, *bg};
  }

  result.complete = true;
  result.database_path = *database_path;
  settings.data_drive = drive->substr(0, 2);
  settings.report_body_lines = *body_lines;
  settings.report_type = *report_type;
  settings.archive_switch = *archive;
  settings.comment_editing_switch = *editing;
  return result;
}

std::string ConfigurationText(const std::string& database_path, const Settings& settings) {
  std::string text = "\"" + database_path + "\",\"" + settings.data_drive + "\"," +
                     std::to_string(settings.report_body_lines) + "," +
                     std::to_string(settings.report_type) + "," +
                     std::to_string(settings.archive_switch) + "," +
                     std::to_string(settings.comment_editing_switch) + "\r\n";
  for (const ColourPair& pair : settings.colours) {
    text += std::to_string(pair.fg) + "," + std::to_string(pair.bg) + "\r\n";
  }
  return text;
}

void WriteConfigurationFile(const std::string& path, const std::string& database_path,
                            const Settings& settings) {
  WriteFileAtomically(path, ConfigurationText(database_path, settings));
}

}  // namespace qb
