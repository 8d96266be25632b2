// The Disk List's lines kept in step with the display order: what the list shows (the slots
// and their records) is remembered, so that a refresh after one disk was added or updated
// changes that one line instead of making every line again. Anything else is made afresh.
#pragma once

#include <vector>

#include "database/database.h"
#include "database/records.h"
#include "platform/forms/list_box.h"

namespace qb {

class DiskListRows {
 public:
  // The list as the display order says, nothing selected and the first line at the top, as
  // after refilling it.
  void Show(const Database& db, forms::ListBox& list);

 private:
  // The lines that differ from what is shown, when the order is the shown one or that with
  // one slot inserted, remembered as shown; false when the list must be made again.
  bool ShowChanges(const Database& db, forms::ListBox& list);
  void Remember(const Database& db);

  std::vector<int16_t> order_;
  std::vector<DiskRecord> records_;
  const forms::ListBox* list_ = nullptr;
};

}  // namespace qb
