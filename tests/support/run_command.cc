#include "support/run_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <set>

namespace qb::testing {
namespace {

// Settings a user may keep for the peers, in their configuration files or the environment,
// that change what the peers write or print. mtools reads its environment after its files, so
// these values win over /etc/mtools.conf.
constexpr const char* kPinned[] = {
    // No ~/.mtoolsrc: one line there that this mtools does not know stops every command.
    "HOME=/nonexistent",
    "LC_ALL=C.UTF-8",       // long names and host file names in UTF-8, messages in English
    "MTOOLS_SKIP_CHECK=1",  // damaged and odd fixture images are read as they are
    "MTOOLS_FAT_COMPATIBILITY=0",
    "MTOOLS_LOWER_CASE=0",
    "MTOOLS_NO_VFAT=0",
    "MTOOLS_NAME_NUMERIC_TAIL=1",
    "MTOOLS_DOTTED_DIR=0",
    "MTOOLS_TWENTY_FOUR_HOUR_CLOCK=1",
    "MTOOLS_DATE_STRING=yyyy-mm-dd",
    "DEFAULT_CODEPAGE=850",
};
// Left out: mformat's layout knobs and mtools' debugging output (read from the environment
// only), a user's extra mtools file, zip's and unzip's default options, the message language.
constexpr const char* kRemoved[] = {
    "LANGUAGE",
    "MTOOLSRC",
    "MTOOLS_NFATS",
    "MTOOLS_DIR_LEN",
    "MTOOLS_USE_XDF",
    "MTOOLS_DEBUG_FAT",
    "MTOOLS_DEBUG_FAT_SUMMARY",
    "ZIPOPT",
    "ZIP",
    "UNZIP",
    "UNZIPOPT",
    "ZIPINFO",
    "ZIPINFOOPT",
};

std::string NameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// The test's environment with the peers' settings pinned.
std::vector<std::string> PeerEnvironment() {
  std::set<std::string> replaced(std::begin(kRemoved), std::end(kRemoved));
  for (const char* pinned : kPinned) replaced.insert(NameOf(pinned));
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string name = NameOf(*entry);
    // The program's own settings (drives, print command), for the runs of the program itself.
    if (!replaced.count(name) && name.rfind("QUILLBOX_", 0) != 0) env.emplace_back(*entry);
  }
  env.insert(env.end(), std::begin(kPinned), std::end(kPinned));
  return env;
}

}  // namespace

CommandResult Run(const std::vector<std::string>& argv, const std::string& dir,
                  const std::string& input) {
  CommandResult result;
  // Made before the fork: the child of a threaded test may not allocate.
  const std::vector<std::string> env = PeerEnvironment();
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out_pipe[2];
  int in_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(in_pipe) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(out_pipe[1], 2);
    close(in_pipe[0]);
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(out_pipe[1]);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  // Small inputs only: written before reading, which a pipe buffer holds.
  if (!input.empty()) {
    ssize_t ignored = write(in_pipe[1], input.data(), input.size());
    (void)ignored;
  }
  close(in_pipe[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out_pipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string RunOk(const std::vector<std::string>& argv, const std::string& dir) {
  CommandResult r = Run(argv, dir);
  std::string line;
  for (const std::string& a : argv) line += a + " ";
  EXPECT_EQ(r.status, 0) << line << "\n" << r.output;
  return r.output;
}

std::string QuillboxBinary() {
  return QB_BINARY;
}

}  // namespace qb::testing
