/*
 * Drives a PlayController with a scripted manager for each of five kinds and checks what is handed
 * over at once, what is posted and what waits in a queue. Begins, ends and data go into the
 * controller, the managers note the calls they get in a shared CallLog, and their NeedMoreData
 * leads back into the controller. Posted work runs only when a test runs the ClockTaskRunner, and
 * time moves only when the test advances the clock, so a check before the run sees just the direct
 * calls. Object types follow the kind: 3 * kind begins a session, one more is its data, two more
 * its end.
 */
#include "meeting/conference/play/player/conf_play_control.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/file_enumerator.h"
#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "base/simple_test_tick_clock.h"
#include "base/single_thread_task_runner.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/copy_on_write_buffer.h"
#include "gtest/gtest.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/record/record_session_life_index_obj.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

// Tasks run when the test runs them and their time on the test's clock has
// come. Posting is safe from any thread; tasks run on the test's thread.
class ClockTaskRunner : public base::SingleThreadTaskRunner {
 public:
  // The clock is borrowed and must outlive the runner. The constructing thread becomes the one on
  // which tasks count as in sequence.
  explicit ClockTaskRunner(base::SimpleTestTickClock* clock) : clock_(clock) {}

  bool PostDelayedTask(const base::Location& /*from_here*/,
                       base::OnceClosure task,
                       base::TimeDelta delay) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // The due time is fixed at posting from the clock's present reading. The sequence number is
    // taken under the same lock, so tasks due at the same time keep the order in which they were
    // posted.
    tasks_.push_back(
        {clock_->NowTicks() + delay, sequence_++, std::move(task)});
    return true;
  }
  // Nested and plain tasks are treated alike, as tasks run here one after another from the test's
  // own calls.
  bool PostNonNestableDelayedTask(const base::Location& from_here,
                                  base::OnceClosure task,
                                  base::TimeDelta delay) override {
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  // False on the threads that tests start themselves, which is how the controller can tell that a
  // call came from elsewhere.
  bool RunsTasksInCurrentSequence() const override {
    return std::this_thread::get_id() == owner_;
  }

  // Runs the due tasks, earliest first, including those they post that are
  // due as well.
  void RunUntilIdle() {
    // The clock stands still meanwhile, so tasks due later stay queued. A task that keeps posting
    // itself without a delay would never let this return.
    while (RunOneDue()) {
    }
  }
  bool RunOneDue() {
    base::OnceClosure task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto due = tasks_.end();
      for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        // Picks the smallest due time, then the smallest sequence. At time 10, tasks (10, seq 1),
        // (10, seq 2) and (5, seq 3) run in the order 3, 1, 2, and one due at 11 stays.
        if (it->when <= clock_->NowTicks() &&
            (due == tasks_.end() || it->when < due->when ||
             (it->when == due->when && it->sequence < due->sequence))) {
          due = it;
        }
      }
      if (due == tasks_.end())
        return false;
      // Moved out before the erase, which destroys the entry and would take the closure with it.
      task = std::move(due->task);
      tasks_.erase(due);
    }
    // Runs after the lock is released: tasks may post others, and posting takes the same mutex,
    // which is not recursive.
    std::move(task).Run();
    return true;
  }
  // Counts tasks that are not due yet as well.
  size_t pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
  }

 private:
  // Private because the runner is reference counted: the last reference deletes it, nobody else
  // may.
  ~ClockTaskRunner() override = default;

  struct Task {
    base::TimeTicks when;
    uint64_t sequence;
    base::OnceClosure task;
  };
  base::SimpleTestTickClock* const clock_;
  const std::thread::id owner_ = std::this_thread::get_id();
  std::mutex mutex_;
  uint64_t sequence_ = 0;
  std::vector<Task> tasks_;
};

// Every call of every scripted manager, in order, with its thread.
struct Call {
  // The call's name and, for some, a detail: "begin:ann/a" holds both names, and ":key" marks a
  // key object. "data" is the raw form and "object" the shared form.
  std::string what;
  // Which manager was called, as opposed to `kind`, which is the argument the call carried. Calls
  // without a kind, such as the resets, note 0 there.
  int32_t kind_of_manager;
  uint32_t session_id;
  int32_t kind;
  int32_t sub_flag;
  std::string bytes;
  std::thread::id thread;
};

// Locked because managers are also called on the threads that play the part of the play thread.
class CallLog {
 public:
  void Add(Call call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::vector<Call> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Leaves the log empty, so a check sees only the calls since the last Take; tests also call it
    // just to drop what the setup caused.
    return std::exchange(calls_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Call> calls_;
};

// A manager of one kind that records each call; it asks for data when its
// session begins and after each object it takes unless told not to.
template <typename Face>
class ScriptedManager : public Face {
 public:
  // `asks` points to the fixture's flag and is read at each call, so changing it switches all
  // managers at once, those already created included.
  ScriptedManager(int32_t manager_kind, CallLog* log, bool* asks)
      : manager_kind_(manager_kind), log_(log), asks_(asks) {}

  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override {
    // An empty second name leaves the slash: "ann" and "" give "begin:ann/".
    Record("begin:" + first_name + "/" + second_name, session_id, kind,
           sub_flag, {});
    // Asks from inside the controller's own call, so the controller must not hold a lock here that
    // NeedMoreData needs as well.
    if (*asks_)
      this->NeedMoreData(session_id, kind);
    return 0;
  }
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override {
    Record("end", session_id, kind, sub_flag, {});
  }
  void ResetSession(int32_t session_id) override {
    // This call has a signed id while the others have unsigned ones; the cast lets the log hold
    // one type.
    Record("reset-session", static_cast<uint32_t>(session_id), 0, 0, {});
  }
  void Reset() override { Record("reset", 0, 0, 0, {}); }
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override {
    // Copies the bytes during the call, so the log does not depend on how long the caller keeps
    // its buffer.
    Record(key ? "data:key" : "data", session_id, kind, sub_flag,
           std::string(reinterpret_cast<const char*>(data), length));
    // Asked after the call is noted: the answer may hand over the next object before this returns,
    // and the log would otherwise show the later object first.
    if (*asks_)
      this->NeedMoreData(session_id, kind);
  }
  // Noted apart from the raw form, with where its bytes lie.
  void OnSessionObject(uint32_t session_id,
                       int32_t kind,
                       int32_t sub_flag,
                       const base::CopyOnWriteBuffer& object,
                       uint8_t key) override {
    // Only the address is kept, not a reference to the block, so the pointers may be counted or
    // compared but not read later.
    shared_bytes_.push_back(object.cdata());
    Record(key ? "object:key" : "object", session_id, kind, sub_flag,
           std::string(reinterpret_cast<const char*>(object.cdata()),
                       object.size()));
    if (*asks_)
      this->NeedMoreData(session_id, kind);
  }
  std::vector<const uint8_t*> shared_bytes_;

 private:
  void Record(const std::string& what,
              uint32_t session_id,
              int32_t kind,
              int32_t sub_flag,
              std::string bytes) {
    // The thread id is taken here, inside the manager's call, so it names the thread that made the
    // hand-over, not the one that reads the log.
    log_->Add({what, manager_kind_, session_id, kind, sub_flag,
               std::move(bytes), std::this_thread::get_id()});
  }

  const int32_t manager_kind_;
  CallLog* const log_;
  const bool* const asks_;
};

// The fakes add only what their interface asks for beyond the session calls; the recording lies in
// ScriptedManager.
class FakeVideo : public ScriptedManager<IVideoTrackManager> {
 public:
  using ScriptedManager::ScriptedManager;
  void Subscribe(uint32_t, conf::VideoRenderSubscription** out) override {
    *out = nullptr;
  }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};

class FakeVoice : public ScriptedManager<IVoiceTrackManager> {
 public:
  using ScriptedManager::ScriptedManager;
  int StartAudioMonitor(vv::AudioMonitorInterface::Client*,
                        const base::TimeDelta&) override {
    return 0;
  }
  int StopAudioMonitor() override { return 0; }
  int SetVolume(double) override { return 0; }
  int GetVolume(double*) override { return 0; }
  int SetSessionFlag(uint32_t, bool) override { return 0; }
  int SetNamedSessionFlag(const std::string&, bool) override { return 0; }
  int SetAllSessionsFlag(bool) override { return 0; }
  int GetSessionFlag(uint32_t, bool*) override { return 0; }
  int GetNamedSessionFlag(const std::string&, bool*) override { return 0; }
  int GetAllSessionsFlag(bool*) override { return 0; }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};

class FakeWhiteboard : public ScriptedManager<IWhiteboardTrackManager> {
 public:
  using ScriptedManager::ScriptedManager;
  wb::IWBClientEngine* GetWhiteboard() override { return nullptr; }
};

class FakeDesktop : public ScriptedManager<IDesktopSharedTrackManager> {
 public:
  using ScriptedManager::ScriptedManager;
  bool Attach(int32_t, ss::DecoderObserver*) override { return false; }
  void Detach(int32_t) override {}
};

class FakeBusiness : public ScriptedManager<IBusinessTrackManager> {
 public:
  using ScriptedManager::ScriptedManager;
  int AddBusinessObserver(IBusinessObserver*) override { return 0; }
  int RemoveBusinessObserver(IBusinessObserver*) override { return 0; }
};

// Gives each manager the constant of its own kind, which is what lets a test tell from
// kind_of_manager where a call went.
class ScriptedFactory : public ITrackManagerFactory {
 public:
  ScriptedFactory(CallLog* log, bool* asks) : log_(log), asks_(asks) {}
  void CreateBusinessTrackManager(
      std::unique_ptr<IBusinessTrackManager>* manager) override {
    *manager = std::make_unique<FakeBusiness>(kKindBusiness, log_, asks_);
  }
  void CreateDesktopSharedTrackManager(
      std::unique_ptr<IDesktopSharedTrackManager>* manager) override {
    *manager = std::make_unique<FakeDesktop>(kKindDesktopShare, log_, asks_);
  }
  void CreateWhiteboardTrackManager(
      std::unique_ptr<IWhiteboardTrackManager>* manager) override {
    *manager = std::make_unique<FakeWhiteboard>(kKindWhiteboard, log_, asks_);
  }
  void CreateVideoTrackManager(
      std::unique_ptr<IVideoTrackManager>* manager) override {
    *manager = std::make_unique<FakeVideo>(kKindVideo, log_, asks_);
  }
  void CreateVoiceTrackManager(
      std::unique_ptr<IVoiceTrackManager>* manager) override {
    *manager = std::make_unique<FakeVoice>(kKindVoice, log_, asks_);
  }

 private:
  CallLog* const log_;
  bool* const asks_;
};

std::vector<std::string> Whats(const std::vector<Call>& calls) {
  std::vector<std::string> whats;
  for (const Call& call : calls)
    whats.push_back(call.what);
  return whats;
}

std::vector<std::string> DataBytes(const std::vector<Call>& calls) {
  std::vector<std::string> bytes;
  for (const Call& call : calls) {
    // Matches "data" and "data:key" but not "object", so objects handed over in the shared form do
    // not appear in the result.
    if (call.what.rfind("data", 0) == 0)
      bytes.push_back(call.bytes);
  }
  return bytes;
}

// Counts the files directly in `dir`, not those in folders below it.
size_t FilesIn(const base::FilePath& dir) {
  base::FileEnumerator files(dir, false, base::FileEnumerator::FILES);
  size_t count = 0;
  while (!files.Next().empty())
    ++count;
  return count;
}

// The type is given as a number: 4 is voice data, 7 video, 10 whiteboard, 16 business. The bytes
// need only last for the call, as callers pass temporaries, so an object that has to wait must be
// copied by the controller.
void Data(PlayController* controller,
          int32_t id,
          int32_t type,
          const std::string& bytes,
          uint8_t key = 0) {
  controller->ProcessSessionDataObj(
      id, type, reinterpret_cast<const uint8_t*>(bytes.data()),
      static_cast<uint32_t>(bytes.size()), key);
}

// Tests run on the thread that owns the runner, so that thread takes the dispatch thread's part; a
// test that needs the play thread starts a thread of its own.
class PlayControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(spill_dir_.CreateUniqueTempDir());
    controller_ = base::MakeRefCounted<PlayController>(spill_dir_.GetPath());
    controller_->Init(runner_);
    ASSERT_TRUE(shared_.CreateTrackManagers(factory_, controller_.get()));
  }
  void TearDown() override {
    // Stopped before its managers go, so that tasks still queued cannot reach a destroyed manager.
    controller_->Uninit();
    shared_.DestroyTrackManagers();
  }

  void Begin(int32_t id,
             int32_t kind,
             int32_t sub_flag = 0,
             const std::string& first = "ann",
             const std::string& second = "") {
    // 3 * kind is the begin type: 6 for a video session.
    controller_->ProcessSessionLiftObj(id, kind, sub_flag, 3 * kind, first,
                                       second);
  }
  void End(int32_t id, int32_t kind) {
    // 3 * kind + 2 is the end type: 8 for a video session. An end carries no names.
    controller_->ProcessSessionLiftObj(id, kind, 0, 3 * kind + 2, "", "");
  }

  // The order of the members matters: each is built after the ones it points to and destroyed
  // before them, so the runner finds its clock, and the managers their log and flag, as long as
  // they live.
  base::SimpleTestTickClock clock_;
  scoped_refptr<ClockTaskRunner> runner_ =
      base::MakeRefCounted<ClockTaskRunner>(&clock_);
  // Makes the runner the current one for this thread, for code that posts to its own thread
  // without being given a runner.
  base::ThreadTaskRunnerHandle handle_{runner_};
  base::ScopedTempDir spill_dir_;
  CallLog log_;
  // True means that a manager is waiting as soon as its begin has run; tests that want objects to
  // queue set it to false first.
  bool asks_ = true;
  ScriptedFactory factory_{&log_, &asks_};
  PlayShared shared_;
  scoped_refptr<PlayController> controller_;
};

TEST_F(PlayControllerTest, DataBeforeAnyBeginIsDropped) {
  Data(controller_.get(), 7, 7, "early");
  EXPECT_EQ(controller_->SessionCount(), 0u);
  // An ask for a session that was never begun is refused, not remembered for a later begin.
  EXPECT_EQ(controller_->NeedMoreData(7, kKindVideo, 0), -1);
  Begin(7, kKindVideo);
  runner_->RunUntilIdle();
  EXPECT_EQ(Whats(log_.Take()), std::vector<std::string>{"begin:ann/"});
  // The begin does not bring the early object back: it was dropped on arrival, not kept under its
  // id.
  EXPECT_EQ(controller_->CachedCount(7), 0u);
}

// A record's sessions open at once are bounded, its video sessions more
// tightly: further begins (twenty thousand video begins took 49 s of the
// UI thread, hundreds of thousands of sessions hundreds of MiB) are left
// out with their data until a session ends, and what was taken plays on.
TEST_F(PlayControllerTest, BeginsBeyondTheOpenSessionBoundsAreLeftOut) {
  struct Case {
    int32_t kind;
    int32_t begins;
    size_t open;
  } const kCases[] = {
      {kKindVideo, 20000, kMaxOpenVideoSessions},
      {kKindVoice, 20000, kMaxOpenSessions},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    // Ids go up from 1, so the sessions taken are 1 to c.open and c.open + 1 is the first one left
    // out.
    for (int32_t id = 1; id <= c.begins; ++id)
      Begin(id, c.kind);
    // Checked before tasks run: the bound holds when the begin comes in, so begins beyond it do
    // not pile up as posted tasks either.
    EXPECT_EQ(controller_->SessionCount(), c.open);
    runner_->RunUntilIdle();
    EXPECT_EQ(Whats(log_.Take()),
              std::vector<std::string>(c.open, "begin:ann/"));
    // A session left out takes no data; a taken one still does.
    const int32_t out = static_cast<int32_t>(c.open) + 1;
    const int32_t data_type = 3 * c.kind + 1;
    Data(controller_.get(), out, data_type, "lost");
    // The same type as the lost object and sent after it, so only the session's absence can
    // explain why one arrives and the other does not.
    Data(controller_.get(), 1, data_type, "kept");
    runner_->RunUntilIdle();
    EXPECT_EQ(DataBytes(log_.Take()), std::vector<std::string>{"kept"});
    // An end makes room for the next begin.
    End(1, c.kind);
    // The id refused before is taken now, and the count is back at the bound, not above it.
    Begin(out, c.kind);
    EXPECT_EQ(controller_->SessionCount(), c.open);
    runner_->RunUntilIdle();
    EXPECT_EQ(Whats(log_.Take()),
              (std::vector<std::string>{"end", "begin:ann/"}));
    // Clears the open sessions, so the next kind starts counting from none.
    controller_->PlayComplete();
    runner_->RunUntilIdle();
    // Drops the end and reset calls that the completion caused.
    log_.Take();
    EXPECT_EQ(controller_->SessionCount(), 0u);
  }
  // The play's end forgets the count with the sessions.
  for (int32_t id = 1; id <= 100; ++id)
    Begin(id, kKindVideo);
  // Holds only while the video bound is no more than the hundred begins above.
  EXPECT_EQ(controller_->SessionCount(), kMaxOpenVideoSessions);
}

TEST_F(PlayControllerTest, SecondBeginKeepsTheStateButIsPosted) {
  asks_ = false;
  Begin(3, kKindVideo, 4, "ann", "a");
  Data(controller_.get(), 3, 7, "one");
  Begin(3, kKindVideo, 9, "bob", "b");
  // The object queued before the second begin is still there: an id begun again keeps its queue.
  EXPECT_EQ(controller_->CachedCount(3), 1u);
  runner_->RunUntilIdle();
  std::vector<Call> calls = log_.Take();
  EXPECT_EQ(Whats(calls),
            (std::vector<std::string>{"begin:ann/a", "begin:bob/b"}));
  EXPECT_EQ(calls[1].sub_flag, 9);  // The posted call carries its own values.
  // Asked by the test, as the managers were told not to; without an ask the object would stay
  // queued.
  controller_->NeedMoreData(3, kKindVideo, 0);
  runner_->RunUntilIdle();
  calls = log_.Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].bytes, "one");
  EXPECT_EQ(calls[0].sub_flag, 4);  // ...but the session kept the first.
}

TEST_F(PlayControllerTest,
       ObjectsFasterThanTheAsksAreQueuedAndHandedOutInOrder) {
  // The manager asks once per object it has taken, but later than they come.
  asks_ = false;
  Begin(5, kKindVoice);
  runner_->RunUntilIdle();
  log_.Take();
  // Asked while nothing is queued: the session is now marked as waiting, so the first object goes
  // out inside the call that brings it.
  controller_->NeedMoreData(5, kKindVoice, 0);
  const std::vector<std::string> sent = {"a", "b", "c", "d", "e"};
  for (const std::string& bytes : sent)
    Data(controller_.get(), 5, 4, bytes, bytes == "c" ? 1 : 0);
  // The first went out at once to the waiting manager; four wait.
  EXPECT_EQ(DataBytes(log_.Take()), std::vector<std::string>{"a"});
  EXPECT_EQ(controller_->CachedCount(5), 4u);
  runner_->RunUntilIdle();  // The armed dispatch finds the session served.
  EXPECT_TRUE(log_.Take().empty());
  std::vector<std::string> got;
  // Five asks for four queued objects: the last finds the queue empty and delivers nothing, which
  // is why a round may see no call at all.
  for (size_t ask = 0; ask < sent.size(); ++ask) {
    controller_->NeedMoreData(5, kKindVoice, 0);
    runner_->RunUntilIdle();
    std::vector<Call> calls = log_.Take();
    ASSERT_LE(calls.size(), 1u) << "more than one object per ask";
    for (const Call& call : calls) {
      got.push_back(call.bytes);
      EXPECT_EQ(call.what, call.bytes == "c" ? "data:key" : "data");
    }
  }
  EXPECT_EQ(got, (std::vector<std::string>{"b", "c", "d", "e"}));
  EXPECT_EQ(controller_->CachedCount(5), 0u);
}

TEST_F(PlayControllerTest,
       AManagerAskingFromInsideItsCallsIsServedWithoutDeadlock) {
  Begin(6, kKindVideo);
  runner_->RunUntilIdle();
  log_.Take();
  // The begin's ask left the manager waiting, and it asks again inside each delivery, so all three
  // go out during these calls with no task run in between.
  for (const char* bytes : {"1", "2", "3"})
    Data(controller_.get(), 6, 7, bytes);
  EXPECT_EQ(DataBytes(log_.Take()), (std::vector<std::string>{"1", "2", "3"}));
}

// An object whose bytes a counted block holds reaches a waiting manager as
// that block, on the calling thread; one that must wait or cross threads is
// copied and handed on in the raw form.
TEST_F(PlayControllerTest, SharedObjectsReachAWaitingManagerUncopied) {
  struct Case {
    const char* name;
    int32_t kind;
    bool waiting;
    std::string what;
    bool same_bytes;
  } kCases[] = {
      {"video waiting", kKindVideo, true, "object:key", true},
      {"voice waiting", kKindVoice, true, "object:key", true},
      {"video queued", kKindVideo, false, "data:key", false},
      {"whiteboard crosses threads", kKindWhiteboard, true, "data:key", false},
  };
  int32_t id = 40;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new id for each case, 41 to 44, so no queue or waiting mark carries over.
    ++id;
    asks_ = c.waiting;
    Begin(id, c.kind);
    runner_->RunUntilIdle();
    log_.Take();
    // The leading 'x' is cut off by the slice: the object starts one byte into its block, and
    // "frame" arrives only if that offset is kept.
    std::vector<unsigned char> bytes = {'x', 'f', 'r', 'a', 'm', 'e'};
    const base::CopyOnWriteBuffer object =
        base::CopyOnWriteBuffer(base::RefCountedBytes::TakeVector(&bytes))
            .Slice(1, 5);
    controller_->ProcessSessionDataObj(id, 3 * c.kind + 1, object, 1);
    // A session that did not ask on its begin has its object queued, and this ask fetches it.
    if (!c.waiting)
      controller_->NeedMoreData(id, c.kind, 0);
    runner_->RunUntilIdle();
    const std::vector<Call> calls = log_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, c.what);
    EXPECT_EQ(calls[0].bytes, "frame");
    EXPECT_EQ(calls[0].session_id, static_cast<uint32_t>(id));
  }
  // Only the waiting ones were handed the block itself.
  auto* video =
      static_cast<FakeVideo*>(PlayController::TrackManagerForKind(kKindVideo));
  auto* voice =
      static_cast<FakeVoice*>(PlayController::TrackManagerForKind(kKindVoice));
  // Video had two cases, but the queued one came in the raw form, so only one address was noted.
  EXPECT_EQ(video->shared_bytes_.size(), 1u);
  EXPECT_EQ(voice->shared_bytes_.size(), 1u);
}

TEST_F(PlayControllerTest, TwoAsksWithoutADeliveryPostOneTask) {
  asks_ = false;
  Begin(2, kKindVideo);
  runner_->RunUntilIdle();
  EXPECT_EQ(controller_->NeedMoreData(2, kKindVideo, 0), 0);
  // The second ask finds the first one's dispatch still to run. It succeeds all the same, but a
  // second task would give the manager two objects for one wait.
  EXPECT_EQ(controller_->NeedMoreData(2, kKindVideo, 0), 0);
  EXPECT_EQ(runner_->pending(), 1u);
}

TEST_F(PlayControllerTest, ADelayedAskDeliversNoEarlierThanItsDelay) {
  asks_ = false;
  Begin(2, kKindVideo);
  runner_->RunUntilIdle();
  log_.Take();
  Data(controller_.get(), 2, 7, "late");
  EXPECT_EQ(controller_->NeedMoreData(2, kKindVideo, 40), 0);
  // 39 of the 40 ms: the task is not due yet. One more millisecond brings the clock exactly to its
  // time, and a task due exactly now runs.
  clock_.Advance(base::TimeDelta::FromMilliseconds(39));
  runner_->RunUntilIdle();
  EXPECT_TRUE(log_.Take().empty());
  clock_.Advance(base::TimeDelta::FromMilliseconds(1));
  runner_->RunUntilIdle();
  EXPECT_EQ(DataBytes(log_.Take()), std::vector<std::string>{"late"});
}

TEST_F(PlayControllerTest, ResettingAllSessionsOfAKindTouchesOnlyThatKind) {
  asks_ = false;
  Begin(1, kKindVideo);
  Begin(2, kKindVideo);
  Begin(3, kKindVoice);
  for (int32_t id : {1, 2})
    Data(controller_.get(), id, 7, "v");
  Data(controller_.get(), 3, 4, "s");
  runner_->RunUntilIdle();
  log_.Take();
  // -1 in place of an id means all sessions of the kind.
  controller_->ResetSession(-1, kKindVideo);
  // The queues are emptied during the call itself, while the managers hear of it only from posted
  // tasks.
  EXPECT_EQ(controller_->CachedCount(1), 0u);
  EXPECT_EQ(controller_->CachedCount(2), 0u);
  EXPECT_EQ(controller_->CachedCount(3), 1u);
  runner_->RunUntilIdle();
  std::vector<Call> calls = log_.Take();
  std::vector<uint32_t> reset_ids;
  for (const Call& call : calls) {
    EXPECT_EQ(call.what, "reset-session");
    EXPECT_EQ(call.kind_of_manager, kKindVideo);
    EXPECT_EQ(call.thread, std::this_thread::get_id());
    reset_ids.push_back(call.session_id);
  }
  // Sorted because the test does not fix the order in which the sessions are reset.
  std::sort(reset_ids.begin(), reset_ids.end());
  EXPECT_EQ(reset_ids, (std::vector<uint32_t>{1, 2}));
  // A reset session takes its next object at once.
  Data(controller_.get(), 1, 7, "fresh");
  EXPECT_EQ(DataBytes(log_.Take()), std::vector<std::string>{"fresh"});
}

TEST_F(PlayControllerTest, PlayCompleteResetsEveryManagerBusinessFirst) {
  asks_ = false;
  Begin(1, kKindVideo);
  Data(controller_.get(), 1, 7, "x");
  controller_->PlayComplete();
  // The sessions and the object waiting in one are gone at once, before the posted resets run.
  EXPECT_EQ(controller_->SessionCount(), 0u);
  runner_->RunUntilIdle();
  std::vector<Call> calls = log_.Take();
  std::vector<int32_t> order;
  for (const Call& call : calls) {
    // The begin posted earlier is in the same log, so only the resets are picked out.
    if (call.what == "reset")
      order.push_back(call.kind_of_manager);
  }
  EXPECT_EQ(order,
            (std::vector<int32_t>{kKindBusiness, kKindDesktopShare, kKindVideo,
                                  kKindVoice, kKindWhiteboard}));
  // With no sessions at all it still resets all five.
  controller_->PlayComplete();
  runner_->RunUntilIdle();
  // One reset for each manager and nothing else.
  EXPECT_EQ(log_.Take().size(), 5u);
}

TEST_F(PlayControllerTest, ObjectsOfNoKnownKindAreDrainedByTheInvalidManager) {
  // A data object of type 18 on an open video session.
  Begin(4, kKindVideo);
  runner_->RunUntilIdle();
  log_.Take();
  // 18 is 3 * 6, beyond the 16 of business data, so no scripted manager takes the object although
  // its session is open.
  Data(controller_.get(), 4, 18, "odd");
  EXPECT_TRUE(log_.Take().empty());
  runner_->RunUntilIdle();
  // The invalid manager asked at once, so the next one goes straight out.
  Data(controller_.get(), 4, 7, "next");
  EXPECT_EQ(DataBytes(log_.Take()), std::vector<std::string>{"next"});

  // A session of kind 9: its queued objects drain without output.
  asks_ = false;
  // Kind 9 has no manager, but the session is opened by type 6, an ordinary begin, and so queues
  // its data like others.
  controller_->ProcessSessionLiftObj(9, 9, 0, 6, "n", "");
  for (const char* bytes : {"1", "2", "3"})
    Data(controller_.get(), 9, 7, bytes);
  runner_->RunUntilIdle();
  log_.Take();
  EXPECT_EQ(controller_->CachedCount(9), 3u);
  // One ask is enough for all three: the invalid manager asks again after each object by itself,
  // whatever `asks_` says.
  controller_->NeedMoreData(9, 9, 0);
  runner_->RunUntilIdle();
  EXPECT_EQ(controller_->CachedCount(9), 0u);
  EXPECT_TRUE(DataBytes(log_.Take()).empty());
}

TEST_F(PlayControllerTest, DataGoesToTheThreadItsKindNeeds) {
  struct Case {
    int32_t kind;
    bool on_play_thread;
  };
  const Case cases[] = {{kKindVoice, true},
                        {kKindVideo, true},
                        {kKindWhiteboard, false},
                        {kKindDesktopShare, true},
                        {kKindBusiness, false}};
  const std::thread::id dispatch = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int32_t id = 100 + c.kind;
    // Written on the started thread and read only after its join, so it needs no lock.
    std::thread::id play;
    std::thread([&] {
      play = std::this_thread::get_id();
      Begin(id, c.kind, 0, "ann", "");
    }).join();
    EXPECT_TRUE(log_.Take().empty());  // Begins are posted.
    runner_->RunUntilIdle();
    std::vector<Call> calls = log_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, dispatch);
    EXPECT_EQ(calls[0].kind_of_manager, c.kind);

    std::thread([&] {
      // Taken anew, since this is a different thread from the one that sent the begin.
      play = std::this_thread::get_id();
      Data(controller_.get(), id, 3 * c.kind + 1, "d");
    }).join();
    // Read before any task runs, so only calls made straight on the play thread are in it. The
    // managers are asking, so those kinds have no reason to queue.
    calls = log_.Take();
    if (c.on_play_thread) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].thread, play);
    } else {
      EXPECT_TRUE(calls.empty());
      runner_->RunUntilIdle();
      calls = log_.Take();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].thread, dispatch);
    }
    EXPECT_EQ(calls[0].kind_of_manager, c.kind);
    EXPECT_EQ(calls[0].bytes, "d");

    std::thread([&] { End(id, c.kind); }).join();
    // The session is gone as soon as the end comes in; its manager hears of it later, on the
    // dispatch thread.
    EXPECT_EQ(controller_->SessionCount(), 0u);
    runner_->RunUntilIdle();
    calls = log_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "end");
    EXPECT_EQ(calls[0].thread, dispatch);
  }
}

TEST_F(PlayControllerTest, ThirtyMebibytesSpillToAFileAndComeBackInOrder) {
  asks_ = false;
  constexpr int kBlocks = 30;
  constexpr size_t kBlockSize = 1024 * 1024;
  auto block = [](int i) {
    std::string bytes(kBlockSize, '\0');
    for (size_t j = 0; j < bytes.size(); ++j)
      bytes[j] = static_cast<char>((i * 131 + j * 7) & 0xff);
    return bytes;
  };
  Begin(8, kKindVideo);
  runner_->RunUntilIdle();
  log_.Take();
  for (int i = 0; i < kBlocks; ++i)
    Data(controller_.get(), 8, 7, block(i));
  // Spilled objects still count as cached, so the count does not tell what lies in memory and what
  // on disk.
  EXPECT_EQ(controller_->CachedCount(8), static_cast<size_t>(kBlocks));
  EXPECT_EQ(FilesIn(spill_dir_.GetPath()), 1u);
  // From here the manager asks after each object, so the single ask below draws all thirty back.
  asks_ = true;
  controller_->NeedMoreData(8, kKindVideo, 0);
  runner_->RunUntilIdle();
  const std::vector<std::string> got = DataBytes(log_.Take());
  ASSERT_EQ(got.size(), static_cast<size_t>(kBlocks));
  for (int i = 0; i < kBlocks; ++i)
    EXPECT_TRUE(got[i] == block(i)) << "block " << i;
  // The file goes once the queue has been read to its end; the session need not end for that.
  EXPECT_EQ(FilesIn(spill_dir_.GetPath()), 0u);

  // Spilled again, then reset before it is read: the file goes.
  asks_ = false;
  Begin(9, kKindVideo);
  runner_->RunUntilIdle();
  for (int i = 0; i < kBlocks; ++i)
    Data(controller_.get(), 9, 7, block(i));
  EXPECT_EQ(FilesIn(spill_dir_.GetPath()), 1u);
  controller_->ResetSession(9, kKindVideo);
  // Checked before tasks run: the reset deletes the file itself and does not leave it to a posted
  // task.
  EXPECT_EQ(FilesIn(spill_dir_.GetPath()), 0u);
  runner_->RunUntilIdle();
}

// A batch goes as one call per object would: video straight to its asking
// manager during the call (which may ask again from inside it), board and
// business data to the dispatch thread in order, an unknown session's
// object dropped.
TEST_F(PlayControllerTest, ABatchHandsOnEachObjectAsItsOwnCallWould) {
  Begin(1, kKindWhiteboard);
  Begin(2, kKindVideo);
  Begin(3, kKindBusiness);
  runner_->RunUntilIdle();
  log_.Take();
  // Session 9 is never begun; its object has the whiteboard's type, so it would show up among that
  // manager's bytes if it were taken.
  struct Item {
    int32_t id;
    int32_t type;
    const char* bytes;
  } const kItems[] = {{1, 10, "w1"}, {2, 7, "v1"}, {9, 10, "lost"},
                      {1, 10, "w2"}, {2, 7, "v2"}, {3, 16, "b1"},
                      {1, 10, "w3"}, {3, 16, "b2"}};
  std::vector<PlayController::DataObject> batch;
  for (const Item& item : kItems) {
    PlayController::DataObject object;
    object.session_id = item.id;
    object.type = item.type;
    // Points into string literals, which outlive the batch; the controller gets addresses here,
    // not copies.
    object.data = reinterpret_cast<const uint8_t*>(item.bytes);
    object.length = static_cast<uint32_t>(std::strlen(item.bytes));
    batch.push_back(object);
  }
  controller_->ProcessSessionDataObjs(batch.data(), batch.size());
  // The two video objects are out before any task has run, although "w1" stood first in the batch:
  // order holds within a session, not across threads. The second one needs the ask made inside the
  // first one's delivery.
  EXPECT_EQ(DataBytes(log_.Take()), (std::vector<std::string>{"v1", "v2"}));
  runner_->RunUntilIdle();
  // Grouped by manager because only the order within each one is promised.
  std::map<int32_t, std::vector<std::string>> by_kind;
  for (const Call& call : log_.Take()) {
    EXPECT_EQ(call.what.rfind("data", 0), 0u) << call.what;
    by_kind[call.kind_of_manager].push_back(call.bytes);
  }
  EXPECT_EQ(by_kind[kKindWhiteboard],
            (std::vector<std::string>{"w1", "w2", "w3"}));
  EXPECT_EQ(by_kind[kKindBusiness], (std::vector<std::string>{"b1", "b2"}));
  // No third manager was called; in particular the video objects did not come a second time by a
  // task.
  EXPECT_EQ(by_kind.size(), 2u);
  EXPECT_EQ(controller_->CachedCount(1), 0u);
  EXPECT_EQ(controller_->CachedCount(3), 0u);
}

TEST_F(PlayControllerTest, NothingIsDispatchedAfterUninit) {
  Begin(1, kKindVoice);
  // The begin is already posted, so this checks that the waiting task finds the controller
  // stopped. TearDown calls Uninit again, so it has to bear being called twice.
  controller_->Uninit();
  runner_->RunUntilIdle();
  EXPECT_TRUE(log_.Take().empty());
  // Without a request runner an ask arms the session but posts nothing.
  EXPECT_EQ(controller_->NeedMoreData(1, kKindVoice, 0), 0);
  EXPECT_EQ(runner_->pending(), 0u);
  // The ask above armed the session, and a direct hand-over needs no runner, so the object still
  // reaches its manager on the calling thread.
  Data(controller_.get(), 1, 4, "x");
  EXPECT_EQ(DataBytes(log_.Take()), std::vector<std::string>{"x"});
}

// A record written by the storage is read back in file order and handed to
// the controller as the play thread does: every session's data reaches its
// manager whole and in order, after its begin with the recorded names.
TEST_F(PlayControllerTest, ARecordPlaysThroughTheControllerInFileOrder) {
  const base::FilePath path = spill_dir_.GetPath().Append("sample.emvx");
  const rec::test::SampleRecord sample = rec::test::WriteSampleRecord(path);
  const rec::test::Bytes bytes = rec::test::ReadFileBytes(path);
  rec::RecordStorage copy;
  // Filled region by region from the finished file, as a download would fill it, so the reading
  // below uses the same way as a play.
  ASSERT_TRUE(copy.OpenForRegions(spill_dir_.GetPath().Append("copy.emvx")));
  copy.SetFileSize(bytes.size());
  // Header, tables, data, in this order: a region is asked for only after the one before it has
  // been written, as its place depends on what that one says.
  for (int region = 0; region < 3; ++region) {
    int64_t start = 0;
    int64_t length = 0;
    const int found = region == 0   ? copy.GetHeaderRegion(&start, &length)
                      : region == 1 ? copy.GetTableRegion(&start, &length)
                                    : copy.GetDataRegion(&start, &length);
    ASSERT_EQ(found, 0);
    ASSERT_EQ(copy.WriteDownloadedRegion(start, length, length, start,
                                         bytes.data() + start,
                                         static_cast<size_t>(length)),
              0);
  }

  std::map<uint32_t, std::vector<std::string>> expected;
  for (const auto& object : sample.objects) {
    // Leaves out begins and ends: 4, 7, 10, 13 and 16 all give 1 modulo 3.
    if (object.type % 3 == 1) {
      expected[object.session_id].push_back(
          std::string(object.payload.begin(), object.payload.end()));
    }
  }
  ASSERT_FALSE(expected.empty());

  // One mebibyte has to hold the largest object of the sample, since a read gets no other buffer.
  std::vector<uint8_t> buffer(1 << 20);
  // -1 stands before the first object; NextObject moves the offset on from where it is, so the
  // loop must not reset it.
  int64_t offset = -1;
  uint32_t payload_length = 0;
  bool all_received = false;
  size_t objects = 0;
  while (copy.NextObject(&offset, &payload_length, &all_received) == 0) {
    // NextObject still returns 0 once all objects are passed and only its offset shows the end, so
    // without this check the loop would try to read beyond the record.
    if (offset >= copy.GetLength())
      break;  // Past the last object: everything was read.
    uint32_t session_id = 0;
    uint32_t type = 0;
    int64_t time = 0;
    bool key = false;
    ASSERT_EQ(copy.ReadObject(offset, &session_id, &type, &time, &key,
                              buffer.data(), buffer.size()),
              0)
        << "object " << objects << " at " << offset;
    ++objects;
    const int32_t id = static_cast<int32_t>(session_id);
    if (type % 3 == 1) {
      controller_->ProcessSessionDataObj(id, static_cast<int32_t>(type),
                                         buffer.data(), payload_length,
                                         key ? 1 : 0);
    } else {
      // Objects that are not data carry the session's kind, flag and names as their payload; the
      // type alone tells a begin from an end.
      base::ByteStream stream(buffer.data(), payload_length);
      rec::RecordSessionLifeIndexObj life;
      life.Read(stream);
      controller_->ProcessSessionLiftObj(id, life.kind, life.subflag,
                                         static_cast<int32_t>(type),
                                         life.first_name, life.second_name);
    }
    // Run after each object, so that a begin reaches its manager, and the manager's ask the
    // controller, before the session's data is read.
    runner_->RunUntilIdle();
  }
  // Guards against a loop that stopped early, which the comparison by session would show less
  // plainly.
  EXPECT_EQ(objects, sample.objects.size());

  std::map<uint32_t, std::vector<std::string>> got;
  std::map<uint32_t, std::string> begun;
  for (const Call& call : log_.Take()) {
    if (call.what.rfind("data", 0) == 0) {
      // Relies on the log keeping the order of the calls: the begin must already have been met
      // when the data is.
      EXPECT_TRUE(begun.count(call.session_id)) << "data before its begin";
      got[call.session_id].push_back(call.bytes);
    } else if (call.what.rfind("begin:", 0) == 0) {
      begun[call.session_id] = call.what;
    }
  }
  EXPECT_EQ(got, expected);
  for (const auto& [id, what] : begun) {
    SCOPED_TRACE(id);
    EXPECT_NE(what.find(" display"), std::string::npos);
  }
  EXPECT_EQ(controller_->SessionCount(), 0u);  // Every session ended.
}

}  // namespace
}  // namespace play
