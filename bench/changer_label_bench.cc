// Finding a catalogued disk's image in a changer folder of 500 1.44M images by its label, as
// Restore Files and the file deletion do before they read: the worst case (the last image in
// name order, with the drive empty) and a label no image has (every image read, then the drive
// as it was). Prints the median of several runs. The images are made once in a temporary
// folder (mkfs.fat -n, one label each) and removed afterwards.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "disk/catalogued_diskette.h"
#include "peer_tools.h"
#include "platform/fat/drive_registry.h"

namespace {

namespace fs = std::filesystem;
constexpr int kImages = 500;

std::string Label(int i) {
  char text[12];
  std::snprintf(text, sizeof text, "DISK%03d", i);
  return text;
}

}  // namespace

int main() {
  qb::bench::PreparePeerTools();
  const fs::path box = fs::temp_directory_path() / ("qb-changer-bench-" + std::to_string(getpid()));
  fs::create_directories(box);
  for (int i = 0; i < kImages; ++i) {
    qb::bench::Must(
        {"mkfs.fat", "-C", "-n", Label(i), (box / (Label(i) + ".img")).string(), "1440"});
  }
  qb::fat::DriveRegistry drives;
  drives.UseMap({});
  drives.Map('A', {box.string()});

  const double last = qb::bench::Median(7, [&] {
    drives.Map('A', {box.string()});  // empty again
    qb::PutInDisketteOf(drives, "A:", Label(kImages - 1));
  });
  if (!qb::DisketteLabelIs(drives, "A:", Label(kImages - 1))) std::fprintf(stderr, "not found\n");
  const double none = qb::bench::Median(7, [&] { qb::PutInDisketteOf(drives, "A:", "NO SUCH"); });
  std::printf("changer of %d images: the last label found in %.1f ms; a label none has, %.1f ms\n",
              kImages, last, none);
  fs::remove_all(box);
  return 0;
}
