#include "core/aio/longtime_worker.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/lock.h"
#include "base/platform_thread.h"
#include "base/scoped_temp_dir.h"
#include "base/simple_test_clock.h"
#include "base/simple_test_tick_clock.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"

namespace {

base::Time LocalTime(int year, int month, int day, int h, int m, int s) {
  base::Time::Exploded e;
  e.year = year;
  e.month = month;
  e.day_of_month = day;
  e.hour = h;
  e.minute = m;
  e.second = s;
  base::Time t;
  EXPECT_TRUE(base::Time::FromLocalExploded(e, &t));
  return t;
}

scoped_refptr<aio::IoEContext> SendContext(const std::string& own,
                                           const std::string& chunk) {
  auto packet = base::MakeRefCounted<aio::PacketBuffer>(
      own.data(), static_cast<uint32_t>(own.size()));
  if (!chunk.empty()) {
    auto block = base::MakeRefCounted<aio::MemoryBlock>(
        static_cast<uint32_t>(chunk.size()));
    std::memcpy(block->data(), chunk.data(), chunk.size());
    EXPECT_TRUE(packet->AppendChunk(base::MakeRefCounted<aio::BlockMemory>(
        block, 0, static_cast<int32_t>(chunk.size()))));
  }
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = packet;
  return context;
}

scoped_refptr<aio::IoEContext> RecvContext(const std::string& bytes) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = base::MakeRefCounted<aio::PooledBlock>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  return context;
}

class LongTimeWorkerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    prefix_ = dir_.GetPath().value() + "/s1-";
    clock_.SetNow(LocalTime(2018, 5, 1, 9, 3, 7));
  }

  void StartWorker(LongTimeWorker::Timings timings = {}) {
    worker_ = std::make_unique<LongTimeWorker>(timings, &tick_clock_, &clock_);
    ASSERT_TRUE(worker_->Start());
  }

  // Waits until the worker has run everything posted so far.
  void Sync() {
    ASSERT_TRUE(
        base::WaitableTaskRunnerEvent(worker_->task_runner().get()).Wait());
  }

  std::string PathAt(int h, int m, int s) const {
    return LongTimeWorker::DumpFileName(prefix_,
                                        LocalTime(2018, 5, 1, h, m, s));
  }

  static std::string Contents(const std::string& path) {
    std::string contents;
    EXPECT_TRUE(base::ReadFileToString(base::FilePath(path), &contents))
        << path;
    return contents;
  }

  static int64_t Size(const std::string& path) {
    int64_t size = -1;
    base::GetFileSize(base::FilePath(path), &size);
    return size;
  }

  int FileCount() const {
    base::FileEnumerator files(dir_.GetPath(), false,
                               base::FileEnumerator::FILES);
    int count = 0;
    while (!files.Next().empty())
      ++count;
    return count;
  }

  base::ScopedTempDir dir_;
  std::string prefix_;
  base::SimpleTestClock clock_;
  base::SimpleTestTickClock tick_clock_;
  std::unique_ptr<LongTimeWorker> worker_;
};

TEST(DumpFileNameTest, PrefixIsFollowedByTheLocalTime) {
  struct Case {
    const char* prefix;
    const char* expected;
  } cases[] = {
      {"/dumps/s1-", "/dumps/s1-2018-05-01-09-03-07.dat"},
      {"/dumps", "/dumps2018-05-01-09-03-07.dat"},
      {"", "2018-05-01-09-03-07.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, LongTimeWorker::DumpFileName(
                              c.prefix, LocalTime(2018, 5, 1, 9, 3, 7)));
  }
}

TEST_F(LongTimeWorkerTest, BothDirectionsGetTheirOwnBytesAndFiles) {
  StartWorker();
  worker_->RegRecvDump(42, prefix_);
  worker_->RegSendDump(42, prefix_);
  worker_->RecordRecv(42, RecvContext("0123456789"));
  worker_->RecordSend(42, SendContext("abc", "defgh"));
  worker_->UnregRecvDump(42);
  worker_->UnregSendDump(42);
  Sync();
  // Both opened within one second under one prefix: the second takes the
  // next second's name instead of replacing the first.
  EXPECT_EQ("0123456789", Contents(PathAt(9, 3, 7)));
  EXPECT_EQ("abcdefgh", Contents(PathAt(9, 3, 8)));
  EXPECT_EQ(2, FileCount());
}

TEST_F(LongTimeWorkerTest, SecondRegistrationKeepsTheFirstFile) {
  StartWorker();
  worker_->RegSendDump(1, prefix_);
  Sync();
  clock_.Advance(base::TimeDelta::FromSeconds(30));
  worker_->RegSendDump(1, prefix_);
  worker_->RecordSend(1, SendContext("xyz", ""));
  worker_->UnregSendDump(1);
  Sync();
  EXPECT_EQ("xyz", Contents(PathAt(9, 3, 7)));
  EXPECT_EQ(1, FileCount());
}

TEST_F(LongTimeWorkerTest, RecordsWithoutRegistrationAreDropped) {
  StartWorker();
  worker_->RecordSend(5, SendContext("lost", ""));
  worker_->RegRecvDump(5, prefix_);
  worker_->RecordSend(5, SendContext("wrong direction", ""));
  worker_->RecordRecv(5, RecvContext("kept"));
  worker_->UnregRecvDump(5);
  worker_->RecordRecv(5, RecvContext("after"));
  Sync();
  EXPECT_EQ("kept", Contents(PathAt(9, 3, 7)));
}

TEST_F(LongTimeWorkerTest, StreamIsWrittenOnceItHolds4096Bytes) {
  StartWorker();
  worker_->RegSendDump(3, prefix_);
  worker_->RecordSend(3, SendContext(std::string(4095, 'a'), ""));
  Sync();
  EXPECT_EQ(0, Size(PathAt(9, 3, 7)));
  worker_->RecordSend(3, SendContext("b", ""));
  Sync();
  EXPECT_EQ(4096, Size(PathAt(9, 3, 7)));
}

TEST_F(LongTimeWorkerTest, RotatesAfterOneMebibyte) {
  StartWorker();
  worker_->RegRecvDump(8, prefix_);
  Sync();
  const std::string block(4096, 'r');
  for (int i = 0; i < 256; ++i) {
    if (i == 255)
      clock_.Advance(base::TimeDelta::FromSeconds(5));
    worker_->RecordRecv(8, RecvContext(block));
  }
  worker_->RecordRecv(8, RecvContext("next"));
  worker_->UnregRecvDump(8);
  Sync();
  EXPECT_EQ(1048576, Size(PathAt(9, 3, 7)));
  EXPECT_EQ("next", Contents(PathAt(9, 3, 12)));
  EXPECT_EQ(2, FileCount());
}

TEST_F(LongTimeWorkerTest, FlushTimerWritesStreamsIdleForAMinute) {
  LongTimeWorker::Timings timings;
  timings.flush_interval = base::TimeDelta::FromMilliseconds(10);
  StartWorker(timings);
  worker_->RegSendDump(2, prefix_);
  worker_->RecordSend(2, SendContext("tiny", ""));
  Sync();
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
  Sync();
  EXPECT_EQ(0, Size(PathAt(9, 3, 7)));
  tick_clock_.Advance(base::TimeDelta::FromSeconds(60));
  for (int i = 0; i < 200 && Size(PathAt(9, 3, 7)) != 4; ++i)
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(5));
  EXPECT_EQ(4, Size(PathAt(9, 3, 7)));
}

TEST_F(LongTimeWorkerTest, StoppingWritesQueuedRecords) {
  StartWorker();
  worker_->RegSendDump(4, prefix_);
  worker_->RegRecvDump(4, dir_.GetPath().value() + "/r-");
  worker_->RecordSend(4, SendContext("pending", ""));
  worker_->RecordRecv(4, RecvContext("also"));
  Sync();
  EXPECT_EQ(0, Size(PathAt(9, 3, 7)));
  worker_.reset();
  EXPECT_EQ("pending", Contents(PathAt(9, 3, 7)));
  EXPECT_EQ("also", Contents(LongTimeWorker::DumpFileName(
                        dir_.GetPath().value() + "/r-",
                        LocalTime(2018, 5, 1, 9, 3, 7))));
}

TEST_F(LongTimeWorkerTest, UnopenableFileMeansNoDump) {
  StartWorker();
  const std::string missing = dir_.GetPath().value() + "/no/such/dir-";
  worker_->RegSendDump(6, missing);
  worker_->RecordSend(6, SendContext("dropped", ""));
  worker_->UnregSendDump(6);
  // A later registration in a good place works.
  worker_->RegSendDump(6, prefix_);
  worker_->RecordSend(6, SendContext("ok", ""));
  worker_->UnregSendDump(6);
  Sync();
  EXPECT_EQ("ok", Contents(PathAt(9, 3, 7)));
  EXPECT_EQ(1, FileCount());
}

class RecordingWorker : public LongTimeWorker::Worker {
 public:
  void OnWork(const base::TimeDelta& interval, int tick) override {
    base::AutoLock hold(lock_);
    intervals_.push_back(interval);
    ticks_.push_back(tick);
  }
  std::vector<int> ticks() {
    base::AutoLock hold(lock_);
    return ticks_;
  }
  std::vector<base::TimeDelta> intervals() {
    base::AutoLock hold(lock_);
    return intervals_;
  }

 private:
  base::Lock lock_;
  std::vector<int> ticks_;
  std::vector<base::TimeDelta> intervals_;
};

TEST_F(LongTimeWorkerTest, WorkersAreCalledInOrderWithTheTickCount) {
  LongTimeWorker::Timings timings;
  timings.work_interval = base::TimeDelta::FromMilliseconds(5);
  worker_ = std::make_unique<LongTimeWorker>(timings, &tick_clock_, &clock_);
  RecordingWorker first, second;
  worker_->AddWorker(&first);
  worker_->AddWorker(&second);
  worker_->AddWorker(&first);  // Listed once.
  ASSERT_TRUE(worker_->Start());
  for (int i = 0; i < 400 && second.ticks().size() < 3; ++i)
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(5));
  worker_->Stop();
  worker_->RemoveWorker(&first);
  worker_->RemoveWorker(&second);
  const std::vector<int> ticks = first.ticks();
  ASSERT_GE(ticks.size(), 3u);
  for (size_t i = 0; i < ticks.size(); ++i)
    EXPECT_EQ(static_cast<int>(i), ticks[i]);
  EXPECT_EQ(timings.work_interval, first.intervals()[0]);
  EXPECT_EQ(ticks.size(), second.ticks().size());
}

TEST(LongTimeWorkerDefaultsTest, ThreadNameAndPeriods) {
  LongTimeWorker worker;
  EXPECT_EQ("LongTimeWorker", worker.thread_name());
  LongTimeWorker::Timings timings;
  EXPECT_EQ(base::TimeDelta::FromSeconds(10), timings.work_interval);
  EXPECT_EQ(base::TimeDelta::FromSeconds(15), timings.flush_interval);
  EXPECT_EQ(base::TimeDelta::FromSeconds(60), timings.flush_age);
}

}  // namespace
