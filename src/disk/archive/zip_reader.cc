// ZIP: the end-of-central-directory record is searched backwards in 465-byte windows, then the
// central directory is walked header by header.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/little_endian.h"
#include "disk/archive/archive_names.h"
#include "disk/archive/archive_readers.h"

namespace qb::archive {
namespace {

constexpr uint8_t kEndSignature[4] = {'P', 'K', 5, 6};
constexpr uint8_t kCentralSignature[4] = {'P', 'K', 1, 2};
constexpr uint8_t kZip64LocatorSignature[4] = {'P', 'K', 6, 7};
constexpr uint8_t kZip64EndSignature[4] = {'P', 'K', 6, 6};
constexpr uint64_t kWindow = 465;
constexpr uint64_t kWindowsPerRead = 64;  // one read of about 30 KB serves 64 windows
constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kShortName = 12;

bool HasSignature(const uint8_t* p, const uint8_t (&signature)[4]) {
  return std::memcmp(p, signature, 4) == 0;
}

uint64_t GetUint64(const uint8_t* p) {
  return GetUint32(p) | (static_cast<uint64_t>(GetUint32(p + 4)) << 32);
}

struct CentralDirectory {
  uint64_t entries;
  uint64_t offset;
};

// The directory an end record at `at` describes; empty when the signature there is not an
// archive's own end record. Checking that the directory really starts where the record says
// keeps a stored inner archive's end record (or a stray signature) from being taken for ours.
std::optional<CentralDirectory> DirectoryOfEndRecord(ArchiveInput& input, uint64_t at) {
  uint8_t record[kEndRecordSize];
  if (!ReadFully(input, at, record, sizeof record)) return std::nullopt;
  CentralDirectory dir{GetUint16(record + 10), GetUint32(record + 16)};
  if (dir.entries == 0xFFFF || dir.offset == 0xFFFFFFFF) {
    // Saturated fields: the real values are in the ZIP64 end record, found by the locator
    // right before this record.
    uint8_t locator[20];
    uint8_t end64[56];
    if (at >= sizeof locator && ReadFully(input, at - sizeof locator, locator, sizeof locator) &&
        HasSignature(locator, kZip64LocatorSignature) &&
        ReadFully(input, GetUint64(locator + 8), end64, sizeof end64) &&
        HasSignature(end64, kZip64EndSignature)) {
      dir = {GetUint64(end64 + 32), GetUint64(end64 + 48)};
    }
  }
  if (dir.entries == 0) return dir;
  uint8_t signature[4];
  if (!ReadFully(input, dir.offset, signature, sizeof signature) ||
      !HasSignature(signature, kCentralSignature)) {
    return std::nullopt;
  }
  return dir;
}

// Windows run backwards from the end of the file, the last one cut off at offset 0; within a
// window the positions run forwards, and a signature may reach into the window after it.
std::optional<CentralDirectory> FindCentralDirectory(ArchiveInput& input) {
  const uint64_t size = input.Size();
  std::vector<uint8_t> buffer;
  uint64_t chunk_end = size;
  while (chunk_end > 0) {
    const uint64_t chunk_start = chunk_end - std::min(chunk_end, kWindow * kWindowsPerRead);
    const uint64_t read_end = std::min(size, chunk_end + 3);
    buffer.resize(read_end - chunk_start);
    if (!ReadFully(input, chunk_start, buffer.data(), buffer.size())) return std::nullopt;
    for (uint64_t window_end = chunk_end; window_end > chunk_start;) {
      const uint64_t window_start = window_end - std::min(window_end - chunk_start, kWindow);
      for (uint64_t at = window_start; at < window_end && at + 4 <= size; ++at) {
        if (!HasSignature(&buffer[at - chunk_start], kEndSignature)) continue;
        if (auto dir = DirectoryOfEndRecord(input, at)) return dir;
      }
      window_end = window_start;
    }
    chunk_end = chunk_start;
  }
  return std::nullopt;
}

// A name of up to 12 characters is kept whole, folder part included (DOC/A.TXT); a longer one
// loses everything up to its last "/".
std::string MemberName(std::string name) {
  if (name.size() <= kShortName) return name;
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

void ReadZipNames(ArchiveInput& input, const std::string& cut_name, Prompter& prompter,
                  std::vector<std::string>& names) {
  const std::optional<CentralDirectory> dir = FindCentralDirectory(input);
  if (!dir) {
    prompter.MessageBox(
        "Ooops!  Unable to extract internal filenames from " + cut_name + ".  Trying next file.",
        "ZIP Extract Problem", Buttons::kOk, Icon::kInformation);
    return;
  }
  const uint64_t count = std::min<uint64_t>(dir->entries, kMaxArchiveNames);
  uint64_t at = dir->offset;
  uint8_t header[kCentralHeaderSize + kShortName];
  for (uint64_t i = 0; i < count; ++i) {
    const size_t got = input.ReadAt(at, header, sizeof header);
    // Anything but another central header (the end record, the ZIP64 records, bytes past a
    // directory that holds fewer entries than the total says) ends the directory.
    if (got < kCentralHeaderSize || !HasSignature(header, kCentralSignature)) return;
    const uint16_t name_length = GetUint16(header + 28);
    const uint16_t extra_length = GetUint16(header + 30);
    const uint16_t comment_length = GetUint16(header + 32);
    std::string name;
    if (name_length <= kShortName) {
      if (got < kCentralHeaderSize + name_length) return;
      name.assign(reinterpret_cast<const char*>(header + kCentralHeaderSize), name_length);
    } else {
      name.resize(name_length);
      if (!ReadFully(input, at + kCentralHeaderSize, reinterpret_cast<uint8_t*>(name.data()),
                     name_length)) {
        return;
      }
    }
    names.push_back(MemberName(std::move(name)));
    at += kCentralHeaderSize + name_length + extra_length + comment_length;
  }
}

}  // namespace qb::archive
