// Where each drive letter A..P finds its diskette: QUILLBOX_DRIVE_A .. QUILLBOX_DRIVE_P, else
// the mtools drive map ($MTOOLSRC, ~/.mtoolsrc, /etc/mtools.conf: drive x: file="..." with an
// optional offset=). A letter mapped nowhere is an invalid drive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qb::fat {

inline constexpr int kDriveCount = 16;  // A .. P

struct DriveSource {
  std::string path;      // an image file, a block device or a folder of images
  uint64_t offset = 0;   // where the FAT volume starts in the file
  std::string origin{};  // where the mapping was found: "QUILLBOX_DRIVE_A", an mtools file
  // The same drive: the same bytes, wherever the mapping was found.
  bool operator==(const DriveSource& other) const {
    return path == other.path && offset == other.offset;
  }
};

using DriveMap = std::array<std::optional<DriveSource>, kDriveCount>;

// 0 .. 15 for A .. P in either case; -1 for anything else.
int DriveIndex(char letter);

// Applies one mtools configuration text: a `drive x:` section replaces that drive's earlier
// description, `drive+ x:` and `+drive x:` add to it. Settings other than file= and offset=,
// and letters past P, are ignored. `origin` names the text's file for the drives it maps.
void ApplyMtoolsConfig(std::string_view text, DriveMap& map, const std::string& origin = "");

// The map of this process: the mtools files in mtools' order (/etc/mtools.conf, ~/.mtoolsrc,
// $MTOOLSRC), then every non-empty QUILLBOX_DRIVE_x over them. `getenv` is the environment.
using EnvLookup = std::function<const char*(const char*)>;
DriveMap LoadDriveMap(const EnvLookup& getenv);

}  // namespace qb::fat
