// The check after a failed or interrupted write: the database file still opens, with every
// disk and comment readable.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "database/disk_block.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"

namespace qb::testing {

// A fresh open of `path` succeeds and every disk in use loads with every comment it points at.
inline ::testing::AssertionResult EveryDiskReadable(const std::string& path) {
  Database fresh;
  if (ReadDatabase(path, BinaryFile::Mode::kReadOnly, fresh) != ReadOutcome::kOpened) {
    return ::testing::AssertionFailure() << "the database does not open";
  }
  for (int slot : fresh.in_use_order) {
    try {
      for (const FileRecord& file : LoadDisk(fresh, slot).files) {
        ReadComment(fresh, file.comment_position);
      }
    } catch (const IoError& error) {
      return ::testing::AssertionFailure() << "slot " << slot << ": " << error.what();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qb::testing
