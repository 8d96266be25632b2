// The main window's Tab cycle: Tab and Shift+Tab go round every control the user works with,
// the Disk List, the File List, the comment window (the File List hands Tab on to it), the
// message box and the status panel's buttons, and from the last button back to the Disk List.
// Boxes that would only pass the focus on are left out of the cycle or passed over.
#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "ui/main_window.h"

namespace qb {

void MainWindow::WireTabCycle() {
  form_.SetTabCycle({disk_list_, file_list_, comment_, message_, db_button_, zip_button_,
                     free_button_, edit_button_, max_button_});
  // An empty message box passes the focus to the database button.
  message_->tab_skip = [this] { return message_->text().empty(); };
  // The comment window for reading passes on when empty; for editing it wants a chosen file.
  comment_->tab_skip = [this] {
    if (!EditInProgress()) return comment_->text().empty();
    return file_list_->list_index() < 0 || row_map_.empty();
  };
  // The figures: read, never edited, so no caret shows there.
  for (forms::TextBox* figure : {size_panel_, used_panel_}) figure->SetCaretShown(false);
}

}  // namespace qb
