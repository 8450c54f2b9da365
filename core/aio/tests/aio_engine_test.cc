/*
 * Exercises the engine through its public functions: a handle from CreateAioEngine, interfaces
 * taken from the handle, and Init and Uninit on the base interface. The handle and each interface
 * hold one reference on the same object, and the last one given back destroys it, so tests release
 * whatever they take. FromHandle opens the engine behind a handle where a test has to see its
 * count or its shared data. Calls are made before Init, while running and after Uninit, because
 * the interfaces stay usable in all three states.
 */
#include "core/aio/aio_engine.h"

#include <thread>

#include "base/callback_helpers.h"

#include "core/aio/longtime_worker.h"
#include "gtest/gtest.h"

namespace {

using aio::AioEngine;

// Reads the count without changing it. The handle must still hold its reference, so this cannot
// follow a ReleaseAioEngine on it.
int Count(aio::IoEHandle* handle) {
  return AioEngine::FromHandle(handle)->ReferenceCountForTesting();
}

TEST(AioEngineTest, InterfacesCountReferencesOnTheOneEngine) {
  aio::IoEHandle* handle = aio::CreateAioEngine();
  ASSERT_TRUE(handle);
  EXPECT_EQ(1, Count(handle));
  aio::IoEBase* base = aio::GetIoEBase(handle);
  aio::IoETestSpeed* speed = aio::GetIoETestSpeed(handle);
  aio::IoEBandwidth* bandwidth = aio::GetIoEBandwidth(handle);
  aio::IoENetworkStatus* status = aio::GetIoENetworkStatus(handle);
  aio::IoEStatistics* statistics = aio::GetIoEStatistics(handle);
  aio::IoEReservedA* reserved_a = aio::GetIoEReservedA(handle);
  aio::IoEReservedB* reserved_b = aio::GetIoEReservedB(handle);
  // One reference for the handle and one for each of the seven interfaces.
  EXPECT_EQ(8, Count(handle));
  // Every table leads to the same object.
  AioEngine* engine = AioEngine::FromHandle(handle);
  // Each interface is a base of the engine class and may sit at its own offset in the object, so
  // the pointers are cast back to the engine before they are compared.
  EXPECT_EQ(engine, static_cast<AioEngine*>(base));
  EXPECT_EQ(engine, static_cast<AioEngine*>(statistics));
  EXPECT_EQ(engine, static_cast<AioEngine*>(reserved_b));

  // Release answers the references left.
  EXPECT_EQ(7, base->Release());
  EXPECT_EQ(6, speed->Release());
  EXPECT_EQ(5, bandwidth->Release());
  EXPECT_EQ(4, status->Release());
  EXPECT_EQ(3, statistics->Release());
  EXPECT_EQ(2, reserved_a->Release());
  EXPECT_EQ(1, reserved_b->Release());
  EXPECT_EQ(1, Count(handle));
  // True means that this call gave back the last reference. The holder is set to null as well, so
  // the old handle cannot be used by mistake.
  EXPECT_TRUE(aio::ReleaseAioEngine(&handle));
  EXPECT_FALSE(handle);
}

TEST(AioEngineTest, ReleaseWhileAnInterfaceIsHeldKeepsTheEngineRunning) {
  aio::IoEHandle* handle = aio::CreateAioEngine();
  aio::IoEBase* base = aio::GetIoEBase(handle);
  ASSERT_TRUE(base->Init(aio::MakeDefaultEngineOptions(false)));
  // Fetched while the handle is still valid, as the release below clears it. The pointer is good
  // only as long as the engine lives and is not used after the releaser thread has run.
  IoESharedData* shared = AioEngine::FromHandle(handle)->shared_data();
  // False here is no failure: the handle's reference is gone, but the interface still holds one.
  EXPECT_FALSE(aio::ReleaseAioEngine(&handle));
  EXPECT_FALSE(handle);
  // Still running: its worker takes tasks.
  ASSERT_TRUE(shared->IsInitialized());
  EXPECT_TRUE(shared->GetLongTimeWorker()->task_runner()->PostTask(
      FROM_HERE, base::DoNothing()));
  // The last release, on another thread, stops and destroys it.
  int left = -1;
  // This thread neither created the engine nor is its worker, so shutting down may not depend on
  // the caller being either. The -1 in left makes sure that the 0 came from Release.
  std::thread releaser([&] { left = base->Release(); });
  releaser.join();
  EXPECT_EQ(0, left);
}

TEST(AioEngineTest, NullHandlesAndEmptyHolders) {
  EXPECT_FALSE(aio::GetIoEBase(nullptr));
  EXPECT_FALSE(aio::GetIoETestSpeed(nullptr));
  EXPECT_FALSE(aio::GetIoEBandwidth(nullptr));
  EXPECT_FALSE(aio::GetIoENetworkStatus(nullptr));
  EXPECT_FALSE(aio::GetIoEStatistics(nullptr));
  EXPECT_FALSE(aio::GetIoEReservedA(nullptr));
  EXPECT_FALSE(aio::GetIoEReservedB(nullptr));
  aio::IoEHandle* empty = nullptr;
  // Both a holder with nothing in it and no holder at all are accepted and answer false.
  EXPECT_FALSE(aio::ReleaseAioEngine(&empty));
  EXPECT_FALSE(aio::ReleaseAioEngine(nullptr));
}

TEST(AioEngineTest, ForwardsBeforeAndAfterInit) {
  aio::IoEHandle* handle = aio::CreateAioEngine();
  aio::IoEBase* base = aio::GetIoEBase(handle);
  aio::IoEBandwidth* bandwidth = aio::GetIoEBandwidth(handle);
  aio::IoEStatistics* statistics = aio::GetIoEStatistics(handle);
  aio::IoENetworkStatus* status = aio::GetIoENetworkStatus(handle);

  // Before Init there is nothing to forward to, and each call answers its own neutral value: 0,
  // false, -1, zero rates or null.
  EXPECT_EQ(0, base->Uninit());
  EXPECT_FALSE(base->RegisterHandler(nullptr, 20, true, 8));
  EXPECT_FALSE(base->DeRegisterHandler(20));
  EXPECT_EQ(-1, bandwidth->SetSendBandwidthControl(true, 100));
  EXPECT_EQ(-1, bandwidth->SetRecvBandwidthControl(true, 100));
  EXPECT_FALSE(status->IsOffline());
  EXPECT_EQ(0, statistics->GetTotalRates().total_bytes_sent);
  EXPECT_FALSE(base->GetResolvedHost("nobody.example"));

  ASSERT_TRUE(base->Init(aio::MakeDefaultEngineOptions(true)));
  // A second Init on a running engine is refused, and the calls below show that the first one's
  // state goes on working.
  EXPECT_FALSE(base->Init(aio::MakeDefaultEngineOptions(true)));
  IoESharedData* shared = AioEngine::FromHandle(handle)->shared_data();
  ASSERT_TRUE(shared->GetTrafficStatistics());
  // The id is registered before bytes are counted for it. The 1234 bytes then show up both in the
  // totals and under 77, whatever the second argument of GetRatesFor, while the unregistered 78
  // answers zero.
  shared->GetTrafficStatistics()->Register(77);
  shared->GetTrafficStatistics()->AddSent(77, 1234);
  EXPECT_EQ(1234, statistics->GetTotalRates().total_bytes_sent);
  EXPECT_EQ(1234, statistics->GetRatesFor(77, 0xDEAD).total_bytes_sent);
  EXPECT_EQ(0, statistics->GetRatesFor(78, 0).total_bytes_sent);
  EXPECT_TRUE(status->IsConnectionCellular(4));
  EXPECT_FALSE(status->IsConnectionCellular(6));

  auto results = std::make_unique<std::vector<aio::ResolvedHost>>();
  results->push_back({0, "cached.example", {net::IPAddress(10, 1, 2, 3)}});
  // Hands the list over, so results is empty afterwards. Clearing then has a known entry to
  // remove, and the same lookup goes from found to null.
  shared->UpdateHostCache(std::move(results));
  ASSERT_TRUE(base->GetResolvedHost("cached.example"));
  base->ClearResolvedHosts();
  EXPECT_FALSE(base->GetResolvedHost("cached.example"));

  EXPECT_EQ(0, base->Uninit());
  // Uninit stops the engine but does not destroy it: the references still held keep the shared
  // data readable, and calls fall back to their answers from before Init.
  EXPECT_FALSE(shared->IsInitialized());
  EXPECT_FALSE(base->DeRegisterHandler(20));
  base->Release();
  bandwidth->Release();
  statistics->Release();
  status->Release();
  EXPECT_TRUE(aio::ReleaseAioEngine(&handle));
}

TEST(AioEngineTest, ReservedTablesAnswerFalse) {
  aio::IoEHandle* handle = aio::CreateAioEngine();
  aio::IoEReservedA* a = aio::GetIoEReservedA(handle);
  aio::IoEReservedB* b = aio::GetIoEReservedB(handle);
  EXPECT_FALSE(a->Reserved1(1));
  a->Reserved2(1);
  EXPECT_FALSE(a->Reserved3(1, 2));
  EXPECT_FALSE(b->Reserved1(1));
  b->Reserved2(1);
  EXPECT_FALSE(b->Reserved3(1, 2));
  EXPECT_FALSE(b->Reserved4(1));
  EXPECT_FALSE(b->Reserved5(1));
  EXPECT_FALSE(b->Reserved6(1));
  EXPECT_FALSE(b->Reserved7(1));
  EXPECT_FALSE(b->Reserved8(1, 2, 3));
  EXPECT_FALSE(b->Reserved9(1, 2));
  EXPECT_FALSE(b->Reserved10(1, 2));
  // The handle and the two interfaces make 3; none of the reserved calls took or dropped a
  // reference.
  EXPECT_EQ(3, Count(handle));
  a->Release();
  b->Release();
  EXPECT_TRUE(aio::ReleaseAioEngine(&handle));
}

// Init is not called, so no manager for speed tests exists and both kinds of task are refused.
TEST(AioEngineTest, SpeedTestsNeedTheirManager) {
  aio::IoEHandle* handle = aio::CreateAioEngine();
  aio::IoETestSpeed* speed = aio::GetIoETestSpeed(handle);
  EXPECT_FALSE(speed->CreatePingTask(aio::TestCallback(), {},
                                     base::TimeDelta::FromSeconds(1), 1, 0));
  EXPECT_FALSE(speed->CreateTestTask(aio::TestCallback(), {}, 5, 100, 1, 0));
  speed->Release();
  EXPECT_TRUE(aio::ReleaseAioEngine(&handle));
}

TEST(AioEngineTest, TwoEnginesRunSideBySide) {
  aio::IoEHandle* first = aio::CreateAioEngine();
  aio::IoEHandle* second = aio::CreateAioEngine();
  aio::IoEBase* first_base = aio::GetIoEBase(first);
  aio::IoEBase* second_base = aio::GetIoEBase(second);
  ASSERT_TRUE(first_base->Init(aio::MakeDefaultEngineOptions(false)));
  ASSERT_TRUE(second_base->Init(aio::MakeDefaultEngineOptions(false)));
  IoESharedData* first_shared = AioEngine::FromHandle(first)->shared_data();
  // With two engines running, the process-wide pointer stays with the one initialized first. The
  // second engine's end must not clear it, and it becomes null only when the first is destroyed.
  EXPECT_EQ(first_shared, GetIoESharedData());
  second_base->Release();
  EXPECT_TRUE(aio::ReleaseAioEngine(&second));
  EXPECT_EQ(first_shared, GetIoESharedData());
  EXPECT_TRUE(first_shared->IsInitialized());
  EXPECT_TRUE(first_shared->GetTaskRunner());
  first_base->Release();
  EXPECT_TRUE(aio::ReleaseAioEngine(&first));
  EXPECT_FALSE(GetIoESharedData());
}

TEST(AioEngineTest, ProcessWideValues) {
  EXPECT_EQ("2018.5.1.1.0.0", aio::GetAioVersionString());
  EXPECT_EQ(962, aio::GetAioMaxDatagramSize());
  // These values need no engine and outlast the test, so both flags are put back to false at the
  // end; otherwise later tests in the process would run with them set.
  aio::SetAioLoopbackFlag(true);
  aio::SetAioIPv6Enabled(true);
  EXPECT_TRUE(aio::GetAioLoopbackFlag());
  EXPECT_TRUE(aio::GetAioIPv6Enabled());
  aio::SetAioLoopbackFlag(false);
  aio::SetAioIPv6Enabled(false);
  EXPECT_FALSE(aio::GetAioLoopbackFlag());
  EXPECT_FALSE(aio::GetAioIPv6Enabled());
}

}  // namespace
