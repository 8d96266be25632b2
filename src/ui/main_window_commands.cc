// The commands of the main window's menus, buttons and list keys: the command table, the
// handler of each row, and how the window builds its menus, buttons and keys from the rows.
#include <stdexcept>
#include <string>

#include "base/text.h"
#include "database/compress_database.h"
#include "database/open_database.h"
#include "database/sort_disks.h"
#include "disk/add_update_disks.h"
#include "disk/free_space.h"
#include "disk/volume_labels.h"
#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_bar.h"
#include "platform/forms/text_box.h"
#include "report/report_date.h"
#include "report/run_report.h"
#include "search/searches.h"
#include "ui/about_form.h"
#include "ui/configuration_form.h"
#include "ui/create_database_form.h"
#include "ui/dos_shell.h"
#include "ui/ez_help.h"
#include "ui/file_open_dialog.h"
#include "ui/help_files.h"
#include "ui/main_window.h"
#include "ui/restore_form.h"
#include "ui/screen_report_form.h"

namespace qb {

// Each handler is what the window does for its command: the operation with the window as its
// prompter, and the window's own steps around it.
struct MainWindow::CommandHandlers {
  // The dialog gets copies of the name and directory, so a cancelled choice leaves the session as
  // it was. `cancelled` starts true, so a dialog that returns without setting it counts as a
  // cancel.
  static void OpenDatabase(MainWindow& w) {
    Session& session = w.session_;
    std::string name = session.database_name;
    std::string directory = session.database_directory;
    bool cancelled = true;
    FileOpen(w.app_, w.MessageColours(), name, directory, "*.QBW", "Open a Quillbox Database",
             cancelled);
    if (cancelled) return;
    session.database_directory = directory;
    // Only the name kept for display is upper-cased. The path takes the name as chosen, since file
    // names may be case-sensitive: "disks.qbw" in "/data" gives the name "DISKS.QBW" and the path
    // "/data/disks.qbw".
    session.database_name = ToUpper(name);
    session.database_path = directory + "/" + name;
    // The slot belongs to the database being left. At 0, SaveComment refuses to write, so an old
    // slot number cannot reach the new database.
    w.open_slot_ = 0;
    // The `qb::` is needed: inside this struct the plain name finds the handler itself, which
    // hides the operation of the same name. The other handlers named after their operation do the
    // same.
    qb::OpenDatabase(session, w);
    w.RefreshStatusPanel();
    w.RefreshDiskList();
    // Comes last because it speaks only when MESSAGE is empty, so a message left by the opening
    // stays readable.
    w.ShowFirstStep();
  }

  static void DosShell(MainWindow& w) {
    const std::string shell = ShellPath();
    bool started = false;
    // `started` is captured by reference and carries the shell's result out of the callback. It
    // stays false unless RunShell reports success.
    w.app_.RunOutside([&] { started = RunShell(shell); });
    if (!started) w.SetMessage("Unable to start the shell " + shell + ".");
  }

  static void Exit(MainWindow& w) { w.form_.Unload(); }

  static void AddUpdateDisks(MainWindow& w) {
    // The window goes in twice, as the prompter and as the catalogue window the operation reports
    // back to. The focus moves to the Disk List only if the operation ends by asking for it.
    w.FocusDiskListIf(qb::AddUpdateDisks(w.session_, w, w) == CommandEnd::kFocusDiskList);
    w.ShowFirstStep();  // still no disk: the way to start again
  }

  static void CommentEditing(MainWindow& w) { w.FlipCommentEditing(); }
  static void ArchiveSwitch(MainWindow& w) { w.FlipArchiveSwitch(); }

  // The menu item ends the results filter first; Ctrl+R in the File List keeps it.
  static void RestoreFiles(MainWindow& w) {
    // Must precede the dialog, which is shared with the RestoreKeepingFilter row. That row points
    // straight at ShowRestoreDialog and so skips this step.
    w.search_.filter.Clear();
    ShowRestoreDialog(w);
  }

  static void ShowRestoreDialog(MainWindow& w) {
    // The form is made once and shown again later, so it keeps the message colours of its first
    // showing. The selection is passed as a callback instead, which reads the lists each time it
    // is called and so follows the current choice.
    if (!w.restore_) {
      w.restore_ = std::make_unique<RestoreForm>(
          w.app_, w.session_, w,
          [&w] {
            // The directory comes from the stored full text and not from DIRTEXT, which shows only
            // the end of a long one.
            return RestoreSelection{w.file_list_->text(), w.disk_list_->text(), w.directory_text_};
          },
          w.MessageColours());
    }
    w.restore_->Show();
  }

  // A search that ran leaves the File List empty and no disk open; the Disk List shows the
  // results.
  static void ShowSearchResults(MainWindow& w, const SearchOutcome& outcome) {
    // A search that did not run returns here, leaving the open disk and both lists as they were.
    if (!outcome.ran) return;
    w.open_slot_ = 0;
    w.RefreshDiskList();
    w.FocusDiskListIf(outcome.focus_disk_list);
  }
  static void Searching(MainWindow& w, Search search) {
    // `search_` is handed over by reference and outlives the call, so the arguments and results
    // filter left by one search are there for the next. FindDuplicates shares the same state.
    ShowSearchResults(w, RunSearch(search, w.session_, w, w.search_));
  }
  static void FileNameSearch(MainWindow& w) { Searching(w, Search::kFileName); }
  static void CommentSearch(MainWindow& w) { Searching(w, Search::kComment); }
  static void DiskNameSearch(MainWindow& w) { Searching(w, Search::kDiskName); }
  static void DuplicateFiles(MainWindow& w) {
    ShowSearchResults(w, FindDuplicates(w.session_, w, w.search_));
  }
  static void CancelSearchResults(MainWindow& w) {
    // The flag is down just while the operation runs, so code called back from it sees the display
    // order as not built. It is raised again before the list is refilled.
    w.display_order_built_ = false;
    qb::CancelSearchResults(w.session_, w, w.search_);
    w.display_order_built_ = true;
    w.open_slot_ = 0;
    w.RefreshDiskList();
  }

  static void Report(MainWindow& w, ReportTarget target) {
    const Settings& settings = w.session_.settings;
    // The stored report type is a plain setting, so UsableReportType maps it to a usable one
    // before the cast to the enum. The date is taken afresh for each report.
    ReportToDevice(w.session_, w, target,
                   static_cast<ReportType>(UsableReportType(settings.report_type)),
                   settings.report_body_lines, TodayReportDate());
  }
  static void ReportToFile(MainWindow& w) { Report(w, ReportTarget::kFile); }
  static void ReportToPrinter(MainWindow& w) { Report(w, ReportTarget::kPrinter); }
  // Building the report replaced the loaded disk, so the File List and its boxes are emptied.
  static void ReportToScreen(MainWindow& w) {
    // Asked before anything is touched: a refusal keeps the open disk and its File List.
    if (!MayShowScreenReport(w.session_, w)) return;
    ShowScreenReport(w.app_, w.session_, w);
    // With the File List emptied, the slot must go too, or the window would still count a disk as
    // open with none of its files listed.
    w.open_slot_ = 0;
    w.EmptyFileList();
  }

  static void DeleteDisksMode(MainWindow& w) { w.SwitchDeleteDisksMode(); }
  static void DeleteFilesMode(MainWindow& w) { w.SwitchDeleteFilesMode(); }

  static void LabelDisks(MainWindow& w) {
    w.FocusDiskListIf(qb::LabelDisks(w.session_, w) == CommandEnd::kFocusDiskList);
  }

  static void MakeDatabase(MainWindow& w) {
    qb::MakeDatabase(w.session_, w, w.app_, w.MessageColours());
    w.ShowFirstStep();
  }

  static void ShowFreeSpace(MainWindow& w) {
    w.FocusDiskListIf(qb::ShowFreeSpace(w.session_, w) == CommandEnd::kFocusDiskList);
  }

  static void Help(MainWindow& w) {
    const ColourPair file_list{w.file_list_->fore_colour(), w.file_list_->back_colour()};
    ShowHelp(w.app_, w, {w.MessageColours(), file_list}, HelpDirectories());
  }

  static void Configuration(MainWindow& w) {
    if (!w.configuration_) {
      w.configuration_ = std::make_unique<ConfigurationForm>(w.app_, w, w.session_);
    }
    w.configuration_->Show();
    w.SetMessage("");
  }

  // Compress and Expand: the button that starts each is yellow while it runs. The reopened
  // database's Disk List is shown afresh, as its display order starts again from the slots.
  static void CompressDatabase(MainWindow& w) {
    // Compress empties the File List up front. ExpandDatabase is given the same step as a callback
    // and runs it at the point it chooses.
    w.EmptyFileList();
    w.free_button_->SetBackColour(kRunningBack);
    qb::CompressDatabase(w.session_, w);
    AfterRewrite(w, *w.free_button_);
  }
  static void ExpandDatabase(MainWindow& w) {
    w.max_button_->SetBackColour(kRunningBack);
    qb::ExpandDatabase(w.session_, w, [&w] { w.EmptyFileList(); });
    AfterRewrite(w, *w.max_button_);
  }
  // Runs whatever the outcome of the operation, which is not looked at here. The slot is dropped
  // because the rewritten file may no longer hold the same disk there, and the button keeps its
  // running colour until the lists are rebuilt.
  static void AfterRewrite(MainWindow& w, forms::CommandButton& button) {
    w.open_slot_ = 0;
    w.RefreshStatusPanel();
    w.RefreshDiskList();
    button.SetBackColour(kIdleBack);
    w.disk_list_->SetFocus();
  }
  static constexpr int kRunningBack = 14;
  // Put back as a constant, not as the colour found before the run, so it has to agree with the
  // button's designed colour.
  static constexpr int kIdleBack = 7;

  static void SortingDisks(MainWindow& w, SortKey key) {
    // When the sort reports false the display order is not shown again, and the open disk stays
    // open.
    if (!qb::SortDisks(w.session_, w, key)) return;
    w.open_slot_ = 0;
    w.RefreshDiskList();
  }
  static void SortDisksByName(MainWindow& w) { SortingDisks(w, SortKey::kName); }
  static void SortDisksBySpace(MainWindow& w) { SortingDisks(w, SortKey::kSpace); }

  // Unlike the restore and configuration forms, this one is not made on demand, so `about_` must
  // be set before the command can start.
  static void About(MainWindow& w) { w.about_->Show(); }

  static void DeleteChosenDisk(MainWindow& w) { w.DeleteChosenDisk(); }
  static void DeleteChosenFile(MainWindow& w) { w.DeleteChosenFile(); }
  static void SingleCommentEdit(MainWindow& w) { w.StartSingleEdit(); }
};

// The table is static because the span and the click handlers of BuildCommands refer to its rows
// long after this call. Key names in a caption are only text; `.keys` does the binding. "Delete
// Disks  Del" switches the mode, for example, while Del in the Disk List starts the
// DeleteChosenDisk row.
std::span<const CommandSpec> MainWindow::Commands() {
  using H = CommandHandlers;
  using enum KeyList;
  using term::key::kDelete;
  using term::key::kInsert;
  // The menu rows in menu order; the rows of keys and buttons alone after them.
  static constexpr CommandSpec kCommands[] = {
      {.name = "OpenDatabase",
       .menu = {"filemenu", "opendatabase", "&Open a Database"},
       .button = "dbbutton",
       .available = true,
       .run = H::OpenDatabase},
      {.name = "DosShell",
       .menu = {"filemenu", "dosshell", "&Dos Shell", "filesep1"},
       .available = true,
       .run = H::DosShell},
      {.name = "Exit",
       .menu = {"filemenu", "alldone", "E&xit", "filesep2"},
       .available = true,
       .run = H::Exit},

      {.name = "AddUpdateDisks",
       .menu = {"action", "updatedisks", "&Add/Update Disks   Ins"},
       .keys = {KeyDown(kDiskList, kInsert)},
       .available = true,
       .run = H::AddUpdateDisks},
      {.name = "CommentEditing",
       .menu = {"action", "editcomments", "Add/Edit &Comments  Ins"},
       .button = "EditBtn",
       .available = true,
       .run = H::CommentEditing},
      {.name = "ReportToScreen",
       .menu = {"action", "reporttoscreen", "Report to &Screen   ^S", "Actionsep1"},
       .keys = {CtrlKey(kDiskList, 'S')},
       .available = true,
       .run = H::ReportToScreen},
      {.name = "ReportToFile",
       .menu = {"action", "report2file", "Report to &File     ^I"},
       .keys = {CtrlKey(kDiskList, 'I')},
       .available = true,
       .run = H::ReportToFile},
      {.name = "ReportToPrinter",
       .menu = {"action", "report2print", "Report to &Print    ^P"},
       .keys = {CtrlKey(kDiskList, 'P')},
       .available = true,
       .run = H::ReportToPrinter},
      {.name = "RestoreFiles",
       .menu = {"action", "restorefiles", "&Restore Files      ^R", "actionsep2"},
       .available = true,
       .run = H::RestoreFiles},
      {.name = "DeleteDisks",
       .menu = {"action", "deletedisks", "&Delete Disks       Del", "Actionsep3"},
       .available = true,
       .run = H::DeleteDisksMode},
      {.name = "DeleteFiles",
       .menu = {"action", "deletefiles", "Delete &Files       Del"},
       .available = true,
       .run = H::DeleteFilesMode},
      {.name = "LabelDisks",
       .menu = {"action", "label", "&Label Disks        ^L", "Actionsep4"},
       .keys = {CtrlKey(kDiskList, 'L')},
       .available = true,
       .run = H::LabelDisks},

      {.name = "FileNameSearch",
       .menu = {"search", "filename", "&Filename"},
       .available = true,
       .run = H::FileNameSearch},
      {.name = "CommentSearch",
       .menu = {"search", "comment", "&Comment"},
       .available = true,
       .run = H::CommentSearch},
      {.name = "DiskNameSearch",
       .menu = {"search", "diskname", "&Diskname"},
       .available = true,
       .run = H::DiskNameSearch},
      {.name = "DuplicateFiles",
       .menu = {"search", "duplicates", "D&uplicate Files"},
       .available = true,
       .run = H::DuplicateFiles},
      {.name = "CancelSearchResults",
       .menu = {"search", "searchcancel", "Cance&l Search Results", "searchsep1"},
       .available = true,
       .run = H::CancelSearchResults},

      {.name = "CompressDatabase",
       .menu = {"utilities", "compress", "&Compress Database"},
       .button = "freebtn",
       .available = true,
       .run = H::CompressDatabase},
      {.name = "ExpandDatabase",
       .menu = {"utilities", "expand", "&Expand Database"},
       .button = "maxbtn",
       .available = true,
       .run = H::ExpandDatabase},
      {.name = "MakeDatabase",
       .menu = {"utilities", "make", "&Make a Database"},
       .available = true,
       .run = H::MakeDatabase},
      {.name = "SortDisksByName",
       .menu = {"utilities", "sortdisksbyname", "Sort Disknames by &Name        ^N",
                "utilitiessep1"},
       .keys = {CtrlKey(kDiskList, 'N')},
       .available = true,
       .run = H::SortDisksByName},
      {.name = "SortDisksBySpace",
       .menu = {"utilities", "sortdisksbyspace", "Sort Disknames by &Free Space  ^F"},
       .keys = {CtrlKey(kDiskList, 'F')},
       .available = true,
       .run = H::SortDisksBySpace},
      {.name = "ShowFreeSpace",
       .menu = {"utilities", "freespace", "Show Free &Space", "utilitiessep2"},
       .available = true,
       .run = H::ShowFreeSpace},

      {.name = "Configuration", .menu = {"config"}, .available = true, .run = H::Configuration},

      {.name = "Help",
       .menu = {"helpmenu", "help", "&Help\tF1", {}, forms::Shortcut{term::key::kF1, 0}},
       .available = true,
       .run = H::Help},
      {.name = "About",
       .menu = {"helpmenu", "aboutit", "&About"},
       .available = true,
       .run = H::About},

      {.name = "DeleteChosenDisk",
       .keys = {KeyDown(kDiskList, kDelete)},
       .available = true,
       .run = H::DeleteChosenDisk},
      {.name = "DeleteChosenFile",
       .keys = {KeyDown(kFileList, kDelete)},
       .available = true,
       .run = H::DeleteChosenFile},
      {.name = "SingleCommentEdit",
       .keys = {KeyDown(kFileList, kInsert)},
       .available = true,
       .run = H::SingleCommentEdit},
      {.name = "RestoreKeepingFilter",
       .keys = {CtrlKey(kFileList, 'R')},
       .available = true,
       .run = H::ShowRestoreDialog},
      {.name = "ArchiveSwitch", .button = "ZIPBtn", .available = true, .run = H::ArchiveSwitch},
  };
  return kCommands;
}

void MainWindow::Execute(const CommandSpec& command) {
  // Buttons and menu items of an unavailable command are disabled, but list keys are not, so this
  // test is what stops them.
  if (command.available && command.run != nullptr) command.run(*this);
}

void MainWindow::BuildCommands() {
  forms::MenuBar& bar = form_.menu_bar();
  for (const MenuDesign& m : MainWindowMenus()) {
    forms::Handler on_click;
    // Only a first choice: a row that names this title and no item replaces the handler below.
    if (m.clears_message) on_click = [this] { SetMessage(""); };
    forms::Menu& menu = bar.AddMenu(std::string(m.name), std::string(m.caption));
    for (const CommandSpec& c : Commands()) {
      // Picks the row that is the title itself. Configuration, with title "config" and no item,
      // makes that title act like an item.
      if (c.menu.title != m.name || !c.menu.item.empty()) continue;
      // Capturing the row by reference is sound only because Commands() returns static storage.
      on_click = [this, &c] { Execute(c); };
      menu.enabled = c.available;
    }
    menu.on_click = std::move(on_click);
  }
  // A second pass, once every title exists, so that FindMenu can succeed whatever the order of the
  // rows. Items are added in row order, which makes the table order the menu order.
  for (const CommandSpec& c : Commands()) {
    if (!c.menu.title.empty() && !c.menu.item.empty()) {
      forms::Menu* menu = bar.FindMenu(c.menu.title);
      if (menu == nullptr) {
        // A mistyped title stops the window from being built, where skipping the row would quietly
        // lose the command from the menu.
        throw std::logic_error("no menu title " + std::string(c.menu.title) + " for " +
                               std::string(c.name));
      }
      // Added before the item, since both are appended to the menu and the line has to stand above
      // it.
      if (!c.menu.separator_before.empty()) {
        menu->AddSeparator(std::string(c.menu.separator_before));
      }
      forms::MenuItem& item = menu->AddItem(
          std::string(c.menu.item), std::string(c.menu.caption), [this, &c] { Execute(c); },
          c.menu.shortcut);
      item.enabled = c.available;
    }
    // Independent of the menu part: OpenDatabase has both an item and a button, ArchiveSwitch a
    // button alone. The buttons must already be on the form.
    if (!c.button.empty()) {
      auto& button = form_.Get<forms::CommandButton>(c.button);
      button.on_click = [this, &c] { Execute(c); };
      button.SetEnabled(c.available);
    }
  }
}

void MainWindow::OnListKey(KeyList list, KeyNotification notification, int& code) {
  for (const CommandSpec& c : Commands()) {
    for (const ListKey& k : c.keys) {
      // Unused entries of `keys` are zero-filled and would read as key-down 0 in the Disk List, so
      // code 0 is skipped first. List and notification must match as well: Del is bound in both
      // lists, to different commands.
      if (k.code == 0 || k.list != list || k.notification != notification || k.code != code) {
        continue;
      }
      // The caller's code is cleared even if Execute then declines the command. The return below
      // ends the scan, so the first matching row wins.
      code = 0;  // taken: no default meaning in the list
      Execute(c);
      return;
    }
  }
}

ColourPair MainWindow::MessageColours() const {
  // Read from the box at each call, so dialogs opened after a colour change get the new colours.
  return {message_->fore_colour(), message_->back_colour()};
}

}  // namespace qb
