// The Disk List and the File List: one line per disk of the display order, one per file of
// the disk opened last (through the results filter), and what choosing a line does.
#include <cstring>

#include "base/cp437.h"
#include "base/text.h"
#include "database/delete_disk.h"
#include "database/disk_block.h"
#include "database/list_lines.h"
#include "disk/delete_file_from_diskette.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/host/io_error.h"
#include "prompt/busy_pointer.h"
#include "ui/main_window.h"

namespace qb {

void MainWindow::RefreshDiskList() {
  BusyPointer busy(*this);
  EmptyFileList();
  disk_list_rows_.Show(session_.database, *disk_list_);
}

void MainWindow::EmptyFileList() {
  file_list_->Clear();
  row_map_.clear();
  selected_file_ = 0;
  comment_->SetText("");
  date_time_->SetText("");
  ShowDirectory("");
}

void MainWindow::ShowDirectory(const std::string& text) {
  directory_text_ = text;
  directory_->SetText(FitDirectoryBoxText(text, static_cast<size_t>(directory_->width())));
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
  EmptyFileList();
  SetBusy(true);

  const int slot = db.display_order[position];
  open_slot_ = slot;
  if (!ListDiskFiles(slot)) {
    SetBusy(false);
    return;
  }
  // A keyboard move through the list only opens the disk; Enter, Del or a click offers it.
  if (delete_disks_mode_ && !disk_list_->click_by_key()) {
    if (DeleteDisk(session_, *this, slot)) {
      open_slot_ = 0;
      RefreshDiskList();
      RefreshStatusPanel();
    }
    return;
  }
  SetBusy(false);
}

bool MainWindow::ListDiskFiles(int slot) {
  Database& db = session_.database;
  const DiskRecord& disk = db.disk(slot);
  open_record_ = disk;
  if (disk.file_record_count <= 0) {
    open_disk_.directories.clear();
    open_disk_.files.clear();
    return true;
  }
  try {
    LoadDisk(db, slot, open_disk_);
    const std::vector<FileRecord>& files = open_disk_.files;
    for (int r = 0; r < static_cast<int>(files.size()); ++r) {
      const std::optional<std::string> line = FileListEntry(db, files[r], search_.filter);
      if (!line) continue;
      if (!file_list_->AddItem(*line)) break;
      row_map_.push_back(r + 1);
    }
  } catch (const IoError&) {
    // The disk's block or a comment could not be read: nothing of it is listed.
    file_list_->Clear();
    row_map_.clear();
    open_slot_ = 0;
    SetMessage("Unable to read disk " + std::string(TrimRight(disk.disk_name)) + " from database " +
               Utf8ToCp437(session_.database_path) + ".");
    return false;
  }
  return true;
}

void MainWindow::RelistIfOpenDiskChanged() {
  // A disk written and the database reopened empties the File List. A file deleted from the
  // open disk whose new catalogue could not be written leaves the block shortened in place
  // and the rows one too many: a comment saved on them would land on the wrong file.
  const Database& db = session_.database;
  if (row_map_.empty() || open_slot_ == 0 || open_slot_ > static_cast<int>(db.disks.size()) ||
      std::memcmp(&open_record_, &db.disk(open_slot_), sizeof open_record_) == 0) {
    return;
  }
  BusyPointer busy(*this);
  EmptyFileList();
  ListDiskFiles(open_slot_);
}

void MainWindow::ShowFile() {
  SetMessage("");
  if (file_list_->text().empty()) return;
  const int row = file_list_->list_index() + 1;
  if (row < 1 || row > static_cast<int>(row_map_.size())) return;
  selected_file_ = row;
  const int record = row_map_[row - 1];
  const FileRecord& file = open_disk_.files[record - 1];
  date_time_->SetText(DateTimeBoxText(file));
  const int directory = open_disk_.DirectoryIndexOf(record - 1);
  ShowDirectory(directory >= 0 ? DirectoryBoxText(open_disk_.directories[directory]) : "");
  // The window shows the chosen file's comment in Delete Files mode too: still showing the
  // previous file's, an edit begun after a refused deletion would save it onto this file.
  bool comment_read = true;
  try {
    comment_->SetText(ReadComment(session_.database, file.comment_position));
  } catch (const IoError&) {
    comment_->SetText("");
    comment_read = false;
  }
  // A keyboard move through the list only shows the file; Enter, Del or a click acts on it.
  const bool moved_by_key = file_list_->click_by_key();
  if (delete_files_mode_ && !moved_by_key) {
    DeleteFileFromDiskette(session_, *this, *this, open_slot_, record);
    RelistIfOpenDiskChanged();
    return;
  }
  if (!comment_read) {
    SetMessage("Unable to read the comment of " + std::string(TrimRight(file.file_name)) +
               " from database " + Utf8ToCp437(session_.database_path) + ".");
    return;
  }
  if (!moved_by_key && (single_edit_ || session_.settings.comment_editing_switch != 0)) {
    comment_->SetFocus();
  }
}

}  // namespace qb
