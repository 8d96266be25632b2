#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/inspect_commands.h"
#include "app/run_program.h"

namespace qb {
namespace {

constexpr char kUsage[] =
    "Usage: quillbox                      start the full-screen catalogue\n"
    "       quillbox info DB              figures of a database\n"
    "       quillbox disks DB             one line per catalogued diskette\n"
    "       quillbox files DB DISKNAME    one line per file of a diskette\n"
    "       quillbox --help | --version\n";

}  // namespace

int RunCommandLine(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quillbox %s\n", QB_VERSION_TEXT);
    return 0;
  }
  const std::string command = argc >= 2 ? argv[1] : "";
  if (argc == 3 && command == "info") return InspectInfo(argv[2]);
  if (argc == 3 && command == "disks") return InspectDisks(argv[2]);
  if (argc == 4 && command == "files") return InspectFiles(argv[2], argv[3]);
  if (argc == 1) return RunProgram();
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace qb
