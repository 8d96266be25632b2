// A form: a framed window with a title bar, an optional menu bar and its controls. It owns its
// controls, finds them by name (case-blind), keeps the focus and the tab order, and turns keys
// and mouse input into the controls' events. Shown modally or beside other forms through the
// application's loop.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/window.h"

namespace qb::forms {

class Application;
class CommandButton;
class MenuBar;

// The design-time properties shared by every control, for Form::Add.
struct Placement {
  std::string name;
  int row = 0;
  int col = 0;
  int height = 1;
  int width = 1;
  int tab_index = -1;     // -1: after every control added so far
  std::string caption{};  // the caption, or the text of a text box
  int fg = -1;            // -1: the form's colours
  int bg = -1;
  Control* container = nullptr;  // a frame or picture box of this form
  int index = -1;                // element number of a control array
};

enum class FormBorder { kSingle, kDouble, kNone };

class Form : public Window {
 public:
  // `bounds` is the outer rectangle, border included; the full screen by default.
  Form(Application& app, std::string name, std::string caption = "", Rect bounds = {0, 0, 25, 80});
  ~Form() override;

  // --- Events ---
  Handler on_load;  // each time the form is loaded (first Show after creation or unload)
  Handler on_unload;
  Handler on_paint;  // when first shown and whenever it is uncovered or the screen is redrawn
  Handler on_activate;
  Handler on_deactivate;
  Handler on_click;  // on the form's own surface, not on a control
  Handler on_dbl_click;
  MouseHandler on_mouse_down;
  MouseHandler on_mouse_up;

  // --- Controls ---
  // Adds a control of type T (Label, TextBox, ListBox, ...) and returns it. Its colours
  // default to the form's.
  template <class T>
  T& Add(const Placement& placement) {
    auto control = std::make_unique<T>(*this, placement.name, placement.index);
    T& ref = *control;
    Adopt(std::move(control), placement);
    return ref;
  }
  // The control of that name (case-blind) and array index; nullptr when there is none.
  Control* Find(std::string_view name, int index = -1) const;
  // As Find, typed; throws std::logic_error when the control is missing or of another type.
  template <class T>
  T& Get(std::string_view name, int index = -1) const {
    T* control = dynamic_cast<T*>(Find(name, index));
    if (control == nullptr) throw std::logic_error("no such control: " + std::string(name));
    return *control;
  }
  // The elements of a control array, by index.
  std::vector<Control*> Elements(std::string_view name) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // The menu bar, created empty on first use; a form with one has its client area a row lower.
  MenuBar& menu_bar();
  bool has_menu_bar() const { return menu_bar_ != nullptr; }

  // --- Appearance ---
  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);
  uint8_t fore_colour() const { return fg_; }
  uint8_t back_colour() const { return bg_; }
  void SetForeColour(int colour);
  void SetBackColour(int colour);
  void SetColours(int fore, int back);
  void Move(const Rect& bounds);
  Rect Bounds() const override { return bounds_; }
  // Inside the border, under the menu bar: where controls are placed from.
  Rect ClientRect() const;
  FormBorder border() const { return border_; }
  void SetBorder(FormBorder border);
  // The close box at the left of the title bar; a click on it unloads the form.
  void SetControlBox(bool on) { control_box_ = on; }
  bool has_shadow() const { return shadow_; }
  void SetShadow(bool on) { shadow_ = on; }
  Pointer mouse_pointer() const { return pointer_; }
  void SetMousePointer(Pointer pointer) { pointer_ = pointer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  Application& app() const { return *app_; }

  // --- Showing ---
  // Loads the form if needed (on_load), shows it beside the others and makes it active.
  void Show();
  // Shows the form modally: returns when it is hidden or unloaded.
  void ShowModal();
  void Hide();
  // Hides the form, fires on_unload and clears the focus; the controls keep their contents
  // (a load handler sets them up again). The next Show loads it anew.
  void Unload();
  bool loaded() const { return loaded_; }
  bool shown() const { return shown_; }
  // Loaded once and unloaded since (an adopted form is then destroyed).
  bool finished() const { return ever_loaded_ && !loaded_ && !shown_; }

  // --- Focus ---
  Control* focused() const { return focused_; }
  // Moves the focus to `control` (ignored when it cannot take it), firing lost-focus on the
  // old control and got-focus on the new. A handler may move the focus on from there; the last
  // request wins, and a chain that comes back to a control it already passed stops there.
  void SetFocus(Control* control);
  // Tab and Shift+Tab: the next or previous control in tab order that can take the focus.
  void FocusNext(bool backward = false);
  // The first control after `control` in tab order (a label's access key does this).
  void FocusAfter(const Control& control);
  // Controls that can take the focus now, in tab order (tab index, then creation order).
  std::vector<Control*> TabOrder(bool tab_stops_only = true) const;
  // A cycle of its own for Tab and Shift+Tab in place of the tab index order: each goes to the
  // next (previous) control of `cycle` that can take the focus, the first after the last.
  // Empty: the tab index order.
  void SetTabCycle(std::vector<Control*> cycle) { tab_cycle_ = std::move(cycle); }
  // True while Tab or Shift+Tab moves the focus (got-focus and lost-focus handlers ask).
  bool tabbing() const { return tabbing_; }
  // Whether `a` comes before `b` in tab order.
  bool TabBefore(const Control* a, const Control* b) const;

  // --- Default and cancel buttons (Enter and Esc not used by the focused control) ---
  void SetDefaultButton(CommandButton* button) { default_button_ = button; }
  void SetCancelButton(CommandButton* button) { cancel_button_ = button; }
  CommandButton* default_button() const { return default_button_; }
  CommandButton* cancel_button() const { return cancel_button_; }

  // --- Window ---
  void PaintWindow(Painter& painter, bool active) override;
  bool HandleKey(const term::KeyEvent& key) override;
  void HandleMouse(const term::MouseEvent& mouse, bool double_click) override;
  // To the focused control only: a paste is text for a box, never keys for the form.
  bool HandlePaste(const term::PasteEvent& paste) override;
  bool HasShadow() const override;
  std::optional<std::pair<int, int>> CaretCell() const override;
  std::string Describe() const override { return "form " + name_ + " \"" + caption_ + "\""; }

  // For the application: the form became visible, hidden or (in)active.
  void NoteShown(bool shown) { shown_ = shown; }
  void FireActivate(bool active) const;
  // The form that has the keyboard, or has it under an open menu or drop-down list.
  bool is_active() const;

 protected:
  // The form's own keys after the focused control passed on them: Tab, access keys, Enter for
  // the default button, Esc for the cancel button. True when used.
  virtual bool HandleFormKey(const term::KeyEvent& key, uint8_t ch);
  // Presses the control whose access key is `letter` (upper case); true when one has it.
  bool PressAccessKey(char letter);

 private:
  void Adopt(std::unique_ptr<Control> control, const Placement& placement);
  Control* HitTest(int row, int col) const;
  void PaintControls(Painter& painter, const Control* container) const;
  void PaintTitleBar(Painter& painter, bool active) const;

  Application* app_;
  std::string name_;
  std::string caption_;
  Rect bounds_;
  uint8_t fg_ = 0, bg_ = 7;
  FormBorder border_ = FormBorder::kSingle;
  bool control_box_ = true;
  bool shadow_ = true;
  Pointer pointer_ = Pointer::kDefault;
  std::string tag_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<MenuBar> menu_bar_;
  bool loaded_ = false;
  bool ever_loaded_ = false;
  bool shown_ = false;
  Control* focused_ = nullptr;
  Control* focus_request_ = nullptr;
  bool in_focus_change_ = false;
  CommandButton* default_button_ = nullptr;
  CommandButton* cancel_button_ = nullptr;
  int next_tab_index_ = 0;
  std::vector<Control*> tab_cycle_;
  bool tabbing_ = false;
  // The press the mouse release belongs to.
  Control* pressed_ = nullptr;
  bool pressed_form_ = false;
  bool pressed_close_box_ = false;
};

}  // namespace qb::forms
