// The Disk List and the File List: one line per disk of the display order, one per file of
// the disk opened last (through the results filter), and what choosing a line does.
#include "base/text.h"
#include "database/disk_block.h"
#include "database/list_lines.h"
#include "disk/delete_file_from_diskette.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/host/io_error.h"
#include "ui/disk_deletion.h"
#include "ui/main_window.h"

namespace qb {
namespace {

// Put back when the busy work ends, however it ends.
class BusyPointer {
 public:
  explicit BusyPointer(Prompter& prompter) : prompter_(prompter) { prompter_.SetBusy(true); }
  ~BusyPointer() { prompter_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Prompter& prompter_;
};

}  // namespace

void MainWindow::RefreshDiskList() {
  BusyPointer busy(*this);
  disk_list_->Clear();
  file_list_->Clear();
  row_map_.clear();
  selected_file_ = 0;
  const Database& db = session_.database;
  for (int i = 0; i < db.display_count && i < static_cast<int>(db.display_order.size()); ++i) {
    disk_list_->AddItem(DiskListLine(db.disk(db.display_order[i])));
  }
  comment_->SetText("");
  date_time_->SetText("");
  directory_->SetText("");
}

void MainWindow::FillDiskList() {
  Database& db = session_.database;
  db.display_order = db.in_use_order;
  db.display_count = db.disks_in_use_count;
  RefreshDiskList();
}

void MainWindow::OpenDisk() {
  if (disk_list_->text().empty()) return;
  const int position = disk_list_->list_index();  // 0-based
  Database& db = session_.database;
  if (position < 0 || position >= db.display_count ||
      position >= static_cast<int>(db.display_order.size())) {
    return;
  }
  file_list_->Clear();
  row_map_.clear();
  selected_file_ = 0;
  SetBusy(true);
  comment_->SetText("");
  date_time_->SetText("");
  directory_->SetText("");

  const int slot = db.display_order[position];
  open_slot_ = slot;
  const DiskRecord& disk = db.disk(slot);
  if (disk.file_record_count > 0) {
    try {
      LoadDisk(db, slot);
      const std::vector<FileRecord>& files = db.loaded.files;
      for (int r = 0; r < static_cast<int>(files.size()); ++r) {
        const std::optional<std::string> line = FileListEntry(db, files[r], results_filter_);
        if (!line) continue;
        if (!file_list_->AddItem(*line)) break;
        row_map_.push_back(r + 1);
      }
    } catch (const IoError&) {
      // The disk's block or a comment could not be read: nothing of it is listed.
      file_list_->Clear();
      row_map_.clear();
      open_slot_ = 0;
      SetMessage("Unable to read disk " + std::string(TrimRight(disk.disk_name)) +
                 " from database " + session_.database_path + ".");
      SetBusy(false);
      return;
    }
  }
  if (delete_disks_mode_) {
    if (DeleteDisk(session_, *this, slot)) {
      open_slot_ = 0;
      RefreshDiskList();
      RefreshStatusPanel();
    }
    return;
  }
  SetBusy(false);
}

void MainWindow::ShowFile() {
  SetMessage("");
  if (file_list_->text().empty()) return;
  const int row = file_list_->list_index() + 1;
  if (row < 1 || row > static_cast<int>(row_map_.size())) return;
  selected_file_ = row;
  const int record = row_map_[row - 1];
  const LoadedDisk& loaded = session_.database.loaded;
  const FileRecord& file = loaded.files[record - 1];
  date_time_->SetText(DateTimeBoxText(file));
  const int directory = loaded.DirectoryIndexOf(record - 1);
  directory_->SetText(directory >= 0 ? DirectoryBoxText(loaded.directories[directory]) : "");
  if (delete_files_mode_) {
    DeleteFileFromDiskette(session_, *this, *this, open_slot_, record);
    return;
  }
  try {
    comment_->SetText(ReadComment(session_.database, file.comment_position));
  } catch (const IoError&) {
    comment_->SetText("");
    SetMessage("Unable to read the comment of " + std::string(TrimRight(file.file_name)) +
               " from database " + session_.database_path + ".");
    return;
  }
  if (single_edit_ || session_.settings.comment_editing_switch != 0) comment_->SetFocus();
}

}  // namespace qb
