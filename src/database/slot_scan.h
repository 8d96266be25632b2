// The one pass over the slot area that opening a database makes: which slots hold a disk, how
// many file records they hold in all, and whether every disk in use fits the current layout.
#pragma once

#include <cstdint>

#include "database/records.h"

namespace qb {

struct SlotScan {
  bool fits = false;  // every disk in use fits the current layout (DiskFitsCurrentLayout)
  int in_use = 0;     // the number of slot numbers written to the order
  int64_t total_file_records = 0;
};

// Scans `count` slots (at most kMaxSlotCount); writes the 1-based numbers of the slots in use,
// ascending, to `order` (room for `count`). Stops at the first disk that does not fit, with fits
// false.
SlotScan ScanSlots(const DiskRecord* slots, int count, int64_t data_start, int64_t length,
                   int16_t* order);

}  // namespace qb
