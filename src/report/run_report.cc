/*
 * Runs a report from the open database to a device, showing each stage and the outcome as a
 * message. ReportToDevice turns away an empty database and fills in the request. RunReport reads
 * the entries, sorts them and only then opens the device, so a failed read or sort starts no print
 * job and makes no file. WatchedSink stands between the pages and the device to tell which side an
 * IoError came from.
 */
#include "report/run_report.h"

#include <algorithm>
#include <new>

#include "platform/host/io_error.h"
#include "prompt/busy_pointer.h"
#include "report/printer_sink.h"
#include "report/report_entries.h"
#include "report/report_file.h"
#include "report/report_pages.h"

namespace qb {
namespace {

// Tells a failure of the device from one of reading the database while the pages are made.
class WatchedSink : public ReportSink {
 public:
  explicit WatchedSink(ReportSink& sink) : sink_(sink) {}
  void Write(std::string_view bytes) override {
    Watch([&] { sink_.Write(bytes); });
  }
  std::string_view PageEnd() const override { return sink_.PageEnd(); }
  void Finish() override {
    Watch([&] { sink_.Finish(); });
  }
  bool failed() const { return failed_; }

 private:
  template <typename F>
  void Watch(F f) {
    try {
      f();
    } catch (const IoError&) {
      // Set before the exception goes on, so that the catch in RunReport can tell it from an
      // IoError of ReadComment.
      failed_ = true;
      throw;
    }
  }
  ReportSink& sink_;
  bool failed_ = false;
};

// C: the entry list's places, a whole number of pages.
int64_t Capacity(ReportType type, int64_t count, int64_t p) {
  // `p` must be above 0. With p 50, 100 names give (100 / 100 + 1) * 100 = 200 places, and 100
  // disks give 150.
  const int64_t page = (ListsEntries(type) ? 2 : 3) * p;
  return (count / page + 1) * page;
}

std::string Progress(const char* step, const std::string& target) {
  return std::string(step) + " report for " + target + ".  Please stand by...";
}

}  // namespace

// Returns true only after Finish has succeeded; each return of false leaves its reason as the
// message.
bool RunReport(const DatabaseSession& session, Prompter& prompter, const ReportRequest& request) {
  BusyPointer busy(prompter);
  prompter.SetMessage(Progress("Reading data for", request.target_word));
  prompter.ProcessPendingEvents();
  // Printlines per page 7 leaves no body line: every page count would divide by zero.
  if (request.body_lines < 1) {
    prompter.SetMessage(kNoBodyLines);
    return false;
  }
  const Database& database = session.database;
  // Names the rounded-up capacity, not the entry count, and takes the count from the database
  // because the list may not exist.
  const auto out_of_memory = [&] {
    const int64_t c =
        Capacity(request.type, ReportEntryCount(database, request.type), request.body_lines);
    prompter.SetMessage("Unable to allocate RAM for " + std::to_string(c) +
                        " files  -- unable to complete report.");
    return false;
  };
  EntryList texts;
  try {
    texts = BuildReportEntries(database, request.type);
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  } catch (const IoError&) {
    prompter.SetMessage(kReportReadError);
    return false;
  }

  prompter.SetMessage(Progress("Sorting data for", request.target_word));
  prompter.ProcessPendingEvents();
  SortedEntries entries;
  try {
    entries = SortEntries(std::move(texts));
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }

  prompter.SetMessage(Progress("Creating output for", request.target_word));
  prompter.ProcessPendingEvents();
  if (request.type == ReportType::kDisksBySpace) {
    // The sort was ascending; turning the index round lists the spaces descending, and the disk
    // names among equal spaces too. The texts stay where they are.
    std::reverse(entries.order.begin(), entries.order.end());
  }

  std::unique_ptr<ReportSink> device;
  try {
    device = request.open_device();
  } catch (const IoError&) {
    prompter.SetMessage(kDeviceError);
    return false;
  }
  WatchedSink sink(*device);
  try {
    WriteReportPages(request.type, request.body_lines, entries,
                     {.database_name = session.database_name, .date = request.date}, database,
                     sink);
    // Goes through the watcher too, so a print command that ends badly counts as a device error.
    sink.Finish();
  } catch (const IoError&) {
    // The device is dropped: a report file never takes its name, a print job is ended.
    prompter.SetMessage(sink.failed() ? kDeviceError : kReportReadError);
    return false;
  }
  prompter.SetMessage(kReportDone);
  return true;
}

void ReportToDevice(const DatabaseSession& session, Prompter& prompter, ReportTarget target,
                    ReportType type, int body_lines, const std::string& date) {
  if (!session.HasDatabase() || session.database.disks_in_use_count == 0) {
    prompter.MessageBox(kReportEmpty, "Message", Buttons::kOk, Icon::kQuestion);
    return;
  }
  ReportRequest request;
  request.type = type;
  request.body_lines = body_lines;
  request.date = date;
  if (target == ReportTarget::kFile) {
    request.target_word = "file";
    // `session` is captured by reference, which holds because RunReport calls this before it
    // returns.
    request.open_device = [&session] {
      return std::make_unique<ReportFileSink>(ReportFileName(session));
    };
  } else {
    request.target_word = "print";
    request.open_device = [] { return std::make_unique<PrinterSink>(PrintCommand()); };
  }
  RunReport(session, prompter, request);
}

}  // namespace qb
