#include "ui/about_form.h"

#include "platform/forms/application.h"
#include "platform/forms/command_button.h"
#include "platform/forms/label.h"

namespace qb {
namespace {

constexpr forms::Rect kBounds{2, 1, 22, 78};

struct AboutLine {
  int row;
  const char* text;
};
constexpr AboutLine kLines[] = {
    {2, "Quillbox for DOS"},
    {3, "Version " QB_VERSION_TEXT},
    {6, "A catalogue of floppy diskettes: labels, free space, directories, files"},
    {7, "with their dates, the names inside ZIP, ARC, ZOO, LZH and PAK archives,"},
    {8, "and your comments on any file."},
    {11, "Press Ins in the Disk List to add diskettes; choose a disk to see its files."},
};

}  // namespace

AboutForm::AboutForm(forms::Application& app)
    : form_(app, "aboutform", "About Quillbox for DOS Ver. " QB_VERSION_TEXT, kBounds) {
  const int width = kBounds.width - 2;
  int n = 0;
  for (const AboutLine& line : kLines) {
    forms::Label& label = form_.Add<forms::Label>({.name = "aboutline",
                                                   .row = line.row,
                                                   .col = 0,
                                                   .height = 1,
                                                   .width = width,
                                                   .caption = line.text,
                                                   .index = n++});
    label.SetAlignment(forms::Align::kCenter);
  }
  forms::CommandButton& ok = form_.Add<forms::CommandButton>(
      {.name = "okbtn", .row = 16, .col = 64, .height = 3, .width = 10, .caption = "&OK"});
  ok.on_click = [this] { form_.Unload(); };
  form_.SetDefaultButton(&ok);
  form_.SetCancelButton(&ok);
}

void AboutForm::Show() {
  // The dialog colours of the desktop, as start-up set them.
  const forms::DesktopColours& d = form_.app().desktop_colours();
  form_.SetColours(d[forms::DesktopEntry::kDialogText], d[forms::DesktopEntry::kDialogBack]);
  for (const auto& control : form_.controls()) {
    if (control->name() != "okbtn") control->SetColours(form_.fore_colour(), form_.back_colour());
  }
  form_.Show();
}

}  // namespace qb
