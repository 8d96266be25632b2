/*
 * Builds diskette images and archives as test data, with fixed contents and time stamps. Images
 * are made by mkfs.fat and then changed by one mtools run per call, each working on the file at
 * path_, so calls take effect in the order they are chained. ZIP, ARC and LZH archives come from
 * their own tools through ToolArchive, while ZOO and PAK are written here byte by byte with stored
 * data. PrepareToolEnvironment must run before stamps are turned into DOS times; the DisketteImage
 * constructor does this, and the archive functions leave it to their caller.
 */
#include "diskette_images.h"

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
  // A member name may contain directories, which must exist before the file is written.
  fs::create_directories(path.parent_path());
  WriteFileBytes(path.string(), bytes);
  const timespec times[2] = {{mtime, 0}, {mtime, 0}};
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The tool runs inside the temporary directory and gets relative names, so no host path ends up in
// the archive. The result is read into memory before the directory goes away.
std::string ToolArchive(const std::vector<std::string>& command, const Members& members,
                        const std::string& archive_name) {
  TempDir dir;
  std::vector<std::string> argv = command;
  argv.push_back(archive_name);
  for (const auto& [name, bytes] : members) {
    WriteStamped(dir.path() / name, bytes, FixtureTime(1994, 3, 15, 13, 45, 30));
    argv.push_back(name);
  }
  RunOk(argv, dir.path().string());
  return ReadFileBytes(dir.File(archive_name));
}

// Low byte first, as in the ZOO and PAK headers: 0x1C6F is written as 6F 1C.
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
  // Twelve characters hold a full 8.3 name with its dot; a longer name is cut so that a zero
  // always ends the field.
  std::string field = name.substr(0, 12);
  field.resize(13, '\0');
  out += field;
}

// Years count from 1980 in the top bits, then month and day: 14 * 512 + 3 * 32 + 15 = 0x1C6F.
constexpr uint16_t kDate = 0x1C6F;  // 1994-03-15
// Seconds are stored halved: 13 * 2048 + 45 * 32 + 15 = 0x6DAF.
constexpr uint16_t kTime = 0x6DAF;  // 13:45:30

}  // namespace

std::time_t FixtureTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // timegm reads the fields as UTC, whatever the host's time zone.
  return timegm(&tm);
}

void PrepareToolEnvironment() {
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  // DOS stamps hold local time, so with UTC the tools store the very hour given to FixtureTime.
  // The setting lasts for the whole process and the tools it starts.
  setenv("TZ", "UTC", 1);
  tzset();
}

DisketteImage::DisketteImage(const std::string& path, const std::string& label, int size_kb)
    : path_(path) {
  PrepareToolEnvironment();
  // With -C, mkfs.fat creates the file itself and refuses one that already exists, so the path
  // must be unused.
  std::vector<std::string> argv = {"mkfs.fat", "-C"};
  if (!label.empty()) {
    argv.push_back("-n");
    argv.push_back(label);
  }
  argv.push_back(path);
  argv.push_back(std::to_string(size_kb));
  RunOk(argv);
}

DisketteImage& DisketteImage::Directory(const std::string& dos_path) {
  // The "::" stands for the image given with -i. Parents are not created, so GAMES must be added
  // before GAMES/SAVE.
  RunOk({"mmd", "-i", path_, "::/" + dos_path});
  return *this;
}

DisketteImage& DisketteImage::File(const std::string& dos_path, const std::string& bytes,
                                   std::time_t mtime) {
  TempDir dir;
  const fs::path source = dir.path() / "source";
  WriteStamped(source, bytes, mtime);
  // -m carries the source's modification time over to the image, and -o replaces an existing file
  // without a question that nobody would answer.
  RunOk({"mcopy", "-m", "-o", "-i", path_, source.string(), "::/" + dos_path});
  return *this;
}

DisketteImage& DisketteImage::File(const std::string& dos_path, const std::string& bytes) {
  return File(dos_path, bytes, FixtureTime(1994, 3, 15, 13, 45, 30));
}

DisketteImage& DisketteImage::Attributes(const std::string& dos_path, const std::string& flags) {
  std::vector<std::string> argv = {"mattrib", "-i", path_};
  std::istringstream words(flags);
  // Flags are separated by blanks, and each must be an argument of its own: "+h +s" becomes two.
  for (std::string flag; words >> flag;) argv.push_back(flag);
  argv.push_back("::/" + dos_path);
  RunOk(argv);
  return *this;
}

DisketteImage& DisketteImage::Delete(const std::string& dos_path) {
  RunOk({"mdel", "-i", path_, "::/" + dos_path});
  return *this;
}

DisketteImage& DisketteImage::Files(const std::string& dos_directory,
                                    const std::vector<std::pair<std::string, std::string>>& files) {
  TempDir dir;
  std::vector<std::string> argv = {"mcopy", "-m", "-o", "-i", path_};
  for (const auto& [name, bytes] : files) {
    WriteStamped(dir.path() / name, bytes, FixtureTime(1994, 3, 15, 13, 45, 30));
    argv.push_back((dir.path() / name).string());
  }
  // One mcopy takes all the files, so the target must be an existing directory; the names come
  // from the host files.
  argv.push_back("::/" + dos_directory + "/");
  RunOk(argv);
  return *this;
}

std::string ZipArchive(const Members& members) {
  // -X leaves out the extra file attributes that depend on the host.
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
  // The header is 42 bytes long: 20 of text, three 32-bit values, 3 version bytes and 7 zeros. The
  // first entry therefore starts at 42, the offset stored below together with its negative.
  out.resize(20, '\0');
  Append32(out, 0xFDC4A7DC);
  Append32(out, 42);
  Append32(out, static_cast<uint32_t>(-42));
  out += std::string("\x02\x00\x01", 3);
  out.append(7, '\0');
  // An entry has 56 bytes before its data, and its offsets count from the start of the archive. A
  // 10-byte member at 42 has its data at 98 and the next entry at 108. Adding a field means
  // changing both 56s.
  auto entry = [&](const std::string& name, const std::string& data, bool last) {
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
    // The explicit length keeps the zero bytes, at which a plain literal would end.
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
  // An entry with no name and a next offset of 0 closes the chain.
  entry("", "", true);
  return out;
}

std::string PakArchive(const Members& members) {
  std::string out;
  for (const auto& [name, data] : members) {
    out += "\x1a\x02";  // stored
    AppendName13(out, name);
    // Entries hold no offsets, so a reader finds the next one by this size. It equals the second
    // size below because the data are stored unpacked.
    Append32(out, static_cast<uint32_t>(data.size()));
    Append16(out, kDate);
    Append16(out, kTime);
    Append16(out, 0);
    Append32(out, static_cast<uint32_t>(data.size()));
    out += data;
  }
  out += std::string("\x1a\x00", 2);
  return out;
}

}  // namespace qb::testing
