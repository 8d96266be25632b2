// The archive readers' input over a file of the data drive's diskette, and the opener the
// cataloguing walk hands to ReadArchiveNames for the directory it is in.
#pragma once

#include <memory>
#include <string>

#include "disk/archive/archive_input.h"
#include "disk/archive/archive_names.h"
#include "platform/fat/drive_registry.h"
#include "platform/fat/fat_file.h"

namespace qb {

class DisketteArchiveInput : public archive::ArchiveInput {
 public:
  explicit DisketteArchiveInput(std::unique_ptr<fat::FatFile> file) : file_(std::move(file)) {}

  uint64_t Size() const override { return file_->Size(); }
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override {
    return file_->ReadAt(offset, buffer, count);
  }

 private:
  std::unique_ptr<fat::FatFile> file_;
};

// Opens plain names in `directory` ("A:\" or "A:\GAMES\"). A name that is not plain (it could
// reach another file) or a file that cannot be opened throws fat::DosError.
archive::ArchiveOpener DisketteArchiveOpener(fat::DriveRegistry& drives, std::string directory);

}  // namespace qb
