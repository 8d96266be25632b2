// A box of ten diskettes catalogued end to end through Add/Update Disks from a changer folder,
// then updated after their files changed; the database checked field by field against what
// mdir and mattrib list for each image.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/text.h"
#include "catalog_fixture.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "disk/add_update_disks.h"
#include "disk/update_disk.h"
#include "mdir_listing.h"
#include "support/diskette_box.h"

namespace qb {
namespace {

using testing::FatImage;
using testing::FixtureTime;
using testing::Members;
using testing::ReadStoredDatabase;

const Members& kMembers = testing::BoxMembers();
const std::vector<std::string> kMemberNames = {"ONE.TXT", "TWO.DAT"};

// One expected or stored record: full name, date and time as mdir shows them.
struct Line {
  std::string directory;
  std::string name;
  std::string date;  // "1994-03-15"; "" for archive members
  std::string time;  // "13:45"
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << l.directory << l.name << " " << l.date << " " << l.time;
}

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

Line StoredLine(const DirectoryHeader& header, const FileRecord& record) {
  Line line{std::string(header.Path()), std::string(TrimRight(record.file_name)), "", ""};
  const auto date = static_cast<uint16_t>(record.file_date);
  const auto time = static_cast<uint16_t>(record.file_time);
  if (date != 0 || time != 0) {
    line.date = std::to_string((date >> 9) + 1980) + "-" + TwoDigits((date >> 5) & 15) + "-" +
                TwoDigits(date & 31);
    line.time = TwoDigits(time >> 11) + ":" + TwoDigits((time >> 5) & 63);
  }
  return line;
}

// What the catalogue of an image must be, from the mtools' listing: per directory (in mdir's
// order, depth first) the catalogued files in byte order of their padded names, each archive
// followed by the names the box put into it.
struct Expected {
  std::string label;
  int16_t free_space = 0;
  std::vector<Line> lines;
  int16_t directories = 0;
  int64_t header_bytes = 0;  // what the block's headers make dead when it is replaced
};

Expected ExpectedCatalogue(const std::string& image,
                           const std::map<std::string, std::vector<std::string>>& members) {
  const testing::MdirListing listing = testing::ListImage(image);
  Expected expected;
  expected.label = listing.label;
  expected.free_space = StoredFreeSpace(static_cast<int32_t>(listing.free_bytes));
  for (const testing::ListedDirectory& dir : listing.directories) {
    std::vector<testing::ListedFile> files;
    for (const testing::ListedFile& file : dir.files) {
      if (file.Catalogued()) files.push_back(file);
    }
    if (files.empty()) continue;
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
      return PadRight(a.name, 12) < PadRight(b.name, 12);
    });
    ++expected.directories;
    expected.header_bytes += 4 + static_cast<int64_t>(dir.path.size());
    for (const testing::ListedFile& file : files) {
      expected.lines.push_back({dir.path, file.name, file.date, file.time});
      const auto found = members.find(dir.path + file.name);
      if (found == members.end()) continue;
      for (const std::string& member : found->second) {
        expected.lines.push_back({dir.path, member, "", ""});
      }
    }
  }
  return expected;
}

class CatalogBoxTest : public ::testing::Test {
 protected:
  CatalogBoxTest() : f(20) { std::filesystem::create_directory(f.dir.File("box")); }

  std::string Image(const std::string& name) const { return f.dir.File("box/" + name + ".img"); }

  void BuildBox() { testing::BuildDisketteBox(f.dir.File("box")); }

  // The second pass: files gone, moved, changed and added.
  void ChangeBox() {
    FatImage::Existing(Image("01"))
        .Delete("OLD.TXT")
        .Delete("DOCS/GUIDE.TXT")
        .File("GUIDE.TXT", "guide")
        .File("DOCS/KEEP.TXT", "keep, changed", FixtureTime(2024, 2, 29, 12, 30, 0))
        .File("DOCS/DEEP/NEW.TXT", "new");
    FatImage::Existing(Image("02")).File("LHA/L1.LZH", testing::LzhArchive(kMembers, 1));
    FatImage::Existing(Image("04")).File("MORE.TXT", "m");
    FatImage::Existing(Image("05")).File("THIRD.TXT", "3");
    FatImage::Existing(Image("09")).Delete("LOTS/F500.TXT");
  }

  // Add/Update Disks over the whole box: the answers each diskette's prompts get, then Cancel.
  void CatalogueBox(const std::vector<std::vector<Answer>>& answers) {
    for (const auto& disk : answers) {
      for (Answer a : disk) f.prompter.Answering(a);
    }
    f.prompter.Answering(Answer::kCancel);
    EXPECT_EQ(AddUpdateDisks(f.session, f.prompter, f.window), CommandEnd::kFocusDiskList);
    EXPECT_TRUE(f.prompter.AllAnswersUsed());
  }

  // The source image of each disk name after a pass (the twin: the one catalogued last).
  std::map<std::string, std::string> Sources() const {
    return {{"BOX01", "01"},  {"ARCS", "02"},    {"EMPTY", "03"}, {"NOLABEL", "04"}, {"TWIN", "06"},
            {"DOS720", "07"}, {"SUBONLY", "08"}, {"MANY", "09"},  {"DOS360", "10"}};
  }

  std::map<std::string, Expected> ExpectAll() const {
    std::map<std::string, Expected> all;
    for (const auto& [name, image] : Sources()) all[image] = Expect(Image(image));
    all["05"] = Expect(Image("05"));
    return all;
  }

  Expected Expect(const std::string& image) const {
    std::map<std::string, std::vector<std::string>> members = {
        {"\\Z.ZIP", {"ONE.TXT", "DOC/A.TXT", "MAIN.C"}},
        {"\\A.ARC", kMemberNames},
        {"\\LHA\\L0.LZH", kMemberNames},
        {"\\LHA\\L1.LZH", kMemberNames},
        {"\\LHA\\L2.LZH", kMemberNames},
        {"\\O.ZOO", kMemberNames},
        {"\\P.PAK", kMemberNames}};
    return ExpectedCatalogue(image, members);
  }

  // Every disk of the database against its image, field by field.
  void CheckAgainstImages(const testing::StoredDatabase& db,
                          const std::map<std::string, Expected>& expected) {
    ASSERT_EQ(db.disks.size(), Sources().size());
    for (const auto& [name, image] : Sources()) {
      SCOPED_TRACE(name);
      const testing::StoredDisk* disk = db.Find(name);
      ASSERT_NE(disk, nullptr);
      const Expected& want = expected.at(image);
      EXPECT_EQ(disk->record.disk_name, PadRight(want.label, 11));
      EXPECT_EQ(disk->record.reserved, std::string(10, ' '));
      EXPECT_EQ(disk->record.free_space, want.free_space);
      EXPECT_EQ(disk->record.file_record_count, static_cast<int32_t>(want.lines.size()));
      EXPECT_EQ(disk->record.directory_count, want.directories);
      std::vector<Line> lines;
      size_t next = 0;
      for (const DirectoryHeader& header : disk->block.directories) {
        for (int i = 0; i < header.entry_count; ++i) {
          lines.push_back(StoredLine(header, disk->block.files.at(next++)));
        }
      }
      EXPECT_EQ(lines, want.lines);
    }
  }

  // Comments by full name, for the records that have one.
  std::map<std::string, std::string> Comments(const testing::StoredDatabase& db) {
    std::map<std::string, std::string> comments;
    for (const testing::StoredDisk& disk : db.disks) {
      for (size_t j = 0; j < disk.block.files.size(); ++j) {
        const int32_t at = disk.block.files[j].comment_position;
        if (at < 1) continue;
        comments[std::string(TrimRight(disk.record.disk_name)) + ":" + disk.FullName(j)] =
            testing::StoredComment(f.DatabasePath(), at);
      }
    }
    return comments;
  }

  // Comments the user typed: on the first record of that full name of the disk.
  void Comment(const std::string& disk_name, const std::string& full_name,
               const std::string& text) {
    Database& db = f.session.database;
    for (int16_t slot : db.in_use_order) {
      if (TrimRight(db.disk(slot).disk_name) != disk_name) continue;
      LoadedDisk disk = LoadDisk(db, slot);
      for (size_t j = 0; j < disk.files.size(); ++j) {
        const int d = disk.DirectoryIndexOf(static_cast<int>(j));
        if (std::string(disk.directories[d].Path()) +
                std::string(TrimRight(disk.files[j].file_name)) !=
            full_name) {
          continue;
        }
        DatabaseEdit edit(db);
        disk.files[j].comment_position = edit.AppendComment(text);
        edit.WriteDiskBlock(slot, disk);
        edit.Commit();
        return;
      }
    }
    ADD_FAILURE() << "no " << disk_name << ":" << full_name;
  }

  testing::CatalogFixture f;
};

TEST_F(CatalogBoxTest, ABoxCataloguedAndUpdatedMatchesItsImages) {
  BuildBox();
  f.session.settings.archive_switch = -1;
  f.MapDriveA(f.dir.File("box"));
  const std::map<std::string, Expected> first = ExpectAll();
  f.prompter.Typing("nolabel");
  const Answer ok = Answer::kOk;
  // After the tenth image the changer is empty: no label can be read, and the diskette is
  // skipped. The next pass starts again at the first image.
  CatalogueBox({{ok},
                {ok},
                {ok},
                {ok, ok},
                {ok},
                {ok, Answer::kYes},
                {ok},
                {ok},
                {ok},
                {ok},
                {ok, Answer::kCancel}});

  const testing::StoredDatabase one = ReadStoredDatabase(f.DatabasePath());
  // The twin's second diskette replaced the first: its old block is the only dead one.
  EXPECT_EQ(one.header.dead_file_records, static_cast<int32_t>(first.at("05").lines.size()));
  EXPECT_EQ(one.header.dead_bytes, first.at("05").header_bytes);
  std::map<std::string, Expected> after_one = first;
  after_one["04"] = Expect(Image("04"));  // now labelled NOLABEL
  EXPECT_EQ(after_one["04"].label, "NOLABEL");
  CheckAgainstImages(one, after_one);
  EXPECT_EQ(one.Find("MANY")->block.directories.at(0).entry_count, 1000);
  EXPECT_EQ(one.Find("EMPTY")->record.file_record_count, 0);

  Comment("BOX01", "\\README.TXT", "stays");
  Comment("BOX01", "\\OLD.TXT", "goes with its file");
  Comment("BOX01", "\\DOCS\\GUIDE.TXT", "lost: the file moves");
  Comment("BOX01", "\\DOCS\\KEEP.TXT", "kept though the file changed");
  Comment("ARCS", "\\A.ARC", "an archive");
  Comment("ARCS", "\\ONE.TXT", "the first ONE.TXT of the root");
  Comment("ARCS", "\\LHA\\TWO.DAT", "the first TWO.DAT of LHA");
  Comment("TWIN", "\\SHARED.TXT", "on both twins");
  Comment("TWIN", "\\SECOND.TXT", "lost when the first twin is read");
  Comment("MANY", "\\LOTS\\F999.TXT", "many");

  ChangeBox();
  const std::map<std::string, Expected> second = ExpectAll();
  const Answer yes = Answer::kYes;
  CatalogueBox({{ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes},
                {ok, yes}});

  int updates = 0;
  for (const std::string& m : f.prompter.messages()) {
    updates += m.ends_with(" updated in database O.K.");
  }
  EXPECT_EQ(updates, 1 + 10);  // the twin in the first pass, every diskette in the second
  const testing::StoredDatabase two = ReadStoredDatabase(f.DatabasePath());
  CheckAgainstImages(two, second);
  EXPECT_EQ(Comments(two), (std::map<std::string, std::string>{
                               {"ARCS:\\A.ARC", "an archive"},
                               {"ARCS:\\ONE.TXT", "the first ONE.TXT of the root"},
                               {"ARCS:\\LHA\\TWO.DAT", "the first TWO.DAT of LHA"},
                               {"BOX01:\\DOCS\\KEEP.TXT", "kept though the file changed"},
                               {"BOX01:\\README.TXT", "stays"},
                               {"MANY:\\LOTS\\F999.TXT", "many"},
                               {"TWIN:\\SHARED.TXT", "on both twins"},
                           }));
  // Every update of the second pass made the block before it dead: the twin's twice.
  int64_t dead_records = first.at("05").lines.size();
  int64_t dead_bytes = first.at("05").header_bytes;
  for (const auto& [name, image] : Sources()) {
    dead_records += after_one.at(image).lines.size();
    dead_bytes += after_one.at(image).header_bytes;
  }
  dead_records += second.at("05").lines.size();
  dead_bytes += second.at("05").header_bytes;
  EXPECT_EQ(two.header.dead_file_records, dead_records);
  EXPECT_EQ(two.header.dead_bytes, dead_bytes);
}

}  // namespace
}  // namespace qb
