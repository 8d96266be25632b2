#include "disk/catalog_directory.h"

#include <gtest/gtest.h>

#include "base/little_endian.h"
#include "base/text.h"
#include "support/diskette_images.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FatImage;
using testing::FixtureTime;

struct Group {
  std::string path;
  std::vector<std::string> names;
  bool operator==(const Group&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Group& g) {
  out << g.path << ":";
  for (const std::string& n : g.names) out << " " << n;
  return out;
}

std::vector<Group> Groups(const LoadedDisk& block) {
  std::vector<Group> groups;
  size_t next = 0;
  for (const DirectoryHeader& header : block.directories) {
    Group g{std::string(header.Path()), {}};
    for (int i = 0; i < header.entry_count; ++i) {
      g.names.emplace_back(TrimRight(block.files.at(next++).file_name));
    }
    groups.push_back(g);
  }
  EXPECT_EQ(next, block.files.size());
  return groups;
}

class CatalogDirectoryTest : public ::testing::Test {
 protected:
  CatalogDirectoryTest() { drives.UseMap({}); }

  LoadedDisk Walk(const std::string& image, bool archive_switch) {
    drives.Map('A', {image});
    CatalogWalk walk(drives, prompter, archive_switch);
    CatalogDirectory(walk, "A:\\");
    EXPECT_FALSE(walk.record_limit_reached);
    return walk.block;
  }

  testing::TempDir dir;
  fat::DriveRegistry drives;
  testing::ScriptedPrompter prompter;
};

TEST_F(CatalogDirectoryTest, KeepsPlainFilesSortedPerDirectoryAndWalksDepthFirst) {
  FatImage image(dir.File("t.img"), "TREE");
  image.File("C.TXT", "c", FixtureTime(2001, 12, 31, 23, 59, 58))
      .File("AB.TXT", "ab")
      .File("A.TXT", "a")
      .File("MAKEFILE", "m")
      .File("HID.SYS", "h")
      .Attributes("HID.SYS", "+h")
      .File("SYS.COM", "s")
      .Attributes("SYS.COM", "+s")
      .File("RO.TXT", "r")
      .Attributes("RO.TXT", "+r")
      .File("NOARC.TXT", "n")
      .Attributes("NOARC.TXT", "-a")
      .Directory("ZED")
      .File("ZED/Z.TXT", "z")
      .Directory("ONLYDIRS")
      .Directory("ONLYDIRS/DEEP")
      .File("ONLYDIRS/DEEP/IN.TXT", "i")
      .Directory("ONLYDIRS/EMPTY")
      .Directory("HIDDEN")
      .File("HIDDEN/H.TXT", "h")
      .Attributes("HIDDEN/H.TXT", "+h")
      .Directory("HIDDEN/UNDER")
      .File("HIDDEN/UNDER/U.TXT", "u");

  const LoadedDisk block = Walk(image.path(), false);
  // Subdirectories in the order the root lists them (ZED was made first); ONLYDIRS and
  // HIDDEN hold no catalogued file of their own and have no group.
  EXPECT_EQ(Groups(block), (std::vector<Group>{
                               {"\\", {"A.TXT", "AB.TXT", "C.TXT", "MAKEFILE", "NOARC.TXT"}},
                               {"\\ZED\\", {"Z.TXT"}},
                               {"\\ONLYDIRS\\DEEP\\", {"IN.TXT"}},
                               {"\\HIDDEN\\UNDER\\", {"U.TXT"}},
                           }));
  // C.TXT: 2001-12-31 23:59:58; the others 1994-03-15 13:45:30.
  EXPECT_EQ(static_cast<uint16_t>(block.files[2].file_date), (21 << 9) | (12 << 5) | 31);
  EXPECT_EQ(static_cast<uint16_t>(block.files[2].file_time), (23 << 11) | (59 << 5) | 29);
  EXPECT_EQ(static_cast<uint16_t>(block.files[0].file_date), 0x1C6F);
  EXPECT_EQ(static_cast<uint16_t>(block.files[0].file_time), 0x6DAF);
  for (const FileRecord& r : block.files) EXPECT_EQ(r.comment_position, 0);
  EXPECT_EQ(block.directories[1].path_length, 5);
}

TEST_F(CatalogDirectoryTest, ArchiveMembersFollowTheirArchiveOnlyWithTheSwitchOn) {
  const testing::Members members = {{"ONE.TXT", "one"}, {"TWO.DAT", "two two"}};
  FatImage image(dir.File("t.img"), "ARCHIVES");
  image.Directory("PACK")
      .File("PACK/Z.ZIP", testing::ZipArchive(members))
      .File("PACK/A.ARC", testing::ArcArchive(members))
      .File("PACK/L.LZH", testing::LzhArchive(members, 0))
      .File("PACK/O.ZOO", testing::ZooArchive(members))
      .File("PACK/P.PAK", testing::PakArchive(members))
      .File("PACK/BAD.ZIP", "not an archive at all")
      .File("PACK/PLAIN.TXT", "text");

  prompter.Answering(Answer::kOk);  // the ZIP Extract Problem of BAD.ZIP
  const LoadedDisk on = Walk(image.path(), true);
  const std::vector<std::string> two = {"ONE.TXT", "TWO.DAT"};
  auto with = [&](std::string archive, std::vector<std::string> names) {
    names.insert(names.begin(), archive);
    return names;
  };
  std::vector<std::string> expected;
  for (const auto& part :
       {with("A.ARC", {"ONE.TXT", "TWO.DAT"}), with("BAD.ZIP", {}), with("L.LZH", two),
        with("O.ZOO", two), with("P.PAK", two), with("PLAIN.TXT", {}), with("Z.ZIP", two)}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  // arc keeps the case of the names it was given, and they were upper case.
  EXPECT_EQ(Groups(on), (std::vector<Group>{{"\\PACK\\", expected}}));
  for (const FileRecord& r : on.files) {
    if (r.file_name.view().starts_with("ONE.TXT") || r.file_name.view().starts_with("TWO.DAT")) {
      EXPECT_EQ(r.file_date, 0);
      EXPECT_EQ(r.file_time, 0);
    }
  }
  const auto boxes = prompter.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "ZIP Extract Problem");

  const LoadedDisk off = Walk(image.path(), false);
  EXPECT_EQ(
      Groups(off),
      (std::vector<Group>{
          {"\\PACK\\", {"A.ARC", "BAD.ZIP", "L.LZH", "O.ZOO", "P.PAK", "PLAIN.TXT", "Z.ZIP"}}}));
  for (const std::string& m : prompter.messages()) {
    EXPECT_EQ(m.find("Extracting"), 0u) << "only the walk with the switch on reads archives";
  }
  EXPECT_EQ(prompter.messages().size(), 6u);
}

// Twenty nested folders of eight characters, one file in each, two in the root (made with
// mmd and mcopy): the path field holds 144 characters, so "\LEVEL01\" .. "\LEVEL15\" (136)
// is kept, with a sibling of 144 beside its deepest folder; one of 145, and LEVEL016 with all
// below it, are left out and noted with the files they hold.
TEST_F(CatalogDirectoryTest, CataloguesEveryDirectoryWhosePathFitsTheHeader) {
  FatImage image(dir.File("deep.img"), "DEEP");
  image.File("ROOT1.TXT", "r").File("ROOT2.TXT", "r");
  std::string path;
  std::vector<std::string> kept;
  for (int level = 1; level <= 20; ++level) {
    path += (level == 1 ? "" : "/") + std::string(level < 10 ? "LEVEL00" : "LEVEL0") +
            std::to_string(level);
    testing::RunOk({"mmd", "-i", image.path(), "::/" + path});
    image.File(path + "/F.TXT", "f");
    if (level == 15) {
      for (const char* sibling : {"SEVEN77", "EIGHT888"}) {
        testing::RunOk({"mmd", "-i", image.path(), "::/" + path + "/" + sibling});
        image.File(path + "/" + sibling + "/G.TXT", "g").File(path + "/" + sibling + "/H.TXT", "h");
      }
    }
  }
  drives.Map('A', {image.path()});
  CatalogWalk walk(drives, prompter, false);
  CatalogDirectory(walk, "A:\\");
  const LoadedDisk& block = walk.block;
  ASSERT_EQ(block.directories.size(), 17u);  // the root, 15 levels, SEVEN77
  EXPECT_EQ(block.files.size(), 2u + 15 + 2);
  EXPECT_EQ(block.directories[15].path_length, 136);
  const std::string level15(block.directories[15].Path());
  EXPECT_EQ(block.directories[16].Path(), level15 + "SEVEN77\\");
  EXPECT_EQ(block.directories[16].path_length, 144);

  ASSERT_EQ(walk.left_out.size(), 2u);  // in directory order: EIGHT888 was made first
  EXPECT_EQ(walk.left_out[0].path, level15 + "EIGHT888\\");
  EXPECT_EQ(walk.left_out[0].files, 2);
  EXPECT_EQ(walk.left_out[1].path, level15 + "LEVEL016\\");
  EXPECT_EQ(walk.left_out[1].files, 5);
  EXPECT_EQ(LeftOutNote(walk.left_out),
            "\r\n\r\nNot catalogued, as a path longer than 144 characters cannot be kept: " +
                level15 + "EIGHT888\\ with 2 files; " + level15 + "LEVEL016\\ with 5 files.");
  EXPECT_EQ(LeftOutNote({}), "");
}

TEST(LeftOutNote, NamesThreeDirectoriesAndCountsTheRest) {
  const std::vector<CatalogWalk::LeftOut> left_out = {
      {"\\A\\", 1}, {"\\B\\", 2}, {"\\C\\", 3}, {"\\D\\", 4}, {"\\E\\", 1}};
  EXPECT_EQ(LeftOutNote(left_out),
            "\r\n\r\nNot catalogued, as a path longer than 144 characters cannot be kept: \\A\\ "
            "with 1 file; \\B\\ with 2 files; \\C\\ with 3 files; and 2 more directories with 5 "
            "files.");
}

// A damaged tree whose directories are reached by many paths: the root holds D; each of
// `levels` directories (one cluster each) holds `fan_out` entries naming the next one, and the
// last holds F.TXT. Laid over a fresh 1.44M image (FATs at sectors 1 and 10, root at 19, data
// from 33, one sector per cluster).
void WriteSharedTree(const std::string& image, int levels, int fan_out) {
  std::string bytes = testing::ReadFileBytes(image);
  auto entry = [&](size_t at, const std::string& name, uint8_t attributes, uint32_t cluster) {
    std::string name11 = PadRight(name, 11);
    bytes.replace(at, 11, name11);
    bytes[at + 11] = static_cast<char>(attributes);
    PutUint16(reinterpret_cast<uint8_t*>(bytes.data()) + at + 26, static_cast<uint16_t>(cluster));
  };
  auto end_of_chain = [&](uint32_t cluster) {
    for (size_t fat : {512u, 10u * 512}) {
      auto* p = reinterpret_cast<uint8_t*>(bytes.data()) + fat + cluster + cluster / 2;
      const uint16_t word = GetUint16(p);
      PutUint16(p, (cluster & 1) ? static_cast<uint16_t>((word & 0x000F) | 0xFFF0)
                                 : static_cast<uint16_t>(word | 0x0FFF));
    }
  };
  entry(19 * 512 + 32, "D", 0x10, 2);  // after the label
  for (int level = 0; level < levels; ++level) {
    const uint32_t cluster = 2 + level;
    const size_t at = (33 + cluster - 2) * 512;
    end_of_chain(cluster);
    entry(at, ".", 0x10, cluster);
    entry(at + 32, "..", 0x10, level == 0 ? 0 : cluster - 1);
    if (level + 1 == levels) {
      entry(at + 64, "F       TXT", 0x20, 0);
      continue;
    }
    for (int i = 0; i < fan_out; ++i) {
      entry(at + 64 + 32 * i, std::to_string(i), 0x10, cluster + 1);
    }
  }
  testing::WriteFileBytes(image, bytes);
}

TEST_F(CatalogDirectoryTest, EntersEachDirectoryOnceHoweverManyPathsLeadThere) {
  // 14 paths into each of 29 levels: the walk by paths alone would never end.
  FatImage image(dir.File("shared.img"), "SHARED");
  WriteSharedTree(image.path(), 30, 14);
  const LoadedDisk block = Walk(image.path(), false);
  std::string path = "\\D\\";
  for (int level = 1; level < 30; ++level) path += "0\\";
  EXPECT_EQ(Groups(block), (std::vector<Group>{{path, {"F.TXT"}}}));
}

}  // namespace
}  // namespace qb
