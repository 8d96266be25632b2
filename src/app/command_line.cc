#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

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
  if (argc == 1) {
    std::fputs("quillbox: the full-screen catalogue is not in this build yet.\n", stderr);
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace qb
