/*
 * Checks searches, free space, volume labels, current directories and file opening on diskette
 * images, with mdir's own output as the reference for listings and free space. A test builds an
 * image, maps its path to a drive letter in the fixture's registry and calls the services with DOS
 * path strings. Listing and Names wrap the FindFirst and FindNext loop; other tests hold a
 * SearchBuffer themselves, because they need the error numbers or two searches at once. Calls that
 * return an error number give zero for success, and a search runs until the first nonzero one.
 */
#include "disk/disk_services.h"

#include <gtest/gtest.h>

#include <set>

#include "disk/disk_path.h"
#include "disk/diskette_files.h"
#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"

namespace qb {
namespace {

using testing::FatImage;

class DiskServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    // Every test starts from an empty map, so a letter it does not map itself is an invalid drive.
    drives_.UseMap({});
  }

  // Our listing of one directory ("" or "GAMES/SAVE") with mdir's fields.
  std::vector<testing::MdirLine> Listing(const std::string& dir, uint8_t attributes = 0x16) {
    std::string pattern = "A:\\" + dir;
    for (char& c : pattern) c = c == '/' ? '\\' : c;
    // The root already ends in a backslash, and a second one would be an empty path component,
    // which a search refuses. So "" gives "A:\*.*" and "GAMES/SAVE" gives "A:\GAMES\SAVE\*.*".
    if (!dir.empty()) pattern += "\\";
    std::vector<testing::MdirLine> lines;
    SearchBuffer buffer;
    for (int error = FindFirst(drives_, buffer, pattern + "*.*", attributes); error == 0;
         error = FindNext(buffer)) {
      // Directories get size 0 on our side whatever the buffer holds, so that the lines compare
      // equal to mdir's fields.
      const bool directory = FoundAttribute(buffer) & 0x10;
      lines.push_back({FoundName(buffer), directory, directory ? 0 : buffer.size,
                       testing::DosDateText(buffer.date), testing::DosTimeText(buffer.time)});
    }
    return lines;
  }
  // The set drops order and duplicates, so callers check only which names match; directory order
  // is checked through Listing.
  std::set<std::string> Names(const std::string& pattern, uint8_t attributes) {
    std::set<std::string> names;
    SearchBuffer buffer;
    for (int e = FindFirst(drives_, buffer, pattern, attributes); e == 0; e = FindNext(buffer)) {
      names.insert(FoundName(buffer));
    }
    return names;
  }

  // Members are destroyed in reverse order, so the registry goes before the directory that holds
  // the mapped images.
  testing::TempDir dir_;
  DriveRegistry drives_;
};

// Every directory of every size listed as mdir -a lists it: names, sizes, dates and times, in
// directory order; and the free space mdir reports.
TEST_F(DiskServicesTest, ListingsAndFreeSpaceEqualMdir) {
  const struct {
    int size_kb;
    const char* label;
    FatImage::Tool tool;
  } cases[] = {{360, "", FatImage::Tool::kMkfsFat},
               {720, "WORK1", FatImage::Tool::kMformat},
               {1200, "ABCDEFGHIJK", FatImage::Tool::kMkfsFat},
               {1440, "", FatImage::Tool::kMformat},
               {2880, "BIGONE", FatImage::Tool::kMkfsFat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size_kb);
    FatImage image(dir_.File(std::to_string(c.size_kb) + ".img"), c.label, c.size_kb, c.tool);
    testing::FillSample(image);
    drives_.Map('A', {image.path()});
    for (const char* dir : {"", "GAMES", "GAMES/SAVE", "EMPTY"}) {
      const std::vector<testing::MdirLine> mdir = testing::MdirEntries(image.path(), dir);
      // An empty reference would also equal a search that found nothing, so this keeps the
      // comparison below meaningful. Even EMPTY has its "." and ".." entries.
      EXPECT_FALSE(mdir.empty()) << dir;
      EXPECT_EQ(Listing(dir), mdir) << dir;
    }
    EXPECT_EQ(DiskFreeSpace(drives_, "A:"), testing::MdirFreeBytes(image.path()));
  }
}

TEST_F(DiskServicesTest, AttributeSetsFilterAsDosDoes) {
  FatImage image(dir_.File("a.img"), "VOLUME", 1440);
  testing::FillSample(image);
  drives_.Map('A', {image.path()});
  using Set = std::set<std::string>;
  // Attribute 0 already gives these four. The sets below copy them and add what the extra bits let
  // in, except for 0x08 alone, which leaves the files out and gives just the label. In 0x3F the
  // same bit is one among others, and the label is listed beside the files.
  const Set plain = {"HELLO.TXT", "ALONGF~1.TXT", "RO.TXT", "BIG.BIN"};
  const struct {
    uint8_t attributes;
    Set names;
  } cases[] = {
      {0x00, plain},
      {0x01 | 0x20, plain},  // read-only and archive bits select nothing more
      {0x02, plain},         // HID.SYS is hidden and system: both are needed
      {0x06,
       [&] {
         Set s = plain;
         s.insert("HID.SYS");
         return s;
       }()},
      {0x10,
       [&] {
         Set s = plain;
         s.insert({"GAMES", "EMPTY"});
         return s;
       }()},
      {0x16,
       [&] {
         Set s = plain;
         s.insert({"GAMES", "EMPTY", "HID.SYS"});
         return s;
       }()},
      {0x08, {"VOLUME"}},
      {0x3F,
       [&] {
         Set s = plain;
         s.insert({"GAMES", "EMPTY", "HID.SYS", "VOLUME"});
         return s;
       }()},
  };
  for (const auto& c : cases) {
    // The attribute is a uint8_t, which a stream would print as a character; the int makes a
    // failure show its number.
    EXPECT_EQ(Names("A:\\*.*", c.attributes), c.names) << int{c.attributes};
  }
  // The label is searched in the root whatever the path says.
  EXPECT_EQ(Names("A:\\GAMES\\*.*", 0x08), (Set{"VOLUME"}));
  // Subdirectories list "." and "..".
  EXPECT_EQ(Names("A:\\GAMES\\*.*", 0x10), (Set{".", "..", "SAVE", "CHESS.EXE", "MIXEDC~1.DAT"}));
}

TEST_F(DiskServicesTest, PatternsMatchTheElevenByteName) {
  FatImage image(dir_.File("p.img"), "", 720);
  image.File("MAKEFILE", "m").File("READ.ME", "r").File("A.TXT", "a").File("AB.TXT", "b");
  drives_.Map('A', {image.path()});
  using Set = std::set<std::string>;
  const struct {
    const char* pattern;
    Set names;
  } cases[] = {
      {"A:\\*.*", {"MAKEFILE", "READ.ME", "A.TXT", "AB.TXT"}},
      {"A:\\*", {"MAKEFILE"}},  // no extension
      {"A:\\*.TXT", {"A.TXT", "AB.TXT"}},
      {"A:\\a?.txt", {"A.TXT", "AB.TXT"}},  // '?' also matches the padding
      {"A:\\??.TXT", {"A.TXT", "AB.TXT"}},
      {"A:\\READ.ME", {"READ.ME"}},
      {"A:\\MAKEFILE.", {"MAKEFILE"}},
      {"A:\\MAKEFILE.EXE.BAK", {}},
      {"A:\\", {}},
      {"a:/*.me", {"READ.ME"}},
      {"A:*.ME", {"READ.ME"}},  // the current directory
  };
  // Names drops the error number, so an empty set stands for no match and for a refused pattern
  // alike.
  for (const auto& c : cases) EXPECT_EQ(Names(c.pattern, 0), c.names) << c.pattern;
}

TEST_F(DiskServicesTest, ErrorNumbersOfSearches) {
  FatImage image(dir_.File("e.img"), "", 1440);
  image.File("ONE.TXT", "1").Directory("SUB").File("SUB/F.TXT", "f");
  std::filesystem::create_directory(dir_.path() / "box");
  drives_.Map('A', {image.path()});
  // B: is mapped to an image that is never created and C: to an empty directory. Both letters
  // exist but have no diskette to read, which gives a different error from the unmapped D: and Q:.
  drives_.Map('B', {dir_.File("missing.img")});
  drives_.Map('C', {(dir_.path() / "box").string()});
  const struct {
    const char* pattern;
    int error;
  } cases[] = {
      {"A:\\*.*", 0},
      {"A:\\NONE.*", dos::kNoMoreFiles},
      {"A:\\NOSUCH\\*.*", dos::kPathNotFound},
      {"A:\\ONE.TXT\\*.*", dos::kPathNotFound},  // a file is no directory
      {"A:\\S*\\*.*", dos::kPathNotFound},       // no wildcards in directories
      {"A:\\..\\*.*", dos::kPathNotFound},
      {"A:\\SUB\\..\\ONE.TXT", 0},
      {"A:\\SUB\\.\\F.TXT", 0},
      {"A:\\\\SUB\\*.*", dos::kPathNotFound},
      {"B:\\*.*", dos::kDriveNotReady},
      {"C:\\*.*", dos::kDriveNotReady},  // an empty changer
      {"D:\\*.*", dos::kInvalidDrive},
      {"Q:\\*.*", dos::kInvalidDrive},
      {"\\*.*", dos::kInvalidDrive},
  };
  for (const auto& c : cases) {
    SearchBuffer buffer;
    EXPECT_EQ(FindFirst(drives_, buffer, c.pattern, 0x10), c.error) << c.pattern;
  }
  SearchBuffer buffer;
  ASSERT_EQ(FindFirst(drives_, buffer, "A:\\ONE.TXT", 0), 0);
  // A search that has ended stays ended, so a caller may ask again without restarting it.
  EXPECT_EQ(FindNext(buffer), dos::kNoMoreFiles);
  EXPECT_EQ(FindNext(buffer), dos::kNoMoreFiles);
  // A buffer that no FindFirst has filled behaves like a finished search.
  EXPECT_EQ(FindNext(*std::make_unique<SearchBuffer>()), dos::kNoMoreFiles);
  // A path is read up to kMaxPathChars (DOS stopped at 79, short of what a catalogue holds).
  EXPECT_EQ(FindFirst(drives_, buffer, "A:\\ONE.TXT" + std::string(69, ' ') + "\\X", 0),
            dos::kPathNotFound);
  // "A:\ONE.TXT" takes 10 characters, so these blanks reach exactly to kMaxPathChars; the "\X"
  // after them is cut off and ONE.TXT is found. With 69 blanks the backslash is character 80,
  // still within the limit, so ONE.TXT is taken for a directory and refused.
  EXPECT_EQ(
      FindFirst(drives_, buffer, "A:\\ONE.TXT" + std::string(kMaxPathChars - 10, ' ') + "\\X", 0),
      0);
  // Free space has no error number of its own: -1 covers a drive that is not ready as well as an
  // invalid one.
  EXPECT_EQ(DiskFreeSpace(drives_, "B:"), -1);
  EXPECT_EQ(DiskFreeSpace(drives_, "D"), -1);
}

TEST_F(DiskServicesTest, SearchesNestDepthFirst) {
  FatImage image(dir_.File("n.img"), "", 1440);
  image.Directory("A").Directory("B").File("A/X.TXT", "x").File("B/Y.TXT", "y").File("Z.TXT", "z");
  drives_.Map('A', {image.path()});
  std::vector<std::string> walk;
  // The position of a search lives in its own buffer, so the inner loop can run to its end without
  // moving the outer one.
  SearchBuffer outer;
  for (int e = FindFirst(drives_, outer, "A:\\*.*", 0x10); e == 0; e = FindNext(outer)) {
    walk.push_back(FoundName(outer));
    if (!(FoundAttribute(outer) & 0x10)) continue;
    SearchBuffer inner;
    // Attribute 0 leaves out directories, and with them the "." and ".." of each subdirectory,
    // which would otherwise appear in the walk.
    for (int f = FindFirst(drives_, inner, "A:\\" + FoundName(outer) + "\\*.*", 0); f == 0;
         f = FindNext(inner)) {
      walk.push_back(FoundName(outer) + "\\" + FoundName(inner));
    }
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"A", "A\\X.TXT", "B", "B\\Y.TXT", "Z.TXT"}));
}

TEST_F(DiskServicesTest, ReadVolumeLabelGivesTheLabelAndItsLength) {
  // The text always keeps its 11 characters, padded with blanks, while the length leaves the
  // padding out: "WORK1" gives 5. Blanks inside a label count, so "MY DISK VOL" gives 11.
  const struct {
    const char* label;  // as mlabel writes it; "" for none
    const char* text;
    int length;
    int error;
  } cases[] = {
      {"ABCDEFGHIJK", "ABCDEFGHIJK", 11, 0},  // no dot after the 8th character
      {"WORK1", "WORK1      ", 5, 0},
      {"ABCDEFGH", "ABCDEFGH   ", 8, 0},
      {"MY DISK VOL", "MY DISK VOL", 11, 0},  // a blank among the first eight
      {"", "           ", 0, dos::kNoMoreFiles},
  };
  for (const auto& c : cases) {
    FatImage image(dir_.File("l.img"), "", 720);
    if (*c.label) image.Label(c.label);
    drives_.Map('A', {image.path()});
    std::string label(11, ' ');
    // Starting from -1 shows that the call sets the length itself, even to 0 when there is no
    // label or no such drive.
    int length = -1;
    EXPECT_EQ(ReadVolumeLabel(drives_, "A:", label, length), c.error) << c.label;
    EXPECT_EQ(label, c.text);
    EXPECT_EQ(length, c.length);
    // All cases use the same file name, so the old image must go before the next one is made.
    std::filesystem::remove(image.path());
  }
  std::string label(11, ' ');
  int length = -1;
  EXPECT_EQ(ReadVolumeLabel(drives_, "B", label, length), dos::kInvalidDrive);
  EXPECT_EQ(length, 0);
}

TEST_F(DiskServicesTest, CurrentDirectoryPerDriveAndChangeDirectory) {
  FatImage image(dir_.File("c.img"), "", 1440);
  image.Directory("GAMES").Directory("GAMES/SAVE").File("FILE.TXT", "f");
  FatImage other(dir_.File("o.img"), "", 720);
  drives_.Map('A', {image.path()});
  drives_.Map('B', {other.path()});
  std::string path;
  EXPECT_EQ(CurrentDirectory(drives_, "A:", path), 0);
  EXPECT_EQ(path, "\\");
  // The order of the cases matters, because each starts where the one before left A:. "A:SAVE" has
  // no leading backslash and works only because the first case entered GAMES. A failed change
  // leaves the current directory as it was.
  const struct {
    const char* change;
    int error;
    const char* current;  // A:'s current directory afterwards
  } cases[] = {
      {"A:\\GAMES", 0, "\\GAMES"},
      {"A:SAVE", 0, "\\GAMES\\SAVE"},
      {"A:..", 0, "\\GAMES"},
      {"a:\\games\\save\\", 0, "\\GAMES\\SAVE"},
      {"A:\\NOSUCH", dos::kPathNotFound, "\\GAMES\\SAVE"},
      {"A:\\FILE.TXT", dos::kPathNotFound, "\\GAMES\\SAVE"},
      {"A:\\", 0, "\\"},
      {"A:\\GAMES\\SAVE\\..\\..", 0, "\\"},
      {"B:\\", 0, "\\"},
      {"E:\\", dos::kInvalidDrive, "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeDirectory(drives_, c.change), c.error) << c.change;
    EXPECT_EQ(CurrentDirectory(drives_, "A", path), 0);
    EXPECT_EQ(path, c.current) << c.change;
  }
  // The last case left A: in its root, so it must move away again before B:'s root can prove
  // anything.
  ASSERT_EQ(ChangeDirectory(drives_, "A:\\GAMES"), 0);
  EXPECT_EQ(CurrentDirectory(drives_, "B:", path), 0);
  EXPECT_EQ(path, "\\") << "each drive keeps its own";
  EXPECT_EQ(CurrentDirectory(drives_, "E:", path), dos::kInvalidDrive);
}

// A directory stored in lower case (other systems' tools, damage) is a directory of its own:
// the names a search lists lead back to it, never into the upper-case one beside it; a path
// typed for ChangeDirectory is folded as DOS folds it.
TEST_F(DiskServicesTest, SearchesReachDirectoriesAsTheyAreListed) {
  FatImage image(dir_.File("case.img"), "", 1440);
  image.Directory("GAMES").File("GAMES/A.TXT", "upper").Directory("OTHER").File("OTHER/B.TXT", "b");
  // The entry is made as OTHER and then respelled in the root directory, so two directories differ
  // only in case. Their files differ in name, which shows below which of the two a path reached.
  image.RespellRootEntry("OTHER      ", "games");
  drives_.Map('A', {image.path()});

  using Set = std::set<std::string>;
  EXPECT_EQ(Names("A:\\*.*", 0x10), (Set{"GAMES", "games"}));
  EXPECT_EQ(Names("A:\\GAMES\\*.*", 0), Set{"A.TXT"});
  EXPECT_EQ(Names("A:\\games\\*.*", 0), Set{"B.TXT"});
  SearchBuffer buffer;
  // The directory part of a search path is compared exactly, and "Games" is neither stored
  // spelling. The last component is still folded, as "a?.txt" shows in the pattern test.
  EXPECT_EQ(FindFirst(drives_, buffer, "A:\\Games\\*.*", 0), dos::kPathNotFound);
  std::unique_ptr<fat::FatFile> file;
  // The error is a missing file, not a missing path: the lower-case directory was found, and A.TXT
  // is only in the other one.
  EXPECT_EQ(OpenDisketteFile(drives_, "A:\\games\\A.TXT", file), dos::kFileNotFound);
  ASSERT_EQ(OpenDisketteFile(drives_, "A:\\games\\B.TXT", file), 0);
  EXPECT_EQ(file->Size(), 1u);

  std::string path;
  ASSERT_EQ(ChangeDirectory(drives_, "a:\\games"), 0);
  ASSERT_EQ(CurrentDirectory(drives_, "A:", path), 0);
  EXPECT_EQ(path, "\\GAMES");
}

TEST_F(DiskServicesTest, DirectoryLoopsAreRefused) {
  // SUB/DEEP/LOOP points back at SUB: the walk that crashed mdir -/.
  FatImage image(dir_.File("loop.img"), "", 1440);
  image.Directory("SUB").Directory("SUB/DEEP").Directory("SUB/DEEP/LOOP");
  std::string bytes = testing::ReadFileBytes(image.path());
  // Root at sector 19; SUB is its first entry; DEEP is the third entry of SUB's cluster, LOOP
  // the third of DEEP's.
  const size_t root = 19 * 512;
  // Bytes 26 and 27 of a 32-byte directory entry hold its first cluster, low byte first. The casts
  // keep a byte above 0x7F from turning negative when char is signed.
  auto cluster_at = [&](size_t entry) {
    return static_cast<uint8_t>(bytes[entry + 26]) | static_cast<uint8_t>(bytes[entry + 27]) << 8;
  };
  const int sub = cluster_at(root);
  // Data begin at sector 33 with cluster 2, one sector to a cluster. If SUB is in cluster 2, its
  // data start at byte 16896, and its third entry, after "." and "..", is at 16960.
  const size_t sub_data = (33 + sub - 2) * 512;
  const int deep = cluster_at(sub_data + 64);
  const size_t deep_data = (33 + deep - 2) * 512;
  bytes[deep_data + 64 + 26] = static_cast<char>(sub & 0xFF);
  bytes[deep_data + 64 + 27] = static_cast<char>(sub >> 8);
  testing::WriteFileBytes(image.path(), bytes);
  drives_.Map('A', {image.path()});
  SearchBuffer buffer;
  // DEEP itself must still open; only the step through LOOP, back into a directory already on the
  // path, is refused.
  EXPECT_EQ(FindFirst(drives_, buffer, "A:\\SUB\\DEEP\\*.*", 0x10), 0);
  EXPECT_EQ(FindFirst(drives_, buffer, "A:\\SUB\\DEEP\\LOOP\\*.*", 0x10), dos::kPathNotFound);
  EXPECT_EQ(ChangeDirectory(drives_, "A:\\SUB\\DEEP\\LOOP\\DEEP"), dos::kPathNotFound);
}

}  // namespace
}  // namespace qb
