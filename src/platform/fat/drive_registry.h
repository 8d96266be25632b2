// The drive letters A..P of one session: what each holds (an image file, a block device, or
// the image a folder of images has loaded as a changer) and each drive's current directory.
// It is a plain member of the Session; nothing is read until a drive is first used.
#pragma once

#include <sys/stat.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fat/drive_map.h"
#include "platform/fat/fat_volume.h"

namespace qb::fat {

// The image files of a changer's folder (.img .ima .dsk .vfd .flp, any case; regular files or
// links to them) in name order, as the changer takes them; none when the folder cannot be read.
std::vector<std::string> ChangerImages(const std::string& folder);

// Whether `path` is a folder, so a changer rather than an image or a device.
bool IsFolder(const std::string& path);

class DriveRegistry {
 public:
  // Uses `map` instead of the one of the environment (tests, a command line); every drive is
  // emptied and back at its root.
  void UseMap(const DriveMap& map);
  // Maps one letter (A..P), emptying that drive.
  void Map(char letter, const DriveSource& source);

  // The user confirmed a prompt to put a diskette into `drive` ("A:" or "A"). A changer takes
  // the next image of its folder in name order: the first when it is empty, none after the
  // last. Other drives hold what they hold. The drive's current directory goes back to the root
  // when the diskette changes.
  void DiskettePlaced(std::string_view drive);

  // A changer puts in, one after the other in name order, the images of its folder until
  // `wanted` holds for the one in the drive, and keeps that one: true. When none is wanted it
  // holds again what it held, at the same current directory: false. A drive that is no
  // changer is left as it is (false).
  bool PutInImageWhere(char letter, const std::function<bool()>& wanted);

  // Whether the letter is mapped to a folder of images, and how many images that holds.
  bool IsChanger(char letter);
  int ChangerImageCount(char letter);
  // What the letter is mapped to, and where that mapping was found; none when unmapped.
  std::optional<DriveSource> Source(char letter);

  // Mounts the diskette in the drive, for reading only unless `for_writing`. Throws DosError: 15
  // for a letter with nothing mapped, 21 for a missing image or an empty changer, 19 for a
  // write to a read-only image or device, 31 for what is no FAT volume.
  std::unique_ptr<FatVolume> Mount(char letter, bool for_writing);

  bool IsMapped(char letter);
  // The file the drive reads now: the image or device, or the changer's loaded image; "" when
  // the drive is empty or unmapped.
  std::string LoadedImage(char letter);

  // The drive's current directory without drive and leading backslash ("" for the root,
  // "GAMES\SAVE"); the root for a letter past P.
  const std::string& CurrentDirectory(char letter) const;
  void SetCurrentDirectory(char letter, std::string directory);

 private:
  // A changer folder's images as last listed, with what identified the folder then.
  struct Listing {
    bool trusted = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    std::vector<std::string> images;
  };
  // The image last mounted for reading, with what identified the file then: the searches of
  // one diskette each mount it, and the image is read once for all of them.
  struct Mounted {
    std::string path;
    uint64_t offset = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    std::unique_ptr<FatVolume> volume;
  };
  struct Drive {
    std::optional<DriveSource> source;
    std::string loaded;  // changer: the loaded image's name in the folder, "" when empty
    std::string current_directory;
    Listing listing;
    Mounted mounted;
  };
  Drive* Find(char letter);
  // What a mapped drive reads: the image or device, or the changer's loaded image ("" empty).
  static std::string LoadedPath(const Drive& drive, bool changer);
  // The images of the changer's folder, listed again only when the folder has changed.
  const std::vector<std::string>& ImagesOf(Drive& drive);

  bool map_loaded_ = false;
  std::array<Drive, kDriveCount> drives_{};
};

}  // namespace qb::fat
