// Reading a database's data area front to back in large reads: a window of the file that
// moves forward to each block asked for, so that blocks lying one after the other (and
// comments lying right after their block) cost a few large reads, not one per block and per
// comment. Bytes outside the window that are only peeked at (a comment saved later, at the end
// of the file) are read on their own and leave the window where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/binary_file.h"

namespace qb {

class DataWindow {
 public:
  // Large enough that a catalogue is read in few calls, small enough to stay in the cache.
  static constexpr size_t kDefaultSize = size_t{1} << 20;

  // `window_size`: the least each read takes in (a smaller one for readers of a part of the
  // file each).
  explicit DataWindow(const BinaryFile& file, size_t window_size = kDefaultSize);

  int64_t length() const { return length_; }

  // `size` bytes from `position` on, which must lie inside the file: from the window, moved
  // there when they are not in it. Valid until the next call.
  const uint8_t* Read(int64_t position, size_t size);
  // The same, without moving the window for bytes outside it.
  const uint8_t* Peek(int64_t position, size_t size) {
    if (Holds(position, size)) return window_.data() + (position - window_position_);
    return PeekOutside(position, size);
  }

  // Whether the bytes are in the window now (it is never empty at position 0).
  bool Holds(int64_t position, size_t size) const {
    return window_position_ != 0 && position >= window_position_ &&
           position + static_cast<int64_t>(size) <=
               window_position_ + static_cast<int64_t>(window_.size());
  }

 private:
  const uint8_t* PeekOutside(int64_t position, size_t size);

  const BinaryFile& file_;
  int64_t length_;
  size_t window_size_;
  std::vector<uint8_t> window_;
  int64_t window_position_ = 0;  // of window_[0]; 0 while empty
  std::vector<uint8_t> scratch_;
};

}  // namespace qb
