// The CSV name field made straight from a stored record is the field of the trimmed name, for
// every byte at every place of the name and whatever follows it in the record, both ways the
// name can be looked at; and the copy every plain field is made by.
#include "app/export_text.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The copy of a field's text: every length up to past two words, with each byte at each
// place, tells plain from not as a byte-by-byte look does, and writes the text and nothing
// around it.
TEST(ExportTextTest, CopyIfPlainCopiesExactlyTheTextAndTellsWhetherItIsPlain) {
  const auto plain_byte = [](uint8_t b) { return b >= 0x20 && b < 0x7F && b != ',' && b != '"'; };
  for (size_t size = 0; size <= 17; ++size) {
    for (int b = 0; b < 256; ++b) {
      for (size_t at = 0; at < std::max<size_t>(size, 1); ++at) {
        std::string text(size, 'x');
        if (size > 0) text[at] = static_cast<char>(b);
        bool plain = true;
        for (const char ch : text) plain &= plain_byte(static_cast<uint8_t>(ch));
        char out[32];
        std::memset(out, '#', sizeof out);
        const bool said = CopyIfPlain(text.data(), text.size(), out + 8);
        ASSERT_EQ(said, plain) << "byte " << b << " at " << at << " of " << size;
        ASSERT_EQ(std::string(out + 8, size), text);
        ASSERT_EQ(std::string(out, 8), std::string(8, '#'));
        ASSERT_EQ(std::string(out + 8 + size, 24 - size), std::string(24 - size, '#'));
      }
    }
  }
}

}  // namespace
}  // namespace qb
