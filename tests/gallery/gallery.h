// The forms gallery: one form that shows every control of the toolkit, its menus, message and
// input boxes and a modeless second window. Every event it gets is written to its status
// line, so tests (virtual screen and tmux) can read what happened.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace qb::gallery {

// Entries of the desktop colour table and their colours, as the program's start-up sets them.
inline constexpr int kStartupDesktop[][2] = {{16, 5}, {17, 15}, {9, 14}, {10, 0}, {0, 12},
                                             {11, 1}, {12, 15}, {1, 5},  {2, 15}};

class Gallery {
 public:
  explicit Gallery(forms::Application& app);

  forms::Form& form() { return form_; }
  forms::Form& second() { return second_; }
  // The status line's text.
  std::string status() const;

 private:
  void Build();
  void BuildMenus();
  void BuildSecond();
  void Status(const std::string& text);
  void ConfirmQuit();

  forms::Application& app_;
  forms::Form form_;
  forms::Form second_;
  bool startup_look_ = true;
};

}  // namespace qb::gallery
