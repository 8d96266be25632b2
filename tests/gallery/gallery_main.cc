// Runs the forms gallery in the terminal.
#include <cstdio>
#include <exception>

#include "gallery.h"
#include "platform/terminal/ncurses_terminal.h"

// An exception destroys the gallery, the application and then the terminal before the catch block
// runs, so the message is printed after the terminal object is gone.
int main() {
  try {
    qb::term::NcursesTerminal terminal;
    qb::forms::Application app(terminal);
    qb::gallery::Gallery gallery(app);
    app.Run(gallery.form());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "forms_gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
