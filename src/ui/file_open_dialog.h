// The file-open dialog (form frmCmnDlg): the system's one file chooser. The user picks a file
// with a drive list, a directory list and a file list; the chosen directory and name come
// back for the caller to open.
#pragma once

#include <string>

#include "platform/forms/application.h"
#include "session/settings.h"

namespace qb {

// Shows the dialog modally in the colours of the main window's MESSAGE box.
// - file_name: in, shown upper-cased in the name box; out on OK, the name chosen (the host
//   name as the directory holds it).
// - directory: in, where the lists start ("" is the root, as the session keeps it; a relative
//   directory is taken from the current one); out on OK, the file list's directory, the root
//   as "", so that directory + "/" + file_name is the file's path.
// - pattern: the file list's pattern ("" means "*.*"); title: the caption ("" means "Open").
// - cancelled: true unless the user accepted a file; file_name and directory are then left
//   as they were.
void FileOpen(forms::Application& app, ColourPair message_colours, std::string& file_name,
              std::string& directory, const std::string& pattern, const std::string& title,
              bool& cancelled);

}  // namespace qb
