/*
 * Checks the sentences that say why a drive letter cannot be read. The first test maps letters to
 * a missing file, a good image, junk bytes and folders of images, hands the map to a DriveRegistry
 * and compares the whole text for each letter. The other two cover the wording for device errors
 * and the origin kept with a mapping, which the sentences quote. The checks on drive E: depend on
 * the DiskettePlaced calls made before them.
 */
#include "platform/fat/drive_status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "fat/fat_fixture.h"

namespace qb::fat {
namespace {

using testing::FatImage;

class DriveStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    drives_.UseMap({});
  }
  testing::TempDir dir_;
  DriveRegistry drives_;
};

// Each reason a drive is not ready, with what the letter is mapped to and where that was said.
TEST_F(DriveStatusTest, SaysWhatTheDriveIsMappedToAndWhyItCannotBeRead) {
  FatImage good(dir_.File("good.img"), "GOOD", 360);
  // This file exists but holds no volume, unlike fd0 below, which is never created.
  testing::WriteFileBytes(dir_.File("junk.img"), std::string(100000, 'j'));
  const std::filesystem::path box = dir_.path() / "box";
  std::filesystem::create_directory(box);
  // The good image is named 1.img and the junk 2.img because the checks on E: expect them to go
  // into the drive in that order.
  std::filesystem::copy_file(good.path(), box / "1.img");
  std::filesystem::copy_file(dir_.File("junk.img"), box / "2.img");
  std::filesystem::create_directory(dir_.path() / "none");

  DriveMap map;
  ApplyMtoolsConfig("drive a: file=\"" + dir_.File("fd0") + "\"\n", map, "/etc/mtools.conf");
  // The index is the letter counted from A, so 1 is B:. Index 2 stays empty, which makes C: the
  // unmapped drive.
  map[1] = DriveSource{good.path(), 0, "QUILLBOX_DRIVE_B"};
  map[3] = DriveSource{dir_.File("junk.img"), 0, "QUILLBOX_DRIVE_D"};
  map[4] = DriveSource{box.string(), 0, "QUILLBOX_DRIVE_E"};
  map[5] = DriveSource{(dir_.path() / "none").string(), 0, "QUILLBOX_DRIVE_F"};
  drives_.UseMap(map);

  EXPECT_EQ(DriveProblemText(drives_, 'A'), "Drive A: is mapped to " + dir_.File("fd0") +
                                                " (in /etc/mtools.conf), which does not exist.");
  // An empty text means the drive can be read; the letter may be in lower case.
  EXPECT_EQ(DriveProblemText(drives_, 'b'), "");
  EXPECT_EQ(DriveProblemText(drives_, 'C'),
            "Drive C: is not mapped to a diskette: set QUILLBOX_DRIVE_C or give it a drive line "
            "in the mtools map.");
  EXPECT_EQ(DriveProblemText(drives_, 'D'),
            "Drive D: is mapped to " + dir_.File("junk.img") +
                " (QUILLBOX_DRIVE_D), which holds no FAT12 or FAT16 volume.");
  const std::string changer =
      "Drive E: is the folder of images " + box.string() + " (QUILLBOX_DRIVE_E)";
  EXPECT_EQ(DriveProblemText(drives_, 'E'),
            changer +
                ", and none of its 2 images is in the drive: OK at the next prompt puts in the "
                "first.");
  // Each call puts in the next image: the first brings 1.img, which mounts, and the second 2.img,
  // which does not.
  drives_.DiskettePlaced("E:");
  EXPECT_EQ(DriveProblemText(drives_, 'E'), "");
  drives_.DiskettePlaced("E:");
  EXPECT_EQ(DriveProblemText(drives_, 'E'), changer + "; its image " + (box / "2.img").string() +
                                                " holds no FAT12 or FAT16 volume.");
  EXPECT_EQ(DriveProblemText(drives_, 'F'),
            "Drive F: is the folder of images " + (dir_.path() / "none").string() +
                " (QUILLBOX_DRIVE_F), which holds no images (.img .ima .dsk .vfd .flp).");
}

// The reasons a device gives that no image here can: a drive without a diskette, a device
// node with no device behind it, a failing read.
TEST(MountFailureText, NamesTheDevicesOwnReasons) {
  // Three of these four errors carry kDriveNotReady, so the DOS code alone cannot choose the
  // wording: ENOMEDIUM, ENXIO and no errno lead to three different texts.
  EXPECT_EQ(MountFailureText(DosError("/dev/sdb: no medium", dos::kDriveNotReady, ENOMEDIUM)),
            "holds no diskette");
  EXPECT_EQ(MountFailureText(DosError("/dev/fd0", dos::kDriveNotReady, ENXIO)),
            "is a device that is not there");
  EXPECT_EQ(MountFailureText(DosError("read", dos::kReadFault, EIO)),
            "cannot be read: Input/output error");
  EXPECT_EQ(MountFailureText(DosError("/x: a folder", dos::kDriveNotReady)),
            "is neither a diskette image nor a drive");
}

// The mapping names where it was found: the variable, or the mtools file.
TEST(DriveMapOrigin, IsTheVariableOrTheFile) {
  // Answers in place of the environment, with null for a variable that is not set.
  const DriveMap map = LoadDriveMap([](const char* name) -> const char* {
    return std::string(name) == "QUILLBOX_DRIVE_C" ? "/c.img" : nullptr;
  });
  ASSERT_TRUE(map[2].has_value());
  EXPECT_EQ(map[2]->origin, "QUILLBOX_DRIVE_C");
  DriveMap from_file;
  ApplyMtoolsConfig("drive a: file=\"/a.img\"\n", from_file, "/home/me/.mtoolsrc");
  EXPECT_EQ(from_file[0]->origin, "/home/me/.mtoolsrc");
}

}  // namespace
}  // namespace qb::fat
