#include "mdir_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "fat/fat_fixture.h"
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
  const CommandResult mdir = Run({"mdir", "-/", "-a", "-i", image, "::"});
  if (mdir.status != 0 && mdir.output.find("not found") != std::string::npos) {
    ListEmptyVolume(image, listing);
    return listing;
  }
  EXPECT_EQ(mdir.status, 0) << mdir.output;
  std::istringstream lines(mdir.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(" Volume in drive : is ", 0) == 0) {
      listing.label = Trim(line.substr(22));
    } else if (line.find("bytes free") != std::string::npos) {
      listing.free_bytes = std::stoll(Digits(line));
    }
  }
  const std::map<std::string, std::string> attributes = Attributes(image);
  // The long-name path of each directory ("/SUB") to its short path ("\SUB\"); mdir lists a
  // directory after its parent.
  std::map<std::string, std::string> short_paths = {{"/", "\\"}};
  for (const MdirDirectory& directory : MdirDirectories(mdir.output)) {
    const auto short_path = short_paths.find(directory.path);
    EXPECT_NE(short_path, short_paths.end())
        << "mdir listed " << directory.path << " before its parent";
    if (short_path == short_paths.end()) continue;
    ListedDirectory& listed = listing.directories.emplace_back();
    listed.path = short_path->second;
    for (const MdirEntry& entry : directory.entries) {
      const std::string& short_name = entry.line.name;
      if (short_name == "." || short_name == "..") continue;
      const std::string long_name = entry.long_name.empty() ? short_name : entry.long_name;
      const std::string long_path =
          (directory.path == "/" ? "/" : directory.path + "/") + long_name;
      if (entry.line.directory) {
        short_paths[long_path] = listed.path + short_name + "\\";
        continue;
      }
      const auto attr = attributes.find(long_path);
      EXPECT_NE(attr, attributes.end()) << long_path;
      listed.files.push_back({short_name, entry.line.date, entry.line.time,
                              attr == attributes.end() ? "?" : attr->second});
    }
  }
  return listing;
}

}  // namespace qb::testing
