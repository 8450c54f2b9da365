#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/wb_cache_manager.h"
#include "meeting/whiteboard/renderer/wb_cache_provider.h"

namespace wb {
namespace {

// Fills each page with a colour of its own after the test lets it go.
class GatedRenderer : public WBCacheProvider::CacheRenderer {
 public:
  explicit GatedRenderer(bool gated) : gated_(gated) {}
  static uint32_t ColorOf(int page) {
    return 0xFF000000u | static_cast<uint32_t>(page * 37 + 1);
  }
  bool IsReady() override { return true; }
  bool Render(int page, base::ImageBuffer* image) override {
    std::unique_lock<std::mutex> hold(lock_);
    started_.push_back(page);
    changed_.notify_all();
    changed_.wait(hold, [&] { return !gated_ || released_ > 0; });
    if (gated_)
      --released_;
    for (int y = 0; y < image->height(); ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(
          reinterpret_cast<uint8_t*>(image->pixels()) + y * image->stride());
      std::fill(row, row + image->width(), ColorOf(page));
    }
    return true;
  }
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    ++released_;
    changed_.notify_all();
  }
  void WaitStarted(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return started_.size() >= count; });
  }
  std::vector<int> started() {
    std::lock_guard<std::mutex> hold(lock_);
    return started_;
  }

 private:
  ~GatedRenderer() override = default;
  const bool gated_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<int> started_;
  int released_ = 0;
};

// Collects finished pages.
class RecordingClient : public WBCacheProvider::Client {
 public:
  void OnCacheRendered(int page,
                       std::unique_ptr<base::ImageBuffer>,
                       int,
                       int,
                       PreparedCallback,
                       std::unique_ptr<WBCacheProvider::CacheTaskNode>,
                       scoped_refptr<CacheChunk>*) override {
    pages.push_back(page);
  }
  std::vector<int> pages;
};

class CacheProviderTest : public testing::RendererFixture {
 protected:
  WBCacheProvider::CacheTaskNode* Queue(int page, WBCacheProvider::Client* to) {
    auto task = std::make_unique<WBCacheProvider::CacheTask>();
    task->page = page;
    task->width = 4;
    task->height = 4;
    task->client = to->GetWeakPtr();
    task->renderer = renderer_;
    return WBCacheProvider::GetInstance()->CreateTask(std::move(task));
  }
  void Finish(size_t started) {
    renderer_->WaitStarted(started);
    renderer_->Open();
  }
  scoped_refptr<GatedRenderer> renderer_ =
      base::MakeRefCounted<GatedRenderer>(true);
  RecordingClient client_;
};

TEST_F(CacheProviderTest, FirstStartsAtOnceTheRestInOrderAfterEachReply) {
  WBCacheProvider* provider = WBCacheProvider::GetInstance();
  Queue(1, &client_);
  EXPECT_TRUE(provider->busy());
  Queue(2, &client_);
  Queue(3, &client_);
  renderer_->WaitStarted(1);
  EXPECT_EQ(std::vector<int>{1}, renderer_->started());
  // The next job starts only after the reply has run on this thread.
  for (size_t i = 1; i <= 3; ++i) {
    Finish(i);
    // The job has ended on its thread, and nothing more has started there.
    base::WaitableTaskRunnerEvent(provider->thread_task_runner().get()).Wait();
    EXPECT_EQ(i, renderer_->started().size());
    RunUntil([&] { return client_.pages.size() == i; });
  }
  Settle();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), renderer_->started());
  EXPECT_EQ((std::vector<int>{1, 2, 3}), client_.pages);
  EXPECT_FALSE(provider->busy());
}

TEST_F(CacheProviderTest, PromoteAndCancel) {
  WBCacheProvider* provider = WBCacheProvider::GetInstance();
  auto* t1 = Queue(1, &client_);
  auto* t2 = Queue(2, &client_);
  Queue(3, &client_);
  auto* t4 = Queue(4, &client_);
  auto* t5 = Queue(5, &client_);
  renderer_->WaitStarted(1);
  provider->Promote(t4);
  provider->Promote(t4);  // already next
  provider->Promote(t1);  // in flight
  provider->Cancel(t5);
  provider->Cancel(t1);  // in flight: no effect
  for (size_t i = 1; i <= 4; ++i) {
    Finish(i);
    RunUntil([&] { return client_.pages.size() == i; });
  }
  Settle();
  EXPECT_EQ((std::vector<int>{1, 4, 2, 3}), renderer_->started());
  EXPECT_EQ((std::vector<int>{1, 4, 2, 3}), client_.pages);
  (void)t2;
}

TEST_F(CacheProviderTest, ClientGoneWhileRenderingLosesOnlyTheResult) {
  auto gone = std::make_unique<RecordingClient>();
  Queue(7, gone.get());
  renderer_->WaitStarted(1);
  gone.reset();
  Finish(1);
  Settle();
  EXPECT_EQ(std::vector<int>{7}, renderer_->started());
  // A task queued after the provider went idle starts a new chain.
  Queue(8, &client_);
  Finish(2);
  Settle();
  EXPECT_EQ(std::vector<int>{8}, client_.pages);
}

TEST(CacheProviderLifeTest, ProviderDestroyedWhileAJobRuns) {
  base::MessageLoop loop;
  auto renderer = base::MakeRefCounted<GatedRenderer>(true);
  RecordingClient client;
  auto provider =
      std::make_unique<WBCacheProvider>(base::ThreadTaskRunnerHandle::Get());
  auto task = std::make_unique<WBCacheProvider::CacheTask>();
  task->page = 1;
  task->width = 2;
  task->height = 2;
  task->client = client.GetWeakPtr();
  task->renderer = renderer;
  provider->CreateTask(std::move(task));
  auto queued = std::make_unique<WBCacheProvider::CacheTask>();
  queued->page = 2;
  queued->width = 2;
  queued->height = 2;
  queued->renderer = renderer;
  provider->CreateTask(std::move(queued));
  renderer->WaitStarted(1);
  renderer->Open();
  // Joins after the running job; the queued one is dropped, and the reply
  // that comes later finds no provider.
  provider.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<int>{1}, renderer->started());
  EXPECT_EQ(std::vector<int>{1}, client.pages);
}

class CacheManagerTest : public testing::RendererFixture {
 protected:
  scoped_refptr<GatedRenderer> renderer_ =
      base::MakeRefCounted<GatedRenderer>(false);
};

TEST_F(CacheManagerTest, SlotArithmeticWithThePageSize) {
  const int64_t page = sysconf(_SC_PAGESIZE);
  ASSERT_EQ(4096, page);
  EXPECT_EQ(1921024, WBCacheManager::SlotBytes(800, 600));
  EXPECT_EQ(4096, WBCacheManager::SlotBytes(1, 1));
  EXPECT_EQ(0, WBCacheManager::SlotBytes(0, 10));
  EXPECT_EQ(0, WBCacheManager::SlotBytes(10, -1));
  // Above 2^31 - 1 bytes a slot; the product would overflow 32 bits.
  EXPECT_EQ(0, WBCacheManager::SlotBytes(40000, 40000));

  struct Case {
    int pages;
    std::vector<size_t> chunks;
    int probe;
    size_t chunk, offset;
  } const kCases[] = {
      {10, {19210240}, 7, 0, 7 * size_t{1921024}},
      // 2^31 - 1 holds 1117 slots of 1 921 024 bytes.
      {2000,
       {1117 * size_t{1921024}, 883 * size_t{1921024}},
       1500,
       1,
       (1500 % 883) * size_t{1921024}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pages);
    WBCacheManager manager(renderer_);
    manager.SetPageCount(c.pages, 0, 0);
    ASSERT_TRUE(manager.SetSize(800, 600));
    EXPECT_EQ(c.chunks, manager.chunk_sizes());
    size_t chunk = 0;
    size_t offset = 0;
    ASSERT_TRUE(manager.SlotOf(c.probe, &chunk, &offset));
    EXPECT_EQ(c.chunk, chunk);
    EXPECT_EQ(c.offset, offset);
    EXPECT_FALSE(manager.SetSize(800, 600));
    EXPECT_FALSE(manager.SetSize(0, 600));
    EXPECT_FALSE(manager.SetSize(800, -5));
    EXPECT_FALSE(manager.SetSize(40000, 40000));
    EXPECT_EQ(800, manager.slot_width());
    EXPECT_EQ(c.chunks, manager.chunk_sizes());
  }
}

TEST_F(CacheManagerTest, PagesArriveAtTheirSizeAndWaitersRun) {
  WBCacheManager manager(renderer_);
  manager.SetPageCount(3, 0, 0);
  ASSERT_TRUE(manager.SetSize(64, 48));
  std::vector<int> prepared;
  std::vector<std::pair<int, bool>> ready;
  auto onPrepared = base::BindRepeating(
      [](std::vector<int>* out, int page) { out->push_back(page); }, &prepared);
  auto onReady = base::BindRepeating(
      [](std::vector<std::pair<int, bool>>* out, int page,
         const base::ImageBuffer* image, bool cancelled) {
        EXPECT_EQ(cancelled, image == nullptr);
        out->push_back({page, cancelled});
      },
      &ready);
  // Prepare before the data: nothing is rendered until it comes.
  manager.Prepare(0, 5000, 5000, onPrepared);
  Settle();
  EXPECT_TRUE(renderer_->started().empty());
  // Neither cached nor requested: the waiter is kept in the entry.
  EXPECT_EQ(nullptr, manager.GetPage(0, onReady));
  manager.MarkPageReady(0);
  Settle();
  EXPECT_EQ(std::vector<int>{0}, prepared);
  ASSERT_EQ(1u, ready.size());
  auto image = manager.GetPage(0, PageReadyCallback());
  ASSERT_NE(nullptr, image);
  // Limited to the slot size.
  EXPECT_EQ(64, image->width());
  EXPECT_EQ(48, image->height());
  EXPECT_EQ(GatedRenderer::ColorOf(0), image->pixels()[64 * 48 - 1]);
  image.reset();

  // The entry's waiter runs after every completed request of the page.
  ASSERT_TRUE(manager.SetSize(32, 24));
  manager.Prepare(0, 32, 24, PreparedCallback());
  // Still the old picture while the new one is on its way.
  image = manager.GetPage(0, PageReadyCallback());
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(64, image->width());
  image.reset();
  Settle();
  EXPECT_EQ(2u, ready.size());
  image = manager.GetPage(0, PageReadyCallback());
  EXPECT_EQ(32, image->width());
  image.reset();

  // A delivery of the same size as the cached picture changes nothing.
  manager.MarkPageReady(1);
  ASSERT_TRUE(manager.SetSize(33, 24));
  manager.Prepare(0, 32, 24, onPrepared);
  Settle();
  EXPECT_EQ(std::vector<int>{0}, prepared);
  EXPECT_EQ(2u, ready.size());

  // Waiters of a pending request are cancelled by SetSize.
  manager.Prepare(1, 30, 20, onPrepared);
  EXPECT_TRUE(manager.has_pending(1));
  EXPECT_EQ(nullptr, manager.GetPage(1, onReady));
  ASSERT_TRUE(manager.SetSize(40, 30));
  ASSERT_FALSE(ready.empty());
  EXPECT_EQ(std::make_pair(1, true), ready.back());
  Settle();
  // The stale delivery was discarded.
  EXPECT_EQ(nullptr, manager.GetPage(1, PageReadyCallback()));

  // Clear forgets everything until the next SetSize.
  manager.Clear();
  EXPECT_EQ(nullptr, manager.GetPage(0, PageReadyCallback()));
  manager.Prepare(0, 10, 10, onPrepared);
  EXPECT_FALSE(manager.has_pending(0));
  EXPECT_EQ(0, manager.slot_width());
  // Out of range everywhere.
  EXPECT_EQ(nullptr, manager.GetPage(3, onReady));
  EXPECT_EQ(nullptr, manager.GetPage(-1, onReady));
}

// The shared-memory mappings the process holds now.
int SharedMemoryMappings() {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    count += line.find("/memfd:CrSharedMem_") != std::string::npos;
  return count;
}

// A page drawn again is read through the mapping its slot already has; the
// last few slots stay mapped, no more, and a new size or Clear unmaps them,
// though a view still out keeps its own.
TEST_F(CacheManagerTest, TheLastUsedSlotsStayMappedWithinTheBound) {
  constexpr int kPages = static_cast<int>(WBCacheManager::kKeptSlots) + 4;
  const int before = SharedMemoryMappings();
  WBCacheManager manager(renderer_);
  manager.SetPageCount(kPages, 0, 0);
  ASSERT_TRUE(manager.SetSize(64, 48));
  for (int page = 0; page < kPages; ++page) {
    manager.MarkPageReady(page);
    manager.Prepare(page, 64, 48, PreparedCallback());
  }
  Settle();
  // Each delivery was copied in through a kept slot.
  EXPECT_EQ(WBCacheManager::kKeptSlots, manager.kept_slot_count());
  EXPECT_EQ(before + static_cast<int>(WBCacheManager::kKeptSlots),
            SharedMemoryMappings());

  for (int page = 0; page < kPages; ++page) {
    SCOPED_TRACE(page);
    auto first = manager.GetPage(page, PageReadyCallback());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(GatedRenderer::ColorOf(page), first->pixels()[64 * 48 - 1]);
    // Two views at once share the slot's one mapping.
    auto again = manager.GetPage(page, PageReadyCallback());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(first->pixels(), again->pixels());
    EXPECT_EQ(before + static_cast<int>(WBCacheManager::kKeptSlots),
              SharedMemoryMappings());
  }
  EXPECT_EQ(WBCacheManager::kKeptSlots, manager.kept_slot_count());
  EXPECT_EQ(before + static_cast<int>(WBCacheManager::kKeptSlots),
            SharedMemoryMappings());

  auto view = manager.GetPage(kPages - 1, PageReadyCallback());
  ASSERT_TRUE(manager.SetSize(32, 24));
  EXPECT_EQ(0u, manager.kept_slot_count());
  // The old picture's view is still readable; nothing else is mapped.
  EXPECT_EQ(GatedRenderer::ColorOf(kPages - 1), view->pixels()[0]);
  EXPECT_EQ(before + 1, SharedMemoryMappings());
  // A page of the old size read again is mapped for that read only.
  auto old = manager.GetPage(0, PageReadyCallback());
  ASSERT_NE(nullptr, old);
  EXPECT_EQ(64, old->width());
  EXPECT_EQ(0u, manager.kept_slot_count());
  old.reset();
  view.reset();
  EXPECT_EQ(before, SharedMemoryMappings());

  manager.Prepare(0, 32, 24, PreparedCallback());
  Settle();
  EXPECT_EQ(1u, manager.kept_slot_count());
  auto fresh = manager.GetPage(0, PageReadyCallback());
  ASSERT_NE(nullptr, fresh);
  EXPECT_EQ(32, fresh->width());
  fresh.reset();
  manager.Clear();
  EXPECT_EQ(0u, manager.kept_slot_count());
  EXPECT_EQ(before, SharedMemoryMappings());
}

TEST_F(CacheManagerTest, WithoutACacheRendererNothingHappens) {
  WBCacheManager manager(nullptr);
  manager.SetPageCount(2, 0, 0);
  EXPECT_FALSE(manager.SetSize(100, 100));
  manager.MarkPageReady(0);
  manager.Prepare(0, 100, 100, PreparedCallback());
  EXPECT_FALSE(manager.has_pending(0));
  EXPECT_EQ(nullptr, manager.GetPage(0, PageReadyCallback()));
  manager.Clear();
}

TEST_F(CacheManagerTest, RefusedRegionLeavesNoChunks) {
  WBCacheManager manager(renderer_);
  manager.SetPageCount(10, 0, 0);
  ASSERT_TRUE(manager.SetSize(16, 16));
  {
    // The system refuses regions beyond the file size limit.
    struct rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    struct rlimit small = old;
    small.rlim_cur = 1 << 20;
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    EXPECT_FALSE(manager.SetSize(800, 600));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
  }
  EXPECT_TRUE(manager.chunk_sizes().empty());
  manager.MarkPageReady(0);
  manager.Prepare(0, 10, 10, PreparedCallback());
  EXPECT_FALSE(manager.has_pending(0));
  EXPECT_EQ(nullptr, manager.GetPage(0, PageReadyCallback()));
  // A later size that the system gives works again.
  EXPECT_TRUE(manager.SetSize(800, 600));
}

}  // namespace
}  // namespace wb
