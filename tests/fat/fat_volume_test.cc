/*
 * Checks how a FatVolume reads files, directories and labels, and how it refuses what it cannot
 * do. Most tests build an image with the real tools, load its bytes, sometimes patch them, and
 * mount them from memory, so the image file itself stays as the tools left it. SlotOf turns a name
 * into the slot that OpenFile, DeleteFile and the patches need. Damage is expected to end in an
 * exception or a flag on the directory, and a refused write in a DOS error code.
 */
#include "platform/fat/fat_volume.h"

#include <gtest/gtest.h>

#include "base/little_endian.h"
#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"
#include "platform/host/io_error.h"

namespace qb::fat {
namespace {

using testing::FatImage;

class FatVolumeTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::PrepareFatTools(); }

  // The image's bytes, to patch and mount from memory.
  std::vector<uint8_t> Bytes(const FatImage& image) {
    const std::string bytes = testing::ReadFileBytes(image.path());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  static FatVolume Mount(const std::vector<uint8_t>& bytes) {
    return FatVolume(std::make_shared<MemoryStorage>(bytes));
  }
  // The slot of `name` in `dir`.
  static size_t SlotOf(const Directory& dir, const std::string& name) {
    // The walk ends at the end mark, since slots after it are not entries. IsShortEntry passes
    // over the slots that do not hold an 8.3 name.
    for (size_t s = 0; s < dir.SlotCount() && !dir.Entry(s).IsEnd(); ++s) {
      if (dir.Entry(s).IsShortEntry() && PackName(dir.Entry(s).name11()) == name) return s;
    }
    ADD_FAILURE() << name << " not found";
    // The failure above does not stop the test, so the caller goes on with slot 0.
    return 0;
  }
  // Sets a FAT12 entry in both copies of a 1.44M image.
  static void SetFat12(std::vector<uint8_t>& bytes, uint32_t cluster, uint32_t value) {
    // The first FAT follows the 512-byte boot sector and is 9 sectors long, so the second starts
    // at 512 + 4608 = 5120.
    for (uint64_t fat : {512u, 512u + 9 * 512}) {
      FatTable table(12, 2848,
                     std::vector<uint8_t>(bytes.begin() + fat, bytes.begin() + fat + 4608));
      table.Set(cluster, value);
      std::copy(table.bytes().begin(), table.bytes().end(), bytes.begin() + fat);
    }
  }
  // A read shorter than `piece` marks the end of the file; a file that is an exact multiple of it
  // takes one more read, which returns 0. `piece` must not be 0, or the loop would not end.
  static std::string ReadAll(FatFile& file, size_t piece) {
    std::string out;
    std::vector<uint8_t> buffer(piece);
    for (uint64_t at = 0;; at += piece) {
      const size_t n = file.ReadAt(at, buffer.data(), piece);
      out.append(buffer.begin(), buffer.begin() + n);
      if (n < piece) return out;
    }
  }

  testing::TempDir dir_;
};

TEST_F(FatVolumeTest, ReadsFragmentedFilesInAnyPieces) {
  std::string text;
  // 10 numbers of two characters with the comma, 90 of three and 600 of four give 2690 bytes, or
  // three clusters. B's single cluster cannot hold them, so the chain has to jump over C.
  for (int i = 0; i < 700; ++i) text += std::to_string(i) + ",";
  FatImage image(dir_.File("f.img"), "", 720);  // 1024-byte clusters
  image.File("A.BIN", std::string(3000, 'a')).File("B.BIN", "b").File("C.BIN", "c");
  image.Delete("B.BIN").File("D.TXT", text);  // D.TXT starts in B's old cluster
  FatVolume volume = Mount(Bytes(image));
  Directory root = volume.ReadDirectory(0);
  FatFile file = volume.OpenFile(root.Entry(SlotOf(root, "D.TXT")));
  EXPECT_EQ(file.Size(), text.size());
  // The sizes cover single bytes, just under a sector, exactly a cluster, reads that begin and end
  // inside clusters, and one read longer than the file.
  for (size_t piece : {1u, 511u, 1024u, 1500u, 100000u}) {
    EXPECT_EQ(ReadAll(file, piece), text) << piece;
  }
  uint8_t byte = 0;
  EXPECT_EQ(file.ReadAt(text.size(), &byte, 1), 0u);
  // Only one byte is left before the end, so only one is stored, which is all `byte` has room for.
  EXPECT_EQ(file.ReadAt(text.size() - 1, &byte, 5), 1u);
}

// Storage that counts the bytes read through it.
class CountingStorage : public MemoryStorage {
 public:
  using MemoryStorage::MemoryStorage;
  void Read(uint64_t position, uint8_t* out, size_t count) override {
    // Counts what is asked for, before the read is carried out.
    bytes_read += count;
    MemoryStorage::Read(position, out, count);
  }
  uint64_t bytes_read = 0;
};

// A volume mounted for reading reads each directory once, for itself and its copies; one that
// may be written reads it each time, so that it sees its own writes.
TEST_F(FatVolumeTest, ADirectoryIsReadOnceWhileTheVolumeIsReadOnly) {
  FatImage image(dir_.File("d.img"), "", 1440);
  image.Directory("SUB").File("SUB/A.TXT", "a");
  for (const bool read_only : {true, false}) {
    SCOPED_TRACE(read_only ? "read-only" : "writable");
    auto storage = std::make_shared<CountingStorage>(Bytes(image), read_only);
    FatVolume volume(storage);
    // Mounting reads from the storage too; taking this figure off leaves the directory reads
    // alone.
    const uint64_t mounted = storage->bytes_read;
    const Directory root = volume.ReadDirectory(0);
    const uint32_t sub = root.Entry(SlotOf(root, "SUB")).first_cluster();
    volume.ReadDirectory(sub);
    const uint64_t once = storage->bytes_read - mounted;
    // The root has 224 entries of 32 bytes, 7168 in all, and SUB one cluster of 512: 7680 bytes.
    // The sum leaves no room for reading the FAT again after mounting.
    EXPECT_EQ(once, 224 * 32 + 512u);
    // Copied after both directories were read, so a read-only copy must find the root already
    // there.
    FatVolume copy = volume;
    EXPECT_EQ(SlotOf(copy.ReadDirectory(0), "SUB"), SlotOf(root, "SUB"));
    // Slots 0 and 1 of a subdirectory are "." and "..".
    EXPECT_EQ(SlotOf(volume.ReadDirectory(sub), "A.TXT"), 2u);
    // The two lookups above read the root and SUB once more when the volume is writable, 15360
    // bytes in all, and nothing when it is read-only.
    EXPECT_EQ(storage->bytes_read - mounted, read_only ? once : 2 * once);
  }
}

TEST_F(FatVolumeTest, ReadsLabelFromRootAndBootSector) {
  FatImage image(dir_.File("l.img"), "BOOTLBL", 1440);
  image.File("X.TXT", "x").Label("ROOTLBL");
  FatVolume volume = Mount(Bytes(image));
  const Directory root = volume.ReadDirectory(0);
  const std::optional<size_t> slot = FatVolume::FindLabel(root);
  ASSERT_TRUE(slot.has_value());
  // A label is 11 bytes padded with spaces and has no terminator, so the length must be given.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(root.Entry(*slot).name11()), 11),
            "ROOTLBL    ");
  // mlabel has changed the boot sector along with the root entry, so BOOTLBL is gone from both.
  EXPECT_EQ(volume.BootLabel(), "ROOTLBL    ");
  // mkfs.fat without a label writes no root entry.
  FatImage bare(dir_.File("n.img"), "", 1440);
  FatVolume none = Mount(Bytes(bare));
  EXPECT_FALSE(FatVolume::FindLabel(none.ReadDirectory(0)).has_value());
  // The boot sector's filler text comes back as it stands, not as an empty label.
  EXPECT_EQ(none.BootLabel(), "NO NAME    ");
}

TEST_F(FatVolumeTest, DamagedChainsEndInErrorsNotHangs) {
  FatImage image(dir_.File("d.img"), "", 1440);
  image.File("BIG.BIN", std::string(5000, 'b')).Directory("SUB").File("SUB/IN.TXT", "in");
  std::vector<uint8_t> bytes = Bytes(image);
  // Slots found in this undamaged root also serve for the patched copies below, because the
  // patches move no entries.
  const Directory root = Mount(bytes).ReadDirectory(0);
  const uint32_t big = root.Entry(SlotOf(root, "BIG.BIN")).first_cluster();
  const size_t sub_slot = SlotOf(root, "SUB");
  const uint32_t sub = root.Entry(sub_slot).first_cluster();

  // A cycle in the file's chain after its fifth cluster: the first 2560 bytes read, then 31.
  std::vector<uint8_t> looped = bytes;
  // BIG.BIN has ten clusters of 512 bytes. Its fifth now leads back to its second, so 5 * 512 =
  // 2560 bytes can be read before the cycle.
  SetFat12(looped, big + 4, big + 1);
  FatVolume volume = Mount(looped);
  FatFile file = volume.OpenFile(volume.ReadDirectory(0).Entry(SlotOf(root, "BIG.BIN")));
  std::vector<uint8_t> buffer(5000);
  EXPECT_EQ(file.ReadAt(0, buffer.data(), 2560), 2560u);
  try {
    file.ReadAt(0, buffer.data(), 5000);
    ADD_FAILURE() << "read through a cycle";
  } catch (const DosError& e) {
    EXPECT_EQ(e.dos_error(), dos::kGeneralFailure);
  }

  // A subdirectory whose chain points to itself: its cluster is read once, marked damaged.
  std::vector<uint8_t> self = bytes;
  SetFat12(self, sub, sub);
  const Directory dir = Mount(self).ReadDirectory(sub);
  // A damaged directory is returned with a flag instead of an exception, so the entries that were
  // read remain usable.
  EXPECT_TRUE(dir.damaged);
  EXPECT_EQ(dir.SlotCount(), 512u / 32);

  // A subdirectory entry pointing past the last cluster.
  std::vector<uint8_t> wild = bytes;
  // Bytes 26 and 27 of a directory entry hold its first cluster; the last cluster of this volume
  // is 2848.
  PutUint16(&wild[root.SlotPosition(sub_slot) + 26], 4000);
  FatVolume wild_volume = Mount(wild);
  EXPECT_THROW(wild_volume.ReadDirectory(4000), IoError);

  // A file whose size claims more than the volume holds reads what its chain has.
  std::vector<uint8_t> huge = bytes;
  // Bytes 28 to 31 of the entry hold the file size.
  PutUint32(&huge[root.SlotPosition(SlotOf(root, "BIG.BIN")) + 28], 0xFFFFFFFF);
  FatVolume huge_volume = Mount(huge);
  FatFile huge_file =
      huge_volume.OpenFile(huge_volume.ReadDirectory(0).Entry(SlotOf(root, "BIG.BIN")));
  EXPECT_EQ(huge_file.ReadAt(0, buffer.data(), 5000), 5000u);
  // Ten clusters end at 5120. The size claims there is more, so this is an error and not the 0
  // bytes of a normal end of file.
  EXPECT_THROW(huge_file.ReadAt(5120, buffer.data(), 10), IoError);
}

TEST_F(FatVolumeTest, WritesAreRefusedOnReadOnlyStorage) {
  FatImage image(dir_.File("r.img"), "KEEP", 1440);
  image.File("X.TXT", "x");
  const std::vector<uint8_t> bytes = Bytes(image);
  auto storage = std::make_shared<MemoryStorage>(bytes, true);
  FatVolume volume(storage);
  Directory root = volume.ReadDirectory(0);
  const uint8_t label[] = "NEWLABEL   ";
  // Both writes go through the same checks: each must throw, and with the write-protect code.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (attempt == 0) volume.WriteLabel(label, {});
      if (attempt == 1) volume.DeleteFile(root, SlotOf(root, "X.TXT"));
      ADD_FAILURE() << "write " << attempt << " allowed";
    } catch (const DosError& e) {
      EXPECT_EQ(e.dos_error(), dos::kWriteProtected);
    }
  }
  // A refused write must leave no trace, not even a part of the change.
  EXPECT_EQ(storage->bytes(), bytes);
}

TEST_F(FatVolumeTest, LabelCreationNeedsARootSlot) {
  // 16 root entries, all taken.
  const std::string path = dir_.File("full.img");
  // One root sector of 512 bytes holds the 16 entries. No label is given, so WriteLabel finds none
  // to replace and needs a new entry.
  testing::RunOk({"mformat", "-C", "-i", path, "-T", "100", "-h", "1", "-s", "1", "-r", "1", "::"});
  for (int i = 0; i < 16; ++i) {
    testing::WriteFileBytes(dir_.File("F" + std::to_string(i)), "f");
    testing::RunOk({"mcopy", "-i", path, dir_.File("F" + std::to_string(i)), "::/"});
  }
  const std::string before = testing::ReadFileBytes(path);
  FatVolume volume(
      std::make_shared<MemoryStorage>(std::vector<uint8_t>(before.begin(), before.end())));
  const uint8_t label[] = "FULL       ";
  try {
    volume.WriteLabel(label, {});
    ADD_FAILURE() << "label written into a full root";
  } catch (const DosError& e) {
    // Free clusters do not help here: the root of a FAT12 volume has a fixed size and cannot grow.
    EXPECT_EQ(e.dos_error(), dos::kAccessDenied);
  }
}

}  // namespace
}  // namespace qb::fat
