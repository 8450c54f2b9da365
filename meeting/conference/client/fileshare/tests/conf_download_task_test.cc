/*
 * Takes ConfDownloadTaskManager through whole downloads against a store server: a task is added
 * for a file record and a save path, started, fed packets, paused or cut off, resumed and checked
 * by MD5. StartTask asks for just the bytes the save file lacks, so the file on disk is what
 * carries a download over a lost connection. Packets leave through the task's send callback into
 * ours_, and the answers come back through PumpUntil into OnServerPacket. Progress gathers in
 * received_; once the last byte is in, Verify runs the message loop until the posted MD5 steps
 * reach the total. The refusal tests also check that nothing was sent and that the disk kept its
 * bytes.
 */
#include "meeting/conference/client/fileshare/conf_download_task_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/tests/support/download_harness.h"
#include "meeting/download/tests/support/loopback_link.h"

namespace conf {
namespace {

using download::test::FramedSocket;
using download::test::ServerEnd;

// The store's side is the project's download server behind a real loopback
// connection; the test thread plays the module: it carries the task's
// packets, feeds what the store sends and runs the posted MD5 steps.
class DownloadTaskTest : public testing::Test {
 protected:
  // 2097929 bytes: two whole mebibytes and a rest of 777, so the file does not end on a round
  // block. It is also far longer than the 300000 and 500000 bytes at which tests interrupt a
  // download, which leaves plenty to resume.
  static constexpr size_t kLength = 2 * 1048576 + 777;

  // The record's filename is the sharer's path, not where source_ lies. The store is asked for the
  // name given to StartTask, so the tests pass source_.value() there and the record serves to
  // identify the task.
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    source_ = dir_.GetPath().AppendASCII("source.bin");
    save_ = dir_.GetPath().AppendASCII("saved.bin");
    md5_ = download::test::WriteRandomFile(source_, kLength);
    FileStore* record = record_.Mutable();
    record->set_upload_state(2);
    record->set_file_size(kLength);
    record->set_sharer("alice");
    record->set_filename("/home/alice/source.bin");
    record->set_md5_value(md5_);
    Connect();
  }

  // A fresh connection to a fresh store server.
  void Connect() {
    // Both old ends are destroyed when replaced, and bytes still under way go with them. The
    // manager is not told: a test with a task still on the old link calls ChannelLost first. The
    // new server knows no file until AddServedFile.
    auto sockets = download::test::ConnectLoopback(64 * 1024);
    ours_ = std::make_unique<FramedSocket>(std::move(sockets.first));
    store_ = std::make_unique<ServerEnd>(std::move(sockets.second));
    store_->server()->AddServedFile(source_.value());
  }

  // Registers a task whose three callbacks lead back into the fixture: MD5 steps are posted to the
  // test thread, received totals go to received_, and outgoing packets are counted and queued on
  // ours_.
  DownloadTaskResult Add(const QFileStore& record,
                         const base::FilePath& save,
                         SaveFileOrigin origin = SaveFileOrigin::kNew) {
    // Fetched here because the handle belongs to the calling thread; inside the MD5 callback,
    // which can run on the hash thread, it would not give the test's runner.
    auto runner = base::ThreadTaskRunnerHandle::Get();
    return manager_.AddTask(
        record, save, origin,
        base::BindRepeating(
            [](DownloadTaskTest* test,
               scoped_refptr<base::SingleThreadTaskRunner> runner,
               FileShareTaskId id, int64_t done, int64_t total) {
              // The step is posted rather than handled in place, so OnCalcMd5Progress is entered
              // on the test thread like the other manager calls.
              runner->PostTask(
                  FROM_HERE,
                  base::BindOnce(&DownloadTaskTest::OnMd5Step,
                                 base::Unretained(test), id, done, total));
            },
            base::Unretained(this), runner),
        base::BindRepeating(
            [](std::vector<int64_t>* received, FileShareTaskId, int64_t done,
               int64_t) { received->push_back(done); },
            &received_),
        base::BindRepeating(
            [](DownloadTaskTest* test, const QFileStore& record,
               const void* bytes, int length) {
              // Compared by identity, not field by field, because the task keeps its own state in
              // its copy of the record.
              EXPECT_TRUE(IsSameSharedFile(record.Get(), test->record_.Get()));
              // Counted before the link is looked at, so a count of 0 proves that the task sent
              // nothing at all, not merely that nothing was delivered.
              ++test->sent_packets_;
              if (test->ours_)
                test->ours_->Queue(bytes, static_cast<size_t>(length));
            },
            base::Unretained(this)));
  }

  // Each step goes to the manager, but the verdict is in the result of the last one, where done
  // equals total. quit_ is set just while Verify waits, hence the check before running it.
  void OnMd5Step(FileShareTaskId id, int64_t done, int64_t total) {
    DownloadTaskResult result = manager_.OnCalcMd5Progress(id, done, total);
    if (done == total) {
      verified_ = result.error;
      if (quit_)
        quit_.Run();
    }
  }

  // Pumps both ends until |done|; what the store sends reaches the manager
  // as message 1167 would.
  bool PumpUntil(const std::function<bool()>& done) {
    // The raw ours_ pointer is taken when pumping starts, so Connect must be called between pumps
    // and not from within one.
    download::test::PumpEnd task_end{
        ours_.get(), [this](const uint8_t* bytes, size_t length) {
          DownloadTaskResult ended = manager_.OnServerPacket(
              record_.Get(), bytes, static_cast<int>(length), Now());
          if (ended.task)
            ended_ = ended.error;
          // The message type is the second byte, so a packet needs two bytes before it can be
          // read. The count rises after the manager has had the packet, so a test that sees it
          // knows the manager has handled the answer.
          if (length >= 2 && bytes[1] == download::kCancelDownloadRegionRespond)
            ++cancel_answers_;
        }};
    return download::test::Pump({task_end, store_->pump_end()}, done,
                                [this] { store_->AfterPass(); });
  }

  // Runs the posted verification to its end; its result.
  int32_t Verify(FileShareTaskId id) {
    // DownloadComplete moves the task to verifying and starts the hash; it does not return the
    // verdict. That arrives later through OnMd5Step.
    DownloadTaskResult complete = manager_.DownloadComplete(id);
    EXPECT_EQ(complete.error, kFileShareOk);
    EXPECT_EQ(complete.task->state(), kDownloadVerifying);
    base::RunLoop loop;
    // Set after the hash has started and still in time: the steps are posted to this thread and
    // cannot run before loop.Run().
    quit_ = loop.QuitClosure();
    loop.Run();
    quit_.Reset();
    return verified_.value_or(1);
  }

  // received_ holds running totals, not chunk sizes, so the last entry alone tells whether the
  // file is complete.
  bool HasAll() const {
    return !received_.empty() &&
           received_.back() == static_cast<int64_t>(kLength);
  }

  base::TimeTicks Now() const { return now_; }

  // Leaves the save file as a download broken off after that many bytes would. The bytes are the
  // real ones, since the MD5 after a resume covers them too. Length 0 gives an empty file, not a
  // missing one.
  void WritePrefix(size_t length) {
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(source_, &bytes));
    ASSERT_TRUE(base::WriteFile(save_, bytes.substr(0, length)));
  }

  // Starts from -1, a length no file has, so that a missing save file is not taken for an empty
  // one.
  int64_t SavedLength() const {
    int64_t length = -1;
    base::GetFileSize(save_, &length);
    return length;
  }

  // Declared first: the loop must exist before a test asks for the thread's task runner, and it is
  // destroyed after the members that use it.
  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  base::FilePath source_;
  base::FilePath save_;
  std::string md5_;
  QFileStore record_;
  // The clock stands still at one second past the null time. A slow machine therefore cannot make
  // a download look stalled; a test moves time by passing a later value itself.
  base::TimeTicks now_ = base::TimeTicks() + base::TimeDelta::FromSeconds(1);
  ConfDownloadTaskManager manager_;
  std::unique_ptr<FramedSocket> ours_;
  std::unique_ptr<ServerEnd> store_;
  // Totals of bytes held as the task reports them, counting what was on disk before the start.
  std::vector<int64_t> received_;
  int sent_packets_ = 0;
  int cancel_answers_ = 0;
  // Empty until a hash has reached its last step, then the error code of that step.
  std::optional<int32_t> verified_;
  std::optional<int32_t> ended_;
  base::RepeatingClosure quit_;
};

TEST_F(DownloadTaskTest, ResumesFromTheSaveFileAndVerifies) {
  struct Case {
    const char* name;
    size_t on_disk;
  } const kCases[] = {
      {"empty save file", 0},
      {"n bytes held", 1048576 + 3},
      {"one byte missing", kLength - 1},
  };
  for (const Case& c : kCases) {
    // The prefix has to be on disk before StartTask, which takes the length found there as the
    // place to go on from.
    WritePrefix(c.on_disk);
    received_.clear();
    verified_.reset();
    // kOwnPartial declares the existing file to be the client's own. With kNew even a plain file
    // at the save path is refused, as a later test shows.
    DownloadTaskResult added = Add(record_, save_, SaveFileOrigin::kOwnPartial);
    ASSERT_EQ(added.error, kFileShareOk) << c.name;
    EXPECT_EQ(added.task->state(), kDownloadRegistered);
    DownloadTaskResult started =
        manager_.StartTask(record_.Get(), source_.value(), Now());
    ASSERT_EQ(started.error, kFileShareOk) << c.name;
    EXPECT_EQ(started.task, added.task);
    EXPECT_EQ(started.task->state(), kDownloadRunning);
    // The region is the part not yet held, with its position at 0. With 1048579 bytes on disk it
    // is {1048579, 1049350, 0}; with one byte missing it is {2097928, 1, 0}.
    EXPECT_EQ(started.task->region(),
              (download::Region{static_cast<int64_t>(c.on_disk),
                                static_cast<int64_t>(kLength - c.on_disk), 0}))
        << c.name;
    ASSERT_TRUE(PumpUntil([&] { return HasAll(); })) << c.name;
    // The first chunk came right behind the bytes on disk.
    EXPECT_GT(received_.front(), static_cast<int64_t>(c.on_disk));
    EXPECT_EQ(Verify(added.task->id()), kFileShareOk) << c.name;
    EXPECT_EQ(added.task->state(), kDownloadEnded);
    EXPECT_EQ(download::test::FileMd5(save_), md5_);
    // No hash is pending any more, and the thread does not outlive the last one.
    EXPECT_FALSE(manager_.md5_thread_running());
    // An ended task stays listed until it is removed. Without this the next round's Add would get
    // kFileShareDownloadExists, as the record is the same.
    EXPECT_EQ(manager_.RemoveTask(added.task->id()).error, kFileShareOk);
    Connect();
  }
}

// With nothing left to fetch, StartTask reports the full length once, opens no channel and leaves
// the task registered. DownloadComplete must therefore be accepted from that state as well as from
// running.
TEST_F(DownloadTaskTest, AWholeSaveFileIsVerifiedWithoutTransfer) {
  WritePrefix(kLength);
  DownloadTaskResult added = Add(record_, save_, SaveFileOrigin::kOwnPartial);
  ASSERT_TRUE(added.task);
  DownloadTaskResult started =
      manager_.StartTask(record_.Get(), source_.value(), Now());
  EXPECT_EQ(started.error, kFileShareOk);
  EXPECT_EQ(received_, std::vector<int64_t>{static_cast<int64_t>(kLength)});
  EXPECT_EQ(started.task->channel(), -1);
  EXPECT_EQ(started.task->state(), kDownloadRegistered);
  EXPECT_EQ(sent_packets_, 0);
  EXPECT_EQ(Verify(added.task->id()), kFileShareOk);
}

// Nothing but the client's own bytes is taken or written: whatever stands at
// the save path, the file behind it keeps every byte and nothing is asked
// from the store.
TEST_F(DownloadTaskTest, ASaveFileThatIsNotTheClientsOwnIsRefusedUntouched) {
  const base::FilePath outside = dir_.GetPath().AppendASCII("outside.txt");
  const std::string kOutsideBytes = "untouched";
  enum class At { kLink, kDanglingLink, kHardLink, kFifo, kFolder, kFile };
  struct Case {
    const char* name;
    At at;
    SaveFileOrigin origin;
  } const kCases[] = {
      {"link to a file, new download", At::kLink, SaveFileOrigin::kNew},
      {"link to a file, own partial", At::kLink, SaveFileOrigin::kOwnPartial},
      {"link to nothing", At::kDanglingLink, SaveFileOrigin::kOwnPartial},
      {"second name of a file", At::kHardLink, SaveFileOrigin::kOwnPartial},
      {"fifo", At::kFifo, SaveFileOrigin::kOwnPartial},
      {"folder", At::kFolder, SaveFileOrigin::kOwnPartial},
      {"a stranger's file, new download", At::kFile, SaveFileOrigin::kNew},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Recursive, because the case before may have left a folder here. Both paths are cleared so
    // that each case builds its own setting; the hard link in particular needs a name that is
    // free.
    base::DeleteFile(save_, true);
    base::DeleteFile(outside, false);
    const base::FilePath missing = dir_.GetPath().AppendASCII("missing");
    ASSERT_TRUE(base::WriteFile(outside, kOutsideBytes));
    switch (c.at) {
      case At::kLink:
        ASSERT_EQ(symlink(outside.value().c_str(), save_.value().c_str()), 0);
        break;
      case At::kDanglingLink:
        // Opening this path with permission to create would make the file "missing", which is why
        // its absence is checked below.
        ASSERT_EQ(symlink(missing.value().c_str(), save_.value().c_str()), 0);
        break;
      case At::kHardLink:
        // Both names belong to one regular file, so the file type gives nothing away; the link
        // count of 2 does.
        ASSERT_EQ(link(outside.value().c_str(), save_.value().c_str()), 0);
        break;
      case At::kFifo:
        // A plain blocking open of a fifo waits for the other end, so a start that simply opened
        // the path could hang here instead of returning an error.
        ASSERT_EQ(mkfifo(save_.value().c_str(), 0600), 0);
        break;
      case At::kFolder:
        ASSERT_TRUE(base::CreateDirectory(save_));
        break;
      case At::kFile:
        ASSERT_TRUE(base::WriteFile(save_, kOutsideBytes));
        break;
    }
    sent_packets_ = 0;
    DownloadTaskResult added = Add(record_, save_, c.origin);
    // Adding succeeds whatever stands at the save path; the refusal comes from StartTask and
    // leaves the task registered without a channel.
    ASSERT_EQ(added.error, kFileShareOk);
    EXPECT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
              kFileShareSaveFileRefused);
    EXPECT_EQ(added.task->state(), kDownloadRegistered);
    EXPECT_EQ(added.task->channel(), -1);
    EXPECT_EQ(sent_packets_, 0);
    std::string after;
    ASSERT_TRUE(base::ReadFileToString(outside, &after));
    EXPECT_EQ(after, kOutsideBytes);
    EXPECT_FALSE(base::PathExists(missing));
    // Here the save path itself is the stranger's file, so it must keep its bytes too. It is read
    // in this case alone, since other cases have a fifo or a folder there.
    if (c.at == At::kFile) {
      ASSERT_TRUE(base::ReadFileToString(save_, &after));
      EXPECT_EQ(after, kOutsideBytes);
    }
    EXPECT_EQ(manager_.RemoveTask(added.task->id()).error, kFileShareOk);
  }
}

// The first 2097929 bytes equal the shared file, so the 4 extra bytes alone cause the refusal. The
// file must not be cut to fit either: it still has 2097933 bytes afterwards.
TEST_F(DownloadTaskTest, ASaveFileLongerThanTheSharedFileIsRefusedAtOnce) {
  std::string bytes;
  ASSERT_TRUE(base::ReadFileToString(source_, &bytes));
  bytes += "tail";
  ASSERT_TRUE(base::WriteFile(save_, bytes));
  DownloadTaskResult added = Add(record_, save_, SaveFileOrigin::kOwnPartial);
  ASSERT_EQ(added.error, kFileShareOk);
  EXPECT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
            kFileShareSaveFileTooLong);
  EXPECT_EQ(added.task->channel(), -1);
  EXPECT_EQ(sent_packets_, 0);
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(SavedLength(), static_cast<int64_t>(kLength + 4));
}

// The damage leaves the lengths right, so the transfer runs to its full count and the error shows
// only in the hash. The task ends all the same, with the failure in the result.
TEST_F(DownloadTaskTest, ACorruptedChunkFailsTheMd5) {
  store_->CorruptDataPacket(3);
  DownloadTaskResult added = Add(record_, save_);
  ASSERT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
            kFileShareOk);
  ASSERT_TRUE(PumpUntil([&] { return HasAll(); }));
  EXPECT_EQ(Verify(added.task->id()), kFileShareFailure);
  EXPECT_EQ(added.task->state(), kDownloadEnded);
}

TEST_F(DownloadTaskTest, PauseDropsLateDataAndResumeAsksFromTheBytesHeld) {
  DownloadTaskResult added = Add(record_, save_);
  scoped_refptr<ConfDownloadTask> task = added.task;
  ASSERT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
            kFileShareOk);
  // Tested with >= because totals grow by whole chunks and need not hit 300000 exactly.
  ASSERT_TRUE(PumpUntil(
      [&] { return !received_.empty() && received_.back() >= 300000; }));
  ASSERT_EQ(manager_.PauseTask(task->id()), kFileShareOk);
  EXPECT_EQ(task->state(), kDownloadPaused);
  EXPECT_EQ(manager_.PauseTask(task->id()), kFileShareDownloadWrongState);
  const int64_t held = task->received();
  const int data_before = store_->data_packets();
  // Whatever the store sent before its answer to the cancel still arrives
  // and is not written.
  ASSERT_TRUE(PumpUntil([&] { return cancel_answers_ == 1; }));
  EXPECT_GE(store_->data_packets(), data_before);
  // The next chunk of the paused region, as a late packet would bring it.
  std::vector<uint8_t> late(download::kDataHeaderSize + 4, 0xCD);
  // The chunk lies exactly at the bytes held, where a running download would take it. That it is
  // dropped is thus due to the pause and not to a wrong place.
  download::WriteDataHeader(late.data(), {0, kLength, held}, 4);
  EXPECT_FALSE(manager_
                   .OnServerPacket(record_.Get(), late.data(),
                                   static_cast<int>(late.size()), Now())
                   .task);
  EXPECT_EQ(task->received(), held);
  // The total in memory and the length on disk agree, so a resume can go by either.
  EXPECT_EQ(SavedLength(), held);

  ASSERT_EQ(manager_.ResumeTask(task->id(), Now()), kFileShareOk);
  EXPECT_EQ(manager_.ResumeTask(task->id(), Now()),
            kFileShareDownloadWrongState);
  // Resuming asks for a new region instead of continuing the old one. With 327680 bytes held, for
  // example, it is {327680, 1770249, 0}.
  EXPECT_EQ(task->region(),
            (download::Region{held, static_cast<int64_t>(kLength) - held, 0}));
  ASSERT_TRUE(PumpUntil([&] { return HasAll(); }));
  EXPECT_EQ(Verify(task->id()), kFileShareOk);
  EXPECT_EQ(download::test::FileMd5(save_), md5_);
}

TEST_F(DownloadTaskTest, ALostChannelResumesFromTheBytesOnDisk) {
  struct Case {
    const char* name;
    bool paused;
  } const kCases[] = {{"running", false}, {"paused", true}};
  for (const Case& c : kCases) {
    // Add uses kNew here, which refuses an existing file, so the save file of the round before has
    // to go.
    base::DeleteFile(save_, false);
    received_.clear();
    DownloadTaskResult added = Add(record_, save_);
    scoped_refptr<ConfDownloadTask> task = added.task;
    ASSERT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
              kFileShareOk);
    ASSERT_TRUE(PumpUntil(
        [&] { return !received_.empty() && received_.back() >= 500000; }));
    if (c.paused) {
      ASSERT_EQ(manager_.PauseTask(task->id()), kFileShareOk);
    }
    // Losing the channel takes away the channel number but not the state, so the task remembers
    // whether it was running or paused.
    manager_.ChannelLost();
    EXPECT_EQ(task->channel(), -1);
    EXPECT_EQ(task->state(), c.paused ? kDownloadPaused : kDownloadRunning);
    const int64_t on_disk = SavedLength();
    EXPECT_EQ(on_disk, task->received());
    // The channel comes back; the registration is answered again.
    Connect();
    // A second start is accepted because the task has no channel; with a live one it would be
    // kFileShareDownloadWrongState. The save file is accepted although the task was added as kNew,
    // because the task wrote it itself.
    DownloadTaskResult again =
        manager_.StartTask(record_.Get(), source_.value(), Now());
    ASSERT_EQ(again.error, kFileShareOk) << c.name;
    EXPECT_EQ(task->state(), c.paused ? kDownloadPaused : kDownloadRunning);
    EXPECT_EQ(task->region().offset, on_disk) << c.name;
    if (c.paused) {
      // The store's start answer must be in before the region is asked.
      ASSERT_TRUE(PumpUntil(
          [&] { return task->client()->GetState(task->channel()) == 2; }));
      // For a paused task the start only sets up the channel and the region; the data is asked for
      // by ResumeTask.
      ASSERT_EQ(manager_.ResumeTask(task->id(), Now()), kFileShareOk);
    }
    ASSERT_TRUE(PumpUntil([&] { return HasAll(); })) << c.name;
    EXPECT_EQ(Verify(task->id()), kFileShareOk) << c.name;
    manager_.RemoveTask(task->id());
  }
}

TEST_F(DownloadTaskTest, AChunkOutOfPlaceEndsTheDownload) {
  DownloadTaskResult added = Add(record_, save_);
  scoped_refptr<ConfDownloadTask> task = added.task;
  // The link is not pumped in this test. The store's answers are written by hand, so any name will
  // do as long as the start answer repeats it.
  ASSERT_EQ(manager_.StartTask(record_.Get(), "name", Now()).error,
            kFileShareOk);
  const std::vector<uint8_t> start =
      download::WriteStartRespond("name", 0, kLength);
  // The start answer has to come before data. It ends nothing, so the result carries no task; the
  // misplaced chunk below does return one.
  EXPECT_FALSE(manager_
                   .OnServerPacket(record_.Get(), start.data(),
                                   static_cast<int>(start.size()), Now())
                   .task);
  // A chunk of 4 bytes that claims to lie at 100 while 0 bytes are held.
  std::vector<uint8_t> data(download::kDataHeaderSize + 4, 0xAB);
  download::WriteDataHeader(data.data(), {0, kLength, 100}, 4);
  DownloadTaskResult ended = manager_.OnServerPacket(
      record_.Get(), data.data(), static_cast<int>(data.size()), Now());
  EXPECT_EQ(ended.task, task);
  EXPECT_EQ(ended.error, kFileShareCannotOpen);
  EXPECT_EQ(task->state(), kDownloadEnded);
  EXPECT_EQ(task->channel(), -1);
  EXPECT_EQ(task->received(), 0);
  // The start has created the save file, and the refused chunk left it empty.
  EXPECT_EQ(SavedLength(), 0);
  EXPECT_TRUE(received_.empty());
}

TEST_F(DownloadTaskTest, AStalledDownloadFails) {
  DownloadTaskResult added = Add(record_, save_);
  ASSERT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
            kFileShareOk);
  const base::TimeDelta limit = ConfDownloadTaskManager::kDefaultStallLimit;
  // The limit is inclusive: one second short of it the task is still fine, at exactly the limit it
  // is reported.
  EXPECT_TRUE(
      manager_.CheckStalled(Now() + limit - base::TimeDelta::FromSeconds(1))
          .empty());
  std::vector<DownloadTaskResult> stalled =
      manager_.CheckStalled(Now() + limit);
  ASSERT_EQ(stalled.size(), 1u);
  EXPECT_EQ(stalled[0].task, added.task);
  EXPECT_EQ(stalled[0].error, kFileShareFailure);
  EXPECT_EQ(added.task->state(), kDownloadEnded);
  // The stalled task was ended by the first report, so it is not reported a second time.
  EXPECT_TRUE(manager_.CheckStalled(Now() + limit * 2).empty());
}

TEST_F(DownloadTaskTest, CodesAndStates) {
  DownloadTaskResult added = Add(record_, save_);
  ASSERT_EQ(added.error, kFileShareOk);
  EXPECT_EQ(added.task->id(), 0);
  EXPECT_EQ(added.task->record()->upload_state(), kDownloadRegistered);
  // The caller's record keeps its own state.
  EXPECT_EQ(record_->upload_state(), 2u);
  // Same shared file, other save path, other state and share time.
  QFileStore same = record_;
  // Upload state and share time are not part of a shared file's identity, and neither is the save
  // path. A changed filename or MD5, as used further down, makes it a different file.
  same.Mutable()->set_upload_state(4);
  same.Mutable()->set_share_time(9);
  DownloadTaskResult twice = Add(same, dir_.GetPath().AppendASCII("other"));
  EXPECT_EQ(twice.error, kFileShareDownloadExists);
  EXPECT_FALSE(twice.task);
  QFileStore missing_record = record_;
  missing_record.Mutable()->set_filename("/elsewhere");

  const FileShareTaskId id = added.task->id();
  EXPECT_EQ(manager_.PauseTask(id), kFileShareDownloadWrongState);
  EXPECT_EQ(manager_.ResumeTask(id, Now()), kFileShareDownloadWrongState);
  EXPECT_EQ(manager_.PauseTask(7), kFileShareNoDownload);
  EXPECT_EQ(manager_.ResumeTask(7, Now()), kFileShareNoDownload);
  EXPECT_EQ(manager_.RemoveTask(7).error, kFileShareNoDownload);
  EXPECT_EQ(manager_.DownloadComplete(7).error, kFileShareNoDownload);
  EXPECT_EQ(manager_.OnCalcMd5Progress(7, 1, 1).error, kFileShareNoDownload);
  EXPECT_EQ(
      manager_.StartTask(missing_record.Get(), source_.value(), Now()).error,
      kFileShareNoDownload);

  // A save path in a folder that does not exist cannot be opened; the task
  // stays registered.
  QFileStore other = record_;
  other.Mutable()->set_md5_value("00000000000000000000000000000000");
  DownloadTaskResult unsaveable =
      Add(other, dir_.GetPath().AppendASCII("no").AppendASCII("such"));
  ASSERT_EQ(unsaveable.error, kFileShareOk);
  // The id directly after 0: the duplicate refused above did not use one up.
  EXPECT_EQ(unsaveable.task->id(), 1);
  EXPECT_EQ(manager_.StartTask(other.Get(), source_.value(), Now()).error,
            kFileShareCannotOpen);
  EXPECT_EQ(unsaveable.task->state(), kDownloadRegistered);
  // Verifying a file that is not there.
  EXPECT_EQ(manager_.DownloadComplete(unsaveable.task->id()).error,
            kFileShareFileMissing);
  // The call failed, yet the task is now in the verifying state, unlike the failed start, which
  // left it registered.
  EXPECT_EQ(unsaveable.task->state(), kDownloadVerifying);

  // Running: a second start is refused while the channel lives.
  ASSERT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
            kFileShareOk);
  EXPECT_EQ(manager_.StartTask(record_.Get(), source_.value(), Now()).error,
            kFileShareDownloadWrongState);
  DownloadTaskResult removed = manager_.RemoveTask(id);
  EXPECT_EQ(removed.error, kFileShareOk);
  EXPECT_EQ(removed.task->state(), kDownloadEnded);
  // The returned reference keeps the task usable after the manager has dropped it. It was already
  // stopped by the removal, so stopping it again is refused.
  EXPECT_EQ(removed.task->Stop(), kFileShareDownloadWrongState);
  EXPECT_FALSE(manager_.FindTask(record_.Get()));
  // The task that could not be saved is still listed at this point; StopAll clears it out.
  manager_.StopAll();
  EXPECT_TRUE(manager_.tasks().empty());
}

}  // namespace
}  // namespace conf
