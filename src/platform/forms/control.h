// The part every control shares: name and array index, place, colours, caption, visibility,
// tab order, and the event handlers as std::function members. A control belongs to one form
// and may sit inside a container (frame or picture box), relative to whose inside it is placed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/caption.h"
#include "platform/forms/geometry.h"
#include "platform/forms/painter.h"
#include "platform/terminal/event.h"

namespace qb::forms {

class Application;
class Form;

enum class ControlKind {
  kLabel,
  kTextBox,
  kCommandButton,
  kOptionButton,
  kFrame,
  kPictureBox,
  kListBox,
  kDriveListBox,
  kDirListBox,
  kFileListBox,
};

// Mouse pointer shapes, by the toolkit's numbers.
enum class Pointer { kDefault = 0, kArrow = 1, kHourglass = 11 };

// Mouse button codes as handlers receive them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Key-down: set key_code to 0 to swallow the key (no key-press, no default meaning).
struct KeyDownArgs {
  int key_code = 0;
  int shift = 0;  // term::kShift | term::kCtrl | term::kAlt
};
// Key-press: set key_ascii to 0 to discard the character; another value replaces it.
struct KeyPressArgs {
  uint8_t key_ascii = 0;
};
// Mouse-down and mouse-up: the button code and the cell inside the control (0-based).
struct MouseArgs {
  int button = kLeftButton;
  int shift = 0;
  int row = 0;
  int col = 0;
};

using Handler = std::function<void()>;
using KeyDownHandler = std::function<void(KeyDownArgs&)>;
using KeyPressHandler = std::function<void(KeyPressArgs&)>;
using MouseHandler = std::function<void(const MouseArgs&)>;

class Control {
 public:
  Control(Form& form, ControlKind kind, std::string name, int index);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // --- Events (any may be left empty) ---
  Handler on_click;
  Handler on_dbl_click;
  Handler on_change;
  Handler on_got_focus;
  Handler on_lost_focus;
  KeyDownHandler on_key_down;
  KeyPressHandler on_key_press;
  MouseHandler on_mouse_down;
  MouseHandler on_mouse_up;

  // --- Identity ---
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // element of a control array; -1 for a lone control
  ControlKind kind() const { return kind_; }
  Form& form() const { return *form_; }
  Control* container() const { return container_; }
  // Places the control inside a frame or picture box of the same form (nullptr: the form).
  void SetContainer(Control* container);

  // --- Place: cells relative to the container's inside, or to the form's client area ---
  int row() const { return row_; }
  int col() const { return col_; }
  int height() const { return height_; }
  int width() const { return width_; }
  void Move(int row, int col, int height, int width);
  Rect ScreenRect() const;

  // --- Appearance (colours 0..15; other values are taken modulo 16) ---
  uint8_t fore_colour() const { return fg_; }
  uint8_t back_colour() const { return bg_; }
  void SetForeColour(int colour);
  void SetBackColour(int colour);
  void SetColours(int fore, int back);
  const std::string& caption() const { return caption_; }
  virtual void SetCaption(std::string caption);
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  Pointer mouse_pointer() const { return pointer_; }
  void SetMousePointer(Pointer pointer) { pointer_ = pointer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // --- Focus and tab order ---
  int tab_index() const { return tab_index_; }
  void SetTabIndex(int tab_index) { tab_index_ = tab_index; }
  bool tab_stop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop) { tab_stop_ = tab_stop; }
  // Tab and Shift+Tab pass over the control while this answers true (a box that would only
  // hand the focus on, or an empty one that holds nothing to read).
  std::function<bool()> tab_skip;
  // Whether the focus can go here now: a kind that takes the focus, shown and enabled, with
  // every container shown and enabled.
  bool CanFocus() const;
  bool HasFocus() const;
  // Moves the focus here, firing lost-focus and got-focus (Form::SetFocus).
  void SetFocus();
  // Asks for a repaint (the screen catches up before the next wait for input).
  void Refresh() const;

  // Shown: this control and all its containers are visible.
  bool Shown() const;
  // Answers the user: this control and all its containers are enabled.
  bool Usable() const;

  // --- For the toolkit: drawing and the controls' own meaning of input ---
  virtual void Paint(Painter& painter) = 0;
  virtual bool TakesFocus() const { return true; }
  virtual bool IsContainer() const { return false; }
  // Where controls inside a container are placed from (screen coordinates).
  virtual Rect InsideRect() const { return ScreenRect(); }
  // The key's own meaning in this control, after the key-down handler; true when used.
  virtual bool HandleKeyDown(const term::KeyEvent& key) { return false; }
  // A character's own meaning, after the key-press handler; true when used.
  virtual bool HandleKeyPress(uint8_t ch) { return false; }
  virtual void HandleMousePress(const MouseArgs& args, bool double_click) {}
  // Default: a release inside gives a click, or a double-click when the press was a quick
  // second one and there is a double-click handler.
  virtual void HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click);
  virtual void HandleWheel(int rows) {}
  // Pasted text, while focused; false when the control takes none (the paste is refused).
  virtual bool HandlePaste(const term::PasteEvent& paste) { return false; }
  // The caret cell (screen coordinates) while this control has the focus; none hides it.
  virtual std::optional<std::pair<int, int>> CaretCell() const { return std::nullopt; }
  // The control was moved or resized.
  virtual void Resized() {}
  // Its access key pressed (Alt+letter); default: take the focus.
  virtual void HandleAccessKey();
  char access_key() const { return AccessKeyOf(caption_); }

  void FireClick() const { Fire(on_click); }
  void FireDblClick() const { Fire(on_dbl_click); }
  void FireChange() const { Fire(on_change); }

 protected:
  static void Fire(const Handler& handler) {
    if (handler) handler();
  }
  Application& app() const;
  // Focused and its form is the active window: draw the focus.
  bool ShowsFocus() const;
  // The colour access letters are drawn in: a desktop entry that stands out from fg and bg.
  uint8_t AccessColour() const;
  // Caption colour: the fore colour, or the desktop's disabled colour when disabled.
  uint8_t TextColour() const;

 private:
  Form* form_;
  ControlKind kind_;
  std::string name_;
  int index_;
  Control* container_ = nullptr;
  int row_ = 0, col_ = 0, height_ = 1, width_ = 1;
  uint8_t fg_ = 0, bg_ = 7;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  Pointer pointer_ = Pointer::kDefault;
  std::string tag_;
  int tab_index_ = 0;
  bool tab_stop_ = true;
};

}  // namespace qb::forms
