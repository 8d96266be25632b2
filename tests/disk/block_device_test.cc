// A diskette on a block device, as a USB floppy drive is: a loop device stands in for
// /dev/sdX. Skipped where loop devices cannot be set up (not root, no loop support).
#include <gtest/gtest.h>

#include "base/text.h"
#include "disk/disk_services.h"
#include "disk/diskette_files.h"
#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"

namespace qb {
namespace {

using testing::FatImage;

// A loop device over an image file, detached when it goes.
class LoopDevice {
 public:
  LoopDevice(const std::string& image, bool read_only) {
    std::vector<std::string> argv = {"losetup", "--find", "--show"};
    if (read_only) argv.push_back("--read-only");
    argv.push_back(image);
    const testing::CommandResult r = testing::Run(argv);
    if (r.status == 0) device_ = std::string(Trim(r.output.substr(0, r.output.find('\n'))));
  }
  ~LoopDevice() { Detach(); }
  void Detach() {
    if (!device_.empty()) testing::Run({"losetup", "--detach", device_});
    device_.clear();
  }
  const std::string& device() const { return device_; }

 private:
  std::string device_;
};

std::string Label(fat::DriveRegistry& drives) {
  std::string label(11, ' ');
  int length = 0;
  if (ReadVolumeLabel(drives, "A:", label, length) != 0) return "(none)";
  return std::string(TrimRight(label));
}

TEST(BlockDeviceTest, ReadsAndWritesADisketteOnADevice) {
  testing::TempDir dir;
  FatImage image(dir.File("usb.img"), "FLOPPY", 1440);
  testing::FillSample(image);
  LoopDevice loop(image.path(), /*read_only=*/false);
  if (loop.device().empty()) GTEST_SKIP() << "no loop device here";

  fat::DriveRegistry drives;
  drives.UseMap({});
  drives.Map('A', {loop.device()});
  EXPECT_EQ(Label(drives), "FLOPPY");
  SearchBuffer found;
  ASSERT_EQ(FindFirst(drives, found, "A:\\HELLO.TXT", 0), 0);
  EXPECT_EQ(std::string(TrimRight(FoundName(found))), "HELLO.TXT");

  ASSERT_EQ(WriteVolumeLabel(drives, "A:", "RENAMED    "), 0);
  EXPECT_EQ(Label(drives), "RENAMED");
  ASSERT_EQ(DeleteDisketteFile(drives, "A:\\HELLO.TXT"), 0);
  loop.Detach();  // the image now holds what the device was given
  EXPECT_EQ(testing::MlabelShows(image.path()), "RENAMED");
  for (const testing::MdirLine& line : testing::MdirEntries(image.path(), "")) {
    EXPECT_NE(line.name, "HELLO.TXT");
  }
  EXPECT_EQ(testing::FsckCheck(image.path()).status, 0);
}

TEST(BlockDeviceTest, AReadOnlyDeviceIsWriteProtected) {
  testing::TempDir dir;
  FatImage image(dir.File("ro.img"), "LOCKED", 720);
  testing::FillSample(image);
  const std::string before = testing::ReadFileBytes(image.path());
  LoopDevice loop(image.path(), /*read_only=*/true);
  if (loop.device().empty()) GTEST_SKIP() << "no loop device here";

  fat::DriveRegistry drives;
  drives.UseMap({});
  drives.Map('A', {loop.device()});
  EXPECT_EQ(Label(drives), "LOCKED");
  EXPECT_EQ(WriteVolumeLabel(drives, "A:", "NEWNAME    "), -1);  // its only failure value
  EXPECT_EQ(DeleteDisketteFile(drives, "A:\\HELLO.TXT"), dos::kWriteProtected);
  EXPECT_EQ(testing::ReadFileBytes(image.path()), before);
}

}  // namespace
}  // namespace qb
