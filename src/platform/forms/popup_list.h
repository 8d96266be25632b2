// A drop-down list that opens under a control and runs modally until a line is chosen (Enter
// or a click) or it is dismissed (Esc, or a press outside it).
#pragma once

#include <string>
#include <vector>

#include "platform/forms/window.h"

namespace qb::forms {

class Application;

class PopupList : public Window {
 public:
  // Lines shown in a box whose top left corner is at (row, col), `width` columns wide.
  PopupList(Application& app, std::vector<std::string> lines, int selected, int row, int col,
            int width, uint8_t fg, uint8_t bg);
  ~PopupList() override;

  // Runs until it closes; the chosen line, or -1 when dismissed.
  int Run();

  Rect Bounds() const override { return bounds_; }
  void PaintWindow(Painter& painter, bool active) override;
  bool HandleKey(const term::KeyEvent& key) override;
  void HandleMouse(const term::MouseEvent& mouse, bool double_click) override;
  bool CapturesMouse() const override { return true; }
  bool HasShadow() const override { return true; }
  std::string Describe() const override { return "drop-down list"; }

 private:
  void Finish(int chosen);
  Application& app_;
  std::vector<std::string> lines_;
  int selected_;
  int top_ = 0;
  Rect bounds_;
  uint8_t fg_, bg_;
  int chosen_ = -1;
};

}  // namespace qb::forms
