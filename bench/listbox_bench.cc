// List box keys per second at 100 and at 32,767 lines: moving the selection (and the repaint
// that follows each key) must cost the same however long the list is. Also the bulk filling of
// a sorted list.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/terminal/virtual_terminal.h"

namespace {

using qb::forms::Application;
using qb::forms::Form;
using qb::forms::ListBox;
namespace key = qb::term::key;

std::string Line(int i) {
  std::string s = "DISK" + std::to_string(100000 + i * 7919 % 100000);
  s.resize(11, ' ');
  return s + "  360K  42";
}

// One key, then what the loop does after it: dispatch (a click), repaint and flush.
void BM_ListBoxKeys(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  qb::term::VirtualTerminal terminal;
  Application app(terminal);
  Form form(app, "mainmenu", "Bench");
  ListBox& list =
      form.Add<ListBox>({.name = "disklist", .row = 1, .col = 1, .height = 15, .width = 27});
  for (int i = 0; i < lines; ++i) list.AddItem(Line(i));
  int clicks = 0;
  list.on_click = [&] { ++clicks; };
  form.Show();
  app.DoEvents();
  const int keys[] = {key::kDown, key::kDown,   key::kPageDown, key::kEnd,
                      key::kUp,   key::kPageUp, key::kHome,     key::kPageDown};
  size_t n = 0;
  for (auto _ : state) {
    terminal.PushKey(keys[n++ % std::size(keys)]);
    app.DoEvents();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["clicks"] = clicks;
}
BENCHMARK(BM_ListBoxKeys)->Arg(100)->Arg(32767);

void BM_SortedFill(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  qb::term::VirtualTerminal terminal;
  Application app(terminal);
  Form form(app, "scrnrpt", "Bench");
  ListBox& list =
      form.Add<ListBox>({.name = "scrndata", .row = 1, .col = 2, .height = 15, .width = 52});
  list.SetSorted(true);
  for (auto _ : state) {
    list.Clear();
    for (int i = 0; i < lines; ++i) list.AddItem(Line(i));
    benchmark::DoNotOptimize(list.List(lines / 2));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines);
}
BENCHMARK(BM_SortedFill)->Arg(100)->Arg(32767);

}  // namespace

BENCHMARK_MAIN();
