/*
 * Serves byte ranges of a file from one buffered stretch of it, refilled when Read misses, while a
 * peek that misses goes to a separate buffer.
 */
#include "database/data_window.h"

#include <algorithm>
#include <cerrno>

#include "platform/host/io_error.h"

namespace qb {

DataWindow::DataWindow(const BinaryFile& file, size_t window_size)
    : file_(file), length_(file.Length()), window_size_(window_size) {}

const uint8_t* DataWindow::Read(int64_t position, size_t size) {
  if (position < 1 || position - 1 + static_cast<int64_t>(size) > length_) {
    throw IoError("read past the end of " + file_.path(), EIO);
  }
  if (!Holds(position, size)) {
    // Cut at the file's end: in a 100-byte file, a 64-byte window at position 90 takes in 11
    // bytes.
    const auto wanted = static_cast<size_t>(std::min<int64_t>(
        length_ - position + 1, static_cast<int64_t>(std::max(size, window_size_))));
    // Marked empty first, so a read that throws cannot leave the old position standing over
    // changed bytes.
    window_position_ = 0;
    window_.resize(wanted);
    file_.ReadAt(position, window_.data(), wanted);
    window_position_ = position;
  }
  return window_.data() + (position - window_position_);
}

const uint8_t* DataWindow::PeekOutside(int64_t position, size_t size) {
  if (position < 1 || position - 1 + static_cast<int64_t>(size) > length_) {
    throw IoError("read past the end of " + file_.path(), EIO);
  }
  scratch_.resize(size);
  if (size > 0) file_.ReadAt(position, scratch_.data(), size);
  return scratch_.data();
}

}  // namespace qb
