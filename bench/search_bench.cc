// The searches over a full-size database, each beside the yardstick it must stay near: 32,767
// slots, 2,000,000 file records, a comment on every tenth record. The file-name search (an
// argument that matches nothing) within 2x one plain read of the data area, the comment
// search within 3x, the disk-name search reading nothing, and Duplicate Files without a pair
// limit faster than `LC_ALL=C sort | uniq -d` over the same 16-character working texts.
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
#include "database/open_database.h"
#include "database/records.h"
#include "full_size_database.h"
#include "prompt/agreeing_prompter.h"
#include "search/searches.h"
#include "session/session.h"

namespace {

using qb::bench::Median;

using qb::bench::kSlots;

}  // namespace

int main() {
  char folder[] = "/tmp/qb-search-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/BENCH.QBW";
  const std::string texts = std::string(folder) + "/texts.txt";
  const size_t data_size = qb::bench::GenerateFullSizeDatabase(path, texts);
  qb::Session session;
  if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadOnly, session.database) !=
      qb::ReadOutcome::kOpened) {
    abort();
  }
  qb::AgreeingPrompter prompter;
  qb::SearchState state;
  constexpr int kRuns = 9;

  std::vector<uint8_t> buffer(data_size);
  const double plain = Median(kRuns, [&] {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0 || pread(fd, buffer.data(), data_size, qb::DataAreaPosition(kSlots) - 1) !=
                      static_cast<ssize_t>(data_size)) {
      abort();
    }
    close(fd);
  });
  auto search = [&](qb::Search kind, const char* argument) {
    return Median(kRuns, [&] {
      if (!qb::SearchFor(kind, argument, session, prompter, state).ran) abort();
    });
  };
  const double by_name = search(qb::Search::kFileName, "NOWHERE");
  if (session.database.display_count != 0) abort();
  const double by_comment = search(qb::Search::kComment, "NOWHERE");
  const double by_disk = search(qb::Search::kDiskName, "NOWHERE");
  const double duplicates = Median(3, [&] {
    if (qb::FindDuplicates(session, prompter, state, qb::kNoPairLimit).limited) abort();
  });
  const std::string command = "LC_ALL=C sort " + texts + " | uniq -d >/dev/null";
  const double sort_uniq = Median(3, [&] {
    if (std::system(command.c_str()) != 0) abort();
  });

  std::printf("database: %d slots, %d file records, data area %zu bytes\n",
              session.database.slot_count, session.database.total_file_records, data_size);
  std::printf("plain read of the data area   %9.2f ms\n", plain);
  std::printf("file-name search, no match    %9.2f ms   %.2fx the read (target 2x)\n", by_name,
              by_name / plain);
  std::printf("comment search, no match      %9.2f ms   %.2fx the read (target 3x)\n", by_comment,
              by_comment / plain);
  std::printf("disk-name search              %9.2f ms   (reads nothing)\n", by_disk);
  std::printf("duplicates, no pair limit     %9.2f ms   %zu names\n", duplicates,
              state.filter.duplicate_names.size());
  std::printf("LC_ALL=C sort | uniq -d       %9.2f ms   %.2fx ours\n", sort_uniq,
              sort_uniq / duplicates);

  qb::ClearDatabase(session.database);
  unlink(path.c_str());
  unlink(texts.c_str());
  rmdir(folder);
  return 0;
}
