#include "mdir_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "support/run_command.h"

namespace qb::testing {
namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Digits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// mattrib -/ lines: "  A  SHR     ::/S.SYS", keyed by the long-name path after "::".
std::map<std::string, std::string> Attributes(const std::string& image) {
  std::map<std::string, std::string> attributes;
  // An empty volume has nothing to list, and mattrib then fails.
  std::istringstream lines(Run({"mattrib", "-/", "-i", image, "::/"}).output);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("::");
    if (at == std::string::npos) continue;
    std::string letters;
    for (char c : line.substr(0, at)) {
      if (c != ' ') letters += c;
    }
    // In DOS's order of bits: read-only, hidden, system, archive. Sorted the same way here
    // so that "A" alone compares plainly.
    std::sort(letters.begin(), letters.end());
    attributes[line.substr(at + 2)] = letters;
  }
  return attributes;
}

// The label and free space of a volume that mdir has nothing to list for.
void ListEmptyVolume(const std::string& image, MdirListing& listing) {
  const std::string label = RunOk({"mlabel", "-s", "-i", image, "::"});
  const std::string prefix = " Volume label is ";
  if (label.rfind(prefix, 0) == 0) listing.label = Trim(label.substr(prefix.size(), 11));
  // fsck.fat -v: "512 bytes per cluster" and "IMAGE: 0 files, 0/2847 clusters".
  const std::string fsck = Run({"fsck.fat", "-n", "-v", image}).output;
  std::smatch m;
  const std::regex cluster_bytes(R"((\d+) bytes per cluster)");
  const std::regex clusters(R"((\d+)/(\d+) clusters)");
  if (std::regex_search(fsck, m, cluster_bytes)) {
    const int64_t bytes = std::stoll(m[1]);
    if (std::regex_search(fsck, m, clusters)) {
      listing.free_bytes = (std::stoll(m[2]) - std::stoll(m[1])) * bytes;
    }
  }
  listing.directories.push_back({"\\", {}});
}

}  // namespace

MdirListing ListImage(const std::string& image) {
  MdirListing listing;
  const std::map<std::string, std::string> attributes = Attributes(image);
  // The long-name path of each directory ("/SUB") to its short path ("\SUB\").
  std::map<std::string, std::string> short_paths = {{"/", "\\"}};
  const std::regex entry(R"(^(.{8}) (.{3}) +(<DIR>|\d+) +(\d{4}-\d\d-\d\d) +(\d?\d:\d\d) ?(.*)$)");
  const CommandResult mdir = Run({"mdir", "-/", "-a", "-i", image, "::"});
  if (mdir.status != 0 && mdir.output.find("not found") != std::string::npos) {
    ListEmptyVolume(image, listing);
    return listing;
  }
  EXPECT_EQ(mdir.status, 0) << mdir.output;
  std::istringstream lines(mdir.output);
  std::string long_dir;
  ListedDirectory* current = nullptr;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.rfind(" Volume in drive : is ", 0) == 0) {
      listing.label = Trim(line.substr(22));
    } else if (line.rfind("Directory for ::", 0) == 0) {
      long_dir = line.substr(16);
      listing.directories.push_back({short_paths.at(long_dir), {}});
      current = &listing.directories.back();
    } else if (line.find("bytes free") != std::string::npos) {
      listing.free_bytes = std::stoll(Digits(line));
    } else if (current && std::regex_match(line, m, entry)) {
      const std::string base = Trim(m[1]);
      const std::string ext = Trim(m[2]);
      const std::string short_name = ext.empty() ? base : base + "." + ext;
      if (short_name == "." || short_name == "..") continue;
      const std::string long_name = Trim(m[6]).empty() ? short_name : Trim(m[6]);
      const std::string long_path = (long_dir == "/" ? "/" : long_dir + "/") + long_name;
      if (m[3] == "<DIR>") {
        short_paths[long_path] = current->path + short_name + "\\";
        continue;
      }
      const auto attr = attributes.find(long_path);
      EXPECT_NE(attr, attributes.end()) << long_path;
      std::string time = m[5];
      if (time.size() == 4) time = "0" + time;  // mdir writes " 8:00"
      current->files.push_back(
          {short_name, m[4], time, attr == attributes.end() ? "?" : attr->second});
    }
  }
  return listing;
}

}  // namespace qb::testing
