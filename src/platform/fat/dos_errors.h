// The DOS error numbers the data drive reports, shared by the FAT layer (as IoError codes) and
// the disk services (as their error results).
#pragma once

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
