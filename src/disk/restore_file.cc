#include "disk/restore_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "base/cp437.h"
#include "disk/diskette_files.h"
#include "disk/plain_name.h"
#include "platform/fat/fat_file.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

constexpr size_t kBlockSize = 2048;
constexpr char kCannotOpen[] = "Can't open source or target file.  Wrong disk?";

// The copy being written: a new file beside the target, renamed over it by Commit and removed
// when dropped without.
class PendingTarget {
 public:
  // False when no file can be created in the target's directory, or a folder holds the
  // target's name (the copy could never be renamed over it).
  bool Create(const std::string& target) {
    target_ = target;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = directory + "." + name + ".restore-" + std::to_string(getpid()) + "-" +
              std::to_string(attempt);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) return false;
    // A replaced file keeps its permissions, as it would when written over.
    if (exists && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
    return true;
  }

  void Write(const uint8_t* data, size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw IoError("cannot write " + path_, n < 0 ? errno : ENOSPC);
      data += n;
      size -= static_cast<size_t>(n);
    }
  }

  void Commit() {
    // The descriptor is closed whether or not the sync succeeds.
    const int fd = std::exchange(fd_, -1);
    const int sync_error = ::fsync(fd) == 0 ? 0 : errno;
    const int close_error = ::close(fd) == 0 ? 0 : errno;
    if (sync_error != 0 || close_error != 0) {
      throw IoError("cannot write " + path_, sync_error != 0 ? sync_error : close_error);
    }
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
      throw IoError("cannot replace " + target_, errno);
    }
    path_.clear();
  }

  ~PendingTarget() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
};

// The progress after `blocks` blocks of a file of `length` bytes: " 40% complete.".
std::string ProgressText(uint64_t blocks, uint64_t length) {
  const uint64_t percent = std::min<uint64_t>(kBlockSize * blocks * 100 / length, 100);
  return " " + std::to_string(percent) + "% complete.";
}

}  // namespace

std::string RestoreStatusText(std::string_view file_name, std::string_view path) {
  if (file_name.empty()) return "No file to restore.";
  if (path.empty()) return "Select path to restore to.";
  return "Ready to restore file.";
}

std::string RestoreTargetFile(const std::string& target_directory, const std::string& file_name) {
  const std::string host_name = Cp437ToUtf8(file_name);
  if (!target_directory.empty() && target_directory.back() == '/') {
    return target_directory + host_name;
  }
  return target_directory + "/" + host_name;
}

void RestoreFile(Session& session, Prompter& prompter, const RestoreRequest& request,
                 const RestoreStatus& status) {
  const std::string& name = request.file_name;
  if (name.empty()) return;
  // The target directory is the host's (UTF-8); the screen shows CP437.
  const std::string shown_directory = Utf8ToCp437(request.target_directory);
  const std::string question = "Proceed with restoring file:   " + name + kParagraphBreak +
                               std::string(10, ' ') + "on diskette:   " + request.disk_name +
                               kParagraphBreak + std::string(10, ' ') +
                               "to directory:   " + shown_directory;
  if (prompter.MessageBox(question, "Restore File?", Buttons::kOkCancel, Icon::kNone) !=
      Answer::kOk) {
    return;
  }
  prompter.SetBusy(true);
  status("Restoring the file.");

  // The name and directory come from the diskette: joined to paths only when plain.
  std::unique_ptr<fat::FatFile> source;
  PendingTarget target;
  if (!IsPlainName(name) || !IsPlainDirectoryPath(request.directory) ||
      OpenDisketteFile(session.drives, session.settings.data_drive + request.directory + name,
                       source) != 0 ||
      !target.Create(RestoreTargetFile(request.target_directory, name))) {
    prompter.Bell();
    status(kCannotOpen);
    prompter.SetBusy(false);
    return;
  }

  try {
    const uint64_t length = source->Size();
    uint8_t block[kBlockSize];
    uint64_t offset = 0;
    for (uint64_t blocks = 1; offset < length; ++blocks) {
      const size_t n = source->ReadAt(offset, block, kBlockSize);
      if (n == 0) throw IoError("the diskette file ends early", EIO);
      target.Write(block, n);
      offset += n;
      status(ProgressText(blocks, length));
      prompter.ProcessPendingEvents();
    }
    target.Commit();
  } catch (const IoError&) {
    prompter.Bell();
    prompter.SetMessage("Unable to restore " + name + " to path " + shown_directory +
                        ".  Probable disk full or disk error.");
    prompter.SetBusy(false);
    return;
  }
  prompter.SetMessage("File " + name + " restored to path " + shown_directory + " O.K.");
  status("Restore operation completed O.K.");
  prompter.SetBusy(false);
}

}  // namespace qb
