#include "platform/fat/fat_volume.h"

#include <algorithm>
#include <cstring>

#include "platform/fat/dos_errors.h"
#include "platform/host/io_error.h"

namespace qb::fat {
namespace {

[[noreturn]] void NotFat(const char* why) {
  throw DosError(why, dos::kGeneralFailure);
}

std::vector<uint8_t> ReadBytes(Storage& storage, uint64_t position, uint64_t count) {
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  storage.Read(position, bytes.data(), bytes.size());
  return bytes;
}

FatGeometry ReadGeometry(Storage& storage, std::vector<uint8_t>& boot) {
  if (storage.Size() < 2 * kMinSectorBytes) NotFat("volume too small");
  boot = ReadBytes(storage, 0, kMinSectorBytes);
  if (std::optional<FatGeometry> g = ParseBootSector(boot.data(), storage.Size())) {
    if (g->bytes_per_sector > boot.size()) boot = ReadBytes(storage, 0, g->bytes_per_sector);
    return *g;
  }
  uint8_t fat_start[3];
  storage.Read(kMinSectorBytes, fat_start, sizeof fat_start);
  if (std::optional<FatGeometry> g = GeometryFromMediaByte(fat_start, storage.Size())) return *g;
  NotFat("not a FAT12 or FAT16 volume");
}

// The part of the FAT that holds entries 0 .. max, in whole sectors.
uint64_t LoadedFatBytes(const FatGeometry& g) {
  const uint64_t entries = uint64_t{g.cluster_count} + 2;
  const uint64_t needed = g.fat_bits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
  const uint64_t sectors = (needed + g.bytes_per_sector - 1) / g.bytes_per_sector;
  return std::min(g.FatBytes(), sectors * g.bytes_per_sector);
}

}  // namespace

FatVolume::FatVolume(std::shared_ptr<Storage> storage)
    : storage_(std::move(storage)),
      geometry_(ReadGeometry(*storage_, boot_)),
      fat_(geometry_.fat_bits, geometry_.MaxCluster(),
           ReadBytes(*storage_, geometry_.FatOffset(0), LoadedFatBytes(geometry_))) {}

Directory FatVolume::ReadDirectory(uint32_t first_cluster) {
  if (!storage_->ReadOnly()) return ReadDirectoryFromStorage(first_cluster);
  if (const auto kept = kept_->by_cluster.find(first_cluster); kept != kept_->by_cluster.end()) {
    return kept->second;
  }
  Directory dir = ReadDirectoryFromStorage(first_cluster);
  if (kept_->bytes + dir.bytes.size() <= kKeptDirectoryBytes) {
    kept_->bytes += dir.bytes.size();
    kept_->by_cluster.emplace(first_cluster, dir);
  }
  return dir;
}

Directory FatVolume::ReadDirectoryFromStorage(uint32_t first_cluster) {
  Directory dir;
  dir.first_cluster = first_cluster;
  if (first_cluster == 0) {
    dir.run_bytes = static_cast<uint32_t>(geometry_.RootBytes());
    dir.runs.push_back(geometry_.RootOffset());
    dir.bytes = ReadBytes(*storage_, geometry_.RootOffset(), geometry_.RootBytes());
    dir.slot_count = geometry_.root_entry_count;
    return dir;
  }
  if (!fat_.IsLink(first_cluster)) {
    throw DosError("directory outside the data area", dos::kGeneralFailure);
  }
  const uint32_t cluster_bytes = geometry_.ClusterBytes();
  const uint32_t limit = static_cast<uint32_t>(
      std::max<size_t>(1, kMaxDirectoryEntries * kEntryBytes / cluster_bytes));
  const FatTable::Chain chain = fat_.Follow(first_cluster, limit);
  dir.damaged = !chain.intact;
  dir.run_bytes = cluster_bytes;
  dir.bytes.resize(chain.clusters.size() * size_t{cluster_bytes});
  // One read per run of consecutive clusters.
  for (size_t i = 0; i < chain.clusters.size();) {
    size_t j = i + 1;
    while (j < chain.clusters.size() && chain.clusters[j] == chain.clusters[j - 1] + 1) ++j;
    storage_->Read(geometry_.ClusterOffset(chain.clusters[i]), dir.bytes.data() + i * cluster_bytes,
                   (j - i) * cluster_bytes);
    for (size_t k = i; k < j; ++k) dir.runs.push_back(geometry_.ClusterOffset(chain.clusters[k]));
    i = j;
  }
  dir.slot_count = dir.bytes.size() / kEntryBytes;
  return dir;
}

std::optional<size_t> FatVolume::FindLabel(const Directory& root) {
  for (size_t slot = 0; slot < root.SlotCount(); ++slot) {
    const DirEntry entry = root.Entry(slot);
    if (entry.IsEnd()) break;
    if (entry.IsLabel()) return slot;
  }
  return std::nullopt;
}

std::string FatVolume::BootLabel() const {
  if (!geometry_.has_bpb || !geometry_.has_boot_label) return "";
  return std::string(reinterpret_cast<const char*>(boot_.data() + kBootLabelOffset), kLabelBytes);
}

FatFile FatVolume::OpenFile(const DirEntry& entry) const {
  const uint64_t cluster_bytes = geometry_.ClusterBytes();
  const uint64_t needed = (uint64_t{entry.size()} + cluster_bytes - 1) / cluster_bytes;
  std::vector<uint32_t> clusters;
  if (needed > 0) {
    // A chain can never be longer than the volume, whatever the size field claims.
    const uint32_t limit =
        static_cast<uint32_t>(std::min<uint64_t>(needed, geometry_.cluster_count));
    clusters = fat_.Follow(entry.first_cluster(), limit).clusters;
  }
  return FatFile(storage_, geometry_, std::move(clusters), entry.size(),
                 DosStamp{entry.date(), entry.time()});
}

void FatVolume::RequireWritable() const {
  if (storage_->ReadOnly()) throw DosError("write-protected", dos::kWriteProtected);
}

void FatVolume::WriteSlotSector(const Directory& dir, size_t slot) {
  const uint32_t sector_bytes = geometry_.bytes_per_sector;
  const uint64_t position = dir.SlotPosition(slot);
  const uint64_t within = position % sector_bytes;
  storage_->Write(position - within, dir.bytes.data() + slot * kEntryBytes - within, sector_bytes);
}

void FatVolume::WriteLabel(const uint8_t* label, DosStamp now) {
  RequireWritable();
  if (label[0] == 0x00 || label[0] == ' ' || label[0] == 0x05) {
    throw DosError("invalid volume label", dos::kAccessDenied);
  }
  Directory root = ReadDirectory(0);
  std::optional<size_t> slot = FindLabel(root);
  if (!slot) {
    for (size_t s = 0; s < root.SlotCount() && !slot; ++s) {
      const DirEntry entry = root.Entry(s);
      if (entry.IsDeleted() || entry.IsEnd()) slot = s;
    }
    if (!slot) throw DosError("root directory full", dos::kAccessDenied);
    uint8_t* raw = root.bytes.data() + *slot * kEntryBytes;
    std::memset(raw, 0, kEntryBytes);
    raw[11] = attr::kLabel;
    PutUint16(raw + 22, now.time);
    PutUint16(raw + 24, now.date);
  }
  uint8_t* raw = root.bytes.data() + *slot * kEntryBytes;
  std::memcpy(raw, label, kLabelBytes);
  if (raw[0] == 0xE5) raw[0] = 0x05;  // E5h first would read as deleted
  WriteSlotSector(root, *slot);
  if (geometry_.has_bpb && geometry_.has_boot_label) {
    std::memcpy(boot_.data() + kBootLabelOffset, label, kLabelBytes);
    storage_->Write(0, boot_.data(), geometry_.bytes_per_sector);
  }
  storage_->Flush();
}

std::vector<bool> FatVolume::ClustersReachedByOthers(uint32_t dir_cluster, size_t slot) {
  const uint32_t max = geometry_.MaxCluster();
  std::vector<bool> reached(size_t{max} + 1, false);
  std::vector<bool> directory_seen(size_t{max} + 1, false);
  const auto mark = [&](uint32_t first) {
    for (uint32_t c : fat_.Follow(first, geometry_.cluster_count).clusters) reached[c] = true;
  };
  // Each directory is read once, so loops end; the slot budget bounds cross-linked ones.
  size_t slots_left = 16 * kMaxDirectoryEntries;
  std::vector<uint32_t> pending = {0};
  while (!pending.empty()) {
    const uint32_t cluster = pending.back();
    pending.pop_back();
    const Directory dir = ReadDirectory(cluster);
    if (dir.SlotCount() > slots_left)
      throw DosError("directory tree too large", dos::kGeneralFailure);
    slots_left -= dir.SlotCount();
    if (cluster != 0) mark(cluster);
    for (size_t s = 0; s < dir.SlotCount(); ++s) {
      const DirEntry entry = dir.Entry(s);
      if (entry.IsEnd()) break;
      if (!entry.IsShortEntry() || entry.IsLabel() || entry.raw()[0] == '.') continue;
      if (cluster == dir_cluster && s == slot) continue;
      const uint32_t first = entry.first_cluster();
      if (!fat_.IsLink(first)) continue;
      if (!entry.IsDirectory()) {
        mark(first);
      } else if (!directory_seen[first]) {
        directory_seen[first] = true;
        pending.push_back(first);
      }
    }
  }
  return reached;
}

DeleteOutcome FatVolume::DeleteFile(Directory& dir, size_t slot) {
  RequireWritable();
  const DirEntry entry = dir.Entry(slot);
  if (!entry.IsShortEntry() || entry.IsLabel() || entry.IsDirectory() ||
      (entry.attributes() & attr::kReadOnly)) {
    throw DosError("access denied", dos::kAccessDenied);
  }
  // Freed clusters are written to every copy from the first; differing copies would be
  // overwritten with sectors nobody checked.
  const std::vector<uint8_t>& first_fat = fat_.bytes();
  for (uint32_t copy = 1; copy < geometry_.fat_count; ++copy) {
    if (ReadBytes(*storage_, geometry_.FatOffset(copy), first_fat.size()) != first_fat) {
      throw DosError("FAT copies differ", dos::kGeneralFailure);
    }
  }
  const FatTable::Chain chain = entry.first_cluster() == 0
                                    ? FatTable::Chain{}
                                    : fat_.Follow(entry.first_cluster(), geometry_.cluster_count);
  // A cross-linked cluster freed here would be handed out again under a file or directory
  // that still holds it.
  if (!chain.clusters.empty()) {
    const std::vector<bool> reached = ClustersReachedByOthers(dir.first_cluster, slot);
    for (uint32_t cluster : chain.clusters) {
      if (reached[cluster]) throw DosError("cross-linked clusters", dos::kGeneralFailure);
    }
  }

  // The entry and the long-name parts right before it that carry its checksum.
  const uint8_t checksum = LongNameChecksum(entry.name11());
  std::vector<size_t> marked = {slot};
  for (size_t s = slot; s > 0; --s) {
    const DirEntry part = dir.Entry(s - 1);
    if (!part.IsLongName() || part.IsDeleted() || part.IsEnd() || part.raw()[13] != checksum) {
      break;
    }
    marked.push_back(s - 1);
    if (part.raw()[0] & 0x40) break;  // the first part of the name
  }
  for (size_t s : marked) dir.bytes[s * kEntryBytes] = 0xE5;
  // Directory first, FAT second: an interruption leaves lost clusters, never a live entry
  // pointing at freed ones. The short entry's sector first, then the long-name parts before
  // it: parts left behind a deleted entry are orphans that fsck removes by itself, while a
  // live entry behind half its name would need a person to decide.
  std::vector<uint64_t> sectors_written;
  try {
    for (size_t s : marked) {
      const uint64_t sector = dir.SlotPosition(s) / geometry_.bytes_per_sector;
      if (std::find(sectors_written.begin(), sectors_written.end(), sector) !=
          sectors_written.end()) {
        continue;
      }
      WriteSlotSector(dir, s);
      sectors_written.push_back(sector);
    }
    // Durable before any FAT sector changes, whatever order the device keeps.
    storage_->Flush();
  } catch (const IoError&) {
    if (sectors_written.empty()) throw;
    return DeleteOutcome::kEntryDeletedUnfinished;
  }

  // A bad cluster stays marked bad: freed, it would be handed out again. Its entry holds the
  // mark instead of a link, so it always ends what Follow walked.
  for (uint32_t cluster : chain.clusters) {
    if (!fat_.IsBad(fat_.Get(cluster))) fat_.Set(cluster, 0);
  }
  // One write per copy, from its first changed sector to its last (the sectors between are
  // the same in every copy, checked above): a FAT12 entry that straddles two sectors is never
  // left half freed by a failure between them. The first copy before the next: fsck takes the
  // first when they differ, and every state of it is the old chain, freed or not, which only
  // loses clusters.
  try {
    const std::set<uint64_t> dirty = fat_.DirtySectors(geometry_.bytes_per_sector);
    if (!dirty.empty()) {
      const uint64_t begin = *dirty.begin();
      const uint64_t end = *dirty.rbegin() + geometry_.bytes_per_sector;
      for (uint32_t copy = 0; copy < geometry_.fat_count; ++copy) {
        storage_->Write(geometry_.FatOffset(copy) + begin, fat_.bytes().data() + begin,
                        static_cast<size_t>(end - begin));
      }
    }
    storage_->Flush();
  } catch (const IoError&) {
    return DeleteOutcome::kEntryDeletedUnfinished;
  }
  return DeleteOutcome::kDeleted;
}

}  // namespace qb::fat
