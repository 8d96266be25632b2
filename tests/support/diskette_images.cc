/*
 * Builds archives in memory and returns their bytes, in two ways. The ZIP, ARC and LZH functions
 * differ only in the command they give ToolArchive, which writes the members to a temporary
 * folder, runs the tool there and reads the result back. The ZOO and PAK functions append each
 * header field themselves through the little-endian helpers, so the order and width of every
 * append is the file format.
 */
#include "support/diskette_images.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "base/little_endian.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb::testing {
namespace {

namespace fs = std::filesystem;

// A host file with the given bytes and modification time.
void WriteStamped(const fs::path& path, const std::string& bytes, std::time_t mtime) {
  // A member name may contain folders: SRC/PROGRAMS/MAIN.C needs both made first.
  fs::create_directories(path.parent_path());
  WriteFileBytes(path.string(), bytes);
  // Set after the bytes are written, since writing would move the modification time to now. The
  // pair is access time, then modification time.
  const timespec times[2] = {{mtime, 0}, {mtime, 0}};
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The command line is the command, the archive name, then the members, so a command must end where
// its tool expects the archive: zip -q -X T.ZIP ONE.TXT TWO.DAT. Running inside the folder keeps
// the names relative.
std::string ToolArchive(const std::vector<std::string>& command, const Members& members,
                        const std::string& archive_name) {
  TempDir dir;
  std::vector<std::string> argv = command;
  argv.push_back(archive_name);
  for (const auto& [name, bytes] : members) {
    WriteStamped(dir.path() / name, bytes, kFixtureTime);
    argv.push_back(name);
  }
  RunOk(argv, dir.path().string());
  return ReadFileBytes(dir.File(archive_name));
}

void Append16(std::string& out, uint16_t v) {
  uint8_t b[2];
  PutUint16(b, v);
  out.append(reinterpret_cast<char*>(b), 2);
}
void Append32(std::string& out, uint32_t v) {
  uint8_t b[4];
  PutUint32(b, v);
  out.append(reinterpret_cast<char*>(b), 4);
}
// A zero-terminated name field of 13 bytes.
void AppendName13(std::string& out, const std::string& name) {
  // Cutting at 12 characters, enough for an 8.3 name with its dot, leaves at least one zero at the
  // end. ONE.TXT gets six.
  std::string field = name.substr(0, 12);
  field.resize(13, '\0');
  out += field;
}

// Packed DOS date and time: (1994 - 1980) << 9 | 3 << 5 | 15, and 13 << 11 | 45 << 5 | 30 / 2, as
// seconds are kept in steps of two.
constexpr uint16_t kDate = 0x1C6F;  // 1994-03-15
constexpr uint16_t kTime = 0x6DAF;  // 13:45:30

}  // namespace

std::string ZipArchive(const Members& members) {
  return ToolArchive({"zip", "-q", "-X"}, members, "T.ZIP");
}

std::string ArcArchive(const Members& members) {
  // arc asks questions on odd names and then loops on end of input: never let it hang.
  return ToolArchive({"timeout", "60", "arc", "a"}, members, "T.ARC");
}

std::string LzhArchive(const Members& members, int level) {
  return ToolArchive({"lha", "a" + std::to_string(level)}, members, "T.LZH");
}

std::string ZooArchive(const Members& members) {
  std::string out = "ZOO 2.10 Archive.\x1a";
  // The archive header must come to 42 bytes, the offset of the first entry written below: 20 of
  // text, three 32-bit fields, then 3 and 7 bytes.
  out.resize(20, '\0');
  Append32(out, 0xFDC4A7DC);
  Append32(out, 42);
  Append32(out, static_cast<uint32_t>(-42));
  out += std::string("\x02\x00\x01", 3);
  out.append(7, '\0');
  auto entry = [&](const std::string& name, const std::string& data, bool last) {
    // Taken before anything is appended, because the offsets count from the start of the entry.
    // The fixed part is 56 bytes: ONE.TXT with 3 bytes of data at 42 has its data at 98 and the
    // next entry at 101. Adding or resizing a field means changing 56 too.
    const uint32_t at = static_cast<uint32_t>(out.size());
    Append32(out, 0xFDC4A7DC);
    out += '\x02';                                                           // type
    out += '\x00';                                                           // stored
    Append32(out, last ? 0 : at + 56 + static_cast<uint32_t>(data.size()));  // next entry
    Append32(out, last ? 0 : at + 56);                                       // data
    Append16(out, last ? 0 : kDate);
    Append16(out, last ? 0 : kTime);
    Append16(out, 0);  // data check value, not read
    Append32(out, static_cast<uint32_t>(data.size()));
    Append32(out, static_cast<uint32_t>(data.size()));
    out += std::string("\x01\x00\x00\x00", 4);  // version 1.0, not deleted, struc
    Append32(out, 0);                           // comment
    Append16(out, 0);
    AppendName13(out, name);
    Append16(out, 0);  // no variable part
    out += '\x7f';     // time zone unknown
    Append16(out, 0);  // entry check value, not read
    out += data;
  };
  for (const auto& [name, data] : members) entry(name, data, false);
  // The list ends with a nameless entry whose offsets are zero; the last real member still points
  // to it.
  entry("", "", true);
  return out;
}

std::string PakArchive(const Members& members) {
  std::string out;
  for (const auto& [name, data] : members) {
    out += "\x1a\x02";  // stored
    AppendName13(out, name);
    Append32(out, static_cast<uint32_t>(data.size()));
    Append16(out, kDate);
    Append16(out, kTime);
    Append16(out, 0);
    // The size appears twice, packed and original, and the two agree because the data is stored
    // uncompressed.
    Append32(out, static_cast<uint32_t>(data.size()));
    out += data;
  }
  // The explicit length keeps the zero byte, which a plain literal would drop.
  out += std::string("\x1a\x00", 2);
  return out;
}

}  // namespace qb::testing
