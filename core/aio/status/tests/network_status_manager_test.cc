/*
 * Runs whole engines' shared data against a scripted notifier and checks what the status manager
 * reports. The fixture installs a factory for mock notifiers and a drive factory that makes
 * nothing; a test then initializes IoESharedData, takes its manager and changes the connection
 * through the mock. A message loop on the test thread, where there is one, is declared before the
 * shared data, so it is still there when the engine shuts down. That order matters because the
 * notifier is created and deleted on a thread with a loop and observers are added only on a thread
 * with a task runner.
 */
#include "core/aio/status/network_status_manager.h"

#include <atomic>
#include <thread>

#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "core/aio/engine_options.h"
#include "core/aio/longtime_worker.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"
#include "net/mock_network_change_notifier.h"

namespace {

using Notifier = net::NetworkChangeNotifier;

// Hands out mock notifiers that start with a chosen type.
class MockFactory : public net::NetworkChangeNotifierFactory {
 public:
  // Sets the type before handing the notifier out, because the manager samples the connection
  // once, at construction. Setting it afterwards would leave offline_at_start() false even for
  // CONNECTION_NONE.
  Notifier* CreateInstance() override {
    auto* mock = new net::test::MockNetworkChangeNotifier();
    mock->SetConnectionType(initial_type);
    last = mock;
    ++created;
    created_on = base::PlatformThread::CurrentId();
    return mock;
  }
  Notifier::ConnectionType initial_type = Notifier::CONNECTION_ETHERNET;
  // Borrowed, not owned: it dangles once the last manager out has deleted the notifier, so tests
  // use it only before that Uninitialize.
  net::test::MockNetworkChangeNotifier* last = nullptr;
  int created = 0;
  base::PlatformThreadId created_on = base::kInvalidThreadId;
};

class TypeObserver : public Notifier::ConnectionTypeObserver {
 public:
  void OnConnectionTypeChanged(Notifier::ConnectionType type) override {
    last_type = type;
    ++calls;
  }
  // Atomic, so a count can be read whichever thread delivers the call. last_type starts at -1,
  // which is no connection type, so a call that never came cannot look like one.
  std::atomic<int> calls{0};
  std::atomic<int> last_type{-1};
};

IoEDrive* NoDrive(int, IoESharedData*) {
  return nullptr;
}

class NetworkStatusTest : public testing::Test {
 protected:
  void SetUp() override {
    Notifier::SetFactory(&factory_);
    IoESharedData::SetDriveFactoryForTesting(&NoDrive);
  }
  // The registered factory is a member of the fixture, so it is unregistered before the fixture
  // dies; otherwise a later test could be handed a dangling pointer.
  void TearDown() override {
    IoESharedData::SetDriveFactoryForTesting(nullptr);
    Notifier::SetFactory(nullptr);
  }

  static aio::EngineOptions Options(bool monitoring) {
    aio::EngineOptions options;
    options.network_status = monitoring ? 1 : 0;
    return options;
  }

  MockFactory factory_;
};

// With the switch off the notifier is still created; only the gate in front of observers and
// IsOffline stays closed. The observer is never added, so it needs no removal.
TEST_F(NetworkStatusTest, MonitoringOffNeverReportsOfflineNorAddsObservers) {
  base::MessageLoop loop;
  IoESharedData shared;
  ASSERT_TRUE(shared.Initialize(Options(false)));
  NetWorkStatusManager* status = shared.GetNetworkStatusManager();
  ASSERT_TRUE(status);
  ASSERT_TRUE(factory_.last);
  TypeObserver observer;
  status->AddConnectionTypeObserver(&observer);
  factory_.last->SetConnectionTypeAndNotifyObservers(Notifier::CONNECTION_NONE);
  // Runs any notification posted to this thread. Without it the zero below might only mean that
  // delivery had not happened yet.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, observer.calls);
  EXPECT_FALSE(status->IsOffline());
  // The type query has no gate.
  EXPECT_EQ(Notifier::CONNECTION_NONE, status->GetConnectionType());
  shared.Uninitialize();
}

TEST_F(NetworkStatusTest, OfflineFollowsTheConnectionWhenOnlineAtStart) {
  base::MessageLoop loop;
  IoESharedData shared;
  ASSERT_TRUE(shared.Initialize(Options(true)));
  NetWorkStatusManager* status = shared.GetNetworkStatusManager();
  EXPECT_TRUE(status->has_notifier());
  EXPECT_FALSE(status->IsOffline());
  TypeObserver observer;
  status->AddConnectionTypeObserver(&observer);
  factory_.last->SetConnectionTypeAndNotifyObservers(Notifier::CONNECTION_NONE);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, observer.calls);
  EXPECT_EQ(Notifier::CONNECTION_NONE, observer.last_type);
  EXPECT_TRUE(status->IsOffline());
  // Removed on the thread that added it and before the local observer goes out of scope. The later
  // change to WIFI leaves calls at 1 while IsOffline still turns false, since it reads the current
  // type and needs no observer.
  status->RemoveConnectionTypeObserver(&observer);
  factory_.last->SetConnectionTypeAndNotifyObservers(Notifier::CONNECTION_WIFI);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, observer.calls);
  EXPECT_FALSE(status->IsOffline());
  shared.Uninitialize();
}

TEST_F(NetworkStatusTest, OfflineAtStartCountsAsOnlineForever) {
  factory_.initial_type = Notifier::CONNECTION_NONE;
  base::MessageLoop loop;
  IoESharedData shared;
  ASSERT_TRUE(shared.Initialize(Options(true)));
  NetWorkStatusManager* status = shared.GetNetworkStatusManager();
  EXPECT_TRUE(status->offline_at_start());
  EXPECT_FALSE(status->IsOffline());
  // Even a real drop after a real connection is not reported, because the value sampled at start
  // is not refreshed. No notification is needed here, as the manager asks for the current type.
  factory_.last->SetConnectionType(Notifier::CONNECTION_ETHERNET);
  factory_.last->SetConnectionType(Notifier::CONNECTION_NONE);
  EXPECT_FALSE(status->IsOffline());
  shared.Uninitialize();
}

TEST_F(NetworkStatusTest, WithoutMessageLoopTheNotifierIsMadeOnTheWorker) {
  IoESharedData shared;
  // The test rests on this: with a loop here the notifier would be made on this thread and the
  // thread comparison below would fail.
  ASSERT_FALSE(base::MessageLoop::current());
  ASSERT_TRUE(shared.Initialize(Options(true)));
  EXPECT_TRUE(shared.GetNetworkStatusManager()->has_notifier());
  EXPECT_TRUE(Notifier::HasNetworkChangeNotifier());
  EXPECT_EQ(1, factory_.created);
  EXPECT_EQ(shared.GetLongTimeWorker()->GetThreadId(), factory_.created_on);
  // Without a task runner on this thread nothing is added.
  TypeObserver observer;
  shared.GetNetworkStatusManager()->AddConnectionTypeObserver(&observer);
  factory_.last->SetConnectionTypeAndNotifyObservers(Notifier::CONNECTION_WIFI);
  EXPECT_EQ(0, observer.calls);
  shared.Uninitialize();
  EXPECT_FALSE(Notifier::HasNetworkChangeNotifier());
}

TEST_F(NetworkStatusTest, EnginesShareOneNotifier) {
  base::MessageLoop loop;
  auto first = std::make_unique<IoESharedData>();
  auto second = std::make_unique<IoESharedData>();
  ASSERT_TRUE(first->Initialize(Options(true)));
  ASSERT_TRUE(second->Initialize(Options(true)));
  EXPECT_EQ(1, factory_.created);
  EXPECT_TRUE(second->GetNetworkStatusManager()->has_notifier());
  first->Uninitialize();
  // The engine that created the notifier goes first and completely, so what keeps the notifier
  // alive is the second engine's share.
  first.reset();
  EXPECT_TRUE(Notifier::HasNetworkChangeNotifier());
  factory_.last->SetConnectionType(Notifier::CONNECTION_NONE);
  EXPECT_TRUE(second->GetNetworkStatusManager()->IsOffline());
  second->Uninitialize();
  EXPECT_FALSE(Notifier::HasNetworkChangeNotifier());
}

TEST_F(NetworkStatusTest, NotifierOfTheApplicationIsUsedAndLeftAlone) {
  base::MessageLoop loop;
  // Constructing a notifier registers it as the process's own, so it must exist before Initialize
  // for the factory to stay unused. The inner scope ends the engine while this one is still alive.
  net::test::MockNetworkChangeNotifier own;
  {
    IoESharedData shared;
    ASSERT_TRUE(shared.Initialize(Options(true)));
    EXPECT_EQ(0, factory_.created);
    own.SetConnectionType(Notifier::CONNECTION_NONE);
    EXPECT_TRUE(shared.GetNetworkStatusManager()->IsOffline());
    shared.Uninitialize();
  }
  EXPECT_TRUE(Notifier::HasNetworkChangeNotifier());
}

// Null shared data shows that the classification depends on its argument alone and that the
// queries have fallbacks without a notifier. The table covers both neighbours of the cellular
// range, 2 and 6.
TEST(NetworkStatusCellularTest, Table) {
  NetWorkStatusManager status(nullptr);
  struct Case {
    int type;
    bool cellular;
  } cases[] = {{0, false}, {1, false}, {2, false}, {3, true},
               {4, true},  {5, true},  {6, false}, {7, false}};
  for (const Case& c : cases)
    EXPECT_EQ(c.cellular, status.IsConnectionCellular(c.type)) << c.type;
  EXPECT_FALSE(status.has_notifier());
  EXPECT_FALSE(status.IsOffline());
  EXPECT_EQ(0, status.GetConnectionType());
}

}  // namespace
