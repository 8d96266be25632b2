// The database utilities over a full-size database, each beside its yardstick: 32,767 slots,
// 2,000,000 file records, a comment on every tenth record. Compress within 3x `cp` of the same
// file (and beside `cp` followed by `sync` of the copy: the rewrite is made durable before it
// replaces the database, and that flush is most of its time); the sorts by name (of slots already
// in name order) and by free space each beside std::sort of the same keys, by name within 3x; and
// SortRecords on a 40,000-name directory already in order within 2x of the same names shuffled.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "bench_support.h"
#include "database/compress_database.h"
#include "database/database_session.h"
#include "database/open_database.h"
#include "database/records.h"
#include "database/sort_disks.h"
#include "database/sort_records.h"
#include "full_size_database.h"
#include "peer_tools.h"
#include "prompt/agreeing_prompter.h"

namespace {

using qb::bench::Median;

using qb::bench::kSlots;
using qb::bench::kTotalRecords;
constexpr int kRuns = 7;

std::vector<qb::DiskRecord> InUse(const qb::Database& db) {
  std::vector<qb::DiskRecord> disks;
  for (const int16_t slot : db.in_use_order) disks.push_back(db.disk(slot));
  return disks;
}

// SortRecords over a copy of `disks`, beside std::sort of the same keys; the median of each.
void CompareSorts(const std::vector<qb::DiskRecord>& disks, qb::SortKey key, double& ours,
                  double& reference) {
  ours = Median(kRuns, [&] {
    std::vector<qb::DiskRecord> copy = disks;
    qb::SortRecords(std::span<qb::DiskRecord>(copy), key);
  });
  reference = Median(kRuns, [&] {
    std::vector<std::string> keys;
    keys.reserve(disks.size());
    for (const qb::DiskRecord& d : disks) {
      keys.push_back(key == qb::SortKey::kName ? d.disk_name.str()
                                               : qb::SpaceSortKey(d.free_space));
    }
    std::sort(keys.begin(), keys.end());
  });
}

}  // namespace

int main() {
  qb::bench::PreparePeerTools();
  char folder[] = "/tmp/qb-utilities-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/BENCH.QBW";
  const std::string copy = std::string(folder) + "/COPY.QBW";
  qb::bench::GenerateFullSizeDatabase(path);

  qb::DatabaseSession session;
  session.database_path = path;
  session.database_name = "BENCH.QBW";
  session.database_directory = folder;
  qb::AgreeingPrompter prompter;
  if (!qb::OpenDatabase(session, prompter)) abort();
  const int64_t length = session.database.file().Length();

  const double cp = Median(kRuns, [&] {
    qb::bench::Must({"cp", path, copy});
    unlink(copy.c_str());
  });
  // The same copy made durable, as the rewrite must be before it takes the database's name.
  const double cp_sync = Median(kRuns, [&] {
    qb::bench::Must({"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", path, copy});
    unlink(copy.c_str());
  });
  const double compress = Median(kRuns, [&] {
    if (!qb::CompressDatabase(session, prompter)) abort();
  });

  double by_name = 0, by_name_reference = 0, by_space = 0, by_space_reference = 0;
  const std::vector<qb::DiskRecord> disks = InUse(session.database);
  CompareSorts(disks, qb::SortKey::kName, by_name, by_name_reference);
  CompareSorts(disks, qb::SortKey::kSpace, by_space, by_space_reference);
  // The whole command: sorted, the slot area written and flushed, the database reopened.
  const double name_command = Median(kRuns, [&] {
    if (!qb::SortDisks(session, prompter, qb::SortKey::kName)) abort();
  });
  const double space_command = Median(3, [&] {
    if (!qb::SortDisks(session, prompter, qb::SortKey::kName)) abort();
    if (!qb::SortDisks(session, prompter, qb::SortKey::kSpace)) abort();
  });

  // One directory of 40,000 names, in order and shuffled.
  std::vector<qb::FileRecord> directory(40000);
  for (int i = 0; i < 40000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%07d.DAT", i);
    directory[i].file_name = name;
  }
  const double in_order = Median(kRuns, [&] {
    std::vector<qb::FileRecord> files = directory;
    qb::SortRecords(std::span<qb::FileRecord>(files));
  });
  std::vector<qb::FileRecord> shuffled = directory;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  const double out_of_order = Median(kRuns, [&] {
    std::vector<qb::FileRecord> files = shuffled;
    qb::SortRecords(std::span<qb::FileRecord>(files));
  });

  std::printf("database: %d slots, %d file records, %lld bytes\n", session.database.slot_count,
              session.database.total_file_records, static_cast<long long>(length));
  std::printf("cp of the file                  %9.2f ms\n", cp);
  std::printf("cp, then sync of the copy       %9.2f ms\n", cp_sync);
  std::printf("compress (rewrite and reopen)   %9.2f ms   %.2fx cp (target 3x), %.2fx cp + sync\n",
              compress, compress / cp, compress / cp_sync);
  std::printf("std::sort of the disk names     %9.2f ms\n", by_name_reference);
  std::printf("sort by name, slots in order    %9.2f ms   %.2fx std::sort (target 3x)\n", by_name,
              by_name / by_name_reference);
  std::printf("std::sort of the space keys     %9.2f ms\n", by_space_reference);
  std::printf("sort by free space              %9.2f ms   %.2fx std::sort\n", by_space,
              by_space / by_space_reference);
  std::printf("Sort Disknames by Name command  %9.2f ms   (sort, write, flush, reopen)\n",
              name_command);
  std::printf("by name, then by free space     %9.2f ms   (two commands)\n", space_command);
  std::printf("40,000 names in order           %9.2f ms   %.2fx shuffled (target 2x)\n", in_order,
              in_order / out_of_order);
  std::printf("40,000 names shuffled           %9.2f ms\n", out_of_order);

  qb::ClearDatabase(session.database);
  unlink(path.c_str());
  rmdir(folder);
  return 0;
}
