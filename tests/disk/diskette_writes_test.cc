// Labels written and files deleted through the disk services, checked by the real tools:
// mlabel -s and fatlabel read our labels, mdir no longer lists deleted files, fsck.fat -n finds
// every volume clean, and a delete equals mdel's byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/text.h"
#include "disk/disk_services.h"
#include "disk/diskette_files.h"
#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"

namespace qb {
namespace {

using testing::FatImage;

// Each test starts with an empty drive map and maps A: to an image in its own temporary folder. B:
// stays unmapped, which DeleteRefusals needs for its invalid drive case.
class DisketteWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    drives_.UseMap({});
  }
  // Status 0 from fsck is the pass mark; its output is printed only when the check fails, to show
  // what was found.
  void ExpectClean(const std::string& image) {
    const testing::CommandResult fsck = testing::FsckCheck(image);
    EXPECT_EQ(fsck.status, 0) << fsck.output;
  }
  // Returns the whole 11-character field, padding included, so callers trim it. The read's result
  // is not checked here: a failed read shows up as a label that does not match.
  std::string Label() {
    std::string label(11, ' ');
    int length = 0;
    ReadVolumeLabel(drives_, "A:", label, length);
    return label;
  }
  // Looks in one directory only, not below it; an empty dir is the root. The name must match
  // exactly, case included.
  static bool Lists(const std::string& image, const std::string& dir, const std::string& name) {
    for (const testing::MdirLine& line : testing::MdirEntries(image, dir)) {
      if (line.name == name) return true;
    }
    return false;
  }

  // Declared before drives_, so it is destroyed after it: the images are still there when the
  // registry goes.
  testing::TempDir dir_;
  DriveRegistry drives_;
};

TEST_F(DisketteWritesTest, LabelsAreCreatedOrRenamedAndReadBackByTheTools) {
  // The sizes and the two formatting tools vary the layout of the volume, and the before column
  // decides whether the first write has to create a label entry or rename one.
  const struct {
    const char* what;
    int size_kb;
    FatImage::Tool tool;
    const char* before;  // "" for none
  } cases[] = {
      {"mkfs.fat, no label", 1440, FatImage::Tool::kMkfsFat, ""},
      {"mkfs.fat, labelled", 720, FatImage::Tool::kMkfsFat, "OLDNAME"},
      {"mformat, labelled", 360, FatImage::Tool::kMformat, "OLDNAME"},
      {"mformat, no label", 2880, FatImage::Tool::kMformat, ""},
      {"mformat 160K", 160, FatImage::Tool::kMformat, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FatImage image(dir_.File("l.img"), c.before, c.size_kb, c.tool);
    testing::FillSample(image);
    drives_.Map('A', {image.path()});
    // The six added spaces fill WORK1 to exactly 11 characters, but make 17 of ABCDEFGHIJK, so the
    // service must use the first 11 and drop the rest. On an unlabelled image the first round
    // creates the entry and the second renames it.
    for (const char* label : {"WORK1", "ABCDEFGHIJK"}) {
      ASSERT_EQ(WriteVolumeLabel(drives_, "A:", std::string(label) + "      "), 0);
      EXPECT_EQ(testing::MlabelShows(image.path()), label);
      EXPECT_EQ(testing::FatlabelShows(image.path()), label);
      EXPECT_EQ(std::string(TrimRight(Label())), label);
      ExpectClean(image.path());
    }
    // Exactly one label entry, and every file still listed as before.
    SearchBuffer buffer;
    // Attribute 08h searches for volume labels. A rename that added an entry instead of changing
    // the old one would give FindNext a second match.
    ASSERT_EQ(FindFirst(drives_, buffer, "A:\\*.*", 0x08), 0);
    EXPECT_EQ(FindNext(buffer), dos::kNoMoreFiles);
    EXPECT_TRUE(Lists(image.path(), "GAMES/SAVE", "SLOT1.SAV"));
    // All cases use the same path, so the image is removed and the next case formats a new one.
    std::filesystem::remove(image.path());
  }
}

TEST_F(DisketteWritesTest, LabelWriteTouchesOnlyTheLabelEntryAndTheBootField) {
  FatImage image(dir_.File("m.img"), "OLDNAME", 1440);
  image.File("A.TXT", "a");
  const std::string before = testing::ReadFileBytes(image.path());
  drives_.Map('A', {image.path()});
  // The drive is given without its colon here, and is accepted like "A:" in the other tests.
  ASSERT_EQ(WriteVolumeLabel(drives_, "A", "NEWNAME    "), 0);
  const std::string after = testing::ReadFileBytes(image.path());
  // This must stop the test on a mismatch, because the loop below indexes both strings by the size
  // of one.
  ASSERT_EQ(after.size(), before.size());
  std::vector<size_t> changed;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i]) changed.push_back(i);
  }
  for (size_t at : changed) {
    // Bytes 43 to 53 of the boot sector are the 11-byte label of the extended parameter block.
    const bool boot_field = at >= 43 && at < 54;
    // On a 1440K diskette the root directory follows 1 boot sector and 2 FATs of 9 sectors, so it
    // starts at sector 19 and takes 14 sectors (224 entries of 32 bytes). Its start, 19 * 512 =
    // 9728, divides by 32, so at % 32 is the offset within an entry and values below 11 are the
    // name. A change to the entry's date or time would fail here.
    const bool root_name = at >= 19 * 512 && at < 19 * 512 + 14 * 512 && (at % 32) < 11;
    EXPECT_TRUE(boot_field || root_name) << "byte " << at;
  }
  EXPECT_EQ(after.substr(43, 11), "NEWNAME    ");
  EXPECT_EQ(testing::MlabelShows(image.path()), "NEWNAME");
}

TEST_F(DisketteWritesTest, BootSectorWithoutExtendedBlockKeepsItsBytes) {
  FatImage image(dir_.File("old.img"), "", 720);
  std::string bytes = testing::ReadFileBytes(image.path());
  bytes[38] = 0;  // no extended parameter block: offsets 39-61 would be boot code
  testing::WriteFileBytes(image.path(), bytes);
  drives_.Map('A', {image.path()});
  ASSERT_EQ(WriteVolumeLabel(drives_, "A:", "CODEKEPT   "), 0);
  const std::string after = testing::ReadFileBytes(image.path());
  // The label may go only into the root directory in this case, and that is where mlabel must then
  // find it.
  EXPECT_EQ(after.substr(0, 512), bytes.substr(0, 512));
  EXPECT_EQ(testing::MlabelShows(image.path()), "CODEKEPT");
}

TEST_F(DisketteWritesTest, LabellingSeveralDiskettesOfAChanger) {
  const std::filesystem::path box = dir_.path() / "box";
  std::filesystem::create_directory(box);
  // The objects are temporaries, but the image files stay in the folder for the changer. The
  // second one has no label, so the round creates one entry and renames two.
  FatImage(dir_.File("box/1.img"), "FIRST", 720);
  FatImage(dir_.File("box/2.img"), "", 1440);
  FatImage(dir_.File("box/3.img"), "THIRD", 360);
  drives_.Map('A', {box.string()});
  for (const char* label : {"DISK1", "DISK2", "DISK3"}) {
    // Each call puts in the next image of the folder, in the order of the file names. Without it
    // the three writes would not reach three diskettes.
    drives_.DiskettePlaced("A:");
    EXPECT_EQ(WriteVolumeLabel(drives_, "A:", label), 0);
  }
  // A fourth placing runs past 3.img and leaves the drive empty; it does not start again at 1.img.
  drives_.DiskettePlaced("A:");
  EXPECT_EQ(WriteVolumeLabel(drives_, "A:", "NONE"), -1) << "the changer is empty";
  int n = 0;
  for (const char* label : {"DISK1", "DISK2", "DISK3"}) {
    const std::string image = (box / (std::to_string(++n) + ".img")).string();
    EXPECT_EQ(testing::MlabelShows(image), label);
    ExpectClean(image);
  }
}

TEST_F(DisketteWritesTest, DeleteEqualsMdelByteForByte) {
  // The same file is named twice because mdel gets the long name while DeleteDisketteFile gets the
  // short one. For the two long names, the long-name entries must also end up as mdel leaves them.
  const struct {
    const char* mtools_name;
    const char* path;  // the short name, as the catalogue holds it
  } cases[] = {
      {"BIG.BIN", "A:\\BIG.BIN"},  // a chain of ten clusters
      {"A long file name.txt", "A:\\ALONGF~1.TXT"},
      {"GAMES/Mixed Case Name.dat", "A:\\GAMES\\MIXEDC~1.DAT"},
      {"GAMES/SAVE/SLOT1.SAV", "A:\\GAMES\\SAVE\\SLOT1.SAV"},
      {"HELLO.TXT", "A:\\HELLO.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FatImage image(dir_.File("ours.img"), "DEL", 1440);
    testing::FillSample(image);
    const std::string theirs = dir_.File("theirs.img");
    // The copy is taken before either deletion, so both start from equal bytes. Overwriting is
    // needed because theirs.img is left over from the case before; only ours.img is removed below.
    std::filesystem::copy_file(image.path(), theirs,
                               std::filesystem::copy_options::overwrite_existing);
    testing::RunOk({"mdel", "-i", theirs, std::string("::/") + c.mtools_name});
    drives_.Map('A', {image.path()});
    EXPECT_EQ(DeleteDisketteFile(drives_, c.path), 0);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole images.
    EXPECT_TRUE(testing::ReadFileBytes(image.path()) == testing::ReadFileBytes(theirs));
    ExpectClean(image.path());
    // The entry is gone after the first delete, so a repeat reports a missing file and not
    // success.
    EXPECT_EQ(DeleteDisketteFile(drives_, c.path), dos::kFileNotFound);
    std::filesystem::remove(image.path());
  }
}

TEST_F(DisketteWritesTest, DeleteRefusals) {
  FatImage image(dir_.File("r.img"), "LBL", 1440);
  testing::FillSample(image);
  drives_.Map('A', {image.path()});
  const std::string before = testing::ReadFileBytes(image.path());
  // A directory and the volume label are refused as access denied although their names exist.
  // Wildcards are not expanded: "*.*" and "HELLO.TX?" find no file rather than deleting the first
  // match. A missing directory gives a different error from a missing file.
  const struct {
    const char* path;
    int error;
  } cases[] = {
      {"A:\\RO.TXT", dos::kAccessDenied},        {"A:\\GAMES", dos::kAccessDenied},
      {"A:\\LBL", dos::kAccessDenied},           {"A:\\NOSUCH.TXT", dos::kFileNotFound},
      {"A:\\NOSUCH\\X.TXT", dos::kPathNotFound}, {"A:\\*.*", dos::kFileNotFound},
      {"A:\\HELLO.TX?", dos::kFileNotFound},     {"B:\\HELLO.TXT", dos::kInvalidDrive},
  };
  for (const auto& c : cases) EXPECT_EQ(DeleteDisketteFile(drives_, c.path), c.error) << c.path;
  // Checked after the whole table, so a refusal that wrote even one byte first would be noticed.
  EXPECT_TRUE(testing::ReadFileBytes(image.path()) == before);
  // Hidden and system files are deleted like others.
  EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\HID.SYS"), 0);
  EXPECT_FALSE(Lists(image.path(), "", "HID.SYS"));
  ExpectClean(image.path());
}

// A short name stored in lower case (other systems' tools, a damaged diskette) is a file of its
// own: opening or deleting it by the name a search returned must never reach the upper-case
// file beside it.
TEST_F(DisketteWritesTest, NamesAreMatchedAsTheDisketteSpellsThem) {
  FatImage image(dir_.File("case.img"), "", 1440);
  // RespellRootEntry works on the raw 11-byte name, without a dot. "XYZ     TXT" becomes "abc
  // TXT", so the root then holds both ABC.TXT and abc.TXT.
  image.File("ABC.TXT", "upper").File("XYZ.TXT", "lower").RespellRootEntry("XYZ     TXT", "abc");
  drives_.Map('A', {image.path()});

  const struct {
    const char* path;
    int error;
    const char* contents;
  } opens[] = {
      {"A:\\ABC.TXT", 0, "upper"},
      {"A:\\abc.TXT", 0, "lower"},
      {"A:\\abc.txt", dos::kFileNotFound, ""},
      {"A:\\Abc.TXT", dos::kFileNotFound, ""},
  };
  for (const auto& c : opens) {
    std::unique_ptr<fat::FatFile> file;
    ASSERT_EQ(OpenDisketteFile(drives_, c.path, file), c.error) << c.path;
    // A refused open leaves no file to read from.
    if (c.error != 0) continue;
    std::string read(16, '\0');
    // ReadAt returns the number of bytes it read, so the 16-byte buffer shrinks to the 5 bytes of
    // "upper" or "lower" before the comparison.
    read.resize(file->ReadAt(0, reinterpret_cast<uint8_t*>(read.data()), read.size()));
    EXPECT_EQ(read, c.contents) << c.path;
  }

  EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\abc.TXT"), 0);
  EXPECT_TRUE(Lists(image.path(), "", "ABC.TXT"));
  std::unique_ptr<fat::FatFile> file;
  // With its own entry deleted, the lower-case name must not fall back to ABC.TXT.
  EXPECT_EQ(OpenDisketteFile(drives_, "A:\\abc.TXT", file), dos::kFileNotFound);
  ASSERT_EQ(OpenDisketteFile(drives_, "A:\\ABC.TXT", file), 0);
  EXPECT_EQ(file->Size(), 5u);
  ExpectClean(image.path());
}

TEST_F(DisketteWritesTest, ReadOnlyImageStaysUnchangedByteForByte) {
  FatImage image(dir_.File("p.img"), "KEEP", 1440);
  testing::FillSample(image);
  // The image loses its write permission, which the services treat as a write-protected diskette.
  chmod(image.path().c_str(), 0444);
  const std::string before = testing::ReadFileBytes(image.path());
  drives_.Map('A', {image.path()});
  // The two services report the same condition differently: the label write returns -1, the delete
  // a DOS error code.
  EXPECT_EQ(WriteVolumeLabel(drives_, "A:", "CHANGED    "), -1);
  EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\HELLO.TXT"), dos::kWriteProtected);
  EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\GAMES\\CHESS.EXE"), dos::kWriteProtected);
  EXPECT_TRUE(testing::ReadFileBytes(image.path()) == before);
  // Reading still works.
  EXPECT_EQ(std::string(TrimRight(Label())), "KEEP");
}

TEST_F(DisketteWritesTest, OpenDisketteFileReadsContents) {
  FatImage image(dir_.File("o.img"), "", 720);
  std::string big;
  for (int i = 0; i < 3000; ++i) big += static_cast<char>(i * 7);
  image.Directory("DOCS").File("DOCS/BIG.DAT", big).File("EMPTY.TXT", "").File("HID.DAT", "h");
  image.Attributes("HID.DAT", "+h +s");
  drives_.Map('A', {image.path()});
  std::unique_ptr<fat::FatFile> file;
  ASSERT_EQ(OpenDisketteFile(drives_, "A:\\DOCS\\BIG.DAT", file), 0);
  // The buffer is 10 bytes longer than the file, so the read must stop at the end of the file and
  // return 3000, not 3010.
  std::string read(big.size() + 10, '\0');
  EXPECT_EQ(file->ReadAt(0, reinterpret_cast<uint8_t*>(read.data()), read.size()), big.size());
  EXPECT_EQ(read.substr(0, big.size()), big);
  ASSERT_EQ(OpenDisketteFile(drives_, "A:\\EMPTY.TXT", file), 0);
  EXPECT_EQ(file->Size(), 0u);
  EXPECT_EQ(OpenDisketteFile(drives_, "A:\\HID.DAT", file), 0);
  // Opening a directory counts as a missing file, whereas deleting one is access denied.
  EXPECT_EQ(OpenDisketteFile(drives_, "A:\\DOCS", file), dos::kFileNotFound);
  EXPECT_EQ(OpenDisketteFile(drives_, "A:\\NOPE\\BIG.DAT", file), dos::kPathNotFound);
  // The pointer held HID.DAT after the open above, so a failed open must clear it and not leave
  // the earlier file in place.
  EXPECT_EQ(file, nullptr);
}

}  // namespace
}  // namespace qb
