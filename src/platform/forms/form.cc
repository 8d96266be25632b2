/*
 * Owns a form's controls, steers keys and mouse events to them and paints the window. A key is
 * tried on the menu bar, then on the focused control, and what nobody used reaches HandleFormKey.
 * A mouse press notes its target in one of the pressed fields, and the release goes to that target
 * wherever the pointer is by then. The setters here only store a value and ask the application to
 * redraw. Handlers may move the focus or unload the form, so Show and HandleKey check the state
 * again after calling them.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "base/text.h"
#include "platform/forms/application.h"
#include "platform/forms/command_button.h"
#include "platform/forms/menu_bar.h"

namespace qb::forms {
namespace {

// Keeps the low four bits, so a value out of range wraps instead of failing: 17 becomes 1 and -1
// becomes 15.
uint8_t Colour(int value) {
  return static_cast<uint8_t>(value & 15);
}

int ButtonCode(term::MouseButton button) {
  switch (button) {
    case term::MouseButton::kRight:
      return kRightButton;
    case term::MouseButton::kMiddle:
      return kMiddleButton;
    default:
      return kLeftButton;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  return ToUpper(a) == ToUpper(b);
}

// Letter of an Alt+key, upper case; 0 when the key is none.
char AltLetter(const term::KeyEvent& key) {
  if ((key.shift & term::kAlt) == 0) return 0;
  const int code = key.key_code;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return static_cast<char>(code);
  // The key code was no letter or digit, so the character decides; 'q' becomes 'Q' to match the
  // upper-case access keys.
  const uint8_t ch = key.char_code;
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return static_cast<char>(ch);
  return 0;
}

// Keys that keep their key meaning even when the terminal reports a character with them.
bool IsNavigationKey(int code) {
  return (code >= term::key::kPageUp && code <= term::key::kDown) || code == term::key::kInsert ||
         code == term::key::kDelete || (code >= term::key::kF1 && code < term::key::kF1 + 12);
}

}  // namespace

Form::Form(Application& app, std::string name, std::string caption, Rect bounds)
    : app_(&app), name_(std::move(name)), caption_(std::move(caption)), bounds_(bounds) {}

Form::~Form() {
  // Runs while the members still exist, because they are destroyed only after this body.
  app_->Forget(*this);
}

// --- Controls ---

void Form::Adopt(std::unique_ptr<Control> control, const Placement& p) {
  control->Move(p.row, p.col, p.height, p.width);
  if (p.container != nullptr) control->SetContainer(p.container);
  control->SetColours(p.fg < 0 ? fg_ : p.fg, p.bg < 0 ? bg_ : p.bg);
  if (!p.caption.empty()) control->SetCaption(p.caption);
  // An explicit index pushes the counter past itself but never lowers it: after 5 the next default
  // is 6, and a later explicit 2 leaves the counter at 7.
  const int tab_index = p.tab_index < 0 ? next_tab_index_ : p.tab_index;
  control->SetTabIndex(tab_index);
  next_tab_index_ = std::max(next_tab_index_, tab_index + 1);
  controls_.push_back(std::move(control));
  app_->Invalidate();
}

Control* Form::Find(std::string_view name, int index) const {
  for (const auto& c : controls_) {
    // The default index -1 matches only a control outside an array; an array element needs its own
    // number. The first match in creation order wins.
    if (c->index() == index && SameName(c->name(), name)) return c.get();
  }
  return nullptr;
}

std::vector<Control*> Form::Elements(std::string_view name) const {
  std::vector<Control*> out;
  for (const auto& c : controls_) {
    // A control with the same name but index -1 is not an element and stays out.
    if (c->index() >= 0 && SameName(c->name(), name)) out.push_back(c.get());
  }
  std::sort(out.begin(), out.end(),
            [](const Control* a, const Control* b) { return a->index() < b->index(); });
  return out;
}

MenuBar& Form::menu_bar() {
  if (!menu_bar_) {
    menu_bar_ = std::make_unique<MenuBar>(*this);
    app_->Invalidate();
  }
  return *menu_bar_;
}

// --- Appearance ---

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  app_->Invalidate();
}

void Form::SetForeColour(int colour) {
  fg_ = Colour(colour);
  app_->Invalidate();
}

void Form::SetBackColour(int colour) {
  bg_ = Colour(colour);
  app_->Invalidate();
}

void Form::SetColours(int fore, int back) {
  SetForeColour(fore);
  SetBackColour(back);
}

void Form::Move(const Rect& bounds) {
  bounds_ = bounds;
  app_->Invalidate();
}

void Form::SetBorder(FormBorder border) {
  border_ = border;
  app_->Invalidate();
}

Rect Form::ClientRect() const {
  // Bounds of 25 by 80 at 0,0 give a client area of 23 by 78 at 1,1; a menu bar makes it 22 by 78
  // at 2,1.
  Rect r = border_ == FormBorder::kNone ? bounds_ : bounds_.Inset(1);
  if (menu_bar_) {
    r.row += 1;
    r.height -= 1;
  }
  return r;
}

bool Form::HasShadow() const {
  // The shadow is dropped only when the form fills the screen both ways; a full-width but lower
  // form keeps it.
  return shadow_ && border_ != FormBorder::kNone &&
         !(bounds_.height >= term::kScreenHeight && bounds_.width >= term::kScreenWidth);
}

bool Form::is_active() const {
  return app_->active_form() == this;
}

void Form::FireActivate(bool active) const {
  if (active) {
    if (on_activate) on_activate();
  } else if (on_deactivate) {
    on_deactivate();
  }
}

// --- Showing ---

void Form::Show() {
  if (!loaded_) {
    // Set before on_load runs, so that a Show from inside the handler does not load the form a
    // second time.
    loaded_ = true;
    ever_loaded_ = true;
    BusyScope busy(*this);
    if (on_load) on_load();
    if (!loaded_) return;  // the load handler unloaded it again
  }
  app_->ShowWindow(*this);
  // A focus kept from an earlier Show stays if the control can still take it; otherwise the first
  // control in tab order gets it.
  if (focused_ == nullptr || !focused_->CanFocus()) {
    const std::vector<Control*> order = TabOrder();
    if (!order.empty()) SetFocus(order.front());
  }
}

void Form::ShowModal() {
  Show();
  // Show can return with the form not shown, as when on_load unloads it, and then there is nothing
  // to wait for.
  if (shown_) app_->RunModal(*this);
}

void Form::Hide() {
  app_->HideWindow(*this);
}

void Form::Unload() {
  if (loaded_) {
    // Cleared before on_unload, so an Unload called by the handler does not fire the event again.
    loaded_ = false;
    BusyScope busy(*this);
    if (on_unload) on_unload();
  }
  Hide();
  // The focus is dropped directly, without a lost-focus event. Clearing pressed_ keeps a release
  // that arrives later from reaching a control of the unloaded form.
  focused_ = nullptr;
  focus_request_ = nullptr;
  pressed_ = nullptr;
}

// --- Keys ---

bool Form::HandleKey(const term::KeyEvent& key) {
  if (menu_bar_ && menu_bar_->HandleAccelerator(key)) return true;
  uint8_t ch = key.char_code;
  if ((key.shift & term::kAlt) != 0 || IsNavigationKey(key.key_code)) ch = 0;
  const bool tab = key.key_code == term::key::kTab && (key.shift & term::kCtrl) == 0;
  if (tab) ch = 0;  // Tab moves the focus; its character 9 is not typed into controls
  Control* c = focused_;
  if (c != nullptr && c->CanFocus()) {
    // A character without a key code of its own (".", "é") has no key-down.
    if (key.key_code != 0 && c->on_key_down) {
      KeyDownArgs down{key.key_code, key.shift};
      c->on_key_down(down);
      // The handler uses up the key by setting key_code to 0. The key also ends here if the focus
      // moved or the form was hidden, so the rest of it does not act on the wrong control.
      if (down.key_code == 0 || focused_ != c || !shown_) return true;
    }
    if (ch != 0) {
      KeyPressArgs press{ch};
      if (c->on_key_press) c->on_key_press(press);
      if (press.key_ascii == 0 || focused_ != c || !shown_) return true;
      // The handler may have replaced the character; the control and then HandleFormKey see the
      // new one, so Enter turned into Esc reaches the cancel button.
      ch = press.key_ascii;
      if (c->HandleKeyPress(ch)) return true;
    } else if (!tab && c->HandleKeyDown(key)) {
      return true;
    }
  }
  return HandleFormKey(key, ch);
}

bool Form::HandleFormKey(const term::KeyEvent& key, uint8_t ch) {
  // Tab and Alt are read from the key itself, since HandleKey has set ch to 0 for both; Enter and
  // Esc are read from ch, so a key-press handler can change or swallow them.
  if (key.key_code == term::key::kTab && (key.shift & term::kCtrl) == 0) {
    FocusNext((key.shift & term::kShift) != 0);
    return true;
  }
  if (const char letter = AltLetter(key); letter != 0) return PressAccessKey(letter);
  if (ch == term::key::kEnter && default_button_ != nullptr && default_button_->CanFocus()) {
    default_button_->FireClick();
    return true;
  }
  if (ch == term::key::kEscape && cancel_button_ != nullptr && cancel_button_->CanFocus()) {
    cancel_button_->FireClick();
    return true;
  }
  return false;
}

bool Form::HandlePaste(const term::PasteEvent& paste) {
  return focused_ != nullptr && focused_->CanFocus() && focused_->HandlePaste(paste);
}

bool Form::PressAccessKey(char letter) {
  std::vector<Control*> candidates;
  for (const auto& c : controls_) {
    // Tests Shown and Usable, not CanFocus, because a frame takes no focus yet answers its access
    // key by passing the focus on.
    if (c->access_key() == letter && c->Shown() && c->Usable()) candidates.push_back(c.get());
  }
  if (candidates.empty()) return false;
  // When several controls share a letter, the first in tab order is pressed.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [this](const Control* a, const Control* b) { return TabBefore(a, b); });
  candidates.front()->HandleAccessKey();
  return true;
}

// --- Mouse ---

Control* Form::HitTest(int row, int col) const {
  // Goes down one container at a time, starting with the controls that have none, until no child
  // lies under the point.
  const Control* container = nullptr;
  Control* hit = nullptr;
  for (;;) {
    Control* found = nullptr;
    // Searched backwards because PaintControls draws in creation order: where two controls
    // overlap, the later one is on top.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      Control* c = it->get();
      if (c->container() == container && c->visible() && c->ScreenRect().Contains(row, col)) {
        found = c;
        break;
      }
    }
    if (found == nullptr) return hit;
    hit = found;
    // A point on a container's edge belongs to the container, not to a child that reaches under
    // it.
    if (!found->IsContainer() || !found->InsideRect().Contains(row, col)) return hit;
    container = found;
  }
}

void Form::HandleMouse(const term::MouseEvent& mouse, bool double_click) {
  const int row = mouse.row, col = mouse.col;
  if (mouse.button == term::MouseButton::kWheelUp ||
      mouse.button == term::MouseButton::kWheelDown) {
    if (mouse.action != term::MouseAction::kPress) return;
    // The wheel acts on the control under the pointer, whatever has the focus, and leaves the
    // pressed fields alone.
    Control* c = HitTest(row, col);
    if (c != nullptr && c->enabled()) {
      c->HandleWheel(mouse.button == term::MouseButton::kWheelUp ? -3 : 3);
    }
    return;
  }
  const int button = ButtonCode(mouse.button);
  if (mouse.action == term::MouseAction::kPress) {
    // A new press forgets an earlier one whose release never came.
    pressed_ = nullptr;
    pressed_form_ = false;
    pressed_close_box_ = false;
    if (!bounds_.Contains(row, col)) return;
    if (border_ != FormBorder::kNone && row == bounds_.row) {
      // The three cells match the "[■]" drawn by PaintTitleBar: with the form at column 10 they
      // are 11 to 13. The rest of the title row swallows the press.
      pressed_close_box_ = control_box_ && col >= bounds_.col + 1 && col <= bounds_.col + 3;
      return;
    }
    const Rect client = ClientRect();
    if (menu_bar_ && row == client.row - 1 && col >= client.col && col < client.right()) {
      menu_bar_->OpenAtColumn(col);
      return;
    }
    Control* c = HitTest(row, col);
    if (c != nullptr) {
      // An unusable control swallows the press; it does not fall through to the form's surface.
      if (!c->Usable()) return;
      // The focus moves first, so lost-focus and got-focus handlers run before on_mouse_down.
      if (c->CanFocus()) SetFocus(c);
      const Rect r = c->ScreenRect();
      const MouseArgs args{button, mouse.shift, row - r.row, col - r.col};
      pressed_ = c;
      if (c->on_mouse_down) c->on_mouse_down(args);
      c->HandleMousePress(args, double_click);
      return;
    }
    pressed_form_ = true;
    if (on_mouse_down) on_mouse_down({button, mouse.shift, row - client.row, col - client.col});
    return;
  }
  // Release: to whatever the press went to.
  if (pressed_close_box_) {
    pressed_close_box_ = false;
    // The form closes only if the release is still on the close box, so dragging off it cancels.
    if (row == bounds_.row && col >= bounds_.col + 1 && col <= bounds_.col + 3) Unload();
    return;
  }
  if (pressed_ != nullptr) {
    Control* c = pressed_;
    // Cleared before the handlers run, so the press is finished even if they unload the form.
    pressed_ = nullptr;
    const Rect r = c->ScreenRect();
    const MouseArgs args{button, mouse.shift, row - r.row, col - r.col};
    if (c->on_mouse_up) c->on_mouse_up(args);
    // The release is delivered outside the control too; the second argument tells it whether the
    // pointer was still inside.
    c->HandleMouseRelease(args, r.Contains(row, col), double_click);
    return;
  }
  if (pressed_form_) {
    pressed_form_ = false;
    const Rect client = ClientRect();
    if (on_mouse_up) on_mouse_up({button, mouse.shift, row - client.row, col - client.col});
    if (!bounds_.Contains(row, col)) return;
    // A double click without its own handler counts as a plain click.
    if (double_click && on_dbl_click) {
      on_dbl_click();
    } else if (on_click) {
      on_click();
    }
  }
}

// --- Painting ---

void Form::PaintTitleBar(Painter& painter, bool active) const {
  const DesktopColours& d = app_->desktop_colours();
  const uint8_t fg = d[active ? DesktopEntry::kTitleBarText : DesktopEntry::kInactiveTitleText];
  const uint8_t bg = d[active ? DesktopEntry::kTitleBarBack : DesktopEntry::kInactiveTitleBack];
  const int row = bounds_.row;
  painter.Fill({row, bounds_.col, 1, bounds_.width}, ' ', fg, bg);
  // Never below 0: substr would read a negative count as a huge one and return the whole caption.
  const int room = std::max(0, bounds_.width - 10);
  const std::string title = caption_.substr(0, room);
  const int len = static_cast<int>(title.size());
  painter.Text(row, bounds_.col + Painter::AlignOffset(len, bounds_.width, Align::kCenter), title,
               fg, bg);
  if (control_box_) {
    painter.Put(row, bounds_.col + 1, '[', fg, bg);
    painter.Put(row, bounds_.col + 2, glyph::kSquare, fg, bg);
    painter.Put(row, bounds_.col + 3, ']', fg, bg);
  }
}

void Form::PaintControls(Painter& painter, const Control* container) const {
  for (const auto& c : controls_) {
    // Children of a hidden container are not drawn either, since the recursion below is never
    // reached for them.
    if (c->container() != container || !c->visible()) continue;
    Painter own = painter.Clipped(c->ScreenRect());
    c->Paint(own);
    if (c->IsContainer()) {
      // Clips children to the container's inside, so they cannot draw over its edge.
      Painter inside = painter.Clipped(c->InsideRect());
      PaintControls(inside, c.get());
    }
  }
}

void Form::PaintWindow(Painter& screen, bool active) {
  Painter painter = screen.Clipped(bounds_);
  painter.Fill(bounds_, ' ', fg_, bg_);
  if (border_ != FormBorder::kNone) {
    painter.Box(bounds_, border_ == FormBorder::kDouble ? BoxStyle::kDouble : BoxStyle::kSingle,
                fg_, bg_);
    PaintTitleBar(painter, is_active());  // an open menu keeps its form's title lit
  }
  const Rect client = ClientRect();
  if (menu_bar_) menu_bar_->PaintBar(painter, {client.row - 1, client.col, 1, client.width}, -1);
  // Keeps controls off the border and the menu row.
  Painter inside = painter.Clipped(client);
  PaintControls(inside, nullptr);
}

std::optional<std::pair<int, int>> Form::CaretCell() const {
  if (focused_ == nullptr || !focused_->Shown()) return std::nullopt;
  return focused_->CaretCell();
}

}  // namespace qb::forms
