/*
 * Builds the function through which archive readers open files by name in one diskette directory,
 * turning error numbers into exceptions.
 */
#include "disk/diskette_archive_input.h"

#include "disk/diskette_files.h"
#include "disk/plain_name.h"
#include "platform/fat/dos_errors.h"

namespace qb {

archive::ArchiveOpener DisketteArchiveOpener(fat::DriveRegistry& drives, std::string directory) {
  // The opener owns its copy of the directory but merely refers to `drives`, which must outlive
  // it.
  return [&drives, directory = std::move(directory)](
             const std::string& name) -> std::unique_ptr<archive::ArchiveInput> {
    if (!IsPlainName(name)) throw fat::DosError("not a plain name: " + name, dos::kFileNotFound);
    std::unique_ptr<fat::FatFile> file;
    if (int error = OpenDisketteFile(drives, directory + name, file)) {
      throw fat::DosError("cannot open " + directory + name, error);
    }
    return std::make_unique<DisketteArchiveInput>(std::move(file));
  };
}

}  // namespace qb
