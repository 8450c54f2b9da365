/*
 * Plays both sides of the callback proxy. A Recorder is the client and lives on its own thread,
 * while the test thread or extra threads act as drives and raise events through records from
 * MakeClient. The proxy carries each event over to the client thread, where the Recorder writes it
 * down as text. RunOnClient is the tool for looking at the result: client tasks run in posting
 * order, so once a later task has finished, the events posted before it have run too.
 */
#include "core/aio/aio_callback.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/platform_thread.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "base/weak_ptr.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

// Lives on the client thread; notes each event and the thread it ran on.
class Recorder {
 public:
  void OnError(int error, scoped_refptr<IoEContext> context) {
    Note("error " + std::to_string(error) + " " +
         std::to_string(context->session_id));
  }
  // The text follows the parameter order, so Run(33, 2, 7, ...) becomes "accept 33 2 7" and then
  // the local and the remote endpoint; swapped arguments would show.
  void OnAccept(SocketHandle socket,
                int session_id,
                int serial,
                net::IPEndPoint local,
                net::IPEndPoint remote) {
    Note("accept " + std::to_string(socket) + " " + std::to_string(session_id) +
         " " + std::to_string(serial) + " " + local.ToString() + " " +
         remote.ToString());
  }
  void OnConnect(int result, int session_id, int serial) {
    Note("connect " + std::to_string(result) + " " +
         std::to_string(session_id) + " " + std::to_string(serial));
  }
  // Serves four events; the text bound in front by MakeRecord tells them apart.
  void OnContext(std::string what, scoped_refptr<IoEContext> context) {
    Note(what + " " + std::to_string(context->session_id));
  }

  // The callbacks hold weak pointers, so running one after the Recorder is gone does nothing. Weak
  // pointers are bound to the sequence that uses them, which is why the Recorder is made, called
  // and destroyed on the client thread. Without with_accept, OnAccept stays null.
  IoEDriveClient MakeRecord(uint8_t id, bool with_accept) {
    IoEDriveClient record;
    record.client_id = id;
    auto weak = factory_.GetWeakPtr();
    record.OnError = base::BindRepeating(&Recorder::OnError, weak);
    if (with_accept)
      record.OnAccept = base::BindRepeating(&Recorder::OnAccept, weak);
    record.OnConnect = base::BindRepeating(&Recorder::OnConnect, weak);
    record.OnRecvFromStreamChannel = base::BindRepeating(
        &Recorder::OnContext, weak, std::string("recv-stream"));
    record.OnRecvFromDatagramChannel = base::BindRepeating(
        &Recorder::OnContext, weak, std::string("recv-datagram"));
    record.OnSendFromStreamChannel = base::BindRepeating(
        &Recorder::OnContext, weak, std::string("send-stream"));
    record.OnSendFromDatagramChannel = base::BindRepeating(
        &Recorder::OnContext, weak, std::string("send-datagram"));
    return record;
  }

  // No lock guards these two vectors: they are touched only in tasks on the client thread. Note
  // appends to both, so threads[i] belongs to events[i].
  std::vector<std::string> events;
  std::vector<base::PlatformThreadId> threads;

 private:
  void Note(std::string text) {
    events.push_back(std::move(text));
    threads.push_back(base::PlatformThread::CurrentId());
  }
  // Declared last so that it is destroyed first and invalidates the weak pointers before the
  // vectors go away.
  base::WeakPtrFactory<Recorder> factory_{this};
};

scoped_refptr<IoEContext> Context(int session_id) {
  auto context = base::MakeRefCounted<IoEContext>();
  context->session_id = session_id;
  return context;
}

net::IPEndPoint Endpoint(uint8_t last, uint16_t port) {
  return net::IPEndPoint(net::IPAddress(127, 0, 0, last), port);
}

class AioCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_thread_.Start()); }
  // The Recorder has to die on the client thread. A test may have stopped that thread already, and
  // RunOnClient would then wait for a task that never runs, hence the check; such a test destroys
  // the Recorder itself beforehand.
  void TearDown() override {
    if (client_thread_.IsRunning())
      RunOnClient([this] { recorder_.reset(); });
    client_thread_.Stop();
  }

  // Runs `task` on the client thread and waits for it.
  template <typename F>
  void RunOnClient(F task) {
    // The posted task holds plain pointers to this frame's locals, which stay valid because Wait
    // does not return before Signal. Calling this from the client thread would deadlock: it would
    // wait for a task that it keeps from running.
    base::WaitableEvent done;
    client_thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](F* task, base::WaitableEvent* done) {
                         (*task)();
                         done->Signal();
                       },
                       base::Unretained(&task), base::Unretained(&done)));
    done.Wait();
  }

  // Makes the recorder and its proxy on the client thread.
  void MakeProxy(bool with_accept) {
    // ThreadTaskRunnerHandle::Get() answers the runner of the thread it is called on, so it has to
    // be evaluated here, inside the task, to give the proxy the client's runner.
    RunOnClient([this, with_accept] {
      recorder_ = std::make_unique<Recorder>();
      proxy_ = base::MakeRefCounted<AioCallback>(
          recorder_->MakeRecord(21, with_accept),
          base::ThreadTaskRunnerHandle::Get());
    });
  }

  // Needs a living Recorder, since it reads through recorder_. The copy is made on the client
  // thread, after the events posted so far.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    RunOnClient([&] { events = recorder_->events; });
    return events;
  }

  base::Thread client_thread_{"aioService:21"};
  std::unique_ptr<Recorder> recorder_;
  scoped_refptr<AioCallback> proxy_;
};

TEST_F(AioCallbackTest, EveryEventRunsOnTheClientThreadInOrder) {
  MakeProxy(true);
  IoEDriveClient record = proxy_->MakeClient();
  EXPECT_EQ(record.client_id, 21);
  EXPECT_TRUE(record.reserved.is_null());
  // Raised on this thread, playing a drive thread.
  record.OnError.Run(-101, Context(1));
  record.OnAccept.Run(33, 2, 7, Endpoint(1, 80), Endpoint(2, 9000));
  record.OnConnect.Run(-102, 3, 8);
  record.OnRecvFromStreamChannel.Run(Context(4));
  record.OnRecvFromDatagramChannel.Run(Context(5));
  record.OnSendFromStreamChannel.Run(Context(6));
  record.OnSendFromDatagramChannel.Run(Context(7));
  EXPECT_EQ(Events(),
            (std::vector<std::string>{
                "error -101 1", "accept 33 2 7 127.0.0.1:80 127.0.0.2:9000",
                "connect -102 3 8", "recv-stream 4", "recv-datagram 5",
                "send-stream 6", "send-datagram 7"}));
  base::PlatformThreadId client_id = 0;
  RunOnClient([&] { client_id = base::PlatformThread::CurrentId(); });
  std::vector<base::PlatformThreadId> threads;
  RunOnClient([&] { threads = recorder_->threads; });
  // Checks each note's thread; the comparison after the loop rules out that the client and the
  // raising thread are the same, which would make this check empty.
  for (auto id : threads)
    EXPECT_EQ(id, client_id);
  EXPECT_NE(client_id, base::PlatformThread::CurrentId());
}

TEST_F(AioCallbackTest, EventsOfABatchReachTheClientTogetherAfterItInOrder) {
  MakeProxy(true);
  IoEDriveClient record = proxy_->MakeClient();
  {
    AioCallback::ScopedBatch batch;
    record.OnRecvFromStreamChannel.Run(Context(1));
    record.OnConnect.Run(0, 2, 3);
    {
      // A nested batch leaves the gathering to the outer one.
      AioCallback::ScopedBatch inner;
      // Had the inner batch posted on its own end, the check for emptiness below would find three
      // events: the receive, the connect and this error.
      record.OnError.Run(-100, Context(4));
    }
    record.OnAccept.Run(9, 5, 6, Endpoint(1, 80), Endpoint(2, 81));
    record.OnSendFromStreamChannel.Run(Context(7));
    // Nothing reached the client while the batch is open.
    EXPECT_TRUE(Events().empty());
  }
  // Once the batch is over, events are posted one by one again.
  record.OnSendFromDatagramChannel.Run(Context(8));
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "recv-stream 1", "connect 0 2 3", "error -100 4",
                          "accept 9 5 6 127.0.0.1:80 127.0.0.2:81",
                          "send-stream 7", "send-datagram 8"}));
}

// MakeClient binds a callback of the proxy's own even where the client left OnAccept null, so a
// drive can run it without asking. The connect raised afterwards still arrives, which shows that
// the empty accept did not disturb what follows.
TEST_F(AioCallbackTest, UnsetClientCallbackIsStillBoundAndDoesNothing) {
  MakeProxy(false);
  IoEDriveClient record = proxy_->MakeClient();
  ASSERT_FALSE(record.OnAccept.is_null());
  record.OnAccept.Run(5, 1, 1, Endpoint(1, 1), Endpoint(1, 2));
  record.OnConnect.Run(0, 9, 9);
  EXPECT_EQ(Events(), (std::vector<std::string>{"connect 0 9 9"}));
}

TEST_F(AioCallbackTest, EventsForADestroyedClientAreDroppedAndReleased) {
  MakeProxy(true);
  IoEDriveClient record = proxy_->MakeClient();
  RunOnClient([this] { recorder_.reset(); });
  auto context = Context(1);
  record.OnRecvFromStreamChannel.Run(context);
  // Let the posted task run; then only this reference is left.
  RunOnClient([] {});
  EXPECT_TRUE(context->HasOneRef());
  // A fresh Recorder only gives Events() something to read. The proxy's callbacks still point
  // weakly at the old one, so nothing may show up here.
  RunOnClient([this] { recorder_ = std::make_unique<Recorder>(); });
  EXPECT_TRUE(Events().empty());
}

TEST_F(AioCallbackTest, EventsAfterTheClientThreadStoppedAreDiscarded) {
  MakeProxy(true);
  IoEDriveClient record = proxy_->MakeClient();
  RunOnClient([this] { recorder_.reset(); });
  client_thread_.Stop();
  auto context = Context(1);
  record.OnError.Run(-3, context);
  // No waiting is needed: the stopped thread's runner refuses the task, and the event's reference
  // to the context goes with it. A count above one would mean that the context is still held
  // somewhere.
  EXPECT_TRUE(context->HasOneRef());
  // The proxy dies with the last record once the client lets go.
  proxy_ = nullptr;
  record = IoEDriveClient();
}

TEST_F(AioCallbackTest, TwoDrivesRaisingAtOnceBothReachTheClient) {
  MakeProxy(true);
  IoEDriveClient first = proxy_->MakeClient();
  IoEDriveClient second = proxy_->MakeClient();
  constexpr int kEach = 500;
  // Takes the record by value, so each thread raises through its own copy while both lead to the
  // one proxy.
  auto raise = [](IoEDriveClient record, int base) {
    for (int i = 0; i < kEach; ++i)
      record.OnConnect.Run(0, base, i);
  };
  std::thread a(raise, first, 1);
  std::thread b(raise, second, 2);
  a.join();
  b.join();
  // Read only after both joins, so all 1000 posts come before the task that copies the events.
  std::vector<std::string> events = Events();
  ASSERT_EQ(events.size(), 2u * kEach);
  // Each drive's events keep their order.
  int next[3] = {0, 0, 0};
  // How the two drives interleave is left open; only the order within each counts. For "connect 0
  // 1 37", base is 1 and serial 37, so next[1] must be 37 and then becomes 38. Slot 0 stays
  // unused.
  for (const std::string& e : events) {
    int result, base, serial;
    ASSERT_EQ(sscanf(e.c_str(), "connect %d %d %d", &result, &base, &serial),
              3);
    EXPECT_EQ(serial, next[base]++);
  }
  EXPECT_EQ(next[1], kEach);
  EXPECT_EQ(next[2], kEach);
}

TEST_F(AioCallbackTest, EventsRaisedOnTheClientThreadRunAfterTheRaisingTask) {
  MakeProxy(true);
  IoEDriveClient record = proxy_->MakeClient();
  // Starts at a value the test cannot reach, so the zero checked later must have been read inside
  // the raising task.
  size_t seen_while_raising = 99;
  // A handler's sends and receives that finished at once, then a task of
  // its own, then one more send: the engine's events keep their order and
  // none runs inside the task that raised it.
  RunOnClient([&] {
    record.OnSendFromStreamChannel.Run(Context(1));
    record.OnRecvFromStreamChannel.Run(Context(2));
    record.OnSendFromDatagramChannel.Run(Context(3));
    // Still in the raising task: a proxy that called the client directly when already on its
    // thread would show three events here, and handlers would be re-entered.
    seen_while_raising = recorder_->events.size();
  });
  EXPECT_EQ(seen_while_raising, 0u);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"send-stream 1", "recv-stream 2",
                                      "send-datagram 3"}));
  // Raised again after the first run: a run of their own.
  RunOnClient([&] { record.OnSendFromStreamChannel.Run(Context(4)); });
  EXPECT_EQ(Events().size(), 4u);
  EXPECT_EQ(Events().back(), "send-stream 4");
}

}  // namespace
}  // namespace aio
