// The layers as CMakeLists.txt declares them against the layers the sources include: each
// layer links exactly the layers its files include, so the link graph is the include graph,
// and no logic layer reaches the forms toolkit, the terminal or curses, directly or through
// another layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qb {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(QB_SOURCE_DIR) / "src";
constexpr char kCurses[] = "PkgConfig::NCURSESW";

// Only these may draw on the screen; every other layer is logic.
const std::set<std::string> kScreenLayers = {"qb_terminal", "qb_forms", "qb_ui", "qb_app"};
const std::set<std::string> kScreenOnly = {"qb_terminal", "qb_forms", kCurses};

struct Layer {
  std::string folder;              // "platform/fat"
  std::set<std::string> links;     // "qb_base", "PkgConfig::NCURSESW"
  std::set<std::string> includes;  // the same names, from the #include lines
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// qb_layer(NAME FOLDER DEPENDENCIES...) lines of the top CMakeLists.txt.
std::map<std::string, Layer> DeclaredLayers() {
  std::map<std::string, Layer> layers;
  std::istringstream lines(ReadText(fs::path(QB_SOURCE_DIR) / "CMakeLists.txt"));
  const std::string call = "qb_layer(";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(call, 0) != 0) continue;
    std::istringstream words(line.substr(call.size(), line.find(')') - call.size()));
    std::string name;
    Layer layer;
    words >> name >> layer.folder;
    for (std::string link; words >> link;) layer.links.insert(link);
    layers[name] = layer;
  }
  return layers;
}

// The target of an #include line: `"database/database.h"` as database/database.h, a curses
// header as kCurses, anything else (a standard header, not an include) as "".
std::string IncludeTarget(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  if (line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_of("\"<", at);
  if (at == std::string::npos) return "";
  const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  const std::string target = line.substr(at + 1, end - at - 1);
  if (line[at] == '"') return target;
  const bool curses = target == "curses.h" || target == "ncurses.h" || target == "term.h" ||
                      target.rfind("ncursesw/", 0) == 0;
  return curses ? kCurses : "";
}

// The layer whose folder holds `path` (relative to src/): the longest folder that is a prefix.
std::string LayerOf(const std::map<std::string, Layer>& layers, const std::string& path) {
  std::string best;
  size_t best_length = 0;
  for (const auto& [name, layer] : layers) {
    const std::string prefix = layer.folder + "/";
    if (path.rfind(prefix, 0) == 0 && prefix.size() > best_length) {
      best = name;
      best_length = prefix.size();
    }
  }
  return best;
}

class LayeringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layers_ = DeclaredLayers();
    ASSERT_GE(layers_.size(), 10u) << "qb_layer lines not found in CMakeLists.txt";
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
      if (!entry.is_regular_file()) continue;
      const std::string file = fs::relative(entry.path(), kSource).string();
      const std::string from = LayerOf(layers_, file);
      if (from.empty()) continue;  // main.cc
      std::istringstream lines(ReadText(entry.path()));
      for (std::string line; std::getline(lines, line);) {
        const std::string target = IncludeTarget(line);
        if (target.empty()) continue;
        if (target == kCurses) {
          layers_[from].includes.insert(kCurses);
          continue;
        }
        const std::string to = LayerOf(layers_, target);
        if (to.empty() || !fs::exists(kSource / target)) {
          ADD_FAILURE() << file << " includes " << target << ", which no layer holds";
          continue;
        }
        if (to != from) layers_[from].includes.insert(to);
      }
    }
  }

  // Every layer `name` reaches through its links, itself left out.
  std::set<std::string> Reached(const std::string& name) const {
    std::set<std::string> reached;
    std::vector<std::string> stack = {name};
    while (!stack.empty()) {
      const std::string next = stack.back();
      stack.pop_back();
      const auto layer = layers_.find(next);
      if (layer == layers_.end()) continue;
      for (const std::string& link : layer->second.links) {
        if (reached.insert(link).second) stack.push_back(link);
      }
    }
    return reached;
  }

  std::map<std::string, Layer> layers_;
};

TEST_F(LayeringTest, EachLayerLinksExactlyWhatItIncludes) {
  for (const auto& [name, layer] : layers_) {
    for (const std::string& link : layer.links) {
      EXPECT_TRUE(layer.includes.count(link))
          << name << " links " << link << " but no file of src/" << layer.folder << " includes it";
    }
    for (const std::string& include : layer.includes) {
      EXPECT_TRUE(layer.links.count(include)) << "src/" << layer.folder << " includes " << include
                                              << " but " << name << " does not link it";
    }
  }
}

TEST_F(LayeringTest, LogicLayersNeverReachTheScreen) {
  for (const auto& [name, layer] : layers_) {
    if (kScreenLayers.count(name)) continue;
    for (const std::string& reached : Reached(name)) {
      EXPECT_FALSE(kScreenOnly.count(reached))
          << name << " (src/" << layer.folder << ") reaches " << reached;
    }
  }
}

TEST_F(LayeringTest, NoLayerReachesItself) {
  for (const auto& [name, layer] : layers_) {
    EXPECT_FALSE(Reached(name).count(name)) << name << " is part of a cycle";
  }
}

}  // namespace
}  // namespace qb
