// What the application stacks on the screen: forms, and the toolkit's own pop-ups (open menus,
// drop-down lists). The application paints them bottom to top and sends input to the top one.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/forms/geometry.h"
#include "platform/forms/painter.h"
#include "platform/terminal/event.h"

namespace qb::forms {

class Window {
 public:
  virtual ~Window() = default;

  virtual Rect Bounds() const = 0;
  // Paints the whole window; `active` is true for the window that has the keyboard.
  virtual void PaintWindow(Painter& painter, bool active) = 0;
  // A key for this window; true when something used it.
  virtual bool HandleKey(const term::KeyEvent& key) = 0;
  // A mouse press or release. `double_click` is set on a press that follows a press of the
  // same button on the same cell quickly, and on the release that ends such a press.
  virtual void HandleMouse(const term::MouseEvent& mouse, bool double_click) = 0;
  // Pasted text; false when nothing here takes it.
  virtual bool HandlePaste(const term::PasteEvent& paste) { return false; }
  // Pop-ups take every mouse event while they are open, wherever it lands.
  virtual bool CapturesMouse() const { return false; }
  virtual bool HasShadow() const { return false; }
  // The caret cell while this window is active.
  virtual std::optional<std::pair<int, int>> CaretCell() const { return std::nullopt; }
  // A short description for screen dumps of failed tests ("form CFGFORM").
  virtual std::string Describe() const = 0;

  // Handlers of this window running now (deferred destruction waits for zero).
  int busy() const { return busy_; }
  class BusyScope {
   public:
    explicit BusyScope(Window& w) : w_(w) { ++w_.busy_; }
    ~BusyScope() { --w_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Window& w_;
  };

 private:
  int busy_ = 0;
};

}  // namespace qb::forms
