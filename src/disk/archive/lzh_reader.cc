// LZH: a chain of member headers, each followed by its member's compressed data. Levels 0, 1
// and 2 lay the header out differently; the level byte (offset 20) tells which.
#include "base/little_endian.h"
#include "disk/archive/archive_names.h"
#include "disk/archive/archive_readers.h"

namespace qb::archive {
namespace {

constexpr size_t kMaxBaseHeader = 2 + 255;  // levels 0 and 1: a size byte counted from offset 2
constexpr size_t kLevel2BaseHeader = 26;
constexpr uint64_t kMinRemaining = 2;  // the 1-byte end marker alone is no member
constexpr uint8_t kFileNameHeader = 0x01;
constexpr uint8_t kDirectoryHeader = 0x02;
constexpr char kSeparator = '\\';  // as level 0 stores folder names

struct Member {
  std::string file;
  std::string directory;
};

// Extended headers (levels 1 and 2), each counting its type byte, body and the 2-byte size of
// the next one. False when one is too small to hold that or runs past `end`: a size of 1 or 2
// would otherwise stand still or step backwards.
bool ReadExtendedHeaders(ArchiveInput& input, uint64_t at, uint64_t end, uint16_t size,
                         Member& member) {
  std::vector<uint8_t> header;
  while (size != 0) {
    if (size < 3 || at > end || end - at < size) return false;
    header.resize(size);
    if (!ReadFully(input, at, header.data(), size)) return false;
    const std::string body(reinterpret_cast<const char*>(header.data() + 1), size - 3);
    if (header[0] == kFileNameHeader) member.file = body;
    if (header[0] == kDirectoryHeader) member.directory = body;
    at += size;
    size = GetUint16(header.data() + size - 2);
  }
  return true;
}

// Levels 1 and 2 keep the folder apart, its parts ended by FFh; it is joined back in front of
// the name as level 0 stores it (SUB\INNER.TXT), so every level gives the same member names.
std::string JoinedName(const Member& member) {
  std::string name = member.directory;
  for (char& c : name) {
    if (static_cast<uint8_t>(c) == 0xFF) c = kSeparator;
  }
  if (!name.empty() && name.back() != kSeparator) name += kSeparator;
  return name + member.file;
}

}  // namespace

void ReadLzhNames(ArchiveInput& input, std::vector<std::string>& names) {
  const uint64_t size = input.Size();
  uint64_t at = 0;
  uint8_t header[kMaxBaseHeader];
  for (size_t count = 0; count < kMaxArchiveNames; ++count) {
    const size_t got = input.ReadAt(at, header, sizeof header);
    if (got < 22) return;
    const uint8_t level = header[20];
    // A zero size byte is the end marker, unless a level-2 header's total size has a zero low
    // byte (writers avoid that by padding, but it is legal).
    const bool looks_like_method = header[2] == '-' && header[6] == '-';
    if (header[0] == 0 && !(level == 2 && looks_like_method)) return;
    const uint32_t packed_size = GetUint32(header + 7);
    Member member;
    uint64_t next = 0;
    if (level == 0 || level == 1) {
      const size_t header_end = 2 + header[0];  // the data (level 1: extended headers) start
      const size_t name_length = header[21];
      // Level 0: name and the data's check value; level 1 adds the OS byte and the size of
      // the first extended header, the last two bytes of its base header.
      const size_t needed = 22 + name_length + (level == 0 ? 0 : 5);
      if (needed > header_end || got < header_end) return;
      member.file.assign(reinterpret_cast<const char*>(header + 22), name_length);
      next = at + header_end + packed_size;  // level 1: packed size counts extended headers
      if (level == 1 && !ReadExtendedHeaders(input, at + header_end, next,
                                             GetUint16(header + header_end - 2), member)) {
        return;
      }
    } else if (level == 2) {
      const uint16_t total_size = GetUint16(header);
      if (total_size < kLevel2BaseHeader || got < kLevel2BaseHeader) return;
      if (!ReadExtendedHeaders(input, at + kLevel2BaseHeader, at + total_size,
                               GetUint16(header + 24), member)) {
        return;
      }
      next = at + total_size + packed_size;
    } else {
      return;  // level 3 and unknown levels are not read
    }
    names.push_back(JoinedName(member));
    if (next > size || size - next < kMinRemaining) return;
    at = next;
  }
}

}  // namespace qb::archive
