// Damaged and hostile archives: every walk ends with the names read before the damage, never
// a crash, a hang or a name made of junk.
#include <gtest/gtest.h>

#include "archive_fixtures.h"

namespace qb::archive::testing {
namespace {

using qb::testing::ScriptedPrompter;

// Overwrites bytes in place. As long as the patch fits inside the string the length stays the
// same, so offsets worked out from the undamaged archive still hold.
std::string Patched(std::string bytes, size_t at, const std::string& with) {
  return bytes.replace(at, with.size(), with);
}

// The zero byte that ends an LZH archive. It is built by count because a string made from the
// literal "\0" would be empty.
const std::string kEnd(1, '\0');

struct HostileCase {
  const char* label;
  ArchiveKind kind;
  std::string bytes;
  std::vector<std::string> names;
  // Set when the ZIP reader must show its one message box, which then needs a scripted answer.
  bool zip_message = false;
};

std::vector<HostileCase> Cases() {
  // The headers take 46 + 5 = 51 and 46 + 14 = 60 bytes, so the end record starts at 111 and the
  // archive is 133 bytes long. The second name is over 12 characters, so it also shows the cut to
  // LONGERNAME.T.
  const std::string zip = ZipArchive({"A.TXT", "LONGERNAME.TXT"});
  // An end record without a comment is 22 bytes. Its entry count lies at +10 and its directory
  // offset at +16, the two fields patched below.
  const size_t end_record = zip.size() - 22;
  // Within a central header the name length is at +28 and the extra field length at +30. An extra
  // length of 1 in the first header moves the next one from 51 to 52, where no signature is found,
  // so only A.TXT remains.
  const size_t second = 46 + 5;  // the second central header
  // The level-2 base header is 26 bytes: total size at 0, level at 20, size of the first extended
  // header at 24. That is why a total of 25 is too small, and an extended size of 1 cannot even
  // cover its own size field.
  const std::string lzh2 = LzhLevel2("A.TXT", "DIR\xff", "a");
  // Byte 0 counts the base header without its first two bytes, so the header ends at that value +
  // 2. The size of the first extended header fills the last two bytes, which puts it at exactly
  // the offset held in byte 0.
  const std::string lzh1 = LzhLevel1("A.TXT", "DIR\xff", "a");
  // This header is 24 + 5 = 29 bytes, with the packed size at 7, the level at 20 and the name
  // length at 21. A name length of 40h would run from 22 to 86, well past it. Placed in front of a
  // damaged member, this one shows that earlier names are kept.
  const std::string lzh0 = LzhLevel0("A.TXT", "a");
  // The archive header is 42 bytes and an entry 56, so a second entry starts at 98. An entry that
  // links back is listed once, but one whose link lies past the end is not listed at all.
  const std::string zoo_entry_b = ZooEntry("B.TXT", 0);
  // In the ZIP cases the message goes with finding no usable directory; once a name has been read,
  // later damage ends the walk silently. The split literal "\x1a\x02" "B.T" must stay split, since
  // B is a hex digit and would be taken into the escape.
  return {
      // ZIP
      {"zip: more entries than the directory holds",
       ArchiveKind::kZip,
       Patched(zip, end_record + 10, U16(50)),
       {"A.TXT", "LONGERNAME.T"}},
      {"zip: entry count FFFFh without ZIP64",
       ArchiveKind::kZip,
       Patched(zip, end_record + 10, U16(0xFFFF)),
       {"A.TXT", "LONGERNAME.T"}},
      {"zip: directory offset past the end",
       ArchiveKind::kZip,
       Patched(zip, end_record + 16, U32(0x7FFFFFF0)),
       {},
       true},
      {"zip: directory offset backwards into junk",
       ArchiveKind::kZip,
       "junk before" + Patched(zip, end_record + 16, U32(2)),
       {},
       true},
      {"zip: name running past the end",
       ArchiveKind::kZip,
       Patched(zip, second + 28, U16(60000)),
       {"A.TXT"}},
      {"zip: extra field past the end",
       ArchiveKind::kZip,
       Patched(zip, 30, U16(0xFFFF)),
       {"A.TXT"}},
      {"zip: extra field landing off a header",
       ArchiveKind::kZip,
       Patched(zip, 30, U16(1)),
       {"A.TXT"}},
      {"zip: ZIP64 locator out of range",
       ArchiveKind::kZip,
       zip.substr(0, end_record) + "PK\x06\x07" + U32(0) + U32(0xFFFFFF00) + U32(7) + U32(1) +
           Patched(zip.substr(end_record), 10, U16(0xFFFF)),
       {"A.TXT", "LONGERNAME.T"}},
      // ARC and PAK
      {"arc: packed size past the end",
       ArchiveKind::kArc,
       ArcMemberWithSize(2, "A.TXT", 1000000) + ArcMember(2, "B.TXT", "b"),
       {"A.TXT"}},
      {"arc: packed size FFFFFFFFh",
       ArchiveKind::kArc,
       ArcMemberWithSize(2, "A.TXT", 0xFFFFFFFF) + ArcMember(2, "B.TXT", "b"),
       {"A.TXT"}},
      {"pak: packed size FFFFFFFFh",
       ArchiveKind::kPak,
       ArcMemberWithSize(2, "A.TXT", 0xFFFFFFFF) + ArcMember(2, "B.TXT", "b"),
       {"A.TXT"}},
      {"arc: junk in place of a header",
       ArchiveKind::kArc,
       ArcMember(2, "A.TXT", "a") + "junk that is no header at all",
       {"A.TXT"}},
      {"pak: junk in place of a header",
       ArchiveKind::kPak,
       ArcMember(2, "A.TXT", "a") + "junk that is no header at all",
       {"A.TXT"}},
      {"arc: truncated header",
       ArchiveKind::kArc,
       ArcMember(2, "A.TXT", "a") + "\x1a\x02"
                                    "B.T",
       {"A.TXT"}},
      {"arc: method 1 header cut short",
       ArchiveKind::kArc,
       ArcMember(1, "A.TXT", "a").substr(0, 20),
       {}},
      // LZH
      {"lzh: extended header of size 1", ArchiveKind::kLzh, Patched(lzh2, 24, U16(1)) + kEnd, {}},
      {"lzh: extended header of size 2",
       ArchiveKind::kLzh,
       Patched(lzh1, static_cast<uint8_t>(lzh1[0]), U16(2)) + kEnd,
       {}},
      {"lzh: extended header past the total size",
       ArchiveKind::kLzh,
       Patched(lzh2, 24, U16(200)) + std::string(300, 'x'),
       {}},
      {"lzh: extended headers past the skip size",
       ArchiveKind::kLzh,
       Patched(lzh1, 7, U32(3)) + kEnd,
       {}},
      {"lzh: level-2 total size below the base header",
       ArchiveKind::kLzh,
       lzh0 + Patched(lzh2, 0, U16(25)) + kEnd,
       {"A.TXT"}},
      {"lzh: level 3", ArchiveKind::kLzh, lzh0 + Patched(lzh2, 20, "\x03") + kEnd, {"A.TXT"}},
      {"lzh: unknown level", ArchiveKind::kLzh, lzh0 + Patched(lzh0, 20, "\x07") + kEnd, {"A.TXT"}},
      {"lzh: name past the header size", ArchiveKind::kLzh, Patched(lzh0, 21, "\x40") + kEnd, {}},
      {"lzh: packed size past the end",
       ArchiveKind::kLzh,
       Patched(lzh0, 7, U32(0xFFFFFFFF)) + lzh0 + kEnd,
       {"A.TXT"}},
      {"lzh: header cut short", ArchiveKind::kLzh, lzh0 + lzh0.substr(0, 15), {"A.TXT"}},
      // ZOO
      {"zoo: entry pointing at itself",
       ArchiveKind::kZoo,
       ZooHeader() + ZooEntry("A.TXT", 42),
       {"A.TXT"}},
      {"zoo: two entries pointing at each other",
       ArchiveKind::kZoo,
       ZooHeader() + ZooEntry("A.TXT", 98) + ZooEntry("B.TXT", 42),
       {"A.TXT", "B.TXT"}},
      {"zoo: next entry past the end",
       ArchiveKind::kZoo,
       ZooHeader() + ZooEntry("A.TXT", 98) + ZooEntry("B.TXT", 100000),
       {"A.TXT"}},
      {"zoo: next entry on junk",
       ArchiveKind::kZoo,
       ZooHeader() + ZooEntry("A.TXT", 100) + std::string(100, 'j'),
       {"A.TXT"}},
      {"zoo: next entry cut short",
       ArchiveKind::kZoo,
       ZooHeader() + ZooEntry("A.TXT", 98) + zoo_entry_b.substr(0, 40),
       {"A.TXT"}},
      {"zoo: first entry inside the header",
       ArchiveKind::kZoo,
       ZooHeader(0) + ZooEntry("A.TXT", 0),
       {}},
      {"zoo: first entry past the end",
       ArchiveKind::kZoo,
       ZooHeader(0xFFFFFFFF) + ZooEntry("A.TXT", 0),
       {}},
      // Any kind
      {"zip: one byte", ArchiveKind::kZip, "P", {}, true},
      {"arc: one byte", ArchiveKind::kArc, "\x1a", {}},
      {"pak: one byte", ArchiveKind::kPak, "\x1a", {}},
      {"lzh: one byte", ArchiveKind::kLzh, "\x1f", {}},
      {"zoo: one byte", ArchiveKind::kZoo, "Z", {}},
      {"zip: zeros", ArchiveKind::kZip, std::string(4096, '\0'), {}, true},
      {"arc: zeros", ArchiveKind::kArc, std::string(4096, '\0'), {}},
      {"pak: zeros", ArchiveKind::kPak, std::string(4096, '\0'), {}},
      {"lzh: zeros", ArchiveKind::kLzh, std::string(4096, '\0'), {}},
      {"zoo: zeros", ArchiveKind::kZoo, std::string(4096, '\0'), {}},
  };
}

TEST(HostileArchives, EndWithTheNamesReadSoFar) {
  for (const HostileCase& c : Cases()) {
    ScriptedPrompter prompter;
    if (c.zip_message) prompter.Answering(Answer::kOk);
    // The prompter is passed for every kind, so an unexpected box can be counted below. Nothing
    // here limits the time: a walk that loops forever shows up as a test that does not finish.
    EXPECT_EQ(NamesOf(c.kind, c.bytes, &prompter), c.names) << c.label;
    EXPECT_EQ(prompter.MessageBoxes().size(), c.zip_message ? 1u : 0u) << c.label;
  }
}

// Cut anywhere, an archive gives a leading part of its names.
TEST(HostileArchives, TruncatedArchivesGiveLeadingNames) {
  // ZIP has no place in this table: its end record comes last, so a cut loses the directory and
  // brings up the message instead of leading names. The data is plain letters whatever the method,
  // as only headers and sizes matter for the names.
  const struct {
    ArchiveKind kind;
    std::string bytes;
  } archives[] = {
      {ArchiveKind::kArc, ArcMember(2, "A.TXT", "aaaa") + ArcMember(1, "B.TXT", "bb") +
                              ArcMember(8, "C.TXT", "cccccc") + ArcEnd()},
      {ArchiveKind::kPak, ArcMember(2, "A.TXT", "aaaa") + ArcMember(10, "B.TXT", "bb") + ArcEnd()},
      {ArchiveKind::kLzh, LzhLevel0("A.TXT", "aaaa") + LzhLevel1("B.TXT", "D\xff", "bb") +
                              LzhLevel2("C.TXT", "E\xff", "ccc") + kEnd},
      {ArchiveKind::kZoo, ZooArchive({{"A.TXT", "aaaa"}, {"B.TXT", "bb"}, {"C.TXT", ""}})},
  };
  for (const auto& a : archives) {
    const std::vector<std::string> full = NamesOf(a.kind, a.bytes);
    // Without this check a reader that returned nothing would pass, since an empty list is a
    // leading part of any list.
    ASSERT_EQ(full.size(), a.kind == ArchiveKind::kPak ? 2u : 3u);
    // Tries each cut from the empty file to one byte short. The ARC archive is 33 + 27 + 35 + 2 =
    // 97 bytes, so it is read at lengths 0 to 96.
    for (size_t length = 0; length < a.bytes.size(); ++length) {
      const std::vector<std::string> names = NamesOf(a.kind, a.bytes.substr(0, length));
      // Must come before the comparison and stop the test: std::equal takes its length from names
      // alone and would read past the end of a shorter full list.
      ASSERT_LE(names.size(), full.size());
      EXPECT_TRUE(std::equal(names.begin(), names.end(), full.begin())) << length;
    }
  }
}

}  // namespace
}  // namespace qb::archive::testing
