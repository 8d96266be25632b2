// Captions with access keys: "&" marks the letter after it as the access key and "&&" stands for
// a literal "&". Also the word wrapping that labels, message boxes and text boxes share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qb::forms {

struct Caption {
  std::string text;     // what is shown, markers removed
  int access_pos = -1;  // index in `text` of the access letter, -1 when none
  char access_key = 0;  // that letter in upper case, 0 when none
};

Caption ParseCaption(std::string_view caption);

// The access letter of a caption in upper case, 0 when it has none.
char AccessKeyOf(std::string_view caption);

// A line of wrapped text: [begin, end) offsets into the wrapped string.
struct LineSpan {
  int begin = 0;
  int end = 0;
};

// Breaks `text` into lines of at most `width` characters: at CR LF (and at a CR that begins a
// line; any other CR or LF is stored text, drawn as its glyph), and between words where a line
// is too long (a word longer than the width is cut). Breaking
// blanks stay at the end of the line they end, so every offset belongs to exactly one line.
std::vector<LineSpan> WrapText(std::string_view text, int width);

// The same, as strings without the line breaks (blanks at the break removed).
std::vector<std::string> WrapLines(std::string_view text, int width);

}  // namespace qb::forms
