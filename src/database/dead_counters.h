// Raising the header's dead counters. They are estimates kept in 32 bits that a damaged file
// may bring to the top of their range; they wrap rather than overflow. Every operation raises
// them through DatabaseEdit::RaiseDeadCounters (database_edit.h), which uses this.
#pragma once

#include <cstdint>

namespace qb {

inline int32_t RaisedDeadCounter(int32_t counter, int64_t amount) {
  return static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(amount));
}

}  // namespace qb
