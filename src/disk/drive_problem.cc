/*
 * Turns the drive's problem text into CP437 for MESSAGE; an empty drive string or an empty text
 * leaves MESSAGE as it was.
 */
#include "disk/drive_problem.h"

#include <string>

#include "base/cp437.h"
#include "platform/fat/drive_status.h"

namespace qb {

bool NoteDriveProblem(fat::DriveRegistry& drives, Prompter& prompter, std::string_view drive) {
  if (drive.empty()) return false;
  const std::string why = fat::DriveProblemText(drives, drive[0]);
  if (why.empty()) return false;
  prompter.SetMessage(Utf8ToCp437(why));  // paths are the host's
  return true;
}

}  // namespace qb
