// The reports over a full-size database (32,767 slots, 2,000,000 file records, a comment on
// every tenth, generated as search_bench.cc does): a type 1 report written to its file and
// the screen report's list built, each beside `LC_ALL=C sort` over the same 37-character
// entry texts as lines; then the screen report window opened and the keys Down, PgDn and End
// in it, on this database and on one of 1,000 records, to show that a key's work does not
// grow with the list.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench_support.h"
#include "database/open_database.h"
#include "database/records.h"
#include "full_size_database.h"
#include "platform/forms/application.h"
#include "platform/terminal/virtual_terminal.h"
#include "prompt/agreeing_prompter.h"
#include "report/report_entries.h"
#include "report/report_file.h"
#include "report/report_pages.h"
#include "report/run_report.h"
#include "report/screen_report.h"
#include "session/session.h"
#include "ui/screen_report_form.h"

namespace {

using qb::bench::Median;
using Clock = std::chrono::steady_clock;

// Notes the time each event is asked for: the gap between two is the work of the one before.
class TimedTerminal : public qb::term::VirtualTerminal {
 public:
  std::optional<qb::term::Event> NextEvent(int timeout_ms) override {
    if (timeout_ms < 0) asked.push_back(Clock::now());
    return VirtualTerminal::NextEvent(timeout_ms);
  }
  std::vector<Clock::time_point> asked;
};

struct WindowTimes {
  double open = 0, down = 0, page_down = 0, end = 0;
};

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The window opened on type 1, then Down, PgDn, End and Esc; medians of `runs`.
WindowTimes TimeWindow(const qb::Session& session, int runs) {
  std::vector<double> open, down, page, end;
  for (int r = 0; r < runs; ++r) {
    TimedTerminal terminal;
    qb::forms::Application app(terminal);
    qb::AgreeingPrompter prompter;
    namespace key = qb::term::key;
    terminal.PushKey(key::kDown);
    terminal.PushKey(key::kPageDown);
    terminal.PushKey(key::kEnd);
    terminal.PushKey(key::kEscape, 0, 27);
    const Clock::time_point start = Clock::now();
    qb::ShowScreenReport(app, session, prompter);
    const auto& t = terminal.asked;
    if (t.size() < 4) abort();
    open.push_back(Ms(start, t[0]));
    down.push_back(Ms(t[0], t[1]));
    page.push_back(Ms(t[1], t[2]));
    end.push_back(Ms(t[2], t[3]));
  }
  return {qb::bench::MedianOf(open), qb::bench::MedianOf(down), qb::bench::MedianOf(page),
          qb::bench::MedianOf(end)};
}

void Open(const std::string& path, qb::Session& session) {
  session.database_path = path;
  session.database_name = "BENCH.QBW";
  session.database_directory = std::filesystem::path(path).parent_path().string();
  if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadOnly, session.database) !=
      qb::ReadOutcome::kOpened) {
    abort();
  }
}

}  // namespace

int main() {
  char folder[] = "/tmp/qb-report-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/BENCH.QBW";
  const std::string small_path = std::string(folder) + "/SMALL.QBW";
  const std::string texts = std::string(folder) + "/texts.txt";
  qb::bench::GenerateFullSizeDatabase(path);
  qb::bench::GenerateFullSizeDatabase(small_path, "", 100, 1000);
  qb::Session session;
  Open(path, session);
  qb::Session small;
  Open(small_path, small);
  qb::AgreeingPrompter prompter;

  // The entry texts of type 1, one a line, as the yardstick's input.
  {
    const qb::EntryList entries =
        qb::BuildReportEntries(session.database, qb::ReportType::kNamesByName);
    FILE* out = std::fopen(texts.c_str(), "wb");
    if (out == nullptr) abort();
    for (size_t i = 0; i < entries.size; ++i) {
      std::fwrite(entries[i].data(), 1, entries[i].size(), out);
      std::fputc('\n', out);
    }
    std::fclose(out);
  }
  constexpr int kRuns = 7;
  // The three side by side, run after run, so that the machine's load falls on each alike.
  const std::string command = "LC_ALL=C sort " + texts + " >/dev/null";
  std::vector<double> file_times, discard_times, screen_times, sort_times;
  // The same run into a device that keeps nothing: the report's own work without the disk.
  struct Discard : qb::ReportSink {
    void Write(std::string_view) override {}
    void Finish() override {}
  };
  qb::ReportRequest discarding{.type = qb::ReportType::kNamesByName,
                               .body_lines = 53,
                               .date = "03-07-1992",
                               .target_word = "file",
                               .open_device = [] { return std::make_unique<Discard>(); }};
  size_t lines = 0;
  for (int r = 0; r < kRuns; ++r) {
    sort_times.push_back(qb::bench::Milliseconds([&] {
      if (std::system(command.c_str()) != 0) abort();
    }));
    file_times.push_back(qb::bench::Milliseconds([&] {
      qb::ReportToDevice(session, prompter, qb::ReportTarget::kFile, qb::ReportType::kNamesByName,
                         53, "03-07-1992");
      if (prompter.Message() != qb::kReportDone) abort();
    }));
    discard_times.push_back(qb::bench::Milliseconds([&] {
      if (!qb::RunReport(session, prompter, discarding)) abort();
    }));
    screen_times.push_back(qb::bench::Milliseconds([&] {
      const qb::ScreenReport report(session.database, qb::ReportType::kNamesByName);
      lines = report.size();
    }));
  }
  const double to_file = qb::bench::MedianOf(file_times);
  const double screen_list = qb::bench::MedianOf(screen_times);
  const double discarded = qb::bench::MedianOf(discard_times);
  const double sort = qb::bench::MedianOf(sort_times);
  const auto report_size = std::filesystem::file_size(std::string(folder) + "/BENCH.rpt");
  const WindowTimes big = TimeWindow(session, kRuns);
  const WindowTimes little = TimeWindow(small, kRuns);

  std::printf("database: %d slots, %d file records\n", session.database.slot_count,
              session.database.total_file_records);
  std::printf("LC_ALL=C sort, 37-char entry texts   %9.2f ms\n", sort);
  std::printf(
      "type 1 report to its file            %9.2f ms   %.2fx faster than sort (%ju bytes)\n",
      to_file, sort / to_file, static_cast<uintmax_t>(report_size));
  std::printf("  the same, its lines discarded       %9.2f ms   %.2fx faster than sort\n",
              discarded, sort / discarded);
  std::printf(
      "screen report list built (type 1)    %9.2f ms   %.2fx faster than sort (%zu lines)\n",
      screen_list, sort / screen_list, lines);
  std::printf("screen report window       %12s %12s\n", "2,000,000", "1,000 lines");
  std::printf("  opened (list built, shown) %9.2f ms %9.2f ms\n", big.open, little.open);
  std::printf("  Down                       %9.3f ms %9.3f ms\n", big.down, little.down);
  std::printf("  PgDn                       %9.3f ms %9.3f ms\n", big.page_down, little.page_down);
  std::printf("  End                        %9.3f ms %9.3f ms\n", big.end, little.end);

  qb::ClearDatabase(session.database);
  qb::ClearDatabase(small.database);
  std::filesystem::remove_all(folder);
  return 0;
}
