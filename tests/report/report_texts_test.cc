/*
 * Pins down the fixed-width texts behind the reports. Packed DOS date and time words, slot numbers
 * and free space go in through the formatting calls, and the results are compared byte for byte,
 * since EntryLess orders entries by these same texts. A change of one column therefore changes the
 * order as well as the look.
 */
#include "report/report_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

std::string Text(const EntryText& e, ReportType type) {
  return std::string(e.data(), EntryWidth(type));
}

// DOS date words.
constexpr int16_t Date(int year, int month, int day) {
  // Years count from 1980 above bit 9, so 1991-03-07 becomes 11 * 512 + 3 * 32 + 7 = 5735. From
  // 2044 on the top bit is set and the result is negative.
  return static_cast<int16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// Above 10000 the unit becomes M and further decimals are cut, not rounded: 32767 gives 32.7.
// 20000 drops its decimal, while 10001 keeps the zero.
TEST(ReportTextsTest, FreeSpaceColumnRightAligned) {
  const struct {
    int16_t space;
    const char* text;
  } cases[] = {{12345, " 12.3M"}, {20000, "   20M"}, {10001, " 10.0M"},
               {32767, " 32.7M"}, {10000, "10000K"}, {360, "  360K"},
               {1, "    1K"},     {0, "    ?K"},     {-1, "    ?K"}};
  for (const auto& c : cases) EXPECT_EQ(FreeSpaceColumn(c.space), c.text) << c.space;
}

TEST(ReportTextsTest, DateTextBlankForZeroAndTopBit) {
  EXPECT_EQ(ReportDateText(Date(1991, 3, 7)), "03/07/1991");
  EXPECT_EQ(ReportDateText(0), std::string(10, ' '));
  // 0x21 is January 1, a valid month and day, so the top bit alone must blank the text.
  EXPECT_EQ(ReportDateText(static_cast<int16_t>(0x8000 | 0x21)), std::string(10, ' '));
  char time[8];
  // Exactly eight characters and no terminator fit the buffer. Seconds are stored halved, so 3
  // prints as 06.
  PutReportTime(time, Date(1991, 3, 7), (14 << 11) | (22 << 5) | 3);
  EXPECT_EQ(std::string(time, 8), "14:22:06");
  // The time word is still valid here; the zero date blanks it.
  PutReportTime(time, 0, (14 << 11) | (22 << 5) | 3);
  EXPECT_EQ(std::string(time, 8), std::string(8, ' '));
}

TEST(ReportTextsTest, EntryTextsPerType) {
  const EntryFields fields{.name = "README  .TXT",
                           .disk = "BACKUP 01  ",
                           .file_date = Date(1991, 3, 7),
                           .slot = 7,
                           .comment_position = 1234};
  EXPECT_EQ(Text(FileEntryText(ReportType::kNamesByName, fields), ReportType::kNamesByName),
            "README  .TXT  03/07/1991  BACKUP 01  ");
  EXPECT_EQ(Text(FileEntryText(ReportType::kNamesByDisk, fields), ReportType::kNamesByDisk),
            "BACKUP 01    README  .TXT  03/07/1991");
  // Slot and comment position widened to 5 and 10 characters.
  EXPECT_EQ(
      Text(FileEntryText(ReportType::kNamesAndComments, fields), ReportType::kNamesAndComments),
      "README  .TXT7    1234      03/07/1991");
  EXPECT_EQ(
      Text(DiskEntryText(ReportType::kDisksByName, "GAMES      ", 360), ReportType::kDisksByName),
      "GAMES        360K       ");
  EXPECT_EQ(Text(DiskEntryText(ReportType::kDisksBySpace, "GAMES      ", 20000),
                 ReportType::kDisksBySpace),
            "   20M       GAMES      ");
}

TEST(ReportTextsTest, Type3FieldsHoldEverySlotAndPosition) {
  // Both numbers fill their columns, 5 and 10 digits, with no blank between them.
  const EntryText big =
      FileEntryText(ReportType::kNamesAndComments, {.name = "A           ",
                                                    .disk = "D          ",
                                                    .slot = 32767,
                                                    .comment_position = 2147483647});
  EXPECT_EQ(Type3Slot(big), 32767);
  EXPECT_EQ(Type3CommentPosition(big), 2147483647);
  const EntryText none = FileEntryText(
      ReportType::kNamesAndComments,
      {.name = "A           ", .disk = "D          ", .slot = 1, .comment_position = -5});
  EXPECT_EQ(Type3CommentPosition(none), 0);
  // The narrower layout's order where the numbers fit it: slot 10 before slot 7.
  const auto slot = [](int s) {
    return FileEntryText(ReportType::kNamesAndComments,
                         {.name = "A           ", .disk = "D          ", .slot = s});
  };
  EXPECT_TRUE(EntryLess(slot(10), slot(7)));
  EXPECT_TRUE(EntryLess(slot(1000), slot(2)));
}

TEST(ReportTextsTest, BytesAbove127SortAfterAscii) {
  // The literal is split because \x80BC would be read as one hex escape.
  const EntryFields high{.name =
                             "\x80"
                             "BC         ",
                         .disk = "D          "};
  const EntryFields low{.name = "ZZZ         ", .disk = "D          "};
  EXPECT_TRUE(EntryLess(FileEntryText(ReportType::kNamesByName, low),
                        FileEntryText(ReportType::kNamesByName, high)));
}

}  // namespace
}  // namespace qb
