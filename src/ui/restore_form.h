// The restore dialog, form `restoreform` ("Restore From Floppy Disk To Hard Disk"): shown beside
// the main window, it takes up the main window's selected file and disk whenever it refreshes,
// lets the user pick a target directory, and copies the file there (restore_file.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/application.h"
#include "prompt/prompter.h"
#include "session/session.h"
#include "session/settings.h"

namespace qb {

// The main window's selection as its lists and boxes show it: the File List's and the Disk
// List's selected texts ("" when nothing is selected) and the text of DIRTEXT, in full (the
// box shows only the end of a long path).
struct RestoreSelection {
  std::string file_list_row;
  std::string disk_list_row;
  std::string directory_text;
};
using RestoreSelectionSource = std::function<RestoreSelection()>;

class RestoreForm {
 public:
  // `message_colours` are the main window's MESSAGE box colours, which the dialog takes on.
  RestoreForm(forms::Application& app, Session& session, Prompter& prompter,
              RestoreSelectionSource selection, ColourPair message_colours);
  ~RestoreForm();

  // Restore Files: shows the dialog beside the main window (loading it when it is not open)
  // and makes it active.
  void Show();

  forms::Form& form();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
