// The colour dialog (form `ColorClip`, "Define Quillbox Screen Colors"): a miniature of the
// main window, a sample, the five items, the foreground/background choice and the 4 x 4
// palette. OK applies the sample to the main window at once; Close leaves it.
#pragma once

#include <memory>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "session/session.h"

namespace qb {

class MainWindow;

class ColourClipForm {
 public:
  ColourClipForm(forms::Application& app, MainWindow& window, Session& session);
  ~ColourClipForm();

  // Opens the dialog from the main window's current colours and returns when it is closed.
  void ShowModal();

  forms::Form& form();
  // The colour that carries the frame mark (0 before any box was marked).
  int marked_colour() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
