#include "platform/host/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/host/binary_file.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int code) {
  throw IoError(what + " " + path + ": " + std::strerror(code), code);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A fresh hidden name beside `target`, different on every call.
std::string HiddenName(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
  return directory + "." + name + ".new-" + std::to_string(getpid()) + "-" +
         std::to_string(random() % 1000000000);
}

// Hidden names of `target` left by a run that was killed before it could remove them: the
// process that made each is gone. Only regular files of this user are removed, so nothing
// else of that shape is touched.
void RemoveStaleTemporaries(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string prefix =
      "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".new-";
  DIR* directory = ::opendir(DirectoryOf(target).c_str());
  if (directory == nullptr) return;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash ||
        dash > 9) {
      continue;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    if (pid == getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(directory);
}

// The name by which the kernel links an unnamed file into a directory.
std::string DescriptorPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

constexpr int kAttempts = 100;

// The file a new one replaces, held open across the rename so that it is dropped when this
// lets go of it, on a thread of its own: dropping a large file the system still holds in
// memory (the last report, just written) takes a while, and nothing need wait for it.
class ReplacedFile {
 public:
  explicit ReplacedFile(const std::string& path)
      : fd_(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
  ~ReplacedFile() {
    if (fd_ < 0) return;
    try {
      std::thread([fd = fd_] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
      ::close(fd_);
    }
  }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

 private:
  int fd_;
};

}  // namespace

NewFile::NewFile(std::string target, Naming naming) : target_(std::move(target)) {
  RemoveStaleTemporaries(target_);
  // An unnamed file needs /proc to be given its name later.
  if (naming == Naming::kUnnamedWhereSupported && ::access("/proc/self/fd", F_OK) == 0) {
    fd_ = ::open(DirectoryOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  }
  if (fd_ >= 0) return;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary_ = HiddenName(target_);
    fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  temporary_.clear();
  Fail("cannot create a file beside", target_, error);
}

NewFile::~NewFile() {
  EndWriteBack();
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void NewFile::WriteAt(int64_t position, const void* data, size_t size) {
  if (fd_ < 0) Fail("cannot write", target_, EBADF);
  if (position < 1 || static_cast<uint64_t>(position - 1) >
                          static_cast<uint64_t>(std::numeric_limits<off_t>::max()) - size) {
    Fail("bad position in", target_, EINVAL);
  }
  BeforeHostWrite(target_, WriteCall::kWrite);
  auto offset = static_cast<off_t>(position - 1);
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", target_, n < 0 ? errno : ENOSPC);
    bytes += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
}

void NewFile::KeepPermissionsOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) Fail("cannot read the permissions of", path, errno);
  if (::fchmod(fd_, st.st_mode & 0777) != 0) Fail("cannot set the permissions of", target_, errno);
}

void NewFile::StartWriteBack() {
  if (fd_ < 0 || writing_back_) return;
  EndWriteBack();
  writing_back_ = true;
  try {
    write_back_ = std::thread([this] {
      // The kernel tells a write-back failure once: it must not be lost to Commit.
      if (::fdatasync(fd_) != 0 && write_back_error_ == 0) write_back_error_ = errno;
      writing_back_ = false;
    });
  } catch (const std::system_error&) {
    writing_back_ = false;  // only a head start: Commit does it all
  }
}

void NewFile::EndWriteBack() {
  if (write_back_.joinable()) write_back_.join();
}

void NewFile::SetModificationTime(std::time_t when) {
  if (fd_ < 0) Fail("cannot write", target_, EBADF);
  BeforeHostWrite(target_, WriteCall::kWrite);
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (::futimens(fd_, times) != 0) Fail("cannot date", target_, errno);
}

void NewFile::Commit(bool replace_existing) {
  if (fd_ < 0) Fail("cannot write", target_, EBADF);
  EndWriteBack();
  if (write_back_error_ != 0) Fail("cannot write", target_, write_back_error_);
  BeforeHostWrite(target_, WriteCall::kSync);
  if (::fsync(fd_) != 0) Fail("cannot write", target_, errno);
  std::optional<ReplacedFile> replaced;
  if (replace_existing) replaced.emplace(target_);
  if (temporary_.empty()) {
    // Unnamed: linked straight under the target when nothing may be replaced, else under a
    // hidden name first, which a rename then moves over the target in one step.
    const std::string source = DescriptorPath(fd_);
    if (!replace_existing) {
      if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        Fail("cannot create", target_, errno);
      }
    } else {
      std::string hidden;
      int error = EEXIST;
      for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
        hidden = HiddenName(target_);
        error = ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0
                    ? 0
                    : errno;
      }
      if (error != 0) Fail("cannot create a file beside", target_, error);
      if (::rename(hidden.c_str(), target_.c_str()) != 0) {
        error = errno;
        ::unlink(hidden.c_str());
        Fail("cannot replace", target_, error);
      }
    }
  } else if (replace_existing) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("cannot replace", target_, errno);
    temporary_.clear();
  } else {
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) ==
        0) {
      temporary_.clear();
    } else if (errno != EINVAL && errno != ENOSYS) {
      Fail("cannot create", target_, errno);
    } else {
      // A file system that cannot refuse in a rename: a hard link refuses an existing name.
      if (::link(temporary_.c_str(), target_.c_str()) != 0) Fail("cannot create", target_, errno);
      ::unlink(temporary_.c_str());
      temporary_.clear();
    }
  }
  named_ = true;
  // The data were made durable before the name was given, so closing cannot lose them.
  ::close(std::exchange(fd_, -1));
  SyncFolderOf(target_);
}

}  // namespace qb
