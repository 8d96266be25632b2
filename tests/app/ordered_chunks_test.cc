// Chunks made on several threads come out in chunk order, never more of them held than the
// slots allow, and a failing maker or write ends the output where one thread would end it;
// also when the threads were started before the work was known.
#include "app/ordered_chunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace qb {
namespace {

// Chunk k is "<k:" and k*37 % 101 copies of its letter, then ">": of uneven sizes, so the
// threads finish out of order.
std::string ChunkOf(size_t k) {
  return "<" + std::to_string(k) + ":" +
         std::string(k * 37 % 101, static_cast<char>('a' + k % 26)) + ">";
}

std::string AllChunks(size_t count) {
  std::string text;
  for (size_t k = 0; k < count; ++k) text += ChunkOf(k);
  return text;
}

struct Outcome {
  std::string written;
  size_t writes = 0;
  bool finished = false;
};

// `threads` makers of ChunkOf; `fail_at` throws after half its chunk, `refuse_at` is the
// write that fails. Checks that no chunk is made more than two a thread ahead of the writer.
Outcome Make(size_t count, size_t threads, size_t fail_at = SIZE_MAX, size_t refuse_at = SIZE_MAX) {
  std::atomic<size_t> written{0};
  std::atomic<bool> too_far_ahead{false};
  std::vector<ChunkMaker> makers;
  for (size_t t = 0; t < threads; ++t) {
    makers.emplace_back([&, threads](size_t chunk, ChunkText& text) {
      if (chunk >= written.load() + 2 * threads) too_far_ahead = true;
      const std::string whole = ChunkOf(chunk);
      if (chunk == fail_at) {
        text.Put(whole.substr(0, whole.size() / 2));
        throw std::runtime_error("damaged");
      }
      // Room and Advance as the export uses them, a byte at a time past the start.
      text.Put(whole.substr(0, 1));
      for (char ch : whole.substr(1)) {
        char* out = text.Room(1);
        *out = ch;
        text.Advance(out + 1);
      }
    });
  }
  Outcome run;
  try {
    run.finished = WriteInOrder(count, makers, [&](std::string_view text) {
      if (run.writes++ == refuse_at) return false;
      run.written += text;
      written = run.writes;
      return true;
    });
  } catch (const std::runtime_error&) {
    run.written += "!";
  }
  EXPECT_FALSE(too_far_ahead) << count << " chunks, " << threads << " threads";
  return run;
}

TEST(OrderedChunksTest, WritesEveryChunkInOrder) {
  struct Case {
    size_t count;
    size_t threads;
  };
  for (const Case c : {Case{0, 4}, Case{1, 1}, Case{1, 8}, Case{3, 8}, Case{500, 1}, Case{500, 3},
                       Case{2000, 12}}) {
    const Outcome run = Make(c.count, c.threads);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.writes, c.count);
    EXPECT_EQ(run.written, AllChunks(c.count)) << c.count << " chunks, " << c.threads << " threads";
  }
}

TEST(OrderedChunksTest, AChunkLargerThanItsRoomGrows) {
  std::vector<ChunkMaker> makers(3, [](size_t chunk, ChunkText& text) {
    text.Put(std::string(chunk == 1 ? size_t{3} << 20 : 10, static_cast<char>('a' + chunk)));
  });
  std::string written;
  for (int pass = 0; pass < 2; ++pass) {
    written.clear();
    EXPECT_TRUE(WriteInOrder(20, makers, [&](std::string_view text) {
      written += text;
      return true;
    }));
    std::string want;
    for (size_t k = 0; k < 20; ++k) {
      want += std::string(k == 1 ? size_t{3} << 20 : 10, static_cast<char>('a' + k));
    }
    EXPECT_EQ(written, want);
  }
}

TEST(OrderedChunksTest, AFailingMakerEndsTheOutputAfterWhatItMade) {
  for (const size_t threads : {1, 2, 8}) {
    for (const size_t fail_at : {0, 1, 57, 299}) {
      const Outcome run = Make(300, threads, fail_at);
      EXPECT_FALSE(run.finished);
      const std::string whole = ChunkOf(fail_at);
      EXPECT_EQ(run.written, AllChunks(fail_at) + whole.substr(0, whole.size() / 2) + "!")
          << threads << " threads, chunk " << fail_at;
    }
  }
}

TEST(OrderedChunksTest, ARefusedWriteIsTheLast) {
  for (const size_t threads : {1, 8}) {
    for (const size_t refuse_at : {0, 40, 299}) {
      const Outcome run = Make(300, threads, SIZE_MAX, refuse_at);
      EXPECT_FALSE(run.finished);
      EXPECT_EQ(run.writes, refuse_at + 1);
      EXPECT_EQ(run.written, AllChunks(refuse_at)) << threads << " threads, write " << refuse_at;
    }
  }
}

// A thread held up in the middle of a chunk does not hold up the output: the chunk is made
// again by a thread that waits, and written once. Here the held-up one goes on only when the
// last chunk has been written (or, should no one make its chunk, after a minute).
TEST(OrderedChunksTest, AChunkHeldUpIsMadeByAnotherThread) {
  constexpr size_t kCount = 200;
  constexpr size_t kHeldUp = 37;
  std::mutex mutex;
  std::condition_variable all_written;
  bool done = false;
  std::atomic<bool> held_up{false};
  std::atomic<bool> waited_out{false};
  std::vector<ChunkMaker> makers(4, [&](size_t chunk, ChunkText& text) {
    text.Put(ChunkOf(chunk));
    if (chunk == kHeldUp && !held_up.exchange(true)) {
      std::unique_lock<std::mutex> lock(mutex);
      if (!all_written.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) {
        waited_out = true;
      }
      text.Put("held up");
    }
  });
  std::string written;
  EXPECT_TRUE(WriteInOrder(kCount, makers, [&](std::string_view text) {
    written += text;
    if (written.size() == AllChunks(kCount).size()) {
      const std::lock_guard<std::mutex> lock(mutex);
      done = true;
      all_written.notify_all();
    }
    return true;
  }));
  EXPECT_FALSE(waited_out);
  EXPECT_EQ(written, AllChunks(kCount));
}

// A writer whose threads were started ahead: its threads end when nothing comes of it (the
// input would not open), and it writes every chunk with fewer chunks or makers than threads.
TEST(OrderedChunksTest, AWriterStartedAheadEndsWithOrWithoutItsWork) {
  { OrderedWriter unused(8); }
  struct Case {
    size_t threads;
    size_t makers;
    size_t count;
  };
  for (const Case c : {Case{8, 8, 3}, Case{8, 2, 50}, Case{1, 4, 50}, Case{3, 3, 0}}) {
    OrderedWriter writer(c.threads);
    std::vector<ChunkMaker> makers(c.makers,
                                   [](size_t chunk, ChunkText& text) { text.Put(ChunkOf(chunk)); });
    std::string written;
    EXPECT_TRUE(writer.Write(c.count, makers, [&](std::string_view text) {
      written += text;
      return true;
    }));
    EXPECT_EQ(written, AllChunks(c.count)) << c.threads << " threads, " << c.makers << " makers";
  }
}

}  // namespace
}  // namespace qb
