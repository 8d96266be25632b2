// An open menu: the highlighted title of a form's menu bar and, when dropped down, its items.
// Runs as a modal pop-up until an item is chosen (its click is posted), Esc is pressed or the
// mouse goes down outside it.
#pragma once

#include "platform/forms/menu_bar.h"
#include "platform/forms/window.h"

namespace qb::forms {

class Application;

class MenuSession : public Window {
 public:
  MenuSession(MenuBar& bar, int title);
  ~MenuSession() override;

  // Runs until the menu closes.
  void Run(bool drop_down);

  Rect Bounds() const override;
  void PaintWindow(Painter& painter, bool active) override;
  bool HandleKey(const term::KeyEvent& key) override;
  void HandleMouse(const term::MouseEvent& mouse, bool double_click) override;
  bool CapturesMouse() const override { return true; }
  bool HasShadow() const override;
  std::string Describe() const override;

 private:
  const Menu& menu() const { return *bar_.menus()[title_]; }
  Rect DropRect() const;
  bool Selectable(int item) const;
  void Drop(int title);
  void MoveTitle(int delta);
  void MoveItem(int delta);
  void ChooseItem(int item);
  void ChooseTitle();
  void Close();
  int ItemAtRow(int row) const;
  bool ChooseByLetter(char letter);
  bool OpenByLetter(char letter);

  MenuBar& bar_;
  Application& app_;
  int title_;
  bool dropped_ = false;
  int item_ = -1;
};

}  // namespace qb::forms
