// The box of ten test diskettes that cataloguing is checked on, in one folder as a changer
// holds them: nested folders, hidden, system and read-only files, archives of every kind, an
// empty diskette, one without a label, two with one label, a 720K and a 360K one, and a
// directory of 1,000 files.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/diskette_images.h"

namespace qb::testing {

// The members of every archive but the ZIP.
const Members& BoxMembers();

// 01.img .. 10.img in `folder` (which exists).
void BuildDisketteBox(const std::string& folder);

}  // namespace qb::testing
