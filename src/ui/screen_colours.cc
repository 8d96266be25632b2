/*
 * Translates between the colour dialog's items and the main window's colour roles. Reading goes to
 * the live form and controls, so the answer is what the window has now; writing stores the pair in
 * the session's settings and then has the window apply the role. The Button Box needs more than
 * its role, as its buttons are coloured separately from the frame.
 */
#include "ui/screen_colours.h"

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"

namespace qb {
namespace {

using enum ColourRole;

// The controls whose colours stand for each configured pair (the form for the main window).
constexpr std::string_view kRoleControl[kColourRoleCount] = {
    "", "MESSAGE", "DISKLIST", "FILELIST", kStatusFrameName, "COMMENTWINDOW"};

constexpr std::string_view kItemNames[kColourItemCount] = {
    "Main Menu", "Data Windows", "Comment Window", "Sub Menus", "Button Box"};

// The status panel's buttons and panels that take the Button Box background (ZIPBtn and
// EditBtn take theirs from their switches).
constexpr std::string_view kButtonBoxBackOnly[] = {"DBBUTTON", "DRVBTN",    "SIZEPANEL",
                                                   "FREEBTN",  "USEDPANEL", "MAXBTN"};

// The form's role has an empty name in kRoleControl and is answered first. For the others Find's
// result is used directly, so each name must belong to a control of the window.
ColourPair RoleColours(MainWindow& window, ColourRole role) {
  forms::Form& form = window.form();
  if (role == kFormColours) return {form.fore_colour(), form.back_colour()};
  const forms::Control* c = form.Find(kRoleControl[static_cast<int>(role)]);
  return {c->fore_colour(), c->back_colour()};
}

void SetRole(MainWindow& window, Session& session, ColourRole role, ColourPair colours) {
  // Stored first, because ApplyColours is told only the role and not the pair.
  session.settings.colour(role) = colours;
  window.ApplyColours(role);
}

}  // namespace

std::string_view ColourItemName(ColourItem item) {
  return kItemNames[static_cast<int>(item)];
}

ColourPair ItemColours(MainWindow& window, ColourItem item) {
  switch (item) {
    case ColourItem::kMainMenu:
      return RoleColours(window, kMainWindow);
    case ColourItem::kDataWindows:
      return RoleColours(window, kDiskList);
    case ColourItem::kCommentWindow:
      return RoleColours(window, kCommentWindow);
    case ColourItem::kSubMenus:
      return RoleColours(window, kMessage);
    case ColourItem::kButtonBox:
      break;
  }
  return RoleColours(window, kStatusFrame);
}

void ApplyItemColours(MainWindow& window, Session& session, ColourItem item, ColourPair colours) {
  switch (item) {
    case ColourItem::kMainMenu:
      SetRole(window, session, kMainWindow, colours);
      return;
    case ColourItem::kDataWindows:
      SetRole(window, session, kDiskList, colours);
      // Both lists get the same pair, which lets ItemColours read the Disk List alone.
      SetRole(window, session, kFileList, colours);
      return;
    case ColourItem::kCommentWindow:
      SetRole(window, session, kCommentWindow, colours);
      return;
    case ColourItem::kSubMenus:
      SetRole(window, session, kMessage, colours);
      return;
    case ColourItem::kButtonBox:
      break;
  }
  SetRole(window, session, kStatusFrame, colours);
  for (const std::string_view name : kButtonBoxBackOnly) {
    // These controls have no configured pair in the layout table, so they are set one by one;
    // their text colour is left alone.
    window.form().Find(name)->SetBackColour(ShownColour(colours.bg));
  }
  // Both calls must follow the frame's new background, which a button takes on when its switch is
  // off.
  window.ShowArchiveState();
  window.ShowEditState();
}

std::array<ColourPair, kColourRoleCount> ShownColours(MainWindow& window) {
  std::array<ColourPair, kColourRoleCount> colours;
  for (int i = 0; i < kColourRoleCount; ++i) {
    // The role's number is its place in the result.
    colours[i] = RoleColours(window, static_cast<ColourRole>(i));
  }
  return colours;
}

}  // namespace qb
