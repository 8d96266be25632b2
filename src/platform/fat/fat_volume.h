// One mounted FAT12/FAT16 volume: its geometry and first FAT read once, directories read
// whole, the volume label (root entry and boot-sector copy), free space, files by cluster
// chain; and the two writes the program makes: the label, and deleting a file as DOS does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fat/boot_sector.h"
#include "platform/fat/directory.h"
#include "platform/fat/fat_file.h"
#include "platform/fat/fat_name.h"
#include "platform/fat/fat_table.h"
#include "platform/fat/storage.h"

namespace qb::fat {

enum class DeleteOutcome {
  kDeleted,
  // The entry is deleted, but a later write failed: long-name parts may be left (orphans),
  // clusters of its chain still marked in use (lost clusters), or the FAT copies differ (the
  // first one is right). fsck repairs each without loss.
  kEntryDeletedUnfinished,
};

class FatVolume {
 public:
  // Reads the boot sector and the first FAT. Throws DosError 31 when the storage holds no
  // FAT12 or FAT16 volume; read errors keep their own numbers.
  explicit FatVolume(std::shared_ptr<Storage> storage);

  const FatGeometry& geometry() const { return geometry_; }
  bool read_only() const { return storage_->ReadOnly(); }

  // The root (cluster 0) or the subdirectory whose chain starts at `first_cluster`. A cluster
  // that is no data cluster throws DosError 31; a chain that breaks gives what came before
  // with `damaged` set. A volume mounted for reading reads each directory once (up to
  // kKeptDirectoryBytes in all), for itself and its copies: the walk of a diskette searches
  // every path from the root.
  Directory ReadDirectory(uint32_t first_cluster);
  static constexpr size_t kKeptDirectoryBytes = size_t{4} << 20;

  // The slot of the first label entry of the root, if any.
  static std::optional<size_t> FindLabel(const Directory& root);
  // The boot sector's label field (11 bytes), "" when the boot sector has none.
  std::string BootLabel() const;

  uint64_t FreeBytes() const { return uint64_t{fat_.CountFree()} * geometry_.ClusterBytes(); }

  // The file of a short entry (its size and chain).
  FatFile OpenFile(const DirEntry& entry) const;

  // Renames the root label entry, or creates one in the first free root slot (5 when the
  // root is full), and updates the boot sector's label field where there is one. `label` is
  // 11 bytes; a first byte that would read as free or deleted is refused (5).
  void WriteLabel(const uint8_t* label, DosStamp now);

  // Deletes the file in `slot` of `dir`: the entry and its long-name parts marked deleted
  // (directory written first), then its chain freed in every FAT copy. Read-only files,
  // directories and labels give 5; FAT copies that differ, or a chain that another entry of
  // the volume also reaches, give 31. A throw leaves the file on the volume. After
  // kEntryDeletedUnfinished this object's FAT is not the volume's: mount it again.
  DeleteOutcome DeleteFile(Directory& dir, size_t slot);

 private:
  void RequireWritable() const;
  void WriteSlotSector(const Directory& dir, size_t slot);
  // Every cluster reached from the root by any entry but `slot` of the directory starting at
  // `dir_cluster`: files' chains, directories' chains, the directories below them.
  std::vector<bool> ClustersReachedByOthers(uint32_t dir_cluster, size_t slot);

  Directory ReadDirectoryFromStorage(uint32_t first_cluster);

  struct KeptDirectories {
    std::map<uint32_t, Directory> by_cluster;
    size_t bytes = 0;
  };

  std::shared_ptr<Storage> storage_;
  std::shared_ptr<KeptDirectories> kept_ = std::make_shared<KeptDirectories>();
  std::vector<uint8_t> boot_;  // the first sector; filled while geometry_ is read
  FatGeometry geometry_;
  FatTable fat_;
};

}  // namespace qb::fat
