// Telling the user why the data drive cannot be read, beside the question or message of the
// operation that found it so: the operation's own texts stay as they are, MESSAGE says what
// the drive is mapped to and what is wrong with it.
#pragma once

#include <string_view>

#include "platform/fat/drive_registry.h"
#include "prompt/prompter.h"

namespace qb {

// Puts the reason into MESSAGE when `drive` ("A:") cannot be read; true when it did.
bool NoteDriveProblem(fat::DriveRegistry& drives, Prompter& prompter, std::string_view drive);

}  // namespace qb
