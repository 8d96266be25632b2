// Running the peer tools a benchmark measures against or makes its images with (mkfs.fat,
// mcopy, mdir), their output thrown away.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qb::bench {

// Call first in main: the peers without the user's mtools settings. A line of ~/.mtoolsrc
// this mtools does not know would stop every command, and mformat's environment knobs
// (number of FATs, root directory size) would change the images measured.
inline void PreparePeerTools() {
  setenv("HOME", "/nonexistent", 1);
  unsetenv("MTOOLSRC");
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  for (const char* knob : {"MTOOLS_NFATS", "MTOOLS_DIR_LEN", "MTOOLS_USE_XDF"}) unsetenv(knob);
}

// The program's exit status; -1 when it could not start or did not exit.
inline int Spawn(const std::vector<std::string>& argv, const std::string& dir = "") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spawn, and the benchmark ends when the program fails.
inline void Must(const std::vector<std::string>& argv, const std::string& dir = "") {
  if (Spawn(argv, dir) != 0) {
    std::fprintf(stderr, "failed: %s\n", argv[0].c_str());
    std::exit(1);
  }
}

}  // namespace qb::bench
