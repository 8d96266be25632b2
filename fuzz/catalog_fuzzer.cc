// Catalogues a mutated FAT image as Add/Update Disks does, archives opened: drive A: reads the
// image from a scratch file, a fresh database takes the disk, and a second pass updates it
// (carrying comments over). The prompter says OK / Yes to everything and types a valid label,
// so only the diskette decides the path. Then one file of the image is deleted, and the volume
// must be no worse: a refusal leaves every byte, a delete changes only that file's entries and
// the FAT entries of clusters no other entry reaches. A crash, a hang, a runaway prompt loop, a
// written block the database cannot read back or a delete that harms the volume is a finding.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/create_database.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "disk/add_update_disks.h"
#include "disk/catalog_window.h"
#include "platform/fat/fat_volume.h"
#include "platform/host/io_error.h"
#include "prompt/agreeing_prompter.h"
#include "session/session.h"

namespace {

// Inputs are the first sectors of an image; the file is extended with zeros to this size.
constexpr uint64_t kVirtualSize = 1474560;
// Two diskettes placed, then Cancel: one add and one update of the same disk.
constexpr int kPlacements = 2;
// Far more prompts than two passes ask; more means a loop the user could not leave.
constexpr int kPromptLimit = 64;

class FuzzPrompter : public qb::AgreeingPrompter {
 public:
  FuzzPrompter() : AgreeingPrompter("FUZZ") {}
  qb::Answer MessageBox(const std::string& text, const std::string& title, qb::Buttons buttons,
                        qb::Icon icon) override {
    if (++prompts_ > kPromptLimit) __builtin_trap();
    if (title == "Load Diskette for Update") {
      return ++placements_ <= kPlacements ? qb::Answer::kOk : qb::Answer::kCancel;
    }
    return AgreeingPrompter::MessageBox(text, title, buttons, icon);
  }
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& default_text) override {
    if (++prompts_ > kPromptLimit) __builtin_trap();
    return AgreeingPrompter::InputBox(prompt, title, default_text);
  }

 private:
  int prompts_ = 0;
  int placements_ = 0;
};

// One scratch folder for the whole run, removed at exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qb-catalog-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// DOS 1.x diskettes are known by media byte and exact size: such an input gets that size.
uint64_t ImageSize(const uint8_t* data, size_t size) {
  static constexpr struct {
    uint8_t media;
    uint64_t bytes;
  } kOld[] = {{0xFE, 163840}, {0xFC, 184320}, {0xFF, 327680}, {0xFD, 368640}};
  if (size > 512) {
    for (const auto& old : kOld) {
      if (data[512] == old.media && size <= old.bytes) return old.bytes;
    }
  }
  return kVirtualSize;
}

void WriteImage(const std::string& path, const uint8_t* data, size_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  std::filesystem::resize_file(path, ImageSize(data, size));
}

// Every disk the run wrote loads back from a fresh open of the file.
void CheckDatabaseReadsBack(const std::string& path) {
  qb::Database db;
  if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadOnly, db) != qb::ReadOutcome::kOpened) {
    __builtin_trap();
  }
  for (int16_t slot : db.in_use_order) {
    if (db.disk(slot).file_record_count <= 0) continue;
    qb::LoadedDisk disk;
    try {
      disk = qb::LoadDisk(db, slot);
    } catch (const qb::IoError&) {
      __builtin_trap();
    }
    if (disk.files.size() != static_cast<size_t>(db.disk(slot).file_record_count)) {
      __builtin_trap();
    }
  }
}

std::vector<uint8_t> ReadImage(const std::string& path) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) std::abort();
  return bytes;
}

// The first FAT copy, as far as it holds entries 0 .. max.
uint64_t FatBytesUsed(const qb::fat::FatGeometry& g) {
  const uint64_t entries = uint64_t{g.cluster_count} + 2;
  const uint64_t needed = g.fat_bits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
  const uint64_t sectors = (needed + g.bytes_per_sector - 1) / g.bytes_per_sector;
  return std::min(g.FatBytes(), sectors * g.bytes_per_sector);
}

qb::fat::FatTable FatCopy(const std::vector<uint8_t>& image, const qb::fat::FatGeometry& g,
                          uint32_t copy) {
  const uint64_t begin = g.FatOffset(copy);
  return qb::fat::FatTable(
      g.fat_bits, g.MaxCluster(),
      std::vector<uint8_t>(image.begin() + static_cast<ptrdiff_t>(begin),
                           image.begin() + static_cast<ptrdiff_t>(begin + FatBytesUsed(g))));
}

// One entry of the tree: the directory it lies in and its slot.
struct EntryAt {
  uint32_t directory = 0;
  size_t slot = 0;
};

// The tree from the root, checked independently of the layer's own walk: which clusters each
// entry but `skip` reaches (files' and directories' chains), and the first file a delete may
// take. Each directory is read once.
struct Tree {
  std::vector<bool> reached;
  std::optional<EntryAt> deletable;
  bool too_large = false;  // more slots than a run should spend time on
};

Tree WalkTree(qb::fat::FatVolume& volume, const qb::fat::FatTable& fat,
              std::optional<EntryAt> skip) {
  const qb::fat::FatGeometry& g = volume.geometry();
  Tree tree;
  tree.reached.assign(size_t{g.MaxCluster()} + 1, false);
  std::vector<bool> seen(size_t{g.MaxCluster()} + 1, false);
  const auto mark = [&](uint32_t first) {
    for (uint32_t c : fat.Follow(first, g.cluster_count).clusters) tree.reached[c] = true;
  };
  size_t slots_left = 1 << 16;
  std::vector<uint32_t> pending = {0};
  while (!pending.empty()) {
    const uint32_t cluster = pending.back();
    pending.pop_back();
    if (cluster != 0) mark(cluster);
    qb::fat::Directory dir;
    try {
      dir = volume.ReadDirectory(cluster);
    } catch (const qb::IoError&) {
      continue;
    }
    if (dir.SlotCount() > slots_left) {
      tree.too_large = true;
      return tree;
    }
    slots_left -= dir.SlotCount();
    for (size_t slot = 0; slot < dir.SlotCount(); ++slot) {
      const qb::fat::DirEntry entry = dir.Entry(slot);
      if (entry.IsEnd()) break;
      if (!entry.IsShortEntry() || entry.IsLabel() || entry.raw()[0] == '.') continue;
      if (skip && skip->directory == cluster && skip->slot == slot) continue;
      const uint32_t first = entry.first_cluster();
      if (!entry.IsDirectory()) {
        if (!tree.deletable && !(entry.attributes() & qb::fat::attr::kReadOnly)) {
          tree.deletable = EntryAt{cluster, slot};
        }
        if (fat.IsLink(first)) mark(first);
      } else if (fat.IsLink(first) && !seen[first]) {
        seen[first] = true;
        pending.push_back(first);
      }
    }
  }
  return tree;
}

// Deletes the first file of the tree from the image and checks that nothing else changed.
void DeleteAndCheck(const std::string& image) {
  const std::vector<uint8_t> before = ReadImage(image);
  std::shared_ptr<qb::fat::Storage> storage;
  std::unique_ptr<qb::fat::FatVolume> volume;
  try {
    storage = qb::fat::OpenFileStorage(image, 0, true);
    volume = std::make_unique<qb::fat::FatVolume>(storage);
  } catch (const qb::IoError&) {
    return;
  }
  const qb::fat::FatGeometry& g = volume->geometry();
  if (g.FatOffset(g.fat_count - 1) + FatBytesUsed(g) > before.size()) return;
  const qb::fat::FatTable fat_before = FatCopy(before, g, 0);
  const Tree whole = WalkTree(*volume, fat_before, std::nullopt);
  if (whole.too_large || !whole.deletable) return;
  const EntryAt target = *whole.deletable;
  const std::vector<bool> others = WalkTree(*volume, fat_before, target).reached;
  qb::fat::Directory dir = volume->ReadDirectory(target.directory);
  const uint64_t entry_at = dir.SlotPosition(target.slot);
  std::vector<bool> own(size_t{g.MaxCluster()} + 1, false);
  for (uint32_t c :
       fat_before.Follow(dir.Entry(target.slot).first_cluster(), g.cluster_count).clusters) {
    own[c] = true;
  }
  // The entry and the slots before it, where its long-name parts may lie.
  std::vector<bool> may_mark(before.size(), false);
  for (size_t s = 0; s <= target.slot; ++s) {
    if (dir.SlotPosition(s) < may_mark.size()) may_mark[dir.SlotPosition(s)] = true;
  }
  try {
    if (volume->DeleteFile(dir, target.slot) != qb::fat::DeleteOutcome::kDeleted) {
      __builtin_trap();  // no write fails here
    }
  } catch (const qb::IoError&) {
    if (ReadImage(image) != before) __builtin_trap();
    return;
  }
  const std::vector<uint8_t> after = ReadImage(image);
  if (after.size() != before.size() || after[entry_at] != 0xE5) __builtin_trap();
  // Every FAT copy equal to the first, and only clusters of the file's chain freed in it that
  // no other entry reaches and that are not marked bad.
  const qb::fat::FatTable fat_after = FatCopy(after, g, 0);
  for (uint32_t copy = 1; copy < g.fat_count; ++copy) {
    if (FatCopy(after, g, copy).bytes() != fat_after.bytes()) __builtin_trap();
  }
  for (uint32_t c = 2; c <= g.MaxCluster(); ++c) {
    const uint32_t old_value = fat_before.Get(c);
    if (fat_after.Get(c) == old_value) continue;
    if (fat_after.Get(c) != 0 || !own[c] || others[c] || fat_before.IsBad(old_value)) {
      __builtin_trap();
    }
  }
  // Outside the FATs, only first bytes of the entry's directory slots (its long-name parts).
  // Blocks compared with memcmp first: a byte loop over the image would cost most of the run.
  constexpr size_t kBlock = 4096;
  for (size_t i = 0; i < after.size(); ++i) {
    if (i % kBlock == 0 &&
        std::memcmp(&after[i], &before[i], std::min(kBlock, after.size() - i)) == 0) {
      i += kBlock - 1;
      continue;
    }
    if (after[i] == before[i]) continue;
    bool in_fat = false;
    for (uint32_t copy = 0; copy < g.fat_count; ++copy) {
      in_fat |= i >= g.FatOffset(copy) && i < g.FatOffset(copy) + FatBytesUsed(g);
    }
    if (in_fat) continue;
    if (after[i] != 0xE5 || !may_mark[i]) __builtin_trap();
  }
  // The other entries reach what they reached before.
  qb::fat::FatVolume remounted(storage);
  const Tree after_tree = WalkTree(remounted, fat_after, target);
  if (!after_tree.too_large && after_tree.reached != others) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kVirtualSize) return 0;
  static const ScratchDir scratch;
  const std::filesystem::path& dir = scratch.path();
  const std::string image = (dir / "A.IMG").string();
  WriteImage(image, data, size);

  FuzzPrompter prompter;
  if (!qb::CreateDatabase(dir.string(), 5, "BOX.QBW", prompter)) std::abort();
  qb::Session session;
  session.database_directory = dir.string();
  session.database_name = "BOX.QBW";
  session.database_path = (dir / "BOX.QBW").string();
  session.settings.archive_switch = -1;
  if (!qb::OpenDatabase(session, prompter)) std::abort();
  session.drives.UseMap({});
  session.drives.Map('A', {image});

  qb::CatalogWindow window;
  qb::AddUpdateDisks(session, prompter, window);
  qb::SetNoDatabase(session);
  CheckDatabaseReadsBack((dir / "BOX.QBW").string());
  DeleteAndCheck(image);
  return 0;
}
