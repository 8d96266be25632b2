/*
 * Checks the lines of the on-screen report for each report type against one small catalogue. SetUp
 * opens the catalogue, Lines builds a report and reads it line by line, and the table holds the
 * expected texts in order. Lines are ordered by their own displayed text, so padding and blanks
 * decide the order too.
 */
#include "report/screen_report.h"

#include <gtest/gtest.h>

#include "report/report_fixture.h"

namespace qb {
namespace {

using testing::DosDate;

constexpr int16_t kTime = (14 << 11) | (22 << 5) | 3;  // 14:22:06

class ScreenReportTest : public testing::ReportFixture {
 protected:
  void SetUp() override {
    // A.EXE has a time but no date, and WORK's B.TXT a date but a zero time: the first shows both
    // columns blank, the second 00:00:00.
    Open({{"GAMES",
           20000,
           {{"\\", {{"B.TXT", DosDate(1991, 3, 7), kTime, "tax 1991"}, {"A.EXE", 0, kTime}}}}},
          {testing::kDeleted},
          {"WORK", 720, {{"\\", {{"B.TXT", DosDate(1990, 1, 2), 0}}}}},
          {"EMPTY", 0}});
  }
  std::vector<std::string> Lines(ReportType type) {
    const ScreenReport report(session_.database, type);
    std::vector<std::string> lines;
    for (size_t i = 0; i < report.size(); ++i) lines.push_back(report.Line(i));
    // One index past the end must give an empty line.
    EXPECT_EQ(report.Line(report.size()), "");
    return lines;
  }
};

// `text` blank-padded to `width`.
std::string F(const std::string& text, size_t width) {
  // text must not be longer than width, or the unsigned subtraction wraps around.
  return text + std::string(width - text.size(), ' ');
}
const std::string kNoDate(10, ' '), kNoTime(8, ' ');

TEST_F(ScreenReportTest, LinesOfEachTypeInTextOrder) {
  const struct {
    ReportType type;
    std::vector<std::string> lines;
  } cases[] = {
      {ReportType::kNamesByName,
       {" " + F("A.EXE", 12) + "  " + kNoDate + "  " + kNoTime + "   " + F("GAMES", 11),
        " " + F("B.TXT", 12) + "  01/02/1990  00:00:00   " + F("WORK", 11),
        " " + F("B.TXT", 12) + "  03/07/1991  14:22:06   " + F("GAMES", 11)}},
      {ReportType::kNamesByDisk,
       {" " + F("GAMES", 11) + " " + F("A.EXE", 12) + "  " + kNoDate + "  " + kNoTime,
        " " + F("GAMES", 11) + " " + F("B.TXT", 12) + "  03/07/1991  14:22:06",
        " " + F("WORK", 11) + " " + F("B.TXT", 12) + "  01/02/1990  00:00:00"}},
      {ReportType::kNamesAndComments,
       {F("A.EXE", 12), F("B.TXT", 12), F("B.TXT", 12) + "  <C> = tax 1991"}},
      {ReportType::kDisksByName,
       {" " + F("EMPTY", 11) + "      " + "    ?K" + std::string(9, ' '),
        " " + F("GAMES", 11) + "      " + "   20M" + std::string(9, ' '),
        " " + F("WORK", 11) + "      " + "  720K" + std::string(9, ' ')}},
      {ReportType::kDisksBySpace,
       {"    ?K" + std::string(9, ' ') + F("EMPTY", 11),
        "   20M" + std::string(9, ' ') + F("GAMES", 11),
        "  720K" + std::string(9, ' ') + F("WORK", 11)}},
  };
  // B.TXT without a comment is a prefix of the line with one, so it comes first although its disk
  // has the higher slot. By space the order ascends, so 20M precedes 720K, the reverse of the
  // printed report.
  for (const auto& c : cases) EXPECT_EQ(Lines(c.type), c.lines) << static_cast<int>(c.type);
}

}  // namespace
}  // namespace qb
