/*
 * Builds the drive table in layers: each mtools text is split into tokens and applied to the same
 * DriveMap, then environment variables replace single letters. Because every text works on the map
 * the previous one left, a later section wins. No check is made here that a mapped path exists,
 * and a map file that cannot be read counts as empty text, which changes nothing.
 */
#include "platform/fat/drive_map.h"

#include <cstdlib>
#include <vector>

#include "platform/host/io_error.h"
#include "platform/host/text_file.h"

namespace qb::fat {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Words, "=" and quoted strings; '#' starts a comment to the end of the line.
std::vector<std::string> Tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsSpace(c)) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '=') {
      tokens.emplace_back("=");
      ++i;
    } else if (c == '"' || c == '\'') {
      // Only the same quote character closes the string, so the other kind may stand inside it; an
      // unclosed one runs to the end of the text. An empty pair still gives a token, so file=""
      // arrives as an empty value.
      const size_t end = text.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      tokens.emplace_back(text.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else {
      const size_t start = i;
      while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '#' &&
             text[i] != '"') {
        ++i;
      }
      tokens.emplace_back(text.substr(start, i - start));
    }
  }
  return tokens;
}

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// A map file that is missing, unreadable or not a plain file maps nothing.
std::string ReadMapFile(const std::string& path) {
  try {
    return ReadTextFile(path);
  } catch (const IoError&) {
    return "";
  }
}

}  // namespace

int DriveIndex(char letter) {
  if (letter >= 'a' && letter <= 'p') return letter - 'a';
  if (letter >= 'A' && letter <= 'P') return letter - 'A';
  return -1;
}

void ApplyMtoolsConfig(std::string_view text, DriveMap& map, const std::string& origin) {
  const std::vector<std::string> tokens = Tokenize(text);
  int drive = -1;  // the section the settings belong to; -1 for global settings
  DriveSource section;
  bool section_has_file = false;
  // A section reaches the map only when it ends. One that has no file by then clears its letter,
  // even if an earlier text had mapped it.
  auto close_section = [&] {
    if (drive >= 0) {
      map[drive] = section_has_file ? std::optional<DriveSource>(section) : std::nullopt;
    }
    drive = -1;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string word = Lower(tokens[i]);
    if (word == "drive" || word == "drive+" || word == "+drive") {
      close_section();
      if (i + 1 >= tokens.size()) break;
      const std::string& letter = tokens[++i];
      const bool letter_ok = letter.size() == 2 && letter[1] == ':';
      const int index = letter_ok ? DriveIndex(letter[0]) : -1;
      if (index < 0) {
        drive = -2;  // a drive we do not offer: skip its settings
        continue;
      }
      drive = index;
      // With drive+ the section starts from the earlier mapping, so a lone offset=512 keeps the
      // path and changes only the offset.
      section = word == "drive" || !map[index] ? DriveSource{} : *map[index];
      section_has_file = word != "drive" && map[index].has_value();
      continue;
    }
    if (i + 2 < tokens.size() && tokens[i + 1] == "=") {
      const std::string& value = tokens[i + 2];
      // The value is consumed before the section is checked, so a skipped setting's value cannot
      // be taken for a section header.
      i += 2;
      if (drive < 0) continue;
      if (word == "file") {
        section.path = value;
        section.origin = origin;
        section_has_file = !value.empty();
      } else if (word == "offset") {
        // Base 0 accepts decimal, 0x hexadecimal and octal with a leading zero; text without a
        // number gives 0.
        section.offset = std::strtoull(value.c_str(), nullptr, 0);
      }
    }
  }
  close_section();
}

DriveMap LoadDriveMap(const EnvLookup& getenv) {
  DriveMap map;
  std::vector<std::string> files = {"/etc/mtools.conf"};
  if (const char* home = getenv("HOME"); home && *home) {
    files.push_back(std::string(home) + "/.mtoolsrc");
  }
  if (const char* rc = getenv("MTOOLSRC"); rc && *rc) files.emplace_back(rc);
  for (const std::string& file : files) ApplyMtoolsConfig(ReadMapFile(file), map, file);
  for (int i = 0; i < kDriveCount; ++i) {
    // The variable replaces the whole description: an offset from an mtools file does not carry
    // over.
    const std::string name = std::string("QUILLBOX_DRIVE_") + static_cast<char>('A' + i);
    if (const char* value = getenv(name.c_str()); value && *value)
      map[i] = DriveSource{value, 0, name};
  }
  return map;
}

}  // namespace qb::fat
