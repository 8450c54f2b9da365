#include "core/aio/asyncsocket/async_socket.h"

#include <memory>

#include "core/aio/drive/drive_base.h"
#include "core/aio/drive_model.h"
#include "core/aio/engine_options.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"

namespace {

class CreateAioSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    aio::EngineOptions options = aio::MakeDefaultEngineOptions(false);
    options.network_status = 0;
    // The completion-port drive in slot 0.
    options.wsa_event_drive = 0;
    options.iocp_drive = 1;
    ASSERT_TRUE(shared_.Initialize(options));
  }
  void TearDown() override { shared_.Uninitialize(); }

  IoESharedData shared_;
};

TEST_F(CreateAioSocketTest, CreateAioSocketHonoursTheProxy) {
  common::ProxyOptions proxy;
  proxy.kind = common::kProxySocks5;
  proxy.host = "127.0.0.1";
  proxy.port = 1080;
  shared_.SetProxyOptions(proxy);
  ASSERT_TRUE(shared_.IsProxyConfigured());
  // Asked to bypass the proxy: a plain socket of the native drive.
  std::unique_ptr<IoESocket> bypass(
      CreateAioSocket(&shared_, aio::kSocketTcp, kSocketWithoutProxy));
  ASSERT_TRUE(bypass);
  EXPECT_EQ(kSocketWithoutProxy, bypass->flags());
  EXPECT_EQ(shared_.GetDrive(aio::kDriveNative), bypass->GetDrive());
  // Not asked to bypass it: only the proxy drive may make the socket.
  std::unique_ptr<IoESocket> proxied(
      CreateAioSocket(&shared_, aio::kSocketTcp, 0));
  if (shared_.GetDrive(aio::kDriveProxy)) {
    ASSERT_TRUE(proxied);
    EXPECT_NE(shared_.GetDrive(aio::kDriveNative), proxied->GetDrive());
  } else {
    EXPECT_FALSE(proxied);
  }
}

TEST_F(CreateAioSocketTest, CreateAioSocketMakesNativeSocketsOfEachType) {
  std::unique_ptr<IoESocket> tcp(CreateAioSocket(&shared_, aio::kSocketTcp, 0));
  std::unique_ptr<IoESocket> udp(CreateAioSocket(&shared_, aio::kSocketUdp, 0));
  ASSERT_TRUE(tcp);
  ASSERT_TRUE(udp);
  EXPECT_EQ(0, tcp->GetType());
  EXPECT_EQ(1, udp->GetType());
  EXPECT_EQ(0, tcp->flags());
}

TEST_F(CreateAioSocketTest, SelectModelFallsBackToTheOtherNativeDrive) {
  const int saved = aio::GetAioDriveModel();
  aio::SetAioDriveModel(1);
  ASSERT_FALSE(shared_.GetDrive(aio::kDriveSelect));
  std::unique_ptr<IoESocket> udp(CreateAioSocket(&shared_, aio::kSocketUdp, 0));
  aio::SetAioDriveModel(saved);
  ASSERT_TRUE(udp);
  EXPECT_EQ(shared_.GetDrive(aio::kDriveNative), udp->GetDrive());
}

}  // namespace
