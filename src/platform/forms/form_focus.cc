// The focus and the tab order of a form: the focus chain with its got-focus and lost-focus
// events, Tab and Shift+Tab, and the control after a label.
#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace qb::forms {

// --- Focus ---

std::vector<Control*> Form::TabOrder(bool tab_stops_only) const {
  std::vector<Control*> order;
  for (const auto& c : controls_) {
    const bool stop = c->tab_stop() && !(c->tab_skip && c->tab_skip());
    if (c->CanFocus() && (stop || !tab_stops_only)) order.push_back(c.get());
  }
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->tab_index() < b->tab_index();
  });
  return order;
}

void Form::SetFocus(Control* target) {
  if (target != nullptr && (&target->form() != this || !target->CanFocus())) return;
  focus_request_ = target;
  if (in_focus_change_) return;  // a handler of the change in progress: the last request wins
  in_focus_change_ = true;
  std::vector<Control*> passed;
  bool lost_fired = false;
  for (int hops = 0; focus_request_ != focused_ && hops < 64; ++hops) {
    if (focused_ != nullptr && !lost_fired) {
      lost_fired = true;
      if (focused_->on_lost_focus) focused_->on_lost_focus();
      continue;  // the handler may have asked for another control
    }
    Control* next = focus_request_;
    if (next != nullptr &&
        (!next->CanFocus() || std::find(passed.begin(), passed.end(), next) != passed.end())) {
      break;  // hidden meanwhile, or a chain of got-focus handlers that came back round
    }
    passed.push_back(next);
    focused_ = next;
    lost_fired = false;
    app_->Invalidate();
    if (next != nullptr && next->on_got_focus) next->on_got_focus();
  }
  focus_request_ = focused_;
  in_focus_change_ = false;
}

bool Form::TabBefore(const Control* a, const Control* b) const {
  if (a->tab_index() != b->tab_index()) return a->tab_index() < b->tab_index();
  auto pos = [this](const Control* c) {
    return std::find_if(controls_.begin(), controls_.end(),
                        [c](const auto& p) { return p.get() == c; });
  };
  return pos(a) < pos(b);
}

void Form::FocusNext(bool backward) {
  struct Tabbing {
    bool& flag;
    explicit Tabbing(bool& f) : flag(f) { flag = true; }
    ~Tabbing() { flag = false; }
  } tabbing(tabbing_);
  std::vector<Control*> order = TabOrder();
  if (!tab_cycle_.empty()) {
    order.clear();
    for (Control* c : tab_cycle_) {
      if (c->CanFocus() && !(c->tab_skip && c->tab_skip())) order.push_back(c);
    }
    if (order.empty()) return;
    // From a control outside the cycle, as from the cycle's start.
    auto at = std::find(tab_cycle_.begin(), tab_cycle_.end(), focused_);
    if (at == tab_cycle_.end()) {
      SetFocus(backward ? order.back() : order.front());
      return;
    }
    // The next usable control round the cycle from the focused one.
    const auto n = static_cast<std::ptrdiff_t>(tab_cycle_.size());
    std::ptrdiff_t i = at - tab_cycle_.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
      Control* c = tab_cycle_[static_cast<size_t>(((i + (backward ? -step : step)) % n + n) % n)];
      if (std::find(order.begin(), order.end(), c) != order.end()) {
        SetFocus(c);
        return;
      }
    }
    return;
  }
  if (order.empty()) return;
  if (focused_ == nullptr) {
    SetFocus(backward ? order.back() : order.front());
    return;
  }
  Control* target = nullptr;
  if (backward) {
    for (auto it = order.rbegin(); it != order.rend() && target == nullptr; ++it) {
      if (TabBefore(*it, focused_)) target = *it;
    }
    if (target == nullptr) target = order.back();
  } else {
    for (Control* c : order) {
      if (TabBefore(focused_, c)) {
        target = c;
        break;
      }
    }
    if (target == nullptr) target = order.front();
  }
  SetFocus(target);
}

void Form::FocusAfter(const Control& control) {
  const std::vector<Control*> order = TabOrder();
  for (Control* c : order) {
    if (TabBefore(&control, c)) {
      SetFocus(c);
      return;
    }
  }
  if (!order.empty()) SetFocus(order.front());
}

}  // namespace qb::forms
