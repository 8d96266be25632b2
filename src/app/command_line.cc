#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/run_program.h"
#include "app/shell_commands.h"

namespace qb {
namespace {

// Where the usage list puts each command's summary; a longer synopsis puts it below.
constexpr size_t kSummaryColumn = 37;
constexpr char kUsageIndent[] = "       ";

constexpr char kAbout[] =
    "\n"
    "Without arguments Quillbox runs full-screen in the terminal on the database that\n"
    "quillbxd.cfg in the current directory names (SAMPLE.QBW without it); F10 or Alt opens\n"
    "the menus, and Alt+F then X (File, Exit) leaves it.\n"
    "\n"
    "Drives A: to P: each read an image file, a block device (a USB floppy drive) or a\n"
    "folder of images (one diskette after the other, in name order), as given by\n"
    "QUILLBOX_DRIVE_A .. QUILLBOX_DRIVE_P, else by the mtools drive map in /etc/mtools.conf,\n"
    "~/.mtoolsrc and $MTOOLSRC (drive a: file=\"/path/to/image\").\n"
    "Printed reports go to the standard input of QUILLBOX_PRINT_COMMAND (default lp).\n"
    "\n"
    "The commands open the database read-only unless they change it, and print UTF-8. An\n"
    "error goes to standard error with status 1; wrong arguments give this usage and\n"
    "status 2.\n";

std::string UsageLine(const std::string& left, const std::string& summary) {
  std::string line = kUsageIndent + left;
  if (line.size() + 1 > kSummaryColumn) line += "\n" + std::string(kSummaryColumn, ' ');
  line.resize(std::max(line.size(), kSummaryColumn), ' ');
  return line + summary + "\n";
}

std::string Usage() {
  std::string usage = UsageLine("quillbox", "start the full-screen catalogue");
  usage.replace(0, 7, "Usage: ");
  for (const ShellCommand& command : ShellCommands()) {
    usage += UsageLine(std::string("quillbox ") + command.name + " " + command.synopsis,
                       command.summary);
  }
  usage += UsageLine("quillbox help COMMAND", "one command in detail (or COMMAND --help)");
  usage += std::string(kUsageIndent) + "quillbox --help | --version\n";
  return usage;
}

const ShellCommand* FindCommand(const std::string& name) {
  for (const ShellCommand& command : ShellCommands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

std::string CommandHelp(const ShellCommand& command) {
  return std::string("Usage: quillbox ") + command.name + " " + command.synopsis + "\n" +
         command.summary + "\n\n" + command.details;
}

// The help a parser level shows: the command's own page, or the whole usage.
std::string HelpOf(const CLI::App* level) {
  const ShellCommand* command = level->get_parent() ? FindCommand(level->get_name()) : nullptr;
  return command ? CommandHelp(*command) : Usage() + kAbout;
}

int WrongArguments(const std::string& reason) {
  std::fputs(Usage().c_str(), stderr);
  if (!reason.empty()) std::fprintf(stderr, "\nquillbox: %s\n", reason.c_str());
  return kWrongArguments;
}

// A command's status once its output is out: output that could not be written (a full disk)
// makes a script's success a failure.
int Finished(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int code = errno;
    std::fprintf(stderr, "quillbox: cannot write the output%s%s\n", code != 0 ? ": " : "",
                 code != 0 ? std::strerror(code) : "");
    return 1;
  }
  return status;
}

int RunCommand(int argc, char** argv) {
  CLI::App shell("", "quillbox");
  shell.formatter_fn(
      [](const CLI::App* level, const std::string&, CLI::AppFormatMode) { return HelpOf(level); });
  shell.require_subcommand(0, 1);
  bool version = false;
  shell.add_flag("--version", version);

  std::vector<std::pair<CLI::App*, ShellRun>> runs;
  for (const ShellCommand& command : ShellCommands()) {
    CLI::App* level = shell.add_subcommand(command.name, command.summary);
    runs.emplace_back(level, command.define(*level));
  }
  std::string topic;
  CLI::App* help = shell.add_subcommand("help", "one command in detail");
  help->add_option("COMMAND", topic);

  try {
    shell.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(shell.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    return WrongArguments(e.what());
  }

  if (version) {
    if (!shell.get_subcommands().empty()) return WrongArguments("--version takes no command");
    std::printf("quillbox %s\n", QB_VERSION_TEXT);
    return 0;
  }
  if (help->parsed()) {
    if (topic.empty()) {
      std::fputs((Usage() + kAbout).c_str(), stdout);
      return 0;
    }
    const ShellCommand* command = FindCommand(topic);
    if (command == nullptr) return WrongArguments("no command " + topic);
    std::fputs(CommandHelp(*command).c_str(), stdout);
    return 0;
  }
  for (const auto& [level, run] : runs) {
    if (!level->parsed()) continue;
    const int status = run();
    return status == kWrongArguments ? WrongArguments("") : status;
  }
  return WrongArguments("no command given");
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG and is reported as any
  // failed write, rather than the signal killing the program with the terminal left raw.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc == 1) return RunProgram();
  return Finished(RunCommand(argc, argv));
}

}  // namespace qb
