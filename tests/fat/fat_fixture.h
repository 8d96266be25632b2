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
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb::testing {

// File times read as UTC by mcopy -m and by us. (Run gives the mtools their settings.)
inline void PrepareFatTools() {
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

  // A directory dated `mtime` (mmd would date it by the clock), copied in from an empty host
  // directory of that name; its parent must exist.
  FatImage& Directory(const std::string& dos_path, std::time_t mtime = kFixtureTime) {
    TempDir host;
    const size_t slash = dos_path.rfind('/');
    const std::string name = slash == std::string::npos ? dos_path : dos_path.substr(slash + 1);
    const std::string parent = slash == std::string::npos ? "" : dos_path.substr(0, slash + 1);
    const std::string source = host.File(name);
    EXPECT_EQ(mkdir(source.c_str(), 0755), 0) << source;
    struct utimbuf times = {mtime, mtime};
    EXPECT_EQ(utime(source.c_str(), &times), 0) << source;
    RunOk({"mcopy", "-s", "-m", "-i", path_, source, "::/" + parent});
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
  // The clusters of `dos_path`'s chain in order, as mshowfat lists them ("<3-5> <9>").
  std::vector<uint32_t> Clusters(const std::string& dos_path) const {
    const std::string out = RunOk({"mshowfat", "-i", path_, "::/" + dos_path});
    static const std::regex kRun(R"(<(\d+)(?:-(\d+))?>)");
    std::vector<uint32_t> clusters;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), kRun); it != std::sregex_iterator();
         ++it) {
      const uint32_t first = static_cast<uint32_t>(std::stoul((*it)[1]));
      const uint32_t last = (*it)[2].matched ? static_cast<uint32_t>(std::stoul((*it)[2])) : first;
      for (uint32_t c = first; c <= last; ++c) clusters.push_back(c);
    }
    EXPECT_FALSE(clusters.empty()) << out;
    return clusters;
  }
  // Sets FAT entry `cluster` to `value` in every FAT copy (FAT12 or FAT16, by the cluster
  // count): cross-links, bad-cluster marks and loops that no tool writes.
  FatImage& SetFatEntry(uint32_t cluster, uint32_t value) {
    std::string bytes = ReadFileBytes(path_);
    const auto u8 = [&](size_t at) {
      return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]));
    };
    const auto u16 = [&](size_t at) { return u8(at) | u8(at + 1) << 8; };
    const uint32_t sector = u16(11);
    const uint32_t fat_sectors = u16(22);
    const uint32_t root_sectors = (u16(17) * 32 + sector - 1) / sector;
    const uint32_t total = u16(19) != 0 ? u16(19) : (u16(32) | u16(34) << 16);
    const uint32_t data = u16(14) + u8(16) * fat_sectors + root_sectors;
    const bool fat12 = (total - data) / u8(13) < 4085;
    for (uint32_t copy = 0; copy < u8(16); ++copy) {
      const size_t fat = (u16(14) + size_t{copy} * fat_sectors) * sector;
      if (!fat12) {
        bytes[fat + cluster * 2] = static_cast<char>(value & 0xFF);
        bytes[fat + cluster * 2 + 1] = static_cast<char>(value >> 8);
        continue;
      }
      const size_t at = fat + cluster + cluster / 2;
      uint32_t word = u16(at);
      word = (cluster & 1) ? (word & 0x000F) | (value & 0xFFF) << 4
                           : (word & 0xF000) | (value & 0xFFF);
      bytes[at] = static_cast<char>(word & 0xFF);
      bytes[at + 1] = static_cast<char>(word >> 8);
    }
    WriteFileBytes(path_, bytes);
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
// read-only files, a long name, a multi-cluster file; times with a one-digit hour (mdir
// writes " 3:05").
inline void FillSample(FatImage& image) {
  image.File("HELLO.TXT", "hello\r\n")
      .File("A long file name.txt", "long\r\n")
      .File("HID.SYS", "hidden", kFixtureTime + 60)
      .File("RO.TXT", "read only", kFixtureTime - 86400 * 400)
      .File("BIG.BIN", std::string(5000, 'b'))
      .Directory("GAMES")
      .Directory("GAMES/SAVE", FixtureTime(1994, 3, 16, 0, 22, 0))
      .File("GAMES/CHESS.EXE", "chess", kFixtureTime + 7200)
      .File("GAMES/SAVE/SLOT1.SAV", "slot")
      .File("GAMES/Mixed Case Name.dat", "mixed")
      .Directory("EMPTY", FixtureTime(1994, 3, 15, 3, 5, 0))
      .Attributes("HID.SYS", "+h +s")
      .Attributes("RO.TXT", "+r");
}

// One entry of mdir -a: the 8.3 name as DOS returns it, and what mdir shows of the entry.
struct MdirLine {
  std::string name;  // "HELLO.TXT", "GAMES", "."
  bool directory = false;
  uint32_t size = 0;
  std::string date;  // "1994-03-15"
  std::string time;  // "13:45", "03:05" (mdir writes " 3:05")
  bool operator==(const MdirLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const MdirLine& line) {
  return out << line.name << (line.directory ? " <DIR> " : " ") << line.size << " " << line.date
             << " " << line.time;
}

struct MdirEntry {
  MdirLine line;
  std::string long_name;  // "" when the entry has none
};

// One entry line of mdir as it prints when Run starts it (24-hour clock, yyyy-mm-dd, short
// names in upper case):
//   "HELLO    TXT         6 1994-03-15  13:45 "
//   "ALONGF~1 TXT         5 1994-03-15  13:45  A long file name.txt"
//   "GAMES        <DIR>     2026-01-02   0:22 "
// Nothing for any other line.
inline std::optional<MdirEntry> ParseMdirLine(const std::string& text) {
  // After the time, the column of the 12-hour clock's "a"/"p" (a space here), then a space and
  // the long name.
  static const std::regex kEntry(
      R"(^([^ ].{7}) (.{3}) +(<DIR>|\d+) +(\d{4}-\d\d-\d\d) +(\d?\d:\d\d)(?: |  (.+))$)");
  std::smatch m;
  if (!std::regex_match(text, m, kEntry)) return std::nullopt;
  const auto trimmed = [](std::string part) {
    part.erase(part.find_last_not_of(' ') + 1);
    return part;
  };
  MdirEntry entry;
  const std::string base = trimmed(m[1]);
  const std::string ext = trimmed(m[2]);
  entry.line.name = ext.empty() ? base : base + "." + ext;
  entry.line.directory = m[3] == "<DIR>";
  if (!entry.line.directory) entry.line.size = static_cast<uint32_t>(std::stoul(m[3]));
  entry.line.date = m[4];
  entry.line.time = m[5].length() == 4 ? "0" + m[5].str() : m[5].str();
  entry.long_name = m[6];
  return entry;
}

struct MdirDirectory {
  std::string path;  // as mdir names it after "::": "/", "/GAMES/SAVE", "/A long name"
  std::vector<MdirEntry> entries;  // in directory order, "." and ".." included
};

// The directories in the output of mdir -a (one) or mdir -/ -a (the tree). A line inside a
// listing that ParseMdirLine cannot read fails the test: dropped, it would take its entry out
// of what the test expects.
inline std::vector<MdirDirectory> MdirDirectories(const std::string& mdir_output) {
  std::vector<MdirDirectory> directories;
  std::istringstream in(mdir_output);
  bool listing = false;  // from "Directory for ::..." to its "N files" line
  for (std::string text; std::getline(in, text);) {
    if (text.rfind("Directory for ::", 0) == 0) {
      directories.push_back({text.substr(16), {}});
      listing = true;
    } else if (!listing || text.empty()) {
      continue;
    } else if (text[0] == ' ') {
      listing = false;
    } else if (std::optional<MdirEntry> entry = ParseMdirLine(text)) {
      directories.back().entries.push_back(*entry);
    } else {
      ADD_FAILURE() << "mdir line not understood: \"" << text << "\"";
    }
  }
  return directories;
}

// The entries of one directory ("" for the root, "GAMES/SAVE") as `mdir -a` lists them.
inline std::vector<MdirLine> MdirEntries(const std::string& image, const std::string& dir) {
  const CommandResult r = Run({"mdir", "-a", "-i", image, "::/" + dir});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::vector<MdirDirectory> directories = MdirDirectories(r.output);
  EXPECT_EQ(directories.size(), 1u) << r.output;
  std::vector<MdirLine> lines;
  for (const MdirDirectory& directory : directories) {
    for (const MdirEntry& entry : directory.entries) lines.push_back(entry.line);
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
