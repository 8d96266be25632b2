/*
 * Checks how database records turn into bytes and back, and how their values become the text shown
 * in lists and boxes. The record tests build stored bytes with the fixture builder, decode them,
 * compare the fields and encode them again, so a shifted or mis-sized field shows up in either
 * direction. The text tests run tables of edge values through the formatters. The tests share no
 * state and can run in any order.
 */
#include "database/records.h"

#include <gtest/gtest.h>

#include "database/date_time_text.h"
#include "database/fixture_bytes.h"
#include "database/list_lines.h"
#include "database/name_check.h"

namespace qb {
namespace {

using testing::Bytes;

// The pointer borrows the string's own storage, so the string must outlive it and stay unchanged
// while it is used.
const uint8_t* Data(const std::string& bytes) {
  return reinterpret_cast<const uint8_t*>(bytes.data());
}

TEST(Records, DiskRecordFieldsAtTheirOffsets) {
  // The widths add up to 11 + 10 + 2 + 4 + 2 + 4 = 33 bytes. 70000 does not fit in 16 bits, so a
  // file count read or written too narrow fails here.
  const std::string stored =
      Bytes().Text("BACKUP01", 11).Raw("reserved!!").I16(-1).I32(70000).I16(3).I32(1661).str();
  ASSERT_EQ(stored.size(), size_t{kDiskRecordSize});
  const DiskRecord disk = DecodeDiskRecord(Data(stored));
  EXPECT_EQ(disk.disk_name, "BACKUP01   ");
  EXPECT_EQ(disk.reserved, "reserved!!");
  EXPECT_EQ(disk.free_space, -1);
  EXPECT_EQ(disk.file_record_count, 70000);
  EXPECT_EQ(disk.directory_count, 3);
  EXPECT_EQ(disk.data_position, 1661);
  EXPECT_FALSE(disk.IsFree());
  std::string again(kDiskRecordSize, '\0');
  EncodeDiskRecord(disk, reinterpret_cast<uint8_t*>(again.data()));
  EXPECT_EQ(again, stored);
}

TEST(Records, NeverUsedRecordAndMarkersCompareByteForByte) {
  std::string bytes(kDiskRecordSize, '\0');
  // A default DiskRecord is itself a never-used slot: question marks for the name, blank reserved
  // bytes, zero counts and data position -1.
  EncodeDiskRecord(DiskRecord(), reinterpret_cast<uint8_t*>(bytes.data()));
  EXPECT_EQ(bytes, Bytes().Text("???????????", 11).Text("", 10).I16(0).I32(0).I16(0).I32(-1).str());
  DiskRecord disk;
  for (const char* name : {"???????????", "nullnullnul"}) {
    disk.disk_name = name;
    EXPECT_TRUE(disk.IsFree()) << name;
  }
  // Near misses stay in use: case counts, and so do the length and the last byte, so ten question
  // marks match neither alone nor padded with a space.
  for (const char* name : {"NULLNULLNUL", "??????????", "nullnullnu ", "?????????? "}) {
    disk.disk_name = name;
    EXPECT_FALSE(disk.IsFree()) << name;
  }
}

TEST(Records, FileRecordAndHeaderRoundTrip) {
  // Negative values check that the sign survives the trip in both widths.
  const std::string stored = Bytes().Text("GAME.EXE", 12).I16(0x1667).I16(-3).I32(-7).str();
  const FileRecord file = DecodeFileRecord(Data(stored));
  EXPECT_EQ(file.file_name, "GAME.EXE    ");
  EXPECT_EQ(file.file_date, 0x1667);
  EXPECT_EQ(file.file_time, -3);
  EXPECT_EQ(file.comment_position, -7);
  std::vector<uint8_t> again;
  AppendFileRecord(file, again);
  EXPECT_EQ(std::string(again.begin(), again.end()), stored);

  const std::string header = Bytes().I16(50).I32(-2).I32(123456).str();
  const DatabaseHeader h = DecodeHeader(Data(header));
  EXPECT_EQ(h.slot_count, 50);
  EXPECT_EQ(h.dead_file_records, -2);
  EXPECT_EQ(h.dead_bytes, 123456);
}

TEST(Records, DirectoryHeaderAndCommentRecord) {
  const DirectoryHeader header = MakeDirectoryHeader(2, "\\GAMES\\SAVE\\");
  // The path is padded to the full field width in memory, but only path_length bytes are stored:
  // here 2 + 2 + 12.
  EXPECT_EQ(header.path_length, 12);
  EXPECT_EQ(header.path.size(), size_t{kPathFieldWidth});
  EXPECT_EQ(header.Path(), "\\GAMES\\SAVE\\");
  std::vector<uint8_t> bytes;
  AppendDirectoryHeader(header, bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            Bytes().I16(2).I16(12).Raw("\\GAMES\\SAVE\\").str());
  // A path longer than the field has its length capped at the field width.
  EXPECT_EQ(MakeDirectoryHeader(1, std::string(200, 'x')).path_length, kPathFieldWidth);

  const std::vector<uint8_t> comment = EncodeCommentRecord("Hi\r\nthere");
  EXPECT_EQ(std::string(comment.begin(), comment.end()), Bytes().I16(9).Raw("Hi\r\nthere").str());
}

TEST(Records, SlotPositions) {
  // Positions count from 1. The header takes 2 + 4 + 4 = 10 bytes, so slot 1 starts at 11, slot 2
  // at 11 + 33 = 44, and the data after 50 slots at 11 + 50 * 33 = 1661.
  EXPECT_EQ(SlotPosition(1), 11);
  EXPECT_EQ(SlotPosition(2), 44);
  EXPECT_EQ(DataAreaPosition(50), 1661);
}

TEST(DateTimeText, FormatsEveryValue) {
  struct Case {
    int date, time;
    const char* date_text;
    const char* time_text;
  } cases[] = {
      {(11 << 9) | (3 << 5) | 7, (14 << 11) | (22 << 5) | 3, "03/07/1991", "14:22:06"},
      {0, 0, "00/00/1980", "00:00:00"},
      {-1, -1, "15/31/2107", "31:63:62"},  // unsigned 16-bit, no range checks
      {(44 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29, "12/31/2024", "23:59:58"},
  };
  for (const Case& c : cases) {
    // Hours from 16 on set the top bit, so 23:59:58 arrives as a negative int16_t and must still
    // format correctly. Seconds are stored halved: 29 gives 58.
    const DateTime text = DateTimeText(static_cast<int16_t>(c.date), static_cast<int16_t>(c.time));
    EXPECT_EQ(text.date, c.date_text) << c.date;
    EXPECT_EQ(text.time, c.time_text) << c.time;
  }
}

TEST(NameCheck, RefusesEmptyAndTheFifteenCharacters) {
  for (const char* ok : {"MYDATA1", "A", "DISK_01", "~X-Y!", "\x80\xff"}) {
    EXPECT_FALSE(NameCheck(ok)) << ok;
  }
  EXPECT_TRUE(NameCheck(""));
  // NameCheck returns true for a refused name. The bad character sits in the middle, so checking
  // only the ends would not pass.
  for (char c : std::string(" .,:?/\\*<>[]+=\"")) {
    EXPECT_TRUE(NameCheck(std::string("AB") + c + "C")) << c;
  }
}

TEST(ListLines, DatabaseSizeText) {
  // From 10000 on the size is divided by 1024 and rounded: 10000 gives 9.8M. 102349 is 99.95M,
  // which rounds up to 100 and loses its decimal, and 104960 is exactly 102.5M, shown as 102M.
  const struct {
    int32_t size_in_k;
    const char* text;
  } cases[] = {{2, "2K"},        {9999, "9999K"},    {10000, "9.8M"},
               {39062, "38.1M"}, {102297, "99.9M"},  {102349, "100M"},
               {104960, "102M"}, {2097151, "2048M"}, {0, "0K"}};
  for (const auto& c : cases) EXPECT_EQ(DatabaseSizeText(c.size_in_k), c.text) << c.size_in_k;
}

TEST(ListLines, FreeSpaceText) {
  // Unlike the database size, this divides by 1000, only above 10000, and cuts instead of
  // rounding: 10999 gives 10.9M. Exact thousands drop the decimal, while 10001 keeps it as 10.0M.
  // Zero and negative values show as unknown.
  struct Case {
    int free;
    const char* text;
  } cases[] = {{12345, "12.3M"},  {20000, "20M"},   {10001, "10.0M"}, {32767, "32.7M"},
               {12050, "12.0M"},  {10999, "10.9M"}, {360, "360K"},    {1457, "1457K"},
               {10000, "10000K"}, {1, "1K"},        {0, "?K"},        {-1, "?K"},
               {-32768, "?K"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FreeSpaceText(static_cast<int16_t>(c.free)), c.text) << c.free;
  }
}

TEST(ListLines, DiskListLine) {
  DiskRecord disk;
  disk.disk_name = "BACKUP01   ";
  disk.free_space = 360;
  disk.file_record_count = 42;
  // The size is right-aligned in six columns after the 11-character name. The count follows a
  // space and a sign column, blank unless negative, so 42 has two spaces before it and -5 has one.
  EXPECT_EQ(DiskListLine(disk), "BACKUP01     360K  42");
  disk.free_space = 12345;
  disk.file_record_count = 0;
  EXPECT_EQ(DiskListLine(disk), "BACKUP01    12.3M  0");
  disk.free_space = -1;
  disk.file_record_count = -5;
  EXPECT_EQ(DiskListLine(disk), "BACKUP01       ?K -5");
}

TEST(ListLines, FileListLineAndTheTwoBoxes) {
  FileRecord file;
  file.file_name = "README.TXT  ";
  // The line is 16 characters wide with or without the marker.
  EXPECT_EQ(FileListLine(file), "README.TXT      ");
  file.comment_position = -3;  // any position other than 0 shows the marker
  EXPECT_EQ(FileListLine(file), "README.TXT   <C>");

  file.file_date = static_cast<int16_t>((11 << 9) | (3 << 5) | 7);
  file.file_time = static_cast<int16_t>((14 << 11) | (22 << 5) | 3);
  EXPECT_EQ(DateTimeBoxText(file), "03/07/1991 @ 14:22:06");
  // The time is still set, but a zero date alone blanks the whole box.
  file.file_date = 0;
  EXPECT_EQ(DateTimeBoxText(file), "");
  // DateTimeText would read these bits as 01/01/2044; the box stays empty for any date that is not
  // positive.
  file.file_date = static_cast<int16_t>(0x8021);  // negative as int16
  EXPECT_EQ(DateTimeBoxText(file), "");

  EXPECT_EQ(DirectoryBoxText(MakeDirectoryHeader(1, "\\GAMES\\")), " \\GAMES\\");
  EXPECT_EQ(DirectoryBoxText(MakeDirectoryHeader(1, "\\")), " \\");
}

// A path too long for the box shows its end from a backslash on, so the file's own folder is
// seen; a cut inside the last name would hide it, so the cut moves to the next backslash.
TEST(FitDirectoryBoxText, ShowsTheEndOfALongPath) {
  // The third text has 38 characters: at width 32, " ..." leaves 28, exactly the last three
  // folders. At 28 the remaining 24 would start inside LEVEL002, so the cut moves on to LEVEL003.
  // In the last case only the closing backslash follows the cut, so the name itself is shortened.
  const struct {
    std::string text;
    size_t width;
    std::string shown;
  } cases[] = {
      {" \\GAMES\\", 37, " \\GAMES\\"},
      {" \\" + std::string(35, 'A'), 37, " \\" + std::string(35, 'A')},  // 37: fits exactly
      {" \\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\", 32, " ...\\LEVEL002\\LEVEL003\\LEVEL004\\"},
      {" \\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\", 28, " ...\\LEVEL003\\LEVEL004\\"},
      {" \\A\\B\\" + std::string(40, 'C') + "\\", 37, " ..." + std::string(32, 'C') + "\\"},
  };
  for (const auto& c : cases) {
    const std::string shown = FitDirectoryBoxText(c.text, c.width);
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_LE(shown.size(), c.width) << c.text;
  }
}

}  // namespace
}  // namespace qb
