// The help viewer's data, apart from its window: where the two help files are found, how they
// are read into a topic list and two pages of text, and where a topic lies in a page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qb {

inline constexpr char kHelpIndexName[] = "quillbxd.IDX";
inline constexpr char kHelpTextName[] = "quillbxd.hlp";
// A line goes to the first page while that page is shorter than this.
inline constexpr size_t kFirstPageLimit = 32000;

// The folders the help files are looked for in, in order: the working directory, the folder
// of the program, the data folder where it lies from the program's folder in an installed
// tree, and the installed data folder.
std::vector<std::string> HelpDirectories();

// The two files to read: from the first folder that holds either of them (names matched
// case-blind, as on DOS), so topics and text always come from one place; the names in the
// first folder when none does (reading them then fails).
struct HelpFilePaths {
  std::string index;
  std::string text;
};
HelpFilePaths FindHelpFiles(const std::vector<std::string>& directories);

// The lines of a text file: each ends at CR LF, LF or CR; a last line without an end counts,
// an empty file has none.
std::vector<std::string> TextLines(const std::string& bytes);

struct HelpPages {
  std::string first;
  std::string second;
};
// Every line followed by CR LF, on the first page while it is shorter than kFirstPageLimit
// before the line is added, on the second page after that.
HelpPages SplitHelpPages(const std::vector<std::string>& lines);

// One opening of the viewer: the topics, the pages, and whether a file failed.
struct HelpContents {
  std::vector<std::string> topics;
  HelpPages pages;
  bool failed = false;
};
// Reads the index, then the help text; the first that cannot be read stops the loading and
// sets `failed`, keeping what was read before it.
HelpContents ReadHelpFiles(const HelpFilePaths& paths);

// Where a topic is shown: the page (1 or 2) and the topic's position in it, counted from 1,
// or 0 when it is on neither page.
struct TopicPlace {
  int page = 1;
  int position = 0;
};
// The topic looked up in the page shown; when it is not there, the other page is shown and
// the topic looked up in that.
TopicPlace FindTopic(const HelpPages& pages, int page_shown, const std::string& topic);

}  // namespace qb
