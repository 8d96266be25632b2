/*
 * Asks for a new database's name and disk count, then has the file written. Enter in a box, or OK,
 * sends its text through AcceptDatabaseName or AcceptDiskCount; an accepted value is stored with a
 * flag, and a later edit clears that flag. OK closes the dialog only when both flags are set. Run
 * turns the outcome into a NewDatabaseChoice, from which MakeDatabase either reports the
 * cancellation or calls WriteNewDatabase.
 */
#include "ui/create_database_form.h"

#include <optional>

#include "database/new_database.h"
#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "ui/dialog_colours.h"

namespace qb {
namespace {

using forms::CommandButton;
using forms::ControlKind;
using forms::Label;
using forms::TextBox;

constexpr forms::Rect kBounds{3, 4, 16, 58};

// Entries without a kind are labels. The tab order is not the table order: the two boxes have 4
// and 5, after the four labels and before the buttons.
constexpr forms::ControlSpec kControls[] = {
    {.name = "Labelname",
     .row = 1,
     .col = 1,
     .width = 15,
     .tab_index = 0,
     .caption = "Database name:"},
    {.name = "Label1",
     .row = 1,
     .col = 21,
     .height = 3,
     .width = 30,
     .tab_index = 2,
     .caption = "Enter an 8 character name for the database.  Quillbox will add the *.QBW "
                "extension."},
    {.name = "databasename",
     .kind = ControlKind::kTextBox,
     .row = 2,
     .col = 2,
     .height = 3,
     .width = 13,
     .tab_index = 4},
    {.name = "Labelsize",
     .row = 6,
     .col = 1,
     .height = 2,
     .width = 16,
     .tab_index = 1,
     .caption = "Number of disks in new database:"},
    {.name = "Label2",
     .row = 6,
     .col = 22,
     .height = 4,
     .width = 30,
     .tab_index = 3,
     .caption = "Enter the number of diskettes the new database will hold.  Be reasonable; you "
                "can increase this number later."},
    {.name = "databasesize",
     .kind = ControlKind::kTextBox,
     .row = 8,
     .col = 2,
     .height = 3,
     .width = 8,
     .tab_index = 5},
    {.name = "ok",
     .kind = ControlKind::kCommandButton,
     .row = 11,
     .col = 11,
     .height = 3,
     .width = 14,
     .tab_index = 6,
     .caption = "O&K"},
    {.name = "cancel",
     .kind = ControlKind::kCommandButton,
     .row = 11,
     .col = 33,
     .height = 3,
     .width = 14,
     .tab_index = 7,
     .caption = "Ca&ncel",
     .style = forms::style::kCancel},
};

// The dialog's state: two flags and the two results. A refused or edited field is no longer
// accepted, so OK never takes a value other than the one the box shows.
class CreateDatabaseForm {
 public:
  CreateDatabaseForm(forms::Application& app, Prompter& prompter, ColourPair colours)
      : form_(app, "Createdatabase", "Create a Quillbox for DOS Database", kBounds),
        prompter_(prompter) {
    forms::AddControls(form_, kControls);
    // Has to follow AddControls, as it colours the controls the form holds at that moment.
    ColourAsMessageBox(form_, colours);
    name_ = &form_.Get<TextBox>("databasename");
    size_ = &form_.Get<TextBox>("databasesize");
    ok_ = &form_.Get<CommandButton>("ok");
    cancel_ = &form_.Get<CommandButton>("cancel");

    form_.Get<Label>("Labelname").on_click = [this] { name_->SetFocus(); };
    form_.Get<Label>("Labelsize").on_click = [this] { size_->SetFocus(); };
    name_->on_key_press = [this](forms::KeyPressArgs& args) {
      if (args.key_ascii != '\r') return;
      args.key_ascii = 0;
      NameEntered();
    };
    size_->on_key_press = [this](forms::KeyPressArgs& args) {
      if (args.key_ascii != '\r') return;
      args.key_ascii = 0;
      SizeEntered();
    };
    name_->on_change = [this] { name_accepted_ = false; };
    size_->on_change = [this] { size_accepted_ = false; };
    ok_->on_click = [this] { OkClicked(); };
    cancel_->on_click = [this] { form_.Unload(); };
  }

  // The results are read from members, not from the boxes, so they outlast the unloading. Without
  // closed_by_ok_ the default choice goes back, an empty name with slot_count -1, even if both
  // fields had been accepted.
  NewDatabaseChoice Run() {
    form_.ShowModal();
    form_.Unload();  // also when the loop ended another way (close box, quit)
    if (!closed_by_ok_) return {};
    return {file_name_, slot_count_};
  }

 private:
  // A refusal puts the focus back in the box. After success it goes to the size box if the count
  // is not accepted yet, otherwise to OK. The cast gives both branches one pointer type.
  void NameEntered() {
    const std::optional<std::string> name = AcceptDatabaseName(name_->text(), prompter_);
    name_accepted_ = name.has_value();
    if (!name_accepted_) {
      name_->SetFocus();
      return;
    }
    file_name_ = *name;
    (size_accepted_ ? static_cast<forms::Control*>(ok_) : size_)->SetFocus();
  }

  // Mirror of NameEntered: with the name already accepted the focus goes to OK, otherwise to the
  // name box.
  void SizeEntered() {
    const std::optional<int16_t> count = AcceptDiskCount(size_->text(), prompter_);
    size_accepted_ = count.has_value();
    if (!size_accepted_) {
      size_->SetFocus();
      return;
    }
    slot_count_ = *count;
    (name_accepted_ ? static_cast<forms::Control*>(ok_) : name_)->SetFocus();
  }

  // Fields accepted earlier are not checked again. The last line settles the focus after the
  // checks: with both refused it is the name box, with only the count refused the size box.
  void OkClicked() {
    if (!name_accepted_) NameEntered();
    if (!size_accepted_) SizeEntered();
    if (name_accepted_ && size_accepted_) {
      closed_by_ok_ = true;
      form_.Unload();
      return;
    }
    (name_accepted_ ? size_ : name_)->SetFocus();
  }

  forms::Form form_;
  Prompter& prompter_;
  // Pointers to controls that form_ holds. The handlers reach them through `this`, so the object
  // must stay where it was built.
  TextBox* name_;
  TextBox* size_;
  CommandButton* ok_;
  CommandButton* cancel_;
  bool name_accepted_ = false;
  bool size_accepted_ = false;
  bool closed_by_ok_ = false;
  std::string file_name_;
  int16_t slot_count_ = 0;
};

}  // namespace

NewDatabaseChoice RunCreateDatabaseForm(forms::Application& app, Prompter& prompter,
                                        ColourPair message_colours) {
  CreateDatabaseForm form(app, prompter, message_colours);
  return form.Run();
}

bool MakeDatabase(Session& session, Prompter& prompter, forms::Application& app,
                  ColourPair message_colours) {
  const NewDatabaseChoice choice = RunCreateDatabaseForm(app, prompter, message_colours);
  // The slot count alone marks a cancelled dialog; the file name is not looked at.
  if (choice.slot_count == kCreateCancelled) {
    prompter.SetMessage("Make a Database function cancelled.");
    return false;
  }
  return WriteNewDatabase(session, prompter, choice.file_name, choice.slot_count);
}

}  // namespace qb
