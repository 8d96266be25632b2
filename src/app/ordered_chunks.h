// Text made in chunks on several threads and written in chunk order: the catalogue export
// formats on every core while its output stays what one thread would write.
// At most a fixed number of chunks is held at once, so memory does not grow with the input.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace qb {

// The text of one chunk, written at its end: Room makes space for the most a piece can take,
// Advance takes what was written. It starts in room lent to it and moves to memory of its own
// only when a chunk outgrows that; either is kept for the next chunk.
class ChunkText {
 public:
  ChunkText() = default;
  ChunkText(char* room, size_t room_size) : data_(room), capacity_(room_size) {}

  char* Room(size_t size) {
    if (size_ + size > capacity_) Grow(size);
    return data_ + size_;
  }
  // The end of the room made: a run of pieces is written up to it with no call between them.
  char* room_end() const { return data_ + capacity_; }
  void Advance(const char* end) { size_ = static_cast<size_t>(end - data_); }
  void Put(std::string_view text);

  std::string_view view() const { return {data_, size_}; }
  void Clear() { size_ = 0; }

 private:
  void Grow(size_t size);

  char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
  std::vector<char> own_;
};

// Makes chunk number `chunk` into `text`; one maker per thread, so each keeps its own state.
// A chunk may be made twice (by a second thread when the first is held up), and either text
// written, so a chunk's text must not depend on what its maker made before.
using ChunkMaker = std::function<void(size_t chunk, ChunkText& text)>;
// Writes one chunk's text; false when the output refused it. Called on any of the threads.
using ChunkWriter = std::function<bool(std::string_view text)>;

// Makes chunks 0 .. count-1 with one thread per maker, the calling thread the first of them
// (no more threads than chunks), and hands each to `write` in order, one call at a time but
// from whichever thread finished the chunk. Returns false when a write failed: nothing after
// it is written. When a maker throws, what its chunk made up to then is written and the
// exception is rethrown here; nothing of a later chunk is written. Fewer threads are used
// when not all can be started. `count` is below 2^32 - 1.
bool WriteInOrder(size_t count, std::vector<ChunkMaker>& makers, const ChunkWriter& write);

// WriteInOrder with its threads started ahead of the work: a thread can take milliseconds to
// get a processor on a busy virtual machine, and so they get one while the caller makes the
// work ready (opens the input, say). Until then each waits, spinning for a moment, then
// sleeping.
class OrderedWriter {
 public:
  // `threads` in all, the calling one among them.
  explicit OrderedWriter(size_t threads);
  ~OrderedWriter();  // the threads end, whether or not there was a Write
  OrderedWriter(const OrderedWriter&) = delete;
  OrderedWriter& operator=(const OrderedWriter&) = delete;

  // The threads asked for: Write wants a maker for each.
  size_t threads() const { return threads_; }

  // As WriteInOrder, with at most the threads started; once.
  bool Write(size_t count, std::vector<ChunkMaker>& makers, const ChunkWriter& write);

 private:
  class Helpers;
  size_t threads_;
  std::unique_ptr<Helpers> helpers_;
};

}  // namespace qb
