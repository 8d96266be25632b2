/*
 * Shows the help text beside its topics in a modal form. Loading the form reads both files, fills
 * the topic list and puts the first page in the text box; a click on a topic then looks it up,
 * changes the page if needed and selects the place found. The number of the page shown and the
 * text in the box must change together, since each lookup starts from that page. After a failed
 * load the lookup is switched off, so the explanation stays on the screen.
 */
#include "ui/ez_help.h"

#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "prompt/busy_pointer.h"
#include "ui/help_files.h"

namespace qb {
namespace {

using forms::ControlKind;
namespace style = forms::style;

constexpr char kFailedEntry[] = "Cannot find Help Files.";
constexpr char kFailedText[] =
    "The files QUILLBXD.IDX and QUILLBXD.HLP must be in the same directory as the QUILLBXD.EXE "
    "program.";
constexpr char kFailedBox[] =
    "Can't find help files. QUILLBXD.IDX and QUILLBXD.HLP must be in the same directory as "
    "QUILLBXD.EXE!";
constexpr char kFailedTitle[] = "Quillbox HELP Error!";
// The selection runs on past the title, so its line end and the start of the text show too.
constexpr int kSelectedPastTopic = 3;

constexpr forms::ControlSpec kControls[] = {
    {.name = "Label1",
     .row = 1,
     .col = 3,
     .width = 21,
     .tab_index = 2,
     .caption = "Select Topic to View "},
    {.name = "List1",
     .kind = ControlKind::kListBox,
     .row = 2,
     .col = 1,
     .height = 18,
     .width = 25,
     .tab_index = 0},
    {.name = "Text1",
     .kind = ControlKind::kTextBox,
     .row = 1,
     .col = 28,
     .height = 21,
     .width = 49,
     .tab_index = 1,
     .style = style::kMultiLine | style::kScrollBar | style::kLocked},
    {.name = "Command1",
     .kind = ControlKind::kCommandButton,
     .row = 20,
     .col = 3,
     .height = 3,
     .width = 22,
     .tab_index = 3,
     .caption = "&Return to Quillbox",
     .style = style::kCancel},
};

constexpr int kButtonFore = 0;

class EZHelp {
 public:
  EZHelp(forms::Application& app, Prompter& prompter, const HelpColours& colours,
         const std::vector<std::string>& directories)
      : form_(app, "EZHelp", "Quillbox for DOS Help"),
        prompter_(prompter),
        colours_(colours),
        directories_(directories) {
    forms::AddControls(form_, kControls);
    // The form owns its controls; these pointers are good for as long as form_ lives.
    list_ = &form_.Get<forms::ListBox>("List1");
    text_ = &form_.Get<forms::TextBox>("Text1");
    form_.on_load = [this] { Load(); };
    list_->on_click = [this] { ShowTopic(); };
    list_->on_dbl_click = [this] { ShowTopic(); };
    // A zeroed key code drops the typed character, in keeping with the locked style of the box.
    text_->on_key_press = [](forms::KeyPressArgs& args) { args.key_ascii = 0; };
    form_.Get<forms::CommandButton>("Command1").on_click = [this] { form_.Unload(); };
    // Whatever pointer was left by earlier work is put back as soon as the form or one of its
    // lists and texts becomes active.
    const auto default_pointer = [&app] { app.SetPointer(forms::Pointer::kDefault); };
    form_.on_activate = default_pointer;
    list_->on_got_focus = default_pointer;
    text_->on_got_focus = default_pointer;
  }

  void Run() {
    // Returns when the form is closed; on_load has run by then, so the files are read as part of
    // showing the form.
    form_.ShowModal();
    form_.Unload();  // also when the loop ended another way (quit)
  }

 private:
  void ApplyColours() {
    const int message_fg = ShownColour(colours_.message.fg);
    const int message_bg = ShownColour(colours_.message.bg);
    const int list_fg = ShownColour(colours_.file_list.fg);
    const int list_bg = ShownColour(colours_.file_list.bg);
    form_.SetColours(message_fg, message_bg);
    form_.Find("Label1")->SetColours(message_fg, message_bg);
    list_->SetColours(list_fg, list_bg);
    text_->SetColours(list_fg, list_bg);
    // The button takes only its background from the message colours; its text keeps a fixed
    // colour.
    form_.Find("Command1")->SetColours(kButtonFore, message_bg);
  }

  void Load() {
    ApplyColours();
    HelpContents contents;
    {
      prompter_.SetMessage("Loading Help text; please wait.");
      // Held for this block only, so the busy state covers the reading, the filling of the list
      // and the failure box, and ends before the message is cleared.
      BusyPointer busy(prompter_);
      contents = ReadHelpFiles(FindHelpFiles(directories_));
      list_->Clear();
      // The strings are moved out, so contents.topics is not to be used below; contents.failed
      // still is.
      for (std::string& topic : contents.topics) list_->AddItem(std::move(topic));
      pages_ = std::move(contents.pages);
      text_->SetText(pages_.first);
      page_shown_ = 1;
      if (contents.failed)
        prompter_.MessageBox(kFailedBox, kFailedTitle, Buttons::kOk, Icon::kNone);
    }
    prompter_.SetMessage("");
    failed_ = contents.failed;
    if (failed_) {
      // Added after the topics that were read: none when the index failed, all of them when only
      // the text did.
      list_->AddItem(kFailedEntry);
      text_->SetText(kFailedText);
    }
  }

  // Without the help files there is nothing to find: the explanation stays.
  void ShowTopic() {
    if (failed_) return;
    const std::string topic = list_->text();
    const TopicPlace place = FindTopic(pages_, page_shown_, topic);
    if (place.page != page_shown_) {
      page_shown_ = place.page;
      text_->SetText(page_shown_ == 1 ? pages_.first : pages_.second);
    }
    // The caret goes to the end first; a topic on neither page leaves it there with nothing
    // selected.
    text_->SetSelStart(static_cast<int>(text_->text().size()));
    // Found at the very start too: the topic is shown selected at the top.
    if (place.position >= 1) {
      // Positions count from 1 and the selection from 0: an 8-letter topic at position 41 is
      // selected from 40 with length 11, its line end and one more character included.
      text_->SetSelStart(place.position - 1);
      text_->SetSelLength(static_cast<int>(topic.size()) + kSelectedPastTopic);
    }
  }

  forms::Form form_;
  Prompter& prompter_;
  HelpColours colours_;
  std::vector<std::string> directories_;
  forms::ListBox* list_;
  forms::TextBox* text_;
  HelpPages pages_;
  int page_shown_ = 1;
  bool failed_ = false;
};

}  // namespace

void ShowHelp(forms::Application& app, Prompter& prompter, const HelpColours& colours,
              const std::vector<std::string>& directories) {
  EZHelp viewer(app, prompter, colours, directories);
  viewer.Run();
}

}  // namespace qb
