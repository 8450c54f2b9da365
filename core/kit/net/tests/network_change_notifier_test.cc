/*
 * Checks how network changes reach observers: on which thread, in what order, and with no
 * notifier, a mock, a factory-made one or the platform's own. Observers live on their own
 * base::Threads and are added and removed there through RunOn, while the test body raises changes
 * through the mock or the static ForTests calls. RecordingObserver gathers calls under a lock and
 * wakes the test body when the expected number is in. The current notifier is process-wide state,
 * so a test destroys its own before the next one starts.
 */
#include "net/network_change_notifier.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "base/platform_thread.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "net/mock_network_change_notifier.h"
#include "net/network_interfaces.h"

namespace net {
namespace {

using ConnectionType = NetworkChangeNotifier::ConnectionType;

// One observer of all four kinds; records each call with the thread it came
// on, and signals when the expected number of calls has arrived.
class RecordingObserver : public NetworkChangeNotifier::IPAddressObserver,
                          public NetworkChangeNotifier::ConnectionTypeObserver,
                          public NetworkChangeNotifier::DNSObserver,
                          public NetworkChangeNotifier::NetworkChangeObserver {
 public:
  struct Call {
    std::string what;
    base::PlatformThreadId thread;
  };

  // The count is compared only after a call is recorded, so 0 would leave WaitForExpectedCalls
  // blocked.
  explicit RecordingObserver(size_t expected_calls)
      : expected_calls_(expected_calls) {}

  // Registration ties the observer to the calling thread, so the threaded tests run this, and
  // later RemoveFromAll, on the observer's thread through RunOn.
  void AddToAll() {
    NetworkChangeNotifier::AddIPAddressObserver(this);
    NetworkChangeNotifier::AddConnectionTypeObserver(this);
    NetworkChangeNotifier::AddDNSObserver(this);
    NetworkChangeNotifier::AddNetworkChangeObserver(this);
  }
  void RemoveFromAll() {
    NetworkChangeNotifier::RemoveIPAddressObserver(this);
    NetworkChangeNotifier::RemoveConnectionTypeObserver(this);
    NetworkChangeNotifier::RemoveDNSObserver(this);
    NetworkChangeNotifier::RemoveNetworkChangeObserver(this);
  }

  void OnIPAddressChanged() override { Record("ip"); }
  void OnConnectionTypeChanged(ConnectionType type) override {
    // The prefix tells this call from OnNetworkChanged, which carries the same kind of value:
    // Wi-Fi is recorded here as "type:CONNECTION_WIFI" and there as "net:CONNECTION_WIFI".
    Record(std::string("type:") +
           NetworkChangeNotifier::ConnectionTypeToString(type));
  }
  void OnDNSChanged() override { Record("dns"); }
  void OnNetworkChanged(ConnectionType type) override {
    Record(std::string("net:") +
           NetworkChangeNotifier::ConnectionTypeToString(type));
  }

  void WaitForExpectedCalls() { done_.Wait(); }
  // False when the limit passes first; the forked child turns that into an exit code instead of
  // hanging.
  bool WaitForExpectedCalls(base::TimeDelta limit) {
    return done_.TimedWait(limit);
  }

  // Returns a copy made under the lock, so the caller can walk it while the observer's thread is
  // still recording.
  std::vector<Call> calls() {
    base::AutoLock lock(lock_);
    return calls_;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // calls() takes and releases the lock itself, so the loop runs over a private copy with no
    // lock held.
    for (const Call& call : calls())
      out.push_back(call.what);
    return out;
  }

 private:
  void Record(const std::string& what) {
    base::AutoLock lock(lock_);
    calls_.push_back({what, base::PlatformThread::CurrentId()});
    // Equality makes the signal fire once, at the exact count. Later calls are still stored, so an
    // unexpected extra one can show up in names().
    if (calls_.size() == expected_calls_)
      done_.Signal();
  }

  const size_t expected_calls_;
  base::Lock lock_;
  std::vector<Call> calls_;
  base::WaitableEvent done_;
};

// Runs `task` on `thread` and waits for it.
void RunOn(base::Thread* thread, base::OnceClosure task) {
  // The event, and whatever the task points at, may sit on the caller's stack, because this
  // function does not return until the task has run.
  base::WaitableEvent ran;
  thread->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::OnceClosure task, base::WaitableEvent* ran) {
                       std::move(task).Run();
                       // Signalled after the task, so its results are complete when the caller
                       // wakes.
                       ran->Signal();
                     },
                     std::move(task), &ran));
  // Must not be called from `thread` itself: the wait would block the only thread able to run the
  // task.
  ran.Wait();
}

// Besides giving the id, this round trip flushes the thread: tasks already queued there run first.
// Two tests call it only for that.
base::PlatformThreadId ThreadIdOf(base::Thread* thread) {
  base::PlatformThreadId id = base::kInvalidThreadId;
  RunOn(thread, base::BindOnce(
                    [](base::PlatformThreadId* id) {
                      *id = base::PlatformThread::CurrentId();
                    },
                    &id));
  return id;
}

// The static calls must work with no notifier in place: queries give default answers, and adding,
// notifying and removing have no visible effect.
TEST(NetworkChangeNotifierTest, WithoutANotifierEverythingIsQuiet) {
  EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_UNKNOWN,
            NetworkChangeNotifier::GetConnectionType());
  // Unknown is not none, so a missing notifier does not count as being offline.
  EXPECT_FALSE(NetworkChangeNotifier::IsOffline());
  RecordingObserver observer(1);
  observer.AddToAll();
  NetworkChangeNotifier::NotifyObserversOfIPAddressChangeForTests();
  NetworkChangeNotifier::NotifyObserversOfDNSChangeForTests();
  observer.RemoveFromAll();
  EXPECT_TRUE(observer.calls().empty());
}

// Two observers on two threads sign up for all four kinds, then the test thread raises four
// changes. Both must record the same calls in the same order, each on its own thread.
TEST(NetworkChangeNotifierTest, EachObserverIsCalledOnItsOwnThread) {
  test::MockNetworkChangeNotifier notifier;
  // This type is what the first address change announces after "none", as the third expected
  // entry.
  notifier.SetConnectionType(NetworkChangeNotifier::CONNECTION_ETHERNET);
  EXPECT_TRUE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_ETHERNET,
            NetworkChangeNotifier::GetConnectionType());

  base::Thread thread_a("observer-a"), thread_b("observer-b");
  ASSERT_TRUE(thread_a.Start());
  ASSERT_TRUE(thread_b.Start());
  const base::PlatformThreadId id_a = ThreadIdOf(&thread_a);
  const base::PlatformThreadId id_b = ThreadIdOf(&thread_b);
  // With equal ids the thread checks at the end would prove nothing.
  ASSERT_NE(id_a, id_b);

  // The test thread has no task runner, so the change calculator announces
  // at once: each address or type change gives "none", then the new type.
  const std::vector<std::string> expected = {"ip",
                                             "net:CONNECTION_NONE",
                                             "net:CONNECTION_ETHERNET",
                                             "type:CONNECTION_WIFI",
                                             "net:CONNECTION_NONE",
                                             "net:CONNECTION_WIFI",
                                             "dns",
                                             "net:CONNECTION_4G"};
  // Eight calls: the address change gives three (ip and a none/Ethernet pair), the type change
  // three (type and a none/Wi-Fi pair), and the DNS and direct network changes one each.
  RecordingObserver a(expected.size()), b(expected.size());
  RunOn(&thread_a,
        base::BindOnce(&RecordingObserver::AddToAll, base::Unretained(&a)));
  RunOn(&thread_b,
        base::BindOnce(&RecordingObserver::AddToAll, base::Unretained(&b)));

  NetworkChangeNotifier::NotifyObserversOfIPAddressChangeForTests();
  notifier.SetConnectionTypeAndNotifyObservers(
      NetworkChangeNotifier::CONNECTION_WIFI);
  NetworkChangeNotifier::NotifyObserversOfDNSChangeForTests();
  // This goes straight to the network-change observers, past the calculator, so 4G arrives without
  // a "none" before it.
  NetworkChangeNotifier::NotifyObserversOfNetworkChangeForTests(
      NetworkChangeNotifier::CONNECTION_4G);

  // The lists are compared only after all eight calls are in, since delivery runs on the
  // observers' threads.
  a.WaitForExpectedCalls();
  b.WaitForExpectedCalls();
  EXPECT_EQ(expected, a.names());
  EXPECT_EQ(expected, b.names());
  for (const auto& call : a.calls())
    EXPECT_EQ(id_a, call.thread) << call.what;
  for (const auto& call : b.calls())
    EXPECT_EQ(id_b, call.thread) << call.what;

  // Removal has to run on the registering thread, so it comes before Stop. It also takes the raw
  // pointers out of the notifier before `a` and `b` leave the stack.
  RunOn(&thread_a, base::BindOnce(&RecordingObserver::RemoveFromAll,
                                  base::Unretained(&a)));
  RunOn(&thread_b, base::BindOnce(&RecordingObserver::RemoveFromAll,
                                  base::Unretained(&b)));
  thread_a.Stop();
  thread_b.Stop();
}

// The kept observer is the control: its call proves that the notice went out, so silence from the
// removed one means something.
TEST(NetworkChangeNotifierTest, RemovedObserverHearsNothing) {
  test::MockNetworkChangeNotifier notifier;
  base::Thread thread_a("observer-a"), thread_b("observer-b");
  ASSERT_TRUE(thread_a.Start());
  ASSERT_TRUE(thread_b.Start());
  // A DNS change reaches an observer of all four kinds as a single "dns" call, so one call ends
  // the wait.
  RecordingObserver removed(1), kept(1);
  RunOn(&thread_a, base::BindOnce(&RecordingObserver::AddToAll,
                                  base::Unretained(&removed)));
  RunOn(&thread_b,
        base::BindOnce(&RecordingObserver::AddToAll, base::Unretained(&kept)));
  // RunOn returns only when the removal is done, so it is complete before the notice is raised.
  RunOn(&thread_a, base::BindOnce(&RecordingObserver::RemoveFromAll,
                                  base::Unretained(&removed)));

  NetworkChangeNotifier::NotifyObserversOfDNSChangeForTests();
  kept.WaitForExpectedCalls();
  // Anything posted to thread A would have run before this round trip.
  ThreadIdOf(&thread_a);
  EXPECT_TRUE(removed.calls().empty());
  EXPECT_EQ(std::vector<std::string>{"dns"}, kept.names());

  RunOn(&thread_b, base::BindOnce(&RecordingObserver::RemoveFromAll,
                                  base::Unretained(&kept)));
  thread_a.Stop();
  thread_b.Stop();
}

// Three address changes and one type change would give eight network calls if announced at once, a
// pair for each. With delays they must settle into one pair: none, then Wi-Fi.
TEST(NetworkChangeNotifierTest, CalculatorSettlesBurstsOnTheCreatingThread) {
  base::Thread notifier_thread("notifier"), observer_thread("observer");
  ASSERT_TRUE(notifier_thread.Start());
  ASSERT_TRUE(observer_thread.Start());

  // Long enough that the burst below always lands inside one wait.
  NetworkChangeNotifier::NetworkChangeCalculatorParams params;
  // All four delays are equal, so whichever kind of wait is started first also ends first. The
  // flush after the wait below relies on that.
  params.ip_address_online_delay = base::TimeDelta::FromMilliseconds(300);
  params.ip_address_offline_delay = base::TimeDelta::FromMilliseconds(300);
  params.connection_type_online_delay = base::TimeDelta::FromMilliseconds(300);
  params.connection_type_offline_delay = base::TimeDelta::FromMilliseconds(300);
  // Owned by the test body, but created and destroyed on the notifier's thread, which has the task
  // runner that the delayed announcements need.
  std::unique_ptr<test::MockNetworkChangeNotifier> notifier;
  RunOn(&notifier_thread,
        base::BindOnce(
            [](std::unique_ptr<test::MockNetworkChangeNotifier>* out,
               NetworkChangeNotifier::NetworkChangeCalculatorParams params) {
              *out = std::make_unique<test::MockNetworkChangeNotifier>(params);
            },
            &notifier, params));
  // The type in force during the address changes. It must not appear in the result, since Wi-Fi
  // replaces it before the wait ends.
  notifier->SetConnectionType(NetworkChangeNotifier::CONNECTION_ETHERNET);

  // Only network-change observers: the settled view.
  struct NetObserver : NetworkChangeNotifier::NetworkChangeObserver {
    void OnNetworkChanged(ConnectionType type) override {
      base::AutoLock hold(lock);
      types.push_back(type);
      // The second call ends the wait, but a third would still be stored and make the comparison
      // fail.
      if (types.size() == 2)
        two.Signal();
    }
    base::Lock lock;
    std::vector<ConnectionType> types;
    base::WaitableEvent two;
  } observer;
  RunOn(&observer_thread,
        base::BindOnce(&NetworkChangeNotifier::AddNetworkChangeObserver,
                       base::Unretained(&observer)));

  for (int i = 0; i < 3; ++i)
    NetworkChangeNotifier::NotifyObserversOfIPAddressChangeForTests();
  // Raised last, so the settled announcement has to carry Wi-Fi rather than the type held when the
  // burst began.
  notifier->SetConnectionTypeAndNotifyObservers(
      NetworkChangeNotifier::CONNECTION_WIFI);
  observer.two.Wait();
  // Every earlier wait has ended by now (same delay, posted earlier); flush
  // the notifier's thread and then the observer's.
  ThreadIdOf(&notifier_thread);
  // Flushed second, because the notifier's thread is the one that posts to this thread; the other
  // order could miss a late call.
  ThreadIdOf(&observer_thread);
  {
    base::AutoLock hold(observer.lock);
    EXPECT_EQ(
        (std::vector<ConnectionType>{NetworkChangeNotifier::CONNECTION_NONE,
                                     NetworkChangeNotifier::CONNECTION_WIFI}),
        observer.types);
  }

  // The observer goes first, while both its thread and the notifier still exist.
  RunOn(&observer_thread,
        base::BindOnce(&NetworkChangeNotifier::RemoveNetworkChangeObserver,
                       base::Unretained(&observer)));
  RunOn(&notifier_thread,
        base::BindOnce(
            [](std::unique_ptr<test::MockNetworkChangeNotifier>* n) {
              // Runs on the thread that created the notifier, and before that thread is stopped.
              n->reset();
            },
            &notifier));
  notifier_thread.Stop();
  observer_thread.Stop();
}

TEST(NetworkChangeNotifierTest, FactoryReplacesThePlatformNotifier) {
  struct Factory : NetworkChangeNotifierFactory {
    // The caller owns the result; the test holds it in a unique_ptr.
    NetworkChangeNotifier* CreateInstance() override {
      ++made;
      auto* mock = new test::MockNetworkChangeNotifier();
      // A type of none makes IsOffline true, which shows that the static calls are answered by
      // this instance.
      mock->SetConnectionType(NetworkChangeNotifier::CONNECTION_NONE);
      return mock;
    }
    int made = 0;
  } factory;
  NetworkChangeNotifier::SetFactory(&factory);
  {
    // The inner scope destroys the notifier before the last check that none is left.
    std::unique_ptr<NetworkChangeNotifier> notifier(
        NetworkChangeNotifier::Create());
    EXPECT_EQ(1, factory.made);
    EXPECT_TRUE(NetworkChangeNotifier::IsOffline());
  }
  // The factory is a local, so its pointer must be cleared before the test returns, or a later
  // Create would use a dead object.
  NetworkChangeNotifier::SetFactory(nullptr);
  EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
}

// While the guard lives, the first notifier is out of sight and a second can take its place;
// afterwards the first answers again with its own type.
TEST(NetworkChangeNotifierTest, DisableForTestHidesTheFirstNotifier) {
  test::MockNetworkChangeNotifier first;
  first.SetConnectionType(NetworkChangeNotifier::CONNECTION_WIFI);
  {
    NetworkChangeNotifier::DisableForTest disable;
    EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
    // Declared after the guard, so it is destroyed before it, and the place is free again when the
    // first notifier comes back.
    test::MockNetworkChangeNotifier second;
    second.SetConnectionType(NetworkChangeNotifier::CONNECTION_2G);
    EXPECT_EQ(NetworkChangeNotifier::CONNECTION_2G,
              NetworkChangeNotifier::GetConnectionType());
  }
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_WIFI,
            NetworkChangeNotifier::GetConnectionType());
}

TEST(NetworkChangeNotifierTest, ConnectionTypeHelpers) {
  struct Case {
    ConnectionType type;
    bool cellular;
    const char* name;
  };
  // Rows stand in numeric order, from 0 for unknown to 7 for Bluetooth, because the loop checks
  // each value against a running count. A new type must go in at its own number.
  const Case cases[] = {
      {NetworkChangeNotifier::CONNECTION_UNKNOWN, false, "CONNECTION_UNKNOWN"},
      {NetworkChangeNotifier::CONNECTION_ETHERNET, false,
       "CONNECTION_ETHERNET"},
      {NetworkChangeNotifier::CONNECTION_WIFI, false, "CONNECTION_WIFI"},
      {NetworkChangeNotifier::CONNECTION_2G, true, "CONNECTION_2G"},
      {NetworkChangeNotifier::CONNECTION_3G, true, "CONNECTION_3G"},
      {NetworkChangeNotifier::CONNECTION_4G, true, "CONNECTION_4G"},
      {NetworkChangeNotifier::CONNECTION_NONE, false, "CONNECTION_NONE"},
      {NetworkChangeNotifier::CONNECTION_BLUETOOTH, false,
       "CONNECTION_BLUETOOTH"},
  };
  int number = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(number++, c.type);  // The numbers are part of the interface.
    EXPECT_EQ(c.cellular, NetworkChangeNotifier::IsConnectionCellular(c.type));
    EXPECT_STREQ(c.name, NetworkChangeNotifier::ConnectionTypeToString(c.type));
  }
}

TEST(NetworkChangeNotifierTest, ConnectionTypeFromInterfaceList) {
  // Only the name and type vary; index, address and prefix are the same for each entry, so they
  // cannot explain a different result.
  auto nic = [](const char* name, ConnectionType type) {
    return NetworkInterface(name, name, 1, type, IPAddress(10, 0, 0, 1), 8,
                            IP_ADDRESS_ATTRIBUTE_NONE);
  };
  using N = NetworkChangeNotifier;
  struct Case {
    NetworkInterfaceList list;
    ConnectionType expected;
  };
  // No interfaces gives none, agreeing types give that type, and mixed types give unknown. The
  // vmnet entries are left out before the comparison: vmnet1 with wlan0 gives Wi-Fi, and vmnet8
  // alone gives none, like an empty list.
  const Case cases[] = {
      {{}, N::CONNECTION_NONE},
      {{nic("eth0", N::CONNECTION_ETHERNET)}, N::CONNECTION_ETHERNET},
      {{nic("eth0", N::CONNECTION_ETHERNET),
        nic("eth0", N::CONNECTION_ETHERNET)},
       N::CONNECTION_ETHERNET},
      {{nic("eth0", N::CONNECTION_ETHERNET), nic("wlan0", N::CONNECTION_WIFI)},
       N::CONNECTION_UNKNOWN},
      {{nic("vmnet1", N::CONNECTION_ETHERNET),
        nic("wlan0", N::CONNECTION_WIFI)},
       N::CONNECTION_WIFI},
      {{nic("vmnet8", N::CONNECTION_ETHERNET)}, N::CONNECTION_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected,
              NetworkChangeNotifier::ConnectionTypeFromInterfaceList(c.list));
  }
}

TEST(NetworkChangeNotifierTest, PlatformNotifierStartsAndStops) {
  std::unique_ptr<NetworkChangeNotifier> notifier(
      NetworkChangeNotifier::Create());
  ASSERT_TRUE(notifier);
  // The type held by the new notifier must match one worked out afresh from the machine's
  // interfaces.
  EXPECT_EQ(NetworkChangeNotifier::ConnectionTypeFromInterfaces(),
            NetworkChangeNotifier::GetConnectionType());
  notifier.reset();
  EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
}

// In a fresh network namespace (a child process, so the test's own network
// stays as it is), a new interface with an address is reported by the real
// netlink watch: an address change and a connection type other than none.
// Needs the right to make namespaces and the ip tool; skipped otherwise.
TEST(NetworkChangeNotifierTest, ReportsARealInterfaceInANamespace) {
  if (system("ip -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no ip tool";
  // The child reports only through its exit code: 0 for success, 77 for a skip, and 10 to 14 for
  // the step that failed. It leaves with _exit, so the parent's exit handlers and test reporting
  // do not run twice.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Comes before the notifier and any thread are made: unshare moves only the calling thread,
    // and threads started later inherit its namespace.
    if (unshare(CLONE_NEWNET) != 0)
      _exit(77);
    std::unique_ptr<NetworkChangeNotifier> notifier(
        NetworkChangeNotifier::Create());
    // A fresh namespace has only loopback. Starting from none is what gives the later change of
    // type its meaning.
    if (NetworkChangeNotifier::GetConnectionType() !=
        NetworkChangeNotifier::CONNECTION_NONE) {
      _exit(10);
    }
    base::Thread observer_thread("observer");
    if (!observer_thread.Start())
      _exit(11);
    // One address call ends the wait; any that follow are still recorded and checked below.
    RecordingObserver observer(1);
    // Only the address kind is registered, so a recorded name other than "ip" is an error. The
    // cast picks the one of the four bases that this function takes.
    RunOn(&observer_thread,
          base::BindOnce(
              &NetworkChangeNotifier::AddIPAddressObserver,
              base::Unretained(
                  static_cast<NetworkChangeNotifier::IPAddressObserver*>(
                      &observer))));
    // A veth end counts as running only when its peer is up too, so both ends are brought up.
    if (system("ip link add brvt0 type veth peer name brvt1 && "
               "ip addr add 10.77.0.1/24 dev brvt0 && "
               "ip link set brvt1 up && ip link set brvt0 up") != 0) {
      _exit(77);  // No veth support here.
    }
    // Generous: only a broken watch gets anywhere near it.
    if (!observer.WaitForExpectedCalls(base::TimeDelta::FromSeconds(60)))
      _exit(14);
    // IPv6 link-local addresses may follow; every call is an address change.
    for (const std::string& name : observer.names()) {
      if (name != "ip")
        _exit(12);
    }
    // The type follows the new interface.
    for (int i = 0; i < 200 && NetworkChangeNotifier::GetConnectionType() ==
                                   NetworkChangeNotifier::CONNECTION_NONE;
         ++i) {
      // Polls for at most 200 × 50 ms, or 10 seconds, since the address call does not by itself
      // promise that the type has been updated.
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
    }
    if (NetworkChangeNotifier::GetConnectionType() ==
        NetworkChangeNotifier::CONNECTION_NONE) {
      _exit(13);
    }
    RunOn(&observer_thread,
          base::BindOnce(
              &NetworkChangeNotifier::RemoveIPAddressObserver,
              base::Unretained(
                  static_cast<NetworkChangeNotifier::IPAddressObserver*>(
                      &observer))));
    observer_thread.Stop();
    notifier.reset();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  // A child killed by a signal has no exit code and fails here, rather than being taken for a
  // skip.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no network namespaces or veth here";
  EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
}  // namespace net
