// The configuration dialog (form `CFGFORM`, "Quillbox Configuration Data"), shown beside the
// main window: report type, data drive, archive switch and printlines per page take effect at
// once; Colors opens the colour dialog; Save writes quillbxd.cfg; OK closes it.
#pragma once

#include <memory>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "session/session.h"

namespace qb {

class ColourClipForm;
class MainWindow;

class ConfigurationForm {
 public:
  ConfigurationForm(forms::Application& app, MainWindow& window, Session& session);
  ~ConfigurationForm();

  // Shows the dialog (filled from the settings in force when it was closed before) and makes
  // it active.
  void Show();
  // The archive switch on ZIPYN ("Yes" on yellow or "No").
  void ShowArchiveState();

  forms::Form& form();
  ColourClipForm& colour_dialog();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
