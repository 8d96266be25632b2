// Archive files of every kind for the test diskettes (zip, arc and lha made by their programs;
// ZOO and PAK, which no tool here writes, built byte by byte). The diskettes themselves are
// FatImage's (fat/fat_fixture.h), which this header brings along.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fat/fat_fixture.h"

namespace qb::testing {

// Archives of member files; each returns the archive's bytes. Members are (name, bytes).
using Members = std::vector<std::pair<std::string, std::string>>;
std::string ZipArchive(const Members& members);
std::string ArcArchive(const Members& members);  // 8.3 names only
std::string LzhArchive(const Members& members, int level);
std::string ZooArchive(const Members& members);
std::string PakArchive(const Members& members);

}  // namespace qb::testing
