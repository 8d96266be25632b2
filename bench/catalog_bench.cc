// Cataloguing boxes of 1.44M diskette images as whole processes, paired run by run:
// `quillbox catalog DB BOX --zip` over 500 and over 2,000 images, against `mdir -/ -a -i IMG ::`
// run once per image over the same images, and against `cat` of the bytes a catalogue must
// read (boot sector, one FAT, the directories and the archives' central directories; printed).
// Also: the same 500 images into a catalogue of 32,267 disks beside an empty one of the same
// slot count, and the bytes the program reads per diskette (database included) beside that
// minimum. The window's Add/Update Disks is timed too, through a pseudo-terminal at 80 x 25:
// the same 500 images into the empty 32,767-slot catalogue and into the 32,267-disk one. Each
// database is copied and flushed before a run, so no run pays for the copy's writeback. The
// images (20 different diskettes, each copied under its own label) are made once in a
// temporary folder and removed afterwards.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "bench_support.h"
#include "database/create_database.h"
#include "full_size_database.h"
#include "peer_tools.h"
#include "platform/fat/fat_volume.h"
#include "prompt/agreeing_prompter.h"

namespace {

using qb::bench::Milliseconds;
using qb::bench::Must;

namespace fs = std::filesystem;

constexpr int kTemplates = 20;
constexpr int kSmallBox = 500;
constexpr int kLargeBox = 2000;
constexpr int kRuns = 3;
// The window's runs wait on two flushes a diskette, whose time varies most: more runs, paired.
constexpr int kWindowRuns = 5;

// A diskette of a few dozen files in the root and nested folders, and a zip of 40 members.
void MakeTemplate(const fs::path& work, const fs::path& image, int seed) {
  std::mt19937 random(seed);
  const fs::path tree = work / ("tree" + std::to_string(seed));
  for (const char* dir : {"GAMES/SAVE", "DOCS", "UTILS", "ZIPPED"}) {
    fs::create_directories(tree / dir);
  }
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
  fs::remove_all(tree);
}

// The bytes any catalogue of the image must read: the boot sector, one FAT, the root, every
// subdirectory's clusters and, of each ZIP, its end record and central directory.
uint64_t MinimumBytes(const std::string& image) {
  std::ifstream in(image, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto storage = std::make_shared<qb::fat::MemoryStorage>(bytes, true);
  qb::fat::FatVolume volume(storage);
  const qb::fat::FatGeometry& g = volume.geometry();
  uint64_t total = g.bytes_per_sector + g.FatBytes();
  std::vector<uint32_t> pending = {0};
  while (!pending.empty()) {
    const qb::fat::Directory dir = volume.ReadDirectory(pending.back());
    pending.pop_back();
    total += dir.runs.size() * uint64_t{dir.run_bytes};
    for (size_t i = 0; i < dir.SlotCount(); ++i) {
      const qb::fat::DirEntry entry = dir.Entry(i);
      if (entry.IsEnd()) break;
      if (!entry.IsShortEntry() || entry.IsLabel()) continue;
      if (entry.IsDirectory()) {
        if (entry.name11()[0] != '.') pending.push_back(entry.first_cluster());
        continue;
      }
      if (std::string(reinterpret_cast<const char*>(entry.name11()) + 8, 3) != "ZIP") continue;
      qb::fat::FatFile file = volume.OpenFile(entry);
      uint8_t end[22];
      if (file.Size() < sizeof end ||
          file.ReadAt(file.Size() - sizeof end, end, sizeof end) != sizeof end) {
        continue;
      }
      total += sizeof end + qb::GetUint32(end + 12);
    }
  }
  return total;
}

// Runs the program with its output thrown away; returns the bytes it read (rchar), taken
// from /proc while it is a zombie. The benchmark ends when it fails.
uint64_t RunReading(const std::vector<std::string>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  uint64_t rchar = 0;
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    if (key == "rchar:") io >> rchar;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "failed: %s %s\n", argv[0].c_str(), argv[1].c_str());
    std::exit(1);
  }
  return rchar;
}

struct Box {
  fs::path folder;
  std::vector<std::string> images;
};

// `from` copied to `to`, and the copy flushed.
void FlushedCopy(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  const int fd = open(to.c_str(), O_RDONLY);
  if (fd < 0 || fsync(fd) != 0) {
    std::perror(to.c_str());
    std::exit(1);
  }
  close(fd);
}

// The medians of kRuns paired runs: `quillbox catalog` into a fresh copy of `empty`, and the
// mdir loop over the same images.
struct Timing {
  double ours;
  double mdir;
  uint64_t bytes_read;
};
Timing TimeBox(const Box& box, const fs::path& empty, const fs::path& work, bool with_mdir) {
  std::vector<double> ours, mdir;
  uint64_t bytes_read = 0;
  const fs::path db = work / "RUN.QBW";
  for (int run = 0; run < kRuns; ++run) {
    FlushedCopy(empty, db);
    ours.push_back(Milliseconds([&] {
      bytes_read = RunReading({QB_BINARY, "catalog", db.string(), box.folder.string(), "--zip"});
    }));
    if (with_mdir) {
      mdir.push_back(Milliseconds([&] {
        for (const std::string& image : box.images) Must({"mdir", "-/", "-a", "-i", image, "::"});
      }));
    }
  }
  return {qb::bench::MedianOf(ours), with_mdir ? qb::bench::MedianOf(mdir) : 0, bytes_read};
}

// The medians of kCataloguePairs runs in turns: `quillbox catalog` into a fresh copy of `first`,
// then into one of `second`, so that both see the same machine.
constexpr int kCataloguePairs = 7;
std::pair<double, double> TimeInto(const Box& box, const fs::path& first, const fs::path& second,
                                   const fs::path& work) {
  std::vector<double> first_times, second_times;
  const fs::path db = work / "RUN.QBW";
  for (int run = 0; run < kCataloguePairs; ++run) {
    for (const auto& [from, times] : {std::pair{&first, &first_times}, {&second, &second_times}}) {
      FlushedCopy(*from, db);
      times->push_back(Milliseconds([&] {
        RunReading({QB_BINARY, "catalog", db.string(), box.folder.string(), "--zip"});
      }));
    }
  }
  return {qb::bench::MedianOf(first_times), qb::bench::MedianOf(second_times)};
}

// The program's full screen on a pseudo-terminal, read until a text appears.
class WindowOnPty {
 public:
  WindowOnPty(const fs::path& dir, const fs::path& box) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      setenv("QUILLBOX_DRIVE_A", box.c_str(), 1);
      execl(QB_BINARY, QB_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~WindowOnPty() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(fd_);
  }

  void Send(const std::string& keys) {
    if (write(fd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::exit(1);
  }
  // Reads until `text` has been written since the last call; the benchmark ends after 30 s
  // without it.
  void WaitFor(const std::string& text) {
    for (;;) {
      const size_t at = seen_.find(text);
      if (at != std::string::npos) {
        seen_.erase(0, at + text.size());
        return;
      }
      pollfd ready{fd_, POLLIN, 0};
      char bytes[65536];
      const ssize_t n = poll(&ready, 1, 30000) == 1 ? read(fd_, bytes, sizeof bytes) : -1;
      if (n <= 0) {
        std::fprintf(stderr, "the window never showed \"%s\"\n", text.c_str());
        std::exit(1);
      }
      seen_.append(bytes, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string seen_;
};

// The window's Add/Update Disks over the box into a flushed copy of `database`: Insert, then
// Enter at each box that asks for the next diskette, timed from the first Enter to the box
// after the last diskette.
double WindowRun(const Box& box, const fs::path& database, const fs::path& dir) {
  const std::string asks = "Load Diskette for Update";
  FlushedCopy(database, dir / "RUN.QBW");
  WindowOnPty window(dir, box.folder);
  window.WaitFor("<-Date/Time");  // the window is up
  window.Send("\x1b[2~");         // Insert: Add/Update Disks
  window.WaitFor(asks);
  return Milliseconds([&] {
    for (size_t i = 0; i < box.images.size(); ++i) {
      window.Send("\r");
      window.WaitFor(asks);
    }
  });
}

// The medians of kWindowRuns paired window runs, into `first` and into `second`.
std::pair<double, double> TimeWindow(const Box& box, const fs::path& first, const fs::path& second,
                                     const fs::path& work) {
  const fs::path dir = work / "window";
  fs::create_directories(dir);
  std::ofstream(dir / "quillbxd.cfg", std::ios::binary)
      << "\"RUN.QBW\",\"A:\",53,1,-1,0\r\n14,8\r\n15,2\r\n11,4\r\n11,4\r\n0,7\r\n15,1\r\n";
  std::vector<double> first_times, second_times;
  for (int run = 0; run < kWindowRuns; ++run) {
    first_times.push_back(WindowRun(box, first, dir));
    second_times.push_back(WindowRun(box, second, dir));
  }
  return {qb::bench::MedianOf(first_times), qb::bench::MedianOf(second_times)};
}

}  // namespace

int main() {
  qb::bench::PreparePeerTools();
  char pattern[] = "/tmp/qb-catalog-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path work = pattern;

  std::printf("Making %d images...\n", kLargeBox);
  std::vector<fs::path> templates;
  uint64_t template_minimum[kTemplates];
  for (int t = 0; t < kTemplates; ++t) {
    templates.push_back(work / ("template" + std::to_string(t) + ".img"));
    MakeTemplate(work, templates.back(), t);
  }
  Box small{work / "box500", {}}, large{work / "box2000", {}};
  fs::create_directories(small.folder);
  fs::create_directories(large.folder);
  for (int i = 0; i < kLargeBox; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "D%04d", i);
    const fs::path image = large.folder / (std::string(name) + ".img");
    fs::copy_file(templates[i % kTemplates], image);
    Must({"mlabel", "-i", image.string(), std::string("::") + name});
    large.images.push_back(image.string());
    if (i < kSmallBox) {
      fs::create_hard_link(image, small.folder / image.filename());
      small.images.push_back((small.folder / image.filename()).string());
    }
  }
  uint64_t minimum = 0;
  for (int t = 0; t < kTemplates; ++t) template_minimum[t] = MinimumBytes(large.images[t]);
  for (int i = 0; i < kSmallBox; ++i) minimum += template_minimum[i % kTemplates];

  qb::AgreeingPrompter quiet;
  if (!qb::CreateDatabase(work.string(), kLargeBox, "EMPTY.QBW", quiet) ||
      !qb::CreateDatabase(work.string(), qb::bench::kSlots, "EMPTYBIG.QBW", quiet)) {
    return 1;
  }
  const fs::path full = work / "FULL.QBW";
  qb::bench::GenerateBigDiskDatabase(full.string(), 0, kSmallBox);

  const Timing at500 = TimeBox(small, work / "EMPTY.QBW", work, true);
  const Timing at2000 = TimeBox(large, work / "EMPTY.QBW", work, true);
  const auto [into_empty, into_full] = TimeInto(small, work / "EMPTYBIG.QBW", full, work);
  const auto [window_empty, window_full] = TimeWindow(small, work / "EMPTYBIG.QBW", full, work);

  // cat of a file holding as many bytes as the 500 diskettes' minimum.
  const fs::path minimum_file = work / "minimum.bin";
  {
    std::ofstream out(minimum_file, std::ios::binary);
    const std::string chunk(1 << 20, 'x');
    for (uint64_t left = minimum; left > 0;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
      out.write(chunk.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
  }
  std::vector<double> cats;
  for (int run = 0; run < 11; ++run) {
    cats.push_back(Milliseconds([&] { Must({"cat", minimum_file.string()}); }));
  }

  auto per = [](double ms, int images) { return ms / images; };
  std::printf("%-52s %9.1f ms  %6.3f ms/image\n", "quillbox catalog, 500 images", at500.ours,
              per(at500.ours, kSmallBox));
  std::printf("%-52s %9.1f ms  %6.3f ms/image  (%.1fx ours)\n", "mdir loop, 500 images", at500.mdir,
              per(at500.mdir, kSmallBox), at500.mdir / at500.ours);
  std::printf("%-52s %9.1f ms  %6.3f ms/image  (%.2fx the 500 figure)\n",
              "quillbox catalog, 2,000 images", at2000.ours, per(at2000.ours, kLargeBox),
              per(at2000.ours, kLargeBox) / per(at500.ours, kSmallBox));
  std::printf("%-52s %9.1f ms  %6.3f ms/image  (%.1fx ours)\n", "mdir loop, 2,000 images",
              at2000.mdir, per(at2000.mdir, kLargeBox), at2000.mdir / at2000.ours);
  std::printf("%-52s %9.1f ms\n", "500 images into an empty 32,767-slot catalogue", into_empty);
  std::printf("%-52s %9.1f ms  (%.2fx the empty one)\n", "500 images into a 32,267-disk catalogue",
              into_full, into_full / into_empty);
  std::printf("%-52s %9.1f ms  %6.3f ms/image\n",
              "window, 500 images into the empty 32,767-slot one", window_empty,
              per(window_empty, kSmallBox));
  std::printf("%-52s %9.1f ms  %6.3f ms/image  (%.2fx the empty one)\n",
              "window, 500 images into the 32,267-disk one", window_full,
              per(window_full, kSmallBox), window_full / window_empty);
  std::printf("%-52s %9.1f ms  (%llu bytes)\n", "cat of the minimum bytes of 500 images",
              qb::bench::MedianOf(cats), static_cast<unsigned long long>(minimum));
  std::printf("%-52s %9.0f bytes  (%.2fx the minimum %.0f)\n", "bytes read per diskette",
              static_cast<double>(at500.bytes_read) / kSmallBox,
              static_cast<double>(at500.bytes_read) / static_cast<double>(minimum),
              static_cast<double>(minimum) / kSmallBox);
  fs::remove_all(work);
  return 0;
}
