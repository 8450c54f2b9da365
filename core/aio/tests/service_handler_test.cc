// The handle-module dispatch, the listening sessions and the application
// base class on a real engine over loopback TCP: a program with two modules
// and a plain peer socket that speaks the framing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "core/aio/aio_manager.h"
#include "core/aio/pdu_header.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::PeerListener;
using test::PeerSocket;

// Builds one complete message as a single piece: the header is written into the first 8 bytes,
// then the body is appended. The length field has 16 bits, so the body must stay below 65536
// bytes. For command 2 with "first" the result is 13 bytes long.
std::string WholeMessage(uint16_t cmd, const std::string& body) {
  std::string out(kPduHeaderSize, '\0');
  WritePduHeader(reinterpret_cast<uint8_t*>(out.data()),
                 {cmd, static_cast<uint16_t>(body.size()), 1,
                  kPduFlagFirst | kPduFlagLast});
  return out + body;
}

// One framed message from the peer socket: "cmd:body", or "" on a close.
std::string ReadPdu(PeerSocket* peer) {
  // Fewer bytes than a header mean that the connection ended, which the caller sees as an empty
  // string.
  const std::string head = peer->Read(kPduHeaderSize);
  if (head.size() != kPduHeaderSize)
    return "";
  PduHeader header;
  // The parser returns null for a good header and something else for a broken one, so a true
  // condition is the failure.
  if (ParsePduHeader(reinterpret_cast<const uint8_t*>(head.data()), &header))
    return "bad";
  return std::to_string(header.cmd) + ":" + peer->Read(header.cmdlen);
}

// Binds to port 0 so that the system chooses a port, reads that port back and closes the socket
// again, so that the program under test can listen on the port itself.
uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t len = sizeof(a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// Collects lines from the service thread while the test thread waits for them. The mutex covers
// each access to the list. Lines are compared as a whole, so "tick:1" does not match "A:tick:1".
class Log {
 public:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> hold(mutex_);
    lines_.push_back(line);
    changed_.notify_all();
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> hold(mutex_);
    return lines_;
  }
  // Works on the copy that lines() returns, so the lock is not held while counting. Lines added
  // meanwhile are not seen; a test that expects 0 or an exact number first waits for a later line.
  size_t Count(const std::string& line) {
    size_t n = 0;
    for (const std::string& l : lines())
      n += l == line;
    return n;
  }
  // Counts from the beginning of the log, so a line that came before the call is not missed. For
  // the same reason `times` is a total: to wait for a second "init", ask for 2. Returns false if
  // the count is not reached in time.
  bool WaitFor(const std::string& line, size_t times = 1, int seconds = 20) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(seconds), [&] {
      size_t n = 0;
      for (const std::string& l : lines_)
        n += l == line;
      return n >= times;
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

// A key carried in the first 4 body bytes; command 99 closes it.
class HandlerBodyKey : public SessionKey {
 public:
  // Reads 4 bytes without checking, so the caller has to make sure that they exist. The value is
  // big-endian: 00 00 00 08 gives 8. The length of 4 is the part of the body that belongs to the
  // key, which is why a module sees "hello" and not the key in front of it.
  explicit HandlerBodyKey(const uint8_t* bytes) : SessionKey(2) {
    value_ = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
             (uint32_t{bytes[2]} << 8) | bytes[3];
    set_length(4);
    set_hash(value_);
  }
  bool Equals(const SessionKey& other) const override {
    // The kind is compared first; only then is the cast to this class valid.
    return other.kind() == kind() &&
           static_cast<const HandlerBodyKey&>(other).value_ == value_;
  }
  bool IsCloseCommand(uint16_t command) const override { return command == 99; }
  uint16_t GetCloseCommand() const override { return 99; }
  // The inverse of the constructor: 8 becomes 00 00 00 08 again, so a peer can match replies and
  // close messages to their conversation. The command is passed through unchanged, and the caller
  // may leave out the place for it.
  std::vector<uint8_t> EncodeKey(uint16_t command,
                                 uint16_t* command_out) const override {
    if (command_out)
      *command_out = command;
    return {static_cast<uint8_t>(value_ >> 24),
            static_cast<uint8_t>(value_ >> 16),
            static_cast<uint8_t>(value_ >> 8), static_cast<uint8_t>(value_)};
  }

 private:
  uint32_t value_ = 0;
};

// Chooses the key a module makes. The two zero kinds take nothing from the body, so a connection
// has at most one conversation of each; with kBody every key value opens its own.
enum class KeyKind { kZero0, kZero1, kBody };

// Turns each callback into a log line that starts with the module's name, so tests can check which
// module was told what, and in which order. It also keeps the session of the latest accepted
// notice or message in `last`, which tests use on the service thread only.
class TestModule : public HandleModule {
 public:
  TestModule(const std::string& name, KeyKind kind, Log* log)
      : name_(name), kind_(kind), log_(log) {
    // The lambdas capture nothing and get the module as a bound raw pointer. The module therefore
    // has to outlive its registration, which TestProgram ensures by shutting down in its
    // destructor.
    callbacks_.on_accepted = base::BindRepeating(
        [](TestModule* m, const scoped_refptr<Session>& s,
           const net::IPEndPoint* local, const net::IPEndPoint* remote) {
          m->last = s;
          m->log_->Add(m->name_ +
                       ":accepted:" + std::to_string(local && remote));
        },
        this);
    callbacks_.on_stream_pdu = base::BindRepeating(
        [](TestModule* m, const scoped_refptr<Session>& s, uint16_t cmd,
           const uint8_t* body, uint32_t* n) {
          m->last = s;
          m->log_->Add(m->name_ + ":pdu:" + std::to_string(cmd) + ":" +
                       std::string(reinterpret_cast<const char*>(body), *n));
          // Asks for the next message, starting with its 8-byte header, just as OnAccept does for
          // the first one on the connection.
          s->NeedMoreData(8, 0);
        },
        this);
    callbacks_.on_session_error = base::BindRepeating(
        [](TestModule* m, int32_t error, const scoped_refptr<Session>&) {
          m->log_->Add(m->name_ + ":error:" + std::to_string(error));
        },
        this);
    callbacks_.on_timer = base::BindRepeating(
        [](TestModule* m, int32_t id, const uint64_t& data) {
          m->log_->Add(m->name_ + ":timer:" + std::to_string(id) + ":" +
                       std::to_string(data));
        },
        this);
  }
  void Initialize(IoEService*, SessionForker* forker) override {
    forker_ = forker;
    log_->Add(name_ + ":init");
  }
  void Uninitialize() override { log_->Add(name_ + ":uninit"); }
  void OnTick(const base::TimeDelta&, int32_t tick) override {
    // Ticks come every 30 ms; logging only numbers 0 and 1 keeps the log short.
    if (tick < 2)
      log_->Add(name_ + ":tick:" + std::to_string(tick));
  }
  std::unique_ptr<SessionKey> CreateSessionKey(uint16_t,
                                               const uint8_t* body,
                                               int32_t length,
                                               uint16_t*) override {
    switch (kind_) {
      case KeyKind::kZero0:
        return std::make_unique<ZeroSessionKey<0>>();
      case KeyKind::kZero1:
        return std::make_unique<ZeroSessionKey<1>>(23);
      case KeyKind::kBody:
        // The key reads 4 bytes, so a shorter body gets no key at all and its message is dropped.
        // The body "ab" in the dropped message test takes this path.
        if (length < 4)
          return nullptr;
        return std::make_unique<HandlerBodyKey>(body);
    }
    return nullptr;
  }

  // Set when the module is initialised; the fork test calls it in the module's place.
  SessionForker* forker_ = nullptr;
  scoped_refptr<Session> last;

 private:
  const std::string name_;
  const KeyKind kind_;
  Log* const log_;
};

// An application with three modules that is also its own session forker. Command 2 goes to A, 3
// and 99 to B, and 4 to C. Its callbacks run on the service thread, and tests enter that thread
// through Do.
class TestProgram : public AioManager, public SessionForker {
 public:
  explicit TestProgram(Log* log)
      : a_("A", KeyKind::kZero0, log),
        b_("B", KeyKind::kBody, log),
        c_("C", KeyKind::kZero1, log),
        log_(log) {}
  // Shuts down here and not in the base class, because by the time the base destructor runs the
  // modules are destroyed and OnManagerUninit no longer reaches this class.
  ~TestProgram() override { Uninit(); }

  // ServiceHandlerDelegate:
  HandleModule* GetHandleModule(uint16_t command) override {
    switch (command) {
      case 2:
        return &a_;
      case 3:
      // The close command has to lead to B as well: only B can read the key from the body and so
      // find the conversation to close.
      case 99:
        return &b_;
      case 4:
        return &c_;
      case 7:  // a key but no module
        return nullptr;
    }
    return nullptr;
  }
  SessionForker* GetSessionForker() override { return this; }
  std::unique_ptr<SessionKey> CreateSessionKey(uint16_t command,
                                               const uint8_t* body,
                                               int32_t length,
                                               uint16_t* out) override {
    // Handled before the module lookup, which returns null for 7. This gives the tests a message
    // that has a key and therefore a conversation, but no module to receive it.
    if (command == 7)
      return std::make_unique<ZeroSessionKey<1>>(7);
    HandleModule* module = GetHandleModule(command);
    return module ? module->CreateSessionKey(command, body, length, out)
                  : nullptr;
  }
  // ServiceHandlerSink:
  void OnConnect(int32_t result, const SessionRef& session) override {
    log_->Add("sink:connect:" + std::to_string(result));
    // A failed connect is only logged; `physical` keeps the session it had.
    if (result == 0) {
      physical = session;
      session->NeedMoreData(8, 0);
    }
  }
  void OnAccept(const SessionRef& session,
                const net::IPEndPoint*,
                const net::IPEndPoint*) override {
    physical = session;
    session->NeedMoreData(8, 0);
    // Logged last, so a test that has waited for this line finds `physical` already set to the new
    // connection.
    log_->Add("sink:accept");
  }
  void OnSendDone(const SessionRef&, int32_t, int32_t, bool*) override {}
  void OnSessionTimer(const SessionRef&, int32_t) override {}
  void OnHostResolved(int32_t,
                      const std::vector<ResolvedHost>&,
                      const uint64_t&) override {}
  void OnTestResult(int32_t,
                    const std::vector<TestResult>&,
                    int32_t,
                    const uint64_t&,
                    int32_t) override {}
  // AioManager:
  void OnManagerInit(HandleModuleRegistry* registry) override {
    {
      // This runs on the service thread, so the current runner is the service's own. The test
      // thread reads it in Do, hence the lock.
      std::lock_guard<std::mutex> hold(mutex_);
      runner_ = base::ThreadTaskRunnerHandle::Get();
    }
    registry->AddModule(&a_);
    registry->AddModule(&b_);
    registry->AddModule(&c_);
    // The last step, so once "init" has been seen the runner is set and Do can be used.
    log_->Add("init");
  }
  void OnManagerUninit(HandleModuleRegistry* registry) override {
    // Only C is taken out by hand. A and B are left to the dispatcher, so that the tests cover
    // both ways a module can be uninitialised.
    registry->RemoveModule(&c_);
    // Session references live and die on the service thread.
    physical = nullptr;
    a_.last = b_.last = c_.last = nullptr;
    log_->Add("uninit");
  }
  void OnManagerTimer(const base::TimeDelta&, int32_t tick) override {
    if (tick < 2)
      log_->Add("tick:" + std::to_string(tick));
  }
  void OnManagerSessionError(int32_t error, const SessionRef&) override {
    log_->Add("sink:error:" + std::to_string(error));
  }
  // SessionForker: the last physical session.
  scoped_refptr<Session> Fork(HandleModule* module,
                              std::unique_ptr<ForkPolicy>,
                              std::unique_ptr<SessionKey> key) override {
    // Ignores the policy and always forks from the latest connection, whether that was accepted or
    // made by this program.
    return ForkSession(physical, module, std::move(key));
  }

  // Runs `fn` on the service thread and waits.
  void Do(std::function<void()> fn) {
    scoped_refptr<base::SingleThreadTaskRunner> runner;
    {
      // The runner is copied under the lock and used after the lock is released, so the service
      // thread can take the mutex while this call waits.
      std::lock_guard<std::mutex> hold(mutex_);
      runner = runner_;
    }
    ASSERT_TRUE(runner);
    // The event and `fn` live on this stack frame and the task holds plain pointers to them, so
    // the function must not return before the task is done. For the same reason it must not be
    // called on the service thread, where it would wait for a task queued behind itself.
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    runner->PostTask(FROM_HERE,
                     base::BindOnce(
                         [](std::function<void()>* f, base::WaitableEvent* d) {
                           (*f)();
                           d->Signal();
                         },
                         &fn, &done));
    done.Wait();
  }

  TestModule a_, b_, c_;
  scoped_refptr<Session> physical;

 private:
  Log* const log_;
  std::mutex mutex_;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
};

// A port of 0 means no listening session. With a tick of 30 ms, tests that depend on ticks finish
// quickly.
AioManagerConfig Config(uint16_t port) {
  AioManagerConfig config;
  config.listen_port = port;
  config.service_id = 20;
  config.timer_interval = base::TimeDelta::FromMilliseconds(30);
  config.engine_options = test::NativeOnlyOptions();
  return config;
}

// The log is declared before the program, so it outlives it and can take the lines written during
// shutdown. Tests may end the program early; the reset in TearDown then has nothing left to do.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = FreePort();
    program_ = std::make_unique<TestProgram>(&log_);
    ASSERT_EQ(0, program_->Init(Config(port_)));
    ASSERT_TRUE(log_.WaitFor("init"));
  }
  void TearDown() override { program_.reset(); }

  std::unique_ptr<PeerSocket> Connect() {
    auto peer = std::make_unique<PeerSocket>();
    EXPECT_TRUE(peer->Connect(port_));
    // The log is never emptied, so each further connection in a test waits for one more accept
    // line than the previous one.
    EXPECT_TRUE(log_.WaitFor("sink:accept", ++accepts_));
    return peer;
  }
  int32_t LogicalCount() {
    // A value no real count can have, so a failed call is not mistaken for zero sessions.
    int32_t count = -1;
    program_->Do(
        [&] { count = program_->service_handler()->GetLogicalSessionCount(); });
    return count;
  }

  Log log_;
  uint16_t port_ = 0;
  size_t accepts_ = 0;
  std::unique_ptr<TestProgram> program_;
};

TEST_F(DispatchTest, ZeroKeyConversationOnAnAcceptedConnection) {
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(2, "first")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:first"));
  ASSERT_TRUE(peer->Write(WholeMessage(2, "second")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:second"));
  const std::vector<std::string> lines = log_.lines();
  // Gives the position of a line's first occurrence, or the number of lines if it is absent.
  auto at = [&](const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) - lines.begin();
  };
  EXPECT_EQ(1u, log_.Count("A:accepted:1"));
  EXPECT_LT(at("A:accepted:1"), at("A:pdu:2:first"));
  // Both messages belong to one conversation: the second found the existing key and caused no
  // further accepted notice.
  EXPECT_EQ(1, LogicalCount());
  // The module answers on its logical session; the peer sees the body.
  program_->Do(
      [&] { program_->a_.last->SendBytes(5, "\0\0\0\0\0\0\0\0ok", 2, 0); });
  EXPECT_EQ("5:ok", ReadPdu(peer.get()));
}

TEST_F(DispatchTest, BodyKeysAreStrippedAndClosedWithTheirCommand) {
  auto peer = Connect();
  ASSERT_TRUE(
      peer->Write(WholeMessage(3, std::string("\0\0\0\x01", 4) + "hello")));
  ASSERT_TRUE(log_.WaitFor("B:pdu:3:hello"));
  // A second conversation of the same module on the same connection.
  ASSERT_TRUE(
      peer->Write(WholeMessage(3, std::string("\0\0\0\x02", 4) + "again")));
  ASSERT_TRUE(log_.WaitFor("B:pdu:3:again"));
  EXPECT_EQ(2, LogicalCount());
  EXPECT_EQ(2u, log_.Count("B:accepted:1"));
  // The peer closes conversation 1: acknowledged with the key, module told.
  ASSERT_TRUE(peer->Write(WholeMessage(99, std::string("\0\0\0\x01", 4))));
  EXPECT_EQ("99:" + std::string("\0\0\0\x01", 4), ReadPdu(peer.get()));
  ASSERT_TRUE(log_.WaitFor("B:error:-100"));
  EXPECT_EQ(1, LogicalCount());
  // A second close for it finds nothing and is ignored.
  ASSERT_TRUE(peer->Write(WholeMessage(99, std::string("\0\0\0\x01", 4))));
  ASSERT_TRUE(
      peer->Write(WholeMessage(3, std::string("\0\0\0\x02", 4) + "still")));
  // Messages on one connection are handled in order, so when "still" arrives the repeated close
  // before it has been processed, and the error count checked next is final.
  ASSERT_TRUE(log_.WaitFor("B:pdu:3:still"));
  EXPECT_EQ(1u, log_.Count("B:error:-100"));
  // This side closes conversation 2: one close PDU, no longer counted, the
  // connection stays until the peer acknowledges.
  program_->Do([&] { program_->b_.last->Close(); });
  EXPECT_EQ("99:" + std::string("\0\0\0\x02", 4), ReadPdu(peer.get()));
  EXPECT_EQ(0, LogicalCount());
  int32_t closing = -2;
  program_->Do([&] {
    closing = program_->service_handler()->GetClosingCountForTesting(
        program_->physical);
  });
  // The conversation is no longer in the logical count, which is 0, but it is still held as
  // closing. That keeps the connection open until the peer's answer to the close arrives.
  EXPECT_EQ(1, closing);
  ASSERT_TRUE(peer->Write(WholeMessage(99, std::string("\0\0\0\x02", 4))));
  EXPECT_TRUE(peer->WaitClosed());
  // The module closed this conversation itself, so it gets no error for it.
  EXPECT_EQ(0u, log_.Count("B:error:-23"));
}

TEST_F(DispatchTest, ZeroKeyCloseIsImmediateAndTheLastClosesTheConnection) {
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(2, "a")));
  ASSERT_TRUE(peer->Write(WholeMessage(4, "c")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:a"));
  ASSERT_TRUE(log_.WaitFor("C:pdu:4:c"));
  EXPECT_EQ(2, LogicalCount());
  // Zero keys have no close message to exchange, so the count falls from 2 to 1 at once. A and C
  // use different zero keys, which is why they were two conversations on one connection in the
  // first place.
  program_->Do([&] { program_->a_.last->Close(); });
  EXPECT_EQ(1, LogicalCount());
  // Still open: C's conversation keeps it.
  ASSERT_TRUE(peer->Write(WholeMessage(4, "c2")));
  ASSERT_TRUE(log_.WaitFor("C:pdu:4:c2"));
  program_->Do([&] { program_->c_.last->Close(); });
  EXPECT_TRUE(peer->WaitClosed());
  EXPECT_EQ(0, LogicalCount());
}

TEST_F(DispatchTest, LostConnectionTellsEveryOpenConversationAndTheSink) {
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(2, "a")));
  ASSERT_TRUE(peer->Write(WholeMessage(3, std::string("\0\0\0\x05", 4) + "b")));
  ASSERT_TRUE(peer->Write(WholeMessage(4, "c")));
  ASSERT_TRUE(log_.WaitFor("C:pdu:4:c"));
  ASSERT_TRUE(log_.WaitFor("B:pdu:3:b"));
  peer->Close();
  // The sink is told after the modules. Once its line is there, the lines of all three modules
  // must already be in the log, so they are counted without another wait.
  ASSERT_TRUE(log_.WaitFor("sink:error:-100"));
  EXPECT_EQ(1u, log_.Count("A:error:-100"));
  EXPECT_EQ(1u, log_.Count("B:error:-100"));
  EXPECT_EQ(1u, log_.Count("C:error:-100"));
  EXPECT_EQ(0, LogicalCount());
}

TEST_F(DispatchTest, PduWithoutKeyOrModuleIsDroppedAndReceivingGoesOn) {
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(50, "nobody")));  // no key
  ASSERT_TRUE(peer->Write(WholeMessage(7, "keyless")));  // key, no module
  ASSERT_TRUE(peer->Write(WholeMessage(3, "ab")));  // body shorter than key
  // A close for key 9, which was never opened. It must not create a conversation just to close it.
  ASSERT_TRUE(peer->Write(WholeMessage(99, std::string("\0\0\0\x09", 4))));
  ASSERT_TRUE(peer->Write(WholeMessage(2, "after")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:after"));
  // The keyless-module conversation exists; the rest made none.
  EXPECT_EQ(2, LogicalCount());
  EXPECT_EQ(0u, log_.Count("B:accepted:1"));
}

TEST_F(DispatchTest, TickReachesProgramAndModulesAndTimersGoToModules) {
  ASSERT_TRUE(log_.WaitFor("tick:1"));
  ASSERT_TRUE(log_.WaitFor("A:tick:1"));
  ASSERT_TRUE(log_.WaitFor("C:tick:1"));
  EXPECT_EQ(1u, log_.Count("tick:0"));
  EXPECT_EQ(1u, log_.Count("B:tick:0"));
  // Both start with the opposite of the expected result, so a task that did not run makes the
  // checks fail.
  bool zero = true, five = false;
  program_->Do([&] {
    // Id 0 is refused by SetTimer and KillTimer alike. Timer 5 is not tied to one module: each of
    // the three gets it, along with the value 77 given here.
    IoEService* service = program_->service_handler();
    zero = service->SetTimer(0, base::TimeDelta::FromMilliseconds(1), 0, true,
                             true);
    five = service->SetTimer(5, base::TimeDelta::FromMilliseconds(1), 77, true,
                             false);
    EXPECT_FALSE(service->KillTimer(0));
  });
  EXPECT_FALSE(zero);
  EXPECT_TRUE(five);
  ASSERT_TRUE(log_.WaitFor("A:timer:5:77"));
  ASSERT_TRUE(log_.WaitFor("B:timer:5:77"));
  ASSERT_TRUE(log_.WaitFor("C:timer:5:77"));
}

TEST_F(DispatchTest, ModulesAreInitialisedOnceListedAndUninitialised) {
  EXPECT_EQ(1u, log_.Count("A:init"));
  program_->Do([&] {
    // Adding a listed module initialises it again without listing it twice.
    program_->service_handler()->registry()->AddModule(&program_->a_);
  });
  EXPECT_EQ(2u, log_.Count("A:init"));
  // Runs the whole shutdown, so the counts below are final. A was initialised twice but is
  // uninitialised once, because it was listed once.
  program_.reset();
  // C was removed by the program, A and B uninitialised by the dispatcher.
  EXPECT_EQ(1u, log_.Count("A:uninit"));
  EXPECT_EQ(1u, log_.Count("B:uninit"));
  EXPECT_EQ(1u, log_.Count("C:uninit"));
  EXPECT_EQ(1u, log_.Count("uninit"));
}

TEST_F(DispatchTest, ForkOpensAConversationTheModuleSendsOn) {
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(2, "hi")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:hi"));
  program_->Do([&] {
    SessionForker* forker = program_->b_.forker_;
    ASSERT_NE(nullptr, forker);
    // Key value 8. The peer sees these 4 bytes in front of the body, so "forked" travels as 10
    // body bytes, and a reply that starts with the same 4 bytes finds this conversation.
    uint8_t key_bytes[4] = {0, 0, 0, 8};
    scoped_refptr<Session> forked = forker->Fork(
        &program_->b_, nullptr, std::make_unique<HandlerBodyKey>(key_bytes));
    ASSERT_TRUE(forked);
    EXPECT_EQ(program_->physical, forked->GetLinkedSession());
    EXPECT_EQ(forked,
              program_->service_handler()->FindSession(forked->GetKey()));
    // FindSession knows logical sessions only; the key of the connection itself finds nothing.
    EXPECT_EQ(nullptr, program_->service_handler()->FindSession(
                           program_->physical->GetKey()));
    // An equal key on the same connection is refused.
    EXPECT_EQ(nullptr, program_->ForkSession(
                           program_->physical, &program_->b_,
                           std::make_unique<HandlerBodyKey>(key_bytes)));
    forked->SendBytes(30, "\0\0\0\0\0\0\0\0forked", 6, 0);
    // A session neither accepted nor connected here gets no fork.
    scoped_refptr<Session> stray =
        program_->facets()->native_factory()->CreateSession(0, true);
    ASSERT_TRUE(stray);
    EXPECT_EQ(nullptr,
              program_->ForkSession(stray, &program_->b_,
                                    std::make_unique<ZeroSessionKey<0>>()));
    stray->Close();
  });
  EXPECT_EQ("30:" + std::string("\0\0\0\x08", 4) + "forked",
            ReadPdu(peer.get()));
  // The conversation of A and the fork. Neither the refused second fork nor the stray session left
  // anything behind.
  EXPECT_EQ(2, LogicalCount());
  // The peer's reply under the same key reaches the fork without an
  // accepted notice.
  ASSERT_TRUE(
      peer->Write(WholeMessage(3, std::string("\0\0\0\x08", 4) + "back")));
  ASSERT_TRUE(log_.WaitFor("B:pdu:3:back"));
  EXPECT_EQ(0u, log_.Count("B:accepted:1"));
}

TEST_F(DispatchTest, ConnectedSessionsGetNoAcceptedNotice) {
  PeerListener listener;
  program_->Do([&] {
    scoped_refptr<Session> session =
        program_->facets()->native_factory()->CreateSession(0, true);
    ASSERT_TRUE(session);
    session->Connect(
        net::IPEndPoint(net::IPAddress::IPv4Localhost(), listener.port()),
        base::TimeDelta::FromSeconds(10));
  });
  std::unique_ptr<PeerSocket> peer = listener.Accept();
  ASSERT_TRUE(peer);
  ASSERT_TRUE(log_.WaitFor("sink:connect:0"));
  ASSERT_TRUE(peer->Write(WholeMessage(2, "to-client")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:to-client"));
  // The program opened this connection itself, so the module gets the message without an accepted
  // notice before it.
  EXPECT_EQ(0u, log_.Count("A:accepted:1"));
  // Closing the connected session tells its open conversations.
  program_->Do([&] { program_->physical->Close(); });
  ASSERT_TRUE(log_.WaitFor("A:error:-23"));
  EXPECT_TRUE(peer->WaitClosed());
}

TEST_F(DispatchTest, UninitialiseClosesConnectionsWithoutTellingModules) {
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(2, "x")));
  ASSERT_TRUE(log_.WaitFor("A:pdu:2:x"));
  program_.reset();
  EXPECT_TRUE(peer->WaitClosed());
  EXPECT_EQ(0u, log_.Count("A:error:-23"));
  EXPECT_EQ(0u, log_.Count("A:error:-100"));
}

TEST_F(DispatchTest, LostListenerIsReopenedAtTheNextTick) {
  // Session references stay on the service thread; the test keeps keys.
  uint64_t first = 0;
  program_->Do([&] {
    scoped_refptr<Session> listener =
        program_->listeners()->listener(ListenerKeeper::kNative);
    ASSERT_TRUE(listener);
    first = listener->GetKey();
    // An error on the listening session is the keeper's, not the program's.
    program_->OnError(net::ERR_FAILED, listener);
    EXPECT_EQ(nullptr,
              program_->listeners()->listener(ListenerKeeper::kNative));
  });
  EXPECT_EQ(0u, log_.Count("sink:error:-2"));
  // Within a few ticks a new listening session accepts again.
  uint64_t second = 0;
  // Looks every 10 ms for up to 200 rounds, at least 2 seconds, while ticks come every 30 ms. The
  // key is read on the service thread and stays 0 until a new listener exists.
  for (int i = 0; i < 200 && !second; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    program_->Do([&] {
      if (const auto& listener =
              program_->listeners()->listener(ListenerKeeper::kNative)) {
        second = listener->GetKey();
      }
    });
  }
  ASSERT_NE(0u, second);
  EXPECT_NE(first, second);
  // Uses the same port as before, so this also shows that the new listener took over the old
  // address.
  auto peer = Connect();
  ASSERT_TRUE(peer->Write(WholeMessage(2, "back")));
  EXPECT_TRUE(log_.WaitFor("A:pdu:2:back"));
}

// Application base class: engines owned and borrowed, listen delay.
class ManagerTest : public ::testing::Test {};

TEST_F(ManagerTest, OwnedEngineInitTwiceKeepsTheFirstConfiguration) {
  Log log;
  TestProgram program(&log);
  AioManagerConfig config = Config(0);
  ASSERT_EQ(0, program.Init(config));
  EXPECT_TRUE(program.owns_engine());
  ASSERT_TRUE(log.WaitFor("init"));
  AioManagerConfig other = Config(0);
  other.service_id = 21;
  // A second Init on a running program answers 0 as well but changes nothing: the id is still 20
  // and not 21.
  EXPECT_EQ(0, program.Init(other));
  EXPECT_EQ(20, program.config().service_id);
  program.Uninit();
  EXPECT_EQ(nullptr, program.engine());
  EXPECT_EQ(1u, log.Count("uninit"));
  program.Uninit();  // harmless
  // A second Init after Uninit registers again.
  ASSERT_EQ(0, program.Init(other));
  ASSERT_TRUE(log.WaitFor("init", 2));
  EXPECT_EQ(21, program.config().service_id);
}

TEST_F(ManagerTest, BorrowedEngineIsNeitherMadeNorTouched) {
  common::AioEngineHandle engine;
  ASSERT_TRUE(engine.IsValid());
  ASSERT_TRUE(engine.main()->Init(test::NativeOnlyOptions()));
  // Set to false so that a change would be visible: the configuration below asks for loopback, and
  // with a borrowed engine that request must not alter the flag.
  SetAioLoopbackFlag(false);
  Log log;
  {
    TestProgram program(&log);
    AioManagerConfig config = Config(0);
    config.engine = &engine;
    config.loopback = 1;
    ASSERT_EQ(0, program.Init(config));
    EXPECT_FALSE(program.owns_engine());
    EXPECT_EQ(&engine, program.engine());
    ASSERT_TRUE(log.WaitFor("init"));
    EXPECT_FALSE(GetAioLoopbackFlag());
    // Port 0: no listening session, but ticks still come.
    ASSERT_TRUE(log.WaitFor("tick:1"));
    program.Do([&] {
      EXPECT_EQ(nullptr,
                program.listeners()->listener(ListenerKeeper::kNative));
    });
  }
  EXPECT_EQ(1u, log.Count("uninit"));
  // The engine lives on for its owner: another service registers.
  TestProgram again(&log);
  AioManagerConfig config = Config(0);
  config.engine = &engine;
  ASSERT_EQ(0, again.Init(config));
  EXPECT_TRUE(log.WaitFor("init", 2));
  again.Uninit();
  // The flag is not part of the program or the engine, so it is set to true again for later tests.
  SetAioLoopbackFlag(true);
}

TEST_F(ManagerTest, ListenDelayHoldsTheListenersBack) {
  Log log;
  TestProgram program(&log);
  const uint16_t port = FreePort();
  AioManagerConfig config = Config(port);
  config.listen_delay = base::TimeDelta::FromMilliseconds(300);
  ASSERT_EQ(0, program.Init(config));
  ASSERT_TRUE(log.WaitFor("init"));
  // The keeper's listener belongs to the service thread, so only the answer whether there is one
  // is brought back to the test.
  auto listening = [&] {
    bool present = false;
    program.Do([&] {
      present =
          program.listeners()->listener(ListenerKeeper::kNative) != nullptr;
    });
    return present;
  };
  // Asked right after "init", well within the 300 ms delay.
  EXPECT_FALSE(listening());
  bool present = false;
  // Allows 300 rounds of 10 ms, at least 3 seconds, about ten times the delay.
  for (int i = 0; i < 300 && !present; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    present = listening();
  }
  ASSERT_TRUE(present);
  PeerSocket peer;
  EXPECT_TRUE(peer.Connect(port));
  EXPECT_TRUE(log.WaitFor("sink:accept"));
}

}  // namespace
}  // namespace aio
