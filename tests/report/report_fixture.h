// A database built for a report test and opened read-only, and a sink that keeps the lines
// of each page.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "report/report_sink.h"
#include "session/session.h"
#include "support/temp_dir.h"

namespace qb::testing {

// DOS date word of a day.
constexpr int16_t DosDate(int year, int month, int day) {
  return static_cast<int16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// Disks named D1, D2, ... with `files` entries each, named F0001 ... in turn.
inline std::vector<FixtureDisk> NumberedDisks(int disks, int files, int free_space = 360) {
  std::vector<FixtureDisk> out;
  int n = 0;
  for (int d = 1; d <= disks; ++d) {
    FixtureDirectory dir{"\\", {}};
    for (int f = 0; f < files; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "F%04d", ++n);
      dir.files.push_back({name, DosDate(1991, 3, 7)});
    }
    out.push_back(
        {"D" + std::to_string(d), free_space,
         files > 0 ? std::vector<FixtureDirectory>{dir} : std::vector<FixtureDirectory>{}});
  }
  return out;
}

class ReportFixture : public ::testing::Test {
 protected:
  // Writes the database as `name` in the scratch folder and opens it read-only.
  void Open(const std::vector<FixtureDisk>& disks, const std::string& name = "D.QBW") {
    path_ = dir_.File(name);
    WriteFileBytes(path_, BuildDatabase(static_cast<int>(disks.size()) + 2, disks));
    session_.database_path = path_;
    session_.database_name = "D.QBW";
    session_.database_directory = dir_.path().string();
    ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, session_.database),
              ReadOutcome::kOpened);
  }

  TempDir dir_;
  std::string path_;
  Session session_;
};

// Pages end in a form feed, as the printer's do; each line must end in CR LF.
class PageSink : public ReportSink {
 public:
  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (bytes.front() == '\f') {
        pages.emplace_back();
        bytes.remove_prefix(1);
        continue;
      }
      const size_t end = bytes.find(kReportLineEnd);
      ASSERT_NE(end, std::string_view::npos) << "a line without its CR LF";
      pages.back().emplace_back(bytes.substr(0, end));
      bytes.remove_prefix(end + 2);
    }
  }
  std::string_view PageEnd() const override { return kFormFeed; }
  void Finish() override { finished = true; }
  std::vector<std::vector<std::string>> pages{1};  // the last one open (empty when complete)
  bool finished = false;
};

}  // namespace qb::testing
