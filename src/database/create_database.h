// CreateDatabase: writes a new, empty database file (header and never-used slots), for Make a
// Database and for the temporary database of compress and expand.
#pragma once

#include <cstdint>
#include <string>

#include "prompt/prompter.h"

namespace qb {

// Writes directory + "/" + file_name as a database of `slot_count` never-used slots, both dead
// counters 0: 10 + 33 x slot_count bytes. The file is written whole under a temporary name and
// then renamed into place, so an existing file of that name is replaced only by a complete new
// one. Returns true on success. On failure (or a slot count outside 1..32767) nothing is left
// behind, the bell sounds and " Unable to create database--probable disk full." is shown (OK
// and Cancel, title "Error"), and it returns false.
bool CreateDatabase(const std::string& directory, int16_t slot_count, const std::string& file_name,
                    Prompter& prompter);

}  // namespace qb
