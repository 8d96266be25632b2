// Why a drive letter cannot be read, in words for the user: what the letter is mapped to (and
// where that mapping was found), and what is wrong with it. The DOS error numbers say only
// "not ready" or "general failure"; this says "no such device", "no diskette", "not a FAT
// volume" or "the changer is empty".
#pragma once

#include <string>

#include "platform/fat/dos_errors.h"
#include "platform/fat/drive_registry.h"

namespace qb::fat {

// "" when the diskette in the drive can be mounted for reading; else one or two sentences:
// "Drive A: is mapped to /dev/fd0 (in /etc/mtools.conf), which does not exist."
std::string DriveProblemText(DriveRegistry& drives, char letter);

// What went wrong, for a failure of mounting a drive that is mapped: "does not exist", "holds
// no diskette", "holds no FAT12 or FAT16 volume", ...
std::string MountFailureText(const DosError& error);

}  // namespace qb::fat
