// The main window with its configuration dialog opened from the menu, in a current directory
// of the test's own (where quillbxd.cfg is written).
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "ui/main_window_fixture.h"

namespace qb::testing {

class ConfigurationFormTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void StartWithOneDisk();
  // The Configuration menu title; the dialog is then the active form.
  void OpenConfiguration();
  // Colors in the configuration dialog; the colour dialog is then the active form.
  void OpenColours();

  forms::Form& Active() const;
  forms::Control& In(const std::string& form, const std::string& name, int index = -1);
  forms::Control& Cfg(const std::string& name, int index = -1) {
    return In("CFGFORM", name, index);
  }
  forms::Control& Clip(const std::string& name, int index = -1) {
    return In("ColorClip", name, index);
  }
  std::string Msg();
  std::string ConfigFile() const { return dir_.File("quillbxd.cfg"); }
  // The colours on the screen in the middle of a control.
  term::VirtualTerminal::Colors ColoursOf(const forms::Control& control) const;
  // A click on a control of any form.
  void ClickOn(const forms::Control& control);

 private:
  std::string saved_cwd_;
};

}  // namespace qb::testing
