/*
 * Checks that session calls made on DispatchedDesktopSharedPlayback reach the manager it wraps on
 * the thread that made it, in the order they were handed over. A call on that thread passes
 * straight through, while data from another thread waits as a task for the owner's message loop.
 * NotingDesktop stands in for the wrapped manager and writes into a list the test owns, so one
 * comparison covers order, arguments and thread. The second test destroys the wrapper while such a
 * task is still queued and expects the list to stay empty.
 */
#include "meeting/conference/client/playback/dispatched_desktop_shared_playback.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace conf {
namespace {

// Notes each call with the thread it came on.
class NotingDesktop : public play::IDesktopSharedTrackManager {
 public:
  explicit NotingDesktop(std::vector<std::string>* calls) : calls_(calls) {}
  int OnSessionBegin(uint32_t id,
                     int32_t,
                     int32_t,
                     const std::string&,
                     const std::string&) override {
    Note("begin " + std::to_string(id));
    return 0;
  }
  void OnSessionEnd(uint32_t id, int32_t, int32_t) override {
    Note("end " + std::to_string(id));
  }
  void ResetSession(int32_t) override { Note("reset"); }
  void Reset() override { Note("resetall"); }
  void OnSessionData(uint32_t id,
                     int32_t,
                     int32_t,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override {
    // Copies the bytes at delivery, so the line shows what the buffer held at that moment: id 4,
    // the bytes "here" and key 1 give "data 4 here 1".
    Note("data " + std::to_string(id) + " " +
         std::string(reinterpret_cast<const char*>(data), length) + " " +
         std::to_string(key));
  }
  bool Attach(int32_t, ss::DecoderObserver*) override { return true; }
  void Detach(int32_t) override {}

 private:
  // A call on the wrong thread gets a suffix, so its line no longer equals the expected one.
  void Note(const std::string& call) {
    calls_->push_back(call + (base::PlatformThread::CurrentId() == owner_
                                  ? ""
                                  : " (another thread)"));
  }
  std::vector<std::string>* const calls_;
  // Taken at construction, so the desktop must be built on the thread that is meant to receive the
  // calls.
  const base::PlatformThreadId owner_ = base::PlatformThread::CurrentId();
};

TEST(DispatchedDesktopSharedPlaybackTest, DataFromAnotherThreadComeInOrder) {
  base::MessageLoop loop;
  std::vector<std::string> calls;
  auto track = std::make_unique<DispatchedDesktopSharedPlayback>(
      std::make_unique<NotingDesktop>(&calls));
  track->OnSessionBegin(4, 4, 0, "ann", "ann");
  const std::string here = "here";
  track->OnSessionData(4, 4, 0, reinterpret_cast<const uint8_t*>(here.data()),
                       static_cast<uint32_t>(here.size()), 1);
  base::Thread play("play stand-in");
  ASSERT_TRUE(play.Start());
  base::WaitableEvent handed;
  play.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](DispatchedDesktopSharedPlayback* track,
                        base::WaitableEvent* handed) {
                       // Bytes that are gone once the call returns.
                       std::string bytes = "away";
                       track->OnSessionData(
                           4, 4, 0,
                           reinterpret_cast<const uint8_t*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size()), 0);
                       // Overwritten once the call has returned: a wrapper that kept only the
                       // pointer would not deliver "away" later.
                       bytes.assign("XXXX");
                       handed->Signal();
                     },
                     track.get(), &handed));
  // Blocks without running this thread's loop, so the data is queued but undelivered at the size
  // check, which counts only the begin and the first data.
  handed.Wait();
  play.Stop();
  // Not yet delivered: it waits for the owner's loop.
  EXPECT_EQ(calls.size(), 2u);
  // The controller posts the end after it handed the data.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](DispatchedDesktopSharedPlayback* track) {
                       track->OnSessionEnd(4, 4, 0);
                     },
                     track.get()));
  // Runs the data before the end, as tasks run in the order they were posted.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(calls, (std::vector<std::string>{"begin 4", "data 4 here 1",
                                             "data 4 away 0", "end 4"}));
}

TEST(DispatchedDesktopSharedPlaybackTest, NothingReachesItOnceGone) {
  base::MessageLoop loop;
  std::vector<std::string> calls;
  auto track = std::make_unique<DispatchedDesktopSharedPlayback>(
      std::make_unique<NotingDesktop>(&calls));
  base::Thread play("play stand-in");
  ASSERT_TRUE(play.Start());
  base::WaitableEvent handed;
  play.task_runner()->PostTask(FROM_HERE,
                               base::BindOnce(
                                   [](DispatchedDesktopSharedPlayback* track,
                                      base::WaitableEvent* handed) {
                                     const uint8_t byte = 7;
                                     track->OnSessionData(1, 4, 0, &byte, 1, 0);
                                     handed->Signal();
                                   },
                                   track.get(), &handed));
  handed.Wait();
  play.Stop();
  // The data task is still queued when the wrapper goes; the loop runs it next, and it must not
  // reach the desktop.
  track.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace conf
