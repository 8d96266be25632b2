// The diskette of a catalogued disk, found by its label: whether the drive holds it, and a
// changer's way of putting it in (a changer knows the labels of the images in its folder).
#pragma once

#include <string>
#include <string_view>

#include "platform/fat/drive_registry.h"

namespace qb {

// Whether the diskette in `drive` ("A:") is labelled `disk_name` (trailing blanks left out). A
// label that cannot be read matches nothing, also not a blank name: any unlabelled diskette
// would do then.
bool DisketteLabelIs(fat::DriveRegistry& drives, std::string_view drive,
                     std::string_view disk_name);

// Before an operation reads the diskette of the disk `disk_name`: when the drive is a changer
// and does not hold that diskette, it puts in the first image (in name order) labelled so,
// if it has one. Any other drive, or a changer without such an image, stays as it is. True
// when the drive then holds a diskette of that label.
bool PutInDisketteOf(fat::DriveRegistry& drives, std::string_view drive,
                     std::string_view disk_name);

// For MESSAGE when a changer has no image of the disk: "No image of the folder of drive A: is
// labelled WORK1.".
std::string NoImageLabelledText(std::string_view drive, std::string_view disk_name);

}  // namespace qb
