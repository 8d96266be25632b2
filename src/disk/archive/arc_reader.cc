// ARC and PAK: a chain of member headers, each followed by its member's compressed data.
#include <cstring>

#include "base/little_endian.h"
#include "disk/archive/archive_names.h"
#include "disk/archive/archive_readers.h"

namespace qb::archive {
namespace {

constexpr uint8_t kMarker = 0x1A;
constexpr uint8_t kEndMethod = 0;
constexpr uint8_t kOldStoredMethod = 1;  // ARC 1.0: no original-size field
constexpr size_t kHeaderSize = 29;
constexpr size_t kOldHeaderSize = 25;
constexpr size_t kNameField = 13;
constexpr uint64_t kMinRemaining = 4;

std::string NameField(const uint8_t* field) {
  const void* zero = std::memchr(field, 0, kNameField);
  const size_t length =
      zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - field) : kNameField;
  return std::string(reinterpret_cast<const char*>(field), length);
}

// ARC ends at a method below 1 read as a signed byte (0 is the end marker, 80h-FFh are no
// methods at all). PAK knows more methods, so it ends only at the end marker; its trailing
// records (comments, paths) follow that marker and are not members. Both end at a header
// that lacks the marker, which is not a header.
void WalkHeaders(ArchiveInput& input, bool pak, std::vector<std::string>& names) {
  const uint64_t size = input.Size();
  uint64_t at = 0;
  uint8_t header[kHeaderSize];
  for (size_t count = 0; count < kMaxArchiveNames; ++count) {
    const size_t got = input.ReadAt(at, header, sizeof header);
    if (got < 2 || header[0] != kMarker) return;
    const uint8_t method = header[1];
    if (pak ? method == kEndMethod : static_cast<int8_t>(method) < 1) return;
    const size_t header_size = method == kOldStoredMethod ? kOldHeaderSize : kHeaderSize;
    if (got < header_size) return;
    names.push_back(NameField(header + 2));
    // A header that reaches the end of the file also leaves fewer than 4 bytes after its
    // data, so this one test ends the walk there too.
    const uint64_t next = at + header_size + GetUint32(header + 15);
    if (next > size || size - next < kMinRemaining) return;
    at = next;
  }
}

}  // namespace

void ReadArcNames(ArchiveInput& input, std::vector<std::string>& names) {
  WalkHeaders(input, /*pak=*/false, names);
}

void ReadPakNames(ArchiveInput& input, std::vector<std::string>& names) {
  WalkHeaders(input, /*pak=*/true, names);
}

}  // namespace qb::archive
