#include "disk/delete_file_from_diskette.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/text.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "database/read_only.h"
#include "disk/archive/archive_names.h"
#include "disk/catalogued_diskette.h"
#include "disk/disk_services.h"
#include "disk/diskette_files.h"
#include "disk/drive_problem.h"
#include "disk/plain_name.h"
#include "disk/update_disk.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// The window as UpdateDisk sees it here: in Delete Files mode, whatever the menu says, so that
// the re-catalogue asks nothing.
class InDeleteFilesMode : public CatalogWindow {
 public:
  explicit InDeleteFilesMode(CatalogWindow& window) : window_(window) {}
  bool DeleteFilesMode() const override { return true; }
  void ClearSearchResults() override { window_.ClearSearchResults(); }
  void DiskListChanged() override { window_.DiskListChanged(); }

 private:
  CatalogWindow& window_;
};

// A member record (date and time 0) follows its archive's record, with only other members
// between them. Its name can also be that of a real file beside the archive, which is not the
// file the user chose: a member is never deleted.
bool IsArchiveMember(const LoadedDisk& disk, int index, int directory) {
  int begin = 0;
  for (int d = 0; d < directory; ++d) begin += std::max<int>(disk.directories[d].entry_count, 0);
  for (int i = index; i >= begin; --i) {
    const FileRecord& record = disk.files[i];
    if (i < index && archive::IsArchiveName(record.file_name.view())) return true;
    if (record.file_date != 0 || record.file_time != 0) return false;
  }
  return false;
}

}  // namespace

void DeleteFileFromDiskette(Session& session, Prompter& prompter, CatalogWindow& window, int slot,
                            int record_number) {
  if (record_number < 1 || !session.HasDatabase()) return;
  Database& db = session.database;
  if (slot < 1 || slot > db.slot_count || db.disk(slot).IsFree()) return;
  // Before the diskette is touched: the catalogue could not follow it.
  if (RefuseReadOnly(session, prompter)) return;
  // The block is read afresh: the record number and the rewrite below must be of this disk.
  LoadedDisk disk;
  try {
    disk = LoadDisk(db, slot);
  } catch (const IoError&) {
    prompter.Bell();
    prompter.SetMessage("Unable to read database " + Utf8ToCp437(session.database_path) + ".");
    return;
  }
  if (record_number > db.disk(slot).file_record_count) return;
  const int index = record_number - 1;
  const int directory = disk.DirectoryIndexOf(index);
  if (directory < 0) return;
  const std::string name(TrimRight(disk.files[index].file_name));
  const std::string directory_path(disk.directories[directory].Path());
  const std::string path = directory_path + name;
  const std::string& drive = session.settings.data_drive;

  if (prompter.MessageBox(std::string(kParagraphBreak) + "Do you really want to delete file " +
                              name + " from its diskette and the Quillbox data base?" +
                              kParagraphBreak + "If you select Yes the file " + name +
                              " will REALLY BE DELETED from its diskette." + kParagraphBreak,
                          "Delete " + path + "?", Buttons::kYesNoFocusNo,
                          Icon::kNone) != Answer::kYes) {
    return;
  }

  const std::string expected(TrimRight(db.disk(slot).disk_name));
  // A changer without the disk's image goes on one image per OK, as a box of diskettes would.
  const bool changer_lacks_it = !PutInDisketteOf(session.drives, drive, expected) &&
                                session.drives.IsChanger(drive.empty() ? '\0' : drive[0]);
  while (!DisketteLabelIs(session.drives, drive, expected)) {
    if (changer_lacks_it) {
      prompter.SetMessage(NoImageLabelledText(drive, expected));
    } else {
      NoteDriveProblem(session.drives, prompter, drive);
    }
    if (prompter.MessageBox("Please put diskette " + expected + " into drive " + drive +
                                " and select OK when ready." + kParagraphBreak +
                                "(Or select Cancel to abort this operation.)",
                            "Prepare to Delete File " + name, Buttons::kOkCancel,
                            Icon::kNone) != Answer::kOk) {
      return;
    }
    session.drives.DiskettePlaced(drive);
  }

  prompter.SetMessage("Deleting file " + name + " from diskette " + expected + ".");
  // A name or path from the database that is not plain, or an archive member's name, could
  // name another file on the diskette than the one the user confirmed.
  // A failure after the entry was written leaves the file gone from the diskette: the
  // catalogue must follow it all the same.
  bool entry_deleted = false;
  if (!IsPlainName(name) || !IsPlainDirectoryPath(directory_path) ||
      IsArchiveMember(disk, index, directory) ||
      (DeleteDisketteFile(session.drives, drive + path, &entry_deleted) != 0 && !entry_deleted)) {
    prompter.Bell();
    prompter.SetMessage("File " + path + " not deleted.  Check for Write Protected diskette.");
    prompter.SetBusy(false);
    return;
  }

  // The block one record shorter, appended, and the slot switched to it: the old block is
  // never written over, so a stop at any point leaves the slot on a whole block. The update
  // below appends a fresh one and reports; a failure here leaves it the old block to read.
  const DiskRecord old_record = db.disk(slot);
  const int64_t old_header_bytes = disk.HeaderBytes();
  disk.files.erase(disk.files.begin() + index);
  --disk.directories[directory].entry_count;
  DiskRecord record = old_record;
  --record.file_record_count;
  prompter.SetBusy(true);
  try {
    DatabaseEdit edit(db);
    record.data_position = edit.AppendDiskBlock(disk);
    edit.WriteSlot(slot, record);
    edit.RaiseDeadCounters(old_record.file_record_count, old_header_bytes);
    edit.Commit();
  } catch (const IoError&) {
    // Undone; the update says whether the database could be written.
  }

  const std::string label = PadRight(expected, kDiskNameWidth);
  prompter.SetMessage("Updating diskette " + label + ".");
  InDeleteFilesMode delete_mode(window);
  Answer answer = Answer::kOk;
  UpdateDisk(session, prompter, delete_mode, label, answer);
  if (entry_deleted) {
    prompter.Bell();
    prompter.SetMessage("File " + path + " deleted, but writing diskette " + expected +
                        " failed: its space may not be free.  Check the diskette.");
  }
  prompter.SetBusy(false);
}

}  // namespace qb
