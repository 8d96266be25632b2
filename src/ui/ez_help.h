// The help viewer (form `EZHelp`, "Quillbox for DOS Help"): a full-screen modal window with
// the topics of the index on the left and the read-only help text on the right. Both files
// are read afresh at each opening (help_files.h) and nothing is kept after it closes.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "prompt/prompter.h"
#include "session/settings.h"

namespace qb {

// The colours the viewer takes from the main window when it opens.
struct HelpColours {
  ColourPair message;    // MESSAGE: the form, the label and the button's background
  ColourPair file_list;  // FILELIST: the topic list and the text
};

// Shows the viewer modally and returns once "&Return to Quillbox" (or Esc, or the close box)
// closes it. The help files are looked for in `directories`, in order; progress and the load
// failure go through `prompter`, the main window.
void ShowHelp(forms::Application& app, Prompter& prompter, const HelpColours& colours,
              const std::vector<std::string>& directories);

}  // namespace qb
