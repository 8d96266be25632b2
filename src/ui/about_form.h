// The about box (form `aboutform`): the program's name and version over the main window,
// shown beside it (not modal) until its OK button closes it.
#pragma once

#include "platform/forms/form.h"

namespace qb {

class AboutForm {
 public:
  explicit AboutForm(forms::Application& app);

  void Show();
  forms::Form& form() { return form_; }

 private:
  forms::Form form_;
};

}  // namespace qb
