// FAT test images built by the real tools (mkfs.fat, mformat, mmd, mcopy -m, mattrib, mlabel,
// mdel) and what the tools say about them (mdir -a, fsck.fat -n, mlabel -s, fatlabel).
// Header-only, so the FAT and disk tests share it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb::testing {

// The mtools without a drive map, and file times read as UTC by mcopy -m and by us.
inline void PrepareFatTools() {
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  setenv("TZ", "UTC", 1);
  tzset();
}

// A fixed time for fixture files (the tests run with TZ=UTC).
inline std::time_t FixtureTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return timegm(&tm);
}

// 1994-03-15 13:45:30 UTC: DOS time 6DAFh, date 1C6Fh.
inline constexpr std::time_t kFixtureTime = 763739130;

// One FAT image file. Paths on the diskette are written with "/" ("SUB/DEEP/IN.TXT").
class FatImage {
 public:
  enum class Tool { kMkfsFat, kMformat };

  // A fresh image of `size_kb` K at `path`; no label when `label` is empty.
  explicit FatImage(const std::string& path, const std::string& label = "", int size_kb = 1440,
                    Tool tool = Tool::kMkfsFat)
      : path_(path) {
    PrepareFatTools();
    const std::string size = std::to_string(size_kb);
    if (tool == Tool::kMkfsFat) {
      std::vector<std::string> argv = {"mkfs.fat", "-C"};
      if (!label.empty()) argv.insert(argv.end(), {"-n", label});
      argv.insert(argv.end(), {path_, size});
      RunOk(argv);
    } else {
      std::vector<std::string> argv = {"mformat", "-C", "-i", path_, "-f", size};
      if (!label.empty()) argv.insert(argv.end(), {"-v", label});
      argv.push_back("::");
      RunOk(argv);
    }
  }

  // An image made before, to change it.
  static FatImage Existing(const std::string& path) { return FatImage(path, Kept{}); }

  const std::string& path() const { return path_; }

  FatImage& Directory(const std::string& dos_path) {
    RunOk({"mmd", "-i", path_, "::/" + dos_path});
    return *this;
  }
  // Copies `bytes` in as `dos_path` (a long name gets its long-name entries) with `mtime`,
  // replacing a file of that name.
  FatImage& File(const std::string& dos_path, const std::string& bytes,
                 std::time_t mtime = kFixtureTime) {
    TempDir host;
    const std::string source = host.File("source");
    WriteStamped(source, bytes, mtime);
    RunOk({"mcopy", "-m", "-o", "-i", path_, source, "::/" + dos_path});
    return *this;
  }
  // Many files into one directory with one mcopy: (name, bytes), all with the fixture time.
  FatImage& Files(const std::string& dos_directory,
                  const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir host;
    std::vector<std::string> argv = {"mcopy", "-m", "-o", "-i", path_};
    for (const auto& [name, bytes] : files) {
      WriteStamped(host.File(name), bytes, kFixtureTime);
      argv.push_back(host.File(name));
    }
    argv.push_back("::/" + dos_directory + "/");
    RunOk(argv);
    return *this;
  }
  // mattrib flags such as "+h", "+h +s", "+r", "-a".
  FatImage& Attributes(const std::string& dos_path, const std::string& flags) {
    std::vector<std::string> argv = {"mattrib", "-i", path_};
    std::istringstream words(flags);
    for (std::string flag; words >> flag;) argv.push_back(flag);
    argv.push_back("::/" + dos_path);
    RunOk(argv);
    return *this;
  }
  FatImage& Label(const std::string& label) {
    RunOk({"mlabel", "-i", path_, "::" + label});
    return *this;
  }
  FatImage& Delete(const std::string& dos_path) {
    RunOk({"mdel", "-i", path_, "::/" + dos_path});
    return *this;
  }
  // Writes `spelling` over the start of the root entry whose 11 name bytes are `name11`: names
  // no tool writes (lower case, other systems' tools, damage).
  FatImage& RespellRootEntry(const std::string& name11, const std::string& spelling) {
    std::string bytes = ReadFileBytes(path_);
    const auto u16 = [&](size_t at) {
      return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
    };
    const size_t sector = u16(11);
    const size_t root = (u16(14) + static_cast<uint8_t>(bytes[16]) * u16(22)) * sector;
    for (size_t entry = root; entry < root + u16(17) * 32; entry += 32) {
      if (bytes.compare(entry, 11, name11) != 0) continue;
      bytes.replace(entry, spelling.size(), spelling);
      WriteFileBytes(path_, bytes);
      return *this;
    }
    ADD_FAILURE() << "no root entry " << name11 << " in " << path_;
    return *this;
  }

 private:
  struct Kept {};
  FatImage(const std::string& path, Kept) : path_(path) { PrepareFatTools(); }

  static void WriteStamped(const std::string& path, const std::string& bytes, std::time_t mtime) {
    WriteFileBytes(path, bytes);
    struct utimbuf times = {mtime, mtime};
    EXPECT_EQ(utime(path.c_str(), &times), 0) << path;
  }

  std::string path_;
};

// The usual test diskette: files in the root and two levels of folders, hidden, system and
// read-only files, a long name, a multi-cluster file.
inline void FillSample(FatImage& image) {
  image.File("HELLO.TXT", "hello\r\n")
      .File("A long file name.txt", "long\r\n")
      .File("HID.SYS", "hidden", kFixtureTime + 60)
      .File("RO.TXT", "read only", kFixtureTime - 86400 * 400)
      .File("BIG.BIN", std::string(5000, 'b'))
      .Directory("GAMES")
      .Directory("GAMES/SAVE")
      .File("GAMES/CHESS.EXE", "chess", kFixtureTime + 7200)
      .File("GAMES/SAVE/SLOT1.SAV", "slot")
      .File("GAMES/Mixed Case Name.dat", "mixed")
      .Directory("EMPTY")
      .Attributes("HID.SYS", "+h +s")
      .Attributes("RO.TXT", "+r");
}

// One line of mdir -a: the 8.3 name as DOS returns it, and what mdir shows of the entry.
struct MdirLine {
  std::string name;  // "HELLO.TXT", "GAMES", "."
  bool directory = false;
  uint32_t size = 0;
  std::string date;  // "1994-03-15"
  std::string time;  // "13:45"
  bool operator==(const MdirLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const MdirLine& line) {
  return out << line.name << (line.directory ? " <DIR> " : " ") << line.size << " " << line.date
             << " " << line.time;
}

// The entries of one directory ("" for the root, "GAMES/SAVE") as `mdir -a` lists them.
inline std::vector<MdirLine> MdirEntries(const std::string& image, const std::string& dir) {
  const CommandResult r = Run({"mdir", "-a", "-i", image, "::/" + dir});
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<MdirLine> lines;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) {
    // "HELLO    TXT         6 1994-03-15  13:45 " and "GAMES        <DIR>     2026-..."
    if (line.size() < 23 || line[8] != ' ' || line[0] == ' ') continue;
    MdirLine entry;
    std::string base = line.substr(0, 8);
    std::string ext = line.substr(9, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') == std::string::npos ? 0 : ext.find_last_not_of(' ') + 1);
    entry.name = ext.empty() ? base : base + "." + ext;
    std::istringstream rest(line.substr(12));
    std::string size_or_dir;
    rest >> size_or_dir >> entry.date >> entry.time;
    if (entry.time.size() == 4) entry.time = "0" + entry.time;  // mdir writes " 2:18"
    if (entry.date.size() != 10 || entry.time.size() != 5) continue;
    entry.directory = size_or_dir == "<DIR>";
    if (!entry.directory) entry.size = static_cast<uint32_t>(std::stoul(size_or_dir));
    lines.push_back(entry);
  }
  return lines;
}

// The "bytes free" figure of mdir.
inline int64_t MdirFreeBytes(const std::string& image) {
  const CommandResult r = Run({"mdir", "-a", "-i", image, "::/"});
  const size_t at = r.output.find(" bytes free");
  if (at == std::string::npos) return -1;
  size_t begin = r.output.rfind('\n', at) + 1;
  std::string digits;
  for (size_t i = begin; i < at; ++i) {
    if (r.output[i] >= '0' && r.output[i] <= '9') digits += r.output[i];
  }
  return digits.empty() ? -1 : std::stoll(digits);
}

// fsck.fat -n: exit 0 means the volume is clean.
inline CommandResult FsckCheck(const std::string& image) {
  return Run({"fsck.fat", "-n", image});
}

inline std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The label as `mlabel -s` shows it ("" for none) and as `fatlabel` prints it.
inline std::string MlabelShows(const std::string& image) {
  const std::string out = Trimmed(Run({"mlabel", "-s", "-i", image, "::"}).output);
  const std::string prefix = " Volume label is ";
  return out.rfind(prefix, 0) == 0 ? out.substr(prefix.size()) : "";
}
inline std::string FatlabelShows(const std::string& image) {
  return Trimmed(Run({"fatlabel", image}).output);
}

// DOS words as mdir shows them.
inline std::string DosDateText(uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1980 + (date >> 9), (date >> 5) & 15,
                date & 31);
  return text;
}
inline std::string DosTimeText(uint16_t time) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", time >> 11, (time >> 5) & 63);
  return text;
}

}  // namespace qb::testing
