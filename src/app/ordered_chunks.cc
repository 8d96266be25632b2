#include "app/ordered_chunks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

namespace qb {

void ChunkText::Grow(size_t size) {
  std::vector<char> grown(std::max(2 * capacity_, size_ + size));
  std::copy(data_, data_ + size_, grown.data());
  own_ = std::move(grown);
  data_ = own_.data();
  capacity_ = own_.size();
}

void ChunkText::Put(std::string_view text) {
  Advance(std::copy(text.begin(), text.end(), Room(text.size())));
}

namespace {

// Chunks held at once per thread: one being made, one waiting to be written.
constexpr size_t kSlotsPerThread = 2;
// The room each slot starts with, all of them in one block: mapped once and handed back once
// (each unmapping stops every processor the threads ran on for a moment).
constexpr size_t kSlotRoom = size_t{1024} << 10;

// Waits until `done(value)`.
template <typename Done>
void Await(const std::atomic<size_t>& value, Done done) {
  for (size_t seen = value.load(std::memory_order_acquire); !done(seen);
       seen = value.load(std::memory_order_acquire)) {
    value.wait(seen, std::memory_order_acquire);
  }
}

// Chunk k lives in slot k % slots until it is written; a thread starts on a chunk only when
// its slot is free, so the makers stay at most `slots` chunks ahead of the writer.
class Pipeline {
 public:
  Pipeline(size_t count, size_t threads)
      : count_(count),
        slots_(std::max<size_t>(1, threads * kSlotsPerThread)),
        room_(new char[slots_.size() * kSlotRoom]) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      slots_[i].text = ChunkText(room_.get() + i * kSlotRoom, kSlotRoom);
    }
  }
  ~Pipeline() {
    // Whoever waits for a slot wakes and stops; a chunk being made is finished first.
    stop_.store(true);
    written_.store(std::numeric_limits<size_t>::max(), std::memory_order_release);
    written_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Start(ChunkMaker& maker) {
    threads_.emplace_back([this, &maker] { Make(maker); });
  }

  bool WriteAll(const ChunkWriter& write) {
    for (size_t chunk = 0; chunk < count_; ++chunk) {
      Slot& slot = slots_[chunk % slots_.size()];
      Await(slot.made, [chunk](size_t made) { return made == chunk + 1; });
      const bool written = write(slot.text.view());
      if (slot.error) std::rethrow_exception(slot.error);
      if (!written) return false;
      written_.store(chunk + 1, std::memory_order_release);
      written_.notify_all();
    }
    return true;
  }

 private:
  struct Slot {
    // Apart from the text, whose size changes with every piece its thread writes.
    alignas(64) std::atomic<size_t> made{0};  // the number of the chunk it holds, plus one
    alignas(64) ChunkText text;
    std::exception_ptr error;
  };

  void Make(ChunkMaker& maker) {
    const size_t slots = slots_.size();
    for (;;) {
      const size_t chunk = next_.fetch_add(1);
      if (chunk >= count_) return;
      // Free once the chunk it held before has been written.
      if (chunk >= slots) {
        Await(written_, [chunk, slots](size_t written) { return written > chunk - slots; });
      }
      if (stop_.load()) return;
      Slot& slot = slots_[chunk % slots];
      slot.text.Clear();
      slot.error = nullptr;
      try {
        maker(chunk, slot.text);
      } catch (...) {
        slot.error = std::current_exception();
      }
      slot.made.store(chunk + 1, std::memory_order_release);
      slot.made.notify_one();
    }
  }

  const size_t count_;
  std::vector<Slot> slots_;
  std::unique_ptr<char[]> room_;  // the slots' first room, written only as chunks are made
  alignas(64) std::atomic<size_t> next_{0};     // the next chunk to make
  alignas(64) std::atomic<size_t> written_{0};  // chunks written
  alignas(64) std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;  // last: joined before the rest goes
};

}  // namespace

bool WriteInOrder(size_t count, std::vector<ChunkMaker>& makers, const ChunkWriter& write) {
  const size_t threads = std::min(count, makers.size());
  Pipeline pipeline(count, threads);
  for (size_t i = 0; i < threads; ++i) {
    try {
      pipeline.Start(makers[i]);
    } catch (const std::system_error&) {
      if (i == 0) throw;
      break;  // the threads started make every chunk
    }
  }
  return pipeline.WriteAll(write);
}

}  // namespace qb
