/*
 * Lays out a demonstration form from a constant table of controls and attaches handlers that
 * report to the text box named Status. The constructor sets the desktop colours, then creates the
 * controls, the menus and a second window. From then on control comes in through the handlers,
 * called from the application's event loop. They hold this and references into the forms, so the
 * object must stay at one address.
 */
#include "gallery.h"

#include <cstdio>

#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/dir_list_box.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/frame.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_bar.h"
#include "platform/forms/option_button.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"

namespace qb::gallery {
namespace {

using forms::ControlKind;
using forms::ControlSpec;
namespace style = forms::style;

constexpr int kBigListSize = 32767;

// The gallery's layout: name, kind, row, col, height, width, tab index, caption, fg, bg,
// container, index, style.
constexpr ControlSpec kControls[] = {
    {"NameLabel", ControlKind::kLabel, 0, 1, 1, 6, 0, "&Name:"},
    {"NameBox", ControlKind::kTextBox, 0, 8, 1, 22, 1, "", 15, 0},
    {"NotesLabel", ControlKind::kLabel, 2, 1, 1, 10, 2, "N&otes:"},
    {"Notes",
     ControlKind::kTextBox,
     3,
     1,
     6,
     30,
     3,
     "A text box of several lines with a scroll bar. Long lines are wrapped at word "
     "boundaries.\r\n\r\nCP437: \x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2 \xDA\xC4\xBF \xC9\xCD\xBB "
     "\x9B\x9C\x9D \xE0\xE1\xE2\xE3\r\nThird paragraph.\r\nFourth.\r\nFifth.",
     15,
     1,
     {},
     -1,
     style::kMultiLine | style::kScrollBar},
    {"SizeFrame", ControlKind::kFrame, 9, 1, 6, 14, 20, "Si&ze"},
    {"Size", ControlKind::kOptionButton, 0, 1, 1, 11, 4, "&Small", -1, -1, "SizeFrame", 0},
    {"Size", ControlKind::kOptionButton, 1, 1, 1, 11, 5, "&Medium", -1, -1, "SizeFrame", 1,
     style::kSelected},
    {"Size", ControlKind::kOptionButton, 2, 1, 1, 11, 6, "&Large", -1, -1, "SizeFrame", 2},
    {"Picture", ControlKind::kPictureBox, 9, 16, 6, 15, 7, "", 14, 0, {}, -1, style::kBorder},
    {"Btn", ControlKind::kCommandButton, 15, 1, 3, 9, 8, "&One", -1, -1, {}, 0},
    {"Btn", ControlKind::kCommandButton, 15, 11, 3, 9, 9, "&Two", -1, -1, {}, 1},
    {"Btn", ControlKind::kCommandButton, 15, 21, 3, 10, 10, "Th&ree", -1, -1, {}, 2},
    {"FruitLabel", ControlKind::kLabel, 0, 33, 1, 20, 11, "&Fruits (sorted)"},
    {"Fruits", ControlKind::kListBox, 1, 33, 9, 20, 12, "", 11, 4, {}, -1, style::kSorted},
    {"BigLabel", ControlKind::kLabel, 10, 33, 1, 20, 13, "&Big list"},
    {"BigList", ControlKind::kListBox, 11, 33, 7, 20, 14, "", 0, 3},
    {"DriveLabel", ControlKind::kLabel, 0, 56, 1, 20, 15, "&Drive, folder, files"},
    {"Drive", ControlKind::kDriveListBox, 1, 56, 1, 21, 16, "", 15, 0},
    {"Dir", ControlKind::kDirListBox, 2, 56, 8, 21, 17, "", 0, 3},
    {"Files", ControlKind::kFileListBox, 10, 56, 8, 21, 18, "", 0, 3},
    {"StatusLabel", ControlKind::kLabel, 19, 1, 1, 7, 21, "Status:"},
    {"Status",
     ControlKind::kTextBox,
     19,
     9,
     1,
     52,
     22,
     "Ready.",
     14,
     0,
     {},
     -1,
     style::kLocked | style::kNoTabStop},
    {"Quit",
     ControlKind::kCommandButton,
     18,
     64,
     3,
     12,
     19,
     "&Quit",
     -1,
     -1,
     {},
     -1,
     style::kCancel},
};

constexpr const char* kFruits[] = {"Pear", "Banana", "Cherry", "Apple", "Plum",
                                   "Fig",  "Grape",  "Kiwi",   "Mango", "Date"};
// Indexed by the index of the "Size" rows in kControls: 0 is Small, 2 is Large. A fourth row there
// needs a fourth entry here, or the handler reads past the end; kButtons and "Btn" are tied the
// same way.
constexpr const char* kSizes[] = {"Small", "Medium", "Large"};
constexpr const char* kButtons[] = {"One", "Two", "Three"};

std::string AnswerText(Answer a) {
  switch (a) {
    case Answer::kOk:
      return "OK";
    case Answer::kCancel:
      return "Cancel";
    case Answer::kYes:
      return "Yes";
    case Answer::kNo:
      return "No";
    case Answer::kRetry:
      return "Retry";
  }
  return "?";
}

}  // namespace

Gallery::Gallery(forms::Application& app)
    : app_(app),
      form_(app, "Gallery", "Forms Gallery"),
      second_(app, "Second", "Second Window", {5, 20, 10, 40}) {
  // Each entry is a table position and its colour: {16, 5} gives entry 16 colour 5. The table
  // belongs to the application, not to this form.
  for (const auto& entry : kStartupDesktop) app.desktop_colours().Set(entry[0], entry[1]);
  form_.SetColours(0, 7);
  Build();
  BuildMenus();
  BuildSecond();
}

std::string Gallery::status() const {
  return form_.Get<forms::TextBox>("Status").text();
}

// The box is found by name at each call, so its row in kControls must keep that name and kind. The
// locked style stops typing, not SetText. Each text replaces the last one.
void Gallery::Status(const std::string& text) {
  form_.Get<forms::TextBox>("Status").SetText(text);
}

void Gallery::Build() {
  forms::AddControls(form_, kControls);
  auto& name = form_.Get<forms::TextBox>("NameBox");
  // name is a reference, so the capture refers to the control itself and stays valid after Build
  // returns; the handlers below rely on the same.
  name.on_change = [this, &name] { Status("Name: " + name.text()); };
  // Digits are refused in the name: the key-press handler discards them.
  name.on_key_press = [this](forms::KeyPressArgs& args) {
    // Typing "Ann7" leaves "Ann": the code of the 7 is set to 0, which drops it, and the bell
    // rings once.
    if (args.key_ascii >= '0' && args.key_ascii <= '9') {
      args.key_ascii = 0;
      app_.Bell();
    }
  };

  // The three option buttons share one name, so one handler serves them and gets the index of the
  // one clicked: 2 gives "Size: Large".
  forms::SetArrayHandler(form_, "Size", &forms::Control::on_click,
                         [this](int i) { Status(std::string("Size: ") + kSizes[i]); });
  forms::SetArrayHandler(form_, "Btn", &forms::Control::on_click,
                         [this](int i) { Status(std::string("Clicked ") + kButtons[i]); });
  form_.Get<forms::CommandButton>("Quit").on_click = [this] { ConfirmQuit(); };

  auto& fruits = form_.Get<forms::ListBox>("Fruits");
  // The list has the sorted style, so this order does not show: Apple comes first though Pear is
  // added first.
  for (const char* f : kFruits) fruits.AddItem(f);
  fruits.on_click = [this, &fruits] { Status("Fruit: " + fruits.text()); };
  fruits.on_dbl_click = [this, &fruits] { Status("Fruit chosen: " + fruits.text()); };

  auto& big = form_.Get<forms::ListBox>("BigList");
  for (int i = 1; i <= kBigListSize; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "Line %05d", i);
    big.AddItem(line);
  }
  big.on_click = [this, &big] { Status("Big list: " + big.text()); };

  auto& drive = form_.Get<forms::DriveListBox>("Drive");
  auto& dir = form_.Get<forms::DirListBox>("Dir");
  auto& files = form_.Get<forms::FileListBox>("Files");
  drive.on_change = [this, &drive, &dir] {
    // A drive whose folder cannot be opened must not let the exception out of the handler. After
    // the message the drive box is set back from the folder list's path, so that the two agree
    // again.
    try {
      dir.SetPath(drive.DriveDirectory());
    } catch (const std::exception& e) {
      app_.MessageBox(e.what(), "Drive Error");
      drive.SetDrive(dir.path());
    }
  };
  dir.on_change = [this, &dir, &files, &drive] {
    try {
      // Listing the files comes first because it can throw: the drive box then does not note a
      // folder that failed, and the status line does not announce it.
      files.SetPath(dir.path());
      drive.NoteDirectory(dir.path());
      Status("Folder: " + dir.path());
    } catch (const std::exception& e) {
      app_.MessageBox(e.what(), "Folder Error");
    }
  };
  files.on_click = [this, &files] { Status("File: " + files.file_name()); };
  files.on_dbl_click = [this, &files] { Status("File chosen: " + files.file_name()); };

  auto& picture = form_.Get<forms::PictureBox>("Picture");
  form_.on_load = [&picture] {
    picture.Cls();
    picture.Print("Picture box\r\n");
    picture.PrintAt(1, 0, "\x01\x02\x03\x04\x05\x06", 12);
    picture.PrintAt(2, 0, "\xDA\xC4\xC4\xBF", 15);
    picture.PrintAt(3, 0, "\xC0\xC4\xC4\xD9", 15);
    picture.PrintAt(2, 5, "colours", 10);
  };
  // The second window is modeless and could otherwise stay when the main form goes. This runs
  // whether or not it was ever opened.
  form_.on_unload = [this] { second_.Unload(); };
}

void Gallery::BuildMenus() {
  forms::MenuBar& bar = form_.menu_bar();
  forms::Menu& file = bar.AddMenu("filemenu", "&File", [this] { Status("File menu opened"); });
  file.AddItem("msgbox", "&Message box", [this] {
    const Answer a = app_.MessageBox("A message box with three buttons.\r\n\r\nDo you like it?",
                                     "Question", Buttons::kYesNoCancel, Icon::kQuestion);
    Status("Message box: " + AnswerText(a));
  });
  file.AddItem("inputbox", "&Input box", [this] {
    auto& name = form_.Get<forms::TextBox>("NameBox");
    const std::string typed = app_.InputBox("Your name:", "Input", name.text());
    // An empty answer counts as a cancel, so accepting the box with no text also ends here and the
    // name stays as it was.
    if (typed.empty()) {
      Status("Input box cancelled");
      return;
    }
    // A box opened from inside a box: nested modal loops.
    const Answer a = app_.MessageBox("Use \"" + typed + "\"?", "Confirm", Buttons::kOkCancel);
    if (a == Answer::kOk) name.SetText(typed);
    // Written last, so this line stays even if setting the name reports through on_change. After
    // Cancel the name box is untouched and the line reads "Input box: Bob (Cancel)".
    Status("Input box: " + typed + " (" + AnswerText(a) + ")");
  });
  file.AddSeparator();
  file.AddItem("second", "&Second window", [this] { second_.Show(); });
  file.AddSeparator();
  file.AddItem("exit", "E&xit", [this] { ConfirmQuit(); });

  forms::Menu& options = bar.AddMenu("options", "&Options");
  // The handler holds this reference while more items are added below, so the menu must not move
  // its items. The mark starts on, so the first choice reports "Checked off".
  forms::MenuItem& check = options.AddItem("check", "&Checked item");
  check.checked = true;
  check.on_click = [this, &check] {
    check.checked = !check.checked;
    Status(check.checked ? "Checked on" : "Checked off");
  };
  options.AddItem("disabled", "&Disabled item").enabled = false;
  options.AddSeparator();
  // The text after the tab only shows the key; the key that works is the last argument, here kF1 +
  // 1 for F2. Change both together.
  options.AddItem("blue", "&Blue lists\tF2",
                  [this] {
                    auto& fruits = form_.Get<forms::ListBox>("Fruits");
                    // The list's own background is the state, with no flag to keep in step: it
                    // starts at 4, so the first use gives 14 on 1 and the next 11 on 4 again.
                    const bool blue = fruits.back_colour() != 1;
                    fruits.SetColours(blue ? 14 : 11, blue ? 1 : 4);
                    Status(blue ? "Lists blue" : "Lists red");
                  },
                  {term::key::kF1 + 1, 0});

  // This menu has no items: opening it is the action. startup_look_ starts true, so the first
  // opening resets the desktop colours and the second sets the program's again.
  bar.AddMenu("view", "&View", [this] {
    startup_look_ = !startup_look_;
    if (startup_look_) {
      for (const auto& entry : kStartupDesktop) app_.desktop_colours().Set(entry[0], entry[1]);
    } else {
      app_.desktop_colours().Reset();
    }
    Status(startup_look_ ? "View: program colours" : "View: plain colours");
  });

  forms::Menu& help = bar.AddMenu("helpmenu", "&Help");
  help.AddItem("about", "&About\tF1",
               [this] {
                 app_.MessageBox("The forms toolkit gallery.", "About", Buttons::kOk,
                                 Icon::kInformation);
                 Status("About closed");
               },
               {term::key::kF1, 0});
}

void Gallery::BuildSecond() {
  second_.SetColours(15, 2);
  second_.Add<forms::Label>({.name = "Text",
                             .row = 1,
                             .col = 2,
                             .height = 2,
                             .width = 34,
                             .caption = "A modeless window: the gallery stays usable."});
  auto& ok = second_.Add<forms::CommandButton>(
      {.name = "okbtn", .row = 4, .col = 13, .height = 3, .width = 10, .caption = "&OK"});
  ok.on_click = [this] {
    second_.Unload();
    Status("Second window closed");
  };
  second_.on_load = [this] { Status("Second window open"); };
}

// Shared by the Quit button, which Esc also presses through its cancel style, and the Exit item.
// Only Yes unloads the form, whose on_unload then takes the second window with it.
void Gallery::ConfirmQuit() {
  if (app_.MessageBox("Leave the gallery?", "Quit", Buttons::kYesNo, Icon::kQuestion) ==
      Answer::kYes) {
    form_.Unload();
  } else {
    Status("Still here");
  }
}

}  // namespace qb::gallery
