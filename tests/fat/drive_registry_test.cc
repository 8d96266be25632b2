/*
 * Follows a drive letter from its configuration to a mounted volume. Config text and environment
 * variables are merged into a DriveMap, whose index is the letter's distance from A, and a
 * DriveRegistry mounts what the map or a single Map call names. The source may be one image or a
 * folder that acts as a disk changer, where DiskettePlaced moves to the next image and LoadedImage
 * and Mount see the result. The later tests set file times by hand, because the registry keeps
 * listings and images that look unchanged.
 */
#include "platform/fat/drive_registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>

#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"
#include "platform/host/io_error.h"
#include "support/fifo_guard.h"

namespace qb::fat {
namespace {

using testing::FatImage;

// Returns 0 when the mount worked, else the DOS number of the error, so that a test can compare
// both outcomes in one line. The mounted volume is dropped at once.
int MountError(DriveRegistry& drives, char letter, bool for_writing = false) {
  try {
    drives.Mount(letter, for_writing);
    return 0;
  } catch (const DosError& e) {
    return e.dos_error();
  }
}

TEST(MtoolsConfig, ReadsDrivesFilesAndOffsets) {
  DriveMap map;
  // The text mixes the forms the parser must accept: upper and lower case, both kinds of quotes, a
  // blank inside a name, a comment after a value, fields on the lines after their drive, and a
  // hexadecimal offset (0x200 is 512). Settings that are no part of a source, such as exclusive
  // and partition, leave the file and offset as written.
  ApplyMtoolsConfig(R"(# a comment line
mtools_skip_check=1
drive a: file="/dev/fd0" exclusive
drive b: file="/images/with space.img" offset=4096   # trailing comment
DRIVE C:
  file = '/c.img'
  offset = 0x200
drive z: file="/z.img"
drive m: file="/var/lib/dosemu/hdimage.first" partition=1 offset=128
drive e: exclusive
)",
                    map);
  EXPECT_EQ(map[0], (DriveSource{"/dev/fd0", 0}));
  EXPECT_EQ(map[1], (DriveSource{"/images/with space.img", 4096}));
  EXPECT_EQ(map[2], (DriveSource{"/c.img", 512}));
  EXPECT_EQ(map[12], (DriveSource{"/var/lib/dosemu/hdimage.first", 128}));
  EXPECT_FALSE(map[4].has_value()) << "a drive without file= is no drive";
  // D is not named in the text at all, so its entry stays empty.
  EXPECT_FALSE(map[3].has_value());

  // A later file replaces a drive; drive+ adds to it.
  ApplyMtoolsConfig("drive a: file=\"/a.img\"\ndrive+ b: offset=0\n", map);
  EXPECT_EQ(map[0], (DriveSource{"/a.img", 0}));
  // Only the offset changes, from 4096 to 0; the file comes from the first text. A plain drive
  // line, as for A, would have dropped it.
  EXPECT_EQ(map[1], (DriveSource{"/images/with space.img", 0}));
}

TEST(MtoolsConfig, EnvironmentComesLastAndWins) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File(".mtoolsrc"),
                          "drive a: file=\"/home-a.img\"\n"
                          "drive b: file=\"/home-b.img\"\n");
  testing::WriteFileBytes(dir.File("rc"), "drive b: file=\"/rc-b.img\" offset=1024\n");
  const std::map<std::string, std::string> env = {{"HOME", dir.path().string()},
                                                  {"MTOOLSRC", dir.File("rc")},
                                                  {"QUILLBOX_DRIVE_C", "/env-c.img"},
                                                  {"QUILLBOX_DRIVE_A", "/env-a.img"},
                                                  {"QUILLBOX_DRIVE_D", ""}};
  // Stands in for getenv: an unset name gives nullptr, and the pointers returned stay valid
  // because env outlives the call.
  const DriveMap map = LoadDriveMap([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  // A is set in the home file and in the environment, B in the home file and in the file MTOOLSRC
  // names, and C in the environment alone. In each case the later source wins.
  EXPECT_EQ(map[0], (DriveSource{"/env-a.img", 0}));
  EXPECT_EQ(map[1], (DriveSource{"/rc-b.img", 1024}));
  EXPECT_EQ(map[2], (DriveSource{"/env-c.img", 0}));
}

// Map files that are no plain files map nothing and are never waited on.
TEST(MtoolsConfig, MapFilesThatAreNoFilesMapNothing) {
  testing::TempDir dir;
  // A folder takes the place of the home file and a FIFO that of the MTOOLSRC file.
  ASSERT_EQ(mkdir(dir.File(".mtoolsrc").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("rc").c_str(), 0600), 0);
  const std::map<std::string, std::string> env = {{"HOME", dir.path().string()},
                                                  {"MTOOLSRC", dir.File("rc")},
                                                  {"QUILLBOX_DRIVE_A", "/env-a.img"}};
  // The guard has to be in place before the map is loaded, since a plain open of a FIFO for
  // reading blocks until a writer comes and would hang the test.
  testing::FifoGuard guard(dir.File("rc"));
  const DriveMap map = LoadDriveMap([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_TRUE(guard.Returned()) << "the drive map waited for a writer";
  // The two unusable files must not stop the environment from being read after them.
  EXPECT_EQ(map[0], (DriveSource{"/env-a.img", 0}));
}

class DriveRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    // Starts from an explicit empty map, so a letter is mapped only when the test itself maps it.
    drives_.UseMap({});
  }
  testing::TempDir dir_;
  DriveRegistry drives_;
};

TEST_F(DriveRegistryTest, ReportsUnmappedMissingAndProtectedDrives) {
  FatImage image(dir_.File("a.img"), "DISK", 1440);
  drives_.Map('A', {image.path()});
  drives_.Map('b', {dir_.File("missing.img")});
  EXPECT_EQ(MountError(drives_, 'a'), 0);
  EXPECT_EQ(MountError(drives_, 'A', true), 0);
  // A mapped drive whose image is missing is not ready, while a letter without a mapping, or a
  // character that is no letter, is an invalid drive.
  EXPECT_EQ(MountError(drives_, 'B'), dos::kDriveNotReady);
  EXPECT_EQ(MountError(drives_, 'C'), dos::kInvalidDrive);
  EXPECT_EQ(MountError(drives_, 'Q'), dos::kInvalidDrive);
  EXPECT_EQ(MountError(drives_, '1'), dos::kInvalidDrive);
  // Read-only permissions refuse just the mount for writing; reading goes on as before.
  chmod(image.path().c_str(), 0444);
  EXPECT_EQ(MountError(drives_, 'A'), 0);
  EXPECT_EQ(MountError(drives_, 'A', true), dos::kWriteProtected);
  // The file exists and can be read but holds no FAT volume, which is a different error from a
  // missing image.
  testing::WriteFileBytes(dir_.File("junk.img"), std::string(100000, 'j'));
  drives_.Map('D', {dir_.File("junk.img")});
  EXPECT_EQ(MountError(drives_, 'D'), dos::kGeneralFailure);
}

// The DOS number and the host's errno are two fields: a missing image is drive not ready
// because stat said ENOENT; an unmapped letter involves no host call at all.
TEST_F(DriveRegistryTest, MountFailuresKeepTheDosNumberAndTheErrnoApart) {
  drives_.Map('B', {dir_.File("missing.img")});
  const struct {
    char letter;
    int dos_error;
    int error_number;
  } cases[] = {{'B', dos::kDriveNotReady, ENOENT}, {'C', dos::kInvalidDrive, 0}};
  for (const auto& c : cases) {
    try {
      drives_.Mount(c.letter, false);
      ADD_FAILURE() << c.letter << ": mounted";
    } catch (const DosError& e) {
      EXPECT_EQ(e.dos_error(), c.dos_error) << c.letter;
      EXPECT_EQ(e.error_number(), c.error_number) << c.letter;
    }
  }
}

TEST_F(DriveRegistryTest, HonoursTheOffsetOfTheDriveMap) {
  FatImage image(dir_.File("inner.img"), "INNER", 360);
  // The first 4096 bytes are zeros, so the label can be found only if the boot sector is read from
  // the offset.
  const std::string wrapped = std::string(4096, '\0') + testing::ReadFileBytes(image.path());
  testing::WriteFileBytes(dir_.File("outer.bin"), wrapped);
  DriveMap map;
  ApplyMtoolsConfig("drive b: file=\"" + dir_.File("outer.bin") + "\" offset=4096\n", map);
  drives_.UseMap(map);
  EXPECT_EQ(drives_.Mount('B', false)->BootLabel(), "INNER      ");
}

TEST_F(DriveRegistryTest, ChangerLoadsEachImageInNameOrderThenEmptiesThenStartsAgain) {
  const std::filesystem::path box = dir_.path() / "box";
  std::filesystem::create_directory(box);
  // The files are created out of order, with extensions in mixed case, so the sequence seen below
  // must come from sorting and not from the order of creation.
  for (const char* name : {"b.IMG", "a.img", "c.Dsk", "d.vfd", "e.FLP", "f.ima"}) {
    std::filesystem::copy_file(
        FatImage(dir_.File("src.img"), "", 160, FatImage::Tool::kMformat).path(), box / name);
    std::filesystem::remove(dir_.File("src.img"));
  }
  // Neither the text file nor the folder with an image's extension may turn up in the sequence.
  testing::WriteFileBytes((box / "notes.txt").string(), "not an image");
  std::filesystem::create_directory(box / "sub.img");
  drives_.Map('A', {box.string()});
  // Mapping a folder loads nothing. Until the first diskette is placed the drive is mapped but not
  // ready.
  EXPECT_EQ(drives_.LoadedImage('A'), "");
  EXPECT_EQ(MountError(drives_, 'A'), dos::kDriveNotReady);
  std::vector<std::string> seen;
  // Eight diskettes cover a full turn: six images, one empty drive, then the first image again.
  for (int i = 0; i < 8; ++i) {
    drives_.DiskettePlaced("A:");
    const std::string loaded = drives_.LoadedImage('A');
    seen.push_back(loaded.empty() ? "" : std::filesystem::path(loaded).filename().string());
    // Mount has to agree with LoadedImage at each step, the empty one included.
    EXPECT_EQ(MountError(drives_, 'A'), loaded.empty() ? dos::kDriveNotReady : 0);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.img", "b.IMG", "c.Dsk", "d.vfd", "e.FLP", "f.ima",
                                            "", "a.img"}));
  // A new diskette starts at its root; a drive that is no changer keeps what it holds.
  drives_.SetCurrentDirectory('A', "GAMES");
  drives_.DiskettePlaced("a");
  EXPECT_EQ(drives_.CurrentDirectory('A'), "");
  FatImage single(dir_.File("single.img"), "", 720);
  drives_.Map('B', {single.path()});
  drives_.DiskettePlaced("B:");
  EXPECT_EQ(drives_.LoadedImage('B'), single.path());
}

// A link to an image is an image of the box; a FIFO or a broken link of an image's name is not.
TEST_F(DriveRegistryTest, ChangerTakesLinksToImagesAndSkipsWhatIsNoFile) {
  const std::filesystem::path box = dir_.path() / "box";
  std::filesystem::create_directory(box);
  FatImage image(dir_.File("kept.img"), "", 160, FatImage::Tool::kMformat);
  std::filesystem::create_symlink(image.path(), box / "b.img");
  std::filesystem::create_symlink(dir_.File("missing.img"), box / "c.img");
  // The FIFO sorts before both links, so it would be loaded first if it were not skipped.
  ASSERT_EQ(mkfifo((box / "a.img").c_str(), 0600), 0);
  drives_.Map('A', {box.string()});
  drives_.DiskettePlaced("A:");
  // The path reported is that of the link in the box, not of the image it points to.
  EXPECT_EQ(drives_.LoadedImage('A'), (box / "b.img").string());
  EXPECT_EQ(MountError(drives_, 'A'), 0);
  drives_.DiskettePlaced("A:");
  // After b.img only the broken link is left, so the drive empties instead of trying c.img.
  EXPECT_EQ(drives_.LoadedImage('A'), "");
}

// The changer keeps its folder's listing while the folder is unchanged; a file added or
// removed there since (which moves the folder's times) is seen at the next diskette.
TEST_F(DriveRegistryTest, ChangerSeesImagesAddedAndRemovedAfterItListedTheFolder) {
  const std::filesystem::path box = dir_.path() / "box";
  std::filesystem::create_directory(box);
  const std::string image =
      FatImage(dir_.File("src.img"), "", 160, FatImage::Tool::kMformat).path();
  std::filesystem::copy_file(image, box / "b.img");
  // An hour old, so that the listing is kept.
  const timespec old_times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  // The times are set after the copy, because adding a file to the folder would move them again.
  ASSERT_EQ(utimensat(AT_FDCWD, box.c_str(), old_times, 0), 0);
  drives_.Map('A', {box.string()});
  // Places the next diskette and gives the name of its image, or an empty string when the changer
  // has run out.
  const auto next = [&] {
    drives_.DiskettePlaced("A:");
    return std::filesystem::path(drives_.LoadedImage('A')).filename().string();
  };
  EXPECT_EQ(next(), "b.img");
  std::filesystem::copy_file(image, box / "c.img");
  // The new file is picked up in the middle of the turn: the changer goes on after b.img instead
  // of starting again.
  EXPECT_EQ(next(), "c.img");
  EXPECT_EQ(drives_.ChangerImageCount('A'), 2);
  std::filesystem::remove(box / "b.img");
  // Setting the folder's times back must not hide the removal; the count below drops from 2 to 1
  // without a new diskette.
  ASSERT_EQ(utimensat(AT_FDCWD, box.c_str(), old_times, 0), 0);
  EXPECT_EQ(drives_.ChangerImageCount('A'), 1);
  // c.img was the loaded image and nothing follows it, so the drive empties first. The next turn
  // starts at c.img, now the first one in the folder.
  EXPECT_EQ(next(), "");
  EXPECT_EQ(next(), "c.img");
}

// An image mounted for reading is read once while it is unchanged; a change to it since (its
// size or times move) is seen at the next mount, and a mount for writing is always fresh.
TEST_F(DriveRegistryTest, AnImageChangedSinceItWasMountedIsReadAgain) {
  FatImage image(dir_.File("a.img"), "FIRST", 720);
  const timespec old_times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  // An image changed a moment ago is not yet old enough to be kept, so its times are moved back an
  // hour before the first mount.
  ASSERT_EQ(utimensat(AT_FDCWD, image.path().c_str(), old_times, 0), 0);
  drives_.Map('A', {image.path()});
  // Mounts anew at each call, so each label shows what the registry would hand out at that moment.
  // Labels come back padded with blanks to 11 characters.
  const auto label = [&] { return drives_.Mount('A', false)->BootLabel(); };
  EXPECT_EQ(label(), "FIRST      ");
  EXPECT_EQ(label(), "FIRST      ");
  image.Label("SECOND");
  EXPECT_EQ(label(), "SECOND     ");
  // Kept again once it is old; then changed and put back to the same times, which only its
  // change time tells.
  ASSERT_EQ(utimensat(AT_FDCWD, image.path().c_str(), old_times, 0), 0);
  EXPECT_EQ(label(), "SECOND     ");
  image.Label("THIRD");
  ASSERT_EQ(utimensat(AT_FDCWD, image.path().c_str(), old_times, 0), 0);
  EXPECT_EQ(label(), "THIRD      ");
  // The mount for writing must find the latest label too, not one from an earlier state of the
  // image.
  EXPECT_EQ(drives_.Mount('A', true)->BootLabel(), "THIRD      ");
}

TEST_F(DriveRegistryTest, EmptyFolderIsAnEmptyChanger) {
  std::filesystem::create_directory(dir_.path() / "none");
  drives_.Map('A', {(dir_.path() / "none").string()});
  // Placing a diskette from an empty folder must neither fail nor load anything, and the drive
  // counts as mapped all the same.
  drives_.DiskettePlaced("A:");
  EXPECT_EQ(MountError(drives_, 'A'), dos::kDriveNotReady);
  EXPECT_TRUE(drives_.IsMapped('A'));
}

}  // namespace
}  // namespace qb::fat
