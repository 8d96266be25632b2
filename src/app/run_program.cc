#include "app/run_program.h"

#include <array>
#include <climits>
#include <cstdio>
#include <stdexcept>

#include "app/start_up.h"
#include "database/open_database.h"
#include "platform/forms/application.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/terminal/terminal_signals.h"
#include "session/session.h"
#include "ui/main_window.h"

namespace qb {
namespace {

// (desktop entry, colour) in the order start-up sets them.
struct DesktopPair {
  int entry;
  int colour;
};
constexpr DesktopPair kStartUpDesktop[] = {
    {16, 5}, {17, 15}, {9, 14}, {10, 0}, {0, 12}, {11, 1}, {12, 15}, {1, 5}, {2, 15},
};

// A colour pair no configuration line holds, to tell which lines the file supplied.
constexpr ColourPair kUnread{INT16_MIN, INT16_MIN};

}  // namespace

void SetStartUpDesktopColours(forms::DesktopColours& colours) {
  for (const DesktopPair& pair : kStartUpDesktop) colours.Set(pair.entry, pair.colour);
}

int RunProgram() {
  Session session;
  const Settings designed;
  session.settings.colours.fill(kUnread);
  LoadConfiguration(session);
  std::array<bool, kColourRoleCount> configured{};
  for (int i = 0; i < kColourRoleCount; ++i) {
    configured[i] = session.settings.colours[i] != kUnread;
    if (!configured[i]) session.settings.colours[i] = designed.colours[i];
  }

  try {
    term::NcursesTerminal terminal;
    forms::Application app(terminal);
    SetStartUpDesktopColours(app.desktop_colours());
    MainWindow window(app, session);
    // The window keeps its designed colours where the file gave none.
    for (int i = 0; i < kColourRoleCount; ++i) {
      if (configured[i]) window.ApplyColours(static_cast<ColourRole>(i));
    }
    OpenDatabase(session, window);
    window.ShowArchiveState();
    app.Run(window.form());
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "quillbox: %s\n", e.what());
    return 1;
  }
  // The terminal is restored by now (its destructor ran).
  if (const int signal = term::QuitSignal(); signal != 0) return 128 + signal;
  return 0;
}

}  // namespace qb
