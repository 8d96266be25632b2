#include "app/ordered_chunks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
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
// The room each text starts with, all of them in one block: mapped once and handed back once
// (each unmapping stops every processor the threads ran on for a moment). Room for a chunk of
// a few thousand rows, which stays in its thread's cache.
constexpr size_t kTextRoom = size_t{512} << 10;
// How long a waiting thread spins before it sleeps: most waits for a slot are shorter, and a
// sleeping thread can take half a millisecond to wake on a busy virtual machine. Longer spins
// only take the processor from the makers.
constexpr auto kSpin = std::chrono::microseconds(200);
// How often a sleeping thread wakes to see whether the output waits for a held-up chunk.
constexpr auto kLookEvery = std::chrono::milliseconds(1);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

int64_t Now() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

// Raises `count` to `number` unless it is there or past it already: true for the one thread
// that does, when several try.
bool RaiseFirst(std::atomic<uint32_t>& count, uint32_t number) {
  uint32_t seen = count.load();
  while (seen < number && !count.compare_exchange_weak(seen, number)) {
  }
  return seen < number;
}

// What a waiting thread's help came to.
enum class Helped { kWorked, kLookAgain, kNothing };

// A count one side raises and the other waits on. The raising side takes the lock only when
// a waiter has gone to sleep.
class Counter {
 public:
  uint32_t Load() const { return value_.load(std::memory_order_seq_cst); }

  void Raise(uint32_t value) {
    Set(value);
    Wake();
  }
  // Raise in two steps, for a thread that must not be taken off its processor in between.
  void Set(uint32_t value) { value_.store(value, std::memory_order_seq_cst); }
  void Wake() {
    if (sleepers_.load(std::memory_order_seq_cst) == 0) return;
    // Through the lock: a sleeper is then in its wait (and woken) or has yet to look at the
    // value (and sees it).
    mutex_.lock();
    mutex_.unlock();
    woken_.notify_all();
  }

  // Waits until `done(value)`, spinning for `spin` before it sleeps.
  template <typename Done>
  void Await(Done done, std::chrono::microseconds spin = kSpin) {
    if (Spin(done, spin, [] { return false; })) return;
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    woken_.wait(lock, [&] { return done(Load()); });
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
  }

  // The same, calling `help` now and then while it waits: work the waiting thread may do
  // meanwhile. It says whether it did some, and otherwise whether to look again in a moment
  // (the output waits for a chunk being made) or only once the count has moved.
  template <typename Done, typename Help>
  void AwaitHelping(Done done, Help help) {
    if (Spin(done, kSpin, [&] { return help() == Helped::kWorked; })) return;
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
      const uint32_t seen = Load();
      if (done(seen)) break;
      lock.unlock();
      const Helped helped = help();
      lock.lock();
      const auto moved = [&] { return Load() != seen; };
      if (helped == Helped::kLookAgain) {
        woken_.wait_for(lock, kLookEvery, moved);
      } else if (helped == Helped::kNothing) {
        woken_.wait(lock, moved);
      }
    }
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
  }

 private:
  // True once `done`; false when `spin` has passed.
  template <typename Done, typename Help>
  bool Spin(Done done, std::chrono::microseconds spin, Help help) {
    auto give_up = std::chrono::steady_clock::now() + spin;
    for (unsigned i = 0; !done(Load()); ++i) {
      if (i % 64 == 63) {
        if (help()) give_up = std::chrono::steady_clock::now() + spin;
        if (std::chrono::steady_clock::now() > give_up) return false;
      }
      Relax();
    }
    return true;
  }

  std::atomic<uint32_t> value_{0};
  std::atomic<uint32_t> sleepers_{0};
  std::mutex mutex_;
  std::condition_variable woken_;
};

// Chunk k lives in slot k % slots until it is written; a thread starts on a chunk only when
// its slot is free, so the makers stay at most `slots` chunks ahead of the output. Whoever
// finishes the chunk next in line writes it, and every made chunk after it: no thread waits
// to be woken for the output to go on.
//
// A thread can be held up for milliseconds (a busy host takes its processor), and the output
// with it once the others have filled every slot. So a waiting thread makes the chunk the
// output waits for when the output has waited far longer than a chunk takes to make; the text
// finished first is the one written. The texts come from a pool with one more than the slots
// for each thread, so the held-up thread goes on writing into a text no one else uses.
class Pipeline {
 public:
  Pipeline(size_t count, size_t threads, const ChunkWriter& write)
      : count_(static_cast<uint32_t>(count)),
        threads_(threads),
        write_(write),
        slots_(std::max<size_t>(1, threads * kSlotsPerThread)),
        texts_(slots_.size() + threads),
        free_(std::make_unique<std::atomic<bool>[]>(texts_.size())),
        room_(new char[texts_.size() * kTextRoom]) {
    for (size_t i = 0; i < texts_.size(); ++i) {
      texts_[i] = ChunkText(room_.get() + i * kTextRoom, kTextRoom);
      free_[i].store(true);
    }
  }

  // Makes chunks with `maker` until none is left; on each of the threads.
  void Make(ChunkMaker& maker) {
    const size_t slots = slots_.size();
    for (;;) {
      const size_t chunk = next_.fetch_add(1);
      if (chunk >= count_ || stop_.load()) return;
      // Free once the chunk it held before has been written.
      if (chunk >= slots) {
        written_.AwaitHelping([chunk, slots](uint32_t written) { return written > chunk - slots; },
                              [&] { return MakeHeldUpChunk(maker); });
      }
      if (stop_.load()) return;
      // Unless another thread made it while this one was held up.
      if (slots_[chunk % slots].finished.load() <= chunk) MakeChunk(chunk, maker);
    }
  }

  // On the calling thread, once its own Make is done: waits for the last chunk to be written
  // (or the output to stop), and stops whoever still waits for a slot.
  void Finish(ChunkMaker& maker) {
    written_.AwaitHelping([this](uint32_t written) { return written >= count_; },
                          [&] { return MakeHeldUpChunk(maker); });
    Stop();
  }

  // Once every thread is out of Make: the failure, if any, rethrown; false for a refused write.
  bool Outcome() const {
    if (failure_) std::rethrow_exception(failure_);
    return !refused_;
  }

  void Stop() {
    stop_.store(true);
    written_.Raise(std::numeric_limits<uint32_t>::max());
  }

 private:
  // Each count is the number of a chunk plus one, and only grows.
  struct Slot {
    alignas(64) std::atomic<uint32_t> finished{0};  // a text of it finished: the first
    std::atomic<uint32_t> published{0};             // that text and its error set
    std::atomic<uint32_t> remade{0};                // a second thread set to make it
    size_t text = 0;
    std::exception_ptr error;
  };

  // Chunk `chunk` into a text of the pool, published unless another thread finished it first.
  void MakeChunk(size_t chunk, ChunkMaker& maker) {
    const int64_t started = Now();
    const size_t text = TakeText();
    texts_[text].Clear();
    std::exception_ptr error;
    try {
      maker(chunk, texts_[text]);
    } catch (...) {
      error = std::current_exception();
    }
    Slot& slot = slots_[chunk % slots_.size()];
    const auto number = static_cast<uint32_t>(chunk + 1);
    if (!RaiseFirst(slot.finished, number)) {
      GiveText(text);
      return;
    }
    slot.text = text;
    slot.error = error;
    slot.published.store(number);
    make_time_.fetch_add(Now() - started);
    makes_.fetch_add(1);
    WriteWhatIsReady();
  }

  // While a thread waits: makes the chunk the output waits for when the output has not moved
  // for twice the time a chunk takes on average (once every thread has made one), unless it
  // is made or being made a second time already.
  Helped MakeHeldUpChunk(ChunkMaker& maker) {
    const uint32_t next = written_.Load();
    if (next >= count_ || stop_.load()) return Helped::kNothing;
    Slot& slot = slots_[next % slots_.size()];
    // Its write wakes whoever waits.
    if (slot.finished.load() > next) return Helped::kNothing;
    const uint64_t makes = makes_.load();
    if (makes < threads_) return Helped::kLookAgain;
    const int64_t long_wait = 2 * make_time_.load() / static_cast<int64_t>(makes);
    if (Now() - output_moved_at_.load() < long_wait) return Helped::kLookAgain;
    if (!RaiseFirst(slot.remade, next + 1)) return Helped::kNothing;
    MakeChunk(next, maker);
    return Helped::kWorked;
  }

  // One of the free texts, the first ones first (their memory is in use already). There is
  // always one: the texts not free are each a published chunk not yet written (one slot
  // each) or a chunk being made (one thread each).
  size_t TakeText() {
    for (;;) {
      for (size_t i = 0; i < texts_.size(); ++i) {
        if (free_[i].load() && free_[i].exchange(false)) return i;
      }
      Relax();
    }
  }
  void GiveText(size_t text) { free_[text].store(true); }

  bool NextIsMade(uint32_t next) const {
    return next < count_ && slots_[next % slots_.size()].published.load() == next + 1;
  }

  // Writes the chunks made in order from the first not yet written, unless another thread is
  // at it; that thread then finds this one's chunk too, as it looks again after letting go.
  // The output is let go after each chunk, before the threads waiting for it are woken: the
  // scheduler may give a woken thread this one's processor, and the output must not wait
  // for it to come back.
  void WriteWhatIsReady() {
    while (!stop_.load() && NextIsMade(written_.Load())) {
      if (writing_.exchange(true, std::memory_order_seq_cst)) return;
      const uint32_t next = written_.Load();
      const bool wrote = !stop_.load() && NextIsMade(next) && WriteChunk(next);
      writing_.store(false, std::memory_order_seq_cst);
      if (wrote) written_.Wake();
    }
  }

  // Writes chunk `next` and counts it written (waking no one yet), or stops the output.
  bool WriteChunk(uint32_t next) {
    const Slot& slot = slots_[next % slots_.size()];
    bool written = false;
    try {
      written = write_(texts_[slot.text].view());
    } catch (...) {
      failure_ = std::current_exception();
    }
    if (slot.error) failure_ = slot.error;
    if (!written) refused_ = !failure_;
    if (!written || failure_) {
      Stop();
      return false;
    }
    GiveText(slot.text);
    output_moved_at_.store(Now());
    written_.Set(next + 1);
    return true;
  }

  const uint32_t count_;
  const size_t threads_;
  const ChunkWriter& write_;
  std::vector<Slot> slots_;
  std::vector<ChunkText> texts_;
  std::unique_ptr<std::atomic<bool>[]> free_;  // per text
  std::unique_ptr<char[]> room_;  // the texts' first room, written only as chunks are made
  alignas(64) std::atomic<size_t> next_{0};      // the next chunk to make
  alignas(64) Counter written_;                  // chunks written
  std::atomic<int64_t> output_moved_at_{Now()};  // when the last was written
  alignas(64) std::atomic<bool> writing_{false};
  std::atomic<bool> stop_{false};
  alignas(64) std::atomic<int64_t> make_time_{0};  // of the chunks published, in all
  std::atomic<uint64_t> makes_{0};
  // Set by the thread writing, read once the threads are joined.
  std::exception_ptr failure_;
  bool refused_ = false;
};

// How long a thread started ahead waits for its work with its processor held (a sleeping
// thread is slow to wake on a busy virtual machine) before it sleeps: about as long as the
// caller takes to make the work ready.
constexpr std::chrono::microseconds kAheadSpin = std::chrono::milliseconds(5);

}  // namespace

// The threads besides the calling one, started by a thread of their own so that the caller
// goes on at once. Each waits for the pipeline to work in (or word that there is none), then
// makes chunks with its own maker.
class OrderedWriter::Helpers {
 public:
  explicit Helpers(size_t count) : count_(count) {
    if (count_ == 0) return;
    try {
      starter_ = std::thread([this] { StartAll(); });
    } catch (const std::system_error&) {
      count_ = 0;  // the calling thread makes every chunk
    }
  }
  ~Helpers() {
    state_.Raise(kNoWork);  // after a Write, every helper has ended already
    Join();
  }

  size_t count() const { return count_; }

  // Sets them to work in `pipeline`, helper i with makers[i + 1] while i + 1 < threads.
  void Start(Pipeline& pipeline, std::vector<ChunkMaker>& makers, size_t threads) {
    pipeline_ = &pipeline;
    makers_ = &makers;
    threads_at_work_ = threads;
    state_.Raise(kWork);
  }

  // Waits until every helper has ended (none is in the pipeline any more).
  void Join() {
    if (starter_.joinable()) starter_.join();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  static constexpr uint32_t kWaiting = 0;
  static constexpr uint32_t kWork = 1;
  static constexpr uint32_t kNoWork = 2;

  void StartAll() {
    for (size_t i = 0; i < count_; ++i) {
      try {
        threads_.emplace_back([this, i] { Help(i); });
      } catch (const std::system_error&) {
        return;  // the threads started make every chunk
      }
    }
  }

  void Help(size_t i) {
    state_.Await([](uint32_t state) { return state != kWaiting; }, kAheadSpin);
    if (state_.Load() == kWork && i + 1 < threads_at_work_) pipeline_->Make((*makers_)[i + 1]);
  }

  size_t count_;
  Counter state_;  // kWaiting, then kWork or kNoWork
  // Set before state_ says kWork.
  Pipeline* pipeline_ = nullptr;
  std::vector<ChunkMaker>* makers_ = nullptr;
  size_t threads_at_work_ = 0;
  std::vector<std::thread> threads_;  // filled by the starter, read once it is joined
  std::thread starter_;
};

OrderedWriter::OrderedWriter(size_t threads)
    : threads_(std::max<size_t>(threads, 1)), helpers_(std::make_unique<Helpers>(threads_ - 1)) {}

OrderedWriter::~OrderedWriter() = default;

bool OrderedWriter::Write(size_t count, std::vector<ChunkMaker>& makers, const ChunkWriter& write) {
  if (count >= std::numeric_limits<uint32_t>::max()) throw std::length_error("too many chunks");
  if (count == 0) return true;
  if (makers.empty()) throw std::invalid_argument("no chunk maker");
  const size_t threads = std::min({count, makers.size(), helpers_->count() + 1});
  Pipeline pipeline(count, threads, write);
  // Nothing from here to the Join throws: Make keeps what a maker or the writer throws.
  helpers_->Start(pipeline, makers, threads);
  pipeline.Make(makers[0]);
  pipeline.Finish(makers[0]);
  helpers_->Join();
  return pipeline.Outcome();
}

bool WriteInOrder(size_t count, std::vector<ChunkMaker>& makers, const ChunkWriter& write) {
  OrderedWriter writer(std::min(count, makers.size()));
  return writer.Write(count, makers, write);
}

}  // namespace qb
