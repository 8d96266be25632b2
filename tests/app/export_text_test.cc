// The CSV name field made straight from a stored record is the field of the trimmed name, for
// every byte at every place of the name and whatever follows it in the record, both ways the
// name can be looked at.
#include "app/export_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text.h"

namespace qb {
namespace {

std::string FieldOf(std::string_view name) {
  std::string field;
  AppendCsvField(name, field);
  return field;
}

TEST(ExportTextTest, ARecordNameIsTheFieldOfItsTrimmedName) {
  for (const std::string base : {"A", "README.TXT", "LONGNAME.TXT", "", "AB CD"}) {
    for (int b = 0; b < 256; ++b) {
      for (size_t at = 0; at < 12; ++at) {
        uint8_t record[20];
        std::memset(record, ' ', 12);
        std::memcpy(record, base.data(), base.size());
        record[at] = static_cast<uint8_t>(b);
        std::memset(record + 12, b, 8);  // the date, time and comment position after it
        const std::string_view name(reinterpret_cast<const char*>(record), 12);
        char out[CsvFieldRoom(12)];
        const std::string made(out, PutCsvRecordName(record, out));
        ASSERT_EQ(made, FieldOf(TrimRight(name))) << "byte " << b << " at " << at << " in " << base;
        // Both ways of looking at the name, whichever the build uses.
        const NameShape words = ShapeOfNameByWords(record);
        EXPECT_EQ(words.length, TrimRight(name).size());
        EXPECT_EQ(words.plain, FieldOf(TrimRight(name)) == TrimRight(name) &&
                                   TrimRight(name).find_first_of("\r\n") == std::string::npos);
#if defined(__SSE2__)
        const NameShape sse2 = ShapeOfNameBySse2(record);
        EXPECT_EQ(sse2.length, words.length);
        EXPECT_EQ(sse2.plain, words.plain);
#endif
      }
    }
  }
}

}  // namespace
}  // namespace qb
