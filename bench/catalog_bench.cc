// Cataloguing a box of 500 1.44M diskette images into one database through Add/Update Disks
// (a changer folder, archive names on), then updating all of them, against listing the same
// images with `mdir -/ -a -i IMAGE ::` run once per image. Prints the three times. The images
// (20 different diskettes, 25 copies of each under their own labels) are made once in a
// temporary folder and removed afterwards.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "database/create_database.h"
#include "database/open_database.h"
#include "disk/add_update_disks.h"
#include "peer_tools.h"
#include "prompt/agreeing_prompter.h"
#include "session/session.h"

namespace {

using qb::bench::Must;

namespace fs = std::filesystem;

constexpr int kTemplates = 20;
constexpr int kCopies = 25;
constexpr int kImages = kTemplates * kCopies;

// A diskette of a few dozen files in the root and nested folders, and a zip of 40 members.
void MakeTemplate(const fs::path& work, const fs::path& image, int seed) {
  std::mt19937 random(seed);
  const fs::path tree = work / ("tree" + std::to_string(seed));
  for (const char* dir : {"GAMES/SAVE", "DOCS", "UTILS", "ZIPPED"})
    fs::create_directories(tree / dir);
  auto file = [&](const fs::path& path) {
    std::ofstream(path, std::ios::binary) << std::string(random() % 20000, 'x');
  };
  for (int i = 0; i < 25; ++i) file(tree / ("FILE" + std::to_string(i) + ".TXT"));
  for (const char* dir : {"GAMES", "GAMES/SAVE", "DOCS", "UTILS"}) {
    for (int i = 0; i < 8; ++i) file(tree / dir / ("F" + std::to_string(i) + ".DAT"));
  }
  std::vector<std::string> zip = {"zip", "-q", "-X", (tree / "UTILS" / "TOOLS.ZIP").string()};
  for (int i = 0; i < 40; ++i) {
    file(tree / "ZIPPED" / ("M" + std::to_string(i) + ".C"));
    zip.push_back("ZIPPED/M" + std::to_string(i) + ".C");
  }
  Must(zip, tree.string());
  fs::remove_all(tree / "ZIPPED");
  Must({"mkfs.fat", "-C", image.string(), "1440"});
  std::vector<std::string> copy = {"mcopy", "-s", "-m", "-i", image.string()};
  for (const auto& item : fs::directory_iterator(tree)) copy.push_back(item.path().string());
  copy.push_back("::/");
  Must(copy);
}

// Answers OK to every question (Yes where the question is Yes/No/Cancel) until `diskettes`
// diskettes were asked for, then Cancel.
class BoxPrompter : public qb::AgreeingPrompter {
 public:
  explicit BoxPrompter(int diskettes) : diskettes_left_(diskettes) {}
  qb::Answer MessageBox(const std::string& text, const std::string& title, qb::Buttons buttons,
                        qb::Icon icon) override {
    if (title == "Load Diskette for Update") {
      return diskettes_left_-- > 0 ? qb::Answer::kOk : qb::Answer::kCancel;
    }
    return AgreeingPrompter::MessageBox(text, title, buttons, icon);
  }

 private:
  int diskettes_left_;
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
  qb::bench::PreparePeerTools();
  char pattern[] = "/tmp/qb-catalog-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path work = pattern;
  const fs::path box = work / "box";
  fs::create_directories(box);

  std::printf("Making %d images...\n", kImages);
  std::vector<std::string> images;
  for (int t = 0; t < kTemplates; ++t) {
    const fs::path base = work / ("template" + std::to_string(t) + ".img");
    MakeTemplate(work, base, t);
    for (int c = 0; c < kCopies; ++c) {
      char name[32];
      std::snprintf(name, sizeof name, "D%03d", t * kCopies + c);
      const fs::path image = box / (std::string(name) + ".img");
      fs::copy_file(base, image);
      Must({"mlabel", "-i", image.string(), std::string("::") + name});
      images.push_back(image.string());
    }
  }

  qb::Session session;
  BoxPrompter quiet(0);
  if (!qb::CreateDatabase(work.string(), kImages, "BENCH.QBW", quiet)) return 1;
  session.database_directory = work.string();
  session.database_name = "BENCH.QBW";
  session.database_path = (work / "BENCH.QBW").string();
  session.settings.archive_switch = -1;
  if (!qb::OpenDatabase(session, quiet)) return 1;
  session.drives.UseMap({});
  session.drives.Map('A', {box.string()});
  qb::CatalogWindow window;

  auto pass = [&] {
    BoxPrompter prompter(kImages);
    const auto start = std::chrono::steady_clock::now();
    qb::AddUpdateDisks(session, prompter, window);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    // The changer is empty after the last image; one more confirmation starts it again.
    session.drives.DiskettePlaced("A:");
    return seconds;
  };
  const double added = pass();
  const int64_t records = session.database.total_file_records;
  const double updated = pass();

  const auto start = std::chrono::steady_clock::now();
  for (const std::string& image : images) Must({"mdir", "-/", "-a", "-i", image, "::"});
  const double listed = Seconds(std::chrono::steady_clock::now() - start);

  std::printf("%d disks in use, %lld file records (files and archive members)\n",
              session.database.disks_in_use_count, static_cast<long long>(records));
  std::printf("Add/Update Disks, adding %d images:   %8.3f s  (%.2f ms per image)\n", kImages,
              added, added * 1000 / kImages);
  std::printf("Add/Update Disks, updating them:       %8.3f s  (%.2f ms per image)\n", updated,
              updated * 1000 / kImages);
  std::printf("mdir -/ -a -i IMAGE :: for each image: %8.3f s  (%.2f ms per image)\n", listed,
              listed * 1000 / kImages);
  fs::remove_all(work);
  return 0;
}
