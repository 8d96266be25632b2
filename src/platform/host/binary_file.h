// A host file opened for random access by 1-based byte position, the way the database file is
// used: every read and write names its position, and one call moves one whole block of bytes.
// Every failure, a short read included, throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class BinaryFile {
 public:
  enum class Mode {
    kReadOnly,
    kReadWrite,  // the file must exist
    kCreate,     // read and write; created when missing, emptied when present
  };

  // A closed file; Open gives an open one.
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  static BinaryFile Open(const std::string& path, Mode mode);

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Exactly `size` bytes from `position` (1-based) on; a read past the end is an IoError.
  void ReadAt(int64_t position, void* data, size_t size) const;
  std::vector<uint8_t> ReadAt(int64_t position, size_t size) const;

  // `size` bytes written from `position` on, the file growing as needed.
  void WriteAt(int64_t position, const void* data, size_t size);
  void WriteAt(int64_t position, const std::vector<uint8_t>& bytes) {
    WriteAt(position, bytes.data(), bytes.size());
  }

  // The file length in bytes (LOF); position Length() + 1 is the first byte after the end.
  int64_t Length() const;
  void Truncate(int64_t length);

  // Makes the bytes written so far durable (before a rename puts the file in place).
  void Sync();

  // Closes the file; a failure to close (a write the system could not finish) is an IoError.
  // Closing a closed file does nothing. The destructor closes silently.
  void Close();

 private:
  BinaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void RequireOpen() const;

  int fd_ = -1;
  std::string path_;
};

// For tests of what a failed or interrupted write leaves behind: when set, called before
// every WriteAt, Truncate and Sync of any BinaryFile or NewFile with the file's path and the
// call; it may throw IoError to make that call fail before it changes anything. The program
// never sets one.
enum class WriteCall { kWrite, kTruncate, kSync };
using WriteFaultHook = void (*)(const std::string& path, WriteCall call);
void SetWriteFaultHook(WriteFaultHook hook);
// Calls the hook, if one is set: every host file writer does before each write.
void BeforeHostWrite(const std::string& path, WriteCall call);

// Renames `from` to `to`. Without `replace_existing` an existing `to` makes it fail (EEXIST),
// as a DOS rename does. Throws IoError.
void RenameFile(const std::string& from, const std::string& to, bool replace_existing);

// Makes the folder holding `path` durable: after a rename, so that a power loss keeps the new
// name. Throws IoError.
void SyncFolderOf(const std::string& path);

// Deletes the file; false when that fails (callers that clean up ignore it).
bool RemoveFile(const std::string& path);

// Whether a file (or anything else) exists under that name.
bool FileExists(const std::string& path);

// Whether the two names reach the same existing file (one file under two names counts).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace qb
