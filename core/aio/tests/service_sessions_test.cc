// Sessions of a service: the table's slot order, the id layout, lookups by
// key after close and reuse, capacity limits, and the session factories.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/service_session_table.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"

namespace aio {
namespace {

scoped_refptr<Session> Detached(uint32_t id) {
  return base::MakeRefCounted<Session>(nullptr, id, nullptr, true);
}

TEST(ServiceSessionTableTest, FreedSlotsComeBackInTheOrderTheyWereFreed) {
  ServiceSessionTable table(4);
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_EQ(table.PeekFreeIndex(), i);
    ASSERT_TRUE(table.Insert(i, Detached(i)));
  }
  EXPECT_EQ(table.PeekFreeIndex(), -1);
  EXPECT_FALSE(table.Insert(4, Detached(4)));
  table.Remove(2);
  table.Remove(0);
  table.Remove(0);  // Already free: nothing.
  EXPECT_EQ(table.Count(), 2u);
  EXPECT_EQ(table.InUseIndices(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(table.PeekFreeIndex(), 2);
  // A free slot out of turn is taken all the same.
  ASSERT_TRUE(table.Insert(0, Detached(0)));
  EXPECT_EQ(table.PeekFreeIndex(), 2);
  EXPECT_EQ(table.InUseIndices(), (std::vector<uint32_t>{1, 3, 0}));
  // An occupied slot takes the new session in place.
  scoped_refptr<Session> replacement = Detached(99);
  ASSERT_TRUE(table.Insert(1, replacement));
  EXPECT_EQ(table.Get(1), replacement.get());
  EXPECT_EQ(table.Count(), 3u);
}

TEST(ServiceSessionTableTest, CapacityIsCutToTheIdField) {
  ServiceSessionTable huge(1u << 20);
  EXPECT_EQ(huge.capacity(), ServiceSessionTable::kMaxCapacity);
  ServiceSessionTable none(0);
  EXPECT_EQ(none.PeekFreeIndex(), -1);
  EXPECT_FALSE(none.Insert(0, Detached(0)));
}

class ServiceSessionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }
  void Register(uint8_t id, uint32_t capacity) {
    ASSERT_TRUE(registry_.RegisterHandler(&handler_, id, true, capacity));
  }
  // Service thread.
  scoped_refptr<Session> NewStream() {
    return handler_.impl()->CreateSession(kDriveNative, true, kSocketTcp, 0);
  }

  IoESharedData shared_;
  test::RecordingHandler handler_;
  ServiceFactory registry_{&shared_};
};

TEST_F(ServiceSessionsTest, IndicesAreReusedInFreeOrder) {
  Register(13, 3);
  handler_.Do([&] {
    std::vector<scoped_refptr<Session>> s;
    for (int i = 0; i < 3; ++i)
      s.push_back(NewStream());
    ASSERT_TRUE(s[0] && s[1] && s[2]);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(SessionSlotIndex(s[i]->id()), i);
    EXPECT_FALSE(NewStream());
    EXPECT_EQ(handler_.service()->GetSessionCount(), 3);

    const uint64_t old_key = s[1]->GetKey();
    s[1]->Close();
    scoped_refptr<Session> reused = NewStream();
    ASSERT_TRUE(reused);
    EXPECT_EQ(SessionSlotIndex(reused->id()), 1);
    // The closed session's key does not find the newcomer.
    EXPECT_FALSE(handler_.service()->FindSession(old_key));
    EXPECT_EQ(handler_.service()->FindSession(reused->GetKey()), reused);
    // Closing the old object again leaves the newcomer alone.
    s[1]->Close();
    EXPECT_EQ(handler_.service()->FindSession(reused->GetKey()), reused);

    s[0]->Close();
    s[2]->Close();
    scoped_refptr<Session> a = NewStream();
    scoped_refptr<Session> b = NewStream();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(SessionSlotIndex(a->id()), 0);
    EXPECT_EQ(SessionSlotIndex(b->id()), 2);

    handler_.service()->CloseSessionById(0x12345678ull << 32 | 7);
    EXPECT_EQ(handler_.service()->GetSessionCount(), 3);
    handler_.service()->CloseSessionById(a->GetKey());
    EXPECT_EQ(handler_.service()->GetSessionCount(), 2);
    EXPECT_FALSE(a->IsValid());
    EXPECT_EQ(a->GetState(), kSessionIdle);
  });
}

TEST_F(ServiceSessionsTest, IdCarriesServiceDriveTypeAndSlot) {
  Register(13, 8);
  handler_.Do([&] {
    std::vector<scoped_refptr<Session>> keep;
    for (int i = 0; i < 5; ++i)
      keep.push_back(NewStream());
    scoped_refptr<Session> udp =
        handler_.impl()->CreateSession(kDriveNative, true, kSocketUdp, 0);
    ASSERT_TRUE(udp);
    EXPECT_EQ(udp->id() >> 24, 13u);
    EXPECT_EQ((udp->id() >> 20) & 0xF, 0u);
    EXPECT_EQ((udp->id() >> 16) & 0xF, 1u);
    EXPECT_EQ(udp->id() & 0xFFFF, 5u);
    EXPECT_EQ(udp->GetSocketType(), 1);
    EXPECT_EQ(udp->GetKey(), uint64_t{udp->serial()} << 32 | udp->id());
  });
}

TEST_F(ServiceSessionsTest, MissingDriveAndZeroCapacityMakeNothing) {
  Register(14, 0);
  handler_.Do([&] {
    EXPECT_FALSE(NewStream());
    EXPECT_FALSE(handler_.impl()->CreateSession(kDriveSelect, true, 0, 0));
    EXPECT_EQ(handler_.service()->GetSessionCount(), 0);
  });
}

TEST_F(ServiceSessionsTest, FactoriesCountReferencesAndMakeSessions) {
  Register(15, 4);
  EXPECT_EQ(GetNativeSessionFactory(nullptr), nullptr);
  handler_.Do([&] {
    IoEService* service = handler_.service();
    NativeSessionFactory* native = GetNativeSessionFactory(service);
    SelectSessionFactory* select = GetSelectSessionFactory(service);
    ReliableUdpSessionFactory* rudp = GetReliableUdpSessionFactory(service);
    EXPECT_EQ(handler_.impl()->factory_references(), 3);
    EXPECT_TRUE(native->IsAvailable());
    EXPECT_FALSE(select->IsAvailable());
    EXPECT_TRUE(rudp->IsAvailable());

    scoped_refptr<Session> udp = native->CreateSession(1, false);
    scoped_refptr<Session> tcp = native->CreateDirectSession(7, true);
    ASSERT_TRUE(udp && tcp);
    EXPECT_EQ(udp->GetSocketType(), 1);
    EXPECT_FALSE(udp->IsFramed());
    EXPECT_EQ(tcp->GetSocketType(), 0);
    EXPECT_TRUE(tcp->IsFramed());
    EXPECT_FALSE(select->CreateSession(0, true));
    // No reliable-UDP drive runs in this engine.
    EXPECT_FALSE(rudp->CreateSession(true, 3));

    native->Release();
    select->Release();
    rudp->Release();
    EXPECT_EQ(handler_.impl()->factory_references(), 0);
  });
}

}  // namespace
}  // namespace aio
