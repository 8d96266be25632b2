/*
 * Runs a shell command and feeds it through a pipe. The constructor spawns the child and keeps
 * only the write end, Write fills it, and Finish closes it so the child sees end of input, then
 * collects the exit status. The destructor does the same for an unfinished pipe but ignores the
 * status.
 */
#include "platform/host/pipe_to_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/host/io_error.h"

extern char** environ;

namespace qb {
namespace {

// SIGPIPE held back for one write: a command that stopped reading gives EPIPE, not the end
// of the program. A SIGPIPE raised meanwhile is taken before the mask is put back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    // When the caller had SIGPIPE blocked already, a pending one is left for the caller to handle.
    if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&saved_, SIGPIPE) != 1) {
      const timespec zero{};
      sigtimedwait(&pipe_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t saved_{};
};

}  // namespace

PipeToProcess::PipeToProcess(const std::string& command) : command_(command) {
  int ends[2];
  // With O_CLOEXEC the child does not inherit the write end, which would keep its own input from
  // ever ending; the dup2 copy on standard input stays open.
  if (pipe2(ends, O_CLOEXEC) != 0) throw IoError("cannot make a pipe for " + command, errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string line = command;
  char* argv[] = {sh, dash_c, line.data(), nullptr};
  const int failed = posix_spawn(&pid_, sh, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  // posix_spawn returns the error number instead of setting errno. The destructor does not run
  // after a throwing constructor, so the write end is closed here.
  if (failed != 0) {
    close(ends[1]);
    pid_ = -1;
    throw IoError("cannot start " + command, failed);
  }
  fd_ = ends[1];
}

PipeToProcess::~PipeToProcess() {
  // Closing must come before Wait: a child still reading its input would otherwise never exit.
  if (fd_ >= 0) close(fd_);
  if (pid_ > 0) Wait();
}

void PipeToProcess::Write(const void* data, size_t size) {
  SigpipeHeld held;
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd_, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw IoError("cannot write to " + command_, n < 0 ? errno : EIO);
    at += n;
    size -= static_cast<size_t>(n);
  }
}

int PipeToProcess::Wait() {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  // Marks the child as collected, so the destructor does not wait again when Finish throws.
  pid_ = -1;
  return done < 0 ? -1 : status;
}

void PipeToProcess::Finish() {
  close(fd_);
  fd_ = -1;
  const int status = Wait();
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw IoError(command_ + " did not complete", EIO);
  }
}

}  // namespace qb
