// Listing every directory of 500 1.44M diskette images: our disk services (FindFirst/FindNext
// over the FAT layer) called in this process, against `mdir -/ -a -i IMAGE ::` run once per
// image. The two sides differ in kind: mdir pays a process start per image, so its start-up
// alone (mdir of an empty image) is timed too and the ratio given both with and without it.
// The whole program against whole processes is catalog_bench. The images are generated once
// into a temporary folder (20 different diskettes, 25 copies of each) and removed afterwards.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "disk/disk_services.h"
#include "peer_tools.h"

namespace {

using qb::bench::Must;
using qb::bench::Spawn;

namespace fs = std::filesystem;

constexpr int kTemplates = 20;
constexpr int kCopies = 25;

// A diskette of a few dozen files in the root and nested folders.
void MakeTemplate(const fs::path& work, const fs::path& image, int seed) {
  std::mt19937 random(seed);
  const fs::path tree = work / ("tree" + std::to_string(seed));
  fs::create_directories(tree / "GAMES" / "SAVE");
  fs::create_directories(tree / "DOCS");
  fs::create_directories(tree / "UTILS");
  auto file = [&](const fs::path& path) {
    std::ofstream(path, std::ios::binary) << std::string(random() % 20000, 'x');
  };
  for (int i = 0; i < 25; ++i) file(tree / ("FILE" + std::to_string(i) + ".TXT"));
  for (const char* dir : {"GAMES", "GAMES/SAVE", "DOCS", "UTILS"}) {
    for (int i = 0; i < 8; ++i) file(tree / dir / ("F" + std::to_string(i) + ".DAT"));
  }
  Must({"mkfs.fat", "-C", "-n", "BENCH" + std::to_string(seed), image.string(), "1440"});
  std::vector<std::string> copy = {"mcopy", "-s", "-m", "-i", image.string()};
  for (const auto& item : fs::directory_iterator(tree)) copy.push_back(item.path().string());
  copy.push_back("::/");
  Must(copy);
}

// Every directory of the drive's diskette, depth first; the number of entries seen.
int ListTree(qb::DriveRegistry& drives, const std::string& path) {
  int entries = 0;
  qb::SearchBuffer buffer;
  for (int e = qb::FindFirst(drives, buffer, path + "*.*", 0x16); e == 0;
       e = qb::FindNext(buffer)) {
    ++entries;
    const std::string name = qb::FoundName(buffer);
    if ((qb::FoundAttribute(buffer) & 0x10) && name != "." && name != "..") {
      entries += ListTree(drives, path + name + "\\");
    }
  }
  return entries;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  qb::bench::PreparePeerTools();
  std::string pattern = (fs::temp_directory_path() / "qb-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  const fs::path images = work / "images";
  fs::create_directory(images);

  std::printf("generating %d images of 1.44M in %s\n", kTemplates * kCopies, work.c_str());
  std::vector<std::string> paths;
  for (int t = 0; t < kTemplates; ++t) {
    const fs::path original = work / ("template" + std::to_string(t) + ".img");
    MakeTemplate(work, original, t);
    for (int c = 0; c < kCopies; ++c) {
      const fs::path copy = images / ("disk" + std::to_string(t * kCopies + c) + ".img");
      fs::copy_file(original, copy);
      paths.push_back(copy.string());
    }
  }

  qb::DriveRegistry drives;
  drives.UseMap({});
  int ours_entries = 0;
  const double ours = Seconds([&] {
    for (const std::string& path : paths) {
      drives.Map('A', {path});
      ours_entries += ListTree(drives, "A:\\");
    }
  });
  int mdir_failures = 0;
  const double mdir = Seconds([&] {
    for (const std::string& path : paths) {
      mdir_failures += Spawn({"mdir", "-/", "-a", "-i", path, "::"}) != 0;
    }
  });

  // A diskette of one file: mdir of an empty one reports "No files" as a failure.
  const fs::path empty = work / "empty.img";
  Must({"mkfs.fat", "-C", empty.string(), "1440"});
  const fs::path one = work / "ONE.TXT";
  std::ofstream(one) << "x";
  Must({"mcopy", "-i", empty.string(), one.string(), "::/"});
  const double start_up = Seconds([&] {
    for (size_t i = 0; i < paths.size(); ++i) {
      mdir_failures += Spawn({"mdir", "-/", "-a", "-i", empty.string(), "::"}) != 0;
    }
  });

  std::printf("entries listed by us:        %d\n", ours_entries);
  std::printf("quillbox disk services:      %.3f s (in this process)\n", ours);
  std::printf("mdir -/ -a, one per image:   %.3f s%s\n", mdir, mdir_failures ? " (failures!)" : "");
  std::printf("mdir of a one-file image x500: %.3f s (its start-up)\n", start_up);
  std::printf("ratio mdir / ours:           %.1f x, %.1f x without mdir's start-up\n", mdir / ours,
              (mdir - start_up) / ours);
  fs::remove_all(work);
  return ours < mdir && mdir_failures == 0 ? 0 : 1;
}
