/*
 * Builds the form once from a constant control table and colours it afresh on each Show, so that
 * it follows the desktop's dialog colours as they then are. OK unloads the form, while the
 * AboutForm object goes on owning it.
 */
#include "ui/about_form.h"

#include "platform/forms/application.h"
#include "platform/forms/control_table.h"

namespace qb {
namespace {

using forms::ControlKind;
namespace style = forms::style;

constexpr forms::Rect kBounds{2, 1, 22, 78};
// Follows the form's width: 78 columns give lines of 76, within which each caption is centred.
constexpr int kLineWidth = kBounds.width - 2;

// The lines are one control array, centred across the form.
constexpr forms::ControlSpec kControls[] = {
    {.name = "aboutline",
     .row = 2,
     .width = kLineWidth,
     .caption = "Quillbox for DOS",
     .index = 0,
     .style = style::kCentered},
    {.name = "aboutline",
     .row = 3,
     .width = kLineWidth,
     .caption = "Version " QB_VERSION_TEXT,
     .index = 1,
     .style = style::kCentered},
    {.name = "aboutline",
     .row = 6,
     .width = kLineWidth,
     .caption = "A catalogue of floppy diskettes: labels, free space, directories, files",
     .index = 2,
     .style = style::kCentered},
    {.name = "aboutline",
     .row = 7,
     .width = kLineWidth,
     .caption = "with their dates, the names inside ZIP, ARC, ZOO, LZH and PAK archives,",
     .index = 3,
     .style = style::kCentered},
    {.name = "aboutline",
     .row = 8,
     .width = kLineWidth,
     .caption = "and your comments on any file.",
     .index = 4,
     .style = style::kCentered},
    {.name = "aboutline",
     .row = 11,
     .width = kLineWidth,
     .caption = "Press Ins in the Disk List to add diskettes; choose a disk to see its files.",
     .index = 5,
     .style = style::kCentered},
    {.name = "okbtn",
     .kind = ControlKind::kCommandButton,
     .row = 16,
     .col = 64,
     .height = 3,
     .width = 10,
     .caption = "&OK",
     .style = style::kDefault | style::kCancel},
};

}  // namespace

AboutForm::AboutForm(forms::Application& app)
    : form_(app, "aboutform", "About Quillbox for DOS Ver. " QB_VERSION_TEXT, kBounds) {
  // The controls must be added before the lookup of okbtn, whose result is used without a test.
  forms::AddControls(form_, kControls);
  // The handler keeps `this`, so the AboutForm must stay at its address while the button can be
  // clicked.
  form_.Find("okbtn")->on_click = [this] { form_.Unload(); };
}

void AboutForm::Show() {
  // The dialog colours of the desktop, as start-up set them.
  const forms::DesktopColours& d = form_.app().desktop_colours();
  form_.SetColours(d[forms::DesktopEntry::kDialogText], d[forms::DesktopEntry::kDialogBack]);
  // The text lines take over the form's two colours; okbtn is passed over and keeps its own.
  for (const auto& control : form_.controls()) {
    if (control->name() != "okbtn") control->SetColours(form_.fore_colour(), form_.back_colour());
  }
  form_.Show();
}

}  // namespace qb
