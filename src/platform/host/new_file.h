// A new host file that takes its name only once it is complete, so that neither a failure nor
// a kill leaves a half-written file or a stray temporary beside the user's files. It is
// created in its target's directory without a name (O_TMPFILE) where the file system allows
// that, else exclusively under a fresh hidden name (never through an existing name or link),
// with the ordinary permissions of a new file (0666 less the umask, no set-id bits). A hidden
// name left by a killed run is recognised by the next file made for the same target, and
// removed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace qb {

class NewFile {
 public:
  enum class Naming {
    kUnnamedWhereSupported,
    kHiddenName,  // what a file system without unnamed files gets (for tests)
  };

  // Throws IoError when no file can be created in the directory of `target`.
  explicit NewFile(std::string target, Naming naming = Naming::kUnnamedWhereSupported);
  // Without Commit the file is dropped: closed, and its temporary name (if any) removed.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // `size` bytes written from `position` (1-based) on. Throws IoError.
  void WriteAt(int64_t position, const void* data, size_t size);
  void WriteAt(int64_t position, const std::vector<uint8_t>& bytes) {
    WriteAt(position, bytes.data(), bytes.size());
  }

  // Gives the file the permission bits (not the set-id bits) of the file at `path`: a file
  // written in place of another keeps who may read and write it. Throws IoError.
  void KeepPermissionsOf(const std::string& path);

  // Starts making what has been written so far durable, on a thread of its own, so that a
  // large file's Commit has little left to wait for; does nothing while the last one still
  // runs. Its failure shows at Commit.
  void StartWriteBack();

  // Dates the file `when` (modification and access time), as a copy that keeps the source's
  // date. Throws IoError.
  void SetModificationTime(std::time_t when);

  // Makes the contents durable and gives the file the target's name. With `replace_existing`
  // whatever holds that name is replaced in one step (a symbolic link is replaced, not
  // followed); without, an existing name makes it fail (EEXIST). Throws IoError, and the
  // target is then as it was; except when only the folder could not be made durable after the
  // name was given (the file is then in place, but a power loss may still undo the name).
  void Commit(bool replace_existing);

  const std::string& target() const { return target_; }
  // Whether Commit gave the file the target's name: true even when Commit then failed to make
  // the folder durable, so a caller can tell "nothing replaced" from "replaced".
  bool named() const { return named_; }

 private:
  void EndWriteBack();

  std::string target_;
  std::string temporary_;  // the hidden name when the file was created with one
  int fd_ = -1;
  bool named_ = false;
  std::thread write_back_;
  std::atomic<bool> writing_back_{false};
  std::atomic<int> write_back_error_{0};
};

}  // namespace qb
