// Running a check where permission bits apply: as root they stop nothing, so a test of an
// unreadable file or directory runs its check in a child that has become the user nobody.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace qb::testing {

// `check` returns true when it saw what it expected. Under root the scratch folder `dir` is
// opened to others first, so that the child is stopped by the entry under test and not by
// the folder around it.
inline bool HeldByPermissions(const std::string& dir, const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  if (chmod(dir.c_str(), 0755) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    const bool ok =
        setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && check();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qb::testing
