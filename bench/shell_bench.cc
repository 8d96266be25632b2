// The listing commands as whole processes on the full-size database (a comment on every tenth
// record), each beside `cat` of the whole file: `files` of the 32,767-record disk and `disks`
// must each be faster than reading the file once.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "full_size_database.h"
#include "peer_tools.h"

namespace {

using qb::bench::Must;
using qb::bench::PairedMedians;

void Report(const char* what, double ours, double cat) {
  std::printf("%-40s %8.2f ms   cat of the file %8.2f ms   %.2fx\n", what, ours, cat, ours / cat);
}

}  // namespace

int main() {
  char folder[] = "/tmp/qb-shell-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/BENCH.QBW";
  qb::bench::GenerateBigDiskDatabase(path, 10);
  constexpr int kRuns = 41;
  const std::vector<std::string> cat = {"cat", path};
  const auto [files, files_cat] = PairedMedians(
      kRuns,
      [&] {
        Must({QB_BINARY, "files", path, "DISK00001"});
      },
      [&] { Must(cat); });
  const auto [disks, disks_cat] = PairedMedians(
      kRuns,
      [&] {
        Must({QB_BINARY, "disks", path});
      },
      [&] { Must(cat); });
  std::printf("database: 32,767 slots, 2,000,000 file records, every tenth with a comment\n");
  Report("quillbox files (32,767 records)", files, files_cat);
  Report("quillbox disks (32,767 disks)", disks, disks_cat);
  std::remove(path.c_str());
  std::remove(folder);
  return 0;
}
