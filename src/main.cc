// quillbox: the full-screen catalogue without arguments; inspection commands with them.
#include "app/command_line.h"

int main(int argc, char** argv) {
  return qb::RunCommandLine(argc, argv);
}
