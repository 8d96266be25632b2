/*
 * Starts the user's shell as a child process and blocks until it ends. The child's exit status is
 * not looked at: the result tells only whether it was started.
 */
#include "ui/dos_shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace qb {

std::string ShellPath() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

bool RunShell(const std::string& shell) {
  std::fputs("\nType exit to return to Quillbox.\n", stdout);
  std::fflush(stdout);
  // argv wants writable characters, hence a copy of the constant string.
  std::string arg0 = shell;
  char* argv[] = {arg0.data(), nullptr};
  // The shell gets the default action for the signal the program ignores (an ignored signal
  // stays ignored across exec).
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, shell.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return false;
  int status = 0;
  // A signal can interrupt the wait while the shell still runs, so EINTR waits again; any other
  // error ends the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace qb
