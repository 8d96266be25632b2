// Opening a full-size database and loading its largest disk, each beside one plain read of the
// same bytes: 32,767 slots, 2,000,000 file records, one disk of 32,767 records. The target is
// within 2x of the plain read.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench_support.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "database/records.h"

namespace {

using qb::bench::MedianOf;
using qb::bench::Milliseconds;

constexpr int kSlots = 32767;
constexpr int kTotalRecords = 2'000'000;
constexpr int kBigDisk = 32767;

// Writes the database; returns the size of the first (largest) disk's block.
size_t Generate(const std::string& path) {
  std::vector<qb::DiskRecord> table(kSlots);
  std::vector<uint8_t> data;
  data.reserve(size_t{kTotalRecords} * 21 + size_t{kSlots} * 40);
  int64_t position = qb::DataAreaPosition(kSlots);
  const int small = (kTotalRecords - kBigDisk) / (kSlots - 1);
  int extra = (kTotalRecords - kBigDisk) % (kSlots - 1);
  size_t big_block = 0;
  for (int k = 1; k <= kSlots; ++k) {
    const int records = k == 1 ? kBigDisk : small + (extra-- > 0 ? 1 : 0);
    const int directories = k == 1 ? 1 : 3;
    qb::DiskRecord& disk = table[k - 1];
    char name[16];
    std::snprintf(name, sizeof name, "DISK%05d", k);
    disk.disk_name = qb::PadRight(name, qb::kDiskNameWidth);
    disk.free_space = static_cast<int16_t>(k % 1500);
    disk.file_record_count = records;
    disk.directory_count = static_cast<int16_t>(directories);
    disk.data_position = static_cast<int32_t>(position);
    const size_t before = data.size();
    int written = 0;
    for (int d = 0; d < directories; ++d) {
      const int entries = d == directories - 1 ? records - written : records / directories;
      qb::AppendDirectoryHeader(
          qb::MakeDirectoryHeader(static_cast<int16_t>(entries), d == 0 ? "\\" : "\\SUB\\DIR\\"),
          data);
      for (int i = 0; i < entries; ++i, ++written) {
        qb::FileRecord file;
        std::snprintf(name, sizeof name, "F%07d.TXT", written);
        file.file_name = qb::PadRight(name, qb::kFileNameWidth);
        file.file_date = 0x1667;
        file.file_time = 0x7000;
        qb::AppendFileRecord(file, data);
      }
    }
    if (k == 1) big_block = data.size() - before;
    position += static_cast<int64_t>(data.size() - before);
  }
  qb::bench::WriteDatabaseFile(path, table, data);
  return big_block;
}

// The medians of `runs` timings of `ours` and of `plain`, taken in turns so that both see the
// same machine (caches, clock, other load).
std::pair<double, double> PairedMedians(int runs, const std::function<void()>& ours,
                                        const std::function<void()>& plain) {
  std::vector<double> ours_times;
  std::vector<double> plain_times;
  for (int i = 0; i < runs; ++i) {
    ours_times.push_back(Milliseconds(ours));
    plain_times.push_back(Milliseconds(plain));
  }
  return {MedianOf(ours_times), MedianOf(plain_times)};
}

// One open, one pread of `size` bytes at `offset`, one close, into `buffer`.
void PlainRead(const std::string& path, off_t offset, size_t size, std::vector<uint8_t>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY);
  buffer.resize(size);
  if (fd < 0 || pread(fd, buffer.data(), size, offset) != static_cast<ssize_t>(size)) abort();
  close(fd);
}

void Report(const char* what, double ours, double plain, size_t bytes) {
  std::printf("%-34s %8.3f ms   plain read of %8zu bytes %8.3f ms   %.2fx\n", what, ours, bytes,
              plain, ours / plain);
}

}  // namespace

int main() {
  char folder[] = "/tmp/qb-database-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/BENCH.QBW";
  const size_t big_block = Generate(path);
  constexpr int kRuns = 201;
  const size_t slot_area = qb::DataAreaPosition(kSlots) - 1;
  auto open_into = [&](qb::Database& database) {
    if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadOnly, database) !=
        qb::ReadOutcome::kOpened) {
      abort();
    }
  };

  // A first open fills a fresh Database, beside a read into a fresh buffer; reopening, as the
  // program does after every change to the slots, refills the same one, beside a read into the
  // same buffer.
  const auto [first_open, fresh_plain] = PairedMedians(
      kRuns,
      [&] {
        qb::Database fresh;
        open_into(fresh);
      },
      [&] {
        std::vector<uint8_t> buffer;
        PlainRead(path, 0, slot_area, buffer);
      });
  qb::Database db;
  std::vector<uint8_t> reused;
  const auto [open_time, open_plain] = PairedMedians(
      kRuns, [&] { open_into(db); }, [&] { PlainRead(path, 0, slot_area, reused); });
  std::printf("database: %d slots, %d file records, %lld bytes\n", db.slot_count,
              db.total_file_records, static_cast<long long>(db.file().Length()));
  Report("OpenDatabase, first time", first_open, fresh_plain, slot_area);
  Report("OpenDatabase, reopening", open_time, open_plain, slot_area);

  // Loads into one disk of the caller's, reusing its lists, as the main window's do; the plain
  // read reuses its buffer likewise (the file is open in both).
  const int fd = open(path.c_str(), O_RDONLY);
  qb::LoadedDisk loaded;
  const auto [load, load_plain] = PairedMedians(
      kRuns,
      [&] {
        qb::LoadDisk(db, 1, loaded);
        if (loaded.BlockSize() != static_cast<int64_t>(big_block)) abort();
      },
      [&] {
        reused.resize(big_block);
        if (pread(fd, reused.data(), big_block, db.disk(1).data_position - 1) !=
            static_cast<ssize_t>(big_block)) {
          abort();
        }
      });
  close(fd);
  Report("LoadDisk (32,767 records)", load, load_plain, big_block);

  qb::ClearDatabase(db);
  unlink(path.c_str());
  rmdir(folder);
  return 0;
}
