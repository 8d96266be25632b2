/*
 * Finds the two help files, cuts them into lines and pages, and looks topics up in the pages. The
 * folders are tried in order and the first that holds either file supplies both paths; reading
 * turns the index into topics and the text into two pages. Failures to read come back as a flag,
 * not as an exception. Page numbers are 1 and 2, and positions count from 1 so that 0 can mean
 * absent.
 */
#include "ui/help_files.h"

#include "platform/host/binary_file.h"
#include "platform/host/dos_names.h"
#include "platform/host/executable_path.h"
#include "platform/host/io_error.h"
#include "platform/host/text_file.h"
#include "platform/host/working_directory.h"

#ifndef QB_HELP_DIR
#define QB_HELP_DIR "/usr/local/share/quillbox"
#endif
// The data folder as seen from the installed program's folder ("../share/quillbox").
#ifndef QB_HELP_FROM_BIN
#define QB_HELP_FROM_BIN "../share/quillbox"
#endif

namespace qb {
namespace {

constexpr char kLineBreak[] = "\r\n";

// The position (from 1) of `topic` in `page`, 0 when absent; an empty topic is found at the
// start of any page that has text.
int PositionIn(const std::string& page, const std::string& topic) {
  if (page.empty()) return 0;
  const size_t at = page.find(topic);
  // A topic at offset 40 is reported as 41, and one at the very start as 1, which keeps it apart
  // from absent.
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

std::vector<std::string> HelpDirectories() {
  std::vector<std::string> directories = {HostWorkingDirectory()};
  const std::string program = ExecutableDirectory();
  if (!program.empty()) {
    directories.push_back(program);
    // An installation that was staged (DESTDIR) or moved keeps its layout.
    const std::string beside = program + "/" + QB_HELP_FROM_BIN;
    // Compares the spelling only: a program in /usr/local/bin gives
    // "/usr/local/bin/../share/quillbox", which is listed besides the fixed folder and merely
    // means a second look at the same place.
    if (beside != QB_HELP_DIR) directories.push_back(beside);
  }
  directories.push_back(QB_HELP_DIR);
  return directories;
}

HelpFilePaths FindHelpFiles(const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    HelpFilePaths paths{FindDosName(directory + "/" + kHelpIndexName),
                        FindDosName(directory + "/" + kHelpTextName)};
    // One file is enough to settle on a folder; the other is not searched for further on, and
    // reading it then fails.
    if (FileExists(paths.index) || FileExists(paths.text)) return paths;
  }
  // With no folders at all the names are taken from the current directory.
  const std::string first = directories.empty() ? "." : directories.front();
  return {first + "/" + kHelpIndexName, first + "/" + kHelpTextName};
}

std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one end, but LF alone after an LF makes an empty line: "A\r\n\nB" gives "A",
    // "" and "B". The length is checked first because a CR may be the last byte.
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

HelpPages SplitHelpPages(const std::vector<std::string>& lines) {
  HelpPages pages;
  for (const std::string& line : lines) {
    // A first page of 31,990 characters still takes a line of 80 and grows to 32,072; the next
    // line goes to the second. The first page never shrinks, so the order of the text is kept
    // across both.
    std::string& page = pages.first.size() < kFirstPageLimit ? pages.first : pages.second;
    page += line;
    page += kLineBreak;
  }
  return pages;
}

HelpContents ReadHelpFiles(const HelpFilePaths& paths) {
  HelpContents contents;
  try {
    contents.topics = TextLines(ReadTextFile(paths.index));
    contents.pages = SplitHelpPages(TextLines(ReadTextFile(paths.text)));
  } catch (const IoError&) {
    contents.failed = true;
  }
  return contents;
}

TopicPlace FindTopic(const HelpPages& pages, int page_shown, const std::string& topic) {
  const auto page_text = [&pages](int page) -> const std::string& {
    return page == 1 ? pages.first : pages.second;
  };
  TopicPlace place{page_shown, PositionIn(page_text(page_shown), topic)};
  if (place.position == 0) {
    // Stays switched even when the topic is missing there too, so the caller changes pages and
    // gets position 0.
    place.page = page_shown == 1 ? 2 : 1;
    place.position = PositionIn(page_text(place.page), topic);
  }
  return place;
}

}  // namespace qb
