// The main window (form `mainmenu`): the program's only top-level window. It builds its
// controls from the design of main_window_layout.h and its menus, buttons and list keys from
// the command table of main_window_commands.h, shows the open database in the status panel and
// the two lists, edits comments, keeps the window's modes, and starts every command. It is
// also the prompter every operation talks through, and the catalogue window the cataloguing
// operations report back to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/loaded_disk.h"
#include "disk/catalog_window.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "prompt/prompter.h"
#include "search/searches.h"
#include "session/session.h"
#include "ui/disk_list_rows.h"
#include "ui/main_window_commands.h"
#include "ui/main_window_layout.h"

namespace qb {

namespace forms {
class CommandButton;
class Frame;
class Label;
class ListBox;
class TextBox;
}  // namespace forms

class AboutForm;
class ConfigurationForm;
class RestoreForm;
struct DeleteModeDesign;

class MainWindow : public Prompter, public CatalogWindow {
 public:
  // Builds the window in its designed colours; nothing is shown until the form is.
  MainWindow(forms::Application& app, Session& session);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  forms::Form& form() { return form_; }
  forms::Application& app() { return app_; }

  // The configured colours of `role` onto the controls that take them (line 2 of the
  // configuration: the form, its six labels, the date/time and directory boxes).
  void ApplyColours(ColourRole role);

  // --- Prompter ---
  Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                    Icon icon) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& default_text) override;
  void Bell() override;
  void SetMessage(const std::string& text) override;
  std::string Message() const override;
  void SetBusy(bool busy) override;
  // Repaints and shows the screen; input stays queued until the work is done, so no command
  // can start inside another.
  void ProcessPendingEvents() override;

  // --- CatalogWindow ---
  bool DeleteFilesMode() const override { return delete_files_mode_; }
  void ClearSearchResults() override { search_.filter.Clear(); }
  void DiskListChanged() override;

  // --- Status panel ---
  // The open database's figures, the database name and the data drive; then ShowArchiveState.
  void RefreshStatusPanel();
  // The comment editing switch on EditBtn, announced in the message box.
  void ShowEditState();
  // With a database open that holds no disk yet and MESSAGE empty: MESSAGE says how to start.
  void ShowFirstStep();
  // The archive switch on ZIPBtn, and on the configuration dialog's ZIPYN.
  void ShowArchiveState();
  // The database button: the open database's name as the screen shows it ("&" no access key).
  void ShowDatabaseName();

  // --- Lists and comments ---
  // The Disk List from the display order; the File List and the three boxes emptied.
  void RefreshDiskList();
  // The display order from the in-use order, then RefreshDiskList.
  void FillDiskList();
  // Loads the disk chosen in the Disk List and lists its files; in Delete Disks mode offers
  // it for deletion.
  void OpenDisk();
  // The chosen file's date, time, directory and comment; in Delete Files mode deletes it
  // from its diskette.
  void ShowFile();
  // The comment window got the focus: reading only, or an edit begins.
  void BeginCommentEdit();
  // Enter in the comment window: the text written to the database.
  void SaveComment();

  // --- Commands ---
  // The command table: every command the menus, the status panel buttons and the list keys
  // start, one row each.
  static std::span<const CommandSpec> Commands();

  // --- State, for the tests ---
  bool delete_disks_mode() const { return delete_disks_mode_; }
  bool single_edit() const { return single_edit_; }
  ResultsFilter& results_filter() { return search_.filter; }
  const SearchState& search_state() const { return search_; }
  const std::vector<int>& row_map() const { return row_map_; }
  int selected_file() const { return selected_file_; }
  int open_slot() const { return open_slot_; }

 private:
  void Build();
  // The menus, the status panel buttons and the list keys from the command table.
  void BuildCommands();
  void WireControls();
  // Tab and Shift+Tab round the window's controls (main_window_focus.cc).
  void WireTabCycle();
  void OnLoad();
  // The File List, its row map and the three boxes below the lists emptied.
  void EmptyFileList();
  // DIRTEXT shows a directory box text, or the end of one too long for it.
  void ShowDirectory(const std::string& text);
  // The File List from the block of `slot`, loaded into the window's own copy; false after
  // reporting that it cannot be read.
  bool ListDiskFiles(int slot);
  // After an operation that may rewrite the open disk's block (a file deleted from it): when
  // the lists were not rebuilt and the slot no longer records the block listed (its
  // re-catalogue failed), the open disk is listed again from the file.
  void RelistIfOpenDiskChanged();
  // Starts the command the key is bound to in that list, and takes the key.
  void OnListKey(KeyList list, KeyNotification notification, int& code);
  void UpdateCommentLock();
  bool EditInProgress() const;
  // The open database was opened for reading only (read_only.h).
  bool ReadOnly() const;
  void EndSingleEdit();
  void OnCommentKey(uint8_t& ch);

  // Status panel buttons.
  void FlipArchiveSwitch();
  void FlipCommentEditing();
  void DriveButtonDown(int button);
  void DriveButtonClick();

  // Commands: the handlers of the table's rows (main_window_commands.cc), and what they share.
  struct CommandHandlers;
  // Runs the row's handler, when this build has the command.
  void Execute(const CommandSpec& command);
  ColourPair MessageColours() const;
  void SwitchDeleteDisksMode();
  void SwitchDeleteFilesMode();
  void SwitchDeleteMode(bool& mode, const DeleteModeDesign& design);
  void DeleteChosenDisk();
  void DeleteChosenFile();
  void StartSingleEdit();
  void SetChecked(const char* item, bool checked);
  void FocusDiskListIf(bool wanted);

  forms::Application& app_;
  Session& session_;
  forms::Form form_;
  std::unique_ptr<AboutForm> about_;
  std::unique_ptr<RestoreForm> restore_;              // made when first shown
  std::unique_ptr<ConfigurationForm> configuration_;  // made when first shown

  forms::ListBox* disk_list_ = nullptr;
  forms::ListBox* file_list_ = nullptr;
  forms::TextBox* message_ = nullptr;
  forms::TextBox* comment_ = nullptr;
  forms::TextBox* date_time_ = nullptr;
  forms::TextBox* directory_ = nullptr;
  // The directory DIRTEXT stands for, in full: the box shows the end of a long one.
  std::string directory_text_;
  forms::Frame* status_frame_ = nullptr;
  forms::CommandButton* db_button_ = nullptr;
  forms::CommandButton* zip_button_ = nullptr;
  forms::CommandButton* free_button_ = nullptr;
  forms::CommandButton* edit_button_ = nullptr;
  forms::CommandButton* max_button_ = nullptr;
  forms::TextBox* size_panel_ = nullptr;
  forms::TextBox* used_panel_ = nullptr;
  forms::Label* drive_button_ = nullptr;

  // The window's modes and flags.
  bool single_edit_ = false;
  int16_t saved_editing_switch_ = 0;
  bool delete_disks_mode_ = false;
  bool delete_files_mode_ = false;
  bool display_order_built_ = false;
  int drive_step_ = 0;
  SearchState search_;  // the search arguments and the File List's results filter

  // The disk opened last: its slot, its record and block as listed (the window's own copy,
  // which comment saving writes back), the record number (1-based) of each File List row, and
  // the row (1-based) the last file choice or edit refers to.
  int open_slot_ = 0;
  DiskRecord open_record_;
  LoadedDisk open_disk_;
  std::vector<int> row_map_;
  int selected_file_ = 0;
  DiskListRows disk_list_rows_;  // what the Disk List shows
};

}  // namespace qb
