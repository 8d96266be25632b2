/*
 * Checks how the layout of a FAT volume is worked out from its first sectors, and what is refused.
 * Images made by real formatters are read into memory, mounted as a FatVolume and compared with
 * known geometry and with the free space mdir reports. Hand-made sectors go straight to
 * ParseBootSector, together with a volume size, to reach limits no formatter would write. They all
 * start from one valid floppy sector, so a refusal can be traced to the field that was changed.
 */
#include "platform/fat/boot_sector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/little_endian.h"
#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"
#include "platform/fat/fat_volume.h"
#include "platform/host/io_error.h"

namespace qb::fat {
namespace {

using testing::FatImage;

// The volume works on a copy in memory, so the image file may be removed or rewritten while the
// volume is still in use.
std::shared_ptr<Storage> ImageStorage(const std::string& path) {
  const std::string bytes = testing::ReadFileBytes(path);
  return std::make_shared<MemoryStorage>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

class BootSectorTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::PrepareFatTools(); }
  testing::TempDir dir_;
};

// Every usual diskette size, from both formatters: the geometry of the table in formats.md and
// the free space mdir reports.
TEST_F(BootSectorTest, ReadsEveryDisketteFormat) {
  // The two 2880K rows differ in the root directory: 240 entries of 32 bytes take 15 sectors, 224
  // take 14. The cluster count is the same for both, so it alone would not tell the formatters
  // apart.
  const struct {
    int size_kb;
    FatImage::Tool tool;
    uint32_t clusters;
    uint32_t root_entries;
    uint8_t media;
  } cases[] = {
      {160, FatImage::Tool::kMformat, 313, 64, 0xFE},
      {180, FatImage::Tool::kMformat, 351, 64, 0xFC},
      {320, FatImage::Tool::kMformat, 315, 112, 0xFF},
      {360, FatImage::Tool::kMkfsFat, 354, 112, 0xFD},
      {720, FatImage::Tool::kMkfsFat, 713, 112, 0xF9},
      {1200, FatImage::Tool::kMkfsFat, 2371, 224, 0xF9},
      {1440, FatImage::Tool::kMkfsFat, 2847, 224, 0xF0},
      {2880, FatImage::Tool::kMformat, 2863, 240, 0xF0},
      {2880, FatImage::Tool::kMkfsFat, 2863, 224, 0xF0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size_kb);
    FatImage image(dir_.File("f.img"), "", c.size_kb, c.tool);
    // 3000 bytes need 6 sectors, so the free space compared below is that of a disk with clusters
    // in use, not of an empty one.
    image.File("X.TXT", std::string(3000, 'x'));
    FatVolume volume(ImageStorage(image.path()));
    EXPECT_EQ(volume.geometry().fat_bits, 12);
    EXPECT_EQ(volume.geometry().cluster_count, c.clusters);
    EXPECT_EQ(volume.geometry().root_entry_count, c.root_entries);
    EXPECT_EQ(volume.geometry().media, c.media);
    EXPECT_EQ(static_cast<int64_t>(volume.FreeBytes()), testing::MdirFreeBytes(image.path()));
    // Each round makes its image under the same name, so the old one has to go first.
    std::filesystem::remove(image.path());
  }
}

TEST_F(BootSectorTest, ReadsFat16Superfloppy) {
  const std::string path = dir_.File("h.img");
  // mkfs.fat counts in blocks of 1K, so 4096 makes 8192 sectors. With one sector per cluster, 8095
  // are left for data after 1 reserved sector, two FATs of 32 sectors and 32 root sectors.
  testing::RunOk({"mkfs.fat", "-C", "-F", "16", "-s", "1", "-n", "FAT16T", path, "4096"});
  FatVolume volume(ImageStorage(path));
  EXPECT_EQ(volume.geometry().fat_bits, 16);
  EXPECT_EQ(volume.geometry().cluster_count, 8095u);
  EXPECT_EQ(static_cast<int64_t>(volume.FreeBytes()), testing::MdirFreeBytes(path));
  EXPECT_EQ(volume.BootLabel(), "FAT16T     ");
}

// A 1.44M boot sector as mkfs.fat writes it, for hand-made variations.
std::vector<uint8_t> FloppyBootSector() {
  // The fields agree with each other: 1 reserved sector, 2 FATs of 9 and a root of 224 * 32 / 512
  // = 14 sectors put the data at sector 33, which leaves 2880 - 33 = 2847 clusters of one sector.
  // Tests below rely on these numbers.
  std::vector<uint8_t> boot(512, 0);
  boot[0] = 0xEB;
  boot[1] = 0x3C;
  boot[2] = 0x90;
  PutUint16(&boot[11], 512);
  boot[13] = 1;
  PutUint16(&boot[14], 1);
  boot[16] = 2;
  PutUint16(&boot[17], 224);
  PutUint16(&boot[19], 2880);
  boot[21] = 0xF0;
  PutUint16(&boot[22], 9);
  boot[38] = 0x29;
  boot[510] = 0x55;
  boot[511] = 0xAA;
  return boot;
}

constexpr uint64_t kFloppyBytes = 1474560;

TEST(ParseBootSector, RefusesEveryOutOfRuleField) {
  // Some values are wrong only in relation to the rest of the sector. 128 sectors of 512 bytes
  // make a 64K cluster; two FATs of 2000 sectors exceed the 2880 of the disk, as do 65535 root
  // entries of 32 bytes. One FAT sector holds 341 entries of 12 bits, too few for 2847 clusters,
  // and a total of 33 sectors ends where the data would begin. Clearing the 16-bit total leaves no
  // total, since the 32-bit one is already 0.
  const struct {
    const char* what;
    int offset;
    int width;  // 1, 2 or 4 bytes
    uint32_t value;
  } cases[] = {
      {"bytes per sector 0", 11, 2, 0},
      {"bytes per sector not a power of two", 11, 2, 768},
      {"bytes per sector 8192", 11, 2, 8192},
      {"sectors per cluster 0", 13, 1, 0},
      {"sectors per cluster 3", 13, 1, 3},
      {"cluster of 64K", 13, 1, 128},
      {"reserved sectors 0", 14, 2, 0},
      {"FAT count 0", 16, 1, 0},
      {"FATs past the end", 22, 2, 2000},
      {"root entries 0", 17, 2, 0},
      {"root past the end", 17, 2, 65535},
      {"both totals 0", 19, 2, 0},
      {"media byte 00", 21, 1, 0x00},
      {"FAT size 0 (FAT32 layout)", 22, 2, 0},
      {"FAT too small for the clusters", 22, 2, 1},
      {"data region empty", 19, 2, 33},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> boot = FloppyBootSector();
    if (c.width == 1) boot[c.offset] = static_cast<uint8_t>(c.value);
    if (c.width == 2) PutUint16(&boot[c.offset], static_cast<uint16_t>(c.value));
    EXPECT_FALSE(ParseBootSector(boot.data(), kFloppyBytes).has_value()) << c.what;
  }
  // The unchanged sector must pass, or the refusals above would prove nothing about the changed
  // fields.
  EXPECT_TRUE(ParseBootSector(FloppyBootSector().data(), kFloppyBytes).has_value());
  // The metadata of a truncated image must be there; missing clusters fail only when read.
  EXPECT_FALSE(ParseBootSector(FloppyBootSector().data(), 33 * 512 - 1).has_value());
  // 33 * 512 - 1 is one byte short of the metadata, while 40 sectors hold all of it and just 7 of
  // the 2847 clusters.
  EXPECT_TRUE(ParseBootSector(FloppyBootSector().data(), 40 * 512).has_value());
}

TEST(ParseBootSector, ChoosesTheFatTypeByClusterCountAlone) {
  // 1 reserved sector, 2 FATs of 256 sectors (room for 65536 FAT16 entries), 1 root sector:
  // data starts at sector 514.
  constexpr uint32_t kDataStart = 514;
  // The counts stand in pairs on both sides of a limit: 4084 is the last FAT12 count and 65524 the
  // last FAT16 one.
  const struct {
    uint32_t clusters;
    int bits;  // 0: refused (FAT32)
  } cases[] = {{4084, 12}, {4085, 16}, {65524, 16}, {65525, 0}};
  for (const auto& c : cases) {
    std::vector<uint8_t> boot = FloppyBootSector();
    PutUint16(&boot[17], 16);
    PutUint16(&boot[22], 256);
    // The total moves to the 32-bit field, which counts only when the 16-bit one is 0: 514 + 65524
    // = 66038 does not fit in 16 bits.
    PutUint16(&boot[19], 0);
    PutUint32(&boot[32], kDataStart + c.clusters);
    const std::optional<FatGeometry> g =
        ParseBootSector(boot.data(), uint64_t{kDataStart + c.clusters} * 512);
    if (c.bits == 0) {
      EXPECT_FALSE(g.has_value()) << c.clusters;
      continue;
    }
    ASSERT_TRUE(g.has_value()) << c.clusters;
    EXPECT_EQ(g->cluster_count, c.clusters);
    EXPECT_EQ(g->fat_bits, c.bits) << c.clusters;
  }
}

// DOS 1.x diskettes have no parameter block: the media byte in the FAT tells the format.
TEST_F(BootSectorTest, ReadsDiskettesWithoutParameterBlockByTheirMediaByte) {
  for (int size_kb : {160, 180, 320, 360}) {
    SCOPED_TRACE(size_kb);
    FatImage image(dir_.File("old.img"), "", size_kb, FatImage::Tool::kMformat);
    image.File("COMMAND.COM", std::string(1500, 'c'));
    std::string bytes = testing::ReadFileBytes(image.path());
    // Clears bytes 3 to 61, the formatter's name and the whole parameter block, but leaves the
    // jump before them. The signature at the end of the sector goes too.
    std::memset(&bytes[3], 0, 59);
    bytes[510] = bytes[511] = 0;
    testing::WriteFileBytes(image.path(), bytes);
    FatVolume volume(ImageStorage(image.path()));
    EXPECT_FALSE(volume.geometry().has_bpb);
    EXPECT_EQ(volume.BootLabel(), "");
    EXPECT_EQ(static_cast<int64_t>(volume.FreeBytes()), testing::MdirFreeBytes(image.path()));
    Directory root = volume.ReadDirectory(0);
    ASSERT_EQ(PackName(root.Entry(0).name11()), "COMMAND.COM");
    FatFile file = volume.OpenFile(root.Entry(0));
    std::string read(1500, '\0');
    // The read asks for 2000 bytes but must stop at the file's 1500, which is also all the buffer
    // holds. 1500 bytes span more than one cluster in each of these formats, so the FAT chain has
    // to be followed as well.
    EXPECT_EQ(file.ReadAt(0, reinterpret_cast<uint8_t*>(read.data()), 2000), 1500u);
    EXPECT_EQ(read, std::string(1500, 'c'));
    std::filesystem::remove(image.path());
  }
}

TEST(FatVolumeMount, RefusesWhatIsNoFatVolume) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"one sector", std::vector<uint8_t>(512, 0)},
      {"zeros", std::vector<uint8_t>(kFloppyBytes, 0)},
      {"media byte of an ambiguous format",
       [] {
         // Byte 512 is the start of the first FAT when one sector is reserved. 0xF0 belongs to
         // both 1.44M and 2.88M in the table above, so it cannot settle the format.
         std::vector<uint8_t> b(kFloppyBytes, 0);
         b[512] = 0xF0, b[513] = 0xFF, b[514] = 0xFF;
         return b;
       }()},
      {"160K media byte on a 1.44M volume",
       [] {
         std::vector<uint8_t> b(kFloppyBytes, 0);
         b[512] = 0xFE, b[513] = 0xFF, b[514] = 0xFF;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    try {
      FatVolume volume(std::make_shared<MemoryStorage>(c.bytes));
      // Only a DosError is caught; an exception of another type leaves the loop and fails the
      // test.
      ADD_FAILURE() << c.what << " mounted";
    } catch (const DosError& e) {
      EXPECT_EQ(e.dos_error(), dos::kGeneralFailure) << c.what;
    }
  }
}

}  // namespace
}  // namespace qb::fat
