// The DOS error numbers the data drive reports, and DosError, the failure of the FAT layer that
// carries one. The disk services return the same numbers as their results.
#pragma once

#include <string>

#include "platform/host/io_error.h"

namespace qb::dos {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;  // read-only file, directory, label; directory full
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNoMoreFiles = 18;  // end of a search; no volume label
inline constexpr int kWriteProtected = 19;
inline constexpr int kDriveNotReady = 21;  // missing image, empty changer, no medium
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;  // not a FAT volume, damaged structures

}  // namespace qb::dos

namespace qb::fat {

// An IoError of the data drive. Being an IoError, it is caught wherever file failures are;
// callers that answer with a DOS error number take dos_error(). error_number() keeps the errno
// of the image or device call behind it, when there was one.
class DosError : public IoError {
 public:
  DosError(const std::string& what, int dos_error, int error_number = 0)
      : IoError(what, error_number), dos_error_(dos_error) {}

  int dos_error() const { return dos_error_; }

 private:
  int dos_error_;
};

}  // namespace qb::fat
