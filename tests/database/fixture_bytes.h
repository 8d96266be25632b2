// Database files built byte by byte for the tests, without the encoders under test: a small
// little-endian writer, and whole current- and earlier-format databases from a description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::testing {

// Appends fields to a growing string; each appender returns the object, so a record reads as one
// chain in field order. The patch methods overwrite bytes that are already there and do not
// lengthen the string, so the offset plus the field's width must stay within size().
class Bytes {
 public:
  // Keeps the low 16 bits, lowest byte first: 360 (0x168) is written as 68 01 and -5 as FB FF, so
  // negative counts can be written too.
  Bytes& I16(int value) {
    bytes_ += static_cast<char>(value & 0xFF);
    bytes_ += static_cast<char>((value >> 8) & 0xFF);
    return *this;
  }
  // Takes 64 bits so that positions and sizes pass without a cast, but writes only the low 32: -1
  // becomes four FF bytes.
  Bytes& I32(int64_t value) {
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }
  // Blank-padded (or cut) to `width`.
  Bytes& Text(std::string_view text, size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    bytes_ += field;
    return *this;
  }
  Bytes& Raw(std::string_view raw) {
    bytes_ += raw;
    return *this;
  }
  // Overwrites four bytes at a 0-based offset.
  void PatchI32(size_t offset, int64_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void PatchI16(size_t offset, int value) {
    bytes_[offset] = static_cast<char>(value & 0xFF);
    bytes_[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  }
  size_t size() const { return bytes_.size(); }
  // Positions stored in the file count from 1, unlike the 0-based offsets of the patch methods; an
  // empty builder gives 1.
  int64_t NextPosition() const { return static_cast<int64_t>(bytes_.size()) + 1; }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

// Both markers are exactly 11 characters, the width of the name field, so they are stored uncut
// and unpadded.
inline constexpr char kNeverUsed[] = "???????????";
inline constexpr char kDeleted[] = "nullnullnul";

struct FixtureFile {
  // Implicit and with defaults so that nested braces can build it: {"A.EXE"} is a file with zero
  // date and time and no comment.
  FixtureFile(std::string name, int date = 0, int time = 0, std::string comment = "")
      : name(std::move(name)), date(date), time(time), comment(std::move(comment)) {}
  std::string name;
  int date;
  int time;
  std::string comment;  // "" for none
};

struct FixtureDirectory {
  std::string path;
  std::vector<FixtureFile> files;
};

struct FixtureDisk {
  // With every argument defaulted, {} in a list of disks stands for a never-used slot.
  FixtureDisk(std::string name = kNeverUsed, int free_space = 0,
              std::vector<FixtureDirectory> directories = {})
      : name(std::move(name)), free_space(free_space), directories(std::move(directories)) {}
  std::string name;  // a marker makes a free slot
  int free_space;
  std::vector<FixtureDirectory> directories;
};

// Header, `slot_count` slots (disks[k - 1] in slot k, never-used slots after them), the data
// blocks of the disks with files in slot order, then every comment record.
inline std::string BuildDatabase(int slot_count, const std::vector<FixtureDisk>& disks,
                                 int64_t dead_file_records = 0, int64_t dead_bytes = 0) {
  // The + 1 makes this a 1-based position: with six slots the first block is at 10 + 198 + 1 =
  // 209.
  const int64_t data_start = 10 + 33 * int64_t{slot_count} + 1;
  // Where each block goes, then where each comment goes.
  std::vector<int64_t> block_position(disks.size(), -1);
  // All block sizes are summed before anything is written, because comment positions depend on
  // where the last block ends. After the loop, next is the position of the first comment record.
  int64_t next = data_start;
  for (size_t k = 0; k < disks.size(); ++k) {
    // A directory takes two 2-byte numbers, its path and 20 bytes for each file, so a
    // one-character path with two files is 4 + 1 + 40 = 45. A disk without directories adds
    // nothing and shares its position with the block after it.
    int64_t size = 0;
    for (const FixtureDirectory& d : disks[k].directories)
      size += 4 + d.path.size() + 20 * d.files.size();
    block_position[k] = next;
    next += size;
  }
  Bytes comments;
  Bytes blocks;
  Bytes slots;
  for (size_t k = 0; k < disks.size(); ++k) {
    const FixtureDisk& disk = disks[k];
    int files = 0;
    for (const FixtureDirectory& d : disk.directories) files += static_cast<int>(d.files.size());
    // A free slot stores -1 whatever position was worked out above; a disk in use but without
    // files still gets a real one.
    const bool free = disk.name == kNeverUsed || disk.name == kDeleted;
    slots.Text(disk.name, 11)
        .Text("", 10)
        .I16(disk.free_space)
        .I32(files)
        .I16(static_cast<int>(disk.directories.size()))
        .I32(free ? -1 : block_position[k]);
    for (const FixtureDirectory& d : disk.directories) {
      blocks.I16(static_cast<int>(d.files.size())).I16(static_cast<int>(d.path.size())).Raw(d.path);
      for (const FixtureFile& f : d.files) {
        int64_t comment_position = 0;
        if (!f.comment.empty()) {
          // Computed before the record is appended, so it points at the 2-byte length in front of
          // the text. A file without a comment keeps 0, which no 1-based position can equal.
          comment_position = next + static_cast<int64_t>(comments.size());
          comments.I16(static_cast<int>(f.comment.size())).Raw(f.comment);
        }
        blocks.Text(f.name, 12).I16(f.date).I16(f.time).I32(comment_position);
      }
    }
  }
  for (int k = static_cast<int>(disks.size()) + 1; k <= slot_count; ++k) {
    slots.Text(kNeverUsed, 11).Text("", 10).I16(0).I32(0).I16(0).I32(-1);
  }
  Bytes file;
  file.I16(slot_count).I32(dead_file_records).I32(dead_bytes);
  return file.str() + slots.str() + blocks.str() + comments.str();
}

struct OldFixtureFile {
  OldFixtureFile(std::string name, std::string comment = "")
      : name(std::move(name)), comment(std::move(comment)) {}
  std::string name;
  std::string comment;  // "" for none
};

struct OldFixtureDisk {
  OldFixtureDisk(std::string name = kNeverUsed, int free_space = 0,
                 std::vector<OldFixtureFile> files = {})
      : name(std::move(name)), free_space(free_space), files(std::move(files)) {}
  std::string name;
  int free_space;
  std::vector<OldFixtureFile> files;
};

// The earlier format: header, 19-byte entries (disks[k - 1] in slot k), then each disk's
// 16-byte file entries, each list followed by its comment records.
inline std::string BuildOldDatabase(int slot_count, const std::vector<OldFixtureDisk>& disks) {
  Bytes entries;
  Bytes data;
  const int64_t data_start = 10 + 19 * int64_t{slot_count} + 1;
  for (const OldFixtureDisk& disk : disks) {
    // Each list starts where the data so far ends. With three slots the first is at 10 + 57 + 1 =
    // 68; two files take 32 bytes, so their comments start at 100.
    const int64_t list = data_start + static_cast<int64_t>(data.size());
    entries.Text(disk.name, 11)
        .I32(disk.files.empty() ? 0 : list)
        .I16(static_cast<int>(disk.files.size()))
        .I16(disk.free_space);
    // Collected apart because the file entries come first in the data, yet already hold the
    // positions of the comments that follow them.
    Bytes comments;
    const int64_t comments_start = list + 16 * static_cast<int64_t>(disk.files.size());
    for (const OldFixtureFile& f : disk.files) {
      int64_t position = 0;
      if (!f.comment.empty()) {
        position = comments_start + static_cast<int64_t>(comments.size());
        comments.I16(static_cast<int>(f.comment.size())).Raw(f.comment);
      }
      data.Text(f.name, 12).I32(position);
    }
    data.Raw(comments.str());
  }
  for (int k = static_cast<int>(disks.size()) + 1; k <= slot_count; ++k) {
    entries.Text(kNeverUsed, 11).I32(0).I16(0).I16(0);
  }
  Bytes file;
  file.I16(slot_count).I32(1234).I32(5678);
  return file.str() + entries.str() + data.str();
}

}  // namespace qb::testing
