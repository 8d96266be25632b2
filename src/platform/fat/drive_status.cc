/*
 * Puts a drive's failure into words by trying it: DriveProblemText looks up the mapping, handles
 * an unmapped letter and an empty changer itself, and otherwise mounts the drive for reading. A
 * DosError from that mount goes to MountFailureText, which returns only a predicate, without
 * subject or full stop, so that it fits both an image in a folder and a directly mapped path.
 */
#include "platform/fat/drive_status.h"

#include <cerrno>
#include <cstring>

namespace qb::fat {
namespace {

std::string DriveName(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return std::string(1, upper) + ":";
}

// "/dev/fd0 (in /etc/mtools.conf)", "/x/box (QUILLBOX_DRIVE_A)".
std::string Mapping(const DriveSource& source) {
  if (source.origin.empty()) return source.path;
  // A slash in the origin marks it as a file's path; without one it is shown as a variable's name.
  const bool variable = source.origin.find('/') == std::string::npos;
  return source.path + (variable ? " (" : " (in ") + source.origin + ")";
}

}  // namespace

std::string MountFailureText(const DosError& error) {
  // An error number of 0 means no system call was behind the failure, so the text then rests on
  // the DOS error alone.
  const int code = error.error_number();
  switch (error.dos_error()) {
    case dos::kDriveNotReady:
      if (code == ENOENT || code == ENOTDIR) return "does not exist";
      if (code == ENOMEDIUM) return "holds no diskette";
      if (code == ENXIO || code == ENODEV) return "is a device that is not there";
      if (code != 0) return std::string("cannot be opened: ") + std::strerror(code);
      return "is neither a diskette image nor a drive";
    case dos::kGeneralFailure:
      if (code != 0) return std::string("cannot be opened: ") + std::strerror(code);
      return "holds no FAT12 or FAT16 volume";
    case dos::kReadFault:
      return std::string("cannot be read") +
             (code != 0 ? ": " + std::string(std::strerror(code)) : "");
    default:
      return "cannot be read: " + std::string(error.what());
  }
}

std::string DriveProblemText(DriveRegistry& drives, char letter) {
  const std::string drive = DriveName(letter);
  const std::optional<DriveSource> source = drives.Source(letter);
  if (!source) {
    return "Drive " + drive + " is not mapped to a diskette: set QUILLBOX_DRIVE_" +
           drive.substr(0, 1) + " or give it a drive line in the mtools map.";
  }
  const std::string loaded = drives.LoadedImage(letter);
  // This has to come before the mount: an empty changer also fails as not ready with no errno,
  // which MountFailureText would describe as neither an image nor a drive.
  if (drives.IsChanger(letter) && loaded.empty()) {
    const int images = drives.ChangerImageCount(letter);
    const std::string start = "Drive " + drive + " is the folder of images " + Mapping(*source);
    if (images == 0) return start + ", which holds no images (.img .ima .dsk .vfd .flp).";
    return start + ", and none of its " + std::to_string(images) +
           (images == 1 ? " image" : " images") +
           " is in the drive: OK at the next prompt puts "
           "in the first.";
  }
  try {
    // Only success or failure matters here; the volume is discarded at once.
    drives.Mount(letter, false);
    return "";
  } catch (const DosError& error) {
    if (drives.IsChanger(letter)) {
      return "Drive " + drive + " is the folder of images " + Mapping(*source) + "; its image " +
             loaded + " " + MountFailureText(error) + ".";
    }
    return "Drive " + drive + " is mapped to " + Mapping(*source) + ", which " +
           MountFailureText(error) + ".";
  }
}

}  // namespace qb::fat
