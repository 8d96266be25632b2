/*
 * Answers DOS-style requests about a drive by mounting it, reading what is needed and turning a
 * thrown IoError into a return code. A search reads its directory once in FindFirst and keeps it
 * in the buffer's state; FindFirst and FindNext then both step through it with Advance. Changing
 * directory stores the path in the drive registry, where later relative paths pick it up.
 */
#include "disk/disk_services.h"

#include <algorithm>
#include <limits>

#include "base/text.h"
#include "disk/disk_path.h"
#include "platform/fat/dos_errors.h"
#include "platform/fat/fat_name.h"

namespace qb {

// Copies of a SearchBuffer share this state through the pointer, so advancing one moves the other
// on as well.
struct SearchBuffer::State {
  std::shared_ptr<const fat::Directory> directory;
  size_t next_slot = 0;
  fat::EntryName pattern{};
  uint8_t mask = 0;
  bool in_root = false;
};

namespace {

// Cleared from the requested mask, so asking for the label together with archive still counts as
// asking for the label alone.
constexpr uint8_t kIgnoredBits = fat::attr::kReadOnly | fat::attr::kArchive | 0x40;
constexpr uint8_t kHardBits = fat::attr::kHidden | fat::attr::kSystem | fat::attr::kDirectory;

// DOS's attribute rule: the label only when asked for; otherwise an entry matches when every
// hidden, system or directory bit it has was asked for.
bool AttributesMatch(uint8_t entry, uint8_t mask) {
  if (entry & fat::attr::kLabel) return (mask & fat::attr::kLabel) != 0;
  // Without this test a plain file, which has no hard bits, would pass the last line of a
  // label-only search.
  if (mask == fat::attr::kLabel) return false;
  // A hidden system entry (06h) under mask 02h leaves 04h and is passed over; under mask 06h
  // nothing is left and it matches.
  return (entry & kHardBits & ~mask) == 0;
}

// The dot entries are stored as dots followed by blanks, so their pattern is laid out directly
// instead of being parsed.
std::optional<fat::EntryName> PatternOf(const std::string& name) {
  if (name == "." || name == "..") {
    fat::EntryName dots;
    dots.fill(' ');
    std::copy(name.begin(), name.end(), dots.begin());
    return dots;
  }
  return fat::ParseName(name);
}

// Resumes at next_slot and fills the buffer from the first matching entry. When nothing more
// matches, the buffer's fields keep the previous entry's values, so callers must go by the return
// code.
int Advance(SearchBuffer& buffer) {
  SearchBuffer::State* state = buffer.state.get();
  if (!state) return dos::kNoMoreFiles;
  const fat::Directory& dir = *state->directory;
  for (size_t slot = state->next_slot; slot < dir.SlotCount(); ++slot) {
    const fat::DirEntry entry = dir.Entry(slot);
    if (entry.IsEnd()) {
      // Nothing behind the end mark is a valid entry; moving past the last slot keeps a later call
      // from looking there.
      state->next_slot = dir.SlotCount();
      return dos::kNoMoreFiles;
    }
    if (!entry.IsShortEntry()) continue;
    // Label entries outside the root are damage, not labels.
    if (entry.IsLabel() && !state->in_root) continue;
    if (!AttributesMatch(entry.attributes(), state->mask)) continue;
    if (!fat::MatchesPattern(state->pattern, entry.name11())) continue;
    state->next_slot = slot + 1;
    buffer.attribute = entry.attributes();
    buffer.time = entry.time();
    buffer.date = entry.date();
    buffer.size = entry.size();
    buffer.first_cluster = entry.first_cluster();
    buffer.name = fat::PackName(entry.name11());
    return 0;
  }
  state->next_slot = dir.SlotCount();
  // A directory that broke off gets its own error, so the caller can tell a partial listing from a
  // complete one.
  return dir.damaged ? dos::kGeneralFailure : dos::kNoMoreFiles;
}

// The drive letter of a drive argument ("A:" or "A"); 0 when there is none.
char LetterOf(std::string_view drive) {
  return drive.empty() ? 0 : drive[0];
}

}  // namespace

int FindFirst(DriveRegistry& drives, SearchBuffer& buffer, std::string_view pattern,
              uint8_t attributes) {
  // Dropped before anything can fail: FindNext after a failed FindFirst then reports no more files
  // instead of continuing the earlier search.
  buffer.state.reset();
  DiskPath path;
  if (int error = ParseDiskPath(drives, pattern, path)) return error;
  const uint8_t mask = attributes & ~kIgnoredBits;
  // The label lives in the root, so a label-only search of "A:\GAMES\*.*" looks there. This must
  // precede both the walk and the in_root test below.
  if (mask == fat::attr::kLabel) path.directories.clear();
  OpenedDirectory opened;
  if (int error = OpenDirectory(drives, path.letter, path.directories, false, Spelling::kAsListed,
                                opened)) {
    return error;
  }
  const std::optional<fat::EntryName> name = PatternOf(path.name);
  if (!name) return dos::kNoMoreFiles;
  auto state = std::make_shared<SearchBuffer::State>();
  state->in_root = path.directories.empty();
  // The state takes over the directory, so FindNext needs no further mount and does not see later
  // changes to the diskette.
  state->directory = std::make_shared<const fat::Directory>(std::move(opened.directory));
  state->pattern = *name;
  state->mask = mask;
  buffer.state = std::move(state);
  return Advance(buffer);
}

int FindNext(SearchBuffer& buffer) {
  return Advance(buffer);
}

int ReadVolumeLabel(DriveRegistry& drives, std::string_view drive, std::string& label,
                    int& length) {
  length = 0;
  try {
    std::unique_ptr<fat::FatVolume> volume = drives.Mount(LetterOf(drive), false);
    const fat::Directory root = volume->ReadDirectory(0);
    const std::optional<size_t> slot = fat::FatVolume::FindLabel(root);
    if (!slot) return dos::kNoMoreFiles;
    // The raw 11 bytes: the packed name DOS returns puts a dot after the 8th character, and
    // dropping the 9th character of that breaks labels with blanks in their first eight.
    std::string raw(reinterpret_cast<const char*>(root.Entry(*slot).name11()), fat::kLabelBytes);
    // FAT stores a leading E5h as 05h, because E5h in the first byte marks a deleted entry.
    if (static_cast<uint8_t>(raw[0]) == 0x05) raw[0] = static_cast<char>(0xE5);
    const std::string_view text = TrimRight(raw);
    // Grown when too short but never shortened, so `length` and not label.size() tells where the
    // label ends.
    if (label.size() < text.size()) label.resize(text.size(), ' ');
    std::copy(text.begin(), text.end(), label.begin());
    length = static_cast<int>(text.size());
    return 0;
  } catch (const IoError& error) {
    return DosErrorOf(error);
  }
}

int WriteVolumeLabel(DriveRegistry& drives, std::string_view drive, std::string_view label) {
  try {
    const std::string padded = PadRight(label, fat::kLabelBytes);
    drives.Mount(LetterOf(drive), true)
        ->WriteLabel(reinterpret_cast<const uint8_t*>(padded.data()),
                     fat::DosStampFromTime(std::time(nullptr)));
    return 0;
  } catch (const IoError&) {
    return -1;
  }
}

int32_t DiskFreeSpace(DriveRegistry& drives, std::string_view drive) {
  try {
    const uint64_t free = drives.Mount(LetterOf(drive), false)->FreeBytes();
    // Capped at 2147483647: a larger count would not fit the signed result and could be taken for
    // the -1 of an error.
    return static_cast<int32_t>(std::min<uint64_t>(free, std::numeric_limits<int32_t>::max()));
  } catch (const IoError&) {
    return -1;
  }
}

int CurrentDirectory(DriveRegistry& drives, std::string_view drive, std::string& path) {
  const char letter = LetterOf(drive);
  if (!drives.IsMapped(letter)) return dos::kInvalidDrive;
  path = "\\" + drives.CurrentDirectory(letter);
  return 0;
}

int ChangeDirectory(DriveRegistry& drives, std::string_view text) {
  DiskPath path;
  if (int error = ParseDiskPath(drives, text, path)) return error;
  // The parser splits off the last component as a name, but here it is a directory too:
  // "A:\GAMES\SAVE" must walk both. "A:\GAMES\" has an empty name and nothing to add.
  if (!path.name.empty()) path.directories.push_back(path.name);
  OpenedDirectory opened;
  if (int error =
          OpenDirectory(drives, path.letter, path.directories, false, Spelling::kFolded, opened)) {
    return error;
  }
  std::string joined;
  // Joined from the diskette's own spelling, not the typed one: FindFirst later compares these
  // parts exactly, case included. No leading backslash is stored, since CurrentDirectory adds it.
  for (const std::string& name : opened.names) joined += (joined.empty() ? "" : "\\") + name;
  if (joined.size() > kMaxCurrentDirectoryChars) return dos::kPathNotFound;
  drives.SetCurrentDirectory(path.letter, joined);
  return 0;
}

}  // namespace qb
