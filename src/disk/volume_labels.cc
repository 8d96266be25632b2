/*
 * Asks for, checks and writes volume labels. LabelDisks loops over diskettes and shows the present
 * label before it calls EnterDiskLabel, which runs its own loop until a text passes the checks and
 * then hands it, padded, to SetLabel. Results travel as error numbers with 0 for success; giving
 * up returns -1, and LabelDisks treats that like a failed write.
 */
#include "disk/volume_labels.h"

#include "base/text.h"
#include "database/name_check.h"
#include "database/records.h"
#include "disk/disk_services.h"
#include "disk/drive_problem.h"
#include "platform/fat/dos_errors.h"

namespace qb {
namespace {

constexpr char kUnableToWrite[] =
    "Unable to write new volume label on disk.  Please check for Write Protect.";
constexpr char kUnableToWriteTitle[] = "Unable to Write Disk Label";

// True when `text` is the disk name of a disk in use in the open database.
bool IsLabelInUse(const Session& session, const std::string& text) {
  const Database& db = session.database;
  for (int16_t slot : db.in_use_order) {
    // Slots count from 1 while `disks` is indexed from 0; a slot outside the table is skipped, not
    // used as an index.
    if (slot < 1 || static_cast<size_t>(slot) > db.disks.size()) continue;
    if (TrimRight(db.disks[slot - 1].disk_name) == text) return true;
  }
  return false;
}

}  // namespace

int SetLabel(fat::DriveRegistry& drives, char letter, const std::string& label) {
  const std::string drive(1, letter);
  std::string saved;
  if (int error = CurrentDirectory(drives, drive, saved)) return error;
  // A failure up to this point returns before the label is written.
  if (int error = ChangeDirectory(drives, drive + ":\\")) return error;
  const int written = WriteVolumeLabel(drives, drive, label);
  // Runs after a failed write too, so the drive does not stay in its root directory.
  const int back = ChangeDirectory(drives, drive + ":" + saved);
  // The result is 0 only when both steps succeeded. Two different errors mix, as 2 and 5 give 7,
  // so compare it with 0 rather than with a particular code.
  return written | back;
}

int EnterDiskLabel(Session& session, Prompter& prompter, const std::string& prompt,
                   std::string& label) {
  for (;;) {
    std::string text = ToUpper(prompter.InputBox(prompt, "Enter Diskette Volume Label", ""));
    // An empty answer becomes a carriage return, so the one test below covers both cases.
    if (text.empty()) text = "\r";
    std::string complaint;
    if (text[0] == '\r') {
      complaint = std::string(
                      "Internal disk label must be at least 1 character long. Select Retry to "
                      "re-enter.") +
                  kParagraphBreak;
    } else if (NameCheck(text)) {
      // NameCheck returns true for a name it refuses.
      complaint =
          text + " is an invalid a disk label.  Select Retry to re-enter." + kParagraphBreak;
    } else {
      if (IsLabelInUse(session, text) &&
          prompter.MessageBox(text + " duplicates a disk volume label in the current database." +
                                  kParagraphBreak + "Do you still want to use it?",
                              "You Entered A Duplicate Label!", Buttons::kYesNo,
                              Icon::kNone) == Answer::kNo) {
        // Answering No goes straight back to the input box, without the bell and the Retry
        // question that a refused text gets.
        continue;
      }
      // Filled before the write, so the caller's `label` holds the new text even when the write
      // fails; only the return value tells.
      label = PadRight(text, kDiskNameWidth);
      const std::string& drive = session.settings.data_drive;
      const int error = SetLabel(session.drives, drive.empty() ? '\0' : drive[0], label);
      if (error != 0) {
        prompter.MessageBox(kUnableToWrite, kUnableToWriteTitle, Buttons::kOk, Icon::kNone);
      }
      return error;
    }
    complaint += "Or select Cancel to abort this function.";
    prompter.Bell();
    if (prompter.MessageBox(complaint, "Invalid Diskette Label", Buttons::kRetryCancel,
                            Icon::kQuestion) != Answer::kRetry) {
      return -1;
    }
  }
}

CommandEnd LabelDisks(Session& session, Prompter& prompter) {
  const std::string& drive = session.settings.data_drive;
  // Carries the success sentence of the previous diskette into the next prompt; a failed round
  // clears it so that it is not shown twice.
  std::string lead_in;
  for (;;) {
    if (prompter.MessageBox(lead_in + "Place a diskette in Drive " + drive + "." + kParagraphBreak +
                                "Select the OK button when ready or the Cancel button to quit.",
                            "Label Diskette", Buttons::kOkCancel, Icon::kNone) != Answer::kOk) {
      prompter.SetMessage("");
      return CommandEnd::kFocusDiskList;
    }
    session.drives.DiskettePlaced(drive);
    std::string label(kDiskNameWidth, ' ');
    int length = 0;
    const int error = ReadVolumeLabel(session.drives, drive, label, length);
    // kNoMoreFiles means that the diskette was read but has no label, which is fine for labelling
    // it; other errors end the command.
    if (error != 0 && error != dos::kNoMoreFiles) {
      NoteDriveProblem(session.drives, prompter, drive);
      prompter.MessageBox("Error reading disk label.", "Error reading disk label.", Buttons::kOk,
                          Icon::kNone);
      return CommandEnd::kStay;
    }
    const std::string shown = length == 0
                                  ? std::string("This disk has no volume label.")
                                  : "This disk is labeled " + std::string(TrimRight(label)) + ".";
    if (prompter.MessageBox(shown + kParagraphBreak + "Select OK to re-label or Cancel to abort.",
                            "Re-Label Diskette?", Buttons::kOkCancel, Icon::kNone) != Answer::kOk) {
      prompter.SetMessage("Label function canceled.");
      return CommandEnd::kFocusDiskList;
    }
    std::string new_label;
    if (EnterDiskLabel(session, prompter, "Enter the new diskette label:", new_label) != 0) {
      lead_in.clear();
      if (prompter.MessageBox(std::string("An error occurred during the diskette label "
                                          "operation.") +
                                  kParagraphBreak + "Select OK to try again or Cancel to quit.",
                              kUnableToWriteTitle, Buttons::kOkCancel,
                              Icon::kNone) != Answer::kOk) {
        return CommandEnd::kStay;
      }
      // Trying again starts over at the "Place a diskette" prompt, so DiskettePlaced is called
      // once more and a changer moves on.
      continue;
    }
    lead_in = "Prior diskette labeled " + std::string(TrimRight(new_label)) + " successfully." +
              kParagraphBreak;
  }
}

}  // namespace qb
