/*
 * Builds the sorted lines of one report in memory and returns them singly by index. The
 * constructor chooses one of two layouts: fixed-width records filled from disks or blocks, or, for
 * the comment report, names with offsets into one shared text pool. Both end in SortTexts, which
 * leaves the records where they are and yields order_, the permutation Line goes through. size()
 * counts order_, so it is 0 until the sort has run.
 */
#include "report/screen_report.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "report/blocks_in_parallel.h"
#include "report/sort_texts.h"
#include "search/block_reader.h"

namespace qb {
namespace {

constexpr char kCommentLead[] = "  <C> = ";

char* Put(char* out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}
char* Blanks(char* out, size_t count) {
  return std::fill_n(out, count, ' ');
}

}  // namespace

size_t ScreenReport::Width(ReportType type) {
  switch (type) {
    case ReportType::kNamesByName:
      return 49;
    case ReportType::kNamesByDisk:
      return 47;
    case ReportType::kDisksByName:
      return 33;
    case ReportType::kDisksBySpace:
      return 26;
    default:
      return 0;
  }
}

// type_ and width_ are set before the body runs because BuildFixed reads type_. The comment type
// has no fixed width, so its width_ is 0 and Line does not use it.
ScreenReport::ScreenReport(const Database& database, ReportType type)
    : type_(type), width_(Width(type)) {
  if (type == ReportType::kNamesAndComments) {
    BuildNotes(database);
  } else {
    BuildFixed(database);
  }
}

void ScreenReport::BuildFixed(const Database& database) {
  // The bytes past a line's width stay 0 in every line, so whole records order as the lines.
  if (!ListsEntries(type_)) {
    const size_t count = database.in_use_order.size();
    lines_ = std::make_unique_for_overwrite<FixedLine[]>(count);
    // One buffer serves all disks, which works only while each field keeps its width: the next
    // disk then overwrites the same bytes and the tail keeps its zeros.
    FixedLine line{};
    for (size_t k = 0; k < count; ++k) {
      const DiskRecord& disk = database.disk(database.in_use_order[k]);
      const std::string space = FreeSpaceColumn(disk.free_space);
      char* at = line.bytes;
      if (type_ == ReportType::kDisksByName) {
        at = Blanks(at, 1);
        at = Put(at, disk.disk_name.view());
        at = Blanks(at, 6);
        at = Put(at, space);
        Blanks(at, 9);
      } else {
        at = Put(at, space);
        at = Blanks(at, 9);
        Put(at, disk.disk_name.view());
      }
      lines_[k] = line;
    }
    Sort(count);
    return;
  }
  const std::vector<size_t> starts = RecordStarts(database);
  // starts.back() is the total number of lines. The array needs its full size before the blocks
  // are read, as each callback writes straight into it from its own `first` on.
  lines_ = std::make_unique_for_overwrite<FixedLine[]>(starts.back());
  ReadBlocksInParallel(database, starts,
                       [&](int slot, const std::vector<BlockReader::Entry>& entries, size_t first) {
                         const std::string_view disk = database.disk(slot).disk_name.view();
                         FixedLine line{};
                         FixedLine* out = lines_.get() + first;
                         for (const BlockReader::Entry& entry : entries) {
                           char* at = line.bytes;
                           at = Blanks(at, 1);
                           if (type_ == ReportType::kNamesByName) {
                             at = Put(at, entry.name);
                             at = Blanks(at, 2);
                             PutReportDate(at, entry.file_date());
                             // `at` still points at the date, so its 10 columns are stepped over
                             // here, as the time's 8 are below. With a 12-byte name the date
                             // starts at offset 15, the time at 27 and the disk name at 38, which
                             // leaves it 11 of the 49 bytes.
                             at = Blanks(at + 10, 2);
                             PutReportTime(at, entry.file_date(), entry.file_time());
                             at = Blanks(at + 8, 3);
                             Put(at, disk);
                           } else {
                             at = Put(at, disk);
                             at = Blanks(at, 1);
                             at = Put(at, entry.name);
                             at = Blanks(at, 2);
                             PutReportDate(at, entry.file_date());
                             at = Blanks(at + 10, 2);
                             PutReportTime(at, entry.file_date(), entry.file_time());
                           }
                           *out++ = line;
                         }
                       });
  Sort(starts.back());
}

// The key takes the first 16 bytes and the comparison the other 33, so together they cover the
// record. In a names-by-name line the key holds the blank, the 12 name bytes, two blanks and the
// first byte of the date; lines alike in all of these are settled from offset 16 on.
void ScreenReport::Sort(size_t count) {
  const FixedLine* lines = lines_.get();
  order_ = SortTexts(
      count, [lines](uint32_t i) { return KeyOfText(lines[i].bytes, kMaxWidth); },
      [lines](uint32_t a, uint32_t b) {
        return std::memcmp(lines[a].bytes + 16, lines[b].bytes + 16, kMaxWidth - 16) < 0;
      });
}

void ScreenReport::BuildNotes(const Database& database) {
  notes_.reserve(static_cast<size_t>(std::max<int32_t>(0, database.total_file_records)));
  BlockReader reader(database);
  for (const int16_t slot : database.in_use_order) {
    if (database.disk(slot).file_record_count == 0) continue;
    for (const BlockReader::Entry& entry : reader.Entries(slot)) {
      NoteLine note{};
      std::memcpy(note.name, entry.name.data(), sizeof note.name);
      const std::string_view comment = reader.Comment(entry.comment_position);
      // An offset and not a pointer, because pool_ may move as it grows. It is taken before the
      // append, so it marks where this comment begins.
      note.comment_at = pool_.size();
      note.comment_length = static_cast<uint32_t>(comment.size());
      pool_ += comment;
      notes_.push_back(note);
    }
  }
  // A bare name is a prefix of the same name with a comment, so it sorts first.
  // The name's 12 bytes decide but for equal names; then the comment, which follows the
  // same "  <C> = " in both lines.
  const std::vector<NoteLine>& notes = notes_;
  const std::string& pool = pool_;
  // The 16-byte key holds the whole 12-byte name and zero padding, so notes that tie have equal
  // names.
  order_ = SortTexts(
      notes.size(), [&notes](uint32_t i) { return KeyOfText(notes[i].name, sizeof notes[i].name); },
      [&notes, &pool](uint32_t a, uint32_t b) {
        const int names = std::memcmp(notes[a].name, notes[b].name, sizeof notes[a].name);
        if (names != 0) return names < 0;
        const std::string_view ca(pool.data() + notes[a].comment_at, notes[a].comment_length);
        const std::string_view cb(pool.data() + notes[b].comment_at, notes[b].comment_length);
        return ca < cb;
      });
}

std::string ScreenReport::Line(size_t index) const {
  if (index >= size()) return {};
  if (type_ != ReportType::kNamesAndComments) return {lines_[order_[index]].bytes, width_};
  const NoteLine& note = notes_[order_[index]];
  std::string line(note.name, sizeof note.name);
  if (note.comment_length > 0) {
    line += kCommentLead;
    line.append(pool_, note.comment_at, note.comment_length);
  }
  return line;
}

}  // namespace qb
