/*
 * Lets the user change the report type, data drive, archive switch and printlines per page,
 * writing each accepted choice straight into the session's settings. The constructor builds the
 * controls and Wire binds their events once; Fill then copies settings and main-window colours
 * into the controls whenever the form loads. The handlers share `msg` for help and results, and a
 * report type, drive or archive choice moves the focus to OK without losing that text. Save hands
 * a copy of the settings to SaveConfiguration, and unloading refreshes the main window's status
 * panel.
 */
#include "ui/configuration_form.h"

#include <array>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/frame.h"
#include "platform/forms/text_box.h"
#include "prompt/busy_pointer.h"
#include "session/save_configuration.h"
#include "ui/colour_clip_form.h"
#include "ui/main_window.h"
#include "ui/screen_colours.h"

namespace qb {
namespace {

using enum forms::ControlKind;
using forms::style::kLocked;
using forms::style::kMultiLine;
using forms::style::kNoBorder;
using forms::style::kScrollBar;

constexpr forms::Rect kBounds{0, 18, 25, 47};
constexpr int kReportTypes = 5;
constexpr int kMarkBack = 14;  // yellow: the report type chosen, a switch that is on
constexpr int kButtonFore = 0;
// The minimum equals kReportHeadLines, so report_body_lines bottoms out at 7 - 7 = 0; the maximum
// is the largest int16_t, so an accepted number fits the setting.
constexpr int16_t kMinPrintlines = 7;
constexpr int16_t kMaxPrintlines = 32767;
constexpr int16_t kReportHeadLines = 7;  // printlines per page less the report's body lines

// Button i of the control array `typ` inside Frame1, three rows high and stacked without gaps: i =
// 2 gives row 6 and tab index 6. The same index reaches ChooseReportType, which stores i + 1.
constexpr forms::ControlSpec ReportTypeButton(int i, const char* caption) {
  return {"typ", kCommandButton, 3 * i, 0, 3, 27, 4 + i, caption, -1, -1, "Frame1", i};
}

constexpr forms::ControlSpec kControls[] = {
    {"Frame1", kFrame, 0, 1, 17, 30, 15, "Report Type"},
    ReportTypeButton(0, "Disk/File names by &Name"),
    ReportTypeButton(1, "Disk/File names by &Disk"),
    ReportTypeButton(2, "File names && &Comments"),
    ReportTypeButton(3, "Disks/free space by Dis&k"),
    ReportTypeButton(4, "Disks/free space by &Space"),
    {"Label3", kLabel, 1, 35, 1, 7, 9, "Dri&ve:"},
    {"drive", kCommandButton, 2, 35, 3, 5, 10},
    {"Label2", kLabel, 6, 36, 1, 5, 11, "&ZIP:"},
    {"ZIPYN", kCommandButton, 7, 34, 3, 7, 12},
    {"Label1", kLabel, 11, 34, 2, 10, 13, "&Printlines per page:"},
    {"printlines", kTextBox, 13, 34, 3, 7, 14},
    {"colors", kCommandButton, 17, 1, 3, 12, 1, "Co&lors"},
    {"msg",
     kTextBox,
     17,
     14,
     6,
     30,
     3,
     "",
     -1,
     -1,
     {},
     -1,
     kMultiLine | kScrollBar | kLocked | kNoBorder},
    {"ok", kCommandButton, 20, 1, 3, 6, 0, "&OK"},
    {"save", kCommandButton, 20, 7, 3, 6, 2, "S&ave"},
};

constexpr char kReportTypeText[] = "The selected report type is indicated by a yellow background.";
constexpr char kDriveHelp[] = "Enter the single letter of the drive you want Quillbox to use.";
constexpr char kBadDrive[] =
    "You entered an invalid diskette drive letter.  The letter must be between A and P.";
constexpr char kArchiveText[] =
    "Extraction of file names from inside ZIP, PAK, ARC, ZOO, and LZH files is now ";
constexpr char kPrintlinesHelp[] =
    "Enter the number of lines you want Quillbox to print on a report page.  7 is the minimum "
    "value you can enter.";
constexpr char kColorsHelp[] =
    "The Colors button will display the Color Selection dialog window that allows you to set "
    "Quillbox's screen colors.  Use the Save button to make your new color selections "
    "permanent.";
constexpr char kOkHelp[] =
    "OK will return you to Quillbox's main program screen with the current configuration "
    "parameters in effect for this Quillbox session.  Save will save them to disk and make them "
    "permanent.";
constexpr char kSaveHelp[] =
    "The Save button saves Quillbox's configuration data to the disk file QUILLBXD.CFG.  "
    "Quillbox will use these values until you change them again.";
constexpr char kSaved[] = "Current configuration data saved to QUILLBXD.CFG OK.";
constexpr char kSavedReturn[] = "  Select the OK button to return to Quillbox.";
constexpr char kSaveFailed[] = "Unable to access QUILLBXD.CFG.  Probable disk full.";
constexpr char kUnstorable[] =
    "QUILLBXD.CFG cannot hold a database path or drive with a double quote or a line break in "
    "it.  The configuration was not saved.";

// A number as the dialog shows it: with a leading blank (a minus sign in its place).
std::string WithLeadingBlank(int value) {
  // std::to_string already supplies the minus sign, so 66 becomes " 66" and -5 stays "-5".
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

}  // namespace

class ConfigurationForm::Impl {
 public:
  Impl(forms::Application& app, MainWindow& window, Session& session)
      : form_(app, "CFGFORM", "Quillbox Configuration Data", kBounds),
        window_(window),
        session_(session),
        colours_(app, window, session) {
    forms::AddControls(form_, kControls);
    for (int i = 0; i < kReportTypes; ++i) {
      types_[i] = &form_.Get<forms::CommandButton>("typ", i);
    }
    drive_ = &form_.Get<forms::CommandButton>("drive");
    zip_ = &form_.Get<forms::CommandButton>("ZIPYN");
    printlines_ = &form_.Get<forms::TextBox>("printlines");
    msg_ = &form_.Get<forms::TextBox>("msg");
    ok_ = &form_.Get<forms::CommandButton>("ok");
    Wire();
  }

  forms::Form& form() { return form_; }
  ColourClipForm& colour_dialog() { return colours_; }

  // Any non-zero switch counts as on. Public because the main window's own ShowArchiveState comes
  // back here after FlipArchiveSwitch has changed the setting.
  void ShowArchiveState() {
    const bool on = session_.settings.archive_switch != 0;
    zip_->SetBackColour(on ? kMarkBack : MessageColours().bg);
    zip_->SetCaption(on ? "Yes" : "No");
  }

 private:
  Settings& settings() { return session_.settings; }
  // Read from the live MESSAGE control on each call, so a colour change in the main window is
  // picked up without a copy kept here.
  ColourPair MessageColours() {
    const forms::Control& message = *window_.form().Find("MESSAGE");
    return {message.fore_colour(), message.back_colour()};
  }

  void Wire() {
    form_.on_load = [this] { Fill(); };
    form_.on_unload = [this] { window_.RefreshStatusPanel(); };
    forms::SetArrayHandler(form_, "typ", &forms::Control::on_click,
                           [this](int i) { ChooseReportType(i); });
    drive_->on_got_focus = [this] {
      drive_->SetBackColour(kMarkBack);
      msg_->SetText(kDriveHelp);
    };
    drive_->on_lost_focus = [this] { drive_->SetBackColour(form_.back_colour()); };
    // The typed character is taken before key_ascii is cleared; DriveTyped, not the key itself,
    // then sets the caption.
    drive_->on_key_press = [this](forms::KeyPressArgs& a) {
      const uint8_t typed = a.key_ascii;
      a.key_ascii = 0;
      DriveTyped(typed);
    };
    zip_->on_click = [this] { FlipArchiveSwitch(); };
    printlines_->on_got_focus = [this] { PrintlinesFocus(); };
    printlines_->on_lost_focus = [this] { CheckPrintlines(); };
    printlines_->on_key_press = [this](forms::KeyPressArgs& a) {
      if (a.key_ascii != term::key::kEnter) return;
      a.key_ascii = 0;
      CheckPrintlines();
    };
    auto& colors = *form_.Find("colors");
    colors.on_got_focus = [this] { msg_->SetText(kColorsHelp); };
    colors.on_click = [this] { ShowColours(); };
    ok_->on_got_focus = [this] {
      if (!keep_message_) msg_->SetText(kOkHelp);
    };
    ok_->on_click = [this] { form_.Unload(); };
    auto& save = *form_.Find("save");
    save.on_got_focus = [this] { msg_->SetText(kSaveHelp); };
    save.on_click = [this] { Save(); };
    msg_->on_key_press = [](forms::KeyPressArgs& a) { a.key_ascii = 0; };
  }

  // Colours go on in layers, so the order matters: all controls first, then msg takes those of the
  // main window's disk list, and last the chosen report type gets its yellow over the plain
  // background of the others.
  void Fill() {
    const ColourPair message = MessageColours();
    const int fg = message.fg, bg = message.bg;
    form_.SetColours(fg, bg);
    for (const auto& c : form_.controls()) {
      switch (c->kind()) {
        case kCommandButton:
        case kTextBox:
          c->SetColours(kButtonFore, bg);
          break;
        default:
          c->SetColours(fg, bg);
          break;
      }
    }
    const forms::Control& disk_list = *window_.form().Find("DISKLIST");
    msg_->SetColours(disk_list.fore_colour(), disk_list.back_colour());
    for (forms::CommandButton* typ : types_) typ->SetBackColour(form_.back_colour());
    if (forms::CommandButton* marked = MarkedType()) marked->SetBackColour(kMarkBack);
    msg_->SetText("");
    drive_->SetCaption(settings().data_drive.substr(0, 1));
    ShowArchiveState();
    printlines_->SetText(WithLeadingBlank(settings().printlines_per_page));
  }

  // The button of the report type in force; none for a type the file gave out of range.
  forms::CommandButton* MarkedType() {
    // report_type counts from 1 and types_ from 0: type 5 gives index 4, while 0 gives -1 and 6
    // gives 5, both refused.
    const int i = settings().report_type - 1;
    return i >= 0 && i < kReportTypes ? types_[i] : nullptr;
  }

  // The focus to OK after a choice, keeping the text the choice put into msg.
  void FocusOk() {
    // OK's got-focus handler would replace the text in msg with kOkHelp; the flag holds it back
    // just while SetFocus runs.
    keep_message_ = true;
    ok_->SetFocus();
    keep_message_ = false;
  }

  void ChooseReportType(int i) {
    // The old mark has to go before report_type changes, since MarkedType finds the button through
    // that setting. Choosing the same type again clears and re-marks it.
    if (forms::CommandButton* marked = MarkedType()) marked->SetBackColour(MessageColours().bg);
    types_[i]->SetBackColour(kMarkBack);
    settings().report_type = static_cast<int16_t>(i + 1);
    msg_->SetText(kReportTypeText);
    FocusOk();
  }

  void DriveTyped(uint8_t typed) {
    // Lower case is accepted: 'b' shows "B" and stores "B:". A character outside A to P leaves the
    // setting alone and puts the stored letter back.
    const char letter = ToUpper(std::string(1, static_cast<char>(typed)))[0];
    if (letter < 'A' || letter > 'P') {
      drive_->SetCaption(settings().data_drive.substr(0, 1));
      msg_->SetText(kBadDrive);
      return;
    }
    drive_->SetCaption(std::string(1, letter));
    settings().data_drive = std::string(1, letter) + ":";
    FocusOk();
  }

  void FlipArchiveSwitch() {
    int16_t& archive = settings().archive_switch;
    // On is stored as -1, but any non-zero value flips to 0. `archive` refers to the setting
    // itself, so the display call and the message below both see the new state.
    archive = archive != 0 ? 0 : -1;
    window_.ShowArchiveState();  // ZIPBtn, and ZIPYN through it
    msg_->SetText(std::string(kArchiveText) + (archive != 0 ? "enabled." : "disabled."));
    FocusOk();
  }

  void PrintlinesFocus() {
    msg_->SetText(kPrintlinesHelp);
    printlines_->SetText("");
  }

  // Runs on Enter and on leaving the box. An empty box stands for the current value, which then
  // goes through the same range test as a typed one; a refused entry changes no setting and leaves
  // the box empty for another try.
  void CheckPrintlines() {
    if (printlines_->text().empty())
      printlines_->SetText(WithLeadingBlank(settings().printlines_per_page));
    const double number = ReadLeadingNumber(printlines_->text());
    // The unrounded number is tested, so 6.9 is refused although it would round to 7. The negated
    // form also refuses a NaN, for which both comparisons are false.
    if (!(number >= kMinPrintlines && number <= kMaxPrintlines)) {
      printlines_->SetText(WithLeadingBlank(settings().printlines_per_page));
      PrintlinesFocus();
      return;
    }
    const int16_t printlines = *RoundToInt16(number);
    // Both settings move together: 66 printlines give 66 - 7 = 59 body lines.
    settings().printlines_per_page = printlines;
    settings().report_body_lines = static_cast<int16_t>(printlines - kReportHeadLines);
    printlines_->SetText(WithLeadingBlank(printlines));
    window_.RefreshStatusPanel();
    msg_->SetText(kOkHelp);
  }

  // The dialog steps aside while the colour dialog runs modally, and is shown again once ShowModal
  // has returned.
  void ShowColours() {
    form_.Hide();
    colours_.ShowModal();
    colours_.form().Hide();
    form_.Show();
  }

  // Saves a copy whose colours are those on the screen now; the session's own colours field stays
  // as it was. The inner block ends BusyPointer's lifetime before the result is reported. Both
  // failures only change msg, and the settings stay in force for the session.
  void Save() {
    SaveResult result;
    {
      BusyPointer busy(window_);
      Settings saved = settings();
      saved.colours = ShownColours(window_);
      result = SaveConfiguration(session_.database_path, saved);
    }
    switch (result) {
      case SaveResult::kSaved:
        window_.RefreshStatusPanel();
        window_.SetMessage(kSaved);
        msg_->SetText(std::string(kSaved) + kSavedReturn);
        return;
      case SaveResult::kFailed:
        msg_->SetText(kSaveFailed);
        return;
      case SaveResult::kUnstorable:
        msg_->SetText(kUnstorable);
        return;
    }
  }

  forms::Form form_;
  MainWindow& window_;
  Session& session_;
  ColourClipForm colours_;
  // Pointers to controls that form_ holds; index 0 is report type 1.
  std::array<forms::CommandButton*, kReportTypes> types_{};
  forms::CommandButton* drive_;
  forms::CommandButton* zip_;
  forms::TextBox* printlines_;
  forms::TextBox* msg_;
  forms::CommandButton* ok_;
  bool keep_message_ = false;
};

ConfigurationForm::ConfigurationForm(forms::Application& app, MainWindow& window, Session& session)
    : impl_(std::make_unique<Impl>(app, window, session)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ConfigurationForm::~ConfigurationForm() = default;

void ConfigurationForm::Show() {
  impl_->form().Show();
}

void ConfigurationForm::ShowArchiveState() {
  impl_->ShowArchiveState();
}

forms::Form& ConfigurationForm::form() {
  return impl_->form();
}

ColourClipForm& ConfigurationForm::colour_dialog() {
  return impl_->colour_dialog();
}

}  // namespace qb
