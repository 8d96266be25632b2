// Restoring a file: the copy of a catalogued file from its diskette in the data drive to a
// directory of the host, in 2,048-byte blocks with the progress shown, for the restore dialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// What the dialog takes from the main window and from its own directory list.
struct RestoreRequest {
  std::string file_name;         // the File List row's first 12 characters, trailing blanks off
  std::string disk_name;         // the Disk List row's first 11 characters, trailing blanks off
  std::string directory;         // the file's directory on the diskette ("\GAMES\")
  std::string target_directory;  // the directory list's path, trailing blanks off
};

// The dialog's status box (`status`).
using RestoreStatus = std::function<void(const std::string& text)>;

// "No file to restore." without a file name, else "Select path to restore to." while `path`
// (the dialog's path box) is empty, else "Ready to restore file.".
std::string RestoreStatusText(std::string_view file_name, std::string_view path);

// The target directory and the diskette's CP437 file name joined with one "/" (none added
// after a trailing one); the name goes to the host in UTF-8, as mcopy writes it.
std::string RestoreTargetFile(const std::string& target_directory, const std::string& file_name);

// The Restore button. Asks "Restore File?", then copies data drive + directory + file name to
// the target directory, dated as the diskette dates the file. A changer first puts in the
// image labelled with the disk's name, when it has one (MESSAGE says so when it has none). The open
// database and the configuration file are never replaced (a message says why); another file of that
// name is replaced only after the user answers Yes (No is the default), and only by a complete
// copy: the copy is written as a new file with ordinary permissions and takes the name at the end,
// so a failed copy leaves the old file as it was, and a link of that name is replaced, not
// followed. A file name that is not a plain name, a source that cannot be opened or a target that
// cannot be created gives "Can't open source or target file.  Wrong disk?" in the status box.
void RestoreFile(Session& session, Prompter& prompter, const RestoreRequest& request,
                 const RestoreStatus& status);

}  // namespace qb
