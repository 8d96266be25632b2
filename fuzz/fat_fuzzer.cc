// Mounts a mutated FAT image from memory and reads every structure: boot sector, FAT, every
// directory of the tree, the label, free space and the contents of every file; then writes a
// label and deletes a file on the copy and reads it all again. Any crash, hang or broken
// invariant (FAT copies that differ after a delete) is a finding; IoError is the expected end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/fat/fat_volume.h"
#include "platform/host/io_error.h"

namespace {

using qb::fat::Directory;
using qb::fat::DirEntry;
using qb::fat::FatVolume;

// Inputs are the first sectors of an image; the rest reads as zeros up to this size.
constexpr uint64_t kVirtualSize = 2949120;
constexpr size_t kMaxFileBytes = 65536;

void Walk(FatVolume& volume, uint32_t cluster, int depth, std::set<uint32_t>& seen) {
  if (depth > 32 || !seen.insert(cluster).second) return;
  Directory dir;
  try {
    dir = volume.ReadDirectory(cluster);
  } catch (const qb::IoError&) {
    return;
  }
  std::vector<uint8_t> buffer(4096);
  for (size_t slot = 0; slot < dir.SlotCount(); ++slot) {
    const DirEntry entry = dir.Entry(slot);
    if (entry.IsEnd()) break;
    if (!entry.IsShortEntry() || entry.IsLabel()) continue;
    const std::string name = qb::fat::PackName(entry.name11());
    if (entry.IsDirectory()) {
      if (name != "." && name != "..") Walk(volume, entry.first_cluster(), depth + 1, seen);
      continue;
    }
    try {
      qb::fat::FatFile file = volume.OpenFile(entry);
      for (uint64_t at = 0; at < file.Size() && at < kMaxFileBytes; at += buffer.size()) {
        if (file.ReadAt(at, buffer.data(), buffer.size()) == 0) break;
      }
    } catch (const qb::IoError&) {
    }
  }
}

void ReadEverything(FatVolume& volume) {
  std::set<uint32_t> seen;
  Walk(volume, 0, 0, seen);
  (void)volume.BootLabel();
  (void)volume.FreeBytes();
  (void)FatVolume::FindLabel(volume.ReadDirectory(0));
}

// The copies agree over the sectors that hold entries 0 .. max, the part a delete compares
// before it writes.
void CheckFatCopiesEqual(const std::vector<uint8_t>& bytes, const FatVolume& volume) {
  const qb::fat::FatGeometry& g = volume.geometry();
  const uint64_t entries = uint64_t{g.cluster_count} + 2;
  const uint64_t needed = g.fat_bits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
  const uint64_t sectors = (needed + g.bytes_per_sector - 1) / g.bytes_per_sector;
  const uint64_t compared = std::min(g.FatBytes(), sectors * g.bytes_per_sector);
  for (uint32_t copy = 1; copy < g.fat_count; ++copy) {
    for (uint64_t i = 0; i < compared; ++i) {
      const uint64_t a = g.FatOffset(0) + i;
      const uint64_t b = g.FatOffset(copy) + i;
      const uint8_t x = a < bytes.size() ? bytes[a] : 0;
      const uint8_t y = b < bytes.size() ? bytes[b] : 0;
      if (x != y) __builtin_trap();
    }
  }
}

void Run(std::vector<uint8_t> bytes, uint64_t size) {
  auto storage = std::make_shared<qb::fat::MemoryStorage>(std::move(bytes), false, size);
  try {
    FatVolume volume(storage);
    ReadEverything(volume);
    const uint8_t label[] = "FUZZ LABEL ";
    volume.WriteLabel(label, {});
    FatVolume relabelled(storage);
    if (!FatVolume::FindLabel(relabelled.ReadDirectory(0))) __builtin_trap();
    Directory root = relabelled.ReadDirectory(0);
    for (size_t slot = 0; slot < root.SlotCount() && !root.Entry(slot).IsEnd(); ++slot) {
      const DirEntry entry = root.Entry(slot);
      if (entry.IsShortEntry() && !entry.IsLabel() && !entry.IsDirectory() &&
          !(entry.attributes() & 0x01)) {
        relabelled.DeleteFile(root, slot);
        FatVolume after(storage);
        CheckFatCopiesEqual(storage->bytes(), after);
        ReadEverything(after);
        break;
      }
    }
  } catch (const qb::IoError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kVirtualSize) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  Run(bytes, kVirtualSize);
  // DOS 1.x diskettes are known by media byte and exact size: try that size too.
  if (size > 512) {
    static constexpr struct {
      uint8_t media;
      uint64_t bytes;
    } kOld[] = {{0xFE, 163840}, {0xFC, 184320}, {0xFF, 327680}, {0xFD, 368640}};
    for (const auto& old : kOld) {
      if (data[512] == old.media && size <= old.bytes) Run(bytes, old.bytes);
    }
  }
  return 0;
}
