/*
 * Turns the shell's arguments into one command call and its result into the exit status. Without
 * arguments RunCommandLine starts the full-screen program; otherwise RunCommand matches the
 * command word and argument count, and option parsers check the rest before a command runs. A
 * parser signals wrong arguments with -1 or an empty optional, which falls through to the usage
 * text on stderr and status 2. The status from RunCommand then passes through Finished, which
 * flushes stdout and can turn it into 1.
 */
#include "app/command_line.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/inspect_commands.h"
#include "app/report_command.h"
#include "app/run_program.h"
#include "app/search_commands.h"

namespace qb {
namespace {

constexpr char kUsage[] =
    "Usage: quillbox                      start the full-screen catalogue\n"
    "       quillbox info DB              figures of a database\n"
    "       quillbox disks DB             one line per catalogued diskette\n"
    "       quillbox files DB DISKNAME    one line per file of a diskette\n"
    "       quillbox search DB --name TEXT|--comment TEXT|--disk TEXT [--files]\n"
    "                                     the disks (or their files) a search finds\n"
    "       quillbox duplicates DB [--names|--files] [--all]\n"
    "                                     the disks (names, files) with duplicated names\n"
    "       quillbox report DB [--type N] [--lines N] [--screen]\n"
    "                                     the report file's text (type 1..5, printlines per\n"
    "                                     page 7..32767), or the screen report's lines\n"
    "       quillbox --help | --version\n";

// A command's status once its output is out: output that could not be written (a full disk)
// makes a script's success a failure.
int Finished(int status) {
  // An earlier write may already have failed and left only the stream's error flag. The flush can
  // then succeed, and with errno cleared first the message gives no reason instead of a stale one.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // Saved before fprintf, which may change errno itself.
    const int code = errno;
    std::fprintf(stderr, "quillbox: cannot write the output%s%s\n", code != 0 ? ": " : "",
                 code != 0 ? std::strerror(code) : "");
    return 1;
  }
  return status;
}

// `search DB --name TEXT [--files]`, the options in any order; -1 for wrong arguments.
int RunSearch(const std::vector<std::string>& args) {
  std::optional<Search> search;
  std::string text;
  SearchListing listing = SearchListing::kDisks;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--files" && listing == SearchListing::kDisks) {
      listing = SearchListing::kFiles;
      continue;
    }
    // An unknown word, or a second --files, also becomes kDiskName here; the check below rejects
    // it before `kind` is used.
    const Search kind = option == "--name"      ? Search::kFileName
                        : option == "--comment" ? Search::kComment
                                                : Search::kDiskName;
    if (search || i + 1 >= args.size() ||
        (option != "--name" && option != "--comment" && option != "--disk")) {
      return -1;
    }
    search = kind;
    // The word after the option is taken as it stands, so `--name --files` searches for the text
    // "--files".
    text = args[++i];
  }
  // An empty text, as from `--name ""`, counts as wrong arguments, and so does --files without a
  // search.
  if (!search || text.empty()) return -1;
  return SearchCommand(args[0], *search, text, listing);
}

// `duplicates DB [--names|--files] [--all]`; -1 for wrong arguments.
int RunDuplicates(const std::vector<std::string>& args) {
  SearchListing listing = SearchListing::kDisks;
  bool all = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--all" && !all) {
      all = true;
    } else if ((option == "--names" || option == "--files") && listing == SearchListing::kDisks) {
      // A listing other than kDisks means the choice was already made, so --names and --files
      // exclude each other and neither may be repeated.
      listing = option == "--names" ? SearchListing::kNames : SearchListing::kFiles;
    } else {
      return -1;
    }
  }
  return DuplicatesCommand(args[0], listing, all);
}

// A whole decimal number within `low`..`high`.
std::optional<int> NumberIn(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. A number
  // too large for int arrives as an error, and an empty text, a leading space or a plus sign does
  // too.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// `report DB [--type N] [--lines N] [--screen]`, the options in any order, each once.
std::optional<ReportOptions> ParseReport(const std::vector<std::string>& args) {
  ReportOptions options;
  options.database_path = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--screen" && !options.screen) {
      options.screen = true;
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    // An unset optional doubles as "not seen yet": a second --type fails this test and the next
    // one and ends in the final else. A value out of range, such as `--type 6`, is refused at once
    // and does not fall back to a default.
    if (option == "--type" && !options.type) {
      options.type = NumberIn(args[++i], 1, 5);
      if (!options.type) return std::nullopt;
    } else if (option == "--lines" && !options.lines) {
      options.lines = NumberIn(args[++i], 7, 32767);
      if (!options.lines) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

int RunCommand(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quillbox %s\n", QB_VERSION_TEXT);
    return 0;
  }
  // Also covers an argc of 0, where the empty command matches nothing and ends in the usage text.
  const std::string command = argc >= 2 ? argv[1] : "";
  if (argc == 3 && command == "info") return InspectInfo(argv[2]);
  if (argc == 3 && command == "disks") return InspectDisks(argv[2]);
  if (argc == 4 && command == "files") return InspectFiles(argv[2], argv[3]);
  if (argc >= 3 && (command == "search" || command == "duplicates")) {
    // Dropping the program name and the command leaves the database path in args[0]. The parsers
    // read it unchecked, so the argc >= 3 test must come first. `quillbox search DB --name A`
    // gives {DB, --name, A}.
    const std::vector<std::string> args(argv + 2, argv + argc);
    const int status = command == "search" ? RunSearch(args) : RunDuplicates(args);
    // Only a negative status means wrong arguments; 0 and above is the command's own result and is
    // returned unchanged.
    if (status >= 0) return status;
  }
  if (argc >= 3 && command == "report") {
    const std::optional<ReportOptions> options =
        ParseReport(std::vector<std::string>(argv + 2, argv + argc));
    if (options) return ReportCommand(*options);
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG and is reported as any
  // failed write, rather than the signal killing the program with the terminal left raw.
  std::signal(SIGXFSZ, SIG_IGN);
  // The full-screen program's status is returned directly, without the output check of Finished.
  if (argc == 1) return RunProgram();
  return Finished(RunCommand(argc, argv));
}

}  // namespace qb
