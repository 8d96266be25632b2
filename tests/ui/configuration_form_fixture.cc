/*
 * Runs each test inside the directory `dir_`, opens the dialogs through their Alt keys and gives
 * checked access to the active form. Lookups go through Active and In, which throw when no form or
 * the wrong form is active, so a dialog that failed to open does not end in a null pointer.
 */
#include "ui/configuration_form_fixture.h"

#include <unistd.h>

#include "platform/forms/text_box.h"

namespace qb::testing {

void ConfigurationFormTest::SetUp() {
  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  saved_cwd_ = buffer;
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
}

void ConfigurationFormTest::TearDown() {
  // The current directory belongs to the whole process, so later tests would inherit it if it were
  // not put back.
  ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
}

void ConfigurationFormTest::StartWithOneDisk() {
  Start(BuildDatabase(
      3, {FixtureDisk("GAMES", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT")}}})}));
}

void ConfigurationFormTest::OpenConfiguration() {
  Alt('C');
  Settle();
  ASSERT_EQ(Active().name(), "CFGFORM");
}

void ConfigurationFormTest::OpenColours() {
  Alt('L');
  Settle();
}

forms::Form& ConfigurationFormTest::Active() const {
  forms::Form* form = app_.active_form();
  if (form == nullptr) throw std::logic_error("no active form");
  return *form;
}

forms::Control& ConfigurationFormTest::In(const std::string& form, const std::string& name,
                                          int index) {
  forms::Form& active = Active();
  // Checked first so that a control of the same name on another form is not taken by mistake.
  if (active.name() != form) throw std::logic_error(form + " is not the active form");
  return active.Get<forms::Control>(name, index);
}

std::string ConfigurationFormTest::Msg() {
  return static_cast<forms::TextBox&>(Cfg("msg")).text();
}

term::VirtualTerminal::Colors ConfigurationFormTest::ColoursOf(
    const forms::Control& control) const {
  const forms::Rect r = control.ScreenRect();
  // Halves round down: a control one row high is read on its own row.
  return terminal_.ColorsAt(r.row + r.height / 2, r.col + r.width / 2);
}

void ConfigurationFormTest::ClickOn(const forms::Control& control) {
  const forms::Rect r = control.ScreenRect();
  terminal_.PushClick(r.row + r.height / 2, r.col + r.width / 2);
  terminal_.AdvanceClock(1000);
}

}  // namespace qb::testing
