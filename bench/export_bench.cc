// `quillbox export --csv` of the full-size database (2,000,000 file records) run as a whole
// process beside `cat` of the same database file, both into /dev/null and both through a pipe,
// in turns (paired medians); the target is within 2x cat. `--json` is timed too, for the record.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "full_size_database.h"
#include "peer_tools.h"

namespace {

using qb::bench::Median;
using qb::bench::Spawn;

void MustRun(const std::vector<std::string>& argv) {
  if (Spawn(argv) != 0) {
    std::fprintf(stderr, "failed: %s\n", argv.back().c_str());
    std::exit(1);
  }
}

double Time(const std::string& shell_command) {
  return Median(5, [&] { MustRun({"sh", "-c", shell_command}); });
}

// The medians of ours and cat's, taken in turns so that both see the same machine.
constexpr int kPairedRuns = 21;
std::pair<double, double> Paired(const std::string& ours, const std::string& cat) {
  return qb::bench::PairedMedians(
      kPairedRuns,
      [&] {
        MustRun({"sh", "-c", ours});
      },
      [&] {
        MustRun({"sh", "-c", cat});
      });
}

// How many of `threads` processors the machine gives at once: a busy loop on that many threads
// against the same loop on one. The export runs up to eight threads against cat's one, so on a
// host whose other guests hold the processors its figure says more of the host than of it.
double ProcessorsAvailable(unsigned threads) {
  const auto loop = [] {
    volatile uint64_t sum = 0;
    for (uint64_t i = 0; i < 4'000'000; ++i) sum = sum + i;
  };
  const double one = Median(5, loop);
  const double all = Median(5, [&] {
    std::vector<std::thread> running;
    for (unsigned i = 0; i < threads; ++i) running.emplace_back(loop);
    for (std::thread& thread : running) thread.join();
  });
  return threads * one / all;
}

constexpr unsigned kExportThreads = 8;

}  // namespace

int main() {
  char folder[] = "/tmp/qb-export-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/BENCH.QBW";
  const std::string texts = std::string(folder) + "/texts.txt";
  const std::string csv = std::string(folder) + "/bench.csv";
  qb::bench::GenerateFullSizeDatabase(path, texts);
  const std::string quillbox = std::string("'") + QB_BINARY + "'";
  const std::string db = "'" + path + "'";
  MustRun({"sh", "-c", quillbox + " export " + db + " --csv >'" + csv + "'"});  // warms the cache

  const double processors_before = ProcessorsAvailable(kExportThreads);
  const auto [csv_null, cat_null] = Paired(
      "exec " + quillbox + " export " + db + " --csv >/dev/null", "exec cat " + db + " >/dev/null");
  const auto [csv_pipe, cat_pipe] = Paired(quillbox + " export " + db + " --csv | cat >/dev/null",
                                           "cat " + db + " | cat >/dev/null");
  const double cat_csv = Time("exec cat '" + csv + "' >/dev/null");
  const double json_null = Time("exec " + quillbox + " export " + db + " --json >/dev/null");
  const double processors_after = ProcessorsAvailable(kExportThreads);

  std::printf("database: %d file records\n", qb::bench::kTotalRecords);
  std::printf("cat DB >/dev/null               %9.2f ms\n", cat_null);
  std::printf("export --csv >/dev/null         %9.2f ms   %.2fx cat (target 2x)\n", csv_null,
              csv_null / cat_null);
  std::printf("cat DB | cat >/dev/null         %9.2f ms\n", cat_pipe);
  std::printf("export --csv | cat >/dev/null   %9.2f ms   %.2fx cat (target 2x)\n", csv_pipe,
              csv_pipe / cat_pipe);
  std::printf("cat of the CSV >/dev/null       %9.2f ms   (the output itself)\n", cat_csv);
  std::printf("export --json >/dev/null        %9.2f ms\n", json_null);
  std::printf("processors given at once        %9.1f and %.1f of %u (before and after)\n",
              processors_before, processors_after, kExportThreads);

  for (const std::string& file : {path, texts, csv}) unlink(file.c_str());
  rmdir(folder);
  return 0;
}
