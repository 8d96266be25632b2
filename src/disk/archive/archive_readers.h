// The five walkers behind ArchiveMemberNames. Each appends the raw names of at most 500 entries
// to `names` in archive order; the caller drops empty names and fits the rest to 12 characters.
// Each stops at the first inconsistency; a read failure throws qb::IoError, and the names
// appended before it stay.
#pragma once

#include <string>
#include <vector>

#include "disk/archive/archive_input.h"
#include "prompt/prompter.h"

namespace qb::archive {

void ReadZipNames(ArchiveInput& input, const std::string& cut_name, Prompter& prompter,
                  std::vector<std::string>& names);

// ARC and PAK share one header layout; PAK is walked with fewer checks.
void ReadArcNames(ArchiveInput& input, std::vector<std::string>& names);
void ReadPakNames(ArchiveInput& input, std::vector<std::string>& names);

void ReadLzhNames(ArchiveInput& input, std::vector<std::string>& names);

void ReadZooNames(ArchiveInput& input, std::vector<std::string>& names);

}  // namespace qb::archive
