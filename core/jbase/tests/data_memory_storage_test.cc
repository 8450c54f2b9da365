/*
 * Exercises a growable, reference-counted byte store and the two classes built around it. Direct
 * tests write at chosen offsets, then check return values, sizes and the bytes seen through
 * Data(). Window tests use a lock-counting subclass, since a window's data() returns a handle that
 * keeps the storage locked and alive until the handle ends. Cache tests let an MRU cache unmap
 * storages and expect the next access to map them again with their bytes. The last test shares a
 * storage across fork().
 */
#include "core/jbase/data_memory_storage.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/mru_cache_data_memory_storage.h"
#include "core/jbase/wrapped_data_memory_storage.h"

namespace base {
namespace {

constexpr uint32_t kMiB = 1048576;

// Copies the bytes out, so the result outlives a later unmapping or growth. There is no range
// check: offset plus size must lie inside the storage.
std::string Read(DataMemoryStorage* storage, size_t offset, size_t size) {
  return std::string(reinterpret_cast<const char*>(storage->Data()) + offset,
                     size);
}

TEST(DataMemoryStorageTest, GrowsOnceAndKeepsBytes) {
  auto storage = MakeRefCounted<DataMemoryStorage>(100);
  ASSERT_TRUE(storage->IsMapped());
  EXPECT_EQ(100u, storage->size());
  EXPECT_EQ(10, storage->Write(0, "0123456789", 10));
  const std::string fifty(50, 'x');
  // Covers bytes 80 to 129 of a 100-byte storage. Growth adds a whole 1 MiB step, not just the
  // missing 30 bytes.
  EXPECT_EQ(50, storage->Write(80, fifty.data(), 50));
  EXPECT_EQ(100u + kMiB, storage->size());
  EXPECT_EQ(130, storage->written_size());
  EXPECT_EQ(130, storage->last_write_end());
  EXPECT_EQ("0123456789", Read(storage.get(), 0, 10));
  EXPECT_EQ(fifty, Read(storage.get(), 80, 50));
}

TEST(DataMemoryStorageTest, GrowthSizedByLargeWrite) {
  auto storage = MakeRefCounted<DataMemoryStorage>(64);
  std::vector<uint8_t> big(2 * kMiB, 0x42);
  EXPECT_EQ(static_cast<int>(big.size()),
            storage->Write(0, big.data(), static_cast<uint32_t>(big.size())));
  // A write larger than 1 MiB sets the step itself: 2 MiB are added to the initial 64 bytes.
  EXPECT_EQ(64u + 2 * kMiB, storage->size());
  EXPECT_EQ(0x42, storage->Data()[2 * kMiB - 1]);
}

// Data arriving in small writes grows the storage by doubling, in its own
// region: the number of steps follows the logarithm of the size, and the
// bytes are never copied into a second region.
TEST(DataMemoryStorageTest, SmallWritesGrowByDoublingInPlace) {
  struct Case {
    uint32_t initial;
    uint32_t chunk;
    uint32_t total;
    // Upper bound for growths(). The 64 KiB case, for example, passes about 1.06, 2.12 and 4.25
    // MiB to hold its 3 MiB.
    int most_growths;
  } const kCases[] = {
      {64, 4096, 8 * kMiB, 4},    // 1, 2, 4, 8 MiB
      {100, 8192, 24 * kMiB, 6},  // ... 16, 32 MiB
      {64 * 1024, 1000, 3 * kMiB, 3},
      {4 * kMiB, 65536, 4 * kMiB, 0},
  };
  for (const Case& c : kCases) {
    auto storage = MakeRefCounted<DataMemoryStorage>(c.initial);
    ASSERT_TRUE(storage->IsMapped());
    const UnguessableToken region = storage->region_guid();
    std::vector<uint8_t> chunk(c.chunk);
    uint32_t written = 0;
    // n wraps after 255, so chunk 256 is filled with 0 again. The check below casts the chunk
    // index to uint8_t to match.
    for (uint8_t n = 0; written < c.total; ++n) {
      const uint32_t size = std::min(c.chunk, c.total - written);
      std::memset(chunk.data(), n, size);
      ASSERT_EQ(static_cast<int>(size),
                storage->Write(written, chunk.data(), size));
      written += size;
    }
    EXPECT_LE(storage->growths(), c.most_growths) << c.chunk;
    EXPECT_EQ(region, storage->region_guid()) << c.chunk;
    EXPECT_GE(storage->size(), c.total);
    EXPECT_LE(storage->size(), std::max(c.initial, 2 * c.total));
    // Every chunk kept its bytes across the growths.
    for (uint32_t at = 0; at < c.total; at += c.chunk) {
      ASSERT_EQ(static_cast<uint8_t>(at / c.chunk), storage->Data()[at]) << at;
      const uint32_t last = std::min(at + c.chunk, c.total) - 1;
      ASSERT_EQ(static_cast<uint8_t>(at / c.chunk), storage->Data()[last])
          << last;
    }
  }
}

TEST(DataMemoryStorageTest, FarOffsetGrowsOnceThenFails) {
  auto storage = MakeRefCounted<DataMemoryStorage>(100);
  // One growth gives 100 bytes plus 1 MiB, still short of the 4 MiB offset. The write then fails
  // instead of growing further; the added space stays, but nothing counts as written.
  EXPECT_EQ(-1, storage->Write(4 * kMiB, "abcdefghij", 10));
  EXPECT_EQ(100u + kMiB, storage->size());
  EXPECT_EQ(0, storage->written_size());
}

TEST(DataMemoryStorageTest, OffsetsThatNeverFit) {
  auto storage = MakeRefCounted<DataMemoryStorage>(100);
  // Each offset breaks a different shortcut: 2^32 becomes 0 when cut to 32 bits, INT64_MAX - 2
  // plus 3 bytes overflows int64_t, and the last two are negative.
  const int64_t offsets[] = {int64_t{1} << 32, INT64_MAX - 2, -1, INT64_MIN};
  for (int64_t offset : offsets) {
    EXPECT_EQ(-1, storage->Write(offset, "abc", 3)) << offset;
  }
  EXPECT_EQ(0, storage->last_write_end());
}

TEST(DataMemoryStorageTest, NothingToWrite) {
  auto storage = MakeRefCounted<DataMemoryStorage>(100);
  EXPECT_EQ(5, storage->Write(20, "hello", 5));
  // Null data or a zero size gives 0, not the -1 of a write that cannot fit, and leaves both end
  // positions at 25.
  EXPECT_EQ(0, storage->Write(0, nullptr, 5));
  EXPECT_EQ(0, storage->Write(0, "x", 0));
  EXPECT_EQ(25, storage->last_write_end());
  EXPECT_EQ(25, storage->written_size());
}

TEST(DataMemoryStorageTest, WrittenSizeIsHighWaterMark) {
  auto storage = MakeRefCounted<DataMemoryStorage>(1000);
  EXPECT_EQ(10, storage->Write(490, "0123456789", 10));
  EXPECT_EQ(10, storage->Write(0, "0123456789", 10));
  EXPECT_EQ(10, storage->last_write_end());
  EXPECT_EQ(500, storage->written_size());
}

// Counts lock calls (and pairs them with a real lock); notes its own end.
class CountingStorage : public DataMemoryStorage {
 public:
  explicit CountingStorage(uint32_t size, bool* destroyed = nullptr)
      : DataMemoryStorage(size), destroyed_(destroyed) {}
  void Lock() override {
    mutex_.lock();
    // Counted after the mutex is taken, and in Unlock() before it is released, so both counters
    // change only under the mutex.
    ++locks_;
  }
  void Unlock() override {
    ++unlocks_;
    mutex_.unlock();
  }
  int locks() const { return locks_; }
  int unlocks() const { return unlocks_; }

 private:
  ~CountingStorage() override {
    if (destroyed_)
      *destroyed_ = true;
  }
  // Not recursive: a thread that holds a handle from data() must not write to the same storage or
  // ask for a second handle, or it would block itself.
  std::mutex mutex_;
  int locks_ = 0;
  int unlocks_ = 0;
  bool* const destroyed_;
};

TEST(WrappedDataMemoryStorageTest, ReadingHoldsTheLock) {
  auto storage = MakeRefCounted<CountingStorage>(64);
  EXPECT_EQ(11, storage->Write(0, "hello world", 11));
  EXPECT_EQ(1, storage->locks());
  EXPECT_EQ(1, storage->unlocks());

  auto window = MakeRefCounted<WrappedDataMemoryStorage>(storage, 6, 5);
  EXPECT_EQ(5, window->size());
  EXPECT_EQ(0, window->base_offset());
  {
    ReleasableMemory bytes = window->data();
    EXPECT_EQ("world",
              std::string(reinterpret_cast<const char*>(bytes.data()), 5));
    EXPECT_EQ(2, storage->locks());
    EXPECT_EQ(1, storage->unlocks());
  }
  EXPECT_EQ(2, storage->unlocks());
}

TEST(WrappedDataMemoryStorageTest, WindowAndHandleKeepStorageAlive) {
  bool destroyed = false;
  auto storage = MakeRefCounted<CountingStorage>(64, &destroyed);
  scoped_refptr<WrappedMemory> window =
      MakeRefCounted<WrappedDataMemoryStorage>(storage, 0, 4);
  storage = nullptr;
  EXPECT_FALSE(destroyed);
  {
    ReleasableMemory bytes = window->data();
    window = nullptr;
    EXPECT_FALSE(destroyed);  // the handle still holds (and locks) it
  }
  // The handle has to unlock before it drops the last reference, since destroying a mutex that is
  // still locked is undefined.
  EXPECT_TRUE(destroyed);
}

TEST(WrappedDataMemoryStorageTest, WindowPastEndGivesNull) {
  auto storage = MakeRefCounted<DataMemoryStorage>(64);
  auto window = MakeRefCounted<WrappedDataMemoryStorage>(storage, 60, 10);
  // Bytes 60 to 69 do not fit into 64. The range is checked on each data() call, not fixed at
  // construction, so the same window works after the growth.
  EXPECT_EQ(nullptr, window->data().data());
  // After the storage grows the window lies inside.
  EXPECT_EQ(1, storage->Write(100, "x", 1));
  EXPECT_NE(nullptr, window->data().data());
}

TEST(WrappedDataMemoryStorageTest, WriterAndReaderThreads) {
  auto storage = MakeRefCounted<CountingStorage>(16);
  std::thread writer([storage] {
    std::vector<uint8_t> page(4096);
    // 300 pages make 1228800 bytes, more than the 16 bytes plus 1 MiB reached by the first growth,
    // so page 256 forces another while the reader may be active.
    for (int i = 0; i < 300; ++i) {
      std::memset(page.data(), i & 0xFF, page.size());
      // Each page goes to the next slot; the storage grows on the way.
      ASSERT_EQ(4096, storage->Write(int64_t{i} * 4096, page.data(), 4096));
    }
  });
  auto window = MakeRefCounted<WrappedDataMemoryStorage>(storage, 0, 16);
  for (int i = 0; i < 300; ++i) {
    ReleasableMemory bytes = window->data();
    if (bytes.data()) {
      // Under the lock every byte of the first page is the same.
      EXPECT_EQ(bytes.data()[0], bytes.data()[15]);
    }
  }
  writer.join();
  EXPECT_EQ(300 * 4096, storage->written_size());
}

TEST(MRUCacheDataMemoryStorageTest, EvictsLeastRecentlyUsed) {
  MRUCacheDataMemoryStorage::Cache cache(2);
  auto a = MakeRefCounted<MRUCacheDataMemoryStorage>(&cache, 100);
  auto b = MakeRefCounted<MRUCacheDataMemoryStorage>(&cache, 100);
  EXPECT_EQ(5, a->Write(0, "aaaaa", 5));
  EXPECT_EQ(5, b->Write(0, "bbbbb", 5));
  // Both slots are taken and b was used last, so adding c pushes out a. Eviction takes away the
  // mapping, not the object or its bytes.
  auto c = MakeRefCounted<MRUCacheDataMemoryStorage>(&cache, 100);
  EXPECT_EQ(2u, cache.size());
  EXPECT_FALSE(a->IsMapped());
  EXPECT_TRUE(b->IsMapped());
  EXPECT_TRUE(c->IsMapped());

  // Reading a maps it again with its bytes, evicting b (now the oldest).
  EXPECT_EQ("aaaaa", Read(a.get(), 0, 5));
  EXPECT_TRUE(a->IsMapped());
  EXPECT_FALSE(b->IsMapped());
  EXPECT_TRUE(c->IsMapped());

  // A write maps b again and keeps what was there.
  EXPECT_EQ(2, b->Write(5, "BB", 2));
  EXPECT_EQ("bbbbbBB", Read(b.get(), 0, 7));
  // c goes, not a, because reading a made it the newer one. The IsMapped() calls in between do not
  // count as uses, or a would have been the older.
  EXPECT_FALSE(c->IsMapped());
}

TEST(MRUCacheDataMemoryStorageTest, CacheKeepsStorageAlive) {
  MRUCacheDataMemoryStorage::Cache cache(1);
  auto first = MakeRefCounted<MRUCacheDataMemoryStorage>(&cache, 10);
  EXPECT_FALSE(first->HasOneRef());  // the cache holds one
  // Valid only while the cache holds its reference: raw must not be used once second has been
  // created.
  MRUCacheDataMemoryStorage* raw = first.get();
  first = nullptr;
  EXPECT_EQ(1u, cache.size());
  EXPECT_TRUE(cache.Peek(raw->key()) != cache.end());
  // A second storage evicts the first, which goes with its last reference.
  auto second = MakeRefCounted<MRUCacheDataMemoryStorage>(&cache, 10);
  EXPECT_EQ(1u, cache.size());
  EXPECT_TRUE(cache.Peek(second->key()) != cache.end());
  second = nullptr;
  cache.Clear();
}

TEST(MRUCacheDataMemoryStorageTest, WithoutCacheIsPlainStorage) {
  auto storage = MakeRefCounted<MRUCacheDataMemoryStorage>(nullptr, 10);
  EXPECT_TRUE(storage->HasOneRef());
  EXPECT_EQ(3, storage->Write(0, "abc", 3));
  EXPECT_EQ("abc", Read(storage.get(), 0, 3));
}

TEST(MRUCacheDataMemoryStorageTest, UnlimitedCacheNeverEvicts) {
  MRUCacheDataMemoryStorage::Cache cache(
      MRUCacheDataMemoryStorage::Cache::NO_AUTO_EVICT);
  std::vector<scoped_refptr<MRUCacheDataMemoryStorage>> storages;
  for (int i = 0; i < 5; ++i)
    storages.push_back(MakeRefCounted<MRUCacheDataMemoryStorage>(&cache, 10));
  for (const auto& storage : storages)
    EXPECT_TRUE(storage->IsMapped());
  storages.clear();
  cache.Clear();
}

// Bytes written in a child process after fork() show in the parent's view,
// and the other way round: the storage lives in shared memory.
TEST(DataMemoryStorageAcrossForkTest, WritesShowOnBothSides) {
  auto storage = MakeRefCounted<DataMemoryStorage>(4096);
  // The lengths 7, 6 and 6 used in this test include the terminating zero, which the string
  // comparisons need.
  ASSERT_EQ(7, storage->Write(0, "parent", 7));
  int to_child[2];
  int to_parent[2];
  ASSERT_EQ(0, pipe(to_child));
  ASSERT_EQ(0, pipe(to_parent));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Collects one bit for each failed step, because a gtest failure in the child would not reach
    // the parent. An exit status of 10, for example, is 2 + 8: the child's write failed and
    // "again" was not seen.
    int status =
        std::strcmp(reinterpret_cast<char*>(storage->Data()), "parent") == 0
            ? 0
            : 1;
    if (storage->Write(100, "child", 6) != 6)
      status |= 2;
    char go;
    // Tells the parent that "child" is in place, then blocks until the parent has written "again".
    // Without this exchange either side could look too early.
    if (write(to_parent[1], "x", 1) != 1 || read(to_child[0], &go, 1) != 1)
      status |= 4;
    if (std::strcmp(reinterpret_cast<char*>(storage->Data()) + 200, "again") !=
        0) {
      status |= 8;
    }
    // Leaves without running exit handlers or the rest of the test program a second time in the
    // child.
    _exit(status);
  }
  char ready;
  ASSERT_EQ(1, read(to_parent[0], &ready, 1));
  EXPECT_STREQ("child", reinterpret_cast<char*>(storage->Data()) + 100);
  ASSERT_EQ(6, storage->Write(200, "again", 6));
  ASSERT_EQ(1, write(to_child[1], "y", 1));
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]})
    close(fd);
}

}  // namespace
}  // namespace base
