/*
 * Works out the layout of a FAT12 or FAT16 volume, either from the parameters in its boot sector
 * or from the media byte at the start of the FAT together with the volume's size. Both ways fill a
 * FatGeometry and pass it to Finish, which derives the cluster count and the FAT width and rejects
 * a layout that does not fit.
 */
#include "platform/fat/boot_sector.h"

#include <bit>

#include "base/little_endian.h"

namespace qb::fat {
namespace {

// Clusters below this count are FAT12, below the next FAT16; the rule has no other test.
constexpr uint32_t kFat16MinClusters = 4085;
constexpr uint32_t kFat32MinClusters = 65525;

bool Finish(FatGeometry& g, uint64_t volume_bytes) {
  const uint64_t first_data_sector =
      g.reserved_sectors + uint64_t{g.fat_count} * g.fat_sectors + g.RootSectors();
  // Must precede the subtraction below, which is unsigned and would wrap.
  if (first_data_sector >= g.total_sectors) return false;
  g.cluster_count =
      static_cast<uint32_t>((g.total_sectors - first_data_sector) / g.sectors_per_cluster);
  if (g.cluster_count == 0 || g.cluster_count >= kFat32MinClusters) return false;
  g.fat_bits = g.cluster_count < kFat16MinClusters ? 12 : 16;
  // The first two FAT entries belong to no cluster. FAT12 packs two entries into three bytes,
  // rounded up: 2,847 clusters make 2,849 entries and need 4,274 bytes, which nine 512-byte
  // sectors (4,608) hold.
  const uint64_t entries = uint64_t{g.cluster_count} + 2;
  const uint64_t needed = g.fat_bits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
  if (g.FatBytes() < needed) return false;
  // Boot sector, FATs and root must be readable; clusters past a truncated end fail when read.
  return g.DataOffset() <= volume_bytes;
}

struct MediaFormat {
  uint8_t media;
  uint32_t total_sectors;
  uint32_t sectors_per_cluster;
  uint32_t fat_sectors;
  uint32_t root_entries;
};

// DOS 1.x and 2.x single- and double-sided 5.25" formats, the only ones the media byte names
// without doubt.
constexpr MediaFormat kMediaFormats[] = {
    {0xFE, 320, 1, 1, 64},   // 160K
    {0xFC, 360, 1, 2, 64},   // 180K
    {0xFF, 640, 2, 1, 112},  // 320K
    {0xFD, 720, 2, 2, 112},  // 360K
};

}  // namespace

std::optional<FatGeometry> ParseBootSector(const uint8_t* boot, uint64_t volume_bytes) {
  FatGeometry g;
  g.bytes_per_sector = GetUint16(boot + 11);
  g.sectors_per_cluster = boot[13];
  g.reserved_sectors = GetUint16(boot + 14);
  g.fat_count = boot[16];
  g.root_entry_count = GetUint16(boot + 17);
  const uint32_t total16 = GetUint16(boot + 19);
  g.media = boot[21];
  g.fat_sectors = GetUint16(boot + 22);
  // A zero 16-bit count means that the total is in the 32-bit field at offset 32.
  g.total_sectors = total16 != 0 ? total16 : GetUint32(boot + 32);

  if (g.bytes_per_sector < 512 || g.bytes_per_sector > 4096 ||
      !std::has_single_bit(g.bytes_per_sector)) {
    return std::nullopt;
  }
  // Zero is refused first; it would otherwise be a divisor in Finish.
  if (g.sectors_per_cluster == 0 || !std::has_single_bit(g.sectors_per_cluster) ||
      g.ClusterBytes() > 32768) {
    return std::nullopt;
  }
  if (g.reserved_sectors == 0 || g.fat_count == 0 || g.root_entry_count == 0 ||
      g.fat_sectors == 0 || g.total_sectors == 0) {
    return std::nullopt;
  }
  if (g.media != 0xF0 && g.media < 0xF8) return std::nullopt;
  if (!Finish(g, volume_bytes)) return std::nullopt;
  g.has_boot_label = boot[kExtendedSignatureOffset] == kExtendedSignature;
  return g;
}

std::optional<FatGeometry> GeometryFromMediaByte(const uint8_t* fat_start, uint64_t volume_bytes) {
  if (fat_start[1] != 0xFF || fat_start[2] != 0xFF) return std::nullopt;
  for (const MediaFormat& f : kMediaFormats) {
    // Media byte and size must both match: 0xFE is accepted only with 320 * 512 = 163,840 bytes.
    if (f.media != fat_start[0] || uint64_t{f.total_sectors} * 512 != volume_bytes) continue;
    FatGeometry g;
    g.sectors_per_cluster = f.sectors_per_cluster;
    g.root_entry_count = f.root_entries;
    g.total_sectors = f.total_sectors;
    g.fat_sectors = f.fat_sectors;
    g.media = f.media;
    g.has_bpb = false;
    if (Finish(g, volume_bytes)) return g;
  }
  return std::nullopt;
}

}  // namespace qb::fat
