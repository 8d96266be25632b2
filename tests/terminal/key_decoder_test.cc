/*
 * Checks the way from terminal input to key events at two levels. DecodeKeyInput is tested as a
 * plain mapping of one input to one event or none; KeyDecoder is tested as a state machine that
 * holds an Esc until the next input or the clock settles what it meant. Time is an argument to
 * Feed and Expire, so the tests pick exact moments and never sleep. Names of extended keys come
 * from a function passed in, so no terminal has to be set up.
 */
#include "platform/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace qb::term {

// GoogleTest prints events through this when a comparison fails. The character is shown as a
// number because many expected values are control codes or CP437 bytes that would not print
// legibly.
std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
  return out << "{key " << e.key_code << ", shift " << e.shift << ", char "
             << static_cast<int>(e.char_code) << "}";
}

namespace {

// Stand-in for keyname(): codes above KEY_MAX as terminfo names them.
std::string FakeKeyName(int code) {
  // A trailing digit is 1 plus the modifier bits Shift 1, Alt 2 and Ctrl 4. So kDC5 gives 5 - 1 =
  // 4, Ctrl+Del, and kHOM6 gives 5, Ctrl+Shift+Home. A bare kUP counts as Shift+Up, while kDC9
  // gives 8, which is outside these bits and must be refused.
  static const std::map<int, std::string> kNames = {{KEY_MAX + 1, "kDC5"},  {KEY_MAX + 2, "kLFT3"},
                                                    {KEY_MAX + 3, "kUP"},   {KEY_MAX + 4, "kHOM6"},
                                                    {KEY_MAX + 5, "kNXT7"}, {KEY_MAX + 6, "kxIN"},
                                                    {KEY_MAX + 7, "kDC9"},  {KEY_MAX + 8, "kcbt2"}};
  auto it = kNames.find(code);
  return it == kNames.end() ? "" : it->second;
}

struct Case {
  const char* what;
  KeyInput input;
  // nullopt means that the input must produce no event at all, which differs from an event whose
  // fields are zero.
  std::optional<KeyEvent> expected;
};

TEST(DecodeKeyInputTest, MapsInputsToKeyEvents) {
  // Letters carry the upper-case key code and the character as typed; punctuation and accented
  // letters have key code 0 and only a character. Function keys come in blocks of twelve: 1-12
  // plain, 13-24 Shift, 25-36 Ctrl, 49-60 Alt, 61-72 Alt+Shift. KEY_F(29) is thus 29 - 24 = 5,
  // Ctrl+F5, with key code 112 + 4 = 116.
  const Case cases[] = {
      {"a", KeyInput::Char('a'), KeyEvent{'A', 0, 'a'}},
      {"Z", KeyInput::Char('Z'), KeyEvent{'Z', kShift, 'Z'}},
      {"7", KeyInput::Char('7'), KeyEvent{'7', 0, '7'}},
      {"space", KeyInput::Char(' '), KeyEvent{32, 0, 32}},
      {"comma", KeyInput::Char(','), KeyEvent{0, 0, ','}},
      {"e acute", KeyInput::Char(U'é'), KeyEvent{0, 0, 0x82}},
      {"u umlaut", KeyInput::Char(U'ü'), KeyEvent{0, 0, 0x81}},
      {"box line", KeyInput::Char(U'─'), KeyEvent{0, 0, 0xC4}},
      {"no-break space", KeyInput::Char(0xA0), KeyEvent{0, 0, 0xFF}},
      {"euro, not in CP437", KeyInput::Char(U'€'), std::nullopt},
      {"smiley glyph would read as Ctrl+A", KeyInput::Char(U'☺'), std::nullopt},
      {"C1 control", KeyInput::Char(0x85), std::nullopt},
      {"Enter", KeyInput::Char('\r'), KeyEvent{13, 0, 13}},
      {"keypad Enter", KeyInput::Key(KEY_ENTER), KeyEvent{13, 0, 13}},
      {"line feed: the keypad's Enter", KeyInput::Char('\n'), KeyEvent{13, 0, 13}},
      {"Esc", KeyInput::Char(27), KeyEvent{27, 0, 27}},
      {"Tab", KeyInput::Char('\t'), KeyEvent{9, 0, 9}},
      {"Shift+Tab", KeyInput::Key(KEY_BTAB), KeyEvent{9, kShift, 0}},
      {"Backspace DEL", KeyInput::Char(127), KeyEvent{8, 0, 8}},
      {"Backspace BS", KeyInput::Char(8), KeyEvent{8, 0, 8}},
      {"KEY_BACKSPACE", KeyInput::Key(KEY_BACKSPACE), KeyEvent{8, 0, 8}},
      {"Ctrl+A", KeyInput::Char(1), KeyEvent{'A', kCtrl, 1}},
      {"Ctrl+Z", KeyInput::Char(26), KeyEvent{'Z', kCtrl, 26}},
      {"Ctrl+Space", KeyInput::Char(0), KeyEvent{32, kCtrl, 0}},
      {"Ctrl+backslash", KeyInput::Char(28), std::nullopt},
      {"Left", KeyInput::Key(KEY_LEFT), KeyEvent{37, 0, 0}},
      {"Up", KeyInput::Key(KEY_UP), KeyEvent{38, 0, 0}},
      {"Right", KeyInput::Key(KEY_RIGHT), KeyEvent{39, 0, 0}},
      {"Down", KeyInput::Key(KEY_DOWN), KeyEvent{40, 0, 0}},
      {"Home", KeyInput::Key(KEY_HOME), KeyEvent{36, 0, 0}},
      {"keypad Home", KeyInput::Key(KEY_A1), KeyEvent{36, 0, 0}},
      {"End", KeyInput::Key(KEY_END), KeyEvent{35, 0, 0}},
      {"PgUp", KeyInput::Key(KEY_PPAGE), KeyEvent{33, 0, 0}},
      {"PgDn", KeyInput::Key(KEY_NPAGE), KeyEvent{34, 0, 0}},
      {"Ins", KeyInput::Key(KEY_IC), KeyEvent{45, 0, 0}},
      {"Del", KeyInput::Key(KEY_DC), KeyEvent{46, 0, 0}},
      {"Shift+Del", KeyInput::Key(KEY_SDC), KeyEvent{46, kShift, 0}},
      {"Shift+Up", KeyInput::Key(KEY_SR), KeyEvent{38, kShift, 0}},
      {"Shift+End", KeyInput::Key(KEY_SEND), KeyEvent{35, kShift, 0}},
      {"F1", KeyInput::Key(KEY_F(1)), KeyEvent{112, 0, 0}},
      {"F12", KeyInput::Key(KEY_F(12)), KeyEvent{123, 0, 0}},
      {"Shift+F1", KeyInput::Key(KEY_F(13)), KeyEvent{112, kShift, 0}},
      {"Ctrl+F5", KeyInput::Key(KEY_F(29)), KeyEvent{116, kCtrl, 0}},
      {"Alt+F4", KeyInput::Key(KEY_F(52)), KeyEvent{115, kAlt, 0}},
      {"Alt+Shift+F3", KeyInput::Key(KEY_F(63)), KeyEvent{114, kAlt | kShift, 0}},
      {"Ctrl+Del by name", KeyInput::Key(KEY_MAX + 1), KeyEvent{46, kCtrl, 0}},
      {"Alt+Left by name", KeyInput::Key(KEY_MAX + 2), KeyEvent{37, kAlt, 0}},
      {"Shift+Up by name", KeyInput::Key(KEY_MAX + 3), KeyEvent{38, kShift, 0}},
      {"Ctrl+Shift+Home by name", KeyInput::Key(KEY_MAX + 4), KeyEvent{36, kCtrl | kShift, 0}},
      {"Ctrl+Alt+PgDn by name", KeyInput::Key(KEY_MAX + 5), KeyEvent{34, kCtrl | kAlt, 0}},
      {"unknown name", KeyInput::Key(KEY_MAX + 6), std::nullopt},
      {"Shift+Tab as the linux console names it", KeyInput::Key(KEY_MAX + 8),
       KeyEvent{9, kShift, 0}},
      {"bad modifier digit", KeyInput::Key(KEY_MAX + 7), std::nullopt},
      {"unnamed code", KeyInput::Key(KEY_MAX + 99), std::nullopt},
      {"unknown key code", KeyInput::Key(KEY_PRINT), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKeyInput(c.input, FakeKeyName), c.expected) << c.what;
  }
}

TEST(KeyDecoderTest, EscThenAKeyAtOnceIsAlt) {
  // The first argument is the length of the Alt window: an Esc fed at 1000 has its deadline at
  // 1000 + 25 = 1025.
  KeyDecoder decoder(25, FakeKeyName);
  // An Esc gives nothing yet, since the next input may turn it into Alt.
  EXPECT_TRUE(decoder.Feed(KeyInput::Char(27), 1000).empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), 1025);
  EXPECT_EQ(decoder.Feed(KeyInput::Char('x'), 1001),
            (std::vector<KeyEvent>{KeyEvent{'X', kAlt, 0}}));
  EXPECT_FALSE(decoder.deadline().has_value());

  // With Alt the character is 0 even for letters and digits; only the key code and modifiers
  // remain. Ctrl+F, which arrives as character 6, keeps its Ctrl beside the Alt.
  const std::pair<KeyInput, KeyEvent> alt_cases[] = {
      {KeyInput::Char('X'), KeyEvent{'X', kAlt | kShift, 0}},
      {KeyInput::Char('3'), KeyEvent{'3', kAlt, 0}},
      {KeyInput::Char(6), KeyEvent{'F', kAlt | kCtrl, 0}},
      {KeyInput::Key(KEY_LEFT), KeyEvent{37, kAlt, 0}},
      {KeyInput::Key(KEY_F(1)), KeyEvent{112, kAlt, 0}},
      {KeyInput::Char('\r'), KeyEvent{13, kAlt, 0}},
  };
  int64_t now = 2000;
  for (const auto& [input, expected] : alt_cases) {
    decoder.Feed(KeyInput::Char(27), now);
    // The key comes exactly at the deadline, which still counts as inside the window.
    EXPECT_EQ(decoder.Feed(input, now + 25), std::vector<KeyEvent>{expected}) << expected;
    now += 1000;
  }
}

TEST(KeyDecoderTest, EscAloneComesOutWhenItsWindowHasPassed) {
  KeyDecoder decoder(25, FakeKeyName);
  decoder.Feed(KeyInput::Char(27), 1000);
  // The deadline itself is not yet too late; the Esc is released only from the next tick, 1026.
  // This matches Feed, which still takes a key at the deadline as Alt.
  EXPECT_FALSE(decoder.Expire(1025).has_value());
  EXPECT_EQ(decoder.Expire(1026), (KeyEvent{27, 0, 27}));
  EXPECT_FALSE(decoder.Expire(5000).has_value());

  // A key after the window: the held Esc first, then the key itself, without Alt.
  decoder.Feed(KeyInput::Char(27), 6000);
  // 6100 is past the deadline of 6025 and Expire was not called in between, so Feed itself has to
  // release the overdue Esc. One call can therefore return two events, and their order matters.
  EXPECT_EQ(decoder.Feed(KeyInput::Char('q'), 6100),
            (std::vector<KeyEvent>{KeyEvent{27, 0, 27}, KeyEvent{'Q', 0, 'q'}}));
}

TEST(KeyDecoderTest, EscTwiceGivesOneEscAndHoldsTheSecond) {
  KeyDecoder decoder(25, FakeKeyName);
  decoder.Feed(KeyInput::Char(27), 1000);
  // The second Esc does not become Alt+Esc: it pushes the first one out and opens a window of its
  // own, ending at 1026, which Expire at 1100 finds passed.
  EXPECT_EQ(decoder.Feed(KeyInput::Char(27), 1001), (std::vector<KeyEvent>{KeyEvent{27, 0, 27}}));
  EXPECT_EQ(decoder.Expire(1100), (KeyEvent{27, 0, 27}));
}

TEST(KeyDecoderTest, EscWithACharacterThatHasNoKeyIsDropped) {
  KeyDecoder decoder(25, FakeKeyName);
  decoder.Feed(KeyInput::Char(27), 1000);
  // This letter decodes to a character with key code 0, and an Alt combination carries no
  // character, so nothing would be left to report. The held Esc goes with it, and the next key
  // counts alone.
  EXPECT_TRUE(decoder.Feed(KeyInput::Char(U'é'), 1001).empty());
  EXPECT_FALSE(decoder.deadline().has_value());
  EXPECT_EQ(decoder.Feed(KeyInput::Char('a'), 1002),
            (std::vector<KeyEvent>{KeyEvent{'A', 0, 'a'}}));
}

// Sequences the terminal description does not list arrive as Esc and plain characters; they
// give their key or nothing, and never type their tail.
TEST(KeyDecoderTest, UnlistedEscapeSequencesGiveTheirKeyAndTypeNothing) {
  // Modifier parameters follow the same rule as the key names: in "[1;5D" the 5 gives 5 - 1 = 4,
  // Ctrl, on Left, while the 9 in "[1;9A" is out of range and yields nothing.
  const struct {
    const char* bytes;  // after Esc
    std::optional<KeyEvent> expected;
  } cases[] = {
      {"[1~", KeyEvent{key::kHome, 0, 0}},
      {"[4~", KeyEvent{key::kEnd, 0, 0}},
      {"[7~", KeyEvent{key::kHome, 0, 0}},
      {"[8~", KeyEvent{key::kEnd, 0, 0}},
      {"[3~", KeyEvent{key::kDelete, 0, 0}},
      {"[6~", KeyEvent{key::kPageDown, 0, 0}},
      {"[24~", KeyEvent{key::kF1 + 11, 0, 0}},
      {"[A", KeyEvent{key::kUp, 0, 0}},
      {"[1;5D", KeyEvent{key::kLeft, kCtrl, 0}},
      {"[3;2~", KeyEvent{key::kDelete, kShift, 0}},
      {"OH", KeyEvent{key::kHome, 0, 0}},
      {"OQ", KeyEvent{key::kF1 + 1, 0, 0}},
      {"[99~", std::nullopt},
      {"[?25h", std::nullopt},
      {"[<0;3;4M", std::nullopt},  // a mouse report ncurses did not take
      {"[1;9A", std::nullopt},
      {"[Z", KeyEvent{key::kTab, kShift, 0}},
  };
  for (const auto& c : cases) {
    // A fresh decoder for each row keeps a sequence left unfinished from spoiling the next one.
    KeyDecoder decoder(25, FakeKeyName);
    std::vector<KeyEvent> events = decoder.Feed(KeyInput::Char(27), 1000);
    for (const char* b = c.bytes; *b != 0; ++b) {
      // Events are gathered from every byte, not just the last, so a tail typed as text would show
      // up in the comparison. All bytes share one time, so the window can't close midway.
      for (const KeyEvent& e : decoder.Feed(KeyInput::Char(static_cast<unsigned char>(*b)), 1000)) {
        events.push_back(e);
      }
    }
    // No deadline means the final byte ended the sequence and the decoder holds nothing, also for
    // sequences that give no key.
    EXPECT_FALSE(decoder.deadline().has_value()) << c.bytes;
    const std::vector<KeyEvent> expected =
        c.expected ? std::vector<KeyEvent>{*c.expected} : std::vector<KeyEvent>{};
    EXPECT_EQ(events, expected) << c.bytes;
  }
}

TEST(KeyDecoderTest, EscThenBracketOrOAloneIsNoSequence) {
  KeyDecoder decoder(25, FakeKeyName);
  // Alt+Shift+O with nothing after it.
  decoder.Feed(KeyInput::Char(27), 1000);
  // A capital O may open a sequence such as "OH", so it is held too, and the window starts again
  // from it: 1001 + 25 = 1026.
  EXPECT_TRUE(decoder.Feed(KeyInput::Char('O'), 1001).empty());
  EXPECT_EQ(decoder.deadline(), 1026);
  EXPECT_EQ(decoder.Expire(1030), (KeyEvent{'O', kAlt | kShift, 0}));
  EXPECT_FALSE(decoder.deadline().has_value());
  // Alt+O (lower case) is Alt+O at once.
  decoder.Feed(KeyInput::Char(27), 2000);
  // A lower-case o opens no sequence, so there is nothing to wait for.
  EXPECT_EQ(decoder.Feed(KeyInput::Char('o'), 2001),
            (std::vector<KeyEvent>{KeyEvent{'O', kAlt, 0}}));
  // A sequence broken off by a key code or cut short by time: nothing of it is typed, and what
  // comes next counts alone.
  decoder.Feed(KeyInput::Char(27), 3000);
  decoder.Feed(KeyInput::Char('['), 3000);
  decoder.Feed(KeyInput::Char('1'), 3000);
  // Left comes out without Alt, because the Esc already belongs to the broken sequence.
  EXPECT_EQ(decoder.Feed(KeyInput::Key(KEY_LEFT), 3001),
            (std::vector<KeyEvent>{KeyEvent{key::kLeft, 0, 0}}));
  decoder.Feed(KeyInput::Char(27), 4000);
  decoder.Feed(KeyInput::Char('['), 4000);
  decoder.Feed(KeyInput::Char('1'), 4000);
  // Here 4100 is past the window. Unlike a lone overdue Esc, which is released as a key, the
  // unfinished sequence is dropped without an Esc event.
  EXPECT_EQ(decoder.Feed(KeyInput::Char('x'), 4100),
            (std::vector<KeyEvent>{KeyEvent{'X', 0, 'x'}}));
}

TEST(KeyDecoderTest, RefusedInputsGiveNothing) {
  KeyDecoder decoder(25, FakeKeyName);
  // With no Esc held, an input that DecodeKeyInput refuses gives an empty list, not a blank event.
  EXPECT_TRUE(decoder.Feed(KeyInput::Char(U'€'), 1000).empty());
  EXPECT_TRUE(decoder.Feed(KeyInput::Key(KEY_MAX + 99), 1001).empty());
}

}  // namespace
}  // namespace qb::term

namespace qb::term {
namespace {

// A bracketed paste is text, however slowly it comes: no key comes of it, line breaks become
// CR LF, characters CP437 lacks are counted and left out; keys before and after are keys.
TEST(KeyDecoderTest, ABracketedPasteIsTextNotKeys) {
  // Only characters are fed here, so the key name lookup has nothing to supply.
  KeyDecoder decoder(25, [](int) { return std::string(); });
  int64_t now = 1000;
  std::vector<KeyEvent> keys;
  // Both calls below share the decoder, the clock and the key list, so the paste may begin in one
  // call and end in the other.
  const auto feed = [&](std::u32string_view chars, int step_ms) {
    for (const char32_t c : chars) {
      for (const KeyEvent& k : decoder.Feed(KeyInput::Char(c), now)) keys.push_back(k);
      now += step_ms;
    }
  };
  // One tick per character keeps the opening sequence well inside the 25-tick window.
  feed(U"a\x1b[200~", 1);
  // Slower than the Alt window inside: a paste has no deadline.
  EXPECT_FALSE(decoder.deadline().has_value());
  // At 100 per character even the closing sequence is slower than the window, yet it must still
  // end the paste so that "b" is a key again.
  feed(U"x\ty\r\nLine 2\x1b\x01\u00e9\u20ac\nend\r\x1b[201~b", 100);
  // ASSERT, not EXPECT: the lines after it index both elements.
  ASSERT_EQ(keys.size(), 2u);  // "a" and "b" only
  EXPECT_EQ(keys[0].char_code, 'a');
  EXPECT_EQ(keys[1].char_code, 'b');
  // TakePaste gives it once; the decoder took "b" after it, so it waited.
  const std::optional<PasteEvent> paste = decoder.TakePaste();
  ASSERT_TRUE(paste.has_value());
  // The tab becomes a space and the e acute its CP437 byte 0x82. CR LF stays one line break, while
  // the lone LF and the lone CR each become CR LF.
  EXPECT_EQ(paste->text, "x y\r\nLine 2\x82\r\nend\r\n");
  EXPECT_EQ(paste->refused, 3);  // Esc, Ctrl+A and the euro sign
  EXPECT_FALSE(decoder.TakePaste().has_value());
}

}  // namespace
}  // namespace qb::term
