/*
 * Puts the chosen report into one modal window. MayShowScreenReport turns the user away when there
 * is nothing to report; ShowScreenReport builds the ScreenReport and hands it to a
 * ScreenReportForm. The form creates its controls from one shared table, then places and captions
 * them from the kLayouts row for the report type. The list fetches its lines from the report
 * through a callback, so the report has to outlive the form.
 */
#include "ui/screen_report_form.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/host/io_error.h"
#include "prompt/busy_pointer.h"
#include "report/run_report.h"
#include "report/screen_report.h"

namespace qb {
namespace {

using forms::ControlKind;
namespace style = forms::style;

constexpr char kCaption[] = "Quillbox Screen Report";
constexpr char kCreating[] = "Creating screen report.  Please wait...";

// Partly provisional: Place gives the two headings their column and width, and Layout sizes the
// list and decides whether the text box shows. The names are the keys for Find and Get, so a
// renamed entry breaks the lookups below.
constexpr forms::ControlSpec kControls[] = {
    {.name = "header1"},
    {.name = "datelabel", .width = 9, .caption = "Date"},
    {.name = "timelabel", .width = 6, .caption = "Time"},
    {.name = "header2"},
    {.name = "scrndata",
     .kind = ControlKind::kListBox,
     .row = 1,
     .col = 2,
     .height = 15,
     .tab_index = 0,
     .style = style::kSorted},
    {.name = "Text",
     .kind = ControlKind::kTextBox,
     .row = 16,
     .col = 11,
     .height = 4,
     .width = 61,
     .tab_index = 1,
     .style = style::kMultiLine | style::kLocked | style::kHidden},
    {.name = "Command1",
     .kind = ControlKind::kCommandButton,
     .row = 17,
     .col = 2,
     .height = 3,
     .width = 7,
     .tab_index = 2,
     .caption = "&Close",
     .style = style::kCancel},
};

// In each row of kLayouts list_width is 6 less than window_width, as in 58 and 52.
struct TypeLayout {
  int window_width;
  int list_width;
  const char* header1;
  int header1_col;
  const char* header2;
  int header2_col;
  int date_col;  // -1: hidden, with the time label
  int time_col;
};

// Indexed by report type minus one, so the row order has to follow the numbering of ReportType. In
// type 1 the date heading takes 9 columns, 22 to 30, and the time heading 6 columns, 32 to 37,
// which leaves them clear of the disk heading at 40.
constexpr TypeLayout kLayouts[] = {
    {58, 52, "File Name", 5, "Disk Name", 40, 22, 32},
    {58, 52, "Disk Name", 5, "File Name", 17, 34, 45},
    {76, 70, "File Name", 5, "Comment (or blank if none)", 30, -1, -1},
    {38, 32, "Disk Name", 5, "Free Space", 21, -1, -1},
    {38, 32, "Free Space", 5, "Disk Name", 19, -1, -1},
};

class ScreenReportForm {
 public:
  // The type must be 1 to 5, since it indexes kLayouts unchecked. Members initialise in
  // declaration order, so layout_ is bound before form_ reads its window width.
  ScreenReportForm(forms::Application& app, const Session& session, ReportType type,
                   const ScreenReport& report)
      : type_(type),
        layout_(kLayouts[static_cast<int>(type) - 1]),
        form_(app, "scrnrpt", kCaption, {1, 0, 23, layout_.window_width}) {
    // The controls must exist before Get and Find can name them, and Layout works through list_
    // and text_, so these steps keep this order.
    forms::AddControls(form_, kControls);
    list_ = &form_.Get<forms::ListBox>("scrndata");
    text_ = &form_.Get<forms::TextBox>("Text");
    Layout();
    Colour(session.settings);
    list_->SetLineSource(static_cast<int>(report.size()),
                         [&report](int i) { return report.Line(static_cast<size_t>(i)); });
    list_->on_click = [this] { ListClicked(); };
    // An empty box has nothing to read, so focus moves on to the Close button.
    text_->on_got_focus = [this] {
      if (text_->text().empty()) form_.Find("Command1")->SetFocus();
    };
    // Read-only; Esc still closes the window.
    text_->on_key_press = [](forms::KeyPressArgs& args) {
      if (args.key_ascii != term::key::kEscape) args.key_ascii = 0;
    };
    form_.Find("Command1")->on_click = [this] { form_.Unload(); };
  }

  void Run() {
    form_.ShowModal();
    form_.Unload();
  }

 private:
  void Layout() {
    const bool type3 = type_ == ReportType::kNamesAndComments;
    Place("header1", layout_.header1, layout_.header1_col);
    Place("header2", layout_.header2, layout_.header2_col);
    for (const char* label : {"datelabel", "timelabel"}) {
      forms::Control& c = *form_.Find(label);
      // The first letter tells the two labels apart: 'd' means datelabel.
      const int col = label[0] == 'd' ? layout_.date_col : layout_.time_col;
      c.SetVisible(col >= 0);
      if (col >= 0) c.Move(0, col, 1, c.width());
    }
    // Type 3 gives up one list row: the list then ends at row 14 instead of 15, above the box at
    // row 16.
    list_->Move(1, 2, type3 ? 14 : 15, layout_.list_width);
    text_->SetVisible(type3);
    text_->SetTabStop(type3);
  }

  // Makes the label exactly as wide as its caption: "File Name" at column 5 takes 9 columns, 5 to
  // 13.
  void Place(const char* name, const char* caption, int col) {
    forms::Control& label = *form_.Find(name);
    label.SetCaption(caption);
    label.Move(0, col, 1, static_cast<int>(std::string(caption).size()));
  }

  // Stored colours may be out of range, so each goes through ShownColour first, which turns 99
  // into 15 and -4 into 0.
  void Colour(const Settings& settings) {
    const ColourPair window = settings.colour(ColourRole::kMessage);
    const ColourPair list = settings.colour(ColourRole::kDiskList);
    const ColourPair box = settings.colour(ColourRole::kCommentWindow);
    const int fg = ShownColour(window.fg), bg = ShownColour(window.bg);
    form_.SetColours(fg, bg);
    for (const char* label : {"header1", "datelabel", "timelabel", "header2"}) {
      form_.Find(label)->SetColours(fg, bg);
    }
    form_.Find("Command1")->SetBackColour(bg);
    list_->SetColours(ShownColour(list.fg), ShownColour(list.bg));
    text_->SetColours(ShownColour(box.fg), ShownColour(box.bg));
  }

  void ListClicked() {
    const std::string line = list_->text();
    const bool note = type_ == ReportType::kNamesAndComments &&
                      line.find(kScreenReportMarker) != std::string::npos;
    // A line without the marker empties the box, so the text of an earlier choice does not linger.
    text_->SetText(note ? line : "");
  }

  ReportType type_;
  const TypeLayout& layout_;
  forms::Form form_;
  forms::ListBox* list_ = nullptr;
  forms::TextBox* text_ = nullptr;
};

}  // namespace

// The database test comes first, so a session with none open gets its own message and not the one
// for an empty report.
bool MayShowScreenReport(const Session& session, Prompter& prompter) {
  const char* refusal = !session.HasDatabase()                     ? kScreenReportNoDatabase
                        : session.database.disks_in_use_count == 0 ? kReportEmpty
                                                                   : nullptr;
  if (refusal == nullptr) return true;
  prompter.MessageBox(refusal, "Message", Buttons::kOk, Icon::kQuestion);
  return false;
}

void ShowScreenReport(forms::Application& app, const Session& session, Prompter& prompter) {
  // An out of range setting still selects a layout: 9 becomes 5, which is kLayouts[4].
  const ReportType type = static_cast<ReportType>(UsableReportType(session.settings.report_type));
  // Declared before the form, so it is destroyed after the form that reads its lines.
  std::optional<ScreenReport> report;
  {
    // Lives to the end of this block, so it is destroyed before the modal window opens.
    BusyPointer busy(prompter);
    prompter.SetMessage(kCreating);
    prompter.ProcessPendingEvents();
    try {
      report.emplace(session.database, type);
    } catch (const IoError&) {
      // This message stays up, because the return skips the line that clears it.
      prompter.SetMessage(kReportReadError);
      return;
    } catch (const std::bad_alloc&) {
      prompter.MessageBox("There are " + std::to_string(session.database.total_file_records) +
                              " filenames to display, but Quillbox can only display 0 of them.  "
                              "Please use a printed or disk report to see them all.",
                          "Quillbox Error Message", Buttons::kOk, Icon::kExclamation);
      report.reset();
      report.emplace(Database{}, type);  // the window opens with no lines
    }
    prompter.SetMessage("");
  }
  ScreenReportForm form(app, session, type, *report);
  form.Run();
}

}  // namespace qb
