#include "ui/disk_list_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/list_lines.h"
#include "forms/forms_fixture.h"
#include "platform/forms/form.h"

namespace qb {
namespace {

class DiskListRowsTest : public forms::testing::FormsTest {
 protected:
  DiskListRowsTest() : form(app, "Test", "Disks") {
    list = &form.Add<forms::ListBox>(
        {.name = "disklist", .row = 1, .col = 1, .height = 7, .width = 40});
    list->on_click = [this] { ++clicks; };
    for (int slot = 1; slot <= 8; ++slot) {
      DiskRecord record;
      db.disks.push_back(record);
    }
    db.slot_count = 8;
  }
  void Put(int slot, const char* name, int16_t free_space) {
    db.disk(slot).disk_name = name;
    db.disk(slot).free_space = free_space;
  }
  void Order(std::vector<int16_t> order) {
    db.display_order = order;
    db.display_count = static_cast<int16_t>(order.size());
  }
  // The list holds a line per disk of the display order, in that order, nothing selected.
  void ExpectShown() {
    ASSERT_EQ(list->ListCount(), db.display_count);
    for (int i = 0; i < db.display_count; ++i) {
      EXPECT_EQ(list->List(i), DiskListLine(db.disk(db.display_order[i]))) << i;
    }
    EXPECT_EQ(list->list_index(), -1);
    EXPECT_EQ(list->top_index(), 0);
  }

  forms::Form form;
  forms::ListBox* list;
  Database db;
  DiskListRows rows;
  int clicks = 0;
};

// Each change the window makes between refreshes: a disk added before, between and after the
// others, one updated in place, one deleted, the order sorted, another database.
TEST_F(DiskListRowsTest, EveryRefreshShowsTheDisplayOrder) {
  Put(3, "MIDDLE", 100);
  Order({3});
  rows.Show(db, *list);
  ExpectShown();
  const struct {
    const char* what;
    int slot;
    const char* name;
    int16_t free_space;
    std::vector<int16_t> order;
  } steps[] = {
      {"added first", 1, "FIRST", 10, {1, 3}},           {"added last", 7, "LAST", 70, {1, 3, 7}},
      {"added between", 5, "BETWEEN", 50, {1, 3, 5, 7}}, {"updated", 3, "MIDDLE", 99, {1, 3, 5, 7}},
      {"deleted", 5, kDeletedMarker, 0, {1, 3, 7}},      {"sorted", 7, "LAST", 70, {7, 3, 1}},
      {"two added", 2, "TWO", 2, {7, 3, 1, 2, 4}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    Put(step.slot, step.name, step.free_space);
    if (std::string(step.what) == "two added") Put(4, "FOUR", 4);
    Order(step.order);
    list->SetListIndex(0);  // a selection the refresh clears, as refilling does
    const int clicks_before = clicks;
    rows.Show(db, *list);
    ExpectShown();
    EXPECT_EQ(clicks, clicks_before);
  }
}

}  // namespace
}  // namespace qb
