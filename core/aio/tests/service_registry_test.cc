// The service registry: registration on a thread of the service's own or on
// the registering thread, deregistration, removal of everything in order,
// and hand-over of a record to a service that is not there.
#include "core/aio/service_factory.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/aio/service_impl.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"

namespace aio {
namespace {

class ServiceRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  IoESharedData shared_;
  ServiceFactory registry_{&shared_};
};

TEST_F(ServiceRegistryTest, OwnThreadIsNamedAndInitialisedBeforeReturn) {
  test::RecordingHandler handler;
  ASSERT_TRUE(registry_.RegisterHandler(&handler, 13, true, 8));
  // OnInitialize already ran, on the service's own thread.
  EXPECT_EQ(handler.init_thread(), "aioService:13");
  EXPECT_EQ(handler.service()->GetServiceId(), 13);
  EXPECT_FALSE(handler.service()->GetTaskRunner()->BelongsToCurrentThread());

  EXPECT_TRUE(registry_.DeRegisterHandler(13));
  EXPECT_TRUE(handler.uninitialized());
  EXPECT_EQ(handler.uninit_thread(), "aioService:13");
  EXPECT_FALSE(registry_.DeRegisterHandler(13));
}

TEST_F(ServiceRegistryTest, DuplicateIdIsRefusedAndFirstServiceStays) {
  test::RecordingHandler first;
  test::RecordingHandler second;
  ASSERT_TRUE(registry_.RegisterHandler(&first, 13, true, 8));
  EXPECT_FALSE(registry_.RegisterHandler(&second, 13, true, 8));
  EXPECT_TRUE(second.init_thread().empty());
  EXPECT_EQ(registry_.size(), 1u);
  EXPECT_EQ(first.Call<int>([&] { return first.service()->GetServiceId(); }),
            13);
  registry_.DeRegisterAllModule();
}

TEST_F(ServiceRegistryTest, UnknownIdsAreRefused) {
  EXPECT_FALSE(registry_.DeRegisterHandler(99));
  EXPECT_FALSE(
      registry_.MigrateSession(99, std::make_unique<MigratedSession>()));
}

TEST_F(ServiceRegistryTest, WithoutOwnThreadRunsOnTheCallingLoop) {
  base::MessageLoop loop;
  test::RecordingHandler handler;
  const std::string here = base::PlatformThread::GetName();
  ASSERT_TRUE(registry_.RegisterHandler(&handler, 11, false, 4));
  EXPECT_EQ(handler.init_thread(), here);
  EXPECT_TRUE(handler.service()->GetTaskRunner()->BelongsToCurrentThread());

  // A service timer fires through this thread's loop.
  base::RunLoop run;
  uint64_t user = 77;
  ASSERT_TRUE(
      handler.service()->SetTimer(0, base::TimeDelta(), user, true, true));
  EXPECT_FALSE(handler.service()->SetTimer(0, base::TimeDelta::FromSeconds(5),
                                           user, true, false));
  run.RunUntilIdle();
  ASSERT_EQ(handler.Count(test::Event::kTimer), 1u);
  EXPECT_EQ(handler.Of(test::Event::kTimer)[0].key, 77u);
  // One-shot: gone after it fired.
  EXPECT_FALSE(handler.service()->KillTimer(0));

  EXPECT_TRUE(registry_.DeRegisterHandler(11));
  EXPECT_EQ(handler.uninit_thread(), here);
}

TEST_F(ServiceRegistryTest, DeRegisterAllRemovesInRegistrationOrder) {
  std::vector<std::string> order;
  struct OrderedHandler : test::RecordingHandler {
    std::vector<std::string>* order;
    std::string name;
    void OnUninitialize() override {
      order->push_back(name);
      test::RecordingHandler::OnUninitialize();
    }
  };
  OrderedHandler a, b, c;
  a.order = b.order = c.order = &order;
  a.name = "15";
  b.name = "12";
  c.name = "17";
  ASSERT_TRUE(registry_.RegisterHandler(&a, 15, true, 1));
  ASSERT_TRUE(registry_.RegisterHandler(&b, 12, true, 1));
  ASSERT_TRUE(registry_.RegisterHandler(&c, 17, true, 1));
  registry_.DeRegisterAllModule();
  EXPECT_EQ(order, (std::vector<std::string>{"15", "12", "17"}));
  EXPECT_EQ(registry_.size(), 0u);
  // A removed id can be registered again.
  test::RecordingHandler again;
  EXPECT_TRUE(registry_.RegisterHandler(&again, 15, true, 1));
  registry_.DeRegisterAllModule();
}

TEST_F(ServiceRegistryTest,
       RepeatingServiceTimerStopsWhenKilledInsideCallback) {
  test::RecordingHandler handler;
  ASSERT_TRUE(registry_.RegisterHandler(&handler, 13, true, 1));
  handler.Do([&] {
    uint64_t user = 5;
    EXPECT_TRUE(handler.service()->SetTimer(
        3, base::TimeDelta::FromMilliseconds(5), user, false, true));
  });
  ASSERT_TRUE(handler.WaitForCount(test::Event::kTimer, 3));
  handler.Do([&] { EXPECT_TRUE(handler.service()->KillTimer(3)); });
  const size_t fired = handler.Count(test::Event::kTimer);
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
  handler.Do([] {});
  EXPECT_EQ(handler.Count(test::Event::kTimer), fired);
  registry_.DeRegisterAllModule();
}

}  // namespace
}  // namespace aio
