// Catalogues a mutated FAT image as Add/Update Disks does, archives opened: drive A: reads the
// image from a scratch file, a fresh database takes the disk, and a second pass updates it
// (carrying comments over). The prompter says OK / Yes to everything and types a valid label,
// so only the diskette decides the path. A crash, a hang, a runaway prompt loop or a written
// block the database cannot read back is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/create_database.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "disk/add_update_disks.h"
#include "disk/catalog_window.h"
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
  return 0;
}
