/*
 * Drives every form and pop-up through one loop. Turn is its unit: it runs posted tasks, frees
 * finished forms, repaints if something changed, then passes one event to Dispatch, which hands it
 * to a window. Run and RunModal repeat Turn, so a handler that opens a modal window nests a second
 * loop working on the same lists. windows_ is both the set of shown windows and the painting
 * order, while the top of modal_ limits where input may go. Handlers change state and set dirty_
 * or exposed_, and the next Turn does the drawing.
 */
#include "platform/forms/application.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/input_box.h"
#include "platform/forms/message_box.h"
#include "platform/terminal/virtual_terminal.h"

namespace qb::forms {
namespace {

// Removes every occurrence and does nothing when there is none, so callers need not test for
// membership first.
template <class T>
void Erase(std::vector<T*>& v, const void* item) {
  v.erase(std::remove_if(v.begin(), v.end(), [item](T* p) { return p == item; }), v.end());
}

// Wheel steps neither count as clicks nor take the mouse capture, so DispatchMouse has to tell
// them from real buttons at each stage.
bool IsWheel(term::MouseButton b) {
  return b == term::MouseButton::kWheelUp || b == term::MouseButton::kWheelDown;
}

// Upper bound on input events taken by one DoEvents, so long work always goes on.
constexpr int kDoEventsBudget = 256;

}  // namespace

Application::Application(term::Terminal& terminal) : terminal_(terminal) {}

Application::~Application() {
  // Adopted forms first, while the lists they unregister from still exist.
  std::vector<std::unique_ptr<Form>> owned = std::move(owned_);
  // owned_ is already empty here, so a form's destructor that calls back into the application does
  // not meet a half-cleared list.
  owned.clear();
}

// --- Running ---

void Application::Run(Form& main) {
  main_ = &main;
  // Reset so that an earlier Quit does not end this loop before its first turn.
  quitting_ = false;
  main.Show();
  while (main.shown() && !quitting_) Turn(-1, &main);
  // The last handler may have posted tasks as it closed the main form; no further Turn would run
  // them.
  RunPosted();
  CollectGarbage();
}

void Application::Quit() {
  quitting_ = true;
  // A copy, because Unload and HideWindow change windows_ during the walk. It goes from the top
  // down, and the IsShown test skips windows that an earlier unload has already closed.
  std::vector<Window*> windows = windows_;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!IsShown(**it)) continue;
    if (Form* form = dynamic_cast<Form*>(*it); form != nullptr && form != main_) {
      form->Unload();
    } else if (form == nullptr) {
      HideWindow(**it);
    }
  }
  if (main_ != nullptr) main_->Unload();
}

void Application::Post(std::function<void()> task, Form* owner) {
  posted_.push_back({std::move(task), owner});
}

void Application::RunPosted() {
  // A posted menu choice runs on a screen where the menu has gone.
  if (!posted_.empty() && dirty_) Refresh();
  // The queue is tested again after each task, so a task posted by a running task runs in this
  // same pass, before any input.
  while (!posted_.empty()) {
    // Taken off the queue before it runs: a task may open a message box, whose nested loop calls
    // RunPosted again and must go on with the next task, not repeat this one.
    Posted next = std::move(posted_.front());
    posted_.pop_front();
    if (next.owner != nullptr) {
      Window::BusyScope busy(*next.owner);
      next.task();
    } else {
      next.task();
    }
    dirty_ = true;
  }
}

void Application::DoEvents() {
  RunPosted();
  CollectGarbage();
  Refresh();
  for (int i = 0; i < kDoEventsBudget; ++i) {
    // A timeout of 0 takes only input that is already waiting. Posted tasks run after each event,
    // as they would between two turns of the loop.
    std::optional<term::Event> event = terminal_.NextEvent(0);
    if (!event) break;
    Dispatch(*event);
    RunPosted();
  }
  Refresh();
}

void Application::Refresh() {
  PaintAll();
  terminal_.Flush(screen_);
  // Cleared after painting, because on_paint handlers may set it through Invalidate and what they
  // changed is already in this frame.
  dirty_ = false;
}

void Application::RefreshProgress() {
  PaintAll();
  // If the terminal left the frame out, dirty_ stays set and the next Turn paints it before
  // waiting for input.
  dirty_ = !terminal_.FlushProgress(screen_);
}

bool Application::Turn(int timeout_ms, const Window* loop_window) {
  RunPosted();
  // Finished forms are freed here, between events, rather than at the moment they are unloaded.
  CollectGarbage();
  // A posted task may have ended the loop this turn belongs to.
  if (quitting_ || (loop_window != nullptr && !IsShown(*loop_window))) return false;
  if (dirty_ || !exposed_.empty()) Refresh();
  std::optional<term::Event> event = terminal_.NextEvent(timeout_ms);
  if (!event) return false;
  Dispatch(*event);
  return true;
}

void Application::RunModal(Window& window) {
  Window* previous = active_;
  // Pushed before the window is shown: Activate reorders forms only while modal_ is empty, and
  // active_window() must already name this window when handlers run.
  modal_.push_back(&window);
  if (!IsShown(window)) ShowWindow(window);
  Activate(window);
  try {
    while (IsShown(window) && !quitting_) Turn(-1, &window);
  } catch (const term::ScriptExhausted& e) {
    // With nested boxes the exception passes through each RunModal in turn, so the message lists
    // the open windows from the innermost outwards.
    Erase(modal_, &window);
    throw term::ScriptExhausted(std::string(e.what()) + "(open modal: " + window.Describe() +
                                ")\n");
  }
  Erase(modal_, &window);
  // The window that was active may have closed during the loop; then the topmost one still shown
  // takes over.
  if (previous != nullptr && IsShown(*previous)) {
    Activate(*previous);
  } else if (!windows_.empty()) {
    Activate(*windows_.back());
  }
}

// --- Boxes ---

Answer Application::MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                               Icon icon) {
  return RunMessageBox(*this, text, title, buttons, icon);
}

std::string Application::InputBox(const std::string& prompt, const std::string& title,
                                  const std::string& default_text) {
  return RunInputBox(*this, prompt, title, default_text);
}

// --- Desktop ---

void Application::SetPointer(Pointer pointer) {
  pointer_ = pointer;
  if (pointer == Pointer::kHourglass) RefreshProgress();
}

void Application::RunOutside(const std::function<void()>& run) {
  terminal_.RunOutside(run);
  for (Window* w : windows_) {
    if (Form* form = dynamic_cast<Form*>(w)) Expose(*form);
  }
  Refresh();
}

// --- Windows ---

Window* Application::active_window() const {
  if (!modal_.empty()) return modal_.back();
  return active_;
}

Form* Application::active_form() const {
  Window* active = active_window();
  if (Form* form = dynamic_cast<Form*>(active)) return form;
  if (active == nullptr) return nullptr;
  // A pop-up is open: the form under it.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (Form* form = dynamic_cast<Form*>(*it)) return form;
  }
  return nullptr;
}

Form& Application::Adopt(std::unique_ptr<Form> form) {
  // The form itself stays put when owned_ grows, since the vector holds only pointers, so the
  // returned reference lasts until the form is collected.
  owned_.push_back(std::move(form));
  return *owned_.back();
}

bool Application::IsShown(const Window& window) const {
  return std::find(windows_.begin(), windows_.end(), &window) != windows_.end();
}

void Application::ShowWindow(Window& window) {
  if (!IsShown(window)) {
    // The main window goes in at the bottom. With no modal window open, the Activate below then
    // raises it unless it is already active; with one open it stays under the others.
    if (&window == main_) {
      windows_.insert(windows_.begin(), &window);
    } else {
      windows_.push_back(&window);
    }
    if (Form* form = dynamic_cast<Form*>(&window)) {
      form->NoteShown(true);
      Expose(*form);
    }
  }
  Activate(window);
  dirty_ = true;
}

void Application::HideWindow(Window& window) {
  if (Form* form = dynamic_cast<Form*>(&window)) form->NoteShown(false);
  if (!IsShown(window)) return;
  // Erased before a successor is sought, so that the IsShown test below skips this window, which
  // may still be on modal_.
  Erase(windows_, &window);
  if (mouse_capture_ == &window) mouse_capture_ = nullptr;
  if (active_ == &window) {
    // Cleared first so that Activate sees no old form and fires no deactivation on the one just
    // hidden.
    active_ = nullptr;
    Window* next = nullptr;
    // The innermost modal window still shown comes before any other, since input is limited to the
    // modal stack.
    for (auto it = modal_.rbegin(); it != modal_.rend() && next == nullptr; ++it) {
      if (IsShown(**it)) next = *it;
    }
    if (next == nullptr && !windows_.empty()) next = windows_.back();
    if (next != nullptr) Activate(*next);
  }
  // Whatever it covered is uncovered.
  for (Window* w : windows_) {
    if (Form* form = dynamic_cast<Form*>(w)) Expose(*form);
  }
  dirty_ = true;
}

void Application::Activate(Window& window) {
  if (active_ == &window) return;
  Form* old_form = dynamic_cast<Form*>(active_);
  Form* new_form = dynamic_cast<Form*>(&window);
  // Set before the handlers run, so they see the new active window and a repeated Activate for it
  // returns at once.
  active_ = &window;
  // A form comes to the top when activated, the main window too: the user went back to it to
  // see and choose there (F6 brings the others back in turn).
  if (new_form != nullptr && modal_.empty() && IsShown(window)) {
    Erase(windows_, &window);
    windows_.push_back(&window);
  }
  // Only forms get these events. Activating a pop-up fires nothing on the form under it.
  if (new_form != nullptr && old_form != new_form) {
    if (old_form != nullptr && IsShown(*old_form)) {
      Window::BusyScope busy(*old_form);
      old_form->FireActivate(false);
    }
    Window::BusyScope busy(*new_form);
    new_form->FireActivate(true);
  }
  dirty_ = true;
}

void Application::Forget(Window& window) {
  Erase(windows_, &window);
  Erase(modal_, &window);
  Erase(exposed_, &window);
  // Assigned directly, not through Activate, so that no activation handler runs while the window
  // is going away.
  if (active_ == &window) active_ = windows_.empty() ? nullptr : windows_.back();
  if (mouse_capture_ == &window) mouse_capture_ = nullptr;
  if (main_ == &window) main_ = nullptr;
  for (Posted& p : posted_) {
    if (p.owner == &window) p.task = [] {};
  }
  dirty_ = true;
}

void Application::Expose(Form& form) {
  // A form is listed once however often it is uncovered, so its on_paint runs once per round of
  // PaintAll.
  if (std::find(exposed_.begin(), exposed_.end(), &form) == exposed_.end()) {
    exposed_.push_back(&form);
  }
  dirty_ = true;
}

void Application::CollectGarbage() {
  for (size_t i = 0; i < owned_.size();) {
    Form& form = *owned_[i];
    // A form that unloads itself in its own click handler is finished but still busy, and waits
    // for a later pass.
    if (form.finished() && form.busy() == 0) {
      std::unique_ptr<Form> dead = std::move(owned_[i]);
      // The slot is removed before the form is destroyed, so its destructor sees a consistent
      // list. The next form slides into index i, which is why i does not advance.
      owned_.erase(owned_.begin() + static_cast<std::ptrdiff_t>(i));
      dead.reset();
    } else {
      ++i;
    }
  }
}

// --- Input ---

Window* Application::WindowAt(int row, int col) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if ((*it)->Bounds().Contains(row, col)) return *it;
  }
  return nullptr;
}

// With a modal window open, a null window (the bare desktop) is no target either, so a click there
// only rings the bell.
bool Application::IsModalTarget(const Window* window) const {
  return modal_.empty() || window == modal_.back();
}

void Application::Dispatch(const term::Event& event) {
  dirty_ = true;  // every event may change what is shown
  switch (event.kind) {
    case term::Event::Kind::kKey: {
      Window* target = active_window();
      if (target == nullptr) return;
      bool used;
      {
        Window::BusyScope busy(*target);
        used = target->HandleKey(event.key);
      }
      // F6 moves between the forms shown beside each other: from the lowest (the main window)
      // to the one above it, which comes to the top, and from any other back to the lowest,
      // so with three or more forms each is reached in turn.
      if (!used && modal_.empty() && event.key.key_code == term::key::kF1 + 5 &&
          event.key.shift == 0 && windows_.size() > 1) {
        // With [M, A, B] and B on top, F6 raises M and gives [A, B, M]; the next raises A, then B,
        // because Activate moves each form to the end.
        Activate(active_ == windows_.front() ? *windows_[1] : *windows_.front());
      }
      return;
    }
    case term::Event::Kind::kMouse:
      DispatchMouse(event.mouse, event.time_ms);
      return;
    case term::Event::Kind::kResize:
      for (Window* w : windows_) {
        if (Form* form = dynamic_cast<Form*>(w)) Expose(*form);
      }
      return;
    case term::Event::Kind::kQuit:
      Quit();
      return;
    case term::Event::Kind::kPaste: {
      Window* target = active_window();
      bool taken = false;
      if (target != nullptr) {
        Window::BusyScope busy(*target);
        taken = target->HandlePaste(event.paste);
      }
      // Refused, or characters CP437 lacks left out: the user hears it.
      if (!taken || event.paste.refused > 0) Bell();
      return;
    }
  }
}

void Application::DispatchMouse(const term::MouseEvent& mouse, int64_t time_ms) {
  Window* target = nullptr;
  bool double_click = false;
  if (mouse.action == term::MouseAction::kRelease) {
    if (IsWheel(mouse.button)) return;
    // A pop-up opened by the press takes its release.
    target = !modal_.empty() && modal_.back()->CapturesMouse() ? modal_.back() : mouse_capture_;
    mouse_capture_ = nullptr;
    // The release reports the same double-click state as its press, so a handler that acts on
    // release still knows it.
    double_click = clicks_.last_was_double();
    // The release is dropped if its window has closed, or if another window has become modal,
    // since the press.
    if (target == nullptr || !IsShown(*target) || !IsModalTarget(target)) return;
  } else {
    if (!IsWheel(mouse.button)) {
      double_click = clicks_.Press(mouse.button, mouse.row, mouse.col, time_ms);
    }
    // Such a window gets presses outside its bounds too, so neither WindowAt nor the modal test
    // applies.
    if (!modal_.empty() && modal_.back()->CapturesMouse()) {
      target = modal_.back();
    } else {
      target = WindowAt(mouse.row, mouse.col);
      if (!IsModalTarget(target)) {
        Bell();  // outside the modal window
        return;
      }
      if (target == nullptr) return;
      Activate(*target);
    }
    if (!IsWheel(mouse.button)) mouse_capture_ = target;
  }
  Window::BusyScope busy(*target);
  target->HandleMouse(mouse, double_click);
}

// --- Painting ---

void Application::PaintAll() {
  // Paint notifications first: their handlers may change what is drawn.
  for (int round = 0; round < 8 && !exposed_.empty(); ++round) {
    // Taking the list first lets a handler expose forms for the next round. The limit of 8 rounds
    // stops handlers that keep exposing each other from blocking the repaint.
    std::vector<Form*> exposed = std::move(exposed_);
    exposed_.clear();
    for (Form* form : exposed) {
      if (!IsShown(*form) || !form->on_paint) continue;
      Window::BusyScope busy(*form);
      form->on_paint();
    }
  }
  // Requests left after the last round are dropped; otherwise Turn would find exposed_ filled and
  // repaint every time.
  exposed_.clear();
  screen_.Clear(desktop_[DesktopEntry::kDesktopText], desktop_[DesktopEntry::kDesktopBack]);
  Painter full(screen_, {0, 0, term::kScreenHeight, term::kScreenWidth});
  Window* active = active_window();
  for (Window* w : windows_) {
    w->PaintWindow(full, w == active);
    if (w->HasShadow()) {
      const Rect b = w->Bounds();
      const uint8_t fg = desktop_[DesktopEntry::kShadowText];
      const uint8_t bg = desktop_[DesktopEntry::kShadowBack];
      // A window at row 5, column 10, 4 high and 20 wide gets a right strip on rows 6 to 9,
      // columns 30 and 31, and a bottom strip on columns 12 to 31. Windows higher in the stack are
      // painted later and cover it.
      full.Shadow({b.row + 1, b.right(), b.height, 2}, fg, bg);
      full.Shadow({b.bottom(), b.col + 2, 1, b.width}, fg, bg);
    }
  }
  std::optional<std::pair<int, int>> caret;
  if (active != nullptr) caret = active->CaretCell();
  if (caret) {
    screen_.SetCaret(caret->first, caret->second, true);
  } else {
    screen_.SetCaret(0, 0, false);
  }
}

}  // namespace qb::forms
