// Writing volume labels: the Label Disks command (a loop over diskettes), EnterDiskLabel (ask,
// check, warn about a label the database already uses, write) and SetLabel (write it from the
// drive's root, leaving the drive's current directory as it was).
#pragma once

#include <string>

#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// What the window does when a command of this kind ends.
enum class CommandEnd { kStay, kFocusDiskList };

// Label Disks: asks for a diskette in the data drive, shows its label, asks for a new one and
// writes it; again and again until Cancel or a failure the user does not retry. Each confirmed
// "Place a diskette" prompt loads the next diskette of a changer. Ending with Cancel at one of
// the two questions leaves its closing text in MESSAGE and returns kFocusDiskList.
CommandEnd LabelDisks(Session& session, Prompter& prompter);

// Asks for a label with `prompt`, upper-cases and checks it, asks about a label in use, and
// writes it to the data drive's diskette. 0 with `label` (11 characters, blank-padded) written;
// not 0 when the write failed or the user gave up.
int EnterDiskLabel(Session& session, Prompter& prompter, const std::string& prompt,
                   std::string& label);

// Writes `label` (11 characters) on the diskette of drive `letter`; 0 on success.
int SetLabel(fat::DriveRegistry& drives, char letter, const std::string& label);

}  // namespace qb
