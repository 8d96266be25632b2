// Test diskettes made by the real tools: FAT images from mkfs.fat, filled with mcopy -m, mmd
// and mattrib, and archive files of every kind (zip, arc and lha made by their programs; ZOO
// and PAK, which no tool here writes, built byte by byte).
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace qb::testing {

// A fixed local time for fixture files: the tests run with TZ=UTC.
std::time_t FixtureTime(int year, int month, int day, int hour, int minute, int second);

// One FAT image file. Paths on the diskette are written with "/" ("SUB/DEEP/IN.TXT").
class DisketteImage {
 public:
  // mkfs.fat of `size_kb` K; no label when `label` is empty.
  DisketteImage(const std::string& path, const std::string& label, int size_kb = 1440);

  // An image made before, to change it.
  static DisketteImage Existing(const std::string& path) { return DisketteImage(path); }

  const std::string& path() const { return path_; }

  DisketteImage& Directory(const std::string& dos_path);
  // The file's bytes and its modification time (mcopy -m keeps it).
  DisketteImage& File(const std::string& dos_path, const std::string& bytes, std::time_t mtime);
  DisketteImage& File(const std::string& dos_path, const std::string& bytes);
  // mattrib flags such as "+h", "+h +s", "+r", "-a".
  DisketteImage& Attributes(const std::string& dos_path, const std::string& flags);
  DisketteImage& Delete(const std::string& dos_path);
  // Many files into one directory with one mcopy: (name, bytes), all with the fixture time.
  DisketteImage& Files(const std::string& dos_directory,
                       const std::vector<std::pair<std::string, std::string>>& files);

 private:
  explicit DisketteImage(const std::string& path) : path_(path) {}

  std::string path_;
};

// Sets what the mtools need for images without a drive map and a time zone for mcopy -m.
void PrepareToolEnvironment();

// Archives of member files; each returns the archive's bytes. Members are (name, bytes).
using Members = std::vector<std::pair<std::string, std::string>>;
std::string ZipArchive(const Members& members);
std::string ArcArchive(const Members& members);  // 8.3 names only
std::string LzhArchive(const Members& members, int level);
std::string ZooArchive(const Members& members);
std::string PakArchive(const Members& members);

}  // namespace qb::testing
