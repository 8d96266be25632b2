// Deleting files from damaged diskettes and through failing writes: a delete either leaves the
// image byte for byte as it was, or leaves nothing that fsck.fat -n finds but what fsck repairs
// by itself without touching a live file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "disk/diskette_files.h"
#include "fat/fat_fixture.h"
#include "platform/fat/dos_errors.h"
#include "platform/fat/storage.h"

namespace qb {
namespace {

using testing::FatImage;

// What fsck.fat -n complains of, one line per complaint: its banner, the summary and the
// indented second lines left out.
std::vector<std::string> FsckComplaints(const std::string& image) {
  std::istringstream out(testing::FsckCheck(image).output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) {
    if (line.empty() || line[0] == ' ' || line.rfind("fsck.fat ", 0) == 0 ||
        line == "Leaving filesystem unchanged." || line.rfind(image + ":", 0) == 0) {
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

// Complaints that fsck settles alone and that cost no live file: clusters nobody owns, long-name
// parts of a deleted entry, FAT copies that differ where the first one is whole.
bool RepairedWithoutLoss(const std::string& complaint) {
  for (const char* harmless :
       {"Reclaimed ", "Orphaned long file name part ", "FATs differ but appear to be intact."}) {
    if (complaint.rfind(harmless, 0) == 0) return true;
  }
  return false;
}

class DamagedDisketteDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    drives_.UseMap({});
  }
  void TearDown() override { fat::FailWritesFromForTesting(0); }

  // Files of four 512-byte clusters each, in the root and two folders down.
  FatImage Sample(const std::string& name) {
    FatImage image(dir_.File(name), "DAMAGED", 1440);
    image.File("A.BIN", std::string(2000, 'a'))
        .File("B.BIN", std::string(2000, 'b'))
        .Directory("SUB")
        .Directory("SUB/DEEP")
        .File("SUB/DEEP/C.BIN", std::string(2000, 'c'))
        .File("D.TXT", "d");
    drives_.Map('A', {image.path()});
    return image;
  }
  static bool Lists(const std::string& image, const std::string& dir, const std::string& name) {
    for (const testing::MdirLine& line : testing::MdirEntries(image, dir)) {
      if (line.name == name) return true;
    }
    return false;
  }

  testing::TempDir dir_;
  fat::DriveRegistry drives_;
};

TEST_F(DamagedDisketteDeleteTest, AChainThatAnotherEntryReachesIsNotFreed) {
  const struct {
    const char* what;
    std::function<void(FatImage&)> damage;
    const char* path;
  } cases[] = {
      {"the file runs into another file",
       [](FatImage& i) { i.SetFatEntry(i.Clusters("A.BIN").back(), i.Clusters("B.BIN")[1]); },
       "A:\\A.BIN"},
      {"another file runs into the file",
       [](FatImage& i) { i.SetFatEntry(i.Clusters("A.BIN").back(), i.Clusters("B.BIN")[1]); },
       "A:\\B.BIN"},
      {"a file two folders down runs into the file",
       [](FatImage& i) {
         i.SetFatEntry(i.Clusters("SUB/DEEP/C.BIN").back(), i.Clusters("A.BIN")[2]);
       },
       "A:\\A.BIN"},
      {"the file runs into a directory's first cluster",
       [](FatImage& i) { i.SetFatEntry(i.Clusters("A.BIN").back(), i.Clusters("SUB/DEEP")[0]); },
       "A:\\A.BIN"},
      {"a directory's chain runs into the file",
       [](FatImage& i) { i.SetFatEntry(i.Clusters("SUB").back(), i.Clusters("A.BIN")[1]); },
       "A:\\A.BIN"},
      {"a file in the folder runs into the file",
       [](FatImage& i) {
         i.SetFatEntry(i.Clusters("A.BIN").back(), i.Clusters("SUB/DEEP/C.BIN")[0]);
       },
       "A:\\SUB\\DEEP\\C.BIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FatImage image = Sample("x.img");
    c.damage(image);
    const std::string before = testing::ReadFileBytes(image.path());
    EXPECT_EQ(DeleteDisketteFile(drives_, c.path), dos::kGeneralFailure);
    EXPECT_TRUE(testing::ReadFileBytes(image.path()) == before);
    // An entry that shares nothing is still deleted, and adds no complaint of its own.
    const std::vector<std::string> complaints = FsckComplaints(image.path());
    EXPECT_FALSE(complaints.empty()) << "the damage is what fsck sees";
    EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\D.TXT"), 0);
    EXPECT_EQ(FsckComplaints(image.path()), complaints);
    std::filesystem::remove(image.path());
  }
}

// Directories whose chains loop back, into themselves or an ancestor: the walk over the volume
// ends, and the delete goes on.
TEST_F(DamagedDisketteDeleteTest, LoopingDirectoriesEndTheWalk) {
  const struct {
    const char* what;
    std::function<void(FatImage&)> damage;
  } cases[] = {
      {"into itself",
       [](FatImage& i) { i.SetFatEntry(i.Clusters("SUB")[0], i.Clusters("SUB")[0]); }},
      {"into its parent",
       [](FatImage& i) { i.SetFatEntry(i.Clusters("SUB/DEEP")[0], i.Clusters("SUB")[0]); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FatImage image = Sample("loop.img");
    c.damage(image);
    const std::vector<std::string> complaints = FsckComplaints(image.path());
    EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\B.BIN"), 0);
    EXPECT_FALSE(Lists(image.path(), "", "B.BIN"));
    EXPECT_EQ(FsckComplaints(image.path()), complaints);
    std::filesystem::remove(image.path());
  }
}

// A cluster marked bad stays marked: freed, it would be given to the next file written. Its
// entry holds the mark in place of the link, so nothing of the chain lies past it; clusters
// that followed it were lost before the delete.
TEST_F(DamagedDisketteDeleteTest, BadClustersInAChainStayBad) {
  const struct {
    const char* what;
    int size_kb;
    uint32_t bad_mark;
    size_t bad_index;  // of the file's clusters
  } cases[] = {
      {"FAT12, the last cluster", 1440, 0xFF7, 9},
      {"FAT12, a middle cluster", 1440, 0xFF7, 4},
      {"FAT16, the last cluster", 16384, 0xFFF7, 2},
      {"FAT16, the first cluster", 16384, 0xFFF7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FatImage image(dir_.File("bad.img"), "", c.size_kb);
    image.File("BIG.BIN", std::string(5000, 'b')).File("KEEP.TXT", "keep");
    drives_.Map('A', {image.path()});
    const std::vector<uint32_t> clusters = image.Clusters("BIG.BIN");
    ASSERT_GT(clusters.size(), c.bad_index);
    image.SetFatEntry(clusters[c.bad_index], c.bad_mark);
    const int64_t free_before = testing::MdirFreeBytes(image.path());
    const int64_t cluster_bytes = 5000 / static_cast<int64_t>(clusters.size()) / 512 * 512 + 512;

    EXPECT_EQ(DeleteDisketteFile(drives_, "A:\\BIG.BIN"), 0);
    EXPECT_FALSE(Lists(image.path(), "", "BIG.BIN"));
    // The clusters before the bad one are free again, the bad one is not.
    EXPECT_EQ(testing::MdirFreeBytes(image.path()),
              free_before + static_cast<int64_t>(c.bad_index) * cluster_bytes);
    // What followed the bad cluster is unowned, as it was; nothing else is wrong.
    const std::vector<std::string> complaints = FsckComplaints(image.path());
    if (c.bad_index + 1 == clusters.size()) {
      EXPECT_TRUE(complaints.empty()) << complaints.front();
    } else {
      EXPECT_EQ(
          complaints,
          std::vector<std::string>{
              "Reclaimed " + std::to_string(clusters.size() - c.bad_index - 1) +
              " unused clusters (" +
              std::to_string((clusters.size() - c.bad_index - 1) * cluster_bytes) + " bytes)."});
    }
    std::filesystem::remove(image.path());
  }
}

// Every write of a delete failing in turn, and every one after it, as when the drive is pulled
// or the program is killed there. The long name's parts lie in the sector before the short
// entry's, and the chain crosses FAT sectors (and entry 341, which straddles two of them).
TEST_F(DamagedDisketteDeleteTest, AnInterruptedDeleteLeavesOnlyWhatFsckRepairsAlone) {
  FatImage image(dir_.File("pristine.img"), "CUT", 1440);
  std::vector<std::pair<std::string, std::string>> fillers;
  for (int i = 0; i < 14; ++i) fillers.push_back({"F" + std::to_string(i) + ".TXT", "f"});
  image.Files("", fillers).File("A long name for many clusters.bin", std::string(200000, 'z'));
  const std::string pristine = testing::ReadFileBytes(image.path());
  const std::string work = dir_.File("work.img");
  drives_.Map('A', {work});

  bool finished = false;
  for (int n = 1; n <= 10 && !finished; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " fails");
    testing::WriteFileBytes(work, pristine);
    fat::FailWritesFromForTesting(n);
    bool entry_deleted = true;
    const int error = DeleteDisketteFile(drives_, "A:\\ALONGN~1.BIN", &entry_deleted);
    fat::FailWritesFromForTesting(0);
    finished = error == 0;
    EXPECT_EQ(Lists(work, "", "ALONGN~1.BIN"), error != 0 && !entry_deleted);
    if (error != 0) {
      EXPECT_EQ(error, dos::kWriteFault);
    }
    if (n == 1) {
      EXPECT_FALSE(entry_deleted);
      EXPECT_TRUE(testing::ReadFileBytes(work) == pristine);
    } else {
      EXPECT_TRUE(error == 0 || entry_deleted);
    }
    for (const std::string& complaint : FsckComplaints(work)) {
      EXPECT_TRUE(RepairedWithoutLoss(complaint)) << complaint;
    }
    if (finished) {
      EXPECT_EQ(testing::FsckCheck(work).status, 0);
    }
  }
  EXPECT_TRUE(finished);
  // The other files are whole whatever happened.
  EXPECT_EQ(testing::MdirEntries(work, "").size(), 14u);
}

}  // namespace
}  // namespace qb
