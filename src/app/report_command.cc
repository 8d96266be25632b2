/*
 * Runs a report from the shell without the main window. Settings come from the configuration file,
 * the options override them, and the database is opened read-only into a local session that both
 * kinds of output then read. Screen lines are converted to UTF-8 and written directly, while the
 * other path hands RunReport a sink that passes its bytes to standard output unchanged.
 */
#include "app/report_command.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "app/shell_errors.h"
#include "base/cp437.h"
#include "base/text.h"
#include "platform/host/dos_names.h"
#include "platform/host/io_error.h"
#include "prompt/agreeing_prompter.h"
#include "report/report_date.h"
#include "report/run_report.h"
#include "report/screen_report.h"
#include "session/configuration_file.h"
#include "session/session.h"

namespace qb {
namespace {

class StandardOutputSink : public ReportSink {
 public:
  void Write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
      throw IoError("cannot write the output", errno);
    }
  }
  // Buffered bytes may meet their error only here, so a failed flush throws just as a failed write
  // does.
  void Finish() override {
    if (std::fflush(stdout) != 0) throw IoError("cannot write the output", errno);
  }
};

int Screen(const Session& session, ReportType type) {
  try {
    const ScreenReport report(session.database, type);
    for (size_t i = 0; i < report.size(); ++i) {
      const std::string line = Cp437ToUtf8(report.Line(i)) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  } catch (const IoError&) {
    return shell::Fail(kReportReadError);
  } catch (const std::bad_alloc&) {
    return shell::Fail("Not enough memory for the screen report.");
  }
  return 0;
}

}  // namespace

int ReportCommand(const ReportOptions& options) {
  Session session;
  Settings& settings = session.settings;
  if (!ReadConfigurationFile(FindDosName(kConfigurationFileName), settings).complete) {
    // A read that stopped partway may have changed some settings, so all return to their defaults
    // together.
    settings = Settings{};
  }
  const int type =
      UsableReportType(static_cast<int16_t>(options.type.value_or(settings.report_type)));
  // Seven lines of a page are not body: 60 gives 53, and the minimum of 7 gives 0. The setting
  // already holds the body count, so nothing is taken off it.
  const int body_lines = options.lines ? *options.lines - 7 : settings.report_body_lines;

  session.database_path = options.database_path;
  const size_t slash = options.database_path.rfind('/');
  // Without a slash the whole path is the name; otherwise `data/cat.x` gives `CAT.X`.
  session.database_name =
      ToUpper(Utf8ToCp437(slash == std::string::npos ? options.database_path
                                                     : options.database_path.substr(slash + 1)));
  int status = 0;
  if (!shell::OpenReadOnly(options.database_path, session.database, status)) return status;
  if (session.database.disks_in_use_count == 0) return shell::Fail(kReportEmpty);
  if (options.screen) return Screen(session, static_cast<ReportType>(type));

  AgreeingPrompter prompter;
  const ReportRequest request{.type = static_cast<ReportType>(type),
                              .body_lines = body_lines,
                              .date = TodayReportDate(),
                              .target_word = "file",
                              .open_device = [] { return std::make_unique<StandardOutputSink>(); }};
  if (!RunReport(session, prompter, request)) return shell::Fail(prompter.Message());
  return 0;
}

}  // namespace qb
