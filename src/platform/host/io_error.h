// The one failure of file and device operations: thrown by the host and FAT layers, caught
// where an operation reports the failure in its own words.
#pragma once

#include <stdexcept>
#include <string>

namespace qb {

class IoError : public std::runtime_error {
 public:
  // `code` is errno for host files, or a DOS error number for the data drive.
  IoError(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace qb
