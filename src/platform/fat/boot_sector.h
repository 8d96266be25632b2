// The layout of a FAT12/FAT16 volume as its boot sector describes it (or, on the earliest
// diskettes without a parameter block, as the media byte in the FAT implies), checked so that
// every region lies inside the volume.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qb::fat {

inline constexpr uint32_t kMinSectorBytes = 512;
inline constexpr int kBootLabelOffset = 43;
inline constexpr int kExtendedSignatureOffset = 38;
inline constexpr uint8_t kExtendedSignature = 0x29;
inline constexpr int kLabelBytes = 11;

struct FatGeometry {
  uint32_t bytes_per_sector = 512;
  uint32_t sectors_per_cluster = 1;
  uint32_t reserved_sectors = 1;
  uint32_t fat_count = 2;
  uint32_t root_entry_count = 0;
  uint32_t total_sectors = 0;
  uint32_t fat_sectors = 0;
  uint8_t media = 0;
  int fat_bits = 12;
  uint32_t cluster_count = 0;
  bool has_bpb = true;          // false for a diskette read by its media byte
  bool has_boot_label = false;  // extended parameter block (signature 29h) with a label field

  uint32_t MaxCluster() const { return cluster_count + 1; }
  uint32_t ClusterBytes() const { return sectors_per_cluster * bytes_per_sector; }
  uint64_t FatBytes() const { return uint64_t{fat_sectors} * bytes_per_sector; }
  uint64_t FatOffset(uint32_t copy) const {
    return (uint64_t{reserved_sectors} + uint64_t{copy} * fat_sectors) * bytes_per_sector;
  }
  uint64_t RootOffset() const { return FatOffset(fat_count); }
  uint64_t RootBytes() const { return uint64_t{RootSectors()} * bytes_per_sector; }
  uint32_t RootSectors() const {
    return (root_entry_count * 32 + bytes_per_sector - 1) / bytes_per_sector;
  }
  uint64_t DataOffset() const { return RootOffset() + RootBytes(); }
  uint64_t ClusterOffset(uint32_t cluster) const {
    return DataOffset() + uint64_t{cluster - 2} * ClusterBytes();
  }
};

// The geometry from the parameter block of `boot` (one sector, at least 512 bytes), or nothing
// when any field is out of its rules or a region would pass `volume_bytes`. FAT32 and exFAT
// give nothing.
std::optional<FatGeometry> ParseBootSector(const uint8_t* boot, uint64_t volume_bytes);

// A DOS 1.x diskette without a parameter block, known by its first three FAT bytes (media byte,
// FF, FF) and a volume of exactly that format's size: 160K, 180K, 320K or 360K.
std::optional<FatGeometry> GeometryFromMediaByte(const uint8_t* fat_start, uint64_t volume_bytes);

}  // namespace qb::fat
