/*
 * Supplies the archive tests with input and with expected results. One group of functions
 * assembles ARC, ZOO, LZH and ZIP bytes by hand from U16 and U32 fields; another runs the real
 * listing tools and cuts the names out of their output. NamesOf passes bytes to the reader under
 * test and returns trimmed names, so its result can be compared with either source. The builders
 * compute sizes and offsets from the pieces, so a changed field length must be carried into the
 * constants beside it.
 */
#include "archive_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"
#include "support/run_command.h"

namespace qb::archive::testing {
namespace {

// A last line without a line feed still counts, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Adds modulo 256, so FFh and 02h give 01h. LZH levels 0 and 1 carry this sum of the header body
// in their second byte.
uint8_t Sum(const std::string& bytes) {
  uint8_t sum = 0;
  for (char c : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
  return sum;
}

// Extended LZH headers, each with the size of the next one at its end; `first_size` gets the
// size of the first.
std::string LzhExtended(const std::string& name, const std::string& directory,
                        uint16_t& first_size) {
  // Each size counts the type byte, the text and the 2-byte link. Name "A.TXT" with directory "D"
  // gives first_size 8, then a link of 4, then a link of 0 that ends the chain. With both empty,
  // nothing is written and first_size is 0.
  std::vector<std::string> headers;
  if (!name.empty()) headers.push_back(std::string(1, '\x01') + name);
  if (!directory.empty()) headers.push_back(std::string(1, '\x02') + directory);
  std::string out;
  first_size = headers.empty() ? 0 : static_cast<uint16_t>(headers[0].size() + 2);
  for (size_t i = 0; i < headers.size(); ++i) {
    const uint16_t next = i + 1 < headers.size() ? headers[i + 1].size() + 2 : 0;
    out += headers[i] + U16(next);
  }
  return out;
}

// Time before date, as the LZH headers here want it; the ARC and ZOO builders write the same two
// words with the date first.
constexpr char kDosTimeDate[] = "\xaf\x6d\x6f\x1c";

}  // namespace

// Without a prompter from the caller, a prompt fails the test. With one, the silent prompter stays
// unused and the caller checks its own.
std::vector<std::string> NamesOf(ArchiveKind kind, const std::string& bytes,
                                 qb::testing::ScriptedPrompter* prompter) {
  qb::testing::ScriptedPrompter silent;
  MemoryArchiveInput input(bytes);
  std::vector<std::string> names;
  for (const std::string& name :
       ArchiveMemberNames(kind, "TEST.ARC", input, prompter ? *prompter : silent)) {
    // The reader pads names to a fixed width, which is checked before the padding is trimmed away.
    EXPECT_EQ(name.size(), kMemberNameWidth);
    names.emplace_back(TrimRight(name));
  }
  EXPECT_TRUE(silent.prompts().empty());
  return names;
}

// Turns listed paths into the names expected of the reader. With '/', "DOCS/README.TXT" is over 12
// characters and becomes README.TXT, while "A/B.TXT" fits and stays whole. A long folder entry
// that ends in the separator leaves nothing and is dropped.
std::vector<std::string> AsMemberNames(const std::vector<std::string>& listed, char separator) {
  std::vector<std::string> names;
  for (std::string name : listed) {
    if (name.size() > 12 && name.find(separator) != std::string::npos) {
      name = name.substr(name.rfind(separator) + 1);
    }
    name = std::string(TrimRight(name.substr(0, 12)));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// A count beyond the end gives the whole list.
std::vector<std::string> First(const std::vector<std::string>& names, size_t count) {
  return std::vector<std::string>(names.begin(), names.begin() + std::min(count, names.size()));
}

std::vector<std::string> UnzipNames(const std::string& zip_path) {
  return Lines(qb::testing::RunOk({"unzip", "-Z1", zip_path}));
}

std::vector<std::string> ArcNames(const std::string& arc_path) {
  // Between the "====" rule under the heading and the one above the total.
  std::vector<std::string> names;
  bool in_list = false;
  for (const std::string& line : Lines(qb::testing::RunOk({"arc", "l", arc_path}))) {
    if (line.find("====") != std::string::npos) {
      if (in_list) break;
      in_list = true;
    } else if (in_list) {
      // The name ends at the first blank, so this suits names without blanks.
      names.push_back(line.substr(0, line.find(' ')));
    }
  }
  return names;
}

std::vector<std::string> NomarchNames(const std::string& arc_path) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(qb::testing::RunOk({"nomarch", "-l", arc_path}))) {
    names.emplace_back(TrimRight(line.substr(0, line.find('\t'))));
  }
  return names;
}

std::vector<std::string> LhaNames(const std::string& lzh_path) {
  // Between the first two dashed rules; the name follows the stamp: "[generic]  SIZE RATIO
  // MON DAY YEAR NAME", with one field more ("PERMS UID/GID") for Unix archives.
  std::vector<std::string> names;
  int rules = 0;
  for (const std::string& line : Lines(qb::testing::RunOk({"lha", "l", lzh_path}))) {
    if (line.rfind("----", 0) == 0) {
      if (++rules == 2) break;
      continue;
    }
    if (rules != 1) continue;
    size_t at = 0;
    // Steps over the columns before the name, 6 or 7 of them. What follows is taken to the end of
    // the line, so a name may hold blanks.
    for (int field = line[0] == '[' ? 6 : 7; field > 0; --field) {
      at = line.find_first_not_of(' ', at);
      at = line.find(' ', at);
    }
    std::string name = line.substr(line.find_first_not_of(' ', at));
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    names.push_back(name);
  }
  return names;
}

// Low byte first: 1234h gives 34h 12h. The braces build a string of exactly two characters, so
// zero bytes are kept.
std::string U16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string U32(uint32_t v) {
  return U16(v & 0xFFFF) + U16(v >> 16);
}

// Makes a header without data, so a test can state a size that its data does not have. A name
// field that is not 13 bytes long is padded with NULs or cut to 13.
std::string ArcMemberWithSize(uint8_t method, const std::string& name_field, uint32_t packed_size) {
  std::string field = name_field;
  if (field.size() != 13) field.resize(13, '\0');
  std::string header = std::string("\x1a") + static_cast<char>(method) + field + U32(packed_size) +
                       "\x6f\x1c\xaf\x6d" + U16(0);
  // Method 1 has no second size field, which makes its header 25 bytes instead of 29.
  if (method != 1) header += U32(packed_size);
  return header;
}

std::string ArcMember(uint8_t method, const std::string& name_field, const std::string& data) {
  return ArcMemberWithSize(method, name_field, static_cast<uint32_t>(data.size())) + data;
}

// The header's length has to equal first_entry, so callers pass 42 for the long form or 34 for the
// short one. The second offset is the negated first, and the two add up to zero modulo 2^32.
std::string ZooHeader(uint32_t first_entry) {
  std::string header = "ZOO 2.10 Archive.\x1a";
  header.resize(20, '\0');
  header += "\xdc\xa7\xc4\xfd" + U32(first_entry) + U32(static_cast<uint32_t>(-first_entry));
  header += first_entry > 34 ? std::string("\x02\x00\x01", 3) + std::string(7, '\0')
                             : std::string("\x01\x00", 2);
  return header;
}

namespace {

// An entry is 51 bytes, or 56 for type 2 with its 5 extra bytes; ZooArchive relies on both
// numbers.
std::string ZooEntryBytes(int type, const std::string& name, uint32_t next, uint32_t data_offset,
                          uint32_t data_size, bool deleted) {
  std::string field = name;
  field.resize(13, '\0');
  std::string entry = "\xdc\xa7\xc4\xfd";
  entry += static_cast<char>(type);
  entry += '\0';  // stored
  entry += U32(next) + U32(data_offset) + "\x6f\x1c\xaf\x6d" + U16(0) + U32(data_size) +
           U32(data_size) + std::string("\x01\x00", 2) + static_cast<char>(deleted ? 1 : 0) + '\0' +
           U32(0) + U16(0) + field;
  if (type == 2) entry += U16(0) + "\x7f" + U16(0);
  return entry;
}

}  // namespace

// The links are written as given, so a test can point them anywhere.
std::string ZooEntry(const std::string& name, uint32_t next, uint32_t data_offset) {
  return ZooEntryBytes(2, name, next, data_offset, 0, false);
}

std::string ZooArchive(const std::vector<ZooMember>& members, int entry_type) {
  const uint32_t first = entry_type == 2 ? 42 : 34;
  const uint32_t entry_size = entry_type == 2 ? 56 : 51;
  std::string out = ZooHeader(first);
  for (const ZooMember& m : members) {
    // The entry starts where the output ends so far. For a first type 2 member with 3 data bytes,
    // at is 42, its data starts at 98 and the next entry at 101.
    const uint32_t at = static_cast<uint32_t>(out.size());
    const uint32_t size = static_cast<uint32_t>(m.data.size());
    out += ZooEntryBytes(entry_type, m.name, at + entry_size + size, at + entry_size, size,
                         m.deleted) +
           m.data;
  }
  // A nameless entry with a next offset of 0 closes the chain.
  return out + ZooEntryBytes(entry_type, "", 0, 0, 0, false);
}

std::string LzhLevel0(const std::string& name, const std::string& data) {
  // The body is 22 bytes plus the name, and its size must fit one byte, so a name can have at most
  // 233 characters. "A.TXT" gives 27.
  const std::string body = "-lh0-" + U32(data.size()) + U32(data.size()) + kDosTimeDate +
                           std::string("\x20\x00", 2) + static_cast<char>(name.size()) + name +
                           U16(0);
  return static_cast<char>(body.size()) + std::string(1, static_cast<char>(Sum(body))) + body +
         data;
}

std::string LzhLevel1(const std::string& name, const std::string& directory,
                      const std::string& data) {
  uint16_t first_size = 0;
  const std::string extended = LzhExtended("", directory, first_size);
  // Level 1 counts the extended headers in the packed size: directory "D" takes 4 bytes, so 3
  // bytes of data give 7. The checksum covers the body alone.
  const std::string body = "-lh0-" + U32(extended.size() + data.size()) + U32(data.size()) +
                           kDosTimeDate + "\x20\x01" + static_cast<char>(name.size()) + name +
                           U16(0) + "M" + U16(first_size);
  return static_cast<char>(body.size()) + std::string(1, static_cast<char>(Sum(body))) + body +
         extended + data;
}

std::string LzhLevel2(const std::string& name, const std::string& directory,
                      const std::string& data) {
  uint16_t first_size = 0;
  const std::string extended = LzhExtended(name, directory, first_size);
  // The leading size covers the whole header, 26 fixed bytes plus the extended ones, so "A.TXT"
  // without a directory gives 34. The packed size is the data alone, unlike level 1, and the name
  // is in an extended header.
  return U16(26 + extended.size()) + "-lh0-" + U32(data.size()) + U32(data.size()) + U32(0) +
         "\x20\x02" + U16(0) + "M" + U16(first_size) + extended + data;
}

// Writes just the central directory and the end record, with no local headers or data, which suits
// tests that read names. The directory therefore starts at offset 0, and an empty list leaves the
// 22-byte end record.
std::string ZipArchive(const std::vector<std::string>& names) {
  std::string directory;
  for (const std::string& name : names) {
    std::string header = "PK\x01\x02";
    header += std::string(24, '\0') + U16(name.size()) + U16(0) + U16(0) + std::string(12, '\0');
    directory += header + name;
  }
  return directory + "PK\x05\x06" + U32(0) + U16(names.size()) + U16(names.size()) +
         U32(directory.size()) + U32(0) + U16(0);
}

}  // namespace qb::archive::testing
