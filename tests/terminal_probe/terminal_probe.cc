// A probe of the real terminal backend for the end-to-end tests: draws all 256 CP437 glyphs
// and the 16 colours, and echoes every decoded event as text. Ctrl+Q quits; F5 hands the
// terminal to a child step (a line read in cooked mode) and takes it back; F9 aborts, to show
// that a fatal signal still gives the terminal back.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/terminal/ncurses_terminal.h"

namespace {

using qb::term::Event;
using qb::term::MouseAction;
using qb::term::MouseButton;
using qb::term::ScreenBuffer;

constexpr const char* kButtonNames[] = {"left", "right", "middle", "wheelup", "wheeldown"};
constexpr char kHex[] = "0123456789ABCDEF";

std::string Describe(const Event& e, int number) {
  std::string text = "#" + std::to_string(number) + " ";
  switch (e.kind) {
    case Event::Kind::kKey:
      return text + "key=" + std::to_string(e.key.key_code) +
             " shift=" + std::to_string(e.key.shift) + " char=" + std::to_string(e.key.char_code);
    case Event::Kind::kMouse:
      return text + "mouse " + kButtonNames[static_cast<int>(e.mouse.button)] +
             (e.mouse.action == MouseAction::kPress ? " press" : " release") +
             " row=" + std::to_string(e.mouse.row) + " col=" + std::to_string(e.mouse.col);
    case Event::Kind::kResize:
      return text + "resize";
    case Event::Kind::kQuit:
      return text + "quit";
    case Event::Kind::kPaste:
      return text + "paste " + std::to_string(e.paste.text.size()) + " bytes";
  }
  return text;
}

void Paint(ScreenBuffer& s, const std::deque<std::string>& log, const std::string& typed) {
  s.Clear(7, 0);
  s.Fill(0, 0, 1, 80, ' ', 15, 1);
  s.PutText(0, 1, "Terminal probe", 15, 1);
  s.PutText(0, 40, "Ctrl+Q quits, F5 goes outside", 15, 1);
  // Glyphs: row 2 + high nibble, the sixteen bytes of that row side by side.
  for (int hi = 0; hi < 16; ++hi) {
    s.Put(2 + hi, 0, static_cast<uint8_t>(kHex[hi]), 7, 0);
    for (int lo = 0; lo < 16; ++lo)
      s.Put(2 + hi, 2 + lo, static_cast<uint8_t>(hi * 16 + lo), 14, 1);
  }
  // Colours: "Fg n" in foreground n, "Bg n" on background n.
  for (int n = 0; n < 16; ++n) {
    const std::string digit(1, kHex[n]);
    s.PutText(2 + n, 24, "Fg " + digit, static_cast<uint8_t>(n), n == 0 ? 7 : 0);
    s.PutText(2 + n, 30, "Bg " + digit, n < 8 ? 15 : 0, static_cast<uint8_t>(n));
  }
  int row = 19;
  for (const std::string& line : log) s.PutText(row++, 0, line, 7, 0);
  s.PutText(24, 0, "Typed: " + typed, 10, 0);
  s.SetCaret(24, 7 + static_cast<int>(typed.size()), true);
  s.Put(24, 79, 0xD9, 14, 4);  // the bottom right cell, which terminals make awkward
}

}  // namespace

int main() {
  std::deque<std::string> log;
  std::string typed;
  int count = 0;
  {
    qb::term::NcursesTerminal terminal;
    std::fprintf(stderr, "probe: written to standard error while the screen was up\n");
    ScreenBuffer screen;
    for (;;) {
      Paint(screen, log, typed);
      terminal.Flush(screen);
      std::optional<Event> e = terminal.NextEvent(500);
      if (!e) continue;
      log.push_back(Describe(*e, ++count));
      if (log.size() > 5) log.pop_front();
      if (e->kind == Event::Kind::kQuit) break;
      if (e->kind != Event::Kind::kKey) continue;
      const qb::term::KeyEvent& k = e->key;
      if (k.key_code == 'Q' && k.shift == qb::term::kCtrl) break;
      if (k.key_code == qb::term::key::kF1 + 8 && k.shift == 0) std::abort();
      if (k.key_code == qb::term::key::kF1 + 4 && k.shift == 0) {
        terminal.RunOutside([] {
          std::printf("outside: press Enter\n");
          std::fflush(stdout);
          char line[64];
          if (std::fgets(line, sizeof line, stdin) == nullptr) return;
        });
      } else if (k.char_code >= 32 && typed.size() < 60) {
        typed += static_cast<char>(k.char_code);
      }
    }
  }
  std::printf("probe ended after %d events\n", count);
  return 0;
}
