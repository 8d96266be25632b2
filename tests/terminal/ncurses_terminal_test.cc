// The real terminal refuses standard input that is not a terminal: there it would find input
// "ready" for ever and never read any.
#include "platform/terminal/ncurses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace qb::term {
namespace {

TEST(NcursesTerminalTest, RefusesStandardInputThatIsNotATerminal) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // In the child: no terminal anywhere, a known TERM.
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    setenv("TERM", "xterm", 1);
    alarm(10);
    try {
      NcursesTerminal terminal;
      _exit(1);  // taken: its event loop would spin
    } catch (const std::runtime_error&) {
      _exit(0);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace qb::term
