/*
 * Takes ConfUploadTaskManager from hashing a local file to serving it to the store. AddTask starts
 * an MD5 job whose steps come back through OnMd5Step into OnCalcMd5Progress; the last one
 * completes the record and moves the upload from hashing to stopped, from where it can be started.
 * Starting gives the task a store server, which answers the packets handed to OnServerPacket
 * through the send callback and goes on when OnSendReady reports that the socket has drained.
 * Tests that need an unfinished hash use a manager with an hour's pause between steps; the others
 * wait for the end in WaitForMd5.
 */
#include "meeting/conference/client/fileshare/conf_upload_task_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/tests/support/download_harness.h"
#include "meeting/download/tests/support/loopback_link.h"

namespace conf {
namespace {

// One progress report, used for hashing in steps_ and for serving in sent_. done is a running
// total, not the size of the step.
struct Step {
  FileShareTaskId id;
  int64_t done;
  int64_t total;
};

// Plays the module's part: MD5 steps come back to the test thread, where
// the manager takes them as the module's posted handler does.
class UploadTaskTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  std::string Path(const std::string& name) const {
    return dir_.GetPath().AppendASCII(name).AsUTF8Unsafe();
  }

  // Returns as soon as the hash has been started, so the record has no MD5 yet. Use AddAndHash
  // where the finished record is needed.
  UploadTaskResult Add(const std::string& path) {
    // Taken on the test thread, since the handle gives the runner of the thread that asks and the
    // callback can run on the hash thread.
    auto runner = base::ThreadTaskRunnerHandle::Get();
    return manager_->AddTask(
        "alice", path,
        base::BindRepeating(
            [](UploadTaskTest* test,
               scoped_refptr<base::SingleThreadTaskRunner> runner,
               FileShareTaskId id, int64_t done, int64_t total) {
              runner->PostTask(
                  FROM_HERE,
                  base::BindOnce(&UploadTaskTest::OnMd5Step,
                                 base::Unretained(test), id, done, total));
            },
            base::Unretained(this), runner),
        base::BindRepeating(
            [](std::vector<Step>* sent, FileShareTaskId id, int64_t done,
               int64_t total) {
              sent->push_back({id, done, total});
            },
            &sent_),
        base::BindRepeating(
            [](UploadTaskTest* test, const QFileStore& record,
               const void* bytes, int length) {
              // served_name_ must be set before a task is made to send, otherwise this comparison
              // fails against the empty default.
              EXPECT_EQ(record->filename(), test->served_name_);
              ++test->packets_;
              // Without a socket the packet is just counted, which lets a test check whether a
              // request was answered without building a link.
              if (test->socket_) {
                test->socket_->Queue(bytes, static_cast<size_t>(length));
                test->owes_ready_ = true;
              }
            },
            base::Unretained(this)));
  }

  void OnMd5Step(FileShareTaskId id, int64_t done, int64_t total) {
    steps_.push_back({id, done, total});
    // The manager takes the step before the loop is told to quit, so the record is complete when
    // WaitForMd5 returns.
    manager_->OnCalcMd5Progress(id, done, total);
    if (done == total && quit_)
      quit_.Run();
  }

  // Runs the loop until the hash of one task has finished.
  void WaitForMd5() {
    // Works although the hash is already under way: its steps are posted to this thread and cannot
    // run before loop.Run(), by which time quit_ is set. Running the loop between Add and this
    // call could use up the last step and leave the wait without an end.
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    loop.Run();
    quit_.Reset();
  }

  // Writes a random file, adds it and waits for its hash. The wait is skipped when the add was
  // refused, because no last step would come to end the loop; the caller then gets null.
  scoped_refptr<ConfUploadTask> AddAndHash(const std::string& name,
                                           size_t length) {
    download::test::WriteRandomFile(base::FilePath::FromUTF8Unsafe(Path(name)),
                                    length);
    UploadTaskResult added = Add(Path(name));
    EXPECT_EQ(added.error, kFileShareOk);
    if (added.task)
      WaitForMd5();
    return added.task;
  }

  // First among the members, so that it exists before the task runner is asked for and is
  // destroyed after the manager.
  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  // Held by pointer so that a test can put in a manager with a longer pause between MD5 steps.
  std::unique_ptr<ConfUploadTaskManager> manager_ =
      std::make_unique<ConfUploadTaskManager>();
  base::RepeatingClosure quit_;
  std::vector<Step> steps_;
  std::vector<Step> sent_;
  int packets_ = 0;
  std::string served_name_;
  // Not owned. It points at a socket local to the test that sets it, so it must be cleared before
  // that socket goes out of scope.
  download::test::FramedSocket* socket_ = nullptr;
  // The server sent and waits to hear that the socket took it all.
  bool owes_ready_ = false;
};

// A step ends at each full mebibyte and at the end of the file. 1048577 bytes give 1048576 and
// 1048577, while exactly 1048576 bytes give a single step and no empty one after it.
TEST_F(UploadTaskTest, HashesInMebibyteStepsAndFillsTheRecord) {
  struct Case {
    size_t length;
    std::vector<int64_t> steps;
  } const kCases[] = {
      {1, {1}},
      {1048576, {1048576}},
      {1048577, {1048576, 1048577}},
      {3 * 1048576 + 5, {1048576, 2097152, 3145728, 3145733}},
  };
  int n = 0;
  for (const Case& c : kCases) {
    steps_.clear();
    const std::string name = "file" + std::to_string(n++);
    // The clock is read before the add and again after the hash, and the share time must lie
    // between the two, whichever moment in between the task picks.
    const int64_t before = base::Time::Now().ToInternalValue();
    scoped_refptr<ConfUploadTask> task = AddAndHash(name, c.length);
    ASSERT_TRUE(task);
    std::vector<int64_t> done;
    for (const Step& step : steps_) {
      EXPECT_EQ(step.id, task->id());
      EXPECT_EQ(step.total, static_cast<int64_t>(c.length));
      done.push_back(step.done);
    }
    EXPECT_EQ(done, c.steps) << c.length;
    const FileStore& record = task->record().Get();
    EXPECT_EQ(
        record.md5_value(),
        download::test::FileMd5(base::FilePath::FromUTF8Unsafe(Path(name))));
    EXPECT_EQ(record.upload_state(), kUploadStopped);
    EXPECT_EQ(record.file_size(), c.length);
    EXPECT_EQ(record.sharer(), "alice");
    EXPECT_EQ(record.filename(), Path(name));
    EXPECT_GE(static_cast<int64_t>(record.share_time()), before);
    EXPECT_LE(static_cast<int64_t>(record.share_time()),
              base::Time::Now().ToInternalValue());
    // A job id of 0 means that the task has no hash under way; while one runs the id is different
    // from 0.
    EXPECT_EQ(task->md5_job_id(), 0);
    // No hash is pending, so the MD5 thread is gone.
    EXPECT_FALSE(manager_->md5_thread_running());
  }
  // Finished uploads stay listed until they are removed, so the four files are all still there.
  EXPECT_EQ(manager_->tasks().size(), 4u);
}

TEST_F(UploadTaskTest, AddRefusals) {
  scoped_refptr<ConfUploadTask> first = AddAndHash("a", 10);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id(), 0);
  ASSERT_TRUE(base::WriteFile(base::FilePath::FromUTF8Unsafe(Path("empty")),
                              std::string()));
  // A folder exists as a path but has no bytes to hash, so it gets the same code as a missing
  // file.
  ASSERT_TRUE(base::CreateDirectory(base::FilePath::FromUTF8Unsafe(Path("d"))));
  struct Case {
    std::string path;
    int32_t error;
  } const kCases[] = {
      {Path("a"), kFileShareUploadExists},  // even after its hash completed
      {Path("missing"), kFileShareFileMissing},
      {Path("d"), kFileShareFileMissing},      // a folder cannot be mapped
      {Path("empty"), kFileShareFileMissing},  // nor can an empty file
  };
  for (const Case& c : kCases) {
    UploadTaskResult result = Add(c.path);
    EXPECT_EQ(result.error, c.error) << c.path;
    EXPECT_FALSE(result.task) << c.path;
  }
  // The refused tasks are not kept in the list, and their failed hashes leave no thread behind.
  EXPECT_EQ(manager_->tasks().size(), 1u);
  EXPECT_FALSE(manager_->md5_thread_running());
  // The refused paths that got as far as a task used up ids 1 to 3.
  scoped_refptr<ConfUploadTask> next = AddAndHash("b", 10);
  ASSERT_TRUE(next);
  // Four adds were refused but three ids are gone: the duplicate path was turned away before it
  // got one.
  EXPECT_EQ(next->id(), 4);
}

// -1 is kNoFileShareTask and must not be given to a task, so -2 is followed by 0. The other
// negative numbers are valid ids: after the largest int32_t the count goes on at the smallest.
TEST_F(UploadTaskTest, IdsWrapAndSkipMinusOne) {
  EXPECT_EQ(NextFileShareTaskId(kNoFileShareTask), 0);
  EXPECT_EQ(NextFileShareTaskId(0), 1);
  EXPECT_EQ(NextFileShareTaskId(-2), 0);
  EXPECT_EQ(NextFileShareTaskId(std::numeric_limits<int32_t>::max()),
            std::numeric_limits<int32_t>::min());
  // Plain counting would give the next task -1, the one value that has to be skipped.
  manager_->set_last_id_for_testing(-2);
  scoped_refptr<ConfUploadTask> task = AddAndHash("a", 3);
  ASSERT_TRUE(task);
  EXPECT_EQ(task->id(), 0);
}

TEST_F(UploadTaskTest, RemovingATaskCancelsItsHash) {
  // Long pauses between steps keep the hash running while the test acts.
  manager_ =
      std::make_unique<ConfUploadTaskManager>(base::TimeDelta::FromHours(1));
  // Four mebibytes make four steps with an hour between them, so the hash cannot finish during the
  // test.
  download::test::WriteRandomFile(base::FilePath::FromUTF8Unsafe(Path("big")),
                                  4 * 1048576);
  UploadTaskResult added = Add(Path("big"));
  ASSERT_EQ(added.error, kFileShareOk);
  EXPECT_NE(added.task->md5_job_id(), 0);
  EXPECT_TRUE(manager_->md5_thread_running());
  // Removal does not wait out the pause: the job is cancelled and the thread is gone by the time
  // the call returns.
  UploadTaskResult removed = manager_->RemoveTask(added.task->id());
  EXPECT_EQ(removed.error, kFileShareOk);
  EXPECT_EQ(removed.task, added.task);
  EXPECT_TRUE(removed.task->cancelled());
  EXPECT_EQ(removed.task->md5_job_id(), 0);
  EXPECT_FALSE(manager_->md5_thread_running());
  EXPECT_EQ(manager_->RemoveTask(added.task->id()).error, kFileShareNoUpload);
  // The step that ran before the stop is the only one; no completion.
  base::RunLoop().RunUntilIdle();
  for (const Step& step : steps_)
    EXPECT_LT(step.done, step.total);
  // The cancelled task keeps the hashing state, since the move to stopped comes with the last
  // step.
  EXPECT_EQ(removed.task->record()->upload_state(), kUploadHashing);
}

TEST_F(UploadTaskTest, StateChanges) {
  manager_ =
      std::make_unique<ConfUploadTaskManager>(base::TimeDelta::FromHours(1));
  download::test::WriteRandomFile(base::FilePath::FromUTF8Unsafe(Path("h")),
                                  2 * 1048576);
  UploadTaskResult hashing = Add(Path("h"));
  ASSERT_TRUE(hashing.task);
  // While the hash runs, starting, completing and stopping are all refused; removal is the way
  // out.
  EXPECT_EQ(manager_->StartTask(hashing.task->id()).error,
            kFileShareUploadWrongState);
  EXPECT_EQ(manager_->CompleteTask(hashing.task->record().Get()).error,
            kFileShareUploadWrongState);
  EXPECT_EQ(manager_->StopTask(hashing.task->id()).error,
            kFileShareUploadWrongState);
  manager_->RemoveTask(hashing.task->id());
  // Back to the default pause, because AddAndHash below waits for a hash to finish.
  manager_ = std::make_unique<ConfUploadTaskManager>();

  scoped_refptr<ConfUploadTask> task = AddAndHash("s", 100);
  ASSERT_TRUE(task);
  const FileShareTaskId id = task->id();
  enum Op { kStart, kPause, kResume, kStop, kComplete };
  // The rows act on one task in turn, and each begins in the state the row before left. They
  // cannot be reordered or taken out singly. The server column shows that a store server exists
  // while the upload is running or paused and is gone once it is stopped or completed.
  struct Case {
    Op op;
    int32_t error;
    uint32_t state;
    bool server;
  } const kCases[] = {
      {kPause, kFileShareUploadWrongState, kUploadStopped, false},
      {kResume, kFileShareUploadWrongState, kUploadStopped, false},
      {kStop, kFileShareUploadWrongState, kUploadStopped, false},
      {kStart, kFileShareOk, kUploadRunning, true},
      {kStart, kFileShareUploadWrongState, kUploadRunning, true},
      {kResume, kFileShareUploadWrongState, kUploadRunning, true},
      {kPause, kFileShareOk, kUploadPaused, true},
      {kPause, kFileShareUploadWrongState, kUploadPaused, true},
      {kResume, kFileShareOk, kUploadRunning, true},
      {kStop, kFileShareOk, kUploadStopped, false},
      {kComplete, kFileShareOk, kUploadCompleted, false},
      {kStart, kFileShareOk, kUploadRunning, true},  // served anew
      {kComplete, kFileShareOk, kUploadCompleted, false},
      {kStop, kFileShareOk, kUploadStopped, false},
  };
  int row = 0;
  for (const Case& c : kCases) {
    UploadTaskResult result;
    switch (c.op) {
      case kStart:
        result = manager_->StartTask(id);
        break;
      case kPause:
        result = manager_->PauseTask(id);
        break;
      case kResume:
        result = manager_->ResumeTask(id);
        break;
      case kStop:
        result = manager_->StopTask(id);
        break;
      case kComplete:
        // Any state or share time in the record; the identity matches.
        FileStore record = task->record().Get();
        // The manager finds the upload by the file's identity, so a record with another state and
        // share time must still hit this task.
        record.set_upload_state(0);
        record.set_share_time(5);
        result = manager_->CompleteTask(record);
        break;
    }
    EXPECT_EQ(result.error, c.error) << "row " << row;
    // A refusal for a known id still returns the task, so the caller can tell it from an unknown
    // id, where the task is null.
    EXPECT_EQ(result.task, task) << "row " << row;
    EXPECT_EQ(task->state(), c.state) << "row " << row;
    EXPECT_EQ(task->store_server() != nullptr, c.server) << "row " << row;
    ++row;
  }
  // No task has id 99. StopTask differs from the others in reporting kFileShareOk here, so its
  // caller has to look at the null task to notice that nothing was stopped.
  struct Missing {
    UploadTaskResult result;
    int32_t error;
  } const kMissing[] = {
      {manager_->StartTask(99), kFileShareNoUpload},
      {manager_->PauseTask(99), kFileShareNoUpload},
      {manager_->ResumeTask(99), kFileShareNoUpload},
      {manager_->RemoveTask(99), kFileShareNoUpload},
      {manager_->StopTask(99), kFileShareOk},  // the module answers -2000
  };
  for (const Missing& m : kMissing) {
    EXPECT_EQ(m.result.error, m.error);
    EXPECT_FALSE(m.result.task);
  }
  FileStore other = task->record().Get();
  // The MD5 belongs to the identity: the same path with other contents is another shared file.
  other.set_md5_value("ffffffffffffffffffffffffffffffff");
  EXPECT_FALSE(manager_->CompleteTask(other).task);
  EXPECT_FALSE(manager_->FindTask(other));
  EXPECT_EQ(manager_->FindTask(task->record().Get()), task);
}

// The store pulls the file through the task's server over a real loopback
// connection; the server answers only requests for the task's own path.
TEST_F(UploadTaskTest, ServesItsOwnFileToTheStore) {
  // 3146962 bytes, which does not end on a whole mebibyte.
  const size_t kLength = 3 * 1048576 + 1234;
  scoped_refptr<ConfUploadTask> task = AddAndHash("share.bin", kLength);
  ASSERT_TRUE(task);
  served_name_ = task->record()->filename();

  // The two refused rows ask for paths other than the task's own, one of them in the same folder.
  // The server must answer kCannotOpenFile and report no progress.
  struct Case {
    std::string name;
    int start_result;
    int64_t held;
  } const kCases[] = {
      {served_name_, 0, 0},
      {served_name_, 0, 1000},
      {"/etc/passwd", download::kCannotOpenFile, 0},
      {Path("share.bin.other"), download::kCannotOpenFile, 0},
  };
  int n = 0;
  for (const Case& c : kCases) {
    ASSERT_EQ(manager_->StartTask(task->id()).error, kFileShareOk);
    // Bytes the store is said to hold already. They are set before the first packet, so that the
    // progress reports count them from the beginning.
    task->set_held_bytes(c.held);
    sent_.clear();
    packets_ = 0;
    auto sockets = download::test::ConnectLoopback(64 * 1024);
    download::test::FramedSocket& ours = sockets.first;
    download::test::FramedSocket& theirs = sockets.second;
    socket_ = &ours;
    // Each round saves to a new file, so the store starts with nothing and fetches the whole file.
    const base::FilePath save =
        dir_.GetPath().AppendASCII("got" + std::to_string(n++));
    download::test::FileDownloader store(std::move(theirs), c.name, save,
                                         task->record()->md5_value());
    ASSERT_EQ(store.Start(), 0);
    download::test::PumpEnd upload_end{
        &ours,
        [&](const uint8_t* bytes, size_t length) {
          manager_->OnServerPacket(task->record().Get(), bytes,
                                   static_cast<int>(length));
        },
        [&] { return owes_ready_; }};
    ASSERT_TRUE(download::test::Pump(
        {upload_end, store.pump_end()},
        [&] {
          return store.outcome() != download::test::FileDownloader::kRunning;
        },
        [&] {
          // OnSendReady can make the server send again at once, which sets owes_ready_ anew. The
          // loop goes on until nothing is owed; if the socket has not drained, it gives up for
          // this pass and tries again after the next.
          while (owes_ready_ && ours.open()) {
            ours.Flush();
            if (!ours.idle())
              return;
            // Cleared before the call, not after it: the server may send from inside OnSendReady,
            // and clearing afterwards would wipe out that new debt and leave the transfer standing
            // still.
            owes_ready_ = false;
            manager_->OnSendReady();
          }
        }));
    EXPECT_EQ(store.start_result(), c.start_result) << c.name;
    if (c.start_result == 0) {
      EXPECT_EQ(store.outcome(), download::test::FileDownloader::kVerified);
      EXPECT_EQ(download::test::FileMd5(save), task->record()->md5_value());
      ASSERT_FALSE(sent_.empty());
      // The held bytes are added to what is sent. This store fetches the whole file regardless, so
      // with 1000 held the last report is 3147962 of a total of 3146962; done can thus exceed
      // total.
      EXPECT_EQ(sent_.back().done, static_cast<int64_t>(kLength) + c.held);
      EXPECT_EQ(sent_.back().total, static_cast<int64_t>(kLength));
    } else {
      EXPECT_EQ(store.outcome(), download::test::FileDownloader::kRefused);
      EXPECT_TRUE(sent_.empty());
    }
    // The socket pair ends with this round, so the send callback must not keep pointing at it.
    socket_ = nullptr;
    // The next round starts the same task again, and a start is refused while the upload runs.
    ASSERT_EQ(manager_->StopTask(task->id()).error, kFileShareOk);
  }
}

TEST_F(UploadTaskTest, PacketsForATaskWithoutServerAreDropped) {
  scoped_refptr<ConfUploadTask> task = AddAndHash("f", 100);
  ASSERT_TRUE(task);
  // A start request for the file, while the task is stopped.
  const std::vector<uint8_t> request = download::WriteNameRequest(
      download::kStartDownload, task->record()->filename());
  manager_->OnServerPacket(task->record().Get(), request.data(),
                           static_cast<int>(request.size()));
  // The task exists but has no server while it is stopped, so the request goes unanswered and no
  // error packet is sent either.
  EXPECT_EQ(packets_, 0);
  // The same request once it is started is answered.
  served_name_ = task->record()->filename();
  // Starting creates the server, and served_name_ is set by now because the answer passes the
  // check in the send callback.
  manager_->StartTask(task->id());
  manager_->OnServerPacket(task->record().Get(), request.data(),
                           static_cast<int>(request.size()));
  EXPECT_EQ(packets_, 1);
  // Still answered while paused; gone with the lost channel.
  manager_->PauseTask(task->id());
  manager_->DestroyStoreServers();
  // Losing the servers does not change the upload's state, and that state decides below which
  // tasks get a server again.
  EXPECT_EQ(task->state(), kUploadPaused);
  EXPECT_FALSE(task->store_server());
  // Back with the channel, for running and paused uploads only.
  scoped_refptr<ConfUploadTask> stopped = AddAndHash("g", 100);
  ASSERT_TRUE(stopped);
  manager_->RestoreStoreServers();
  EXPECT_TRUE(task->store_server());
  EXPECT_FALSE(stopped->store_server());
  // The new server has seen no earlier request, and the upload is still paused; the start request
  // is answered even so.
  manager_->OnServerPacket(task->record().Get(), request.data(),
                           static_cast<int>(request.size()));
  EXPECT_EQ(packets_, 2);
}

TEST_F(UploadTaskTest, StopAllEndsEverything) {
  // The long pause makes sure that StopAll meets a hash in progress, not one that has already
  // finished.
  manager_ =
      std::make_unique<ConfUploadTaskManager>(base::TimeDelta::FromHours(1));
  download::test::WriteRandomFile(base::FilePath::FromUTF8Unsafe(Path("x")),
                                  2 * 1048576);
  UploadTaskResult added = Add(Path("x"));
  ASSERT_TRUE(added.task);
  manager_->StopAll();
  // The test's own reference keeps the task readable after the manager has emptied its list.
  EXPECT_TRUE(added.task->cancelled());
  EXPECT_FALSE(manager_->md5_thread_running());
  EXPECT_TRUE(manager_->tasks().empty());
}

}  // namespace
}  // namespace conf
