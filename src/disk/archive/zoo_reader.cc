// ZOO: a chain of directory entries, each holding the offset of the next; the entry whose
// next offset is 0 closes the chain.
#include <cstring>
#include <set>

#include "base/little_endian.h"
#include "base/text.h"
#include "disk/archive/archive_names.h"
#include "disk/archive/archive_readers.h"

namespace qb::archive {
namespace {

constexpr uint8_t kTag[4] = {0xDC, 0xA7, 0xC4, 0xFD};
constexpr size_t kArchiveHeaderStart = 28;  // text, tag, first-entry offset
constexpr size_t kEntrySize = 51;           // the part of an entry up to its name's end
constexpr size_t kNameField = 13;

}  // namespace

void ReadZooNames(ArchiveInput& input, std::vector<std::string>& names) {
  const uint64_t size = input.Size();
  uint8_t header[kArchiveHeaderStart];
  if (!ReadFully(input, 0, header, sizeof header)) return;
  // The header says where the chain starts: 42 in Zoo 2 archives, 34 in Zoo 1 archives.
  uint64_t at = GetUint32(header + 24);
  std::set<uint64_t> visited;  // a chain that comes back to an entry is a loop
  uint8_t entry[kEntrySize];
  for (size_t count = 0; count < kMaxArchiveNames; ++count) {
    if (!visited.insert(at).second) return;
    if (!ReadFully(input, at, entry, sizeof entry) || std::memcmp(entry, kTag, 4) != 0) return;
    const uint64_t next = GetUint32(entry + 6);
    if (next == 0 || next > size) return;
    const uint8_t* field = entry + 38;
    const void* zero = std::memchr(field, 0, kNameField);
    const size_t length =
        zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - field) : kNameField;
    names.push_back(ToUpper(std::string_view(reinterpret_cast<const char*>(field), length)));
    at = next;
  }
}

}  // namespace qb::archive
