/*
 * Brings the list box into step with the database at the least cost. A refresh first compares the
 * order and records kept from the last one with the current ones and rewrites the lines that
 * differ; if that cannot work, the list is cleared, refilled and remembered anew. The kept order,
 * the kept records and the list's lines run parallel, index by index, and each path must leave
 * them so.
 */
#include "ui/disk_list_rows.h"

#include <algorithm>
#include <cstring>

#include "database/list_lines.h"

namespace qb {
namespace {

// The smaller of the two, so that an index below it never runs past the end of the order.
int DisplayCount(const Database& db) {
  return std::min(static_cast<int>(db.display_count), static_cast<int>(db.display_order.size()));
}

}  // namespace

void DiskListRows::Show(const Database& db, forms::ListBox& list) {
  if (!ShowChanges(db, list)) {
    list.Clear();
    for (int i = 0; i < DisplayCount(db); ++i) {
      list.AddItem(DiskListLine(db.disk(db.display_order[i])));
    }
    Remember(db);
  }
  list.ResetView();
  list_ = &list;
}

bool DiskListRows::ShowChanges(const Database& db, forms::ListBox& list) {
  const int count = DisplayCount(db);
  const int shown = static_cast<int>(order_.size());
  if (list_ != &list || list.ListCount() != shown || (count != shown && count != shown + 1)) {
    return false;
  }
  const int16_t* order = db.display_order.data();
  // Shown 3, 5, 9 and now 3, 4, 5, 9 gives 1, the place of the new slot; a slot added at the end
  // gives the old count.
  const int first_difference =
      static_cast<int>(std::mismatch(order, order + shown, order_.begin()).first - order);
  if (count == shown + 1) {
    // One slot inserted where the orders first differ, the rest as shown.
    if (!std::equal(order + first_difference + 1, order + count,
                    order_.begin() + first_difference)) {
      return false;
    }
    const DiskRecord& added = db.disk(order[first_difference]);
    if (!list.AddItem(DiskListLine(added), first_difference)) return false;
    order_.insert(order_.begin() + first_difference, order[first_difference]);
    records_.insert(records_.begin() + first_difference, added);
  } else if (first_difference != shown) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const DiskRecord& now = db.disk(order[i]);
    // A record just inserted above was remembered with it, so it compares equal and its line is
    // not made twice.
    if (std::memcmp(&now, &records_[i], sizeof now) != 0) {
      list.SetList(i, DiskListLine(now));
      records_[i] = now;
    }
  }
  return true;
}

void DiskListRows::Remember(const Database& db) {
  const int count = DisplayCount(db);
  order_.assign(db.display_order.begin(), db.display_order.begin() + count);
  records_.clear();
  records_.reserve(order_.size());
  for (const int16_t slot : order_) records_.push_back(db.disk(slot));
}

}  // namespace qb
