/*
 * Asks for a diskette, reads its label and its free bytes, and reports both in one box. A failed
 * read does not stop the report: the label part falls back to a fixed wording and the amount to 0,
 * so the reason is put into MESSAGE before the box opens.
 */
#include "disk/free_space.h"

#include "base/numbers.h"
#include "base/text.h"
#include "database/records.h"
#include "disk/disk_services.h"
#include "disk/drive_problem.h"
#include "platform/fat/dos_errors.h"

namespace qb {

std::string FreeSpaceAmount(int32_t free_bytes) {
  // A negative count is clamped to 0 before the division. 1,213,952 bytes give 1213.952 and show
  // as 1214; 2,500 bytes give 2.5, which goes to the even 2.
  const double thousands = RoundHalfEven((free_bytes < 0 ? 0 : free_bytes) / 1000.0);
  if (thousands > 32767) return " >32";
  return " " + std::to_string(static_cast<int32_t>(thousands));
}

CommandEnd ShowFreeSpace(Session& session, Prompter& prompter) {
  const std::string& drive = session.settings.data_drive;
  if (prompter.MessageBox(" Place a disk in Drive " + drive +
                              "; select the O.K. button when ready or the Cancel button to quit.",
                          "Load Diskette to Find Free Space", Buttons::kOkCancel,
                          Icon::kNone) != Answer::kOk) {
    return CommandEnd::kFocusDiskList;
  }
  // Has to come before the two reads below, since a changer loads its next image here.
  session.drives.DiskettePlaced(drive);
  std::string label(kDiskNameWidth, ' ');
  int length = 0;
  const int error = ReadVolumeLabel(session.drives, drive, label, length);
  const std::string label_part = error != 0 ? std::string("has no internal label.")
                                            : "is labeled " + std::string(TrimRight(label)) + ".";
  const int32_t free_bytes = DiskFreeSpace(session.drives, drive);
  const std::string amount = FreeSpaceAmount(free_bytes);
  // "No label and 0K" is also what a drive that cannot be read gives: MESSAGE says which.
  if ((error != 0 && error != dos::kNoMoreFiles) || free_bytes < 0) {
    NoteDriveProblem(session.drives, prompter, drive);
  }
  prompter.MessageBox("The diskette in drive " + drive + " " + label_part + "  It has" + amount +
                          "K bytes of free space.",
                      "Diskette Free Space", Buttons::kOk, Icon::kNone);
  return CommandEnd::kStay;
}

}  // namespace qb
