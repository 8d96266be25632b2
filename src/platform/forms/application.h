// The event loop: owns the screen buffer, the stack of shown windows and the modal stack, turns
// raw terminal events into the forms' events (clicks and double-clicks from press and release
// times), runs posted tasks, and repaints and flushes before it waits for input. One thread;
// every handler runs to completion before the next event is taken. Forms must not outlive
// the application they were made for.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/click_tracker.h"
#include "platform/forms/control.h"
#include "platform/forms/desktop_colours.h"
#include "platform/forms/window.h"
#include "platform/terminal/screen_buffer.h"
#include "platform/terminal/terminal.h"
#include "prompt/prompter.h"

namespace qb::forms {

class Form;

class Application {
 public:
  explicit Application(term::Terminal& terminal);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // --- Running ---
  // Shows `main` and runs the loop until it is unloaded (or a quit event unloads everything).
  void Run(Form& main);
  // Unloads every form, the main one last; every loop then returns.
  void Quit();
  bool quitting() const { return quitting_; }
  // Runs `task` from the loop, after the current handler and before the next input event.
  // With an owner form, the task is dropped if that form is destroyed first.
  void Post(std::function<void()> task, Form* owner = nullptr);
  // For long work: runs posted tasks and the input that is already waiting, without waiting
  // for more, then repaints and flushes.
  void DoEvents();
  // Repaints now and shows the screen.
  void Refresh();
  // The same for work in progress: the terminal may leave the frame out when its last one
  // went out a moment ago, and then it is shown before the next wait for input.
  void RefreshProgress();
  // Asks for a repaint before the next wait for input.
  void Invalidate() { dirty_ = true; }

  // --- Modal boxes (callable from any handler; each runs a nested loop) ---
  Answer MessageBox(const std::string& text, const std::string& title = "",
                    Buttons buttons = Buttons::kOk, Icon icon = Icon::kNone);
  // The text typed, or empty when cancelled.
  std::string InputBox(const std::string& prompt, const std::string& title = "",
                       const std::string& default_text = "");

  // --- Desktop ---
  DesktopColours& desktop_colours() { return desktop_; }
  const DesktopColours& desktop_colours() const { return desktop_; }
  // The pointer shape of the whole program; the hourglass shows the screen at once, so that
  // progress texts written before long work are seen.
  void SetPointer(Pointer pointer);
  Pointer pointer() const { return pointer_; }
  void Bell() { terminal_.Bell(); }
  // Gives the terminal to `run` (a child shell), then repaints every form (on_paint included).
  void RunOutside(const std::function<void()>& run);
  int64_t NowMs() const { return terminal_.NowMs(); }
  term::Terminal& terminal() { return terminal_; }
  const term::ScreenBuffer& screen() const { return screen_; }

  // --- Windows ---
  // The window that gets the keys: the top of the modal stack, else the active form.
  Window* active_window() const;
  Form* active_form() const;
  // Takes ownership of a form that is destroyed after it is unloaded, once none of its
  // handlers is running any more.
  Form& Adopt(std::unique_ptr<Form> form);

  // For forms and pop-ups.
  void ShowWindow(Window& window);
  void HideWindow(Window& window);
  void Activate(Window& window);
  // Runs the loop until `window` is no longer shown (or the program quits).
  void RunModal(Window& window);
  bool IsShown(const Window& window) const;
  // A form is going away: forget every reference to it.
  void Forget(Window& window);
  // The form has been uncovered: fire its on_paint before the next repaint.
  void Expose(Form& form);

 private:
  struct Posted {
    std::function<void()> task;
    Form* owner;
  };
  // One turn of the loop of `loop_window`: posted tasks, repaint and flush, then one event
  // (waiting at most `timeout_ms`, negative for ever). False when no event came, or when a
  // posted task closed the loop's window.
  bool Turn(int timeout_ms, const Window* loop_window);
  void RunPosted();
  void Dispatch(const term::Event& event);
  void DispatchMouse(const term::MouseEvent& mouse, int64_t time_ms);
  void PaintAll();
  void CollectGarbage();
  Window* WindowAt(int row, int col) const;
  bool IsModalTarget(const Window* window) const;

  term::Terminal& terminal_;
  term::ScreenBuffer screen_;
  DesktopColours desktop_;
  std::vector<Window*> windows_;  // shown, bottom first
  std::vector<Window*> modal_;    // modal stack, innermost last
  Window* active_ = nullptr;
  Form* main_ = nullptr;
  std::deque<Posted> posted_;
  std::vector<std::unique_ptr<Form>> owned_;
  std::vector<Form*> exposed_;
  ClickTracker clicks_;
  Window* mouse_capture_ = nullptr;  // the window that got the last press
  Pointer pointer_ = Pointer::kDefault;
  bool dirty_ = true;
  bool quitting_ = false;
};

}  // namespace qb::forms
