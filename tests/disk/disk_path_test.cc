#include "disk/disk_path.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fat/dos_errors.h"

namespace qb {
namespace {

// Only the data drive's own failures carry a DOS number; a host failure whose errno happens to
// be one (ENOENT is 2, as "file not found" is) is a general failure, not a missing file.
TEST(DosErrorOf, OnlyADosErrorGivesItsNumber) {
  EXPECT_EQ(DosErrorOf(fat::DosError("write-protected", dos::kWriteProtected, EROFS)),
            dos::kWriteProtected);
  EXPECT_EQ(DosErrorOf(fat::DosError("invalid drive", dos::kInvalidDrive)), dos::kInvalidDrive);
  EXPECT_EQ(DosErrorOf(IoError("cannot open x", ENOENT)), dos::kGeneralFailure);
  EXPECT_EQ(DosErrorOf(IoError("damaged")), dos::kGeneralFailure);
}

}  // namespace
}  // namespace qb
