/*
 * Drives a VirtualTerminal with scripted events and a clock that moves without real waiting, then
 * reads flushed screens back as UTF-8 text, colours and a dump. Events come out of NextEvent in
 * the order they were pushed, and the reading calls see what the last Flush handed over.
 */
#include "platform/terminal/virtual_terminal.h"

#include <gtest/gtest.h>

namespace qb::term {
namespace {

TEST(VirtualTerminalTest, DeliversTheScriptInOrderWithItsClock) {
  VirtualTerminal vt;
  const int64_t start = vt.NowMs();
  vt.PushKey(key::kF1);
  vt.AdvanceClock(300);
  vt.PushClick(4, 5, MouseButton::kRight);
  vt.PushResize();
  vt.PushQuit();
  // One key, a click that counts as press and release, a resize and a quit make five.
  EXPECT_EQ(vt.pending_events(), 5u);

  std::optional<Event> e = vt.NextEvent(-1);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, Event::Kind::kKey);
  EXPECT_EQ(e->key, (KeyEvent{key::kF1, 0, 0}));
  // An event carries the clock of its place in the script: the key was pushed before the 300 ms
  // advance, the click after it.
  EXPECT_EQ(e->time_ms, start);
  e = vt.NextEvent(-1);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->mouse, (MouseEvent{MouseButton::kRight, MouseAction::kPress, 4, 5, 0}));
  EXPECT_EQ(e->time_ms, start + 300);
  e = vt.NextEvent(-1);
  EXPECT_EQ(e->mouse.action, MouseAction::kRelease);
  EXPECT_EQ(vt.NextEvent(-1)->kind, Event::Kind::kResize);
  EXPECT_EQ(vt.NextEvent(-1)->kind, Event::Kind::kQuit);
}

TEST(VirtualTerminalTest, TypedCharactersCarryTheirKeysAsTheRealTerminalDecodesThem) {
  VirtualTerminal vt;
  // Letters carry the upper-case key code, with kShift for a capital; the comma and byte 0x82 have
  // key code 0 and just a character.
  vt.PushText("aZ5 ,\x82");
  const KeyEvent expected[] = {{'A', 0, 'a'}, {'Z', kShift, 'Z'}, {'5', 0, '5'},
                               {32, 0, 32},   {0, 0, ','},        {0, 0, 0x82}};
  for (const KeyEvent& k : expected) EXPECT_EQ(vt.NextEvent(-1)->key, k);
}

TEST(VirtualTerminalTest, TimeoutWithAnEmptyScriptMovesTheClock) {
  VirtualTerminal vt;
  const int64_t start = vt.NowMs();
  EXPECT_FALSE(vt.NextEvent(250).has_value());
  EXPECT_EQ(vt.NowMs(), start + 250);
}

TEST(VirtualTerminalTest, WaitingOnAnEmptyScriptThrowsWithTheScreen) {
  VirtualTerminal vt;
  ScreenBuffer screen;
  screen.PutText(3, 2, "Still open", 7, 0);
  vt.Flush(screen);
  try {
    // A wait without limit could never end on an empty script, so it throws, with the flushed
    // screen in the message.
    vt.NextEvent(-1);
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("Still open"), std::string::npos);
  }
}

TEST(VirtualTerminalTest, ReadsBackTextGlyphsAndColours) {
  VirtualTerminal vt;
  ScreenBuffer screen;
  screen.PutText(1, 4, "\xC9\xCD\xBB caf\x82", 14, 1);
  screen.Put(0, 0, 0x01, 7, 0);
  vt.Flush(screen);
  EXPECT_EQ(vt.flushes(), 1);
  // rfind with position 0 matches at the start alone, which makes this a prefix test.
  EXPECT_EQ(vt.RowText(1).rfind("    ╔═╗ café ", 0), 0u) << vt.RowText(1);
  EXPECT_EQ(vt.RowText(0).rfind("☺ ", 0), 0u) << vt.RowText(0);
  EXPECT_TRUE(vt.Contains("╔═╗ café"));
  EXPECT_FALSE(vt.Contains("cafe"));
  // Columns count cells, not UTF-8 bytes: the text starts at 4, and three frame glyphs and a space
  // put the word at 8.
  EXPECT_EQ(vt.Find("café"), (VirtualTerminal::Position{1, 8}));
  EXPECT_FALSE(vt.Find("nowhere").has_value());
  EXPECT_EQ(vt.ColorsAt(1, 4), (VirtualTerminal::Colors{14, 1}));
  EXPECT_EQ(vt.ColorsAt(1, 3), (VirtualTerminal::Colors{7, 0}));
  // The arguments are row, column, height and width; the second string is the untouched row 2.
  EXPECT_EQ(vt.Lines(1, 8, 2, 4), (std::vector<std::string>{"café", "    "}));
}

TEST(VirtualTerminalTest, DumpHasTextThenForegroundThenBackgroundDigits) {
  VirtualTerminal vt;
  ScreenBuffer screen;
  screen.Put(0, 0, 'Q', 15, 4);
  vt.Flush(screen);
  const std::string dump = vt.Dump();
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(dump.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 75u);
  EXPECT_EQ(lines[0].substr(0, 2), "Q ");
  EXPECT_EQ(lines[25].substr(0, 3), "F77");
  EXPECT_EQ(lines[50].substr(0, 3), "400");
}

}  // namespace
}  // namespace qb::term
