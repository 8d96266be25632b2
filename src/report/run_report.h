// Report to File and Report to Print: the empty-database check, then the run with its
// progress texts in MESSAGE: read the entries, sort them, write the pages to the device, and
// "Report completed O.K." or the failure in the report's own words.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "database/database_session.h"
#include "prompt/prompter.h"
#include "report/report_sink.h"
#include "report/report_texts.h"

namespace qb {

inline constexpr char kReportEmpty[] = "The current database is empty -- nothing to report!";
inline constexpr char kReportDone[] = "Report completed O.K.";
inline constexpr char kDeviceError[] = "Device error -- unable to complete report.";
inline constexpr char kNoBodyLines[] =
    "Printlines per page must be 8 or more -- unable to complete report.";
inline constexpr char kReportReadError[] =
    "Error reading the database -- unable to complete report.";

struct ReportRequest {
  ReportType type = ReportType::kNamesByName;
  int body_lines = 53;      // P: printlines per page - 7
  std::string date;         // MM-DD-YYYY
  std::string target_word;  // "file" or "print", in the progress texts
  // Makes the device once the entries are sorted; throws IoError when it cannot.
  std::function<std::unique_ptr<ReportSink>()> open_device;
};

// Runs the report of the open database; true when it completed. Every outcome is told in
// MESSAGE; nothing in the database changes.
bool RunReport(const DatabaseSession& session, Prompter& prompter, const ReportRequest& request);

enum class ReportTarget { kFile, kPrinter };

// The menu items: the message box for an empty (or no) database, else the run to the report
// file beside the database or to the print command, with the settings' type and body lines.
void ReportToDevice(const DatabaseSession& session, Prompter& prompter, ReportTarget target,
                    ReportType type, int body_lines, const std::string& date);

}  // namespace qb
