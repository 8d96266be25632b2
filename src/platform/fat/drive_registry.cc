/*
 * Keeps the state of each drive letter and turns it into a mounted volume. Nearly every method
 * reaches its drive through Find, which loads the environment's map on first use. For a folder of
 * images, DiskettePlaced or PutInImageWhere chooses the loaded name, and Mount joins it to the
 * folder's path. Two caches, the folder listing and the last volume mounted for reading, are
 * reused only while the file system's identity and times for the folder or image stay the same.
 */
#include "platform/fat/drive_registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/fat/dos_errors.h"
#include "platform/host/directory_listing.h"
#include "platform/host/io_error.h"

namespace qb::fat {
namespace {

bool IsImageName(const std::string& name) {
  static constexpr const char* kExtensions[] = {".img", ".ima", ".dsk", ".vfd", ".flp"};
  // Five characters is one before a four-character extension, so a file named just ".img" does not
  // count.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ChangerImages(const std::string& folder) {
  std::vector<std::string> names;
  try {
    for (DirectoryEntry& entry : ListDirectory(folder)) {
      if (entry.is_regular && IsImageName(entry.name)) names.push_back(std::move(entry.name));
    }
  } catch (const IoError&) {
  }
  return names;
}

void DriveRegistry::UseMap(const DriveMap& map) {
  // Set first of all so that Find does not load the environment's map over this one later. A fresh
  // Drive also drops the cached listing and volume.
  map_loaded_ = true;
  for (int i = 0; i < kDriveCount; ++i) {
    drives_[i] = Drive{};
    drives_[i].source = map[i];
  }
}

void DriveRegistry::Map(char letter, const DriveSource& source) {
  if (Drive* drive = Find(letter)) {
    *drive = Drive{};
    drive->source = source;
  }
}

DriveRegistry::Drive* DriveRegistry::Find(char letter) {
  const int index = DriveIndex(letter);
  if (index < 0) return nullptr;
  // Map comes through here too, so the environment's map is loaded before a single letter is
  // replaced and cannot overwrite that letter afterwards.
  if (!map_loaded_) {
    const DriveMap map = LoadDriveMap([](const char* name) { return std::getenv(name); });
    map_loaded_ = true;
    for (int i = 0; i < kDriveCount; ++i) {
      if (!drives_[i].source) drives_[i].source = map[i];
    }
  }
  return &drives_[index];
}

const std::vector<std::string>& DriveRegistry::ImagesOf(Drive& drive) {
  Listing& listing = drive.listing;
  struct stat st;
  // The folder's times are taken before it is listed. A file added during the listing then leaves
  // the folder with newer times than those recorded, and the next call lists it again.
  if (::stat(drive.source->path.c_str(), &st) != 0) {
    listing = Listing{};
    return listing.images;
  }
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  if (listing.trusted && listing.device == st.st_dev && listing.inode == st.st_ino &&
      same(listing.modified, st.st_mtim) && same(listing.changed, st.st_ctim)) {
    return listing.images;
  }
  listing.images = ChangerImages(drive.source->path);
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  listing.modified = st.st_mtim;
  listing.changed = st.st_ctim;
  // A folder changed in the last two seconds may change again within its clock's grain (two
  // seconds on FAT) without its time moving: such a listing is made again next time.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Whole seconds are compared: a folder changed 2 seconds ago is listed again next time, one
  // changed 3 seconds ago is trusted.
  listing.trusted = now.tv_sec - st.st_mtim.tv_sec > 2;
  return listing.images;
}

void DriveRegistry::DiskettePlaced(std::string_view drive_text) {
  if (drive_text.empty()) return;
  Drive* drive = Find(drive_text[0]);
  if (!drive || !drive->source || !IsFolder(drive->source->path)) return;
  const std::vector<std::string>& images = ImagesOf(*drive);
  std::string next;
  if (drive->loaded.empty()) {
    if (!images.empty()) next = images.front();
  } else {
    // The search goes by name, not by a remembered position, so it finds the next image even if
    // the loaded one has left the folder; it needs the list in name order. With a.img and b.img,
    // successive calls load a.img, b.img, nothing, then a.img again.
    auto after = std::upper_bound(images.begin(), images.end(), drive->loaded);
    if (after != images.end()) next = *after;
  }
  drive->loaded = next;
  drive->current_directory.clear();
}

bool DriveRegistry::PutInImageWhere(char letter, const std::function<bool()>& wanted) {
  Drive* drive = Find(letter);
  if (!drive || !drive->source || !IsFolder(drive->source->path)) return false;
  const std::string loaded = drive->loaded;
  const std::string current_directory = drive->current_directory;
  // A copy: `wanted` reads the drive, which may list the folder again.
  const std::vector<std::string> images = ImagesOf(*drive);
  for (const std::string& image : images) {
    // The candidate must be in the drive before `wanted` runs, since the callback sees it only
    // through this registry. Its current directory starts at the root because the previous one
    // belonged to another diskette.
    drive->loaded = image;
    drive->current_directory.clear();
    if (wanted()) return true;
  }
  drive->loaded = loaded;
  drive->current_directory = current_directory;
  return false;
}

bool DriveRegistry::IsChanger(char letter) {
  const Drive* drive = Find(letter);
  return drive && drive->source && IsFolder(drive->source->path);
}

int DriveRegistry::ChangerImageCount(char letter) {
  if (!IsChanger(letter)) return 0;
  return static_cast<int>(ImagesOf(*Find(letter)).size());
}

std::optional<DriveSource> DriveRegistry::Source(char letter) {
  const Drive* drive = Find(letter);
  return drive ? drive->source : std::nullopt;
}

bool DriveRegistry::IsMapped(char letter) {
  const Drive* drive = Find(letter);
  return drive && drive->source;
}

std::string DriveRegistry::LoadedImage(char letter) {
  const Drive* drive = Find(letter);
  if (!drive || !drive->source) return "";
  return LoadedPath(*drive, IsFolder(drive->source->path));
}

// The drive must have a source, as it is dereferenced unchecked; callers test that first.
std::string DriveRegistry::LoadedPath(const Drive& drive, bool changer) {
  if (!changer) return drive.source->path;
  return drive.loaded.empty() ? "" : drive.source->path + "/" + drive.loaded;
}

std::unique_ptr<FatVolume> DriveRegistry::Mount(char letter, bool for_writing) {
  Drive* drive = Find(letter);
  if (!drive || !drive->source) throw DosError("invalid drive", dos::kInvalidDrive);
  const bool changer = IsFolder(drive->source->path);
  const std::string path = !changer                ? drive->source->path
                           : drive->loaded.empty() ? ""
                                                   : drive->source->path + "/" + drive->loaded;
  if (path.empty()) throw DosError("no diskette in the drive", dos::kDriveNotReady);
  // A configured offset applies to a single image or device; the images of a folder are read from
  // their first byte.
  const uint64_t offset = changer ? 0 : drive->source->offset;
  Mounted& mounted = drive->mounted;
  if (for_writing) {
    // The kept volume is dropped before the image is opened for writing, as what it has read may
    // no longer match the file after a write.
    mounted = Mounted{};
    return std::make_unique<FatVolume>(OpenFileStorage(path, offset, true));
  }
  // Only an image file is kept: a drive's diskette may be changed without a trace.
  struct stat before;
  const bool image = ::stat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode);
  const auto same_file = [](const struct stat& a, const Mounted& m) {
    return a.st_dev == m.device && a.st_ino == m.inode && a.st_size == m.size &&
           a.st_mtim.tv_sec == m.modified.tv_sec && a.st_mtim.tv_nsec == m.modified.tv_nsec &&
           a.st_ctim.tv_sec == m.changed.tv_sec && a.st_ctim.tv_nsec == m.changed.tv_nsec;
  };
  // `image` is tested first because `before` is filled only when stat succeeded. The caller
  // receives a copy, so the kept volume stays with the drive for the next mount.
  if (image && mounted.volume && mounted.path == path && mounted.offset == offset &&
      same_file(before, mounted)) {
    return std::make_unique<FatVolume>(*mounted.volume);
  }
  // Cleared before opening, so that a mount that throws leaves no older volume behind.
  mounted = Mounted{};
  auto volume = std::make_unique<FatVolume>(OpenFileStorage(path, offset, false));
  // Kept only when the file did not change while it was read, and not in the last two
  // seconds: a coarse clock could hide a change made right after it.
  struct stat after;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (image && ::stat(path.c_str(), &after) == 0 && now.tv_sec - after.st_mtim.tv_sec > 2) {
    Mounted candidate{path,          offset,        after.st_dev,  after.st_ino,
                      after.st_size, after.st_mtim, after.st_ctim, nullptr};
    // The candidate carries the times taken after the read. If they equal those from before it,
    // the image stayed the same throughout and the volume may be kept.
    if (same_file(before, candidate)) {
      candidate.volume = std::make_unique<FatVolume>(*volume);
      mounted = std::move(candidate);
    }
  }
  return volume;
}

const std::string& DriveRegistry::CurrentDirectory(char letter) const {
  // The result is a reference, so the root for an invalid letter needs a string that outlives the
  // call. Unlike the other methods this one does not load the map; before that every directory is
  // empty anyway.
  static const std::string kRoot;
  const int index = DriveIndex(letter);
  return index < 0 ? kRoot : drives_[index].current_directory;
}

void DriveRegistry::SetCurrentDirectory(char letter, std::string directory) {
  if (Drive* drive = Find(letter)) drive->current_directory = std::move(directory);
}

}  // namespace qb::fat
