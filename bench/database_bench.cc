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
#include "full_size_database.h"

namespace {

using qb::bench::kBigDisk;
using qb::bench::kSlots;
using qb::bench::PairedMedians;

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
  const size_t big_block = qb::bench::GenerateBigDiskDatabase(path);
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
