// The one failure of file and device operations, caught where an operation reports the
// failure in its own words. The host layer throws it for host files with the errno of the
// failed call; the FAT layer throws its subclass fat::DosError (platform/fat/dos_errors.h),
// which carries the data drive's DOS error number in a field of its own.
#pragma once

#include <stdexcept>
#include <string>

namespace qb {

class IoError : public std::runtime_error {
 public:
  IoError(const std::string& what, int error_number = 0)
      : std::runtime_error(what), error_number_(error_number) {}

  // The errno of the host call that failed; 0 when no host call failed (a damaged record, a
  // rule of the data drive).
  int error_number() const { return error_number_; }

 private:
  int error_number_;
};

}  // namespace qb
