/*
 * Judges which diskette is in a drive by comparing its volume label with a disk name, both
 * right-trimmed, and on a changer uses that same comparison to pick the image to put in.
 */
#include "disk/catalogued_diskette.h"

#include <string>

#include "base/text.h"
#include "database/records.h"
#include "disk/disk_services.h"

namespace qb {

bool DisketteLabelIs(fat::DriveRegistry& drives, std::string_view drive,
                     std::string_view disk_name) {
  // ReadVolumeLabel overwrites just as many characters as the label has, so the buffer starts
  // blank: "WORK1" keeps blanks behind it, which TrimRight removes.
  std::string label(kDiskNameWidth, ' ');
  int length = 0;
  if (ReadVolumeLabel(drives, drive, label, length) != 0) return false;
  return TrimRight(label) == TrimRight(disk_name);
}

bool PutInDisketteOf(fat::DriveRegistry& drives, std::string_view drive,
                     std::string_view disk_name) {
  if (DisketteLabelIs(drives, drive, disk_name)) return true;
  if (drive.empty() || !drives.IsChanger(drive[0])) return false;
  return drives.PutInImageWhere(drive[0],
                                [&] { return DisketteLabelIs(drives, drive, disk_name); });
}

std::string NoImageLabelledText(std::string_view drive, std::string_view disk_name) {
  return "No image of the folder of drive " + std::string(drive) + " is labelled " +
         std::string(TrimRight(disk_name)) + ".";
}

}  // namespace qb
