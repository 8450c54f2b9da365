#include "meeting/conference/play/repair/conf_play_repair_center_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/condition_variable.h"
#include "base/file.h"
#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/lock.h"
#include "base/scoped_temp_dir.h"
#include "base/stringprintf.h"
#include "base/thread.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

using rec::test::Bytes;
using rec::test::RecordStep;

constexpr int64_t kRepairStart = 2000000;

// Lives on a thread of its own, as the repair's reports are posted to the
// thread that added the observer; logs them.
class RepairLog : public IRepairCenter::Observer {
 public:
  explicit RepairLog(RepairCenterManager* manager)
      : manager_(manager), thread_("repair observer"), changed_(&lock_) {
    thread_.Start();
    Run([this] { manager_->AddObserver(this); });
  }
  ~RepairLog() override {
    Run([this] { manager_->RemoveObserver(this); });
    thread_.Stop();
  }

  void OnStartRepair(int result) override {
    Add(base::StringPrintf("start %d", result));
  }
  void OnRepairComplete(int result) override {
    Add(base::StringPrintf("complete %d", result));
  }
  void OnRepairProgress(int64_t repaired, int64_t total) override {
    Add(base::StringPrintf("progress %lld %lld",
                           static_cast<long long>(repaired),
                           static_cast<long long>(total)));
  }

  // Waits until a line begins with `prefix`; false after 60 s (a failure
  // guard).
  bool WaitFor(const std::string& prefix) {
    const base::TimeTicks end =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(60);
    base::AutoLock lock(lock_);
    for (;;) {
      for (const std::string& line : lines_) {
        if (line.rfind(prefix, 0) == 0)
          return true;
      }
      const base::TimeDelta left = end - base::TimeTicks::Now();
      if (left <= base::TimeDelta())
        return false;
      changed_.TimedWait(left);
    }
  }
  // What was logged once the observer's thread ran everything posted.
  std::vector<std::string> lines() {
    Run([] {});
    base::AutoLock lock(lock_);
    return lines_;
  }

 private:
  void Add(const std::string& line) {
    base::AutoLock lock(lock_);
    lines_.push_back(line);
    changed_.Broadcast();
  }
  void Run(std::function<void()> task) {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](std::function<void()>* task, base::WaitableEvent* done) {
              (*task)();
              done->Signal();
            },
            &task, &done));
    done.Wait();
  }

  RepairCenterManager* const manager_;
  base::Thread thread_;
  base::Lock lock_;
  base::ConditionVariable changed_;
  std::vector<std::string> lines_;
};

RecordStep Sample(int64_t ms, size_t size) {
  RecordStep step;
  step.what = RecordStep::kData;
  step.id = 1;
  step.time = kRepairStart + ms * 1000;
  step.payload = Bytes(size, static_cast<uint8_t>(ms));
  return step;
}

// A record whose recording was killed: a voice session's objects and no
// tables, exactly `total` bytes long (at least 50,000). `last_block` gets
// the offset of its last object block.
base::FilePath KilledRecord(const base::FilePath& dir,
                            int64_t total,
                            const char* name = "killed.emvx",
                            int64_t* last_block = nullptr) {
  RecordStep begin;
  begin.what = RecordStep::kBegin;
  begin.id = 1;
  begin.kind = rec::kVoice;
  begin.time = kRepairStart;
  begin.name = "alice";
  std::vector<RecordStep> steps = {begin};
  for (int i = 0; i < 20; ++i)
    steps.push_back(Sample(100 + i * 100, 2000 + i));
  const base::FilePath path = dir.Append(name);
  rec::test::WriteScriptedRecord(path, kRepairStart, steps, false);
  int64_t size = 0;
  CHECK(base::GetFileSize(path, &size));
  if (last_block)
    *last_block = size;
  // One last object fills the file up to `total`: its block is 36 bytes
  // beside its payload.
  steps.push_back(Sample(5000, static_cast<size_t>(total - size - 36)));
  rec::test::WriteScriptedRecord(path, kRepairStart, steps, false);
  CHECK(base::GetFileSize(path, &size));
  CHECK_EQ(size, total);
  return path;
}

// The files of `dir` other than `path`.
std::vector<std::string> Others(const base::FilePath& dir,
                                const base::FilePath& path) {
  std::vector<std::string> others;
  base::FileEnumerator files(dir, false, base::FileEnumerator::FILES);
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    if (file != path)
      others.push_back(file.BaseName().value());
  }
  return others;
}

bool TablesMissing(const base::FilePath& path) {
  bool missing = false;
  return rec::CheckRecordFile(path, &missing) && missing;
}

class RepairCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  base::FilePath dir() const { return dir_.GetPath(); }

  base::ScopedTempDir dir_;
};

TEST_F(RepairCenterTest, StartsOnlyForARecordWithoutTables) {
  const base::FilePath finished = dir().Append("finished.emvx");
  rec::test::WriteSampleRecord(finished);
  const base::FilePath short_file = dir().Append("short");
  rec::test::WriteFileBytes(short_file,
                            rec::test::RecordStart(rec::RecordHeader()));
  const base::FilePath no_magic = dir().Append("no_magic");
  rec::test::WriteFileBytes(no_magic, Bytes(200, 'x'));
  struct Case {
    base::FilePath path;
    int result;
  } const kCases[] = {{finished, -2408},
                      {short_file, -2402},
                      {no_magic, -2402},
                      {dir().Append("missing"), -2402}};
  RepairCenterManager manager;
  RepairLog log(&manager);
  for (const Case& c : kCases) {
    EXPECT_EQ(manager.StartRepair(c.path), c.result) << c.path.value();
    // Nothing started: the same answer again, never -2409.
    EXPECT_EQ(manager.StartRepair(c.path), c.result) << c.path.value();
  }
  EXPECT_EQ(manager.StopRepair(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RepairCenterTest, AKilledRecordIsRebuiltInChunks) {
  const base::FilePath path = KilledRecord(dir(), 70085);
  ASSERT_TRUE(TablesMissing(path));
  RepairCenterManager manager;
  RepairLog log(&manager);
  ASSERT_EQ(manager.StartRepair(path), 0);
  ASSERT_TRUE(log.WaitFor("complete"));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"start 0", "progress 32852 70085",
                                      "progress 65620 70085",
                                      "progress 70085 70085", "complete 0"}));
  EXPECT_FALSE(TablesMissing(path));
  bool missing = true;
  EXPECT_TRUE(rec::CheckRecordFile(path, &missing));
  EXPECT_TRUE(Others(dir(), path).empty());
  // Until it is stopped, a finished repair still holds the thread.
  const base::FilePath other = KilledRecord(dir(), 60000, "other.emvx");
  EXPECT_EQ(manager.StartRepair(other), -2409);
  EXPECT_EQ(manager.StopRepair(), 0);
  EXPECT_EQ(manager.StartRepair(path), -2408);
}

TEST_F(RepairCenterTest, AStopInTheLoopLeavesTheRecordAsItWas) {
  const base::FilePath path = KilledRecord(dir(), 70085);
  const Bytes before = rec::test::ReadFileBytes(path);
  // The pause after a chunk lasts until the stop.
  RepairCenterManager manager(base::TimeDelta::Max());
  RepairLog log(&manager);
  ASSERT_EQ(manager.StartRepair(path), 0);
  ASSERT_TRUE(log.WaitFor("progress 32852"));
  EXPECT_EQ(manager.StopRepair(), 0);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"start 0", "progress 32852 70085"}));
  EXPECT_EQ(rec::test::ReadFileBytes(path), before);
  EXPECT_TRUE(Others(dir(), path).empty());
}

TEST_F(RepairCenterTest, ARejectedChunkLeavesTheRecordAsItWas) {
  int64_t last_block = 0;
  const base::FilePath path =
      KilledRecord(dir(), 70085, "killed.emvx", &last_block);
  ASSERT_GT(last_block, 32852);
  Bytes bytes = rec::test::ReadFileBytes(path);
  // Past the first chunk: a block header that is no object block's.
  std::fill(bytes.begin() + last_block, bytes.begin() + last_block + 12, 0xFF);
  rec::test::WriteFileBytes(path, bytes);
  RepairCenterManager manager;
  RepairLog log(&manager);
  ASSERT_EQ(manager.StartRepair(path), 0);
  ASSERT_TRUE(log.WaitFor("complete"));
  EXPECT_EQ(log.lines().back(), "complete -2402");
  EXPECT_EQ(rec::test::ReadFileBytes(path), bytes);
  EXPECT_TRUE(Others(dir(), path).empty());
  EXPECT_EQ(manager.StopRepair(), 0);
}

// Failures to write the rebuilt copy, each in a process of its own: the
// record stays byte for byte as it was and no copy is left.
// A record its recorder still writes has no tables yet; it is not taken for
// a killed one, neither when the repair starts nor while it runs.
TEST_F(RepairCenterTest, ARecordStillBeingRecordedIsLeftToItsRecorder) {
  const base::FilePath path = dir().Append("live.emvx");
  rec::RecordStorage recorder;
  ASSERT_TRUE(recorder.Create(path));
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(recorder.WriteObject(1, 4, kRepairStart + i, 0,
                                   rec::test::Payload(Bytes(3000, 1))),
              0);
  }
  ASSERT_TRUE(TablesMissing(path));
  const Bytes live = rec::test::ReadFileBytes(path);
  RepairCenterManager manager;
  RepairLog log(&manager);
  EXPECT_EQ(manager.StartRepair(path), -2402);
  EXPECT_EQ(rec::test::ReadFileBytes(path), live);
  EXPECT_TRUE(Others(dir(), path).empty());
  // Once the recorder is gone it is a killed record like any other.
  ASSERT_TRUE(recorder.Close());
  ASSERT_EQ(manager.StartRepair(path), 0);
  ASSERT_TRUE(log.WaitFor("complete"));
  EXPECT_EQ(log.lines().back(), "complete 0");
  EXPECT_EQ(manager.StopRepair(), 0);

  // A file that grows while it is repaired, or that a recorder takes, is
  // left with everything written to it.
  for (bool take : {false, true}) {
    SCOPED_TRACE(take);
    const base::FilePath killed =
        KilledRecord(dir(), 70085, take ? "taken.emvx" : "grown.emvx");
    RepairCenterManager changing;
    RepairLog changes(&changing);
    // After the first chunk: five bytes appended, or the file locked as a
    // recorder that took it would hold it.
    int taken = -1;
    bool changed = false;
    changing.set_chunk_done_for_testing(base::BindRepeating(
        [](const base::FilePath& path, bool take, bool* changed, int* taken) {
          if (*changed)
            return;
          *changed = true;
          if (take) {
            *taken = open(path.value().c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(*taken, 0);
            ASSERT_EQ(flock(*taken, LOCK_EX), 0);
          } else {
            base::File file(path,
                            base::File::FLAG_OPEN | base::File::FLAG_APPEND);
            ASSERT_EQ(file.WriteAtCurrentPos("grown", 5), 5);
          }
        },
        killed, take, &changed, &taken));
    const Bytes before = rec::test::ReadFileBytes(killed);
    ASSERT_EQ(changing.StartRepair(killed), 0);
    ASSERT_TRUE(changes.WaitFor("complete"));
    EXPECT_EQ(changes.lines().back(), "complete -2402");
    Bytes after = rec::test::ReadFileBytes(killed);
    if (!take) {
      ASSERT_EQ(after.size(), before.size() + 5);
      after.resize(before.size());
    }
    EXPECT_EQ(after, before);
    EXPECT_TRUE(TablesMissing(killed));
    EXPECT_EQ(changing.StopRepair(), 0);
    if (taken >= 0)
      close(taken);
  }
  EXPECT_EQ(Others(dir(), path).size(), 2u);
}

class RepairCenterDeathTest : public RepairCenterTest {
 protected:
  RepairCenterDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // In the child: `prepare`, then a whole repair; exits 0 when it reported
  // -2402 and left the record and the folder as they were.
  static void RepairAfter(const base::FilePath& dir,
                          const base::FilePath& path,
                          const char* report,
                          std::function<void()> prepare) {
    const Bytes before = rec::test::ReadFileBytes(path);
    prepare();
    int code = 0;
    {
      RepairCenterManager manager;
      RepairLog log(&manager);
      if (manager.StartRepair(path) != 0)
        _exit(2);
      if (!log.WaitFor(report))
        _exit(3);
      manager.StopRepair();
      const std::vector<std::string> lines = log.lines();
      if (lines.back() != std::string(report) + " -2402")
        code = 4;
    }
    if (rec::test::ReadFileBytes(path) != before)
      _exit(5);
    if (!Others(dir, path).empty())
      _exit(6);
    _exit(code);
  }
};

TEST_F(RepairCenterDeathTest, AFileSizeLimitFailsTheCopy) {
  const base::FilePath path = KilledRecord(dir(), 70085);
  EXPECT_EXIT(RepairAfter(dir(), path, "complete",
                          [] {
                            signal(SIGXFSZ, SIG_IGN);
                            struct rlimit limit = {50000, 50000};
                            setrlimit(RLIMIT_FSIZE, &limit);
                          }),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(RepairCenterDeathTest, AReadOnlyFolderFailsTheCopy) {
  const base::FilePath path = KilledRecord(dir(), 70085);
  ASSERT_EQ(chmod(path.value().c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir().value().c_str(), 0555), 0);
  // As another user than the owner (root may write anywhere).
  EXPECT_EXIT(RepairAfter(dir(), path, "start",
                          [] {
                            if (geteuid() == 0 &&
                                (setgid(65534) != 0 || setuid(65534) != 0)) {
                              _exit(7);
                            }
                          }),
              ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(chmod(dir().value().c_str(), 0755), 0);
}

}  // namespace
}  // namespace play
