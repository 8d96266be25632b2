#include "platform/forms/caption.h"

namespace qb::forms {

Caption ParseCaption(std::string_view caption) {
  Caption out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && out.access_pos < 0) {
        out.access_pos = static_cast<int>(out.text.size());
        const char c = caption[i];
        out.access_key = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      }
    }
    out.text += caption[i];
  }
  return out;
}

char AccessKeyOf(std::string_view caption) {
  return ParseCaption(caption).access_key;
}

namespace {

bool IsBreak(std::string_view text, int at, int line_begin) {
  if (text[at] != '\r') return false;
  const size_t next = static_cast<size_t>(at) + 1;
  return (next < text.size() && text[next] == '\n') || at == line_begin;
}

}  // namespace

std::vector<LineSpan> WrapText(std::string_view text, int width) {
  std::vector<LineSpan> lines;
  if (width < 1) width = 1;
  const int n = static_cast<int>(text.size());
  int begin = 0;
  while (true) {
    // End of the hard line: CR LF, the program's line break. A lone CR or LF is a byte of
    // stored text (a label, a comment) and is drawn as its glyph; only a CR that begins a line
    // breaks it too, as in "\r\n\r" for an empty line.
    int hard_end = begin;
    while (hard_end < n && !IsBreak(text, hard_end, begin)) ++hard_end;
    // Soft breaks inside [begin, hard_end).
    int start = begin;
    while (hard_end - start > width) {
      int cut = start + width;  // first character that does not fit
      int brk = cut;
      while (brk > start && text[brk] != ' ') --brk;
      if (brk == start) {
        // One long word: cut it; a blank right after the cut goes with this line.
        while (cut < hard_end && text[cut] == ' ') ++cut;
        lines.push_back({start, cut});
        start = cut;
        continue;
      }
      // Break after the blank run that ends at or before the cut.
      int after = brk;
      while (after < hard_end && text[after] == ' ') ++after;
      lines.push_back({start, after});
      start = after;
    }
    lines.push_back({start, hard_end});
    if (hard_end >= n) break;
    begin = hard_end + 1;
    if (begin < n && text[begin] == '\n') ++begin;
    if (begin >= n) {
      lines.push_back({n, n});  // text ending in a line break has an empty last line
      break;
    }
  }
  return lines;
}

std::vector<std::string> WrapLines(std::string_view text, int width) {
  std::vector<std::string> out;
  for (const LineSpan& span : WrapText(text, width)) {
    std::string line(text.substr(span.begin, span.end - span.begin));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace qb::forms
