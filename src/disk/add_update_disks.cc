/*
 * Runs a loop that takes one diskette per round: prompt, read the label, ask for a new one if
 * there is none to use, then pass the label to UpdateDisk. A diskette that is skipped or cannot be
 * labelled only ends its round and leads back to the prompt. The command itself ends at a Cancel
 * there or at one reported by UpdateDisk.
 */
#include "disk/add_update_disks.h"

#include "database/read_only.h"
#include "database/records.h"
#include "disk/disk_services.h"
#include "disk/drive_problem.h"
#include "disk/update_disk.h"
#include "platform/fat/dos_errors.h"

namespace qb {

CommandEnd AddUpdateDisks(Session& session, Prompter& prompter, CatalogWindow& window) {
  if (!session.HasDatabase()) {
    prompter.MessageBox(std::string("You must have an open database before adding disks.") +
                            kParagraphBreak +
                            "Please use the File -- Open a Database function to proceed.",
                        "No Open Database", Buttons::kOk, Icon::kNone);
    return CommandEnd::kStay;
  }
  // Checked before the first prompt, so nobody is asked for diskettes that could not be
  // catalogued.
  if (RefuseReadOnly(session, prompter)) return CommandEnd::kStay;
  const std::string& drive = session.settings.data_drive;
  for (;;) {
    if (prompter.MessageBox("Place a disk in Drive " + drive + "." + kParagraphBreak +
                                "Select the OK button when ready or the Cancel button to quit.",
                            kLoadDisketteTitle, Buttons::kOkCancel, Icon::kNone) != Answer::kOk) {
      prompter.SetMessage("");
      return CommandEnd::kFocusDiskList;
    }
    // Comes before the label is read, so that the read sees the diskette just confirmed.
    session.drives.DiskettePlaced(drive);

    std::string label(kDiskNameWidth, ' ');
    int length = 0;
    // A label equal to a free-slot marker would be stored as a free slot and the disk lost
    // while reported as added: it is taken for no label.
    const int error = ReadVolumeLabel(session.drives, drive, label, length);
    if (error != 0 || IsFreeSlotName(label.data())) {
      // kNoMoreFiles only means that the search found no label, so it is not noted as a drive
      // problem; other errors are. Both cases go on to the offer of a new label.
      if (error != 0 && error != dos::kNoMoreFiles) {
        NoteDriveProblem(session.drives, prompter, drive);
      }
      const std::string question =
          "Quillbox is unable to read a volume label from the diskette in drive " + drive + "." +
          kParagraphBreak + "Select OK to enter a new volume label or Cancel to skip this disk.";
      if (prompter.MessageBox(question, kUnreadableLabelTitle, Buttons::kOkCancel, Icon::kNone) !=
          Answer::kOk) {
        continue;
      }
      // Zero means success, and the round goes on with `label`; any other result is reported as a
      // failed write.
      if (EnterDiskLabel(session, prompter, question, label) != 0) {
        prompter.MessageBox(
            "Unable to write new volume label on disk.  Please check for Write Protect.",
            "Unable to Write Disk Label", Buttons::kOk, Icon::kNone);
        continue;
      }
    }

    // Starts as kOk so that the loop goes on unless UpdateDisk sets kCancel.
    Answer answer = Answer::kOk;
    UpdateDisk(session, prompter, window, label, answer);
    if (answer == Answer::kCancel) return CommandEnd::kFocusDiskList;
  }
}

}  // namespace qb
