// ZIP: the end-of-central-directory record is searched backwards in 465-byte windows, then the
// central directory is walked header by header. All of it goes through one read-ahead buffer,
// so a usual archive costs two reads: its tail, and its central directory in one piece.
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
// The first read covers one window, where the end record of an archive without a long comment
// lies; later reads serve 64 windows each.
constexpr uint64_t kWindowsPerLaterRead = 64;
constexpr size_t kReadAhead = 64 * 1024;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kShortName = 12;

bool HasSignature(const uint8_t* p, const uint8_t (&signature)[4]) {
  return std::memcmp(p, signature, 4) == 0;
}

uint64_t GetUint64(const uint8_t* p) {
  return GetUint32(p) | (static_cast<uint64_t>(GetUint32(p + 4)) << 32);
}

// The bytes last read, and the way to more: a request inside them costs nothing, any other
// reads at least kReadAhead bytes from its start.
class ReadAhead {
 public:
  explicit ReadAhead(ArchiveInput& input) : input_(input) {}

  uint64_t Size() const { return input_.Size(); }

  // The `count` bytes at `offset`; nullptr when the file ends before them.
  const uint8_t* At(uint64_t offset, size_t count) {
    if (offset < start_ || offset - start_ > bytes_.size() ||
        count > bytes_.size() - (offset - start_)) {
      Fill(offset, std::max(count, kReadAhead));
    }
    if (offset - start_ > bytes_.size() || count > bytes_.size() - (offset - start_)) {
      return nullptr;
    }
    return bytes_.data() + (offset - start_);
  }

  // Reads exactly the `count` bytes at `offset` (fewer at the end of the file).
  void Fill(uint64_t offset, size_t count) {
    start_ = offset;
    bytes_.resize(count);
    bytes_.resize(input_.ReadAt(offset, bytes_.data(), count));
  }

 private:
  ArchiveInput& input_;
  uint64_t start_ = 0;
  std::vector<uint8_t> bytes_;
};

struct CentralDirectory {
  uint64_t entries;
  uint64_t offset;
};

// The directory an end record at `at` describes; empty when the signature there is not an
// archive's own end record. Checking that the directory really starts where the record says
// keeps a stored inner archive's end record (or a stray signature) from being taken for ours.
std::optional<CentralDirectory> DirectoryOfEndRecord(ReadAhead& input, uint64_t at) {
  const uint8_t* record = input.At(at, kEndRecordSize);
  if (record == nullptr) return std::nullopt;
  CentralDirectory dir{GetUint16(record + 10), GetUint32(record + 16)};
  if (dir.entries == 0xFFFF || dir.offset == 0xFFFFFFFF) {
    // Saturated fields: the real values are in the ZIP64 end record, found by the locator
    // right before this record.
    constexpr size_t kLocatorSize = 20;
    const uint8_t* locator =
        at >= kLocatorSize ? input.At(at - kLocatorSize, kLocatorSize) : nullptr;
    if (locator != nullptr && HasSignature(locator, kZip64LocatorSignature)) {
      const uint8_t* end64 = input.At(GetUint64(locator + 8), 56);
      if (end64 != nullptr && HasSignature(end64, kZip64EndSignature)) {
        dir = {GetUint64(end64 + 32), GetUint64(end64 + 48)};
      }
    }
  }
  if (dir.entries == 0) return dir;
  const uint8_t* signature = input.At(dir.offset, 4);
  if (signature == nullptr || !HasSignature(signature, kCentralSignature)) return std::nullopt;
  return dir;
}

// Windows run backwards from the end of the file, the last one cut off at offset 0; within a
// window the positions run forwards, and a signature may reach into the window after it.
std::optional<CentralDirectory> FindCentralDirectory(ReadAhead& input) {
  const uint64_t size = input.Size();
  std::vector<uint8_t> buffer;
  uint64_t chunk_end = size;
  uint64_t windows_per_read = 1;
  while (chunk_end > 0) {
    const uint64_t chunk_start = chunk_end - std::min(chunk_end, kWindow * windows_per_read);
    windows_per_read = kWindowsPerLaterRead;
    const uint64_t read_end = std::min(size, chunk_end + 3);
    input.Fill(chunk_start, read_end - chunk_start);
    // The end record check may read elsewhere: the chunk is kept apart from the read-ahead.
    const uint8_t* chunk = input.At(chunk_start, read_end - chunk_start);
    if (chunk == nullptr) return std::nullopt;
    buffer.assign(chunk, chunk + (read_end - chunk_start));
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

void ReadZipNames(ArchiveInput& archive, const std::string& cut_name, Prompter& prompter,
                  std::vector<std::string>& names) {
  ReadAhead input(archive);
  const std::optional<CentralDirectory> dir = FindCentralDirectory(input);
  if (!dir) {
    prompter.MessageBox(
        "Ooops!  Unable to extract internal filenames from " + cut_name + ".  Trying next file.",
        "ZIP Extract Problem", Buttons::kOk, Icon::kInformation);
    return;
  }
  const uint64_t count = std::min<uint64_t>(dir->entries, kMaxArchiveNames);
  uint64_t at = dir->offset;
  for (uint64_t i = 0; i < count; ++i) {
    // Anything but another central header (the end record, the ZIP64 records, bytes past a
    // directory that holds fewer entries than the total says) ends the directory.
    const uint8_t* header = input.At(at, kCentralHeaderSize);
    if (header == nullptr || !HasSignature(header, kCentralSignature)) return;
    const uint16_t name_length = GetUint16(header + 28);
    const uint16_t extra_length = GetUint16(header + 30);
    const uint16_t comment_length = GetUint16(header + 32);
    const uint8_t* name = input.At(at + kCentralHeaderSize, name_length);
    if (name == nullptr) return;
    names.push_back(MemberName(std::string(reinterpret_cast<const char*>(name), name_length)));
    at += kCentralHeaderSize + name_length + extra_length + comment_length;
  }
}

}  // namespace qb::archive
