#include "database/slot_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "database/database_layout.h"

// Eight slots at a time in vector lanes where the compiler has portable vectors; on x86-64 a
// second copy for AVX2 is picked at load time. Either way the per-slot rules decide every slot
// the lanes cannot prove fits: the lanes only take the common case faster.
#if defined(__has_builtin)
#if __has_builtin(__builtin_shufflevector) && __has_builtin(__builtin_convertvector)
#define QB_SLOT_LANES 1
#endif
#endif
#if defined(QB_SLOT_LANES) && defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define QB_SLOT_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef QB_SLOT_CLONES
#define QB_SLOT_CLONES
#endif

namespace qb {
namespace {

// One slot by the rules themselves; false when its disk does not fit.
bool TakeSlot(const DiskRecord& disk, int slot, int64_t data_start, int64_t length, SlotScan& scan,
              int16_t* order) {
  if (disk.IsFree()) return true;
  if (!DiskFitsCurrentLayout(disk, data_start, length)) return false;
  order[scan.in_use++] = static_cast<int16_t>(slot);
  scan.total_file_records += disk.file_record_count;
  return true;
}

#ifdef QB_SLOT_LANES
using Int32x4 = int32_t __attribute__((vector_size(16)));
using Int32x8 = int32_t __attribute__((vector_size(32)));
using Uint32x8 = uint32_t __attribute__((vector_size(32)));
using Int64x4 = int64_t __attribute__((vector_size(32)));
using Int16x8 = int16_t __attribute__((vector_size(16)));

constexpr int kGroup = 8;
constexpr int kCountOffset = offsetof(DiskRecord, file_record_count);
// Below this bound every sum of a lane proof stays inside 32 bits.
constexpr int64_t kLaneBound = int64_t{1} << 30;

// Vectors go by reference: by value they would change the calling convention between copies.
bool AnyLane(const Int32x8& lanes) {
  uint64_t words[4];
  std::memcpy(words, &lanes, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

bool MayBeFree(uint8_t lead) {
  return lead == kNeverUsedMarker[0] || lead == kDeletedMarker[0];
}
#endif

}  // namespace

QB_SLOT_CLONES
SlotScan ScanSlots(const DiskRecord* slots, int count, int64_t data_start, int64_t length,
                   int16_t* order) {
  SlotScan scan;
  int k = 0;
#ifdef QB_SLOT_LANES
  // A group is taken in lanes only when every slot is in use and provably fits, judged in 32 bits
  // against a bound no later than the file's end: counts and directory counts not negative, and
  // a disk with files has a directory, a position in the data area and its fixed part inside.
  const int64_t bound = std::min(length + 1, kLaneBound);
  const auto first_data = static_cast<int32_t>(data_start);  // below 2^21 for 32767 slots
  const auto end_bound = static_cast<int32_t>(bound);
  const auto most_records = static_cast<int32_t>((bound - first_data) / kFileRecordSize);
  const Int32x8 but_last = {-1, -1, -1, -1, -1, -1, -1, 0};
  Int64x4 lane_totals = {};
  Int16x8 numbers = {1, 2, 3, 4, 5, 6, 7, 8};
  // Each load takes 16 bytes from a slot's count on: count, directory count, position, and the
  // first bytes of the next slot; so groups stop one slot short of the end.
  for (; k + kGroup < count; k += kGroup, numbers += kGroup) {
    const auto* group = reinterpret_cast<const uint8_t*>(slots + k);
    Int32x4 tails[kGroup];
    for (int j = 0; j < kGroup; ++j) {
      std::memcpy(&tails[j], group + j * kDiskRecordSize + kCountOffset, sizeof tails[j]);
    }
    // Transposed so that lane j is slot k + j (shuffles within 128-bit halves only).
    const Int32x8 t04 = __builtin_shufflevector(tails[0], tails[4], 0, 1, 2, 3, 4, 5, 6, 7);
    const Int32x8 t15 = __builtin_shufflevector(tails[1], tails[5], 0, 1, 2, 3, 4, 5, 6, 7);
    const Int32x8 t26 = __builtin_shufflevector(tails[2], tails[6], 0, 1, 2, 3, 4, 5, 6, 7);
    const Int32x8 t37 = __builtin_shufflevector(tails[3], tails[7], 0, 1, 2, 3, 4, 5, 6, 7);
    const Int32x8 low01 = __builtin_shufflevector(t04, t15, 0, 8, 1, 9, 4, 12, 5, 13);
    const Int32x8 low23 = __builtin_shufflevector(t26, t37, 0, 8, 1, 9, 4, 12, 5, 13);
    const Int32x8 high01 = __builtin_shufflevector(t04, t15, 2, 10, 3, 11, 6, 14, 7, 15);
    const Int32x8 high23 = __builtin_shufflevector(t26, t37, 2, 10, 3, 11, 6, 14, 7, 15);
    const Int32x8 counts = __builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13);
    // Directory count and the low half of the position; the high half and the next slot's name.
    const Int32x8 middles = __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15);
    const Int32x8 uppers = __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13);
    const Int32x8 directories =
        __builtin_bit_cast(Int32x8, __builtin_bit_cast(Uint32x8, middles) << 16) >> 16;
    // Unsigned where bits are moved or sums may wrap (a lane that wraps fails another test).
    const Uint32x8 positions =
        __builtin_bit_cast(Uint32x8, middles) >> 16 | __builtin_bit_cast(Uint32x8, uppers) << 16;
    const Uint32x8 ends = positions + __builtin_bit_cast(Uint32x8, counts) * kFileRecordSize +
                          __builtin_bit_cast(Uint32x8, directories) * kDirectoryHeaderSize;
    const auto signed_positions = __builtin_bit_cast(Int32x8, positions);
    const auto signed_ends = __builtin_bit_cast(Int32x8, ends);
    // Lane j: the first name byte of slot k + j + 1 (slot k's own is group[0]).
    const Int32x8 next_leads = (uppers >> 16) & 0xFF;
    const Int32x8 misfits = ((counts | directories) < 0) |
                            ((counts != 0) & ((directories == 0) | (signed_positions < first_data) |
                                              (signed_positions > end_bound) |
                                              (counts > most_records) | (signed_ends > end_bound)));
    const Int32x8 may_be_free =
        ((next_leads == kNeverUsedMarker[0]) | (next_leads == kDeletedMarker[0])) & but_last;
    if (MayBeFree(group[0]) || AnyLane(misfits | may_be_free)) {
      for (int j = 0; j < kGroup; ++j) {
        if (!TakeSlot(slots[k + j], k + j + 1, data_start, length, scan, order)) {
          return scan;
        }
      }
      continue;
    }
    lane_totals +=
        __builtin_convertvector(__builtin_shufflevector(counts, counts, 0, 1, 2, 3), Int64x4) +
        __builtin_convertvector(__builtin_shufflevector(counts, counts, 4, 5, 6, 7), Int64x4);
    std::memcpy(order + scan.in_use, &numbers, sizeof numbers);
    scan.in_use += kGroup;
  }
  scan.total_file_records += lane_totals[0] + lane_totals[1] + lane_totals[2] + lane_totals[3];
#endif
  for (; k < count; ++k) {
    if (!TakeSlot(slots[k], k + 1, data_start, length, scan, order)) {
      return scan;
    }
  }
  scan.fits = true;
  return scan;
}

}  // namespace qb
